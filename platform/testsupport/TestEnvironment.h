// Points HOME, XDG_* and TMPDIR into a fresh folder for the whole test run, so tests never touch the user's files.
#pragma once

#include <filesystem>

namespace testsupport {

// Called first by every test main. Removes the folder at process exit.
void setUpIsolatedEnvironment(const char* argv0);

// The run's root folder (HOME is <root>/home).
const std::filesystem::path& isolatedRoot();

}  // namespace testsupport

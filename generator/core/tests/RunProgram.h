// Starts an outside program for a test: an argument list, no shell, output captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavirexo::testing {

// The program on PATH, or an empty path.
std::filesystem::path FindProgram(const std::string& name);

// Runs args[0] with its arguments in `dir`; standard output and error go to `output`.
// Returns the exit code, or -1 when the program could not be started or was killed.
int RunProgram(const std::vector<std::string>& args, const std::filesystem::path& dir, std::string& output);

}  // namespace tavirexo::testing

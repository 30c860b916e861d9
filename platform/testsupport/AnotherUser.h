// Part of a test run as a normal user: the tests may run as root, whom file modes do not stop.
#pragma once

#include <filesystem>
#include <functional>

namespace testsupport {

constexpr unsigned kNobody = 65534;
constexpr int kNoUser = 99;  // the child could not become the other user
constexpr int kThrew = 98;   // f raised an exception

// Runs f in a child process, as nobody when the tests run as root (else as the current user),
// and returns its exit code (128 + the signal when it was killed). `folder` and the way down to
// it are open to the other user meanwhile and get their modes back afterwards.
int AsAnotherUser(const std::filesystem::path& folder, const std::function<int()>& f);

}  // namespace testsupport

// Starts an outside program for a test: an argument list (never a shell), standard input from
// /dev/null, its output captured, and waits for it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Where the program's standard error goes.
enum class ErrorStream { Merged, Apart };

struct RunResult {
    int exitCode = -1;  // -1 when the program could not be started or was killed
    int signal = 0;     // the signal that killed it, else 0
    std::string out;    // standard output (with standard error when Merged)
    std::string err;    // standard error when Apart
};

// The program on PATH, or an empty path.
std::filesystem::path FindProgram(const std::string& name);

// Runs args[0] (looked up on PATH when it has no slash) with its arguments, in `dir` when given.
RunResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& dir = {},
                     ErrorStream errors = ErrorStream::Merged);

}  // namespace testsupport

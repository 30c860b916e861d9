// THREADS mode on the real counter: a busy worker and a thread calling tiny procedures share one
// processor (SharedProcessorProgram.cpp). Whatever the load, a call's own time lies between the
// worker's running time and its wall time, so each of its 30 calls must keep at least its thread
// CPU time: taking out the other thread's hook work done while the worker waited for the lock, after
// its counter reading, made it fall far below. With and without the C library's per-thread
// processor area, which the runtime reads the processor from.
#include "platform/testsupport/RunProgram.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct RseqCase {
    const char* name;
    std::vector<std::string> environment;  // given to the program through env(1)
    bool withoutArea;
};

void PrintTo(const RseqCase& c, std::ostream* out) { *out << c.name; }

class SharedProcessor : public ::testing::TestWithParam<RseqCase> {};

TEST_P(SharedProcessor, OwnTimeKeepsTheWorkersRunningTime)
{
    const RseqCase& c = GetParam();
    testsupport::TempDir dir("shared");
    const fs::path program = dir / "Werkstück.bin";
    fs::copy_file(SHARED_PROCESSOR_PROGRAM_FILE, program);
    dir.write("PROFILE.INI", "[PROFILER]\r\nTHREADS=1\r\n");
    dir.write("PROFLST.ASC", "1,Shared-Worker\r\n2,Shared-Tiny\r\n");

    std::vector<std::string> args{"env"};
    args.insert(args.end(), c.environment.begin(), c.environment.end());
    args.push_back(program.string());
    const testsupport::RunResult outcome = testsupport::RunProgram(args, {}, testsupport::ErrorStream::Apart);
    if (outcome.exitCode == 77)
        GTEST_SKIP() << outcome.out;
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;

    std::istringstream lines(outcome.out);
    std::string word;
    double rate = 0;
    int calls = 0;
    while (lines >> word) {
        if (word == "rseq") {
            unsigned size = 0;
            lines >> size;
            if (c.withoutArea) {
                EXPECT_EQ(size, 0u) << "the tunable did not switch the area off";
            }
        } else if (word == "rate") {
            lines >> rate;
        } else if (word == "call") {
            long long own = 0, cpuNs = 0;
            lines >> own >> cpuNs;
            ++calls;
            const double running = static_cast<double>(cpuNs) * rate;
            EXPECT_GE(static_cast<double>(own), 0.995 * running)
                << "call " << calls << ": own " << own << " cycles, running time " << running << " cycles";
        }
    }
    EXPECT_GT(rate, 0.0) << outcome.out;
    EXPECT_EQ(calls, 30) << outcome.out;
}

INSTANTIATE_TEST_SUITE_P(Threads, SharedProcessor,
                         ::testing::Values(RseqCase{"with_rseq", {}, false},
                                           RseqCase{"without_rseq", {"GLIBC_TUNABLES=glibc.pthread.rseq=0"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

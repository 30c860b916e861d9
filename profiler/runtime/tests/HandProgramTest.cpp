// Runs the hand-instrumented program beside its PROFILE.INI and PROFLST.ASC and compares
// the files it leaves with golden files, times masked. The post-mortem runs end by a
// re-raised exception, an uncaught exception and a SIGSEGV.
#include "platform/testsupport/RunProgram.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;

const char* kList =
    "1,Hand-Main\r\n2,Hand-Fib\r\n3,Hand-TWorker.Run\r\n4,Hand-TWorker.Leaf\r\n5,Hand-TRisky.Guard\r\n"
    "6,Hand-TRisky.Fail\r\n7,Hand-TBase.Paint\r\n8,Hand-TDerived.Paint\r\n9,Hand-Tiny\r\n10,Hand-Noise\r\n"
    "11,Hand-Pause\r\n12,Hand-TRisky.Crash\r\n13,Util-Checksum\r\n";

using Outcome = testsupport::RunResult;

// A copy of the program in its own folder (its results go beside it), run without a shell.
class HandProgram {
public:
    // name: the program's file name; the result files take its stem.
    explicit HandProgram(const std::string& ini, const std::string& name = "Prüfprogramm.bin") : program_(dir_ / name)
    {
        fs::copy_file(HAND_PROGRAM_FILE, program_);
        dir_.write("PROFILE.INI", "[PROFILER]\r\n" + ini);
        dir_.write("PROFLST.ASC", kList);
    }

    Outcome run(const std::string& argument = {})
    {
        std::vector<std::string> args{program_.string()};
        if (!argument.empty())
            args.push_back(argument);
        return testsupport::RunProgram(args, {}, testsupport::ErrorStream::Apart);
    }

    std::string file(const std::string& extension) const
    {
        return testsupport::readFile(dir_ / ("Prüfprogramm." + extension));
    }
    const testsupport::TempDir& dir() const { return dir_; }

private:
    testsupport::TempDir dir_{"hand"};
    fs::path program_;
};

std::string golden(const std::string& name)
{
    const fs::path file = fs::path(SUITE_TEST_DATA_DIR) / "hand" / name;
    return fs::exists(file) ? testsupport::readFile(file) : std::string();
}

// With TEMPRA_WRITE_GOLDEN set, the masked output is kept beside the golden file for review.
void compare(const std::string& actual, const std::string& name)
{
    if (std::getenv("TEMPRA_WRITE_GOLDEN"))
        std::ofstream(fs::path(SUITE_TEST_DATA_DIR) / "hand" / (name + ".new"), std::ios::binary) << actual;
    EXPECT_EQ(actual, golden(name)) << name;
}

std::vector<std::string> split(const std::string& text, const std::string& by)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t end = text.find(by, pos);
        out.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos)
            return out;
        pos = end + by.size();
    }
}

std::string join(const std::vector<std::string>& parts, const std::string& by)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? by : "") + parts[i];
    return out;
}

// .TX2: the clock; .TXT: every figure but the calls.
std::string maskFields(const std::string& text, std::vector<int> fields)
{
    auto lines = split(text, "\r\n");
    for (auto& line : lines) {
        auto cells = split(line, ";");
        for (int f : fields)
            if (f < static_cast<int>(cells.size()))
                cells[f] = "~";
        line = join(cells, ";");
    }
    return join(lines, "\r\n");
}

// .BEN: every time text and percentage keeps its width as '~'; the hit list by run time is
// sorted, because near-equal times may swap places between runs.
std::string maskReport(const std::string& text)
{
    static const std::regex time("( *[0-9]+\\.[0-9]{3} (\xB5S|ms|s |m |h ))");
    auto lines = split(text, "\r\n");
    for (auto& line : lines) {
        std::string out;
        auto begin = std::sregex_iterator(line.begin(), line.end(), time);
        std::size_t last = 0;
        for (auto it = begin; it != std::sregex_iterator(); ++it) {
            out += line.substr(last, it->position() - last) + std::string(it->length(), '~');
            last = it->position() + it->length();
        }
        line = out + line.substr(last);
        static const std::regex figure("[ 0-9]{2}[0-9]\\.[0-9]{2}");
        if (line.size() >= 47 && line[46] == '|' && std::regex_match(line.substr(40, 6), figure))
            line.replace(40, 6, "~~~~~~");
        if (line.size() == 122 && line[115] == '|' && std::regex_match(line.substr(116, 6), figure))
            line.replace(116, 6, "~~~~~~");
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "****** Hit List in runtime sum :")
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !lines[end].empty())
            ++end;
        std::sort(lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(end));
    }
    return join(lines, "\r\n");
}

TEST(HandProgram, MeasuredRunsMatchTheGoldenFiles)
{
    HandProgram program("THREADS=1\r\nINHERITED=1\r\nDEACTIVATE=1\r\nASCIIEXPORT=1\r\nSUMMARY=1\r\nDETAILS=1\r\n");
    program.dir().write("Prüfprogramm.SWO", "Hand-Noise\r\n");
    const Outcome outcome = program.run();
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    compare(maskFields(program.file("TX2"), {1}), "hand.TX2");
    compare(maskFields(program.file("TXT"), {4, 6, 7, 8, 9, 10}), "hand.TXT");
    compare(maskReport(program.file("BEN")), "hand.BEN");
    compare(program.file("SWO"), "hand.SWO");
}

// A rebuild or reinstall replaces the program's file while it runs: the results of the run
// after it still go beside the program (named as Linux programs are, without an extension).
TEST(HandProgram, KeepsWritingResultsAfterItsFileIsReplaced)
{
    HandProgram program("", "Prüfprogramm");
    const Outcome outcome = program.run("reinstall");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const std::string header = maskFields(program.file("TX2"), {1});
    EXPECT_EQ(header, "1;~;Hand run 1\r\n2;~;Hand run 2\r\n");
    EXPECT_NE(program.file("TXT").find("2;Util;---;Checksum;"), std::string::npos);
}

struct PostMortemCase {
    const char* argument;
    const char* golden;
    int signal;  // 0: the program ends normally
};

class HandPostMortem : public ::testing::TestWithParam<PostMortemCase> {};

TEST_P(HandPostMortem, WritesTheReviewOfTheOpenCalls)
{
    const PostMortemCase& c = GetParam();
    HandProgram program("PMR=1\r\n");
    const Outcome outcome = program.run(c.argument);
    if (c.signal == 0) {
        ASSERT_EQ(outcome.exitCode, 0) << outcome.signal << outcome.err;
        EXPECT_EQ(outcome.out, "caught: failure in TRisky.Fail\n");  // the exception went on
    } else {
        ASSERT_EQ(outcome.signal, c.signal) << outcome.exitCode << outcome.err;
        EXPECT_NE(outcome.err.find("RoraRevi: Stopping because of EXCEPTION, see " +
                                   (program.dir() / "Prüfprogramm.PMR").string() + "\n"),
                  std::string::npos)
            << outcome.err;
    }
    EXPECT_FALSE(fs::exists(program.dir() / "Prüfprogramm.TXT"));
    compare(program.file("PMR"), c.golden);
}

INSTANTIATE_TEST_SUITE_P(HandProgram, HandPostMortem,
                         ::testing::Values(PostMortemCase{"reraise", "reraise.PMR", 0},
                                           PostMortemCase{"uncaught", "uncaught.PMR", SIGABRT},
                                           PostMortemCase{"segv", "segv.PMR", SIGSEGV}),
                         [](const auto& info) { return std::string(info.param.argument); });

}  // namespace

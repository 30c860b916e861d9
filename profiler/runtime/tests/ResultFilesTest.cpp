// How the result files are written: appended in place at the cost of what is added, every
// failure reported and cut back so earlier runs stay, files we may not write left alone.
#include "profiler/runtime/TextFiles.h"
#include "profiler/testsupport/ProfilerTestSupport.h"

#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextCodec.h"
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tempratest;
using tempra::g;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kOptions = {"ASCIIEXPORT=1", "DETAILS=1", "SUMMARY=1", "DEACTIVATE=1"};
const std::vector<std::string> kResultFilesList = {"0,U-TA.Run", "5,U-Proc", "9,V-TB.Go"};
const char* const kExtensions[] = {"TX2", "TXT", "BEN", "SWO"};

// A run: procedure 0 once, and the frequent one (if any) ten times under a microsecond,
// which puts it on the deactivation list.
void aRun(int frequent)
{
    enter(0, 0);
    leave(0, 5000);
    for (int i = 0; frequent >= 0 && i < 10; ++i) {
        enter(frequent, i * 1000);
        leave(frequent, i * 1000 + 50);
    }
    ProfAppendResults();
}

void firstRun() { aRun(-1); }
void secondRun() { aRun(5); }

struct Contents {
    std::map<std::string, std::string> afterFirst, afterSecond;
    std::vector<std::string> messages;
    bool deactivated = false;
};

void startHost(Host& host)
{
    host.dir.write("host.SWO", "U-Earlier\r\n");
    host.start();
    g.displayClock = 100;
    ProfSetComment("Lauf ä");
}

std::map<std::string, std::string> files(const Host& host)
{
    std::map<std::string, std::string> out;
    for (const char* e : kExtensions)
        out[e] = host.file(e);
    return out;
}

// The two runs; the second with the seam calls given (none: the system's own).
Contents twoRuns(const rtl::SysCalls* calls)
{
    messages.clear();
    tempra::testing::setMessageSink(record);
    Host host(kOptions, kResultFilesList);
    startHost(host);
    Contents c;
    firstRun();
    c.afterFirst = files(host);
    {
        std::optional<rtl::ScopedSysCalls> inject;
        if (calls)
            inject.emplace(*calls);
        secondRun();
    }
    c.afterSecond = files(host);
    c.messages = messages;
    c.deactivated = g.records[5].deactivated;
    return c;
}

// Seam calls that fail for the files of one extension, told apart by the path opened.
std::map<int, std::string> openedPaths;
std::string failingExtension;
int writesSeen = 0;

bool failing(int fd)
{
    auto it = openedPaths.find(fd);
    return it != openedPaths.end() && fs::path(it->second).extension() == "." + failingExtension;
}

rtl::SysCalls tracking()
{
    openedPaths.clear();
    writesSeen = 0;
    rtl::SysCalls calls;
    calls.open = [real = rtl::Sys().open](const char* path, int flags, mode_t mode) {
        const int fd = real(path, flags, mode);
        if (fd >= 0)
            openedPaths[fd] = path;
        return fd;
    };
    return calls;
}

enum class Fault { NoSpace, SizeLimitHalfway, CloseFails, NoFileCreation };

rtl::SysCalls injected(Fault fault, const std::string& extension)
{
    failingExtension = extension;
    rtl::SysCalls calls = tracking();
    switch (fault) {
    case Fault::NoSpace:
        calls.write = [](int fd, const void* data, std::size_t n) -> long {
            if (!failing(fd))
                return ::write(fd, data, n);
            errno = ENOSPC;
            return -1;
        };
        break;
    case Fault::SizeLimitHalfway:  // what a file-size limit does: a short write, then EFBIG
        calls.write = [](int fd, const void* data, std::size_t n) -> long {
            if (!failing(fd))
                return ::write(fd, data, n);
            if (writesSeen++ == 0)
                return ::write(fd, data, n / 2);
            errno = EFBIG;
            return -1;
        };
        break;
    case Fault::CloseFails:  // written, but the close reports the loss (a full disk over NFS)
        calls.close = [](int fd) {
            const bool fail = failing(fd);
            openedPaths.erase(fd);
            ::close(fd);
            if (!fail)
                return 0;
            errno = EIO;
            return -1;
        };
        break;
    case Fault::NoFileCreation:  // a folder we may not write: nothing new can be created in it
        calls.open = [real = rtl::Sys().open](const char* path, int flags, mode_t mode) {
            if (flags & O_CREAT) {
                errno = EACCES;
                return -1;
            }
            return real(path, flags, mode);
        };
        break;
    }
    return calls;
}

struct FaultCase {
    const char* name;
    Fault fault;
    const char* extension;
    std::vector<std::string> messages;
    std::set<std::string> unchanged;  // files that keep their first run; the others get the second
};

class ResultFileFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ResultFileFault, IsReportedAndLeavesTheEarlierRunsAsTheyWere)
{
    const FaultCase& c = GetParam();
    const Contents good = twoRuns(nullptr);
    ASSERT_TRUE(good.messages.empty());
    const rtl::SysCalls calls = injected(c.fault, c.extension);
    const Contents seen = twoRuns(&calls);
    EXPECT_EQ(seen.messages, c.messages);
    for (const char* e : kExtensions) {
        const auto& expected = c.unchanged.count(e) ? good.afterFirst : good.afterSecond;
        EXPECT_EQ(seen.afterSecond.at(e), expected.at(e)) << e;
    }
    // The deactivation list and the flags agree: a procedure missing from it stays active.
    EXPECT_EQ(seen.deactivated, !c.unchanged.count("SWO"));
}

const FaultCase kFaults[] = {
    {"header_disk_full", Fault::NoSpace, "TX2", {"Tempra - ERROR: Writing to result header file"}, {"TX2", "TXT"}},
    {"rows_size_limit", Fault::SizeLimitHalfway, "TXT", {"Tempra - ERROR: Writing to result file"}, {"TXT"}},
    {"rows_close_fails", Fault::CloseFails, "TXT", {"Tempra - ERROR: Writing to result file"}, {"TXT"}},
    {"report_size_limit", Fault::SizeLimitHalfway, "BEN", {"Tempra - ERROR: Writing to result-file"}, {"BEN"}},
    {"report_close_fails", Fault::CloseFails, "BEN", {"Tempra - ERROR: Writing to result-file"}, {"BEN"}},
    {"deactivation_list_disk_full", Fault::NoSpace, "SWO", {}, {"SWO"}},
    {"folder_not_writable", Fault::NoFileCreation, "", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(ResultFiles, ResultFileFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A second run whose comment and names Windows-1252 cannot hold, in a folder where nothing can
// be created, so no file can be rewritten as UTF-8: each result file keeps the run in
// Windows-1252, the misfits as '?', where the same runs with a writable folder turn the files
// into UTF-8. The deactivation list takes no name it cannot hold as it is.
TEST(ResultFiles, ARunTheFilesCannotBeConvertedForIsKeptInTheirEncoding)
{
    auto twoRunsWithMisfits = [](const rtl::SysCalls* calls) {
        messages.clear();
        tempra::testing::setMessageSink(record);
        Host host(kOptions, {"0,U-TA.Run", "5,U-Größe", "9,V-日本.Go"});
        startHost(host);
        Contents c;
        aRun(5);  // every file Windows-1252: "Lauf ä", "U-Größe"
        c.afterFirst = files(host);
        ProfSetComment("Lauf 日");
        {
            std::optional<rtl::ScopedSysCalls> inject;
            if (calls)
                inject.emplace(*calls);
            aRun(9);
        }
        c.afterSecond = files(host);
        c.messages = messages;
        c.deactivated = g.records[9].deactivated;
        return c;
    };
    const Contents converted = twoRunsWithMisfits(nullptr);
    ASSERT_TRUE(converted.messages.empty());
    ASSERT_TRUE(converted.deactivated);
    const rtl::SysCalls noCreation = injected(Fault::NoFileCreation, "");
    const Contents kept = twoRunsWithMisfits(&noCreation);
    for (const char* e : {"TX2", "TXT", "BEN"}) {
        std::string expected = converted.afterSecond.at(e);
        ASSERT_TRUE(rtl::IsValidUtf8(expected)) << e;
        for (const std::string misfit : {"日", "本"})
            for (std::size_t at; (at = expected.find(misfit)) != std::string::npos;)
                expected.replace(at, misfit.size(), "?");
        EXPECT_FALSE(rtl::IsValidUtf8(kept.afterSecond.at(e))) << e << " is no longer Windows-1252";
        EXPECT_EQ(rtl::Windows1252ToUtf8(kept.afterSecond.at(e)), expected) << e;
    }
    EXPECT_EQ(kept.afterSecond.at("SWO"), kept.afterFirst.at("SWO"));
    EXPECT_FALSE(kept.deactivated);
    ASSERT_EQ(kept.messages.size(), 1u);
    EXPECT_EQ(kept.messages[0].rfind("Tempra - ERROR: Cannot rewrite /", 0), 0u) << kept.messages[0];
    EXPECT_NE(kept.messages[0].find("/host.TX2 as UTF-8 ("), std::string::npos) << kept.messages[0];
}

TEST(ResultFiles, AnAppendWritesWhatItAddsAndReadsNothing)
{
    messages.clear();
    tempra::testing::setMessageSink(record);
    Host host(kOptions, kResultFilesList);
    startHost(host);
    firstRun();
    secondRun();
    std::map<std::string, struct stat> before;
    for (const char* e : kExtensions)
        ASSERT_EQ(::stat((host.dir / ("host." + std::string(e))).c_str(), &before[e]), 0);
    rtl::SysCalls calls = tracking();
    long reads = 0, written = 0;
    calls.read = [&](int fd, void* buffer, std::size_t n) {
        ++reads;
        return ::read(fd, buffer, n);
    };
    calls.write = [&](int fd, const void* data, std::size_t n) {
        const long done = ::write(fd, data, n);
        written += done > 0 ? done : 0;
        return done;
    };
    {
        rtl::ScopedSysCalls inject(calls);
        aRun(9);
    }
    long added = 0;
    for (const char* e : kExtensions) {
        struct stat after {};
        ASSERT_EQ(::stat((host.dir / ("host." + std::string(e))).c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before[e].st_ino) << e << " was replaced";
        added += after.st_size - before[e].st_size;
    }
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(written, added);
    EXPECT_GT(added, 0);
    EXPECT_TRUE(messages.empty());
}

TEST(ResultFiles, AWriteKilledHalfwayLeavesNoOtherFileBehind)
{
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must write into this test's folder
    Host host(kOptions, kResultFilesList);
    startHost(host);
    firstRun();
    EXPECT_EXIT(
        {
            rtl::SysCalls calls;
            calls.write = [](int, const void*, std::size_t) -> long {
                std::raise(SIGKILL);
                return -1;
            };
            rtl::ScopedSysCalls inject(calls);
            secondRun();
        },
        ::testing::KilledBySignal(SIGKILL), "");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(host.dir.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names,
              (std::set<std::string>{"PROFILE.INI", "PROFLST.ASC", "host.BEN", "host.SWO", "host.TX2", "host.TXT"}));
}

// As another user (nobody, when the tests run as root): a read-only result file owned by
// someone else is reported and never replaced; result files we may write are appended to
// also where the folder is not ours to write.
struct UserCase {
    const char* name;
    fs::perms folder;
    fs::perms textFile;  // host.TXT; the other files are writable by everyone
    std::vector<std::string> messages;
    bool textAppended;
};

class ResultFilesOfAnotherUser : public ::testing::TestWithParam<UserCase> {};

// Runs f in a child process as nobody (as the current user when not root); its exit code.
template <typename F>
int asAnotherUser(F f)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(99);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_P(ResultFilesOfAnotherUser, AreWrittenOnlyWhereTheUserMayWrite)
{
    const UserCase& c = GetParam();
    Host host(kOptions, kResultFilesList);
    startHost(host);
    firstRun();
    const fs::path text = host.dir / "host.TXT";
    const std::string before = host.file("TXT");
    struct stat old {};
    ASSERT_EQ(::stat(text.c_str(), &old), 0);
    // The way down to the folder must be open to the other user while the test runs.
    const fs::path root = testsupport::isolatedRoot();
    const fs::perms rootPerms = fs::status(root).permissions();
    fs::permissions(root, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    for (const char* e : kExtensions)
        fs::permissions(host.dir / ("host." + std::string(e)), fs::perms(0666));
    fs::permissions(text, c.textFile);
    fs::permissions(host.dir.path(), c.folder);
    const int code = asAnotherUser([&] {
        messages.clear();
        tempra::testing::setMessageSink(record);
        secondRun();
        return messages == c.messages ? 0 : 1;
    });
    fs::permissions(host.dir.path(), fs::perms::owner_all);
    fs::permissions(root, rootPerms);
    if (code == 99)
        GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(code, 0) << "unexpected messages";
    struct stat now {};
    ASSERT_EQ(::stat(text.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, old.st_ino);
    if (c.textAppended)
        EXPECT_GT(host.file("TXT").size(), before.size());
    else
        EXPECT_EQ(host.file("TXT"), before);
    EXPECT_EQ(lines(host.file("TX2")).size(), 2u);  // both runs, whatever became of the rows
}

const UserCase kUsers[] = {
    {"read_only_file", fs::perms(0777), fs::perms(0444), {"Tempra - ERROR: Writing to result file"}, false},
    {"folder_not_writable", fs::perms(0555), fs::perms(0666), {}, true},
};

INSTANTIATE_TEST_SUITE_P(ResultFiles, ResultFilesOfAnotherUser, ::testing::ValuesIn(kUsers),
                         [](const auto& info) { return std::string(info.param.name); });

// An append keeps the file in the one form a reader will take it in: Windows-1252 while
// every character fits, else UTF-8 throughout.
struct FormCase {
    const char* name;
    std::string existing;  // bytes before
    std::vector<std::string> appends;
    std::string expected;  // bytes after
};

class AppendForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(AppendForm, KeepsTheFileInOneEncoding)
{
    testsupport::TempDir dir("form");
    const std::string path = dir.write("f.TXT", GetParam().existing).string();
    for (const std::string& text : GetParam().appends) {
        tempra::AppendFile file;
        ASSERT_TRUE(file.open(path));
        file.line(text);
        ASSERT_TRUE(file.close());
    }
    EXPECT_EQ(testsupport::readFile(path), GetParam().expected);
}

const FormCase kForms[] = {
    {"empty_takes_windows_1252", "", {"ä", "ö"}, "\xE4\r\n\xF6\r\n"},
    {"windows_1252_stays", "\xE4\r\n", {"ö"}, "\xE4\r\n\xF6\r\n"},
    {"windows_1252_becomes_utf8", "\xE4\r\n", {"日", "ö"}, "ä\r\n日\r\nö\r\n"},
    {"utf8_stays", "日\r\n", {"ö", "ä"}, "日\r\nö\r\nä\r\n"},
    {"ascii_takes_utf8", "abc\r\n", {"日"}, "abc\r\n日\r\n"},
    // Text whose Windows-1252 bytes would read as UTF-8: UTF-8 where the file can still become
    // it, Windows-1252 bytes where the file is Windows-1252 already.
    {"lookalike_takes_utf8", "abc\r\n", {"Ã©"}, "abc\r\nÃ©\r\n"},
    {"windows_1252_keeps_lookalike", "\xE4\r\n", {"Ã©"}, "\xE4\r\n\xC3\xA9\r\n"},
};

INSTANTIATE_TEST_SUITE_P(ResultFiles, AppendForm, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResultFiles, AFileChangedByOthersIsReadAgainBeforeTheNextAppend)
{
    testsupport::TempDir dir("form");
    const std::string path = dir.write("f.TXT", "").string();
    auto append = [&](const std::string& text) {
        tempra::AppendFile file;
        ASSERT_TRUE(file.open(path));
        file.line(text);
        ASSERT_TRUE(file.close());
    };
    append("日");  // UTF-8 now
    {
        // Someone else adds a Windows-1252 line: the file is no longer valid UTF-8.
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "\xE4\r\n", 3), 3);
        ::close(fd);
    }
    append("ö");
    EXPECT_EQ(testsupport::readFile(path), "日\r\n\xE4\r\n\xF6\r\n");
}

// Our appends between those of another writer read what the other added, never the file again;
// a file another start emptied and wrote anew is read whole, so its new form is not missed.
struct OtherWriterCase {
    const char* name;
    std::string ours;      // our first append ("" none)
    bool emptied;          // the other writer empties the file first
    std::string theirs;    // bytes the other writer adds
    std::string expected;  // after our second append of "ö", from the other's bytes on
    std::size_t mostRead;  // bytes our second append may read
};

class AnotherWriter : public ::testing::TestWithParam<OtherWriterCase> {};

TEST_P(AnotherWriter, CostsOurAppendOnlyWhatItAdded)
{
    const OtherWriterCase& c = GetParam();
    testsupport::TempDir dir("other");
    const std::string big(1 << 20, 'x');
    const std::string path = dir.write("f.TXT", big + "\r\n").string();
    auto append = [&](const std::string& text) {
        tempra::AppendFile file;
        ASSERT_TRUE(file.open(path));
        file.line(text);
        ASSERT_TRUE(file.close());
    };
    append(c.ours);
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | (c.emptied ? O_TRUNC : 0));
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, c.theirs.data(), c.theirs.size()), static_cast<long>(c.theirs.size()));
        ::close(fd);
    }
    std::size_t read = 0;
    rtl::SysCalls calls;
    calls.read = [&](int fd, void* buffer, std::size_t n) {
        const long done = ::read(fd, buffer, n);
        read += done > 0 ? static_cast<std::size_t>(done) : 0;
        return done;
    };
    {
        rtl::ScopedSysCalls inject(calls);
        append("ö");
    }
    EXPECT_LE(read, c.mostRead);
    const std::string after = testsupport::readFile(path);
    const std::size_t from = after.find(c.theirs);
    ASSERT_NE(from, std::string::npos);
    EXPECT_EQ(after.substr(from), c.expected);
}

const std::string kLong(1 << 20, 'y');
const OtherWriterCase kOtherWriters[] = {
    {"windows_1252_between", "a", false, "\xE4\r\n", "\xE4\r\n\xF6\r\n", 64},
    {"utf8_file_then_windows_1252", "日", false, "\xE4\r\n", "\xE4\r\n\xF6\r\n", 64},
    {"ascii_between_utf8", "日", false, "b\r\n", "b\r\nö\r\n", 64},
    {"emptied_and_written_longer", "日", true, "\xE4\r\n" + kLong + "\r\n", "\xE4\r\n" + kLong + "\r\n\xF6\r\n",
     kLong.size() + 64},
};

INSTANTIATE_TEST_SUITE_P(ResultFiles, AnotherWriter, ::testing::ValuesIn(kOtherWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// Two copies of a program append their runs to the same result files at once, and one of them
// turns the header file and the report into UTF-8 halfway (a comment Windows-1252 cannot hold).
TEST(ResultFiles, TwoProcessesAppendingAndConvertingLoseNoRun)
{
    Host host({"ASCIIEXPORT=1"}, kResultFilesList);
    host.start();
    g.displayClock = 100;
    constexpr int kRuns = 60;
    auto comment = [](char who, int run) {
        return std::string(1, who) + " " + std::to_string(run) + (who == 'A' && run == kRuns / 2 ? " 日" : " ä");
    };
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (char who : {'A', 'B'}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            char start = 0;
            if (::read(go[0], &start, 1) != 1)
                ::_exit(2);
            for (int run = 1; run <= kRuns; ++run) {
                ProfSetComment(comment(who, run).c_str());
                enter(0, 0);
                leave(0, 5000);
                ProfAppendResults();
            }
            ::_exit(0);
        }
        ASSERT_GT(pid, 0);
        children.push_back(pid);
    }
    ASSERT_EQ(::write(go[1], "go", 2), 2);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    ::close(go[0]);
    ::close(go[1]);

    const std::string header = host.file("TX2");
    const std::string report = host.file("BEN");
    ASSERT_TRUE(rtl::IsValidUtf8(header));
    ASSERT_TRUE(rtl::IsValidUtf8(report));
    std::multiset<std::string> headerLines, expected, commentLines;
    for (const std::string& l : lines(header))
        headerLines.insert(l);
    for (const std::string& l : lines(report))
        commentLines.insert(l);
    std::map<std::string, int> rowsPerRun;
    for (const std::string& l : lines(host.file("TXT")))
        ++rowsPerRun[l.substr(0, l.find(';'))];
    for (char who : {'A', 'B'}) {
        for (int run = 1; run <= kRuns; ++run) {
            expected.insert(std::to_string(run) + ";100;" + comment(who, run));
            EXPECT_EQ(commentLines.count(comment(who, run)), 1u) << comment(who, run);
            EXPECT_EQ(rowsPerRun[std::to_string(run)], 2) << "rows of run " << run;
        }
    }
    EXPECT_EQ(headerLines, expected);
}

TEST(ResultFiles, AppendNeedsAWritableFile)
{
    testsupport::TempDir dir("open");
    tempra::AppendFile file;
    EXPECT_FALSE(file.open((dir / "missing.TXT").string()));
    fs::create_directory(dir / "folder.TXT");
    EXPECT_FALSE(file.open((dir / "folder.TXT").string()));
    EXPECT_FALSE(file.close());
}

}  // namespace

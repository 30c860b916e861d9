// The seam's own helpers: folders made and listed, links read whole, and overrides that nest.
#include "platform/rtl/SysCalls.h"

#include "platform/testsupport/TempDir.h"

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(SysCalls, MakeFoldersMakesWhatIsMissingAndRefusesAFileInTheWay)
{
    testsupport::TempDir dir("sys");
    dir.write("file", "x");
    // The rows share one folder and build on each other: "a/b/" already exists from the first row,
    // and "a//e///" adds e below the existing a. Repeated and trailing slashes do not matter. A
    // plain file is refused both as the last part of a path and in the middle.
    const struct {
        std::string path;
        bool made;
        int error;
    } cases[] = {{"a/b/ç/d", true, 0},
                 {"a/b/", true, 0},
                 {"a//e///", true, 0},
                 {"file", false, ENOTDIR},
                 {"file/below", false, ENOTDIR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each row, because otherwise the ENOTDIR left by "file" could satisfy the
        // check for "file/below".
        errno = 0;
        EXPECT_EQ(rtl::MakeFolders((dir.path() / c.path).string(), 0700), c.made);
        if (c.made)
            EXPECT_TRUE(fs::is_directory(dir.path() / c.path));
        else
            EXPECT_EQ(errno, c.error);
    }
}

TEST(SysCalls, MakeFoldersStopsAtTheFirstRefusedFolder)
{
    testsupport::TempDir dir("sys");
    rtl::SysCalls calls;
    std::set<std::string> tried;
    // Records the last part of each path tried, refuses b and passes the rest on.
    calls.mkdir = [&](const char* path, mode_t mode) {
        tried.insert(fs::path(path).filename().string());
        if (fs::path(path).filename() == "b") {
            errno = EACCES;
            return -1;
        }
        // This has to be the real call: going through the calls in force would lead back into this
        // function without end.
        return rtl::RealSysCalls().mkdir(path, mode);
    };
    rtl::ScopedSysCalls inject(calls);
    EXPECT_FALSE(rtl::MakeFolders((dir.path() / "a/b/c").string(), 0700));
    EXPECT_EQ(errno, EACCES);
    // Nothing below the refused folder is tried, so c is absent. The folders above a already exist
    // and are not tried either.
    EXPECT_EQ(tried, (std::set<std::string>{"a", "b"}));
    EXPECT_FALSE(fs::exists(dir.path() / "a/b"));
}

// readlink cuts a long target short without saying so: the whole target comes back.
TEST(SysCalls, ReadLinkReadsTargetsOfEveryLength)
{
    testsupport::TempDir dir("sys");
    // The lengths lie on both sides of 256, where a buffer of that size would just fit or just
    // fail, and go up to 4000, under the Linux path limit of 4096.
    for (std::size_t length : {1, 255, 256, 257, 1000, 4000}) {
        SCOPED_TRACE(length);
        // The slash counts towards the length, so length 1 is "/" alone. A link stores its target
        // as text, so the target need not exist.
        const std::string target = "/" + std::string(length - 1, 'x');
        const fs::path link = dir.path() / ("link" + std::to_string(length));
        fs::create_symlink(target, link);
        // Starts with old text to show that the result replaces it and is not appended.
        std::string text = "old";
        ASSERT_TRUE(rtl::ReadLink(link.c_str(), text));
        EXPECT_EQ(text, target);
    }
    std::string text;
    EXPECT_FALSE(rtl::ReadLink((dir.path() / "missing").c_str(), text));
    EXPECT_EQ(errno, ENOENT);
}

TEST(SysCalls, OpenFolderAndUnusableFolderGoThroughTheCallsInForce)
{
    testsupport::TempDir dir("sys");
    dir.write("inside/f", "x");
    const std::string inside = (dir.path() / "inside").string();
    // The answer is 0 for a usable folder and otherwise the error number itself, so errno need not
    // be read.
    EXPECT_EQ(rtl::UnusableFolder(inside.c_str()), 0);
    EXPECT_EQ(rtl::UnusableFolder((inside + "/f").c_str()), ENOTDIR);
    EXPECT_EQ(rtl::UnusableFolder((inside + "/none").c_str()), ENOENT);
    EXPECT_EQ(rtl::UnusableFolder(""), ENOENT);

    rtl::SysCalls outer;
    // Refusing through the override gives EACCES even when the tests run as root, whom file
    // permissions would not stop.
    outer.access = [](const char*, int) {
        errno = EACCES;
        return -1;
    };
    rtl::ScopedSysCalls noAccess(outer);
    EXPECT_EQ(rtl::UnusableFolder(inside.c_str()), EACCES);
    {
        // An inner override that sets only fdopendir keeps the outer access.
        rtl::SysCalls inner;
        inner.fdopendir = [](int) -> DIR* {
            errno = EMFILE;
            return nullptr;
        };
        rtl::ScopedSysCalls noFolders(inner);
        EXPECT_EQ(rtl::OpenFolder(inside.c_str()), nullptr);
        // Whatever OpenFolder does after fdopendir fails must leave errno as that call set it.
        EXPECT_EQ(errno, EMFILE);
        EXPECT_EQ(rtl::UnusableFolder(inside.c_str()), EACCES);
    }
    // With the inner override gone the folder opens again, although access is still refused:
    // OpenFolder does not depend on that check.
    DIR* folder = rtl::OpenFolder(inside.c_str());
    ASSERT_NE(folder, nullptr);
    std::set<std::string> names;
    // The raw listing includes "." and "..", which a caller has to skip itself.
    while (const dirent* entry = rtl::Sys().readdir(folder))
        names.insert(entry->d_name);
    EXPECT_EQ(rtl::Sys().closedir(folder), 0);
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "f"}));
}

TEST(SysCalls, FolderListingsByKindOfEntry)
{
    testsupport::TempDir dir;
    dir.write("tabela.db", "");
    dir.write(".oculta", "");
    dir.write("Pasta/x.db", "");
    // The three links lead to a file, to nothing and to a folder; together with the FIFO below
    // they cover the entries whose kind cannot be told from the name.
    fs::create_symlink(dir / "tabela.db", dir / "ligada");
    fs::create_symlink(dir / "sumida", dir / "quebrada");
    fs::create_directory_symlink(dir / "Pasta", dir / "atalho");
    ASSERT_EQ(::mkfifo((dir / "fila").c_str(), 0600), 0);
    // A folder is read in no fixed order, so the names are compared as sets.
    const auto sorted = [](std::vector<std::string> names) {
        return std::set<std::string>(names.begin(), names.end());
    };

    // Links are followed: "ligada" counts as a regular file because its target is one, while the
    // broken link, the link to a folder and the FIFO are left out. Hidden names count, and x.db
    // inside "Pasta" does not, since subfolders are not entered.
    EXPECT_EQ(sorted(rtl::RegularFilesIn(dir.path().c_str())),
              std::set<std::string>({".oculta", "ligada", "tabela.db"}));
    // This list leaves out just folders and links to folders, so the FIFO and the broken link
    // appear as well.
    EXPECT_EQ(sorted(rtl::EntriesOtherThanFoldersIn(dir.path().c_str())),
              std::set<std::string>({".oculta", "fila", "ligada", "quebrada", "tabela.db"}));
    // A folder that does not exist gives an empty list and no exception.
    for (const auto& missing :
         {rtl::RegularFilesIn((dir / "nada").c_str()), rtl::EntriesOtherThanFoldersIn((dir / "nada").c_str())})
        EXPECT_TRUE(missing.empty());
}

}  // namespace

// Each descriptor is closed exactly once, whoever holds it last; a released one is never closed.
TEST(SysCalls, UniqueFdClosesEachDescriptorOnce)
{
    std::vector<int> closed;
    rtl::SysCalls calls;
    // The descriptor numbers below are made up, so closing is recorded and never reaches the
    // system, where 7 or 8 could belong to something else.
    calls.close = [&](int fd) {
        closed.push_back(fd);
        return 0;
    };
    rtl::ScopedSysCalls inject(calls);
    {
        rtl::UniqueFd a(7);
        // Moving hands over the duty to close, so a is left invalid and does nothing when it is
        // destroyed.
        rtl::UniqueFd b(std::move(a));
        EXPECT_FALSE(a.Valid());
        rtl::UniqueFd c(8);
        c = std::move(b);  // 8 closed here
        EXPECT_EQ(c.Get(), 7);
        rtl::UniqueFd d(9);
        // Release gives the number back to the caller, which is why 9 is missing from the closed
        // list.
        EXPECT_EQ(d.Release(), 9);
        rtl::UniqueFd e(10);
        EXPECT_EQ(e.Close(), 0);
        EXPECT_EQ(e.Close(), 0);  // nothing left to close
    }
    // The order shows when each close happens: 8 when c takes over 7, 10 at the explicit Close,
    // and 7 when c is destroyed at the end of the block.
    EXPECT_EQ(closed, (std::vector<int>{8, 10, 7}));
}

// Interrupted and short transfers go on until everything is moved or the file ends; a real
// error or a write that takes nothing stops them with errno set.
TEST(SysCalls, WholeTransfersRetryInterruptionsAndShortCounts)
{
    struct Case {
        const char* name;
        std::vector<long> answers;  // per call: bytes moved, or -errno
        long expectRead;            // ReadAll's answer for 10 bytes
        bool expectWrite;           // WriteAll's answer for 10 bytes
        int expectErrno;
    };
    const Case cases[] = {
        {"all at once", {10}, 10, true, 0},
        {"interrupted, then in pieces", {-EINTR, 3, -EINTR, 7}, 10, true, 0},
        {"end of file early", {4, 0}, 4, false, EIO},
        {"error after a piece", {4, -EIO}, -1, false, EIO},
        {"no space", {-ENOSPC}, -1, false, ENOSPC},
    };
    for (const Case& c : cases) {
        // Each script of answers is played to the reading functions and then to the writing one,
        // as both must retry in the same way.
        for (const bool writing : {false, true}) {
            std::size_t call = 0;
            std::size_t moved = 0;
            auto answer = [&](std::size_t count) -> long {
                // A script that has run out answers 0, which means end of file to a reader and
                // nothing accepted to a writer.
                const long a = call < c.answers.size() ? c.answers[call++] : 0;
                if (a < 0) {
                    errno = int(-a);
                    return -1;
                }
                // A transfer may not move more than was asked for. In the row in pieces, 3 bytes
                // are moved first, so the later request must still be for at least 7.
                EXPECT_LE(std::size_t(a), count) << c.name;
                moved += std::size_t(a);
                return a;
            };
            rtl::SysCalls calls;
            calls.read = [&](int, void*, std::size_t count) { return answer(count); };
            calls.write = [&](int, const void*, std::size_t count) { return answer(count); };
            calls.pread = [&](int, void*, std::size_t count, off_t offset) {
                // Each retry must go on where the last piece ended: after 3 bytes the offset is
                // 103, and an interruption leaves it there.
                EXPECT_EQ(std::size_t(offset), 100 + moved) << c.name;
                return answer(count);
            };
            rtl::ScopedSysCalls inject(calls);
            char buffer[10] = {};
            errno = 0;
            if (writing) {
                EXPECT_EQ(rtl::WriteAll(3, buffer, sizeof buffer), c.expectWrite) << c.name;
                if (!c.expectWrite) {
                    // In the row that ends early the fake write returns 0 and sets no errno, so
                    // WriteAll itself has to supply EIO; otherwise the caller would see a failure
                    // without a cause.
                    EXPECT_EQ(errno, c.expectErrno) << c.name;
                }
            } else {
                // Reaching the end early is no error for a read and gives the 4 bytes moved, but a
                // real error gives -1 even after a piece has arrived.
                EXPECT_EQ(rtl::ReadAll(3, buffer, sizeof buffer), c.expectRead) << c.name;
                // Rewinds the script so that PreadAll meets the same answers as ReadAll, and
                // clears the count the offset check relies on.
                call = 0;
                moved = 0;
                EXPECT_EQ(rtl::PreadAll(3, buffer, sizeof buffer, 100), c.expectRead) << c.name;
                if (c.expectRead < 0) {
                    EXPECT_EQ(errno, c.expectErrno) << c.name;
                }
            }
        }
    }
}

// ANSI text files: bytes on disk, line breaks, and writes that fail without harming the old file.
#include "platform/rtl/TextFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/testsupport/AnotherUser.h"
#include "platform/testsupport/TempDir.h"

#include <cerrno>
#include <string>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rtl;
using testsupport::readFile;
using testsupport::TempDir;

namespace {
// One system call made to fail, and the error the caller must see.
struct InjectedFailure {
    // Goes into the failure output, because all cases of a table run through one loop.
    const char* name;
    // Gets a default SysCalls and replaces one member, so the steps before the failing one still
    // run. It is a plain function pointer, so the lambdas in the tables cannot capture anything.
    void (*inject)(SysCalls&);
    // Compared with EInOutError::ErrorCode(). Usually it is the errno the fake sets; the "short
    // write" case sets none and still expects EIO.
    int error;
};

// Counts the direct entries only, links and folders included. A forgotten temporary file shows up
// as one more than the test put there.
int entriesIn(const TempDir& dir)
{
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    return entries;
}
}  // namespace

TEST(TextFile, WritesWindows1252WithCrLfWhenEveryCharacterFits)
{
    TempDir dir;
    const auto file = dir / "nota\u00E7\u00E3o.txt";
    WriteAnsiLines(file, {"S\u00E3o Paulo", "\u20AC 10"});
    // Strings are UTF-8 in memory and one byte per character on disk: U+00E3 shrinks from two
    // bytes to E3, the euro sign from three to 80. The last line gets its CR LF too.
    EXPECT_EQ(readFile(file), "S\xE3o Paulo\r\n\x80 10\r\n");
    AnsiTextReader reader(file);
    EXPECT_EQ(reader.Encoding(), TextEncoding::Windows1252);
    std::string line;
    ASSERT_TRUE(reader.ReadLn(line));
    EXPECT_EQ(line, "S\u00E3o Paulo");
    ASSERT_TRUE(reader.ReadLn(line));
    EXPECT_EQ(line, "\u20AC 10");
    // The final CR LF ends the second line and does not start an empty third one, so the end is
    // reached here.
    EXPECT_TRUE(reader.Eof());
    // Reading past the end is an answer, not an exception, so a loop may simply test ReadLn.
    EXPECT_FALSE(reader.ReadLn(line));
}

TEST(TextFile, ReadsAWindows1252FileWrittenElsewhere)
{
    TempDir dir;
    // E3 would open a three-byte sequence in UTF-8, but CR follows, so these bytes are not valid
    // UTF-8. The last line has no break and must still be returned.
    const auto file = dir.write("a.txt", "\xE3\r\nfim");
    EXPECT_EQ(ReadAnsiLines(file), (std::vector<std::string>{"\u00E3", "fim"}));
}

TEST(TextFile, FallsBackToUtf8ForCharactersOutsideWindows1252)
{
    TempDir dir;
    const auto file = dir / "u.txt";
    // The first line has letters that Windows-1252 lacks. The second would fit by itself, but one
    // file has one encoding, so its U+00E3 must also come out as two bytes.
    const std::vector<std::string> lines{"\u0141\u00F3d\u017A", "\u00E3"};
    WriteAnsiLines(file, lines);
    EXPECT_EQ(readFile(file), "\u0141\u00F3d\u017A\r\n\u00E3\r\n");  // UTF-8, no BOM
    EXPECT_EQ(ReadAnsiLines(file), lines);
}

TEST(TextFile, StrictWindows1252WriterRefusesMisfitsAndKeepsTheOldFile)
{
    TempDir dir;
    const auto file = dir.write("Unit.pas", "old");
    AnsiTextWriter writer(file, WriteMode::Rewrite, AnsiPolicy::Windows1252Only);
    // This call stands outside EXPECT_THROW: a misfit is accepted here and reported only by Close,
    // when the text is converted.
    writer.WriteLn("T\u4E2D");
    EXPECT_THROW(writer.Close(), EConvertError);
    EXPECT_EQ(readFile(file), "old");
}

TEST(TextFile, LineBreakRules)
{
    // A break ends a line rather than separating two: "a\r\nb\r\n" gives two lines, "\r\n" one
    // empty line and "" none. Under CrLf a lone CR also ends a line but a lone LF does not; Any
    // accepts all three forms, so "a\nb\rc\r\nd" gives four lines.
    struct Case {
        std::string text;
        LineBreaks breaks;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", LineBreaks::CrLf, {"a", "b"}},
        {"a\r\nb", LineBreaks::CrLf, {"a", "b"}},
        {"a\nb\r\nc", LineBreaks::CrLf, {"a\nb", "c"}},  // a lone LF belongs to the line
        {"a\rb", LineBreaks::CrLf, {"a", "b"}},
        {"a\r\n\r\nb", LineBreaks::CrLf, {"a", "", "b"}},
        {"a\nb\rc\r\nd", LineBreaks::Any, {"a", "b", "c", "d"}},
        {"", LineBreaks::Any, {}},
        {"\r\n", LineBreaks::CrLf, {""}},
    };
    // PrintToString shows CR and LF as escapes; printed raw, they would garble the message and
    // hide which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text, c.breaks), c.lines) << testing::PrintToString(c.text);
}

TEST(TextFile, AppendKeepsTheTextAndMovesToUtf8OnlyWhenNeeded)
{
    TempDir dir;
    const auto file = dir.write("log.csv", "\xE3\r\n");
    {
        // "b" fits Windows-1252, so the old E3 must stay the single byte it was.
        AnsiTextWriter w(file, WriteMode::Append);
        w.WriteLn("b");
        w.Close();
    }
    EXPECT_EQ(readFile(file), "\xE3\r\nb\r\n");
    {
        // U+4E2D does not fit, so the whole file is converted, old text included: E3 becomes C3
        // A3. Adding UTF-8 behind the old bytes would leave two encodings in one file.
        AnsiTextWriter w(file, WriteMode::Append);
        w.WriteLn("\u4E2D");
        w.Close();
    }
    EXPECT_EQ(readFile(file), "\u00E3\r\nb\r\n\u4E2D\r\n");
    // Appending to a file that does not exist creates it, with no empty line in front.
    const auto fresh = dir / "new.csv";
    AnsiTextWriter w(fresh, WriteMode::Append);
    w.WriteLn("x");
    w.Close();
    EXPECT_EQ(readFile(fresh), "x\r\n");
}

TEST(TextFile, WriterDestroyedWithoutCloseWritesNothing)
{
    TempDir dir;
    {
        // Close is what puts the file in place. If an exception unwinds the writer halfway, no
        // partial file appears under the real name.
        AnsiTextWriter w(dir / "never.txt");
        w.WriteLn("x");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "never.txt"));
}

TEST(TextFile, MissingFileRaisesInOutErrorNamingIt)
{
    TempDir dir;
    try {
        AnsiTextReader reader(dir / "absent.txt");
        // Reached only if the constructor returned: a missing file is reported on construction,
        // not at the first ReadLn.
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), ENOENT);
        EXPECT_NE(e.Message().find("absent.txt"), std::string::npos) << e.Message();
    }
    // The writer does not create missing parent folders.
    EXPECT_THROW(WriteAnsiLines(dir / "no" / "folder.txt", {"x"}), EInOutError);
}

// Each failing call leaves the old file whole and no temporary file behind.
// A reader with a size limit takes a regular file of up to that size and nothing else: not a
// larger file, nor one that grows past the limit while it is read, nor a folder, nor a FIFO whose
// open would wait for a writer.
TEST(TextFile, LimitedReadTakesOnlyARegularFileWithinTheLimit)
{
    TempDir dir("limited");
    dir.write("ten", "0123456789");
    // Gives the table its "folder" entry; the file inside plays no part.
    dir.write("folder/x", "");
    // Nothing opens the other end, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The limit is inclusive: ten bytes pass at 10 and fail at 9. A limit of 0 means zero bytes,
    // not "no limit".
    const struct {
        const char* name;
        std::size_t limit;
        int error;  // 0: read whole
    } cases[] = {{"ten", 10, 0},          {"ten", 100, 0},       {"ten", 9, EFBIG},    {"ten", 0, EFBIG},
                 {"folder", 100, EISDIR}, {"fifo", 100, EINVAL}, {"none", 100, ENOENT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit));
        try {
            // Both outcomes share this block. A read that succeeds must belong to a row with error
            // 0; one that throws has its code compared in the handler, so a row fails if it ends
            // the wrong way.
            EXPECT_EQ(ReadFileBytes(dir / c.name, c.limit), "0123456789");
            EXPECT_EQ(c.error, 0);
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), c.error);
            EXPECT_NE(e.Message().find((dir / c.name).string()), std::string::npos) << e.Message();
        }
    }
    // The file said it had 5 bytes when it was opened, and then held 10.
    SysCalls calls;
    // Everything but the size comes from the real call, so the file still counts as a regular one.
    calls.fstat = [](int fd, struct stat* out) {
        const int result = RealSysCalls().fstat(fd, out);
        out->st_size = 5;
        return result;
    };
    ScopedSysCalls grown(calls);
    // The stated 5 bytes must not be taken as the end of the data: all 10 are within the limit and
    // must be returned.
    EXPECT_EQ(ReadFileBytes(dir / "ten", 10), "0123456789");
    try {
        // The stated size 5 passes a check against 6, so only counting the bytes as they arrive
        // can notice that there are 10.
        ReadFileBytes(dir / "ten", 6);
        ADD_FAILURE() << "a file grown past the limit was read";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), EFBIG);
    }
}

// The same file in pieces: in order, each at most 64 KiB, until the reader says it has enough;
// kept open when asked, for reading more of it later.
TEST(TextFile, PiecesAreTheFileInOrderUntilTheReaderStops)
{
    TempDir dir("pieces");
    std::string bytes(200000, '\0');
    // The pattern repeats every 26 bytes and 65536 leaves a remainder of 16, so a full piece that
    // is swapped or repeated does not match the expected text.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    dir.write("big", bytes);
    std::string joined;
    int pieces = 0;
    struct stat opened {};
    // Without the last argument the file is closed at the end, so the returned descriptor is empty
    // and Get() gives -1.
    EXPECT_EQ(ReadFilePieces(dir / "big", bytes.size(), opened,
                             [&](std::string_view piece) {
                                 EXPECT_LE(piece.size(), 65536u);
                                 joined += piece;
                                 ++pieces;
                                 return true;
                             })
                  .Get(),
              -1);
    EXPECT_EQ(joined, bytes);
    // 200000 = 3 * 65536 + 3392: three full pieces and a rest.
    EXPECT_EQ(pieces, 4);
    EXPECT_EQ(opened.st_size, 200000);

    pieces = 0;
    // The callback returns true for the first piece and false for the second, so the second is
    // still delivered and no third follows. The final true asks for the descriptor to stay open.
    const rtl::UniqueFd fd = ReadFilePieces(
        dir / "big", bytes.size(), opened, [&](std::string_view) { return ++pieces < 2; }, true);
    EXPECT_EQ(pieces, 2);
    ASSERT_TRUE(fd.Valid());
    char last = 0;
    // pread takes its own offset, so the check does not depend on where the reading stopped.
    EXPECT_EQ(::pread(fd.Get(), &last, 1, 199999), 1);
    EXPECT_EQ(last, bytes.back());
    // Refused as the whole-file reader refuses it.
    try {
        ReadFilePieces(dir / "big", 199999, opened, [](std::string_view) { return true; });
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), EFBIG);
    }
}

TEST(TextFile, FailedWritesLeaveTheOldFileIntact)
{
    // The cases follow a write from open to rename. In "short write" the call returns 0 and sets
    // no errno; the writer must turn that into EIO instead of trying again forever.
    const InjectedFailure cases[] = {
        {"open",
         [](SysCalls& c) {
             c.open = [](const char*, int, mode_t) {
                 errno = EACCES;
                 return -1;
             };
         },
         EACCES},
        {"write",
         [](SysCalls& c) {
             c.write = [](int, const void*, std::size_t) -> long {
                 errno = ENOSPC;
                 return -1;
             };
         },
         ENOSPC},
        {"short write", [](SysCalls& c) { c.write = [](int, const void*, std::size_t) -> long { return 0; }; }, EIO},
        {"fsync",
         [](SysCalls& c) {
             // The failure must come before the rename: otherwise the old file would be replaced
             // by data that may never have reached the disk.
             c.fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         },
         EIO},
        {"close",
         [](SysCalls& c) {
             c.close = [](int fd) {
                 // Closes the descriptor for real before reporting the error, so the test does not
                 // leak one.
                 RealSysCalls().close(fd);
                 errno = EDQUOT;
                 return -1;
             };
         },
         EDQUOT},
        {"rename",
         [](SysCalls& c) {
             c.rename = [](const char*, const char*) {
                 errno = EXDEV;
                 return -1;
             };
         },
         EXDEV},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so a leftover of one cannot spoil the count of the next.
        TempDir dir;
        const auto file = dir.write("data.ini", "old contents\r\n");
        SysCalls calls;
        c.inject(calls);
        {
            // Active only within this block; the checks after it run with the fakes removed.
            ScopedSysCalls inject(calls);
            try {
                WriteAnsiLines(file, {"new contents"});
                ADD_FAILURE() << c.name << ": no error";
            } catch (const EInOutError& e) {
                EXPECT_EQ(e.ErrorCode(), c.error) << c.name;
                EXPECT_NE(e.Message().find("data.ini"), std::string::npos) << c.name;
            }
        }
        EXPECT_EQ(readFile(file), "old contents\r\n") << c.name;
        EXPECT_EQ(entriesIn(dir), 1) << c.name << ": temporary file left behind";
    }
}

TEST(TextFile, ReplaceKeepsTheModeAndFollowsSymbolicLinks)
{
    TempDir dir;
    const auto file = dir.write("target.txt", "old");
    ::chmod(file.c_str(), 0640);
    const auto link = dir / "link.txt";
    std::filesystem::create_symlink(file, link);
    // A rename onto the link's own name would replace the link with a regular file, so the writer
    // has to find the target first and replace that.
    WriteFileAtomic(link, "new");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(file), "new");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The replacement is a new file, so it has these bits only if the writer copies them from the
    // old one. The mask drops the file type.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Write protection is an answer: every writer leaves a file the user cannot open for writing
// as it was, raises EInOutError naming it and leaves no temporary file, although the folder
// would let a rename replace it. Once through the seam, once as a user without root's rights.
TEST(TextFile, ReplaceRefusesAFileTheUserCannotWrite)
{
    const struct {
        const char* name;
        void (*write)(const std::filesystem::path&);
    } writers[] = {
        {"WriteFileAtomic", [](const std::filesystem::path& f) { WriteFileAtomic(f, "new"); }},
        {"AtomicFileWriter",
         [](const std::filesystem::path& f) {
             AtomicFileWriter w(f);
             w.Write("new");
             w.Commit();
         }},
        {"WriteAnsiLines", [](const std::filesystem::path& f) { WriteAnsiLines(f, {"new"}); }},
        {"append",
         [](const std::filesystem::path& f) {
             AnsiTextWriter w(f, WriteMode::Append);
             w.WriteLn("more");
             w.Close();
         }},
    };
    // 0 when the write was refused as it must be.
    const auto refused = [](auto write, const std::filesystem::path& shown) {
        // Gives 0 for a proper refusal, 1 when the write went through, and 2 when the error is not
        // EACCES or its message lacks the file name.
        try {
            write(shown);
            return 1;
        } catch (const EInOutError& e) {
            return e.ErrorCode() == EACCES && e.Message().find(shown.filename().string()) != std::string::npos ? 0 : 2;
        }
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        TempDir dir;
        const auto file = dir.write("nur lesen ä.txt", "old\r\n");
        const auto link = dir / "link.txt";
        // The link holds only the file name, so it must be resolved against the link's folder, not
        // the working directory.
        std::filesystem::create_symlink(file.filename(), link);
        {
            SysCalls calls;
            calls.open = [&file](const char* path, int flags, mode_t mode) {
                // Refuses only this file, and only for writing or read-write. Temporary files
                // still open normally, so the refusal can come only from trying the target itself,
                // and append can still read the old text.
                if (file == path && (flags & O_ACCMODE) != O_RDONLY) {
                    errno = EACCES;
                    return -1;
                }
                return RealSysCalls().open(path, flags, mode);
            };
            ScopedSysCalls inject(calls);
            EXPECT_EQ(refused(w.write, file), 0);
        }
        ::chmod(file.c_str(), 0444);
        // Root is not bound by mode bits, so the next check needs another user. Mode 0444 denies
        // writing even to the owner, so handing the file to kNobody does not open it up.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(file.c_str(), testsupport::kNobody, testsupport::kNobody), 0);
        }
        // One number carries both results: tens for the file, ones for the link. For example, 10
        // means that the direct write went through while the one by link was refused.
        EXPECT_EQ(testsupport::AsAnotherUser(dir.path(),
                                             [&] { return refused(w.write, file) * 10 + refused(w.write, link); }),
                  0);
        EXPECT_EQ(readFile(file), "old\r\n");
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        // The file and its link.
        EXPECT_EQ(entriesIn(dir), 2) << "temporary file left behind";
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0444u);
    }
}

// A link whose target does not exist yet: the write creates the target (its mode follows the
// umask) and the link stays, whether relative, absolute or a chain; a loop of links is an error.
TEST(TextFile, ReplaceThroughADanglingLinkCreatesItsTarget)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    // `to` is stored in the link as it stands; `created` is where the file must appear. For the
    // chain that is two steps on: chain.txt, relative2.txt, sub/zwei.txt.
    const struct {
        const char* link;
        std::filesystem::path to;
        const char* created;
    } cases[] = {
        {"relative.txt", "sub/neu ä.txt", "sub/neu ä.txt"},
        {"absolute.txt", dir / "sub" / "absolut.txt", "sub/absolut.txt"},
        {"chain.txt", "relative2.txt", "sub/zwei.txt"},
    };
    std::filesystem::create_symlink("sub/zwei.txt", dir / "relative2.txt");
    // The umask belongs to the whole process, so it is fixed for the loop and put back afterwards.
    // With 022 a new file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        std::filesystem::create_symlink(c.to, dir / c.link);
        WriteFileAtomic(dir / c.link, "new");
        EXPECT_TRUE(std::filesystem::is_symlink(dir / c.link));
        EXPECT_EQ(readFile(dir / c.created), "new");
        struct stat st {};
        // lstat, unlike stat, would show a link at this place as a link, so the S_ISREG check
        // proves a real file.
        ASSERT_EQ(::lstat((dir / c.created).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
    ::umask(mask);
    // Each link names the other, so following them never arrives at a file.
    std::filesystem::create_symlink("loop2.txt", dir / "loop1.txt");
    std::filesystem::create_symlink("loop1.txt", dir / "loop2.txt");
    try {
        WriteFileAtomic(dir / "loop1.txt", "new");
        ADD_FAILURE() << "written through a loop";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), ELOOP);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop1.txt"));
}

TEST(TextFile, ReplaceKeepsTheOwnerWhereAllowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    const auto file = dir.write("theirs.txt", "old");
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    ::chmod(file.c_str(), 0640);
    // Run as root, the new file starts out as root's; owner and group match below only if the
    // writer passes them on.
    WriteFileAtomic(file, "new");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(readFile(file), "new");
}

// A temporary file of a writer that was killed goes with the next write of the same file; one
// whose writer still holds its lock, or that belongs to another file, stays.
TEST(TextFile, NextWriteRemovesTemporaryFilesOfAKilledWriter)
{
    TempDir dir;
    const auto file = dir.write("Daten ä.dat", "old");
    // Written just now, so its removal cannot hinge on age: the matching name and the absence of a
    // lock must be enough.
    const auto stale = dir.write("Daten ä.dat.tmpab12cd34", std::string(5000, 'x'));
    const auto busy = dir.write("Daten ä.dat.tmpzz99zz99", "busy");
    const auto other = dir.write("other.dat.tmpab12cd34", "other");
    // The capitals set this suffix apart from the lower-case form that is swept away, so the file
    // is left alone.
    const auto lookalike = dir.write("Daten ä.dat.tmpAB12CD34", "mine");
    // flock belongs to the open file, not the process, so a lock held through this descriptor also
    // blocks one tried through another descriptor in the same test.
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    WriteFileAtomic(file, "new");
    ::close(held);
    EXPECT_EQ(readFile(file), "new");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(busy));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists(lookalike));
}

// Names up to the 255-byte limit are written and copied whole: the temporary name is cut short
// (at a whole UTF-8 character) to fit, and a killed writer's cut temporary file still goes.
TEST(TextFile, NamesNearTheLengthLimitAreWrittenAndCopied)
{
    // The suffix takes 12 bytes (".tmp" and eight characters), which leaves 255 - 12 = 243 for the
    // name. In the last row byte 243 is the first half of a two-byte letter, so the cut moves back
    // to 242.
    const struct {
        std::string name;
        std::size_t kept;  // bytes of the name the temporary name starts with
    } cases[] = {
        {"short.txt", 9},
        {std::string(243, 'n'), 243},
        {std::string(255, 'm'), 243},
        {std::string(242, 'u') + "\xc3\xbc" + std::string(11, 'u'), 242},  // a two-byte letter at the cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.name.size()) + " bytes");
        TempDir dir;
        const auto file = dir / c.name;
        // Only the first character changes, so the copy's name is just as long and meets the same
        // limit.
        const auto copy = dir / ("c" + c.name.substr(1));
        WriteFileAtomic(file, "old");
        // Has the name a killed writer would have left. If the sweep cut the name at another place
        // than `kept`, it would miss this file.
        const auto stale = dir.write(c.name.substr(0, c.kept) + ".tmpab12cd34", "stale");
        WriteFileAtomic(file, "new");
        EXPECT_EQ(readFile(file), "new");
        EXPECT_FALSE(std::filesystem::exists(stale));
        CopyFileAtomic(file, copy);
        EXPECT_EQ(readFile(copy), "new");
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
            ++entries;
        EXPECT_EQ(entries, 2) << "temporary file left behind";
    }
}

TEST(TextFile, CopyKeepsBytesModeAndTimesAndReplacesALinkEntry)
{
    TempDir dir;
    // The length is given because the text contains a NUL, at which a plain literal would end.
    const auto source = dir.write("Grüße.bin", std::string("a\0b\xff", 4));
    ::chmod(source.c_str(), 0640);
    // Access time first, then modification time. The 500 nanoseconds show whether a copy keeps
    // more than whole seconds.
    const struct timespec past[2] = {{1000000000, 0}, {1000000000, 500}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), past, 0), 0);
    const auto elsewhere = dir.write("elsewhere.txt", "kept");
    const auto target = dir / "copy.bin";
    std::filesystem::create_symlink(elsewhere, target);

    // Unlike WriteFileAtomic, a copy does not follow a link at the target: the link itself is
    // replaced, and the file it pointed to keeps its contents.
    CopyFileAtomic(source, target);
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(readFile(target), std::string("a\0b\xff", 4));
    EXPECT_EQ(readFile(elsewhere), "kept");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, past[1].tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, past[1].tv_nsec);
}

// A copy that cannot be made whole (times included) leaves the old target and no temporary file.
TEST(TextFile, FailedCopiesLeaveTheOldTargetIntact)
{
    // Mode and times count as part of the copy: when fchmod or futimens fails, the copy fails,
    // even though all bytes were written.
    const InjectedFailure cases[] = {
        {"read",
         [](SysCalls& c) {
             c.read = [](int, void*, std::size_t) -> long {
                 errno = EIO;
                 return -1;
             };
         },
         EIO},
        {"write",
         [](SysCalls& c) {
             c.write = [](int, const void*, std::size_t) -> long {
                 errno = ENOSPC;
                 return -1;
             };
         },
         ENOSPC},
        {"fchmod",
         [](SysCalls& c) {
             c.fchmod = [](int, mode_t) {
                 errno = EPERM;
                 return -1;
             };
         },
         EPERM},
        {"futimens",
         [](SysCalls& c) {
             c.futimens = [](int, const struct timespec*) {
                 errno = EPERM;
                 return -1;
             };
         },
         EPERM},
        {"rename",
         [](SysCalls& c) {
             c.rename = [](const char*, const char*) {
                 errno = EXDEV;
                 return -1;
             };
         },
         EXDEV},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto source = dir.write("source.bin", "new bytes");
        const auto target = dir.write("target.bin", "old bytes");
        SysCalls calls;
        c.inject(calls);
        {
            ScopedSysCalls inject(calls);
            try {
                CopyFileAtomic(source, target);
                ADD_FAILURE() << c.name << ": no error";
            } catch (const EInOutError& e) {
                EXPECT_EQ(e.ErrorCode(), c.error) << c.name;
            }
        }
        EXPECT_EQ(readFile(target), "old bytes") << c.name;
        // Source and target.
        EXPECT_EQ(entriesIn(dir), 2) << c.name << ": temporary file left behind";
    }
}

// A file written in pieces: what a Restart drops never reaches the target; a writer dropped
// before Commit, or whose Restart fails, leaves the old file and no temporary one.
TEST(TextFile, AtomicWriterInPieces)
{
    TempDir dir;
    const auto file = dir.write("pieces.txt", "old");
    const auto entries = [&] {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
            ++n;
        return n;
    };
    {
        AtomicFileWriter writer(file);
        writer.Write("first try, ");
        // Far longer than the final ten bytes, so Restart has to shorten the file; merely writing
        // from the start again would leave a tail of x.
        writer.Write(std::string(100000, 'x'));
        writer.Restart();
        writer.Write("second");
        writer.Write(" try");
        // Until Commit the pieces are kept apart from the target, which still reads as before.
        EXPECT_EQ(readFile(file), "old");
        writer.Commit();
        // Commit ends the writer's use: a later Write raises an error instead of being lost
        // silently.
        EXPECT_THROW(writer.Write("late"), EInOutError);
    }
    EXPECT_EQ(readFile(file), "second try");
    {
        AtomicFileWriter writer(file);
        writer.Write("dropped");
    }
    EXPECT_EQ(readFile(file), "second try");
    EXPECT_EQ(entries(), 1);
    {
        SysCalls calls;
        // Makes the step fail with which Restart discards the earlier pieces.
        calls.ftruncate = [](int, off_t) {
            errno = EIO;
            return -1;
        };
        ScopedSysCalls inject(calls);
        // Declared after `inject` and so destroyed before it: the writer removes its temporary
        // file while the failing ftruncate is still in place.
        AtomicFileWriter writer(file);
        writer.Write("partly");
        EXPECT_THROW(writer.Restart(), EInOutError);
    }
    EXPECT_EQ(readFile(file), "second try");
    EXPECT_EQ(entries(), 1);
}

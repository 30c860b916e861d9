// Byte streams: memory streams' positions, gaps and growth; file streams' open rules and errors.
#include "platform/rtl/Streams.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/testsupport/Fifo.h"
#include "platform/testsupport/TempDir.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace rtl;
using testsupport::readFile;
using testsupport::TempDir;
using Bytes = std::vector<std::uint8_t>;

TEST(Streams, MemoryStreamWritesOverAndPastItsEnd)
{
    TMemoryStream s;
    EXPECT_EQ(s.Size(), 0);
    s.WriteBuffer("abcdef", 6);
    // Writing inside the data replaces bytes and does not insert: c and d give way to X and Y, the
    // size stays 6 and the position moves to 4.
    s.SetPosition(2);
    s.WriteBuffer("XY", 2);
    EXPECT_EQ(s.Position(), 4);
    EXPECT_EQ(s.Bytes(), (Bytes{'a', 'b', 'X', 'Y', 'e', 'f'}));
    // A write beyond the end fills the gap with zeros.
    s.SetPosition(8);
    s.WriteBuffer("Z", 1);
    EXPECT_EQ(s.Bytes(), (Bytes{'a', 'b', 'X', 'Y', 'e', 'f', 0, 0, 'Z'}));

    char buffer[4] = {};
    s.SetPosition(7);
    // The stream holds 9 bytes, so from position 7 just two are left. Read reports the short count
    // and then 0 at the end, while ReadBuffer below treats anything less than the full count as an
    // error.
    EXPECT_EQ(s.Read(buffer, 4), 2u);
    EXPECT_EQ(s.Read(buffer, 4), 0u);
    s.SetPosition(7);
    EXPECT_THROW(s.ReadBuffer(buffer, 3), EReadError);

    // Shrinking keeps the position inside; growing again brings zeros, not the old bytes.
    s.SetSize(3);
    // The position was past the new end, so it is pulled back to 3.
    EXPECT_EQ(s.Position(), 3);
    s.SetSize(5);
    EXPECT_EQ(s.Bytes(), (Bytes{'a', 'b', 'X', 0, 0}));
    EXPECT_THROW(s.SetSize(-1), EStreamError);

    TMemoryStream moved = std::move(s);
    EXPECT_EQ(moved.Size(), 5);
    EXPECT_EQ(s.Size(), 0);  // NOLINT: a moved-from stream is empty
    moved.Clear();
    EXPECT_EQ(moved.Size(), 0);
    EXPECT_EQ(moved.Position(), 0);
}

TEST(Streams, LargeMemoryStreamsGrowAndKeepEveryByte)
{
    TMemoryStream s;
    Bytes chunk(8192);
    // The 1000 chunks make 8,192,000 bytes, so the stream has to grow many times with data already
    // in it.
    for (std::size_t i = 0; i < 1000; ++i) {
        // The fill byte is the chunk number modulo 256, so neighbouring chunks differ; chunk 999
        // is filled with 231.
        chunk.assign(8192, static_cast<std::uint8_t>(i));
        s.WriteBuffer(chunk.data(), chunk.size());
    }
    // This must stop the test on a mismatch, because the loop below reads the memory directly and
    // would run past the end of a shorter stream.
    ASSERT_EQ(s.Size(), 8192 * 1000);
    for (std::size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(s.Memory()[i * 8192 + 8191], static_cast<std::uint8_t>(i)) << i;
}

TEST(Streams, CopyFromCopiesAWholeSourceOrAPart)
{
    TMemoryStream source, dest;
    source.WriteBuffer("0123456789", 10);
    source.SetPosition(4);
    // A count of 0 means the whole source from its beginning, whatever its position; the 4 set
    // above is ignored.
    dest.CopyFrom(source, 0);
    EXPECT_EQ(dest.Bytes(), (Bytes{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    source.SetPosition(7);
    TMemoryStream part;
    // Any other count starts at the source's current position: three bytes from 7 are 7, 8 and 9.
    // From 8 just two remain, so the same request below fails instead of copying less.
    part.CopyFrom(source, 3);
    EXPECT_EQ(part.Bytes(), (Bytes{'7', '8', '9'}));
    source.SetPosition(8);
    EXPECT_THROW(part.CopyFrom(source, 3), EReadError);
    TMemoryStream empty, into;
    into.CopyFrom(empty, 0);
    EXPECT_EQ(into.Size(), 0);
}

TEST(Streams, FileStreamCreatesReadsAndSeeks)
{
    TempDir dir;
    const auto file = (dir / "Strömung.bin").string();
    {
        // The inner block closes the stream before the file is read back by name.
        TFileStream out(file, TFileStream::fmCreate);
        out.WriteBuffer("hello world", 11);
        EXPECT_EQ(out.Size(), 11);
        EXPECT_EQ(out.Position(), 11);
    }
    EXPECT_EQ(readFile(file), "hello world");
    TFileStream in(file, TFileStream::fmOpenRead);
    in.SetPosition(6);
    char buffer[5];
    in.ReadBuffer(buffer, 5);
    EXPECT_EQ(std::string(buffer, 5), "world");
    // Five bytes from position 6 reached the end at 11, so not even one more can be read.
    EXPECT_THROW(in.ReadBuffer(buffer, 1), EReadError);
    // The stream was opened for reading, so the write is refused when tried.
    EXPECT_THROW(in.WriteBuffer("x", 1), EWriteError);
    // fmCreate truncates.
    {
        TFileStream again(file, TFileStream::fmCreate);
    }
    EXPECT_EQ(readFile(file), "");
}

// Every way an open can fail is an open (or create) error naming the file, never a later read
// error; a FIFO or a device is refused at once, without waiting for a writer or reading forever.
TEST(Streams, FileStreamOpenFailures)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    const testsupport::Fifo fifo(dir / "Röhre");
    // The create flag tells which error is due: the fmCreate rows must end in EFCreateError, the
    // fmOpenRead rows in EFOpenError.
    const struct {
        const char* name;
        std::string path;
        TFileStream::Mode mode;
        bool create;
    } cases[] = {
        {"missing file", (dir / "none.dat").string(), TFileStream::fmOpenRead, false},
        {"folder", (dir / "folder").string(), TFileStream::fmOpenRead, false},
        {"FIFO", fifo.path().string(), TFileStream::fmOpenRead, false},
        {"device", "/dev/zero", TFileStream::fmOpenRead, false},
        {"missing folder", (dir / "no" / "x.dat").string(), TFileStream::fmCreate, true},
        {"folder as new file", (dir / "folder").string(), TFileStream::fmCreate, true},
    };
    for (const auto& c : cases) {
        // The handlers check the flag as well as the path, so the wrong one of the two errors
        // fails the row. An error of any other type leaves both handlers and fails the test.
        try {
            TFileStream s(c.path, c.mode);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(c.create) << c.name;
            EXPECT_NE(e.Message().find(c.path), std::string::npos) << e.Message();
        } catch (const EFOpenError& e) {
            EXPECT_FALSE(c.create) << c.name;
            EXPECT_NE(e.Message().find(c.path), std::string::npos) << e.Message();
        }
    }
}

TEST(Streams, FileStreamWriteFailureIsAWriteError)
{
    TempDir dir;
    // The file is opened before the override starts, so the failure comes from writing and not
    // from creating. Being declared first, the stream is also destroyed last, after the real calls
    // are back.
    TFileStream out((dir / "full.dat").string(), TFileStream::fmCreate);
    SysCalls calls;
    calls.write = [](int, const void*, std::size_t) -> long {
        errno = ENOSPC;
        return -1;
    };
    ScopedSysCalls inject(calls);
    EXPECT_THROW(out.WriteBuffer("data", 4), EWriteError);
}

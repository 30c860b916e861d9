// Byte streams of the class library.
#include "platform/rtl/Streams.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rtl {

// Builds exact reads and whole-stream copies on the virtual Read, Write, Size and SetPosition,
// then supplies two kinds of stream. The memory stream owns a malloc block and keeps size_ within
// capacity_, while its position may lie past the end until a write fills the gap. The file stream
// keeps no position of its own: the descriptor's offset serves, and transfers go through ReadAll
// and WriteAll.
void TStream::ReadBuffer(void* buffer, std::size_t count)
{
    if (Read(buffer, count) != count)
        throw EReadError("Stream read error");
}

void TStream::CopyFrom(TStream& source, std::int64_t count)
{
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // The buffer holds at most 64 KiB, and at least one byte so that an empty source still gives a
    // usable size. A copy of 150000 bytes runs as 65536, 65536 and 18928.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::clamp<std::int64_t>(count, 1, 1 << 16)));
    while (count > 0) {
        const auto n =
            static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(buffer.size())));
        // A source that ends early raises here; the chunks written before that stay in the
        // destination.
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        count -= static_cast<std::int64_t>(n);
    }
}

TMemoryStream::~TMemoryStream() { std::free(data_); }

// The source is left empty with a null block, so its destructor frees nothing and it can be filled
// again.
TMemoryStream::TMemoryStream(TMemoryStream&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), position_(std::exchange(other.position_, 0))
{}

TMemoryStream& TMemoryStream::operator=(TMemoryStream&& other) noexcept
{
    // Without this test a self-move would free the block and then lose the contents.
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        position_ = std::exchange(other.position_, 0);
    }
    return *this;
}

// realloc moves a large block by remapping its pages, so growing never holds the old and the
// new copy at once; half again per step keeps the number of moves logarithmic.
void TMemoryStream::Grow(std::size_t needed)
{
    if (needed <= capacity_)
        return;
    // With 256 bytes held and 257 needed this picks 384; a single large request is met exactly.
    const std::size_t capacity = std::max({needed, capacity_ + capacity_ / 2, std::size_t{256}});
    // The result goes to a separate pointer because a failed realloc leaves the old block valid,
    // and data_ must still own it.
    void* p = std::realloc(data_, capacity);
    if (!p)
        throw EStreamError("Out of memory while expanding memory stream");
    data_ = static_cast<std::uint8_t*>(p);
    capacity_ = capacity;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count)
{
    const auto size = static_cast<std::int64_t>(size_);
    // A position at or past the end reads nothing; it is not an error.
    if (position_ >= size || count == 0)
        return 0;
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(size - position_, static_cast<std::int64_t>(count)));
    std::memcpy(buffer, data_ + position_, n);
    position_ += static_cast<std::int64_t>(n);
    return n;
}

void TMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return;
    const auto at = static_cast<std::size_t>(position_);
    const std::size_t end = at + count;
    Grow(end);
    // After a seek past the end the gap must be cleared, as realloc leaves new bytes undefined.
    // With size 4 and position 10, writing 2 bytes zeroes 4 to 9 and makes the size 12.
    if (at > size_)
        std::memset(data_ + size_, 0, at - size_);
    std::memcpy(data_ + at, buffer, count);
    size_ = std::max(size_, end);
    position_ = static_cast<std::int64_t>(end);
}

void TMemoryStream::SetPosition(std::int64_t position) { position_ = std::max<std::int64_t>(position, 0); }

void TMemoryStream::SetSize(std::int64_t size)
{
    if (size < 0)
        throw EStreamError("Out of memory while expanding memory stream");
    const auto n = static_cast<std::size_t>(size);
    if (n > size_) {
        Grow(n);
        std::memset(data_ + size_, 0, n - size_);
    }
    // Shrinking keeps the block and its capacity. Growing again clears from size_ onwards, so the
    // cut bytes do not come back.
    size_ = n;
    position_ = std::min(position_, size);
}

void TMemoryStream::Clear()
{
    std::free(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
    position_ = 0;
}

TFileStream::TFileStream(const std::string& fileName, Mode mode) : fileName_(fileName)
{
    const SysCalls& sys = Sys();
    if (mode == fmCreate) {
        // Opened for reading too, so what was written can be read back after a seek.
        fd_.Reset(sys.open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666));
        if (!fd_.Valid())
            throw EFCreateError(IoErrorText("Cannot create file", fileName, errno));
        return;
    }
    // O_NONBLOCK: opening a FIFO would wait for a writer before it could be refused. Only a
    // regular file is read (a FIFO, device or socket may never end), and a regular file's reads
    // ignore the flag.
    fd_.Reset(sys.open(fileName.c_str(), O_RDONLY | O_NONBLOCK, 0));
    if (!fd_.Valid())
        throw EFOpenError(IoErrorText("Cannot open file", fileName, errno));
    struct stat st {};
    // Opening a folder read-only succeeds, so it is caught here and given EISDIR. Other irregular
    // files leave error at 0 and get the worded message below.
    const int error = sys.fstat(fd_.Get(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (error != 0 || !S_ISREG(st.st_mode)) {
        fd_.Reset();
        throw EFOpenError(error != 0 ? IoErrorText("Cannot open file", fileName, error)
                                     : IoErrorText("Cannot open file", fileName, 0) + ": not a regular file");
    }
}

TFileStream::~TFileStream() = default;

std::size_t TFileStream::Read(void* buffer, std::size_t count)
{
    // ReadAll repeats short reads, so a result below count means the end of the file.
    const long done = ReadAll(fd_.Get(), buffer, count);
    if (done < 0)
        throw EReadError(IoErrorText("Stream read error", fileName_, errno));
    return static_cast<std::size_t>(done);
}

void TFileStream::Write(const void* buffer, std::size_t count)
{
    if (!WriteAll(fd_.Get(), buffer, count))
        throw EWriteError(IoErrorText("Stream write error", fileName_, errno));
}

std::int64_t TFileStream::Size() const
{
    struct stat st {};
    if (Sys().fstat(fd_.Get(), &st) != 0)
        throw EStreamError(IoErrorText("Stream error", fileName_, errno));
    return st.st_size;
}

std::int64_t TFileStream::Position() const { return Sys().lseek(fd_.Get(), 0, SEEK_CUR); }

void TFileStream::SetPosition(std::int64_t position)
{
    if (Sys().lseek(fd_.Get(), std::max<std::int64_t>(position, 0), SEEK_SET) < 0)
        throw EStreamError(IoErrorText("Stream seek error", fileName_, errno));
}

}  // namespace rtl

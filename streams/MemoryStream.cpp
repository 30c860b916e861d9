// Byte streams of the class library.
#include "streams/MemoryStream.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quab {

// Implements exact reads and stream copying on top of the virtual Read and Write, with a growable
// vector or a C FILE as storage. Read may return fewer bytes than asked; ReadBuffer turns that
// into an exception, and CopyFrom relies on it to stop at a short source.
void TStream::ReadBuffer(void* buffer, std::size_t count)
{
    if (Read(buffer, count) != count)
        throw rtl::EReadError("Stream read error");
}

void TStream::CopyFrom(TStream& source, std::int64_t count)
{
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // Copies in chunks of up to 65536 bytes: 150000 bytes go as 65536, 65536 and 18928. Chunks
    // written before a failed read stay in the destination.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 16)));
    while (count > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(buffer.size())));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        count -= static_cast<std::int64_t>(n);
    }
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count)
{
    const auto size = static_cast<std::int64_t>(data_.size());
    if (position_ >= size || count == 0)
        return 0;
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(size - position_, static_cast<std::int64_t>(count)));
    std::memcpy(buffer, data_.data() + position_, n);
    position_ += static_cast<std::int64_t>(n);
    return n;
}

void TMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return;
    // A position beyond the end leaves a gap that resize fills with zeros: writing 2 bytes at 10
    // into a 4-byte stream gives size 12.
    const auto end = static_cast<std::size_t>(position_) + count;
    if (end > data_.size())
        data_.resize(end);
    std::memcpy(data_.data() + position_, buffer, count);
    position_ = static_cast<std::int64_t>(end);
}

// Negative positions become 0; there is no upper limit, so Read and Write handle positions past
// the end.
void TMemoryStream::SetPosition(std::int64_t position)
{
    position_ = std::max<std::int64_t>(position, 0);
}

void TMemoryStream::SetSize(std::int64_t size)
{
    if (size < 0)
        throw rtl::EStreamError("Out of memory while expanding memory stream");
    data_.resize(static_cast<std::size_t>(size));
    position_ = std::min(position_, size);
}

void TMemoryStream::Clear()
{
    data_.clear();
    data_.shrink_to_fit();
    position_ = 0;
}

TFileStream::TFileStream(const std::string& fileName, Mode mode) : fileName_(fileName)
{
    file_ = std::fopen(fileName.c_str(), mode == fmCreate ? "w+b" : "rb");
    if (!file_) {
        // Saved at once, before building the message can change errno.
        const int error = errno;
        if (mode == fmCreate)
            throw rtl::EFCreateError(rtl::IoErrorText("Cannot create file", fileName, error));
        throw rtl::EFOpenError(rtl::IoErrorText("Cannot open file", fileName, error));
    }
}

TFileStream::~TFileStream()
{
    if (file_)
        std::fclose(file_);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count)
{
    return std::fread(buffer, 1, count, file_);
}

void TFileStream::Write(const void* buffer, std::size_t count)
{
    // Flushing every write makes a delayed disk error surface in the call that caused it, and lets
    // a read follow.
    if (std::fwrite(buffer, 1, count, file_) != count || std::fflush(file_) != 0)
        throw rtl::EWriteError(rtl::IoErrorText("Stream write error", fileName_, errno));
}

std::int64_t TFileStream::Size() const
{
    // Measuring moves the file position, so it is saved and put back.
    const long here = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    const long size = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return size;
}

std::int64_t TFileStream::Position() const
{
    return std::ftell(file_);
}

void TFileStream::SetPosition(std::int64_t position)
{
    std::fseek(file_, static_cast<long>(position), SEEK_SET);
}

}  // namespace quab

// Byte streams of the class library: the abstract TStream, TMemoryStream and TFileStream.
//
// Replaces the class library's Classes.TStream family. Failures raise its stream errors
// (EReadError, EWriteError, EFOpenError, EFCreateError). Differences on Linux: opening a
// folder for reading is an open error (EISDIR), as on Windows, not a later read error; so is
// opening anything else that is not a regular file (a FIFO would block the open forever); a
// memory stream grows with realloc, so a large stream grows in place instead of being
// copied into a buffer twice its size.
//
// API:
//   s.Read(buf, n) -> count read        s.ReadBuffer(buf, n)   exactly n or EReadError
//   s.Write(buf, n)  overwrite/extend   s.WriteBuffer(buf, n)
//   s.Size(), s.Position(), s.SetPosition(p)
//   s.CopyFrom(source, n)               n = 0: the whole source from its start
//   TMemoryStream: Memory(), SetSize(n) (new bytes zero), Clear(), Bytes() (a copy)
//   TFileStream(path, fmCreate | fmOpenRead)
#pragma once

#include "platform/rtl/SysCalls.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rtl {

class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to count bytes at the position; returns how many were read.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Writes count bytes at the position (overwriting and extending); raises EWriteError on failure.
    virtual void Write(const void* buffer, std::size_t count) = 0;
    virtual std::int64_t Size() const = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;

    // Reads exactly count bytes or raises EReadError.
    void ReadBuffer(void* buffer, std::size_t count);
    void WriteBuffer(const void* buffer, std::size_t count) { Write(buffer, count); }
    // Copies count bytes from source's position; count 0 copies the whole source from its start.
    void CopyFrom(TStream& source, std::int64_t count);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;
    TMemoryStream(TMemoryStream&& other) noexcept;
    TMemoryStream& operator=(TMemoryStream&& other) noexcept;
    TMemoryStream(const TMemoryStream&) = delete;
    TMemoryStream& operator=(const TMemoryStream&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Size() const override { return static_cast<std::int64_t>(size_); }
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t position) override;

    // Resizes (new bytes are zero); the position is kept but not beyond the end.
    void SetSize(std::int64_t size);
    // Frees the memory; size and position become 0.
    void Clear();
    // The bytes, valid until the stream next grows. Null while nothing was ever stored.
    std::uint8_t* Memory() { return data_; }
    const std::uint8_t* Memory() const { return data_; }
    // A copy of the bytes.
    std::vector<std::uint8_t> Bytes() const { return {data_, data_ + size_}; }

private:
    void Grow(std::size_t needed);

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::int64_t position_ = 0;
};

class TFileStream : public TStream {
public:
    enum Mode { fmCreate, fmOpenRead };
    // fmCreate creates or truncates the file (EFCreateError); fmOpenRead opens a regular file
    // for reading, never waiting: a folder, FIFO, device or socket is refused (EFOpenError).
    TFileStream(const std::string& fileName, Mode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Size() const override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;

private:
    std::string fileName_;
    UniqueFd fd_;
};

}  // namespace rtl

// Byte streams of the class library: the abstract TStream, TMemoryStream and TFileStream.
//
// Only what the stream collection and its codec use: read, write, size, position, copy.
// Failures raise the class library's stream errors from platform/rtl.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quab {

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
    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t position) override;

    // Resizes (new bytes are zero); the position is kept but not beyond the end.
    void SetSize(std::int64_t size);
    void Clear();
    std::uint8_t* Memory() { return data_.data(); }
    const std::uint8_t* Memory() const { return data_.data(); }

    // The bytes as a vector, for callers that hand blocks around without copying.
    std::vector<std::uint8_t>& Bytes() { return data_; }
    const std::vector<std::uint8_t>& Bytes() const { return data_; }

private:
    std::vector<std::uint8_t> data_;
    std::int64_t position_ = 0;
};

class TFileStream : public TStream {
public:
    enum Mode { fmCreate, fmOpenRead };
    // fmCreate creates or truncates the file (EFCreateError); fmOpenRead opens it (EFOpenError).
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
    std::FILE* file_ = nullptr;
};

}  // namespace quab

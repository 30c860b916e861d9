// TQuabStreams: the collection, its file format and its save and load paths.
#include "streams/QuabStreamCol.h"

#include "streams/MemoryStream.h"
#include "streams/QuabStreamRoutines.h"

#include "platform/rtl/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace quab {
namespace {

constexpr std::uint8_t kSignature[8] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::uint8_t kCompressedMarker = '&';
constexpr std::uint8_t kEncryptedMarker = '*';
constexpr std::uint8_t kBlank = ' ';

// Next code point of UTF-8 text, folded to lower case for ASCII and Latin-1 letters; a byte
// that does not start valid UTF-8 stands for itself.
char32_t nextFolded(const std::string& s, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c = b;
    std::size_t len = 1;
    if (b >= 0xC2 && b <= 0xDF && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
        c = (char32_t(b & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
        len = 2;
    }
    i += len;
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        c += 0x20;
    return c;
}

// Names and keys are 8-bit text in the file: Windows-1252 when every character fits (as the
// files of the original program hold them), else UTF-8; reading takes valid UTF-8 as UTF-8.
std::string fileText(const std::string& text)
{
    return rtl::EncodeAnsiText(text).bytes;
}

void putLE(TMemoryStream& s, std::uint32_t v, int bytes)
{
    std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    s.WriteBuffer(b, static_cast<std::size_t>(bytes));
}

// Reads a body's fields; every read is checked against its end.
class BodyReader {
public:
    explicit BodyReader(const TMemoryStream& body) : p_(body.Memory()), end_(body.Memory() + body.Size()) {}
    bool Skip(std::size_t n)
    {
        if (static_cast<std::size_t>(end_ - p_) < n)
            return false;
        p_ += n;
        return true;
    }
    bool Int(std::uint32_t& v, int bytes)
    {
        if (end_ - p_ < bytes)
            return false;
        v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | p_[i];
        p_ += bytes;
        return true;
    }
    bool Bytes(std::size_t n, const std::uint8_t*& at)
    {
        at = p_;
        return Skip(n);
    }
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

template <class List>
auto findEntry(List& list, const std::string& name)
{
    return std::lower_bound(list.begin(), list.end(), name, [](const TQuabStreams::Entry& e, const std::string& n) {
        return CompareStreamNames(e.name, n) < 0;
    });
}

void fileEntry(TQuabStreams::List& list, const std::string& name, std::vector<std::uint8_t> data)
{
    auto it = findEntry(list, name);
    if (it != list.end() && CompareStreamNames(it->name, name) == 0)
        it->data = std::move(data);
    else
        list.insert(it, TQuabStreams::Entry{name, std::move(data)});
}

}  // namespace

int CompareStreamNames(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = nextFolded(a, i);
        const char32_t y = nextFolded(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

TQuabStreams::TQuabStreams() = default;

TQuabStreams::~TQuabStreams()
{
    ClearStreams();
}

void TQuabStreams::AddStream(const std::string& name, TMemoryStream* stream)
{
    if (name.empty() || !stream)
        return;
    std::vector<std::uint8_t> copy(stream->Bytes());
    stream->SetPosition(stream->Size());
    fileEntry(FStreams, name, std::move(copy));
}

void TQuabStreams::GetStream(const std::string& name, TMemoryStream& stream) const
{
    if (name.empty())
        return;
    auto it = findEntry(FStreams, name);
    if (it != FStreams.end() && CompareStreamNames(it->name, name) == 0)
        stream.WriteBuffer(it->data.data(), it->data.size());
    stream.SetPosition(0);
}

void TQuabStreams::ClearStreams()
{
    FStreams.clear();
}

void TQuabStreams::DoCorrupt()
{
    if (OnCorrupt)
        OnCorrupt(this);
    throw ECorruptFile("File is corrupt.");
}

bool TQuabStreams::CheckSignature(const TMemoryStream& body) const
{
    return body.Size() >= 8 && std::memcmp(body.Memory(), kSignature, 8) == 0;
}

void TQuabStreams::WriteStreamName(const std::string& name, TMemoryStream& body)
{
    // The length field has 16 bits: a longer name is written cut to what the field says,
    // so the file stays readable.
    const std::string bytes = fileText(name);
    const auto length = static_cast<std::uint16_t>(bytes.size());
    putLE(body, length, 2);
    body.WriteBuffer(bytes.data(), length);
}

void TQuabStreams::WriteStreams(TMemoryStream& body) const
{
    body.WriteBuffer(kSignature, sizeof kSignature);
    putLE(body, static_cast<std::uint32_t>(FStreams.size()), 4);
    for (const Entry& e : FStreams) {
        if (e.data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw rtl::EStreamError("Stream \"" + e.name + "\" is too large to store");
        WriteStreamName(e.name, body);
        putLE(body, static_cast<std::uint32_t>(e.data.size()), 4);
        body.WriteBuffer(e.data.data(), e.data.size());
    }
}

bool TQuabStreams::ReadStreams(const TMemoryStream& body, List& into)
{
    BodyReader in(body);
    std::uint32_t count;
    if (!in.Skip(8) || !in.Int(count, 4))
        return false;
    // Each entry takes at least 6 bytes: a count beyond that is a damaged file.
    if (static_cast<std::int32_t>(count) < 0 || count > in.Left() / 6)
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameLength, dataLength;
        const std::uint8_t *name, *data;
        if (!in.Int(nameLength, 2) || !in.Bytes(nameLength, name) || !in.Int(dataLength, 4))
            return false;
        if (static_cast<std::int32_t>(dataLength) < 0 || !in.Bytes(dataLength, data))
            return false;
        fileEntry(into, rtl::DecodeAnsiText(std::string_view(reinterpret_cast<const char*>(name), nameLength)),
                  std::vector<std::uint8_t>(data, data + dataLength));
    }
    return true;
}

// Steps: key check (before anything is written), body, markers, compress, encipher, write.
void TQuabStreams::SaveToStream(TStream& stream) const
{
    if (FEncrypted) {
        // Saving as plain text when a key is missing would expose what was meant to be enciphered.
        if (FKey.empty())
            throw EKeyRefused("An enciphered file needs a key.");
        if (!SetCipherKey(fileText(FKey)))
            throw EKeyRefused("The cipher refuses this key.");
    }
    TMemoryStream body, payload;
    WriteStreams(body);
    body.SetPosition(0);
    const std::uint8_t markers[2] = {FCompressed ? kCompressedMarker : kBlank, FEncrypted ? kEncryptedMarker : kBlank};
    if (FCompressed)
        CompressStream(body, payload);
    else
        payload.Bytes() = std::move(body.Bytes());
    if (FEncrypted)
        EncryptStream(payload, fileText(FKey));
    stream.WriteBuffer(markers, 2);
    stream.WriteBuffer(payload.Memory(), payload.Bytes().size());
}

void TQuabStreams::SaveToFile(const std::string& fileName) const
{
    TMemoryStream image;
    SaveToStream(image);

    namespace fs = std::filesystem;
    const fs::path target(fileName);
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        throw rtl::EFCreateError(rtl::IoErrorText("Cannot create file", fileName, errno));
    struct stat old {};
    mode_t mode;
    if (::stat(fileName.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const std::uint8_t* p = image.Memory();
    std::size_t left = image.Bytes().size();
    int error = 0;
    while (left > 0 && !error) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (!error && (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0))
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temp.c_str(), fileName.c_str()) != 0)
        error = errno;
    if (error) {
        ::unlink(temp.c_str());
        throw rtl::EWriteError(rtl::IoErrorText("Cannot write file", fileName, error));
    }
}

void TQuabStreams::LoadFromFile(const std::string& fileName)
{
    TFileStream file(fileName, TFileStream::fmOpenRead);
    LoadFromStream(file);
}

// Steps: markers and payload; ask for the key and decipher; expand (or check the signature of
// a plain body); read the entries into a new list; only then replace the collection and set the
// properties. Any fault on the way fires OnCorrupt once and raises ECorruptFile.
void TQuabStreams::LoadFromStream(TStream& stream)
{
    stream.SetPosition(0);
    const std::int64_t size = stream.Size();
    if (size < 2)
        DoCorrupt();
    std::uint8_t markers[2];
    stream.ReadBuffer(markers, 2);
    TMemoryStream payload;
    payload.SetSize(size - 2);
    stream.ReadBuffer(payload.Memory(), static_cast<std::size_t>(size - 2));
    const bool compressed = markers[0] == kCompressedMarker;
    const bool encrypted = markers[1] == kEncryptedMarker;

    std::string key = FKey;
    if (encrypted && OnAskForKey)
        key = OnAskForKey(this);

    List loaded;
    bool ok = false;
    try {
        if (encrypted)
            DecryptStream(payload, fileText(key));  // a refused key leaves the payload as it is
        TMemoryStream expanded;
        const TMemoryStream* body = &payload;
        if (compressed) {
            payload.SetPosition(0);
            ExpandStream(payload, expanded);
            body = &expanded;
        }
        ok = CheckSignature(*body) && ReadStreams(*body, loaded);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok)
        DoCorrupt();

    FStreams = std::move(loaded);
    FKey = key;
    FCompressed = compressed;
    FEncrypted = encrypted;
}

}  // namespace quab

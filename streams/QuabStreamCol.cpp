// TQuabStreams: the collection, its file format and its save and load paths.
#include "streams/QuabStreamCol.h"

#include "platform/rtl/Streams.h"
#include "streams/QuabStreamRoutines.h"

#include "platform/rtl/TextCodec.h"

#include "platform/rtl/TextFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

namespace quab {
namespace {

constexpr std::uint8_t kSignature[8] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::uint8_t kCompressedMarker = '&';
constexpr std::uint8_t kEncryptedMarker = '*';
constexpr std::uint8_t kBlank = ' ';

// Lower case of a Windows-1252 byte: ASCII, Latin-1 (not the signs × and ÷) and the four
// pairs Windows-1252 adds in 0x80-0x9F (Š/š, Œ/œ, Ž/ž, Ÿ/ÿ).
constexpr std::array<std::uint8_t, 256> kFold = [] {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = static_cast<std::uint8_t>(b);
    for (int b = 'A'; b <= 'Z'; ++b)
        t[b] = static_cast<std::uint8_t>(b + 0x20);
    for (int b = 0xC0; b <= 0xDE; ++b) {
        if (b != 0xD7)
            t[b] = static_cast<std::uint8_t>(b + 0x20);
    }
    t[0x8A] = 0x9A;
    t[0x8C] = 0x9C;
    t[0x8E] = 0x9E;
    t[0x9F] = 0xFF;
    return t;
}();

// Orders Windows-1252 names without regard to letter case.
int compareFileNames(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t x = kFold[static_cast<unsigned char>(a[i])];
        const std::uint8_t y = kFold[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The Windows-1252 bytes of a name given as text; nothing when it has a character that
// Windows-1252 cannot hold (so no entry can have that name).
std::optional<std::string> fileName(const std::string& name)
{
    if (!rtl::FitsWindows1252(name))
        return std::nullopt;
    return rtl::Utf8ToWindows1252(name);
}

// Keys are 8-bit text too: Windows-1252 when every character fits (as the original program
// keyed the cipher), else their UTF-8 bytes, so no two different keys become one.
std::string keyBytes(const std::string& key)
{
    return rtl::EncodeAnsiText(key).bytes;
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

// The entry of a name in Windows-1252 bytes, or where it would go.
template <class List>
auto findEntry(List& list, std::string_view name)
{
    return std::lower_bound(list.begin(), list.end(), name, [](const TQuabStreams::Entry& e, std::string_view n) {
        return compareFileNames(e.name, n) < 0;
    });
}

void fileEntry(TQuabStreams::List& list, std::string name, std::vector<std::uint8_t> data)
{
    auto it = findEntry(list, name);
    if (it != list.end() && compareFileNames(it->name, name) == 0)
        it->data = std::move(data);
    else
        list.insert(it, TQuabStreams::Entry{std::move(name), std::move(data)});
}

}  // namespace

int CompareStreamNames(const std::string& a, const std::string& b)
{
    const auto x = fileName(a), y = fileName(b);
    if (x && y)
        return compareFileNames(*x, *y);
    // A name outside Windows-1252 never equals one inside it.
    return x ? -1 : y ? 1 : a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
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
    auto bytes = fileName(name);
    if (!bytes)
        throw rtl::EConvertError("The stream name \"" + name + "\" has characters that Windows-1252 cannot hold.");
    std::vector<std::uint8_t> copy = stream->Bytes();
    stream->SetPosition(stream->Size());
    fileEntry(FStreams, std::move(*bytes), std::move(copy));
}

void TQuabStreams::GetStream(const std::string& name, TMemoryStream& stream) const
{
    if (name.empty())
        return;
    if (const auto bytes = fileName(name)) {
        auto it = findEntry(FStreams, *bytes);
        if (it != FStreams.end() && compareFileNames(it->name, *bytes) == 0)
            stream.WriteBuffer(it->data.data(), it->data.size());
    }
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
    const auto length = static_cast<std::uint16_t>(name.size());
    putLE(body, length, 2);
    body.WriteBuffer(name.data(), length);
}

void TQuabStreams::WriteStreams(TMemoryStream& body) const
{
    body.WriteBuffer(kSignature, sizeof kSignature);
    putLE(body, static_cast<std::uint32_t>(FStreams.size()), 4);
    for (const Entry& e : FStreams) {
        if (e.data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw rtl::EStreamError("Stream \"" + rtl::Windows1252ToUtf8(e.name) + "\" is too large to store");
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
        fileEntry(into, std::string(reinterpret_cast<const char*>(name), nameLength),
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
        if (!SetCipherKey(keyBytes(FKey)))
            throw EKeyRefused("The cipher refuses this key.");
    }
    TMemoryStream body, payload;
    WriteStreams(body);
    body.SetPosition(0);
    const std::uint8_t markers[2] = {FCompressed ? kCompressedMarker : kBlank, FEncrypted ? kEncryptedMarker : kBlank};
    if (FCompressed)
        CompressStream(body, payload);
    else
        payload = std::move(body);
    if (FEncrypted)
        EncryptStream(payload, keyBytes(FKey));
    stream.WriteBuffer(markers, 2);
    stream.WriteBuffer(payload.Memory(), static_cast<std::size_t>(payload.Size()));
}

void TQuabStreams::SaveToFile(const std::string& fileName) const
{
    TMemoryStream image;
    SaveToStream(image);
    rtl::WriteFileAtomic(fileName, std::string_view(reinterpret_cast<const char*>(image.Memory()),
                                                    static_cast<std::size_t>(image.Size())));
}

void TQuabStreams::LoadFromFile(const std::string& fileName)
{
    rtl::TFileStream file(fileName, rtl::TFileStream::fmOpenRead);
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
    // The key's length travels as one byte: an empty key, or one of 256, 512, ... bytes, cannot
    // key the cipher, and a file marked enciphered is then unreadable, not plain.
    const std::string cipherKey = keyBytes(key);
    if (encrypted && cipherKey.size() % 256 == 0)
        DoCorrupt();

    List loaded;
    bool ok = false;
    try {
        if (encrypted)
            DecryptStream(payload, cipherKey);  // a weak key leaves the payload as it is
        TMemoryStream expanded;
        const TMemoryStream* body = &payload;
        if (compressed) {
            // The announced length is believed only as far as the data bears it out: a body
            // that does not start with the signature stops at its first piece.
            payload.SetPosition(0);
            ExpandStream(payload, expanded, [this](const TMemoryStream& sofar) {
                return sofar.Size() < 8 || CheckSignature(sofar);
            });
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

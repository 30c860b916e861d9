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

// Keys are 8-bit text too: Windows-1252 when every character fits (as the cipher was always
// keyed), else their UTF-8 bytes, so no two different keys become one. Not the file rule: a key
// never reads back, and its bytes must not depend on whether they look like UTF-8.
std::string keyBytes(const std::string& key) { return rtl::FitsWindows1252(key) ? rtl::Utf8ToWindows1252(key) : key; }

void putLE(TMemoryStream& s, std::uint32_t v, int bytes)
{
    std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    s.WriteBuffer(b, static_cast<std::size_t>(bytes));
}

// Files data under a name; an entry of that name in any letter case keeps its first spelling.
void fileEntry(TQuabStreams::List& list, std::string name, std::vector<std::uint8_t> data)
{
    list.try_emplace(std::move(name)).first->second = std::move(data);
}

// Reads a body as its bytes arrive, in pieces of any size: the signature, the count, then each
// entry's name and data, the data straight into the entry's own storage, so a load holds no
// entry twice. Bytes after the last entry are not kept.
class BodyParser {
public:
    // size: the whole body's length as announced; no field may claim more than what is left.
    BodyParser(TQuabStreams::List& into, std::uint64_t size) : into_(into), left_(size) {}

    // False as soon as the bytes cannot be a body.
    bool Feed(const std::uint8_t* p, std::size_t n)
    {
        while (ok_ && n > 0 && step_ != Step::Rest) {
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, want_));
            if (step_ == Step::Data)
                data_.insert(data_.end(), p, p + take);
            else if (step_ == Step::Name)
                name_.append(reinterpret_cast<const char*>(p), take);
            else
                field_.append(reinterpret_cast<const char*>(p), take);
            p += take;
            n -= take;
            want_ -= take;
            left_ -= take;
            settle();
        }
        return ok_;
    }
    // The signature and every entry were read.
    bool Complete() const { return ok_ && step_ == Step::Rest; }

private:
    enum class Step { Signature, Count, NameLength, Name, DataLength, Data, Rest };

    std::uint32_t number() const
    {
        std::uint32_t v = 0;
        for (std::size_t i = field_.size(); i-- > 0;)
            v = v << 8 | static_cast<unsigned char>(field_[i]);
        return v;
    }
    void expect(Step step, std::uint64_t bytes)
    {
        step_ = step;
        want_ = bytes;
        field_.clear();
    }
    // Takes the fields that are complete, including those of no bytes.
    void settle()
    {
        while (ok_ && want_ == 0 && step_ != Step::Rest) {
            switch (step_) {
            case Step::Signature:
                ok_ = std::memcmp(field_.data(), kSignature, 8) == 0;
                expect(Step::Count, 4);
                break;
            case Step::Count:
                count_ = number();
                // Each entry takes at least 6 bytes: a count beyond that is a damaged file.
                ok_ = static_cast<std::int32_t>(count_) >= 0 && count_ <= left_ / 6;
                count_ == 0 ? expect(Step::Rest, 0) : expect(Step::NameLength, 2);
                break;
            case Step::NameLength:
                expect(Step::Name, number());
                ok_ = want_ <= left_;
                break;
            case Step::Name: expect(Step::DataLength, 4); break;
            case Step::DataLength: {
                const std::uint32_t length = number();
                ok_ = static_cast<std::int32_t>(length) >= 0 && length <= left_;
                if (ok_)
                    data_.reserve(length);  // untouched until the bytes come
                expect(Step::Data, length);
                break;
            }
            case Step::Data:
                fileEntry(into_, std::move(name_), std::move(data_));
                name_.clear();
                data_ = {};
                --count_ == 0 ? expect(Step::Rest, 0) : expect(Step::NameLength, 2);
                break;
            case Step::Rest: break;
            }
        }
    }

    TQuabStreams::List& into_;
    std::uint64_t left_;
    Step step_ = Step::Signature;
    std::uint64_t want_ = sizeof kSignature;
    std::string field_;
    std::uint32_t count_ = 0;
    std::string name_;
    std::vector<std::uint8_t> data_;
    bool ok_ = true;
};

}  // namespace

bool TQuabStreams::NameOrder::operator()(const std::string& a, const std::string& b) const
{
    return compareFileNames(a, b) < 0;
}

int CompareStreamNames(const std::string& a, const std::string& b)
{
    const auto x = fileName(a), y = fileName(b);
    if (x && y)
        return compareFileNames(*x, *y);
    // A name outside Windows-1252 never equals one inside it.
    return x ? -1 : y ? 1 : a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

TQuabStreams::TQuabStreams() = default;

TQuabStreams::~TQuabStreams() { ClearStreams(); }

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
        const auto it = FStreams.find(*bytes);
        if (it != FStreams.end())
            stream.WriteBuffer(it->second.data(), it->second.size());
    }
    stream.SetPosition(0);
}

void TQuabStreams::ClearStreams() { FStreams.clear(); }

void TQuabStreams::DoCorrupt()
{
    if (OnCorrupt)
        OnCorrupt(this);
    throw ECorruptFile("File is corrupt.");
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
    for (const auto& [name, data] : FStreams) {
        if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw rtl::EStreamError("Stream \"" + rtl::Windows1252ToUtf8(name) + "\" is too large to store");
        WriteStreamName(name, body);
        putLE(body, static_cast<std::uint32_t>(data.size()), 4);
        body.WriteBuffer(data.data(), data.size());
    }
}

bool TQuabStreams::ReadStreams(const std::uint8_t* body, std::size_t size, List& into)
{
    BodyParser parser(into, size);
    return parser.Feed(body, size) && parser.Complete();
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
    const bool compressed = markers[0] == kCompressedMarker;
    const bool encrypted = markers[1] == kEncryptedMarker;
    // A memory stream that needs no deciphering is read where it lies; anything else (a file, a
    // payload deciphered in place) is copied once. The payload starts at the source's position.
    TMemoryStream payload;
    auto* const memory = dynamic_cast<TMemoryStream*>(&stream);
    TMemoryStream* const source = memory && !encrypted ? memory : &payload;
    if (source == &payload) {
        payload.SetSize(size - 2);
        stream.ReadBuffer(payload.Memory(), static_cast<std::size_t>(size - 2));
        payload.SetPosition(0);
    }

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
        if (encrypted) {
            DecryptStream(payload, cipherKey);  // a weak key leaves the payload as it is
            payload.SetPosition(0);
        }
        if (compressed) {
            // Expanded straight into the entries. The announced length is believed only as far
            // as the data bears it out: a body that does not start with the signature stops at
            // its first piece.
            std::optional<BodyParser> parser;
            ExpandStream(
                *source, [&](std::int64_t length) { parser.emplace(loaded, static_cast<std::uint64_t>(length)); },
                [&](const std::uint8_t* bytes, std::size_t count) {
                    if (!parser->Feed(bytes, count))
                        throw ELh5Error("Not a stream collection");
                });
            ok = parser && parser->Complete();
        } else {
            const auto start = static_cast<std::size_t>(source->Position());
            ok = ReadStreams(source->Memory() + start, static_cast<std::size_t>(source->Size()) - start, loaded);
            source->SetPosition(source->Size());
        }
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

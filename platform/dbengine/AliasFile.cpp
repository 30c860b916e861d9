// The alias file, parsed once.
#include "platform/dbengine/AliasFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <unordered_set>

namespace dbengine {

namespace {

std::string_view trim(std::string_view s)
{
    std::size_t first = 0;
    std::size_t end = s.size();
    while (first < end && (s[first] == ' ' || s[first] == '\t'))
        ++first;
    while (end > first && (s[end - 1] == ' ' || s[end - 1] == '\t'))
        --end;
    return s.substr(first, end - first);
}

// Folds valid UTF-8 in place, byte by byte: ASCII letters, and the Latin-1 small letters
// (U+00E0-U+00FE but U+00F7, two bytes after 0xC3) down to their capitals; U+00FF becomes U+0178,
// two bytes as well. No character changes its length.
void foldUtf8(std::string& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 'a' && b <= 'z') {
            s[i] = static_cast<char>(b - 0x20);
        } else if (b == 0xC3 && i + 1 < s.size()) {
            const auto c = static_cast<unsigned char>(s[++i]);
            if (c >= 0xA0 && c <= 0xBE && c != 0xB7) {
                s[i] = static_cast<char>(c - 0x20);
            } else if (c == 0xBF) {
                s[i - 1] = '\xC5';
                s[i] = '\xB8';
            }
        }
    }
}

// The byte at `i` of valid UTF-8 as foldUtf8 makes it, without writing the text.
unsigned char foldedAt(std::string_view s, std::size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    if (b >= 'a' && b <= 'z')
        return static_cast<unsigned char>(b - 0x20);
    if (b == 0xC3)
        return i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBF ? 0xC5 : 0xC3;
    if (i > 0 && static_cast<unsigned char>(s[i - 1]) == 0xC3) {
        if (b >= 0xA0 && b <= 0xBE && b != 0xB7)
            return static_cast<unsigned char>(b - 0x20);
        if (b == 0xBF)
            return 0xB8;
    }
    return b;
}

bool sameFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x < 0x80 && y < 0x80) {  // an ASCII letter folds alone
            if (x != y && (x ^ y) != 0x20u)
                return false;
            if (x != y && static_cast<unsigned>((x | 0x20u) - 'a') >= 26u)
                return false;
        } else if (foldedAt(a, i) != foldedAt(b, i)) {
            return false;
        }
    }
    return true;
}

std::uint64_t foldedHash(std::string_view s)
{
    std::uint64_t h = 14695981039346656037ULL;  // FNV-1a
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        const unsigned folded = b < 0x80 ? b - (static_cast<unsigned>(b - 'a') < 26u ? 0x20u : 0u) : foldedAt(s, i);
        h = (h ^ folded) * 1099511628211ULL;
    }
    return h;
}

// The line of `text` that starts at `from`, ended by CR LF, CR or LF; `from` moves past its end.
std::string_view nextLine(std::string_view text, std::size_t& from)
{
    const char* begin = text.data() + from;
    std::size_t length = text.size() - from;
    if (const void* lf = std::memchr(begin, '\n', length))
        length = static_cast<std::size_t>(static_cast<const char*>(lf) - begin);
    if (const void* cr = std::memchr(begin, '\r', length))
        length = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
    const std::string_view line = text.substr(from, length);
    from += length;
    if (from < text.size())
        from += text.compare(from, 2, "\r\n") == 0 ? 2 : 1;
    return line;
}

bool isAscii(std::string_view s)
{
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, s.data() + i, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

bool isUtf8(std::string_view s) { return isAscii(s) || rtl::IsValidUtf8(s); }

// Up to this many keys a section looks for a duplicate by walking its keys; past it, in a set.
constexpr std::size_t kFewKeys = 16;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A slot of the name table: the upper half of the name's hash, and the alias's index + 1 below.
constexpr std::uint64_t kHashBits = 0xFFFFFFFF00000000ULL;

}  // namespace

// Cuts a text, given whole or in pieces, into lines at CR LF, CR or LF. A "[name]" line starts
// a section whose lines run to the next "[" line; a NUL byte in a line that counts is noted with
// its line number. Every section is noted; later duplicates are dropped afterwards.
class AliasFile::Scanner {
public:
    // `fromFile`: the bytes are a file's, which must be UTF-8 (a byte order mark first is skipped).
    Scanner(AliasFile& file, bool fromFile) : file_(file), fromFile_(fromFile) {}

    // False once a file's bytes are not UTF-8.
    bool Feed(std::string_view piece)
    {
        const std::uint32_t base = offset_;
        offset_ += static_cast<std::uint32_t>(piece.size());
        std::size_t pos = 0;
        if (skipLf_ && !piece.empty()) {
            skipLf_ = false;
            if (piece.front() == '\n') {
                pos = 1;
                // The break is CR LF: a section that began after its CR begins after its LF.
                if (!file_.from_.empty() && file_.from_.back() == base)
                    ++file_.from_.back();
            }
        }
        const bool nulHere = std::memchr(piece.data(), '\0', piece.size()) != nullptr;
        // Most files are ASCII: the lines of an ASCII piece need no check of their own.
        const bool ascii = fromFile_ && isAscii(piece);
        while (pos < piece.size()) {
            const char* begin = piece.data() + pos;
            const std::size_t rest = piece.size() - pos;
            const void* lf = std::memchr(begin, '\n', rest);
            std::size_t length = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : rest;
            if (const void* cr = std::memchr(begin, '\r', length))
                length = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
            if (length == rest) {  // the line goes on in the next piece
                if (carry_.empty())
                    carryStart_ = base + static_cast<std::uint32_t>(pos);
                carry_.append(begin, length);
                carryNul_ = carryNul_ || nulHere;
                break;
            }
            std::size_t breakLength = 1;
            if (begin[length] == '\r') {
                if (length + 1 < rest)
                    breakLength = begin[length + 1] == '\n' ? 2 : 1;
                else
                    skipLf_ = true;
            }
            const auto next = base + static_cast<std::uint32_t>(pos + length + breakLength);
            bool ok = false;
            if (carry_.empty()) {
                ok =
                    line(std::string_view(begin, length), base + static_cast<std::uint32_t>(pos), next, nulHere, ascii);
            } else {
                carry_.append(begin, length);
                ok = line(carry_, carryStart_, next, carryNul_ || nulHere, false);
                carry_.clear();
                carryNul_ = false;
            }
            if (!ok)
                return false;
            pos += length + breakLength;
        }
        return true;
    }

    bool Finish()
    {
        if (!carry_.empty() && !line(carry_, carryStart_, offset_, carryNul_, false))
            return false;
        if (file_.to_.size() < file_.from_.size())
            file_.to_.push_back(offset_);
        return true;
    }

private:
    // `ascii`: the line is known to hold only ASCII bytes.
    bool line(std::string_view raw, std::uint32_t start, std::uint32_t next, bool mayHaveNul, bool ascii)
    {
        ++lineNumber_;
        if (fromFile_) {
            if (!ascii && !isUtf8(raw))
                return false;
            if (lineNumber_ == 1 && raw.substr(0, kUtf8Mark.size()) == kUtf8Mark)
                raw.remove_prefix(kUtf8Mark.size());
        }
        // Only headers matter, and lines that may hold a NUL byte.
        if (!mayHaveNul) {
            const std::size_t first = raw.find_first_not_of(" \t");
            if (first == std::string_view::npos || raw[first] != '[')
                return true;
        }
        const std::string_view trimmed = trim(raw);
        if (!trimmed.empty() && trimmed.front() == '[') {
            if (file_.to_.size() < file_.from_.size())
                file_.to_.push_back(start);
            const std::size_t close = trimmed.find(']');
            file_.names_.Add(trim(trimmed.substr(1, close == std::string_view::npos ? close : close - 1)));
            file_.from_.push_back(next);
        }
        if (!mayHaveNul || file_.from_.empty())
            return true;
        // A line that is neither a header, a comment nor "key=value" does not count, NUL or not.
        const bool counts = trimmed.empty() || trimmed.front() == '[' || trimmed.front() == ';' ||
                            trimmed.find('=') != std::string_view::npos;
        const auto alias = static_cast<std::uint32_t>(file_.from_.size() - 1);
        if (counts && raw.find('\0') != std::string_view::npos &&
            (file_.nulLines_.empty() || file_.nulLines_.back().first != alias))
            file_.nulLines_.emplace_back(alias, static_cast<std::uint32_t>(lineNumber_));
        return true;
    }

    AliasFile& file_;
    const bool fromFile_;
    std::uint32_t offset_ = 0;  // of the next byte fed
    std::string carry_;         // a line begun in an earlier piece
    std::uint32_t carryStart_ = 0;
    bool carryNul_ = false;
    bool skipLf_ = false;  // the last piece ended with a CR: an LF first in this one is part of its break
    std::size_t lineNumber_ = 0;
};

std::string FoldName(std::string_view name)
{
    std::string folded(name);
    if (rtl::IsValidUtf8(name)) {
        foldUtf8(folded);
        return folded;
    }
    std::u32string text = rtl::Utf8ToUtf32(name);
    for (char32_t& c : text) {
        if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            c -= 0x20;
        else if (c == 0xFF)
            c = 0x178;
    }
    return rtl::Utf32ToUtf8(text);
}

AliasFile::AliasFile(std::string text) : text_(std::move(text))
{
    const std::size_t sections = static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '['));
    names_.Reserve(sections, text_.size());
    from_.reserve(sections);
    to_.reserve(sections);
    Scanner scanner(*this, false);
    scanner.Feed(text_);
    scanner.Finish();
    index();
}

std::unique_ptr<AliasFile> AliasFile::Read(const std::filesystem::path& file, struct stat& opened)
{
    auto aliases = std::make_unique<AliasFile>();
    Scanner scanner(*aliases, true);
    bool utf8 = true;
    bool reserved = false;
    aliases->fd_ = rtl::ReadFilePieces(
        file, kMaxBytes, opened,
        [&](std::string_view piece) {
            if (!reserved) {
                // Room for the most sections the file could hold ("[]" and a break each):
                // memory reserved but never used is never touched.
                const std::size_t most = static_cast<std::size_t>(opened.st_size) / 3 + 16;
                aliases->names_.Reserve(most, static_cast<std::size_t>(opened.st_size));
                aliases->from_.reserve(most);
                aliases->to_.reserve(most);
                reserved = true;
            }
            return utf8 = scanner.Feed(piece);
        },
        true);
    if (utf8 && scanner.Finish()) {
        aliases->index();
        return aliases;
    }
    // Not UTF-8: read again and decode it whole.
    std::string bytes = rtl::ReadFileBytes(file, kMaxBytes);
    return std::make_unique<AliasFile>(rtl::TakeAnsiText(std::move(bytes)));
}

void AliasFile::index()
{
    std::size_t slots = 16;
    while (slots < 2 * names_.size())
        slots *= 2;
    byName_.assign(slots, 0);
    std::vector<bool> duplicate;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const std::uint64_t hash = foldedHash(names_[i]);
        std::uint64_t& slot = byName_[slotOf(names_[i], hash)];
        if (slot == 0) {
            slot = (hash & kHashBits) | (i + 1);
        } else {
            duplicate.resize(names_.size());
            duplicate[i] = true;
        }
    }
    if (duplicate.empty())
        return;
    // A later section of the same name belongs to no alias.
    AliasNames names;
    rtl::LargeVector<std::uint32_t> from, to;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> nulLines;
    auto nul = nulLines_.begin();
    for (std::size_t i = 0; i < names_.size(); ++i) {
        while (nul != nulLines_.end() && nul->first < i)
            ++nul;
        if (duplicate[i])
            continue;
        if (nul != nulLines_.end() && nul->first == i)
            nulLines.emplace_back(static_cast<std::uint32_t>(names.size()), nul->second);
        names.Add(names_[i]);
        from.push_back(from_[i]);
        to.push_back(to_[i]);
    }
    names_ = std::move(names);
    from_ = std::move(from);
    to_ = std::move(to);
    nulLines_ = std::move(nulLines);
    std::fill(byName_.begin(), byName_.end(), 0);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const std::uint64_t hash = foldedHash(names_[i]);
        byName_[slotOf(names_[i], hash)] = (hash & kHashBits) | (i + 1);
    }
}

std::size_t AliasFile::slotOf(std::string_view name, std::uint64_t hash) const
{
    const std::size_t mask = byName_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t taken = byName_[slot];
        if (taken == 0)
            return slot;
        // Names are compared only where the other half of their hashes agrees.
        if ((taken & kHashBits) == (hash & kHashBits) && sameFolded(names_[(taken & ~kHashBits) - 1], name))
            return slot;
    }
}

std::size_t AliasFile::Find(std::string_view name) const
{
    if (byName_.empty())
        return kNone;
    const std::uint64_t taken = byName_[slotOf(name, foldedHash(name))];
    return taken == 0 ? kNone : (taken & ~kHashBits) - 1;
}

std::size_t AliasFile::NulLine(std::size_t alias) const
{
    const auto it = std::lower_bound(nulLines_.begin(), nulLines_.end(), alias,
                                     [](const auto& entry, std::size_t a) { return entry.first < a; });
    return it != nulLines_.end() && it->first == alias ? it->second : 0;
}

bool AliasFile::Lines(std::size_t alias, std::string& lines) const
{
    const std::uint32_t from = from_[alias];
    const std::uint32_t length = to_[alias] - from;
    if (!fd_.Valid()) {
        lines.assign(text_, from, length);
        return true;
    }
    lines.assign(length, '\0');
    const long got = rtl::PreadAll(fd_.Get(), lines.data(), length, static_cast<off_t>(from));
    if (got < 0)
        return false;
    if (static_cast<std::size_t>(got) < length) {  // shorter than when it was read
        errno = EIO;
        return false;
    }
    return true;
}

std::vector<AliasFile::Param> AliasFile::Params(std::string_view lines)
{
    // "key=value" lines, blanks around both dropped; comments, lines without '=' and later
    // copies of a key do not count.
    std::vector<Param> params;
    std::unordered_set<std::string> manyKeys;  // the folded keys, once there are many
    for (std::size_t start = 0; start < lines.size();) {
        const std::string_view line = trim(nextLine(lines, start));
        const std::size_t eq = line.find('=');
        if (line.empty() || line.front() == ';' || eq == std::string_view::npos)
            continue;
        const std::string_view key = trim(line.substr(0, eq));
        bool fresh = false;
        if (params.size() < kFewKeys) {
            fresh = std::none_of(params.begin(), params.end(), [&](const Param& p) { return sameFolded(p.key, key); });
        } else {
            if (manyKeys.empty())
                for (const Param& p : params)
                    manyKeys.insert(FoldName(p.key));
            fresh = manyKeys.insert(FoldName(key)).second;
        }
        if (fresh)
            params.push_back({key, trim(line.substr(eq + 1))});
    }
    return params;
}

}  // namespace dbengine

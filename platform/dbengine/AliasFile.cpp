// The alias file, parsed once.
#include "platform/dbengine/AliasFile.h"

#include "platform/rtl/TextCodec.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace dbengine {

namespace {

std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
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
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldedAt(a, i) != foldedAt(b, i))
            return false;
    return true;
}

std::uint64_t foldedHash(std::string_view s)
{
    std::uint64_t h = 14695981039346656037ULL;  // FNV-1a
    for (std::size_t i = 0; i < s.size(); ++i)
        h = (h ^ foldedAt(s, i)) * 1099511628211ULL;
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

// Up to this many keys a section looks for a duplicate by walking its keys; past it, in a set.
constexpr std::size_t kFewKeys = 16;

}  // namespace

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
    // Steps: cut the text into lines at CR LF, CR or LF; a "[name]" line starts an alias unless
    // an earlier one has the same folded name (its lines then belong to no alias); an alias's
    // lines run to the next "[" line; a NUL byte anywhere in them is noted with its line number.
    const std::string_view all = text_;
    // At most one alias per '[': room for all of them from the start, and a table twice as big.
    aliases_.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '[')));
    std::size_t slots = 16;
    while (slots < 2 * aliases_.capacity())
        slots *= 2;
    byName_.assign(slots, 0);
    const bool hasNul = all.find('\0') != std::string_view::npos;
    Alias* current = nullptr;  // nullptr also for a duplicate section, whose lines do not count
    std::size_t linesFrom = 0;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t lineStart = start;
        const std::string_view raw = nextLine(all, start);
        ++lineNumber;
        const std::string_view line = trim(raw);
        if (!line.empty() && line.front() == '[') {
            if (current)
                current->lines = all.substr(linesFrom, lineStart - linesFrom);
            const std::size_t close = line.find(']');
            const std::string_view name = trim(line.substr(1, close == std::string_view::npos ? close : close - 1));
            current = nullptr;
            if (std::uint32_t& slot = byName_[slotOf(name)]; slot == 0) {
                aliases_.push_back({name, {}, 0});
                slot = static_cast<std::uint32_t>(aliases_.size());
                current = &aliases_.back();
                linesFrom = start;
            }
        }
        // A line that is neither a header, a comment nor "key=value" does not count, NUL or not.
        const bool counts =
            line.empty() || line.front() == '[' || line.front() == ';' || line.find('=') != std::string_view::npos;
        if (hasNul && current && current->nulLine == 0 && counts && raw.find('\0') != std::string_view::npos)
            current->nulLine = lineNumber;
    }
    if (current)
        current->lines = all.substr(std::min(linesFrom, all.size()));
}

std::size_t AliasFile::slotOf(std::string_view name) const
{
    const std::size_t mask = byName_.size() - 1;
    for (std::size_t slot = foldedHash(name) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t taken = byName_[slot];
        if (taken == 0 || sameFolded(aliases_[taken - 1].name, name))
            return slot;
    }
}

std::vector<AliasFile::Param> AliasFile::Params(const Alias& alias) const
{
    // "key=value" lines, blanks around both dropped; comments, lines without '=' and later
    // copies of a key do not count.
    std::vector<Param> params;
    std::unordered_set<std::string> manyKeys;  // the folded keys, once there are many
    for (std::size_t start = 0; start < alias.lines.size();) {
        const std::string_view line = trim(nextLine(alias.lines, start));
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

const AliasFile::Alias* AliasFile::Find(std::string_view name) const
{
    if (byName_.empty())
        return nullptr;
    const std::uint32_t taken = byName_[slotOf(name)];
    return taken == 0 ? nullptr : &aliases_[taken - 1];
}

}  // namespace dbengine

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

// Up to this many keys a section looks for a duplicate by walking its keys; past it, in a set.
constexpr std::uint32_t kFewKeys = 16;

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

AliasFile::AliasFile(std::string text) : text_(std::move(text)), folded_(text_)
{
    // Steps: fold the whole text once; cut it into lines at CR LF, CR or LF; a "[name]" line
    // starts an alias unless an earlier one has the same folded name (its lines then do not
    // count); a "key=value" line adds a parameter unless the alias has that key already; a NUL
    // byte anywhere in an alias's lines is noted with its line number.
    foldUtf8(folded_);
    const std::string_view all = text_;
    // At most one alias per '[' and one parameter per '=': room for all of them from the start.
    aliases_.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '[')));
    params_.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '=')));
    byName_.reserve(aliases_.capacity());
    const bool hasNul = all.find('\0') != std::string_view::npos;
    Alias* current = nullptr;  // nullptr also for a duplicate section, whose lines do not count
    std::unordered_set<std::string_view> manyKeys;  // the current alias's folded keys, once it has many
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < all.size();) {
        const char* from = all.data() + start;
        std::size_t length = all.size() - start;
        if (const void* lf = std::memchr(from, '\n', length))
            length = static_cast<std::size_t>(static_cast<const char*>(lf) - from);
        if (const void* cr = std::memchr(from, '\r', length))
            length = static_cast<std::size_t>(static_cast<const char*>(cr) - from);
        const std::size_t end = start + length;
        const std::string_view raw = all.substr(start, length);
        start = end + (all.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++lineNumber;

        const std::string_view line = trim(raw);
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            const std::string_view name = trim(line.substr(1, close == std::string_view::npos ? close : close - 1));
            current = nullptr;
            if (byName_.emplace(folded(name), aliases_.size()).second) {
                aliases_.push_back({name, static_cast<std::uint32_t>(params_.size()), 0, 0});
                current = &aliases_.back();
                if (!manyKeys.empty())
                    manyKeys = {};
            }
        } else if (current && !line.empty() && line.front() != ';') {
            const std::size_t eq = line.find('=');
            if (eq == std::string_view::npos)
                continue;
            const std::string_view key = trim(line.substr(0, eq));
            const std::string_view foldedKey = folded(key);
            const auto mine = std::span(params_).subspan(current->firstParam, current->paramCount);
            bool fresh = false;
            if (current->paramCount < kFewKeys) {
                fresh =
                    std::none_of(mine.begin(), mine.end(), [&](const Param& p) { return folded(p.key) == foldedKey; });
            } else {
                if (manyKeys.empty())
                    for (const Param& p : mine)
                        manyKeys.insert(folded(p.key));
                fresh = manyKeys.insert(foldedKey).second;
            }
            if (fresh) {
                params_.push_back({key, trim(line.substr(eq + 1))});
                ++current->paramCount;
            }
        }
        if (hasNul && current && raw.find('\0') != std::string_view::npos && current->nulLine == 0)
            current->nulLine = lineNumber;
    }
}

std::string_view AliasFile::folded(std::string_view part) const
{
    if (part.empty())  // perhaps no view into the text at all
        return {};
    return std::string_view(folded_).substr(static_cast<std::size_t>(part.data() - text_.data()), part.size());
}

std::span<const AliasFile::Param> AliasFile::Params(const Alias& alias) const
{
    return std::span(params_).subspan(alias.firstParam, alias.paramCount);
}

const AliasFile::Alias* AliasFile::Find(std::string_view name) const
{
    auto it = byName_.find(FoldName(name));
    return it == byName_.end() ? nullptr : &aliases_[it->second];
}

}  // namespace dbengine

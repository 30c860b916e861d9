// The alias file, parsed once.
#include "platform/dbengine/AliasFile.h"

#include "platform/rtl/TextCodec.h"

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

}  // namespace

std::string FoldName(std::string_view name)
{
    std::u32string text = rtl::Utf8ToUtf32(name);
    for (char32_t& c : text) {
        if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            c -= 0x20;
        else if (c == 0xFF)
            c = 0x178;
    }
    return rtl::Utf32ToUtf8(text);
}

AliasFile::AliasFile(std::string_view text)
{
    Alias* current = nullptr;  // nullptr also for a duplicate section, whose lines do not count
    std::unordered_set<std::string> keys;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++lineNumber;

        const std::string_view line = trim(raw);
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            const std::string name(trim(line.substr(1, close == std::string_view::npos ? close : close - 1)));
            current = nullptr;
            if (byName_.emplace(FoldName(name), aliases_.size()).second) {
                aliases_.push_back({name, {}, 0});
                current = &aliases_.back();
                keys.clear();
            }
        } else if (current && !line.empty() && line.front() != ';') {
            const std::size_t eq = line.find('=');
            if (eq == std::string_view::npos)
                continue;
            const std::string key(trim(line.substr(0, eq)));
            if (keys.insert(FoldName(key)).second)
                current->params.emplace_back(key, std::string(trim(line.substr(eq + 1))));
        }
        if (current && raw.find('\0') != std::string_view::npos && current->nulLine == 0)
            current->nulLine = lineNumber;
    }
}

const AliasFile::Alias* AliasFile::Find(std::string_view name) const
{
    auto it = byName_.find(FoldName(name));
    return it == byName_.end() ? nullptr : &aliases_[it->second];
}

}  // namespace dbengine

// The engine's alias file: one INI section per alias, parsed once and looked up by name.
//
// Reads like the private-profile calls the engine's configuration used: names are compared
// without regard to case (ASCII and Latin-1 letters), blanks around names and values are
// dropped, lines starting with ';' are comments, and the first of duplicate sections or keys
// counts. Parsing and every lookup take time in proportion to the text, not to its square.
//
// Names, keys and values are views into the text the file keeps, and the text is folded once as
// a whole, so parsing 100 000 aliases allocates next to nothing per alias.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dbengine {

class AliasFile {
public:
    // Bigger files are refused: a configuration of 100 000 aliases takes a few MB.
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

    struct Param {
        std::string_view key, value;
    };
    struct Alias {
        std::string_view name;
        std::uint32_t firstParam = 0, paramCount = 0;
        std::size_t nulLine = 0;  // 1-based line of the section holding a NUL byte; 0: none
    };

    AliasFile() = default;
    explicit AliasFile(std::string text);  // UTF-8
    // The names and parameters point into the file's own text.
    AliasFile(const AliasFile&) = delete;
    AliasFile& operator=(const AliasFile&) = delete;

    const std::vector<Alias>& Aliases() const { return aliases_; }
    std::span<const Param> Params(const Alias& alias) const;  // file order
    const Alias* Find(std::string_view name) const;           // nullptr when there is none

private:
    std::string_view folded(std::string_view part) const;  // the same bytes of folded_

    std::string text_;
    std::string folded_;  // text_ folded: each character keeps its length, so offsets agree
    std::vector<Alias> aliases_;
    std::vector<Param> params_;
    std::unordered_map<std::string_view, std::size_t> byName_;  // folded name -> index
};

// A name folded for comparison without regard to case (ASCII and Latin-1 letters).
std::string FoldName(std::string_view name);

}  // namespace dbengine

// The engine's alias file: one INI section per alias, parsed once and looked up by name.
//
// Reads like the private-profile calls the engine's configuration used: names are compared
// without regard to case (ASCII and Latin-1 letters), blanks around names and values are
// dropped, lines starting with ';' are comments, and the first of duplicate sections or keys
// counts. Parsing and every lookup take time in proportion to the text, not to its square.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dbengine {

class AliasFile {
public:
    // Bigger files are refused: a configuration of 100 000 aliases takes a few MB.
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

    struct Alias {
        std::string name;
        std::vector<std::pair<std::string, std::string>> params;  // key, value; file order
        std::size_t nulLine = 0;  // 1-based line of the section holding a NUL byte; 0: none
    };

    AliasFile() = default;
    explicit AliasFile(std::string_view text);  // UTF-8

    const std::vector<Alias>& Aliases() const { return aliases_; }
    const Alias* Find(std::string_view name) const;  // nullptr when there is none

private:
    std::vector<Alias> aliases_;
    std::unordered_map<std::string, std::size_t> byName_;  // folded name -> index
};

// A name folded for comparison without regard to case (ASCII and Latin-1 letters).
std::string FoldName(std::string_view name);

}  // namespace dbengine

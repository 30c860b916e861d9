// The engine's alias file: one INI section per alias, parsed once and looked up by name.
//
// Reads like the private-profile calls the engine's configuration used: names are compared
// without regard to case (ASCII and Latin-1 letters), blanks around names and values are
// dropped, lines starting with ';' are comments, and the first of duplicate sections or keys
// counts. Parsing and every lookup take time in proportion to the text, not to its square.
//
// Names, keys and values are views into the text the file keeps. Reading notes each section's
// name and lines only; its parameters are picked from those lines when asked for. Fresh memory is
// slow to touch the first time, so a file of 100 000 aliases costs little more than its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
        std::string_view lines;   // the section's lines after its "[name]" line
        std::size_t nulLine = 0;  // 1-based line of the section holding a NUL byte; 0: none
    };

    AliasFile() = default;
    explicit AliasFile(std::string text);  // UTF-8
    // The names and parameters point into the file's own text.
    AliasFile(const AliasFile&) = delete;
    AliasFile& operator=(const AliasFile&) = delete;

    const std::vector<Alias>& Aliases() const { return aliases_; }
    std::vector<Param> Params(const Alias& alias) const;  // file order
    const Alias* Find(std::string_view name) const;       // nullptr when there is none

private:
    std::size_t slotOf(std::string_view name) const;  // its slot in byName_, or the empty one it takes

    std::string text_;
    std::vector<Alias> aliases_;
    // Open addressing on the folded name: 0 is an empty slot, else the alias's index + 1.
    std::vector<std::uint32_t> byName_;
};

// A name folded for comparison without regard to case (ASCII and Latin-1 letters).
std::string FoldName(std::string_view name);

}  // namespace dbengine

// The engine's alias file: one INI section per alias, parsed once and looked up by name.
//
// Reads like the private-profile calls the engine's configuration used: names are compared
// without regard to case (ASCII and Latin-1 letters), blanks around names and values are
// dropped, lines starting with ';' are comments, and the first of duplicate sections or keys
// counts. Parsing and every lookup take time in proportion to the text, not to its square.
//
// A UTF-8 file is read in pieces: only the names and where each section's lines lie are kept,
// and a section's lines are read from the file (kept open) when its parameters are asked for.
// Fresh memory is slow to touch the first time, so a file of 100 000 aliases costs about its
// names, not its whole text. A file in another encoding is decoded whole and its text kept.
#pragma once

#include "platform/dbengine/AliasNames.h"
#include "platform/rtl/SysCalls.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace dbengine {

class AliasFile {
public:
    // Bigger files are refused: a configuration of 100 000 aliases takes a few MB.
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
    static constexpr std::size_t kNone = std::size_t(-1);

    struct Param {
        std::string_view key, value;
    };

    AliasFile() = default;
    explicit AliasFile(std::string text);  // UTF-8, kept whole
    AliasFile(const AliasFile&) = delete;
    AliasFile& operator=(const AliasFile&) = delete;

    // The file, of at most kMaxBytes (rtl::EInOutError as rtl::ReadFileBytes with a limit);
    // `opened` gets the status of the file read.
    static std::unique_ptr<AliasFile> Read(const std::filesystem::path& file, struct stat& opened);

    const AliasNames& Names() const { return names_; }  // file order
    std::size_t Find(std::string_view name) const;      // the alias's index, or kNone
    // The 1-based line of the alias's section holding a NUL byte; 0: none.
    std::size_t NulLine(std::size_t alias) const;
    // The alias's lines after its "[name]" line; false (errno set) when the file cannot be read.
    bool Lines(std::size_t alias, std::string& lines) const;
    // "key=value" lines in file order.
    static std::vector<Param> Params(std::string_view lines);

private:
    class Scanner;
    void index();  // drops later duplicates, fills byName_
    // The name's slot in byName_, or the empty one it takes; `hash` is its foldedHash.
    std::size_t slotOf(std::string_view name, std::uint64_t hash) const;

    std::string text_;  // the whole text, or empty when the sections are read from fd_
    rtl::UniqueFd fd_;
    AliasNames names_;
    // Where each alias's lines are, in text_ or in the file: [from, to).
    rtl::LargeVector<std::uint32_t> from_, to_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> nulLines_;  // (alias, line), by alias
    // Open addressing on the folded name: 0 is an empty slot, else the upper half of the name's
    // hash and the alias's index + 1.
    rtl::LargeVector<std::uint64_t> byName_;
};

// A name folded for comparison without regard to case (ASCII and Latin-1 letters).
std::string FoldName(std::string_view name);

}  // namespace dbengine

// INI files with the Windows private-profile semantics (the class library's TIniFile).
//
// Replaces GetPrivateProfileString/WritePrivateProfileString and TIniFile. Like Windows, every
// read looks at the file and every write goes to disk at once (there is no cache to flush;
// UpdateFile does nothing). Semantics kept:
//   - section and key names are compared without regard to case (ASCII and Latin-1 letters);
//   - blanks around names and values are dropped; values are otherwise kept as written
//     (no quote stripping, no escapes);
//   - a missing file, section or key gives the caller's default; an unreadable file too;
//   - a write keeps every unrelated line (comments, blank lines, other sections) and the
//     spelling of an existing key; a new key goes after the last entry of its section, a new
//     section at the end of the file; lines end with CR LF; the text codec of TextCodec.h
//     decides the bytes;
//   - the first of duplicate sections or keys counts;
//   - a bare file name (no folder) lives in IniFolder(): $XDG_CONFIG_HOME, else ~/.config
//     (Windows used its own folder);
//   - a failed write raises EIniFileException "Unable to write to <file>" and leaves the old
//     file as it was (the file is replaced atomically).
// ReadInteger takes decimal, "$" hex and "0x" hex; anything else gives the default.
// ReadBool is ReadInteger(default ? 1 : 0) != 0; WriteBool writes "1" or "0".
//
// IniDocument is the parsed text itself, for code that edits several values at once.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

RTL_DECLARE_EXCEPTION(EIniFileException, Exception);

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view text);

    std::string Text() const;  // lines joined with CR LF, a CR LF after the last one

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool EraseSection(std::string_view section);
    bool HasSection(std::string_view section) const;
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

private:
    struct Line {
        std::string text;
        enum Kind { Other, Section, Entry } kind = Other;
        std::string name;   // section name or key, as written (trimmed)
        std::string value;  // entries only, trimmed
    };
    static Line parse(std::string text);
    // Index of the section's header line, or lines_.size().
    std::size_t findSection(std::string_view section) const;
    // One past the section's last line (the next header or the end).
    std::size_t sectionEnd(std::size_t header) const;

    std::vector<Line> lines_;
};

// Where a bare INI file name lives.
std::filesystem::path IniFolder();

class TIniFile {
public:
    explicit TIniFile(const std::string& fileName);

    const std::string& FileName() const { return fileName_; }
    const std::filesystem::path& Path() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& ident, const std::string& def) const;
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    int ReadInteger(const std::string& section, const std::string& ident, int def) const;
    void WriteInteger(const std::string& section, const std::string& ident, int value);
    bool ReadBool(const std::string& section, const std::string& ident, bool def) const;
    void WriteBool(const std::string& section, const std::string& ident, bool value);

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& ident) const;
    std::vector<std::string> ReadSection(const std::string& section) const;  // the keys
    std::vector<std::string> ReadSections() const;
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& ident);
    void UpdateFile() {}

private:
    IniDocument load() const;          // empty when the file is missing or unreadable
    IniDocument loadForWrite() const;  // raises when an existing file cannot be read
    void save(const IniDocument& document);

    std::string fileName_;
    std::filesystem::path path_;
};

}  // namespace rtl

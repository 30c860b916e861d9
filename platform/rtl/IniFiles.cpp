// INI files: a line-preserving document and TIniFile's read-through, write-through calls.
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sys/stat.h>

namespace rtl {
namespace fs = std::filesystem;

namespace {

// Keeps an INI file as a list of lines, each with its raw text beside the parsed name and value,
// so that edits leave comments, blank lines and unknown lines in place. Lookups go through
// findSection and sectionEnd, which bound the lines of one section, and compare names in folded
// form. TIniFile holds no document between calls: a read loads and parses the file afresh, and a
// write loads it, changes it and saves the whole text. Reads treat an unreadable file as empty,
// whereas writes refuse it.
std::string trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

// Case folding for name comparison: ASCII and the Latin-1 letters.
std::u32string fold(std::string_view name)
{
    std::u32string text = Utf8ToUtf32(name);
    for (char32_t& c : text) {
        // 0xE9 becomes 0xC9, for example. 0xF7 is the division sign, not a letter, and is left
        // alone; the capital of 0xFF lies outside Latin-1, at 0x178.
        if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            c -= 0x20;
        else if (c == 0xFF)
            c = 0x178;
    }
    return text;
}

bool sameName(std::string_view a, std::string_view b) { return fold(a) == fold(b); }

// ReadInteger's reading: "0x" hex is taken as "$" hex, then StrToIntDef.
std::optional<int> parseInteger(const std::string& text)
{
    std::string s = text;
    // "0x1F" becomes "$1F" and reads as 31; a bare "0x" is left as it is.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s = "$" + s.substr(2);
    std::int32_t value;
    if (Val(s, value) != 0)
        return std::nullopt;
    return value;
}

}  // namespace

// Classifies a line from a trimmed copy and keeps the untrimmed text for writing back. Lines
// starting with ';' and lines without '=' get neither name nor value.
IniDocument::Line IniDocument::parse(std::string text)
{
    Line line;
    const std::string t = trim(text);
    if (!t.empty() && t.front() == '[') {
        const auto close = t.find(']');
        line.kind = Line::Section;
        // For "[Main] x", close is 5, so 4 characters from index 1 give "Main"; without a "]" the
        // rest of the line is the name.
        line.name = trim(std::string_view(t).substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (!t.empty() && t.front() != ';') {
        // Only the first '=' splits: "a=b=c" has the name "a" and the value "b=c".
        const auto eq = t.find('=');
        if (eq != std::string::npos) {
            line.kind = Line::Entry;
            line.name = trim(std::string_view(t).substr(0, eq));
            line.value = trim(std::string_view(t).substr(eq + 1));
        }
    }
    line.text = std::move(text);
    return line;
}

IniDocument::IniDocument(std::string_view text)
{
    for (auto& l : SplitLines(text, LineBreaks::Any))
        lines_.push_back(parse(std::move(l)));
}

// Each line ends in CR LF, the last one included, whatever breaks were read.
std::string IniDocument::Text() const
{
    std::string out;
    for (const auto& l : lines_) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

// Gives the first header with that name, or lines_.size() for none, which callers must test before
// using it as an index. A repeated section further down is not reached.
std::size_t IniDocument::findSection(std::string_view section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && sameName(lines_[i].name, section))
            return i;
    return lines_.size();
}

std::size_t IniDocument::sectionEnd(std::size_t header) const
{
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Section)
        ++i;
    return i;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const
{
    const std::size_t header = findSection(section);
    if (header == lines_.size())
        return std::nullopt;
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Entry && sameName(lines_[i].name, key))
            return lines_[i].value;
    return std::nullopt;
}

// Changes the first matching key in place, else adds the key to the section, else appends a new
// section at the end of the document.
void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    std::size_t header = findSection(section);
    if (header == lines_.size()) {
        lines_.push_back(parse("[" + std::string(section) + "]"));
        lines_.push_back(parse(std::string(key) + "=" + std::string(value)));
        return;
    }
    const std::size_t end = sectionEnd(header);
    std::size_t lastEntry = header;
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Line::Entry && sameName(lines_[i].name, key)) {
            // The key keeps its spelling from the file, but blanks around '=' go: "Width = 3" set
            // to 4 becomes "Width=4".
            lines_[i] = parse(lines_[i].name + "=" + std::string(value));
            return;
        }
        // Remembers the last non-blank line, comments included. With a header at 0, keys at 1 and
        // 2, a blank at 3 and the next header at 4, the new key goes in at 3 and the blank still
        // separates the sections.
        if (!trim(lines_[i].text).empty())
            lastEntry = i;
    }
    lines_.insert(lines_.begin() + std::ptrdiff_t(lastEntry + 1), parse(std::string(key) + "=" + std::string(value)));
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key)
{
    const std::size_t header = findSection(section);
    if (header == lines_.size())
        return false;
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Line::Entry && sameName(lines_[i].name, key)) {
            lines_.erase(lines_.begin() + std::ptrdiff_t(i));
            return true;
        }
    }
    return false;
}

bool IniDocument::EraseSection(std::string_view section)
{
    const std::size_t header = findSection(section);
    if (header == lines_.size())
        return false;
    // The range takes the header and everything up to the next one, comments and blank lines too.
    lines_.erase(lines_.begin() + std::ptrdiff_t(header), lines_.begin() + std::ptrdiff_t(sectionEnd(header)));
    return true;
}

bool IniDocument::HasSection(std::string_view section) const { return findSection(section) != lines_.size(); }

// Names that fold to the same text are listed once, in the spelling and position of their first
// appearance.
std::vector<std::string> IniDocument::Sections() const
{
    std::vector<std::string> names;
    for (const auto& l : lines_) {
        if (l.kind != Line::Section)
            continue;
        bool seen = false;
        for (const auto& n : names)
            seen = seen || sameName(n, l.name);
        if (!seen)
            names.push_back(l.name);
    }
    return names;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    const std::size_t header = findSection(section);
    if (header == lines_.size())
        return keys;
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind != Line::Entry)
            continue;
        bool seen = false;
        for (const auto& k : keys)
            seen = seen || sameName(k, lines_[i].name);
        if (!seen)
            keys.push_back(lines_[i].name);
    }
    return keys;
}

fs::path IniFolder()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return config;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".config";
    return fs::current_path();
}

// A bare "app.ini" goes to the configuration folder; "./app.ini" has a parent path and stays
// relative to the current folder.
TIniFile::TIniFile(const std::string& fileName) : fileName_(fileName), path_(fileName)
{
    if (!path_.has_parent_path())
        path_ = IniFolder() / path_;
}

IniDocument TIniFile::load() const
{
    try {
        return IniDocument(DecodeAnsiText(ReadFileBytes(path_)));
    } catch (const EInOutError&) {
        return {};
    }
}

IniDocument TIniFile::loadForWrite() const
{
    struct stat st {};
    // Only a file known to be absent may start out empty. Any other stat failure goes on to the
    // read, whose error stops the write.
    if (Sys().stat(path_.c_str(), &st) != 0 && errno == ENOENT)
        return {};
    try {
        return IniDocument(DecodeAnsiText(ReadFileBytes(path_)));
    } catch (const EInOutError&) {
        // Writing now would drop every other entry of the file.
        throw EIniFileException("Unable to write to " + fileName_);
    }
}

void TIniFile::save(const IniDocument& document)
{
    try {
        if (path_.has_parent_path())
            MakeFolders(path_.parent_path().string(), 0777);
        WriteFileAtomic(path_, EncodeAnsiText(document.Text()).bytes);
    } catch (const EInOutError&) {
        throw EIniFileException("Unable to write to " + fileName_);
    }
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) const
{
    return load().Value(section, ident).value_or(def);
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    IniDocument document = loadForWrite();
    document.SetValue(section, ident, value);
    save(document);
}

// def serves both for an absent key and for text that is no integer, such as "wide".
int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) const
{
    const auto text = load().Value(section, ident);
    if (!text)
        return def;
    return parseInteger(*text).value_or(def);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value)
{
    WriteString(section, ident, std::to_string(value));
}

// A nonzero integer is true; words such as "yes" aren't integers and give def.
bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const
{
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const { return load().HasSection(section); }

// A key with an empty value still counts as existing.
bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const
{
    return load().Value(section, ident).has_value();
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const { return load().Keys(section); }

std::vector<std::string> TIniFile::ReadSections() const { return load().Sections(); }

void TIniFile::EraseSection(const std::string& section)
{
    IniDocument document = loadForWrite();
    // An unchanged document isn't written, so erasing from an absent file doesn't create it.
    if (document.EraseSection(section))
        save(document);
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident)
{
    IniDocument document = loadForWrite();
    if (document.DeleteKey(section, ident))
        save(document);
}

}  // namespace rtl

// Text files of the profiler (see TextFiles.h), on the suite's ANSI text files and INI files.
#include "profiler/runtime/TextFiles.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"

#include <cctype>
#include <filesystem>

namespace tempra {

std::size_t textLength(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string cutText(const std::string& text, std::size_t n)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == n)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

std::string fileBytes(const std::string& text) { return rtl::EncodeAnsiText(text).bytes; }

std::optional<std::vector<std::string>> readTextLines(const std::string& path)
{
    try {
        std::vector<std::string> lines = rtl::ReadAnsiLines(path, rtl::LineBreaks::Any);
        for (auto& line : lines)
            line = cutText(line, 255);
        return lines;
    } catch (const rtl::Exception&) {
        return std::nullopt;
    }
}

int readIniInt(const std::string& path, const std::string& section, const std::string& key, int def)
{
    const std::string missing = "\x01";
    std::string value = rtl::TIniFile(path).ReadString(section, key, missing);
    if (value == missing)
        return def;
    // Like GetPrivateProfileInt: the leading decimal digits, with an optional sign; else 0.
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    long long n = 0;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])) && n < 1000000000000LL)
        n = n * 10 + (value[i++] - '0');
    return static_cast<int>(negative ? -n : n);
}

bool AppendFile::open(const std::string& path)
{
    // Appending needs the file (the start-up creates it), as the run-time library's Append did.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    path_ = path;
    return true;
}

void AppendFile::line(const std::string& text) { lines_.push_back(cutText(text, 255)); }

bool AppendFile::close()
{
    if (path_.empty())
        return false;
    try {
        rtl::AnsiTextWriter writer(path_, rtl::WriteMode::Append);
        for (const auto& line : lines_)
            writer.WriteLn(line);
        writer.Close();
        lines_.clear();
        return true;
    } catch (const rtl::Exception&) {
        return false;
    }
}

bool createEmpty(const std::string& path)
{
    try {
        rtl::WriteFileAtomic(path, "");
        return true;
    } catch (const rtl::Exception&) {
        return false;
    }
}

}  // namespace tempra

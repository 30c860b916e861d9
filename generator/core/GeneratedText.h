// The lines of one generated Pascal file, kept in memory until the whole text is ready.
//
// The generated files are read by Windows compilers, so they are always Windows-1252 with CR LF
// after every line; a character that Windows-1252 lacks is an error, never a substitute.
// Building the text first and writing it in one go means an error halfway leaves no half file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavirexo {

class TGeneratedText {
public:
    // Appends one line (UTF-8, without line end); an empty string is an empty line.
    void Line(std::string text) { lines_.push_back(std::move(text)); }
    void Empty() { lines_.emplace_back(); }

    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

    // The file's bytes: Windows-1252, CR LF after every line. Raises rtl::EConvertError
    // naming the character when one cannot be written in Windows-1252.
    std::string Bytes() const;
    // The same, the error naming the file the bytes are for.
    std::string FileBytes(const std::filesystem::path& file) const;

    // Writes the file through a temporary file beside it, renamed into place: the previous
    // file survives any failure. Raises rtl::EConvertError or rtl::EInOutError.
    void SaveToFile(const std::filesystem::path& file) const;

private:
    std::vector<std::string> lines_;
};

}  // namespace tavirexo

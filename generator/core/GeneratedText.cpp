// The lines of one generated Pascal file.
#include "generator/core/GeneratedText.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"

namespace tavirexo {

// Turns the collected lines into file bytes in layers: this method converts, FileBytes adds the
// file's name to a conversion error, and SaveToFile writes only the finished result, so a
// character that cannot be converted stops it before the file is touched.
std::string TGeneratedText::Bytes() const
{
    std::size_t size = 0;
    // Counts UTF-8 bytes plus CR LF, which is enough room because Windows-1252 needs one byte per
    // character.
    for (const auto& line : lines_)
        size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        try {
            bytes += rtl::Utf8ToWindows1252(lines_[i]);
        } catch (const rtl::EConvertError& e) {
            throw rtl::EConvertError("Line " + std::to_string(i + 1) + ": " + e.Message());
        }
        bytes += "\r\n";
    }
    return bytes;
}

std::string TGeneratedText::FileBytes(const std::filesystem::path& file) const
{
    try {
        return Bytes();
    } catch (const rtl::EConvertError& e) {
        throw rtl::EConvertError("Cannot write " + file.string() + ": " + e.Message());
    }
}

void TGeneratedText::SaveToFile(const std::filesystem::path& file) const
{
    rtl::WriteFileAtomic(file, FileBytes(file));
}

}  // namespace tavirexo

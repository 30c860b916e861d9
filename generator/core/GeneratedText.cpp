// The lines of one generated Pascal file.
#include "generator/core/GeneratedText.h"

#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"

namespace tavirexo {

std::string TGeneratedText::Bytes() const
{
    std::string text;
    for (const auto& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return rtl::Utf8ToWindows1252(text);
}

void TGeneratedText::SaveToFile(const std::filesystem::path& file) const
{
    rtl::WriteFileAtomic(file, Bytes());
}

}  // namespace tavirexo

// The one text codec of the suite: Windows-1252 and UTF-8 for ANSI text, OEM code pages 437 and 850,
// and the other single-byte code pages that names stored in binary files may use.
//
// Text in memory is UTF-8. An "ANSI" file is written in Windows-1252 when every character fits
// and as UTF-8 (no BOM) when one does not or when the Windows-1252 bytes would read back as
// UTF-8; a reader takes bytes that are valid UTF-8 as UTF-8 and anything else as Windows-1252,
// so every file we write reads back as written. Nothing else in the suite converts encodings.
//
// Replaces the Win32 calls MultiByteToWideChar/WideCharToMultiByte (CP_ACP = 1252) and
// CharToOem/OemToChar. The OEM tables are fixed (no iconv at run time). Where Windows maps a
// character missing from an OEM page to a "best fit", this codec drops Latin accents
// (ã -> a) and writes '?' for anything else.
//
// API:
//   IsValidUtf8(bytes)                   strict UTF-8 check (no overlongs, no surrogates)
//   FitsWindows1252(utf8)                true when every character has a Windows-1252 byte
//   Utf8ToWindows1252(utf8)              bytes; throws EConvertError naming the first misfit
//   Windows1252Byte(cp)                  the byte of one character, -1 when it has none
//   Windows1252ToUtf8(bytes)             never fails (0x81/0x8D/0x8F/0x90/0x9D map to U+0081...)
//   EncodeAnsiText(utf8)                 {bytes, encoding} by the rule above, made to read back as
//                                        written: Windows-1252 bytes that would read as UTF-8 ("Ã©")
//                                        are written as UTF-8, and UTF-8 text that starts with U+FEFF
//                                        gets a BOM in front (the reader drops one)
//   Utf8Lookalike                        the same test for bytes written piece by piece
//   NeedsUtf8Mark(utf8)                  whether a UTF-8 file starting so needs that BOM
//   DecodeAnsiText(bytes, &encoding)     UTF-8 text by the rule above; a leading UTF-8 BOM is dropped
//   TakeAnsiText(move(bytes), &encoding) the same, keeping bytes that are UTF-8 already in place
//   CharToOem(utf8, page) / OemToChar(bytes, page)   OEM bytes <-> UTF-8
//   To carry OEM bytes through the ANSI writer unchanged, hold them as Windows1252ToUtf8(oem).
//   KnowsCodePage(page) / CodePageToUtf8(bytes, page)   single-byte DOS and Windows pages by
//                                        number (437, 737, 775, 850, 852, 855, 857, 860-866, 869,
//                                        874, 1250-1258); an unknown page or a byte the page leaves
//                                        undefined throws EConvertError. Fixed tables, generated
//                                        once by tools/gen_codepage_tables.py: no iconv at run time.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

enum class TextEncoding { Windows1252, Utf8 };

enum class OemCodePage { CP437 = 437, CP850 = 850 };

struct EncodedText {
    std::string bytes;
    TextEncoding encoding;
};

bool IsValidUtf8(std::string_view bytes);

bool FitsWindows1252(std::string_view utf8);
std::string Utf8ToWindows1252(std::string_view utf8);
int Windows1252Byte(char32_t cp);
std::string Windows1252ToUtf8(std::string_view bytes);

// The UTF-8 byte order mark, as a reader drops it from the start of a file.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Follows Windows-1252 bytes as a writer produces them: ReadsAsUtf8() when all of them so far
// form valid UTF-8 with a byte above 0x7F, so a reader would take them as UTF-8 and the writer
// must write UTF-8 instead.
class Utf8Lookalike {
public:
    void Feed(std::string_view bytes);
    bool ReadsAsUtf8() const;

private:
    std::string cut_;  // a sequence cut off at the end of the last piece
    std::size_t cutLength_ = 0;
    bool valid_ = true;
    bool high_ = false;
};

bool NeedsUtf8Mark(std::string_view utf8);

EncodedText EncodeAnsiText(std::string_view utf8);
std::string DecodeAnsiText(std::string_view bytes, TextEncoding* detected = nullptr);
// The same for bytes the caller gives up: valid UTF-8 is kept as it is, not copied.
std::string TakeAnsiText(std::string&& bytes, TextEncoding* detected = nullptr);

std::string CharToOem(std::string_view utf8, OemCodePage page = OemCodePage::CP437);
std::string OemToChar(std::string_view bytes, OemCodePage page = OemCodePage::CP437);

bool KnowsCodePage(int page);
std::string CodePageToUtf8(std::string_view bytes, int page);

// Code points of UTF-8 text, and back. Invalid sequences read as U+FFFD.
std::u32string Utf8ToUtf32(std::string_view utf8);
std::string Utf32ToUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace rtl

// Windows-1252, UTF-8 and OEM code page conversions on fixed tables.
#include "platform/rtl/TextCodec.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace rtl {
namespace {

// Windows-1252 bytes 0x80..0x9F; the five bytes the page leaves undefined map to the C1
// controls of the same value, as Windows does, so every byte survives a round trip.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Indexed by byte minus 0x80, since bytes below 0x80 are plain ASCII and need no entry. Index 2
// holds U+00E9, so byte 0x82 reads as U+00E9. The order is the mapping: moving an entry changes
// both directions of conversion.
constexpr std::array<char16_t, 128> kCp437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Same layout as kCp437, but some positions differ: byte 0x9B (index 27) is U+00F8 here and U+00A2
// there.
constexpr std::array<char16_t, 128> kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

#include "platform/rtl/CodePageTables.inc"

const CodePageTable* generatedTable(int page)
{
    // The loop variable must stay a reference, because its address is returned and has to point
    // into the table array itself.
    for (const auto& table : kCodePageTables)
        if (table.page == page)
            return &table;
    return nullptr;
}

// Base letter of the accented Latin letters U+00C0..U+017F ('.' where there is none).
constexpr std::string_view kLatinBase = "AAAAAA.CEEEEIIII.NOOOOO..UUUUY..aaaaaa.ceeeeiiii.nooooo..uuuuy.y"
                                        "AaAaAaCcCcCcCcDd..EeEeEeEeEeGgGgGgGgHh..IiIiIiIiI...JjKk.LlLlLl."
                                        "...NnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTt..UuUuUuUuUuUuWwYyYZzZzZz.";

// Decodes one UTF-8 sequence at text[i]; advances i. Returns -1 for an invalid sequence
// (i then moves past its first byte).
long decodeOne(std::string_view text, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length;
    char32_t cp;
    char32_t minimum;
    // Leads 0x80..0xC1 and 0xF5..0xFF are refused here: they are continuation bytes, could only
    // start an overlong form, or would lie above U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return -1;
    }
    // A sequence cut off by the end of the text is invalid. The check also keeps the loop below
    // from reading past the view.
    if (i + length > text.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        // Only the lead byte is skipped on failure, so the byte that broke the sequence is decoded
        // on its own: C3 41 gives -1 and then 'A'.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Well-formed bits can still be a forbidden value: E0 80 80 gives 0, below the three-byte
    // minimum 0x800 (overlong), ED A0 80 gives the surrogate U+D800, and F4 90 80 80 gives
    // 0x110000.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += length;
    return long(cp);
}

int toWindows1252(char32_t cp)
{
    // In these two ranges the byte equals the code point, so only bytes 0x80..0x9F need the table
    // search. U+20AC is found at k = 0 and becomes 0x80, while U+0080 is in neither place and
    // yields -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] == cp)
            return 0x80 + k;
    return -1;
}

const std::array<char16_t, 128>& oemTable(OemCodePage page) { return page == OemCodePage::CP850 ? kCp850 : kCp437; }

std::string codePointName(char32_t cp)
{
    char buffer[16];
    // Pads to at least four hex digits and widens when needed, as in U+0100 and U+1F600. Even
    // eight digits fit the buffer.
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(cp));
    return buffer;
}

}  // namespace

int Windows1252Byte(char32_t cp) { return toWindows1252(cp); }

// Picks the shortest form by range, so U+00E9 becomes C3 A9. The value is not checked: callers
// pass a code point up to U+10FFFF that is no surrogate, or decodeOne will refuse the result.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::u32string Utf8ToUtf32(std::string_view utf8)
{
    std::u32string out;
    // Enough for any input, since each decoding step uses at least one byte and adds one code
    // point.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const long cp = decodeOne(utf8, i);
        // A failed decode moves on by one byte, so a damaged sequence can yield several marks: E2
        // 82 at the end of the text gives two U+FFFD.
        out += cp < 0 ? U'\uFFFD' : char32_t(cp);
    }
    return out;
}

std::string Utf32ToUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text)
        AppendUtf8(out, cp);
    return out;
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();)
        if (decodeOne(bytes, i) < 0)
            return false;
    return true;
}

bool FitsWindows1252(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size();) {
        const long cp = decodeOne(utf8, i);
        if (cp < 0 || toWindows1252(char32_t(cp)) < 0)
            return false;
    }
    return true;
}

namespace {

// Appends the run of ASCII bytes that starts at `from` (most of any text: it passes as it is);
// returns where the run ends.
std::size_t appendAscii(std::string& out, std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
        ++end;
    out.append(text, from, end - from);
    return end;
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // The assignment also moves i past the ASCII run. Without the break, text ending in ASCII
        // would make decodeOne read beyond the view.
        if ((i = appendAscii(out, utf8, i)) == utf8.size())
            break;
        const long cp = decodeOne(utf8, i);
        const int byte = cp < 0 ? -1 : toWindows1252(char32_t(cp));
        // The conversion is all or nothing: the throw discards what was converted so far. Callers
        // that must not see it ask FitsWindows1252 first, as EncodeAnsiText does.
        if (byte < 0)
            throw EConvertError(cp < 0 ? std::string("Invalid UTF-8 text")
                                       : "Character " + codePointName(char32_t(cp)) +
                                             " cannot be written in Windows-1252");
        out += char(byte);
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t i = 0; i < bytes.size();) {
        if ((i = appendAscii(out, bytes, i)) == bytes.size())
            break;
        // appendAscii stopped here, so b is at least 0x80 and the table index stays within 0..31.
        const auto b = static_cast<unsigned char>(bytes[i++]);
        AppendUtf8(out, b < 0xA0 ? char32_t(kCp1252High[b - 0x80]) : char32_t(b));
    }
    return out;
}

void Utf8Lookalike::Feed(std::string_view bytes)
{
    // One invalid sequence settles the answer for good, so later pieces are ignored.
    if (!valid_)
        return;
    std::size_t i = 0;
    if (!cut_.empty()) {
        // Complete the sequence the last piece ended in.
        const std::size_t take = std::min(bytes.size(), cutLength_ - cut_.size());
        cut_.append(bytes.substr(0, take));
        i = take;
        // The piece was too short to finish the sequence, so it stays in cut_ for the next call. A
        // four-byte sequence may arrive in four pieces.
        if (cut_.size() < cutLength_)
            return;
        std::size_t k = 0;
        // cut_ now holds exactly one sequence's worth of bytes. C3 kept from one piece and A9 from
        // the next decode together as U+00E9.
        valid_ = decodeOne(cut_, k) >= 0;
        cut_.clear();
    }
    while (valid_ && i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        high_ = true;
        const std::size_t length = b >= 0xC2 && b <= 0xDF   ? 2
                                   : b >= 0xE0 && b <= 0xEF ? 3
                                   : b >= 0xF0 && b <= 0xF4 ? 4
                                                            : 0;
        // decodeOne would call a sequence that crosses the end of the piece invalid, so it is kept
        // for the next call. Length 0, a byte that cannot lead, goes on to decodeOne and fails
        // there.
        if (length > 0 && i + length > bytes.size()) {
            cut_.assign(bytes.substr(i));
            cutLength_ = length;
            return;
        }
        valid_ = decodeOne(bytes, i) >= 0;
    }
}

// The answer holds only for the bytes fed so far. Pure ASCII reads the same in both encodings and
// does not count, and an unfinished sequence at the end would not be valid UTF-8.
bool Utf8Lookalike::ReadsAsUtf8() const { return valid_ && high_ && cut_.empty(); }

bool NeedsUtf8Mark(std::string_view utf8) { return utf8.substr(0, 3) == kUtf8Mark; }

EncodedText EncodeAnsiText(std::string_view utf8)
{
    // The characters U+00C3 U+00A9 fit as bytes C3 A9, but a reader would take those for U+00E9.
    // Such text falls through to the UTF-8 return.
    if (FitsWindows1252(utf8)) {
        std::string bytes = Utf8ToWindows1252(utf8);
        Utf8Lookalike lookalike;
        lookalike.Feed(bytes);
        if (!lookalike.ReadsAsUtf8())
            return {std::move(bytes), TextEncoding::Windows1252};
    }
    // Text starting with U+FEFF always arrives here, as that character has no Windows-1252 byte.
    // The extra mark is the one the reader drops, leaving the text's own.
    return {NeedsUtf8Mark(utf8) ? std::string(kUtf8Mark).append(utf8) : std::string(utf8), TextEncoding::Utf8};
}

std::string DecodeAnsiText(std::string_view bytes, TextEncoding* detected)
{
    // UTF-8 must be tried first, because Windows-1252 accepts every byte sequence. Empty and pure
    // ASCII input is therefore reported as Utf8.
    if (IsValidUtf8(bytes)) {
        if (detected)
            *detected = TextEncoding::Utf8;
        // Removes one mark only, so a second one stays as part of the text.
        if (bytes.substr(0, 3) == kUtf8Mark)
            bytes.remove_prefix(3);
        return std::string(bytes);
    }
    if (detected)
        *detected = TextEncoding::Windows1252;
    return Windows1252ToUtf8(bytes);
}

std::string TakeAnsiText(std::string&& bytes, TextEncoding* detected)
{
    // Bytes in Windows-1252 change length when converted and need a new string; only UTF-8 can be
    // kept in place.
    if (!IsValidUtf8(bytes))
        return DecodeAnsiText(bytes, detected);
    if (detected)
        *detected = TextEncoding::Utf8;
    if (std::string_view(bytes).substr(0, 3) == kUtf8Mark)
        bytes.erase(0, 3);
    return std::move(bytes);
}

std::string CharToOem(std::string_view utf8, OemCodePage page)
{
    const auto& table = oemTable(page);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const long value = decodeOne(utf8, i);
        if (value >= 0 && value < 0x80) {
            out += char(value);
            continue;
        }
        int byte = -1;
        if (value >= 0) {
            for (int k = 0; k < 128 && byte < 0; ++k)
                if (table[k] == char32_t(value))
                    byte = 0x80 + k;
            // No exact match, so try the unaccented letter. U+00E3 is missing from CP437: index
            // 0xE3 - 0xC0 = 35 gives 'a'. CP850 has it, so there the search above already found
            // 0xC6.
            if (byte < 0 && value >= 0xC0 && value < 0x180 && kLatinBase[value - 0xC0] != '.')
                byte = kLatinBase[value - 0xC0];
        }
        // Unlike Utf8ToWindows1252 this never throws: invalid UTF-8 and characters without a
        // substitute become '?'.
        out += byte < 0 ? '?' : char(byte);
    }
    return out;
}

std::string OemToChar(std::string_view bytes, OemCodePage page)
{
    const auto& table = oemTable(page);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        AppendUtf8(out, b < 0x80 ? char32_t(b) : char32_t(table[b - 0x80]));
    }
    return out;
}

// The three pages named here must match the cases in CodePageToUtf8, which have their own
// converters; other pages count as known when a generated table exists.
bool KnowsCodePage(int page) { return page == 437 || page == 850 || page == 1252 || generatedTable(page) != nullptr; }

std::string CodePageToUtf8(std::string_view bytes, int page)
{
    switch (page) {
    case 437: return OemToChar(bytes, OemCodePage::CP437);
    case 850: return OemToChar(bytes, OemCodePage::CP850);
    case 1252: return Windows1252ToUtf8(bytes);
    default: break;
    }
    const CodePageTable* table = generatedTable(page);
    if (!table)
        throw EConvertError("Code page " + std::to_string(page) + " is not supported");
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Generated tables are indexed by the whole byte, not by byte minus 0x80 as the OEM tables
        // are.
        const char16_t unit = table->units[b];
        // 0xFFFF marks a byte the page leaves undefined. The throw abandons the whole conversion,
        // so no partly converted text is returned.
        if (unit == 0xFFFF)
            throw EConvertError("Byte " + std::to_string(b) + " is not defined in code page " + std::to_string(page));
        AppendUtf8(out, unit);
    }
    return out;
}

}  // namespace rtl

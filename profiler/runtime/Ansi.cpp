// 8-bit text of the profiler's files (see Ansi.h).
#include "profiler/runtime/Ansi.h"

#include <cstdint>

namespace tempra::ansi {

namespace {
// Windows-1252 0x80..0x9F; 0 = not assigned.
constexpr char16_t kHigh[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The result is -1 for a character without a Windows-1252 byte. U+20AC gives 0x80 through the
// table, while U+0081 passes neither test and gives -1.
int toByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

// Next code point of valid UTF-8 at i, or -1 when the bytes there are not UTF-8.
long next(const std::string& s, std::size_t& i)
{
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // The lead byte's top bits give the length: 0xE2 >> 4 is 14, so three bytes. A stray
    // continuation byte such as 0x82 gives 0 and is refused.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size())
        return -1;
    long cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    static const long minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms are refused here: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach. Surrogates and values past U+10FFFF fail too.
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return -1;
    // The index moves only on success, so callers must stop at -1 or they would loop on the same
    // byte.
    i += len;
    return cp;
}

void append(std::string& out, long cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

std::string encode(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        long cp = next(utf8, i);
        int byte = cp < 0 ? -1 : toByte(static_cast<char32_t>(cp));
        // Input that is not valid UTF-8 also ends here and is returned unchanged.
        if (byte < 0)
            return utf8;  // some character does not fit: the text stays UTF-8
        out += static_cast<char>(byte);
    }
    return out;
}

std::string decode(const std::string& bytes)
{
    bool valid = true;
    // One bad sequence anywhere makes the whole text count as Windows-1252; empty and plain ASCII
    // text pass as valid.
    for (std::size_t i = 0; i < bytes.size() && valid;)
        valid = next(bytes, i) >= 0;
    if (valid)
        return bytes;
    std::string out;
    for (unsigned char c : bytes) {
        // Byte 0x80 becomes U+20AC, appended as E2 82 AC; an unassigned byte such as 0x81 keeps
        // its own value, U+0081.
        long cp = c >= 0x80 && c < 0xA0 ? (kHigh[c - 0x80] ? kHigh[c - 0x80] : c) : c;
        append(out, cp);
    }
    return out;
}

}  // namespace tempra::ansi

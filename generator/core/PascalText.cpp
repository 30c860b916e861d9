// Small text helpers of the generated Object Pascal.
#include "generator/core/PascalText.h"

#include <algorithm>

namespace tavirexo {

namespace {

// Turns names, option bits and check bytes into pieces of Object Pascal source. The functions
// share no state and return new strings. PascalStringBody and PascalCommentText both rely on
// IsControl, which is true for bytes below 0x20 and for 0x7F; bytes from 0x80 up are not control
// characters, so UTF-8 sequences pass through whole.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string PascalStringBody(std::string_view text, std::size_t before, std::size_t after)
{
    // Characters are counted as the compiler sees them, one per Windows-1252 byte: UTF-8
    // continuation bytes add none. A piece holds at most kLiteralLimit - after, so that the
    // fixed text written around the body fits too.
    const std::size_t limit = kLiteralLimit - std::min(after, kLiteralLimit - 1);
    std::string out;
    out.reserve(text.size());
    // With before = 7 and after = 20 the limit is 235 and counting starts at 7, so the first piece
    // takes 228 characters. Later pieces start again at 0.
    std::size_t run = before;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        const bool continuation = (c & 0xC0) == 0x80;
        // Splitting only ahead of a character's first byte keeps a multi-byte character in one
        // piece.
        if (!continuation) {
            if (run >= limit) {
                out += "' + '";
                run = 0;
            }
            ++run;
        }
        if (ch == '\'') {
            out += "''";
        } else if (IsControl(c)) {
            out += "'#" + std::to_string(c) + "'";
        } else {
            out += ch;
        }
    }
    return out;
}

std::string PascalCommentText(std::string_view text)
{
    std::string out(text);
    for (char& ch : out) {
        if (ch == '}')
            ch = ')';
        else if (IsControl(static_cast<unsigned char>(ch)))
            ch = ' ';
    }
    return out;
}

std::string Trim(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    // The cast matters where char is signed: bytes from 0x80 up would be negative, compare below
    // the blank and be trimmed away with accented letters.
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return std::string(text.substr(first, last - first));
}

std::string IndexOptionsText(unsigned options)
{
    static constexpr struct {
        unsigned bit;
        const char* name;
    } kOptions[] = {
        {1, "ixPrimary, "},         {2, "ixUnique, "},      {4, "ixDescending, "},
        {8, "ixCaseInsensitive, "}, {16, "ixExpression, "},
    };
    std::string text;
    // Bits without an entry in the table add nothing to the text.
    for (const auto& option : kOptions)
        if (options & option.bit)
            text += option.name;
    if (!text.empty())
        text.erase(text.size() - 2, 1);
    return text;
}

std::string ValCheckBytesToText(std::span<const std::uint8_t> bytes)
{
    // Bytes 5, 0, 7, 0, 0 leave used = 3 and give "5,0,7": zeros between values stay, only the
    // tail goes.
    std::size_t used = bytes.size();
    while (used > 0 && bytes[used - 1] == 0)
        --used;
    if (used == 0)
        return "0";
    std::string text;
    for (std::size_t i = 0; i < used; ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(bytes[i]);
    }
    return text;
}

}  // namespace tavirexo

// Names by bytes: UTF-8 with the bytes that are not UTF-8 kept as lone low surrogates.
#include "platform/vcl/FileNames.h"

#include <QByteArrayView>

namespace vcl {

namespace {

// Decoding adds the byte's distance from 0x80 to this base and encoding takes it off again: byte
// 0xE9 becomes U+DCE9.
constexpr char16_t kEscapeBase = 0xDC80;  // U+DC80 + byte, for bytes 0x80..0xFF

bool isEscape(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }
bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Length of the valid UTF-8 sequence at `s` (at most `left` bytes), 0 when it is not one:
// overlong forms, encoded surrogates and code points above U+10FFFF are not valid.
int sequenceLength(const unsigned char* s, qsizetype left)
{
    unsigned char c = s[0];
    if (c < 0x80)
        return 1;
    // Checks the bound before reading, so a sequence cut off by the end of the name counts as
    // invalid.
    auto cont = [&](int i) { return i < left && (s[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        // Refusing encoded surrogates keeps the escapes unambiguous: the bytes ED B2 80 would
        // otherwise decode to U+DC80, the escape of a lone byte 0x80. They become three escapes
        // instead.
        if ((c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] >= 0xA0))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        if ((c == 0xF0 && s[1] < 0x90) || (c == 0xF4 && s[1] >= 0x90))
            return 0;
        return 4;
    }
    // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF end here, since none of them can start a valid
    // sequence.
    return 0;
}

}  // namespace

QString DecodeName(const char* bytes, qsizetype size)
{
    if (QByteArrayView(bytes, size).isValidUtf8())
        return QString::fromUtf8(bytes, size);
    QString text;
    text.reserve(size);
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    while (i < size) {
        int length = sequenceLength(s + i, size - i);
        if (length == 0) {
            text += QChar(char16_t(kEscapeBase + (s[i] - 0x80)));
            ++i;
            continue;
        }
        // Valid sequences are gathered and decoded in one call; the run stops at the first bad
        // byte, which the next turn escapes. The bytes 61 E9 62 give "a", U+DCE9, "b".
        qsizetype run = i;
        while (run < size && (length = sequenceLength(s + run, size - run)) > 0)
            run += length;
        text += QString::fromUtf8(bytes + i, run - i);
        i = run;
    }
    return text;
}

QByteArray EncodeName(const QString& name)
{
    if (!HasUndecodedBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    // Three bytes per UTF-16 unit is the most UTF-8 needs; a surrogate pair takes four for its two
    // units.
    bytes.reserve(name.size() * 3);
    const char16_t* u = reinterpret_cast<const char16_t*>(name.utf16());
    qsizetype size = name.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // A real pair must be skipped whole, because its low half can look like an escape: U+1F480
        // is D83D DC80. HasUndecodedBytes and DisplayName step over pairs for the same reason.
        if (isHighSurrogate(u[i]) && i + 1 < size && isLowSurrogate(u[i + 1])) {
            ++i;
            continue;
        }
        if (!isEscape(u[i]))
            continue;
        // Writes the ordinary text since the last escape, then the escaped byte itself; the text
        // after the last escape follows the loop.
        bytes += QStringView(u + start, i - start).toUtf8();
        bytes += char(u[i] - kEscapeBase + 0x80);
        start = i + 1;
    }
    bytes += QStringView(u + start, size - start).toUtf8();
    return bytes;
}

bool HasUndecodedBytes(const QString& name)
{
    const char16_t* u = reinterpret_cast<const char16_t*>(name.utf16());
    qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (isHighSurrogate(u[i]) && i + 1 < size && isLowSurrogate(u[i + 1]))
            ++i;
        else if (isEscape(u[i]))
            return true;
    }
    return false;
}

QString DisplayName(const QString& name)
{
    QString text = name;
    // The non-const data() detaches the copy, so the caller's name stays unchanged. Each unit is
    // replaced by exactly one other, so the length holds.
    char16_t* u = reinterpret_cast<char16_t*>(text.data());
    qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (isHighSurrogate(u[i]) && i + 1 < size && isLowSurrogate(u[i + 1]))
            ++i;
        else if (isEscape(u[i]))
            u[i] = 0xFFFD;
        else if (u[i] < 0x20)
            u[i] = char16_t(0x2400 + u[i]);
        else if (u[i] == 0x7F)
            u[i] = 0x2421;
    }
    return text;
}

}  // namespace vcl

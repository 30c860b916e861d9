// The codec pins the Windows-1252 and OEM tables and the rule that picks an encoding.
#include "platform/rtl/TextCodec.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace rtl;

TEST(TextCodec, Windows1252BytesAndCharacters)
{
    struct Case {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"\x80", "\u20AC"},  // euro sign
        {"\xE3", "\u00E3"},  // ã
        {"\x8A", "\u0160"},  // Š
        {"\x9F", "\u0178"},  // Ÿ
        {"\x93\x94", "\u201C\u201D"},
        {"\x81", "\u0081"},  // undefined in the page: kept as the C1 control
        {"S\xE3o Jo\xE3o", "S\u00E3o Jo\u00E3o"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8) << c.utf8;
        EXPECT_TRUE(FitsWindows1252(c.utf8)) << c.utf8;
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
    }
}

TEST(TextCodec, EveryWindows1252ByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(TextCodec, MisfitsAreRefusedByTheStrictEncoder)
{
    EXPECT_FALSE(FitsWindows1252("\u0141\u00F3d\u017A"));  // Łódź
    EXPECT_FALSE(FitsWindows1252("\xFF"));                 // not UTF-8 at all
    try {
        Utf8ToWindows1252("ab\u4E2D");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_NE(e.Message().find("U+4E2D"), std::string::npos) << e.Message();
    }
}

TEST(TextCodec, EncodingRuleAndDetection)
{
    struct Case {
        std::string text;
        TextEncoding written;
    } cases[] = {
        {"plain", TextEncoding::Windows1252},
        {"a\u00E7\u00E3o \u20AC", TextEncoding::Windows1252},
        {"\u0141\u00F3d\u017A", TextEncoding::Utf8},
        {"\u00E3 and \u4E2D", TextEncoding::Utf8},
        // Windows-1252 bytes that form UTF-8 would read back changed: written as UTF-8.
        {"\u00C3\u00A4 \u00C2\u00B0C", TextEncoding::Utf8},
        {"na\u00C3\u00AFve", TextEncoding::Utf8},
        {"\u00EF\u00BB\u00BFmemo", TextEncoding::Utf8},      // would be a byte order mark
        {"\u00C3", TextEncoding::Windows1252},               // C3 alone is no UTF-8
        {"\u00C3\u00A4 \u00E4", TextEncoding::Windows1252},  // E4 breaks the UTF-8
        // Text that starts with U+FEFF keeps it (the reader drops one mark).
        {"\uFEFFmemo", TextEncoding::Utf8},
        {"\uFEFF\uFEFF", TextEncoding::Utf8},
        {"", TextEncoding::Windows1252},
    };
    for (const auto& c : cases) {
        const EncodedText e = EncodeAnsiText(c.text);
        EXPECT_EQ(e.encoding, c.written) << c.text;
        EXPECT_EQ(DecodeAnsiText(e.bytes), c.text) << c.text;
        EXPECT_EQ(TakeAnsiText(std::string(e.bytes)), c.text) << c.text;
    }
    TextEncoding seen{};
    EXPECT_EQ(DecodeAnsiText("\xEF\xBB\xBFok", &seen), "ok");
    EXPECT_EQ(seen, TextEncoding::Utf8);
    EXPECT_EQ(DecodeAnsiText("caf\xE9", &seen), "caf\u00E9");
    EXPECT_EQ(seen, TextEncoding::Windows1252);
    EXPECT_EQ(TakeAnsiText("\xEF\xBB\xBFok", &seen), "ok");
    EXPECT_EQ(seen, TextEncoding::Utf8);
    EXPECT_EQ(TakeAnsiText("caf\xE9", &seen), "caf\u00E9");
    EXPECT_EQ(seen, TextEncoding::Windows1252);
}

// Bytes fed piece by piece, cut anywhere, give the answer of the whole.
TEST(TextCodec, Utf8LookalikeFollowsPieces)
{
    const std::string cases[] = {"\xC3\xA4 \xC2\xB0"
                                 "C",
                                 "plain",
                                 "\xE2\x82\xAC",
                                 "\xE2\x82",
                                 "\xC3",
                                 "\xC3\xA4\xE4",
                                 "\xF0\x9F\x98\x80!",
                                 "\xED\xA0\x80",
                                 "\xC0\xAF",
                                 ""};
    for (const std::string& bytes : cases) {
        Utf8Lookalike whole;
        whole.Feed(bytes);
        EXPECT_EQ(whole.ReadsAsUtf8(),
                  IsValidUtf8(bytes) && std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }))
            << testing::PrintToString(bytes);
        for (std::size_t cut1 = 0; cut1 <= bytes.size(); ++cut1) {
            for (std::size_t cut2 = cut1; cut2 <= bytes.size(); ++cut2) {
                Utf8Lookalike pieces;
                pieces.Feed(bytes.substr(0, cut1));
                pieces.Feed(bytes.substr(cut1, cut2 - cut1));
                pieces.Feed(bytes.substr(cut2));
                EXPECT_EQ(pieces.ReadsAsUtf8(), whole.ReadsAsUtf8()) << testing::PrintToString(bytes) << cut1 << cut2;
            }
        }
    }
}

TEST(TextCodec, Utf8Validation)
{
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"abc", true},
        {"\u00E3", true},
        {"\U0001F600", true},
        {"\xC3", false},              // cut short
        {"\xC0\xAF", false},          // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE3\x20", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    EXPECT_EQ(Utf8ToUtf32("a\xFF"), U"a\uFFFD");
    EXPECT_EQ(Utf32ToUtf8(U"\u00E3\U0001F600"), "\u00E3\U0001F600");
}

TEST(TextCodec, OemPages)
{
    struct Case {
        OemCodePage page;
        std::string utf8;
        std::string oem;
    } cases[] = {
        {OemCodePage::CP437, "\u00C7\u00FC\u00E9", "\x80\x81\x82"},
        {OemCodePage::CP437, "\u2500\u2502\u00A0", "\xC4\xB3\xFF"},
        {OemCodePage::CP437, "\u00E1\u00F1", "\xA0\xA4"},
        {OemCodePage::CP850, "\u00E3\u00C3\u00F5", "\xC6\xC7\xE4"},
        {OemCodePage::CP850, "\u00F8\u00D8", "\x9B\x9D"},
        {OemCodePage::CP437, "plain 123", "plain 123"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharToOem(c.utf8, c.page), c.oem) << c.utf8;
        EXPECT_EQ(OemToChar(c.oem, c.page), c.utf8) << c.utf8;
    }
    // Page 437 has no ã or õ: the letter loses its accent; other misfits become '?'.
    EXPECT_EQ(CharToOem("n\u00E3o p\u00F5e \u20AC"), "nao poe ?");
}

TEST(TextCodec, SingleBytePagesByNumber)
{
    struct Case {
        int page;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        // A name that ends in a letter the converter could hold back waiting for an accent.
        {1255, "\xF9\xEC\xE5\xED", "\u05E9\u05DC\u05D5\u05DD"},
        {1255, "\xE0", "\u05D0"},
        {1258, "Vi\xEA\xD2t", "Vi\u00EA\u0309t"},
        {1258, "\xE0", "\u00E0"},
        {1250, "\x8A\xE8", "\u0160\u010D"},
        {1251, "\xC8\xEC\xFF", "\u0418\u043C\u044F"},
        {866, "\x88\xac\xef", "\u0418\u043C\u044F"},
        {852, "\x9F", "\u010D"},
        {437, "\x80", "\u00C7"},
        {850, "\xC6", "\u00E3"},
        {1252, "\x80\x81", "\u20AC\u0081"},
        {1253, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(KnowsCodePage(c.page)) << c.page;
        EXPECT_EQ(CodePageToUtf8(c.bytes, c.page), c.utf8) << c.page;
    }
    // An unknown page, or a byte the page leaves undefined, is an error, never a guess.
    EXPECT_FALSE(KnowsCodePage(932));
    EXPECT_THROW(CodePageToUtf8("a", 932), EConvertError);
    EXPECT_THROW(CodePageToUtf8("\xAA", 1253), EConvertError);
    EXPECT_THROW(CodePageToUtf8("\xFF", 1255), EConvertError);
}

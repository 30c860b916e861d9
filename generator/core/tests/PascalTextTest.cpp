// Literals, comments, trimming, index options and check values of the generated Pascal.
#include "generator/core/PascalText.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavirexo {
namespace {

TEST(PascalText, StringBody)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"ORDERS.DB", "ORDERS.DB"},
        {"", ""},
        {"O'BRIEN.DB", "O''BRIEN.DB"},
        {"''", "''''"},
        {"Ação}{", "Ação}{"},
        {"a\tb", "a'#9'b"},
        {std::string("\x01x\x7F", 3), "'#1'x'#127'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PascalStringBody(c.in), c.out) << c.in;
}

// The compiler refuses a literal of more than 255 characters: a longer text goes in pieces
// joined with +, counted in characters (ç is one), never splitting a doubled apostrophe, and
// leaving room for the fixed text the caller writes before and after it.
TEST(PascalText, LongStringBodyInPieces)
{
    const std::string a255(255, 'a');
    const std::string join = "' + '";
    struct Case {
        std::string in;
        std::size_t before, after;
        std::string out;
    } cases[] = {
        {a255, 0, 0, a255},
        {a255 + "b", 0, 0, a255 + join + "b"},
        {std::string(600, 'x'), 0, 0,
         std::string(255, 'x') + join + std::string(255, 'x') + join + std::string(90, 'x')},
        {std::string(254, 'a') + "'b", 0, 0, std::string(254, 'a') + "''" + join + "b"},
        {a255 + "'", 0, 0, a255 + join + "''"},
        {"ç" + a255, 0, 0, "ç" + std::string(254, 'a') + join + "a"},
        {a255, 7, 0, std::string(248, 'a') + join + std::string(7, 'a')},
        {a255, 0, 13, std::string(242, 'a') + join + std::string(13, 'a')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PascalStringBody(c.in, c.before, c.after), c.out) << c.in.size() << " " << c.before << " " << c.after;
}

TEST(PascalText, CommentText)
{
    EXPECT_EQ(PascalCommentText("ORDERS.DB"), "ORDERS.DB");
    EXPECT_EQ(PascalCommentText("A}B{C'"), "A)B{C'");
    EXPECT_EQ(PascalCommentText("a\r\nb"), "a  b");
}

TEST(PascalText, Trim)
{
    EXPECT_EQ(Trim("  ORDERS.DB \t\r\n"), "ORDERS.DB");
    EXPECT_EQ(Trim(" \x01 "), "");
    EXPECT_EQ(Trim("A B"), "A B");
}

TEST(PascalText, IndexOptions)
{
    struct Case {
        unsigned options;
        std::string text;
    } cases[] = {
        {0, ""},
        {1, "ixPrimary "},
        {3, "ixPrimary, ixUnique "},
        {8, "ixCaseInsensitive "},
        {16, "ixExpression "},
        {31, "ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexOptionsText(c.options), c.text) << c.options;
}

TEST(PascalText, CheckValueBytes)
{
    std::vector<std::uint8_t> bytes(256, 0);
    EXPECT_EQ(ValCheckBytesToText(bytes), "0");
    bytes[0] = 7;
    bytes[2] = 12;
    EXPECT_EQ(ValCheckBytesToText(bytes), "7,0,12");
    std::fill(bytes.begin(), bytes.end(), 0);
    bytes[5] = 200;
    EXPECT_EQ(ValCheckBytesToText(bytes), "0,0,0,0,0,200");
    bytes[255] = 1;
    std::string text = ValCheckBytesToText(bytes);
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 255);
}

}  // namespace
}  // namespace tavirexo

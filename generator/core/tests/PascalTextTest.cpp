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

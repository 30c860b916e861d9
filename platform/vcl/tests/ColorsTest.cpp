// TColor values, the system colour table and the Qt conversions.
#include "platform/vcl/Colors.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace vcl;

// Pins the numeric form of TColor, 0x00BBGGRR, and how it becomes a real colour. System colours
// carry the high bit and a table index, and both ColorToRGB and ColorToQColor look them up. clNone
// has no table entry: it passes through ColorToRGB unchanged and stands for full transparency in
// both Qt conversions.
TEST(Colors, ByteOrderIsBlueGreenRed)
{
    EXPECT_EQ(clRed, RGB(255, 0, 0));
    EXPECT_EQ(clBlue, 0xFF0000);
    EXPECT_EQ(GetRValue(clOlive), 0x80);
    EXPECT_EQ(GetGValue(clOlive), 0x80);
    EXPECT_EQ(GetBValue(clOlive), 0);
}

TEST(Colors, SystemColoursResolveThroughTheClassicTable)
{
    // Index 200 has no colour of its own and gives black; an ordinary colour such as clYellow
    // comes back unchanged.
    struct Case {
        TColor color;
        TColor rgb;
    } cases[] = {
        {clBtnFace, RGB(192, 192, 192)}, {clWindow, RGB(255, 255, 255)}, {clWindowText, clBlack},
        {clHighlight, RGB(0, 0, 128)},   {clHighlightText, clWhite},     {clInfoBk, RGB(255, 255, 225)},
        {clBtnShadow, clGray},           {clYellow, clYellow},           {SystemColor(200), clBlack},
    };
    for (auto& c : cases)
        EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
    EXPECT_EQ(std::uint32_t(clBtnFace), 0x8000000Fu);
    EXPECT_EQ(ColorToRGB(clNone), clNone);
}

TEST(Colors, QtRoundTrip)
{
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ColorToQColor(clBtnFace), QColor(192, 192, 192));
    EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
    EXPECT_EQ(QColorToColor(QColor(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(QColorToColor(QColor(Qt::transparent)), clNone);
}

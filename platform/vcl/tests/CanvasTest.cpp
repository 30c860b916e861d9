// The canvas: Win32 rectangle and line semantics, DrawText layout, edges.
#include "platform/vcl/Canvas.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Checks drawing against Win32 rules in two ways. A recording canvas keeps its calls as operations
// and log lines, so layout, clipping and order can be compared as text, while TQtCanvas paints on
// a QImage whose pixels are read back. texts() flattens the recorded text operations to "x,y text"
// for the layout table. On the recording canvas a character counts as 8 pixels wide and a line as
// 16 high, and the expected positions and rectangles follow from that. The last tests cover font
// sizes and bitmap copies.
QStringList texts(const TRecordingCanvas& c)
{
    QStringList out;
    for (const auto& op : c.Texts())
        out << QStringLiteral("%1,%2 %3").arg(op.rect.Left).arg(op.rect.Top).arg(op.text);
    return out;
}

struct DrawTextCase {
    const char* name;
    QString text;
    TRect rect;
    unsigned flags;
    QStringList lines;  // "x,y text"
    // The value DrawText returns: the distance from the top of the rectangle to the bottom of the
    // text, not the bare text height. Text centred in 40 pixels starts at 12, so its result is 12
    // + 16 = 28.
    int result;
};

TEST(CanvasDrawText, FollowsWin32Layout)
{
    // "abc" is 24 pixels wide, so in this box it is centred at (100 - 24) / 2 = 38 and (40 - 16) /
    // 2 = 12, and at the bottom right it starts at 76,24.
    const TRect box{0, 0, 100, 40};
    // A width of 60 holds "aaa bbb" (56) but not a third word (88). In 40 pixels DT_EDITCONTROL
    // cuts after five characters; where that would part the e from its combining accent, the cut
    // moves before the e. A third line would span 32 to 48 in a box 40 high, so the edit control
    // leaves it out, yet the result still counts it. Tab stops are columns from the line start: x
    // lands in column 16, and the two tabs after it lead to column 32.
    const DrawTextCase cases[] = {
        {"single line centred both ways", "abc", box, DT_SINGLELINE | DT_CENTER | DT_VCENTER, {"38,12 abc"}, 28},
        {"single line at the bottom, right", "abc", box, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, {"76,24 abc"}, 40},
        {"vertical centring needs a single line", "a\r\nb", box, DT_VCENTER, {"0,0 a", "0,16 b"}, 32},
        {"CR, LF and CR LF all break", "a\rb\nc", box, DT_LEFT, {"0,0 a", "0,16 b", "0,32 c"}, 48},
        {"single line ignores breaks", "a\r\nb", box, DT_SINGLELINE, {"0,0 ab"}, 16},
        {"word break at blanks", "aaa bbb ccc", {0, 0, 60, 40}, DT_WORDBREAK, {"0,0 aaa bbb", "0,16 ccc"}, 32},
        {"a long word overflows", "abcdefghij", {0, 0, 40, 40}, DT_WORDBREAK, {"0,0 abcdefghij"}, 16},
        {"an edit control breaks it",
         "abcdefghij",
         {0, 0, 40, 40},
         DT_WORDBREAK | DT_EDITCONTROL,
         {"0,0 abcde", "0,16 fghij"},
         32},
        {"an edit control hides a partial last line",
         "a\nb\nc",
         {0, 0, 40, 40},
         DT_EDITCONTROL,
         {"0,0 a", "0,16 b"},
         48},
        {"tabs expand to eight characters", "a\tb", box, DT_EXPANDTABS, {"0,0 a       b"}, 16},
        {"each tab goes to the next stop",
         "abcdefgh\tx\t\ty",
         {0, 0, 300, 40},
         DT_EXPANDTABS,
         {"0,0 abcdefgh        x               y"},
         16},
        {"a cut keeps marks with their letter",
         QStringLiteral("abcde\u0301fg"),
         {0, 0, 40, 40},
         DT_WORDBREAK | DT_EDITCONTROL,
         {QStringLiteral("0,0 abcd"), QStringLiteral("0,16 e\u0301fg")},
         32},
        {"prefixes are removed", "&File && more", box, DT_SINGLELINE, {"0,0 File & more"}, 16},
        {"no prefix keeps them", "&File", box, DT_SINGLELINE | DT_NOPREFIX, {"0,0 &File"}, 16},
    };
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        // DrawText can write to its rectangle, so each case passes a copy and compares it with the
        // original afterwards.
        TRect r = c.rect;
        int h = canvas.DrawText(c.text, r, c.flags);
        EXPECT_EQ(texts(canvas), c.lines) << c.name;
        EXPECT_EQ(h, c.result) << c.name;
        EXPECT_EQ(r, c.rect) << c.name << ": only DT_CALCRECT changes the rectangle";
    }
}

TEST(CanvasDrawText, CalcRectMeasuresWithoutDrawingAndClipsOtherwise)
{
    TRecordingCanvas canvas;
    TRect r{10, 10, 20, 20};
    EXPECT_EQ(canvas.DrawText("ab\r\ncde", r, DT_CALCRECT), 32);
    EXPECT_EQ(r, Rect(10, 10, 34, 42));
    EXPECT_TRUE(canvas.Ops().empty());
    // Measuring has enlarged r, so it is set back to 10 by 10, too small for the 24 pixels of
    // "abc".
    r = {10, 10, 20, 20};
    canvas.DrawText("abc", r, DT_SINGLELINE);
    ASSERT_EQ(canvas.Ops().size(), 1u);
    EXPECT_TRUE(canvas.Ops()[0].clipped);
    EXPECT_EQ(canvas.Ops()[0].clip, r);
    canvas.Clear();
    canvas.DrawText("abc", r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_FALSE(canvas.Ops()[0].clipped);
    EXPECT_FALSE(canvas.HasClip()) << "the clip is restored";
}

TEST(CanvasDrawText, TextRectClipsAndFillsUnlessTheBrushIsClear)
{
    TRecordingCanvas canvas;
    canvas.Brush().SetColor(clYellow);
    canvas.TextRect({0, 0, 30, 20}, 2, 2, "long text");
    // The order matters: the background is filled before the text, or it would cover it. Both are
    // clipped to the rectangle, since "long text" is wider than its 30 pixels.
    EXPECT_EQ(canvas.Log(),
              QStringList({"fill 0,0,30,20 #FFFF00 clip=0,0,30,20", "text 2,2 \"long text\" #000000 clip=0,0,30,20"}));
    canvas.Clear();
    canvas.Brush().SetStyle(bsClear);
    canvas.TextRect({0, 0, 30, 20}, 2, 2, "x");
    EXPECT_EQ(canvas.Ops().size(), 1u);
}

// Pixels: the exclusive right and bottom edges are the point here.
TEST(CanvasPixels, RectanglesAndLinesLeaveOutTheirFarEdge)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The canvas lives in its own scope so that it is destroyed, and done with the image,
        // before the pixels are read.
        TQtCanvas canvas(&image);
        canvas.Brush().SetColor(clRed);
        // Covers x 2 to 5 and y 2 to 4; the checks below probe the last pixel inside and the first
        // one outside.
        canvas.FillRect({2, 2, 6, 5});
        canvas.Pen().SetColor(clBlue);
        canvas.MoveTo(0, 10);
        canvas.LineTo(8, 10);
        canvas.MoveTo(12, 0);
        canvas.LineTo(12, 5);
        canvas.Brush().SetColor(clLime);
        // The outline runs along x 10 and 14 and y 12 and 15, which leaves x 11 to 13 and y 13 to
        // 14 for the brush.
        canvas.Rectangle(10, 12, 15, 16);
    }
    auto at = [&](int x, int y) { return QColorToColor(image.pixelColor(x, y)); };
    EXPECT_EQ(at(2, 2), clRed);
    EXPECT_EQ(at(5, 4), clRed);
    EXPECT_EQ(at(6, 4), clWhite) << "right edge excluded";
    EXPECT_EQ(at(5, 5), clWhite) << "bottom edge excluded";
    EXPECT_EQ(at(0, 10), clBlue);
    EXPECT_EQ(at(7, 10), clBlue);
    EXPECT_EQ(at(8, 10), clWhite) << "LineTo leaves out its end point";
    EXPECT_EQ(at(12, 4), clBlue);
    EXPECT_EQ(at(12, 5), clWhite);
    EXPECT_EQ(at(10, 12), clBlue) << "rectangle outline in the pen";
    EXPECT_EQ(at(14, 15), clBlue);
    EXPECT_EQ(at(15, 15), clWhite);
    EXPECT_EQ(at(12, 14), clLime) << "inside in the brush";
}

TEST(CanvasEdges, DrawEdgeAndFrame3DUseTheSystemColours)
{
    TRecordingCanvas canvas;
    TRect r{0, 0, 10, 10};
    canvas.DrawEdge(r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    // Left, top, right, bottom: the later shadow strips overlap the light ones, so the top right
    // and bottom left corners end up in the shadow colour.
    EXPECT_EQ(canvas.Log(), QStringList({"fill 0,0,1,10 #FFFFFF", "fill 0,0,10,1 #FFFFFF", "fill 9,0,10,10 #808080",
                                         "fill 0,9,10,10 #808080"}));
    EXPECT_EQ(r, Rect(1, 1, 9, 9));
    canvas.Clear();
    r = {0, 0, 10, 10};
    canvas.DrawEdge(r, EDGE_SUNKEN, BF_RECT);
    EXPECT_EQ(canvas.Log().value(0), "fill 0,0,1,10 #808080") << "sunken: shadow at the top left";
    EXPECT_EQ(r, Rect(0, 0, 10, 10)) << "without BF_ADJUST the rectangle stays";
    canvas.Clear();
    r = {0, 0, 10, 10};
    canvas.Frame3D(r, clWhite, clGray, 1);
    // A line leaves out its end point, so the bottom line has to run to x = -1 to paint x = 0. The
    // log shows this as "9,9--1,9": a dash, then a minus sign.
    EXPECT_EQ(canvas.Log(), QStringList({"line 0,9-0,0 #FFFFFF", "line 0,0-9,0 #FFFFFF", "line 9,0-9,9 #808080",
                                         "line 9,9--1,9 #808080"}));
    EXPECT_EQ(r, Rect(1, 1, 9, 9));
}

TEST(CanvasText, RotatedTextKeepsItsOriginAndAngle)
{
    TRecordingCanvas canvas;
    // Orientation is in tenths of a degree, so 900 is a quarter turn.
    canvas.Font().SetOrientation(900);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(10, 50, "up");
    EXPECT_EQ(canvas.Log(), QStringList({"text 10,50 \"up\" #000000 angle=900"}));
    // On pixels: text turned a quarter counter-clockwise from (10, 50) rises above that point.
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        TQtCanvas qt(&image);
        qt.Font().SetOrientation(900);
        qt.Font().SetSize(12);
        qt.Brush().SetStyle(bsClear);
        qt.TextOut(10, 50, "WWW");
    }
    // The origin is the top left corner of the unturned text, so after the turn the ink lies above
    // and to the right of it. "below" counts all stray ink, including any left of x = 10.
    int inked = 0, below = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (image.pixelColor(x, y) != Qt::white)
                (y <= 50 && x >= 10 ? inked : below)++;
    EXPECT_GT(inked, 20);
    EXPECT_EQ(below, 0);
}

TEST(CanvasFonts, SizeInPointsAndHeightInPixels)
{
    TFont font;
    font.SetSize(12);
    // At 96 pixels per inch 12 points are 12 * 96 / 72 = 16 pixels; the minus sign marks a
    // character height without internal leading. Backwards, 11 pixels give 8.25 points, rounded to
    // 8.
    EXPECT_EQ(font.Height(), -16);
    font.SetHeight(-11);
    EXPECT_EQ(font.Size(), 8);
    int changes = 0;
    // Set after the size changes above, so that only Assign is counted. It must report once,
    // however many properties it copies, and must leave the hook of the target in place.
    font.OnChange = [&] { ++changes; };
    TFont other;
    other.SetStyle({fsBold});
    font.Assign(other);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(font.Style().Contains(fsBold));
    TFont copy(font);
    EXPECT_FALSE(copy.OnChange) << "a copy does not take the change hook";
}

TEST(CanvasBitmaps, TransparentDrawingLeavesOutTheFirstPixelsColour)
{
    TBitmap bmp(4, 4);
    bmp.Canvas().Brush().SetColor(clFuchsia);
    bmp.Canvas().FillRect({0, 0, 4, 4});
    bmp.Canvas().Brush().SetColor(clNavy);
    // Leaves a border one pixel wide in fuchsia around a navy centre, so (0, 0) tests the
    // transparent part and (1, 1) the opaque one.
    bmp.Canvas().FillRect({1, 1, 3, 3});
    EXPECT_EQ(bmp.TransparentColor(), clFuchsia);
    bmp.SetTransparent(true);
    QImage target(4, 4, QImage::Format_ARGB32);
    target.fill(Qt::white);
    {
        TQtCanvas canvas(&target);
        canvas.Draw(0, 0, bmp);
    }
    EXPECT_EQ(QColorToColor(target.pixelColor(0, 0)), clWhite);
    EXPECT_EQ(QColorToColor(target.pixelColor(1, 1)), clNavy);
    TBitmap copy = bmp;
    bmp.SetPixel(1, 1, clRed);
    EXPECT_EQ(copy.Pixel(1, 1), clNavy) << "copies never alias";
}

}  // namespace

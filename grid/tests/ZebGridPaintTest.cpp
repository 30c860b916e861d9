// Painting the grid's cells on the recording canvas (every character 8 x 16): texts in their
// forms, colours, graphics, nodes, the sort glyph, fixed areas, borders, the layout hit-testing
// shares, and the Tessmark cells' plain text and size.
#include "grid/testsupport/ZebGridTestSupport.h"
#include "grid/testsupport/ZebGridShowcase.h"

#include "grid/ZebGridPaint.h"
#include "grid/ZebHTML.h"
#include "grid/tests/MetricsCanvas.h"

#include "platform/vcl/AppServices.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ImgList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QRegularExpression>

using namespace zebgrid;

using namespace zebtest;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

using vcl::TRecordingCanvas;
using vcl::TRect;

class PaintGrid : public TestGrid {
public:
    explicit PaintGrid() : TestGrid(nullptr)
    {
        // Without a border or scroll bars, and with a fixed size, the cells have known places: a
        // default cell is 64 x 21 with a grid line of 1, so column 2 starts at 130 and row 2 at
        // 44.
        SetBorderStyle(vcl::bsNone);
        SetScrollBars(vcl::ssNone);
        resize(500, 200);
        show();
    }
    QString displayText = QStringLiteral("shown");
    // This text takes the place of a cell text that begins with "=", as one of the text cases
    // checks.
    QString CellDisplayText(int, int) override { return displayText; }
};

// What one paint drew inside a cell, each operation moved so the cell's top-left is 0,0.
QStringList CellOps(PaintGrid& grid, int col, int row, TRecordingCanvas* keep = nullptr)
{
    // The whole grid is painted, and operations are then chosen by where they start. Something
    // that starts outside the cell and reaches into it is therefore not in the result.
    TRecordingCanvas canvas;
    grid.PaintTo(canvas);
    const TRect cell = grid.CellRect(col, row);
    QStringList out;
    // Each operation is copied, because the shifts below change its coordinates.
    for (TRecordingCanvas::Op op : canvas.Ops()) {
        // Lines may start on the grid line around the cell.
        const vcl::TPoint at = op.kind == TRecordingCanvas::Op::Line ? op.from : op.rect.TopLeft();
        // The widened area takes in the grid lines on all four sides, such as a frame line
        // starting at -1,-1 or a bottom border at y 21. Other operations must start inside the
        // cell itself.
        const TRect reach = op.kind == TRecordingCanvas::Op::Line
                                ? vcl::Rect(cell.Left - 1, cell.Top - 1, cell.Right + 1, cell.Bottom + 1)
                                : cell;
        if (!reach.Contains(at.X, at.Y))
            continue;
        vcl::OffsetRect(op.rect, -cell.Left, -cell.Top);
        vcl::OffsetRect(op.clip, -cell.Left, -cell.Top);
        op.from = {op.from.X - cell.Left, op.from.Y - cell.Top};
        op.to = {op.to.X - cell.Left, op.to.Y - cell.Top};
        out << op.ToString();
    }
    if (keep)
        keep->Clear();
    return out;
}

// Keeps the drawn texts and rich text documents in drawing order and drops fills, lines and
// images.
QStringList Texts(const QStringList& ops) { return ops.filter(QRegularExpression(QStringLiteral("^(text|document)"))); }

class GridPaintTest : public GridTest {};

TEST_F(GridPaintTest, TextsInTheirForms)
{
    // Cell (2, 2) is 64 x 21: the text box is 2..62 across and 2..21 down.
    struct Case {
        const char* what;
        QString text;
        std::function<void(PaintGrid&)> setup;
        QStringList texts;
    };
    // The expected places follow from 8 x 16 characters in a box 60 wide and 19 high. "abc" is 24
    // wide, so it starts at 62 - 24 = 38 on the right and at 2 + 36 / 2 = 20 in the centre. At the
    // bottom it starts at 21 - 16 = 5. With dots, "abcd..." takes 56 and fits, while one more
    // letter would need 64. Wrapping stops after "aaa bbb", 56 wide, and the next line is not
    // drawn because Multilinecells is off.
    const Case cases[] = {
        {"plain, at the top left",
         QStringLiteral("abc"),
         [](PaintGrid&) {},
         {"text 2,2 \"abc\" #000000 clip=2,2,62,21"}},
        {"right-aligned by the event",
         QStringLiteral("abc"),
         [](PaintGrid& g) {
             g.OnGetAlignment = [](QObject*, int, int, vcl::TAlignment& a) { a = vcl::taRightJustify; };
         },
         {"text 38,2 \"abc\" #000000 clip=2,2,62,21"}},
        {"numbers right-aligned by AutoNumAlign",
         QStringLiteral("12"),
         [](PaintGrid& g) { g.SetAutoNumAlign(true); },
         {"text 46,2 \"12\" #000000 clip=2,2,62,21"}},
        {"centred, centred vertically",
         QStringLiteral("abc"),
         [](PaintGrid& g) {
             // The vertical rest is 19 - 16 = 3, and half of it in whole pixels is 1, so the text
             // starts at y 3.
             g.OnGetAlignment = [](QObject*, int, int, vcl::TAlignment& a) { a = vcl::taCenter; };
             g.SetVAlignment(vtaCenter);
         },
         {"text 20,3 \"abc\" #000000 clip=2,2,62,21"}},
        {"at the bottom",
         QStringLiteral("abc"),
         [](PaintGrid& g) { g.SetVAlignment(vtaBottom); },
         {"text 2,5 \"abc\" #000000 clip=2,2,62,21"}},
        {"only the first line without Multilinecells",
         QStringLiteral("one\r\ntwo"),
         [](PaintGrid&) {},
         {"text 2,2 \"one\" #000000 clip=2,2,62,21"}},
        {"every line with Multilinecells",
         QStringLiteral("one\r\ntwo"),
         [](PaintGrid& g) { g.SetMultilinecells(true); },
         {"text 2,2 \"one\" #000000 clip=2,2,62,21", "text 2,18 \"two\" #000000 clip=2,2,62,21"}},
        {"word-wrapped",
         QStringLiteral("aaa bbb ccc"),
         [](PaintGrid& g) { g.SetWordWrap(true); },
         {"text 2,2 \"aaa bbb\" #000000 clip=2,2,62,21"}},
        {"cut with dots by EnhTextSize",
         QStringLiteral("abcdefghij"),
         [](PaintGrid& g) { g.SetEnhTextSize(true); },
         {"text 2,2 \"abcd...\" #000000 clip=2,2,62,21"}},
        {"nothing fits, not even one character with dots",
         QStringLiteral("abcdefghij"),
         [](PaintGrid& g) {
             // A column 20 wide leaves a text box of 16, and one letter with three dots already
             // needs 32, so no text operation is expected at all.
             g.SetEnhTextSize(true);
             g.SetColWidths(2, 20);
         },
         {}},
        {"a link shown short, underlined, in the link colour",
         QStringLiteral("mailto:abc"),
         [](PaintGrid& g) {
             // The short form drops the "mailto:" in front, and the colour set here appears as
             // #008000.
             g.SetURLShow(true);
             g.SetURLColor(vcl::clGreen);
         },
         {"text 2,2 \"abc\" #008000 style=u clip=2,2,62,21"}},
        {"a link shown whole with URLFull",
         QStringLiteral("http://a.b"),
         [](PaintGrid& g) {
             g.SetURLShow(true);
             g.SetURLFull(true);
         },
         {"text 2,2 \"http://a.b\" #000000 style=u clip=2,2,62,21"}},
        {"a link as plain text without URLShow",
         QStringLiteral("mailto:abc"),
         [](PaintGrid&) {},
         {"text 2,2 \"mailto:abc\" #000000 clip=2,2,62,21"}},
        {"a password cell masked",
         QStringLiteral("secret"),
         [](PaintGrid& g) {
             // The mask has one character for each character of the text, so "secret" becomes six.
             // The event decides for each cell; setting the password character alone does not name
             // a cell.
             g.SetPasswordChar(QLatin1Char('#'));
             g.OnIsPasswordCell = [](QObject*, int r, int c, bool& is) { is = r == 2 && c == 2; };
         },
         {"text 2,2 \"######\" #000000 clip=2,2,62,21"}},
        {"a text beginning with = shows the display text",
         QStringLiteral("=A1+1"),
         [](PaintGrid&) {},
         {"text 2,2 \"shown\" #000000 clip=2,2,62,21"}},
        {"markup anywhere in the text",
         QStringLiteral("x <B>bold</B>"),
         [](PaintGrid&) {},
         {"text 2,2 \"x \" #000000", "text 18,2 \"bold\" #000000 style=b"}},
        {"rich text only at the start",
         QStringLiteral("{\\rtf1\\ansi rich}"),
         [](PaintGrid&) {},
         {"document 2,2,64,21 \"rich\""}},
        {"braces later are plain",
         QStringLiteral("x{\\rtf1}"),
         [](PaintGrid&) {},
         {"text 2,2 \"x{\\rtf1}\" #000000 clip=2,2,62,21"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new grid for each case keeps one setup from leaking into the next. The cell's text is
        // set before the setup runs.
        PaintGrid grid;
        grid.SetCells(2, 2, c.text);
        c.setup(grid);
        EXPECT_EQ(Texts(CellOps(grid, 2, 2)), c.texts);
    }
}

TEST_F(GridPaintTest, ColoursFromTheEventsAndTheSelection)
{
    PaintGrid grid;
    FillNamed(grid);
    // Pairs are stored as column, row, although the event hands over the row first.
    std::vector<std::pair<int, int>> asked;
    grid.OnGetCellColor = [&](QObject*, int r, int c, vcl::TGridDrawState, vcl::TBrush& brush, vcl::TFont& font) {
        asked.emplace_back(c, r);
        if (r == 2 && c == 3) {
            brush.SetColor(vcl::clYellow);
            font.SetColor(vcl::clRed);
            font.SetStyle({vcl::fsBold});
        }
    };
    grid.HideColumn(2);  // display column 2 shows real column 3
    // The 2 passed here is a display column. The drawn text "3,2" is the name that FillNamed gave
    // real column 3, which proves that the content moved along with the colours.
    QStringList ops = CellOps(grid, 2, 2);
    EXPECT_THAT(ops, Contains("fill 0,0,64,21 #FFFF00"));
    EXPECT_THAT(Texts(ops), ElementsAre("text 2,2 \"3,2\" #FF0000 style=b clip=2,2,62,21"))
        << "the hidden column is absent; its neighbour takes its place with its own colours";
    EXPECT_THAT(asked, Contains(std::make_pair(3, 2))) << "the event names the real column";
    EXPECT_THAT(asked, Not(Contains(std::make_pair(2, 2))));

    // The selected cell (1, 1) takes the selection colours; with clNone they stay as they were.
    grid.SetSelectionColor(vcl::clNavy);
    // The cursor is still at its starting cell (1, 1), so that cell counts as selected without any
    // call to select it.
    grid.SetSelectionTextColor(vcl::clAqua);
    ops = CellOps(grid, 1, 1);
    EXPECT_THAT(ops, Contains("fill 0,0,64,21 #000080"));
    EXPECT_THAT(Texts(ops), ElementsAre("text 2,2 \"1,1\" #00FFFF clip=2,2,62,21"));
    // Links, plain and in markup, take the selection's text colour while selected.
    grid.SetURLShow(true);
    grid.SetURLColor(vcl::clBlue);
    for (const char* link : {"http://a.b", "<A href=\"http://a.b\">a.b</A>"}) {
        SCOPED_TRACE(link);
        grid.SetCells(1, 1, link);
        // The same link goes into row 3 of the same column, which is not selected, so both colours
        // can be compared in one paint setting.
        grid.SetCells(1, 3, link);
        const QString selected = Texts(CellOps(grid, 1, 1)).join('|');
        const QString unselected = Texts(CellOps(grid, 1, 3)).join('|');
        // Part of the operation is matched instead of the whole line, because plain text carries a
        // clip and markup text does not. Both forms show "a.b", as URLFull is off.
        EXPECT_TRUE(selected.contains("\"a.b\" #00FFFF style=u")) << selected.toStdString();
        EXPECT_TRUE(unselected.contains("\"a.b\" #0000FF style=u"))
            << "in the link colour: " << unselected.toStdString();
    }
    // The links are taken out again so that the next checks see ordinary text, whose colour does
    // not come from URLColor.
    grid.SetURLShow(false);
    grid.SetCells(1, 1, "1,1");
    grid.SetCells(1, 3, "1,3");
    grid.SetSelectionColor(vcl::clNone);
    grid.SetSelectionTextColor(vcl::clNone);
    ops = CellOps(grid, 1, 1);
    EXPECT_THAT(ops, Contains("fill 0,0,64,21 #000080")) << "the highlight colour of the classic scheme";
    EXPECT_THAT(Texts(ops), ElementsAre("text 2,2 \"1,1\" #000000 clip=2,2,62,21"));

    // Fixed cells: the fixed colour and the fixed font's colour.
    grid.FixedFont().SetColor(vcl::clMaroon);
    // Column 0 is a fixed column. Its fill is the grey fixed colour, and its text takes the colour
    // from FixedFont and not from the grid's own font.
    ops = CellOps(grid, 0, 2);
    EXPECT_THAT(ops, Contains("fill 0,0,64,21 #C0C0C0"));
    EXPECT_THAT(Texts(ops), ElementsAre("text 2,2 \"0,2\" #800000 clip=2,2,62,21"));
}

TEST_F(GridPaintTest, DisjunctRowSelection)
{
    PaintGrid grid;
    FillNamed(grid);
    grid.MouseActions().SetDisjunctRowSelect(true);
    // Row selection is added to the options already set, so the others stay as they were. The
    // cursor remains in row 1 while row 3 is the one being marked.
    grid.SetOptions(grid.Options() + vcl::TGridOptions{vcl::goRowSelect});
    grid.SetSelectionColor(vcl::clNavy);
    grid.SetRowSelected(3, true);
    EXPECT_THAT(CellOps(grid, 2, 3), Contains("fill 0,0,64,21 #000080")) << "a marked row looks selected";
    QStringList ops = CellOps(grid, 2, 1);
    EXPECT_THAT(ops, Contains("fill 0,0,64,21 #FFFFFF")) << "the cursor's row is not marked: it loses the highlight";
    EXPECT_THAT(Texts(ops), ElementsAre("text 2,2 \"2,1\" #000000 clip=2,2,62,21"));
}

TEST_F(GridPaintTest, OnDrawCellFiresOncePerCellWithTheRealColumn)
{
    for (bool defaultDrawing : {true, false}) {
        SCOPED_TRACE(defaultDrawing);
        PaintGrid grid;
        grid.SetDefaultDrawing(defaultDrawing);
        grid.HideColumn(1);
        // Counting by cell shows both a cell that is drawn twice and a cell that is missed.
        std::map<std::pair<int, int>, int> calls;
        // Unlike the colour and alignment events, this one passes the column before the row.
        grid.OnDrawCell = [&](QObject*, int c, int r, const TRect&, vcl::TGridDrawState) { ++calls[{c, r}]; };
        TRecordingCanvas canvas;
        grid.PaintTo(canvas);
        // The grid has five columns and five rows, and one column is hidden, so 4 * 5 = 20 cells
        // are drawn. They all fit into the 500 x 200 widget.
        EXPECT_EQ(calls.size(), std::size_t(4 * 5));
        for (const auto& [cell, n] : calls)
            EXPECT_EQ(n, 1) << cell.first << "," << cell.second;
        EXPECT_EQ(calls.count({1, 0}), 0u) << "the hidden column is not drawn";
        EXPECT_EQ(calls.count({4, 0}), 1u) << "the last real column is";
    }
}

TEST_F(GridPaintTest, SortGlyph)
{
    struct Case {
        const char* what;
        vcl::TAlignment align;
        TSortDirection direction;
        TVAlignment valign;
        vcl::TPoint centre;
        QStringList lines;
    };
    // Header "abc" (24 wide) in column 2; the glyph's centre is 10 right of the text.
    const Case cases[] = {
        {"ascending, left, at the top",
         vcl::taLeftJustify,
         sdAscending,
         vtaTop,
         {34, 8},
         {"line 30,12-38,12 #FFFFFF", "line 38,12-34,4 #FFFFFF", "line 34,4-30,12 #808080"}},
        {"descending, right, at the bottom",
         vcl::taRightJustify,
         sdDescending,
         vtaBottom,
         {26, 13},
         {"line 30,9-26,17 #FFFFFF", "line 26,17-22,9 #808080", "line 22,9-30,9 #808080"}},
        {"centred, in the middle",
         vcl::taCenter,
         sdAscending,
         vtaCenter,
         {8, 10},
         {"line 4,14-12,14 #FFFFFF", "line 12,14-8,6 #FFFFFF", "line 8,6-4,14 #808080"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintGrid grid;
        grid.SetCells(2, 0, QStringLiteral("abc"));
        grid.SetSortShow(true);
        grid.SetSortColumn(2);
        grid.SetSortDirection(c.direction);
        grid.SetVAlignment(c.valign);
        const vcl::TAlignment align = c.align;
        grid.OnGetAlignment = [align](QObject*, int, int, vcl::TAlignment& a) { a = align; };
        const QStringList ops = CellOps(grid, 2, 0);
        // The two filters leave out grid and frame lines in other colours, so that just the white
        // and grey edges of the triangle are compared, in the order they are drawn.
        EXPECT_EQ(ops.filter(QStringLiteral("line ")).filter(QRegularExpression(QStringLiteral("#FFFFFF|#808080"))),
                  c.lines);
        TRecordingCanvas canvas;
        const TCellLayout layout = grid.CellLayout(2, 0, &canvas);
        EXPECT_TRUE(layout.SortGlyph);
        // The layout is in grid coordinates, while CellOps shifts everything to the cell's corner.
        // Subtracting the corner makes the two comparable.
        const vcl::TPoint centre{layout.SortGlyphAt.X - layout.Cell.Left, layout.SortGlyphAt.Y - layout.Cell.Top};
        EXPECT_EQ(centre, c.centre);
        // Looking for grey is enough here, because each of the triangles above has at least one
        // grey edge.
        EXPECT_TRUE(CellOps(grid, 3, 0).filter(QStringLiteral("line ")).filter(QStringLiteral("#808080")).isEmpty())
            << "only the sorted column";
    }
    // With both glyph pictures set, the picture of the direction is drawn instead.
    PaintGrid grid;
    grid.SetCells(2, 0, QStringLiteral("abc"));
    grid.SetSortShow(true);
    grid.SetSortColumn(2);
    grid.SetSortUpGlyph(vcl::TBitmap(8, 8));
    // The picture is used when both directions have one. Until then the triangle stays, so no
    // image may appear.
    EXPECT_TRUE(CellOps(grid, 2, 0).filter(QStringLiteral("image")).isEmpty()) << "one picture is not enough";
    grid.SetSortDownGlyph(vcl::TBitmap(8, 8));
    // The 8 x 8 picture takes the same centre as the first case above, (34, 8), which gives 30 to
    // 38 across and 4 to 12 down.
    EXPECT_THAT(CellOps(grid, 2, 0), Contains("image 30,4,38,12"));
}

TEST_F(GridPaintTest, GraphicsOfEveryKind)
{
    vcl::TImageList images(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // Three images make the indexes 0 to 2 valid. The image list case uses 0 and 2, and the data
    // image case reaches index 2.
    for (int i = 0; i < 3; ++i)
        images.AddImage(red);
    vcl::TBitmap bitmap(10, 8);
    vcl::TIcon icon(QIcon(QPixmap::fromImage(red)), 16);
    // The graphics are given the addresses of these captions and pictures, so they are declared
    // outside the loop and outlive every grid made in it.
    const QStringList captions{QStringLiteral("one"), QStringLiteral("two")};
    vcl::TPicture picture;
    picture.Assign(&bitmap);

    struct Case {
        const char* what;
        QString text;
        std::function<void(PaintGrid&)> setup;
        QStringList ops;  // the graphic's own operations, and the texts
    };
    // A graphic keeps 1 pixel from the cell's edge. The 10 x 8 bitmap at the right and bottom
    // starts at 63 - 10 = 53 and 20 - 8 = 12. The 16 x 16 icon is centred at (64 - 16) / 2 = 24
    // and, rounded down, (21 - 16) / 2 = 2. Beside a bitmap at the left the text begins at 12
    // instead of 2. An image after the text starts at 2 + 16 + 1 = 19, and the text's clip ends 16
    // earlier, at 46.
    const Case cases[] = {
        {"a bitmap at the top left, the text beside it",
         QStringLiteral("ab"),
         [&](PaintGrid& g) { g.AddCellBitmap(2, 2, &bitmap, false, 3, 0); },
         {"text 12,2 \"ab\" #000000 clip=12,2,62,21", "image 1,1,11,9"}},
        {"a transparent bitmap on the cell's colour, at the right",
         QStringLiteral("ab"),
         [&](PaintGrid& g) { g.AddCellBitmap(2, 2, &bitmap, true, 1, 1); },
         {"text 2,2 \"ab\" #000000 clip=2,2,62,21", "fill 53,12,63,20 #FFFFFF", "image 53,12,63,20"}},
        {"an icon centred",
         QStringLiteral("ab"),
         [&](PaintGrid& g) { g.AddCellIcon(2, 2, &icon, 2, 2); },
         {"text 2,2 \"ab\" #000000 clip=2,2,62,21", "image 24,2,40,18"}},
        {"an image of the list after the text",
         QStringLiteral("ab"),
         [&](PaintGrid& g) { g.AddCellImageIndex(2, 2, 1, 4, 0); },
         {"text 2,2 \"ab\" #000000 clip=2,2,46,21", "image 19,1,35,17"}},
        {"an image list side by side",
         QStringLiteral("ab"),
         [&](PaintGrid& g) {
             // The list starts empty and takes its image indexes one by one. Two images of 16 are
             // 32 wide and end at 63, so the first starts at 31 and the second at 47.
             g.AddCellImageList(2, 2, 0, 1, 0);
             g.GetCellImageList(2, 2)->Add(0);
             g.GetCellImageList(2, 2)->Add(2);
         },
         {"text 2,2 \"ab\" #000000 clip=2,2,62,21", "image 31,1,47,17", "image 47,1,63,17"}},
        {"a data image: the text plus the offset",
         QStringLiteral("1"),
         [&](PaintGrid& g) {
             // The text "1" plus Index 1 selects image 2. The text serves as data here, so no text
             // operation is expected.
             TCellGraphic* graphic = g.CreateCellGraphic(2, 2);
             graphic->Kind = cellgraphic::DataImage;
             graphic->Index = 1;
         },
         {"image 1,1,17,17"}},
        {"a check box, checked, before the text",
         QStringLiteral("ab"),
         [&](PaintGrid& g) { g.AddCellCheckBox(2, 2, true, false); },
         {"text 18,2 \"ab\" #000000 clip=18,2,62,21", "framecontrol 1,1,16,16 40400"}},
        {"a data check box checked by its text, the text not drawn",
         QStringLiteral("Y"),
         [&](PaintGrid& g) { g.AddCellCheckBox(2, 2, false, true); },
         {"framecontrol 1,1,16,16 40400"}},
        {"a data check box not checked",
         QStringLiteral("N"),
         [&](PaintGrid& g) { g.AddCellCheckBox(2, 2, true, true); },
         {"framecontrol 1,1,16,16 40000"}},
        {"a radio group across, the button of its text checked",
         QStringLiteral("two"),
         [&](PaintGrid& g) {
             // With State true and Index -1, the cell's text picks the button, so "two" checks the
             // second one. The 400 in 40404 is the checked mark, as it is for the check boxes. The
             // first button spans 2 to 12 and its caption 12 to 36; after a gap of 2 the next
             // button begins at 38.
             TCellGraphic* graphic = g.CreateCellGraphic(2, 2);
             graphic->Kind = cellgraphic::RadioGroup;
             graphic->Captions = &captions;
             graphic->Index = -1;
             graphic->State = true;
         },
         {"framecontrol 2,5,12,15 40004", "text 12,3 \"one\" #000000", "framecontrol 38,5,48,15 40404",
          "text 48,3 \"two\" #000000"}},
        {"text rotated by 90 degrees reads upward from the bottom left",
         QStringLiteral("ab"),
         [&](PaintGrid& g) { g.AddRotatedText(2, 2, 90, QStringLiteral("ab")); },
         {"text 2,18 \"ab\" #000000 angle=900 clip=0,0,64,21"}},
        {"a picture",
         QStringLiteral("ab"),
         [&](PaintGrid& g) {
             // HAlign 1 places the picture at the right, from 63 - 10 = 53. The vertical position
             // is left at its default and comes out at the top.
             TCellGraphic* graphic = g.CreateCellGraphic(2, 2);
             graphic->Kind = cellgraphic::Picture;
             graphic->Picture = &picture;
             graphic->HAlign = 1;
         },
         {"text 2,2 \"ab\" #000000 clip=2,2,62,21", "image 53,1,63,9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintGrid grid;
        grid.SetGridImages(&images);
        grid.SetEnableGraphics(true);
        grid.SetCells(2, 2, c.text);
        c.setup(grid);
        QStringList ops = CellOps(grid, 2, 2);
        // The pattern "fill [^0]" drops the fill of the whole cell, which starts at 0, but keeps
        // the one a transparent bitmap puts under itself.
        ops = ops.filter(QRegularExpression(QStringLiteral("^(text|image|framecontrol|fill [^0])")));
        EXPECT_EQ(ops, c.ops);
    }
}

TEST_F(GridPaintTest, LayoutIsWhereTheGraphicsAreDrawn)
{
    const QStringList captions{QStringLiteral("a"), QStringLiteral("bb"), QStringLiteral("c")};
    PaintGrid grid;
    grid.SetEnableGraphics(true);
    // Column and row are enlarged to give the three radio buttons and their captions room. Both
    // rectangle lists stay in grid coordinates here, so no shift is needed.
    grid.SetColWidths(3, 120);
    grid.SetRowHeights(3, 60);
    grid.AddCellCheckBox(2, 2, false, false);
    TCellGraphic* radio = grid.CreateCellGraphic(3, 3);
    radio->Kind = cellgraphic::RadioGroup;
    radio->Captions = &captions;
    radio->Index = 1;
    TRecordingCanvas canvas;
    grid.PaintTo(canvas);
    QStringList drawn;
    // The second field of an operation's text is its rectangle: "framecontrol 1,1,16,16 40400"
    // gives "1,1,16,16". Cells are painted by row, so the check box in row 2 comes before the
    // radio buttons in row 3.
    for (const auto& op : canvas.Ops())
        if (op.kind == TRecordingCanvas::Op::FrameControl)
            drawn << op.ToString().section(QLatin1Char(' '), 1, 1);
    QStringList laid;
    auto text = [](const TRect& r) {
        return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
    };
    // The order has to match the painting order above, as the lists are compared element by
    // element.
    laid << text(grid.CellLayout(2, 2, &canvas).CheckBox);
    for (const TRect& r : grid.CellLayout(3, 3, &canvas).RadioButtons)
        laid << text(r);
    EXPECT_EQ(laid, drawn);
    // One check box and three radio buttons make four. Without this line two empty lists would
    // also count as equal.
    EXPECT_EQ(laid.size(), 4);
}

TEST_F(GridPaintTest, NodeRows)
{
    struct Case {
        const char* what;
        TNodeType type;
        bool contracted;
        QStringList ops;
    };
    // A minus is the line from 3 to 8 at y 9, and a plus adds the upright at x 5. The raised box
    // shows as two white strips 1 pixel thick, one along its left edge and one along its top.
    const Case cases[] = {
        {"flat, expanded: a minus", cnFlat, false, {"polygon 1,5,10,14 #000000", "line 3,9-8,9 #000000"}},
        {"flat, contracted: a plus",
         cnFlat,
         true,
         {"polygon 1,5,10,14 #000000", "line 3,9-8,9 #000000", "line 5,7-5,12 #000000"}},
        {"3-D, contracted: a raised box", cn3D, true, {"fill 2,6,3,14 #FFFFFF", "fill 2,6,10,7 #FFFFFF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintGrid grid;
        // Without fixed columns, column 0 is an ordinary column, and that is where the node is
        // drawn.
        grid.SetFixedCols(0);
        grid.SetEnableGraphics(true);
        grid.SetRowCount(8);
        grid.AddNodeRow(2, 3);
        if (c.contracted)
            grid.ContractNodeRow(2);
        grid.CellNode().SetNodeType(c.type);
        const QStringList ops = CellOps(grid, 0, 2);
        // The cell also holds its background and lines, so each expected operation is looked for
        // on its own and the full list is not compared.
        for (const QString& op : c.ops)
            EXPECT_THAT(ops, Contains(op));
        TRecordingCanvas canvas;
        const TRect cell = grid.CellRect(0, 2);
        // The box is 8 x 8 and starts 2 across and 6 down in the cell. This is the same 2 to 10
        // and 6 to 14 that the strips of the raised box outline.
        EXPECT_EQ(grid.CellLayout(0, 2, &canvas).NodeBox, vcl::Bounds(cell.Left + 2, cell.Top + 6, 8, 8));
    }
}

TEST_F(GridPaintTest, FootersRightColumnsAndBorders)
{
    PaintGrid grid;
    FillNamed(grid);
    grid.SetFixedFooters(1);
    grid.SetFixedRightCols(1);
    grid.SetCtl3D(false);
    // The last row and the last column are fixed: fixed colour and a black frame.
    for (auto [c, r] : {std::pair{2, 4}, std::pair{4, 2}}) {
        SCOPED_TRACE(testing::Message() << c << "," << r);
        const QStringList ops = CellOps(grid, c, r);
        EXPECT_THAT(ops, Contains("fill 0,0,64,21 #C0C0C0"));
        // The frame starts on the grid line above and to the left of the cell, which is why
        // CellOps looks one pixel beyond the cell for lines.
        EXPECT_THAT(ops, Contains("line -1,-1-65,-1 #000000"));
    }
    EXPECT_THAT(CellOps(grid, 2, 2), Contains("fill 0,0,64,21 #FFFFFF"));

    grid.OnGetCellBorder = [](QObject*, int r, int c, vcl::TPen& pen, TCellBorders& borders) {
        // Returning early leaves pen and borders untouched, so the other cells keep what the grid
        // had set for them.
        if (r != 2 || c != 2)
            return;
        pen.SetColor(vcl::clRed);
        borders = {cbLeft, cbBottom};
    };
    const QStringList ops = CellOps(grid, 2, 2);
    EXPECT_THAT(ops, Contains("line 0,0-0,21 #FF0000"));
    // The bottom border lies at y 21, on the grid line just below the cell's last pixel row.
    EXPECT_THAT(ops, Contains("line 0,21-64,21 #FF0000"));
    // A right border would start at x 64. It was not among the requested sides, so no such line
    // may appear.
    EXPECT_TRUE(ops.filter(QStringLiteral("line 64,")).isEmpty());
}

TEST_F(GridPaintTest, BackgroundBitmap)
{
    PaintGrid grid;
    // The 100 x 30 tile has 100 - 64 = 36 columns and 30 - 21 = 9 rows left at this cell, which
    // gives the first image, 0,0,36,9. The next tiles start where that one ends, at 36 across and
    // at 9 down. They run past the cell's edge in their coordinates.
    grid.BackGround().SetBitmap(vcl::TBitmap(100, 30));
    grid.BackGround().SetDisplay(bdTile);
    // Tiles are fixed to the cells' places: cell (2, 2) starts one column (64) across and one
    // row (21) down into the scrollable area, so its first tile starts 64, 21 into the bitmap.
    QStringList ops = CellOps(grid, 2, 2);
    EXPECT_THAT(ops, Contains("image 0,0,36,9"));
    EXPECT_THAT(ops, Contains("image 36,0,136,9"));
    EXPECT_THAT(ops, Contains("image 0,9,36,39"));
    grid.BackGround().SetDisplay(bdFixed);
    // In the cell's coordinates the bitmap starts at 150 - 130 = 20 across and 40 - 44 = -4 down.
    // It is cut to the cell, so the image runs from 20,0 to 64,21.
    grid.BackGround().SetLeft(150);
    grid.BackGround().SetTop(40);
    ops = CellOps(grid, 2, 2);  // the cell spans 130..194 across and 44..65 down
    EXPECT_THAT(ops, Contains("image 20,0,64,21"));
    // Cell (4, 4) starts at 260 across and 88 down, beyond the bitmap's right edge at 250 and its
    // bottom at 70.
    EXPECT_TRUE(CellOps(grid, 4, 4).filter(QStringLiteral("image")).isEmpty()) << "a cell it does not reach";
}

TEST_F(GridPaintTest, WhatCannotBeDrawnIsReportedOnce)
{
    vcl::RecordingAppServices services;
    vcl::ScopedAppServices scope(services);
    // The list stays empty, so index 5 is out of range for the first cell. The second cell asks
    // for a data image with a text that is no number, and the third has a font size that is no
    // number.
    vcl::TImageList images(16, 16);
    PaintGrid grid;
    grid.SetGridImages(&images);
    grid.SetEnableGraphics(true);
    grid.AddCellImageIndex(2, 2, 5, 0, 0);
    grid.SetCells(3, 2, QStringLiteral("seven"));
    TCellGraphic* data = grid.CreateCellGraphic(3, 2);
    data->Kind = cellgraphic::DataImage;
    grid.SetCells(2, 3, QStringLiteral("<FONT size=\"huge\">big</FONT>"));
    for (int i = 0; i < 3; ++i) {
        TRecordingCanvas canvas;
        ASSERT_NO_THROW(grid.PaintTo(canvas));
        // Running the event queue after each pass means that a message posted for later would be
        // recorded too.
        QCoreApplication::processEvents();
    }
    // Comparing the exact list shows that three paints give one message for each fault. The order
    // is the painting order: both cells of row 2 and then the one in row 3.
    EXPECT_EQ(services.Messages(),
              (QStringList{"Image index 5 is out of range.", "Cell does not contain integer value.",
                           "'huge' is not a valid integer value."}));
}

TEST_F(GridPaintTest, RotatedTextOrigin)
{
    // A 100 x 50 box at (10, 20); the rotated text's extents A, B, C, D.
    struct Case {
        int angle, halign, valign;
        vcl::TPoint origin;
    };
    // At angle 0 the 40 x 16 text at the right and bottom starts at 110 - 40 = 70 and 70 - 16 =
    // 54. At 90 it runs upward, so at the top left it starts at 20 + 40 = 60. At 300, right and
    // bottom, the extents are 8, 34, 13 and 20, giving 110 - 20 = 90 and 70 - 34 - 8 = 28. In the
    // last case a vertical value of 7 leaves the corner as it was.
    const Case cases[] = {
        {0, 0, 1, {10, 20}},   {0, 1, 2, {70, 54}},    {0, 2, 0, {40, 37}},   {90, 0, 1, {10, 60}},
        {180, 0, 1, {50, 36}}, {180, 1, 2, {110, 70}}, {270, 0, 1, {26, 20}}, {270, 2, 0, {68, 25}},
        {300, 1, 2, {90, 28}}, {300, 2, 0, {56, 24}},  {45, 0, 7, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.halign << " " << c.valign);
        // The rectangle is both input and result: the call moves its top-left to the text's
        // origin, so each case needs a new one.
        TRect r{10, 20, 110, 70};
        const double a = c.angle * M_PI / 180;
        const int cx = 40, cy = 16;
        // The sine and cosine can be negative, and at right angles they may differ from zero by a
        // tiny amount. Cutting to whole numbers removes that remainder, and abs makes the result a
        // length.
        RotatedTextOrigin(r, c.halign, c.valign, std::abs(int(std::cos(a) * cy)), std::abs(int(std::sin(a) * cx)),
                          std::abs(int(std::sin(a) * cy)), std::abs(int(std::cos(a) * cx)), c.angle);
        EXPECT_EQ(r.TopLeft(), c.origin);
    }
}

TEST_F(GridPaintTest, TessmarkCellsHaveAPlainTextAndASize)
{
    TestGrid grid;
    grid.SetCells(1, 1, QStringLiteral("<B>one</B> two<BR><A href=\"x\">three</A>"));
    grid.SetCells(2, 1, QStringLiteral("<B>not markup"));
    // The plain text drops the tags and turns <BR> into a carriage return. The second text has an
    // opening tag but no "</", so it comes back unchanged.
    EXPECT_EQ(grid.CellPlainText(1, 1), QStringLiteral("one two\rthree"));
    EXPECT_EQ(grid.CellPlainText(2, 1), QStringLiteral("<B>not markup")) << "only a text with \"</\" is markup";

    int width = 0, height = 0;
    grid.GetCellTextSize(1, 1, width, height);
    vcl::TCanvas& canvas = grid.Canvas();
    const int lineHeight = canvas.TextHeight(QStringLiteral("gh"));
    // The <BR> makes two lines. The height is compared with the grid's own canvas, so the check
    // does not depend on which font is installed.
    EXPECT_EQ(height, 2 * lineHeight);
    // This is a lower bound because "one" is bold in the cell and may be wider than the plain text
    // measured here.
    EXPECT_GE(width, canvas.TextWidth(QStringLiteral("one two")));
}

}  // namespace

namespace {

// Hostile cells: the characters measured per character of text stay the same as the text
// doubles, whatever the cell holds (a quadratic layout would double them).
TEST_F(GridPaintTest, HostileCellsCostWorkLinearInTheirLength)
{
    struct Case {
        const char* what;
        std::function<QString(int)> text;  // about n characters
        bool wordWrap;
    };
    // A mark that combines with the letter before it: the text has two characters for each letter
    // seen, which puts the wrapping of such pairs to work.
    const QString acute = QString(QChar(0x0301));
    // The repeat counts are divided by the length of the repeated piece, so each text has about n
    // characters and the cases can be compared.
    const Case cases[] = {
        {"tabs", [](int n) { return QString(n, QLatin1Char('\t')) + QStringLiteral("x"); }, false},
        {"tabs between letters, wrapped", [](int n) { return QStringLiteral("a\t").repeated(n / 2); }, true},
        {"tabs over lines", [](int n) { return QStringLiteral("\t\t\t\r\n").repeated(n / 5); }, false},
        {"one long word, wrapped", [](int n) { return QString(n, QLatin1Char('w')); }, true},
        {"short words, wrapped", [](int n) { return QStringLiteral("ab ").repeated(n / 3); }, true},
        {"blanks, wrapped", [](int n) { return QString(n, QLatin1Char(' ')) + QStringLiteral("x"); }, true},
        {"combining marks, wrapped", [&](int n) { return (QStringLiteral("e") + acute).repeated(n / 2); }, true},
        {"deep markup",
         [](int n) {
             // Opening pairs have 6 characters and closing pairs 8, so each side fills about half
             // of n. For n = 8192 that is 682 opened and 512 closed, which leaves many tags open
             // at the end.
             return QStringLiteral("<B><I>").repeated(n / 12) + QStringLiteral("x") +
                    QStringLiteral("</I></B>").repeated(n / 16);
         },
         false},
        {"tabs in markup", [](int n) { return QString(n, QLatin1Char('\t')) + QStringLiteral("</B>"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double perChar[2] = {0, 0};
        // The sizes are 8192 and 16384, one doubling apart.
        const int sizes[2] = {1 << 13, 1 << 14};
        for (int i = 0; i < 2; ++i) {
            PaintGrid grid;
            grid.SetWordWrap(c.wordWrap);
            // With this on, all the lines are laid out and measured, not just the first.
            grid.SetMultilinecells(true);
            const QString text = c.text(sizes[i]);
            grid.SetCells(1, 1, text);
            CountingCanvas canvas;
            grid.PaintTo(canvas);
            // The division uses the text's real size, as the integer divisions above can make it a
            // little shorter than n.
            perChar[i] = double(canvas.measured) / double(text.size());
        }
        // A fifth more plus 1 allows for fixed costs. If 10 characters were measured per character
        // at first, the limit is 13, while quadratic work would give about 20. The next check also
        // caps the cost itself, which a ratio alone would not notice.
        EXPECT_LT(perChar[1], perChar[0] * 1.2 + 1) << perChar[0] << " then " << perChar[1];
        EXPECT_LT(perChar[1], 40.0);
    }
}

// A person's session: an empty grid, then every kind of cell, moved through with keys and
// clicks and painted each time through the widget's own paint event; a picture that vanishes,
// a megabyte of markup, a hundred thousand rows. Nothing escapes painting; what cannot be drawn
// is reported once.
TEST_F(GridPaintTest, PaintingSessionOverAwkwardCells)
{
    vcl::RecordingAppServices services;
    vcl::ScopedAppServices scope(services);
    QTemporaryDir dir;
    // The space and the letter outside ASCII check that such a path survives in the markup and in
    // the message.
    const QString file = dir.filePath(QStringLiteral("bild ö.png"));
    ASSERT_TRUE(Showcase::Square(12, Qt::green).save(file));

    // This is the plain test grid in its usual form and not the PaintGrid with its border and
    // scroll bars taken away, as keys and clicks are meant to scroll it.
    TestGrid grid;
    grid.resize(640, 480);
    grid.show();
    auto painted = [&] {
        // grab() renders the widget through its paint event. The events that follow let anything
        // posted while painting happen before the next step.
        const QImage image = grid.grab().toImage();
        QCoreApplication::processEvents();
        return image;
    };
    EXPECT_FALSE(painted().isNull()) << "an empty grid";

    Showcase show;
    FillShowcase(grid, show);
    // The closing tag at the end is what makes the cell count as markup, so that the image is
    // loaded from the file.
    grid.SetCells(3, 2, QStringLiteral("<IMG src=\"file://%1\"> a picture file</B>").arg(file));
    // The plain text cell shows dark pixels of its text on the white cell.
    const QImage first = painted();
    const vcl::TRect plain = grid.CellRect(1, 1);
    int dark = 0;
    // Pixels darker than the middle grey are counted. A few could come from something other than
    // text, so more than 20 are required.
    for (int y = plain.Top; y < plain.Bottom; ++y)
        for (int x = plain.Left; x < plain.Right; ++x)
            dark += qGray(first.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20) << "the text is drawn";
    for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home}) {
        QTest::keyClick(&grid, Qt::Key(key));
        painted();
    }
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    painted();
    // The rectangle is taken after scrolling, since it has to be the cell's present place. The
    // click goes to the viewport and lands 5 pixels inside the cell, within the area where a check
    // box is drawn.
    const vcl::TRect check = grid.CellRect(1, 12);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(check.Left + 5, check.Top + 5));
    painted();
    // Up to this point the picture file exists and every cell can be drawn, so any message would
    // be an error.
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join(QLatin1Char('|')).toStdString();

    // Going back to the top brings the cell with the picture into view again; otherwise its
    // missing file might not be noticed in the next paints.
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    QFile::remove(file);
    painted();
    // The second paint is deliberate: the missing file must not be reported again.
    painted();
    EXPECT_EQ(services.Messages(), QStringList{QStringLiteral("Picture \"%1\" cannot be loaded.").arg(file)});

    // Eleven characters repeated 100000 times make a cell of 1.1 million characters.
    grid.SetCells(1, 1, QStringLiteral("<B>big</B> ").repeated(100000));
    grid.SetRowCount(100000);
    for (int key : {Qt::Key_PageDown, Qt::Key_End}) {
        QTest::keyClick(&grid, Qt::Key(key), Qt::ControlModifier);
        painted();
    }
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    painted();
    // The count is still the one message about the picture, so neither the huge cell nor the many
    // rows added another.
    EXPECT_EQ(services.Messages().size(), 1);
}

}  // namespace

// Printing: the page layout on a recording canvas at one pixel per tenth of a millimetre (so a
// drawn point is (x, -y) of the page), the entry points on the printer into PDF files.
#include "grid/testsupport/ZebGridTestSupport.h"

#include "grid/ZebGridPaint.h"

#include "platform/rtl/DateTime.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Printers.h"

#include <gtest/gtest.h>

#include <QPointF>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <set>

using namespace zebtest;

namespace {

using Op = vcl::TRecordingCanvas::Op;

// 8 x 16 units per character, one device pixel per unit; keeps the size in points of each text's font.
class PaperCanvas : public vcl::TRecordingCanvas {
public:
    // 254 pixels per inch are 10 per millimetre (25.4 mm to the inch), which makes a unit here a
    // tenth of a millimetre. A screen length of p pixels at 96 per inch becomes p * 254 / 96
    // units.
    int PixelsPerInch() const override { return 254; }
    // Keyed by the text alone: drawing the same text again replaces its size. Nothing here empties
    // the map, so after a second layout a text that was not redrawn still shows its old size.
    std::map<QString, int> points;

protected:
    void doText(int x, int y, const QString& text, bool opaque) override
    {
        points[text] = Font().Size();  // the canvas's font takes the size the device draws
        vcl::TRecordingCanvas::doText(x, y, text, opaque);
    }
};

// One laid-out page: its number and what was drawn on it.
struct Page {
    // The number that the print hands to OnPrintPage, or the one a test gives when it builds a
    // Page by hand.
    int number = 0;
    std::vector<Op> ops;
    QStringList Texts() const
    {
        QStringList texts;
        for (const Op& op : ops)
            if (op.kind == Op::Text)
                texts << op.text;
        return texts;
    }
    // Finds the first drawn text that equals the argument in full, spaces included: "Head " and
    // "Head" differ. The pointer leads into ops, so it holds only while the Page lives and ops
    // stays unchanged; without a match it is null.
    const Op* Text(const QString& text) const
    {
        for (const Op& op : ops)
            if (op.kind == Op::Text && op.text == text)
                return &op;
        return nullptr;
    }
    // Counts single line segments, so a frame drawn as a polyline adds 4.
    int Lines() const
    {
        return int(std::count_if(ops.begin(), ops.end(), [](const Op& op) { return op.kind == Op::Line; }));
    }
};

// The tests drive one grid through Pages(), which lays the whole grid out twice: once to count the
// pages, once to draw them on canvas_. The drawn operations are then cut up into one Page each,
// and the helpers below read back the rows and columns from the "c,r" texts.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Screen and print measure on canvases of their own with fixed character sizes, so the
        // expected widths and page breaks do not depend on the fonts installed on the machine.
        grid.SetMeasureCanvas(std::make_unique<vcl::TRecordingCanvas>());
        grid.SetPrintMeasureCanvas(std::make_unique<PaperCanvas>());
    }

    // cols x rows of "c,r" texts, no fixed cells.
    void Fill(int cols, int rows, int fixedCols = 0, int fixedRows = 0)
    {
        grid.SetColCount(cols);
        grid.SetRowCount(rows);
        grid.SetFixedCols(fixedCols);
        grid.SetFixedRows(fixedRows);
        // Named last, when the grid has its new size, so that the texts cover all its cells. Tests
        // that want other texts set them after Fill(), which would overwrite them.
        FillNamed(grid);
    }

    // Every page of the whole grid on a page of width x height, drawn as the preview draws.
    std::vector<Page> Pages(int width, int height)
    {
        grid.SetPrintPageRect({0, 0, width, height});
        // Columns and rows count from 0 and the range includes its last ones, hence the - 1.
        grid.SetPrintRange({0, 0, grid.ColCount() - 1, grid.RowCount() - 1});
        PaperCanvas counter;
        // The total is not known yet, so -1 goes in; the count that comes back is given to the
        // drawing pass below, which needs it for texts such as "1/3".
        const int total = grid.PrintPages(counter, TZebStringGrid::pmCountForPrint, -1);
        EXPECT_TRUE(counter.Ops().empty()) << "counting draws nothing";
        grid.SetPrintFromPage(1);
        // An upper bound beyond the page counts used here, so the from-to selection leaves no page
        // out.
        grid.SetPrintToPage(1000);
        std::vector<Page> pages;
        std::vector<std::size_t> starts;
        // A test's own handler is kept and called from the wrapper, so it still sees each page
        // while the wrapper notes where the page begins.
        auto user = grid.OnPrintPage;
        grid.OnPrintPage = [&](QObject* sender, vcl::TCanvas& canvas, int page, int w, int h) {
            // The index of the first operation of this page. It is taken before the test's handler
            // runs, so whatever that handler draws belongs to the page too.
            starts.push_back(canvas_.Ops().size());
            pages.push_back({page, {}});
            if (user)
                user(sender, canvas, page, w, h);
        };
        // Operations of an earlier call must go before the drawing pass, as the start indexes and
        // the slices below refer to this run alone.
        canvas_.Clear();
        const int laid = grid.PrintPages(canvas_, TZebStringGrid::pmPreviewPage, total);
        // The wrapper holds references to pages, starts and user, which end with this call; left
        // in place, the next print would write through dangling references.
        grid.OnPrintPage = user;
        EXPECT_EQ(laid, total);
        EXPECT_EQ(int(pages.size()), total);
        // A page's operations run from its own start to the start of the next page, and those of
        // the last page to the end of the recording. With starts 0 and 40 and 65 operations, the
        // pages get 0 to 39 and 40 to 64.
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : canvas_.Ops().size();
            pages[i].ops.assign(canvas_.Ops().begin() + long(starts[i]), canvas_.Ops().begin() + long(end));
        }
        return pages;
    }

public:
    TestGrid grid;
    PaperCanvas canvas_;
};

// The first column of each display row a page shows ("c,r" texts), in order.
std::vector<int> RowsOn(const Page& page, int col)
{
    // Gives the row numbers of the texts in column col, in drawing order: for col 0, "0,3" adds 3
    // and "1,3" is passed over. Duplicates stay in, so a row printed twice on a page would show.
    std::vector<int> rows;
    for (const QString& t : page.Texts()) {
        // Titles, dates and page numbers have no comma and drop out here. A caption with exactly
        // one comma would not: toInt() gives 0 for a part that is no number, so it would count as
        // column 0.
        const QStringList parts = t.split(QLatin1Char(','));
        if (parts.size() == 2 && parts[0].toInt() == col)
            rows.push_back(parts[1].toInt());
    }
    return rows;
}

// A set, since a column appears once for each row; only which columns share the page matters here,
// not their order.
std::set<int> ColsOn(const Page& page)
{
    std::set<int> cols;
    for (const QString& t : page.Texts()) {
        const QStringList parts = t.split(QLatin1Char(','));
        if (parts.size() == 2)
            cols.insert(parts[0].toInt());
    }
    return cols;
}

}  // namespace

// ---- Column widths and fitting

TEST_F(PrintTest, ColumnWidthsForEachFitMode)
{
    // Texts of 4, 9 and 2 characters: 32 + 8, 72 + 8 and 16 + 8 units with the indent "a".
    Fill(3, 1);
    // The widths come to 40 + 80 + 24 = 144. On a page of 420 the scale is (420 - 60) / 144 = 2.5,
    // on one of 132 it is (132 - 60) / 144 = 0.5.
    grid.SetCells(0, 0, "abcd");
    grid.SetCells(1, 0, "abcdefghi");
    grid.SetCells(2, 0, "ab");
    struct Case {
        TFitToPage fit;
        int pageWidth;
        bool customAllows;
        std::vector<int> widths;
    };
    // Spacing 20 per column; (pageWidth - 60) / 144 is the scale.
    const Case cases[] = {
        {fpNever, 420, true, {40, 80, 24}},   {fpAlways, 420, true, {100, 200, 60}},
        {fpGrow, 420, true, {100, 200, 60}},  {fpShrink, 420, true, {40, 80, 24}},
        {fpShrink, 132, true, {20, 40, 12}},  {fpGrow, 132, true, {40, 80, 24}},
        {fpCustom, 420, true, {80, 160, 48}}, {fpCustom, 420, false, {40, 80, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.fit));
        grid.PrintSettings().SetFitToPage(c.fit);
        // The handler is installed in each case and expects the computed 2.5, so a call in the
        // cases with a page of 132, where the scale is 0.5, would fail. It replaces the scale by
        // 2.0, giving 80, 160 and 48; when it does not allow the fit, the widths stay unscaled.
        grid.OnFitToPage = [&](QObject*, double& scale, bool& allow) {
            EXPECT_DOUBLE_EQ(scale, 2.5);
            scale = 2.0;
            allow = c.customAllows;
        };
        Pages(c.pageWidth, 2970);
        EXPECT_EQ((std::vector<int>{grid.PrintColWidth(0), grid.PrintColWidth(1), grid.PrintColWidth(2)}), c.widths);
    }
}

TEST_F(PrintTest, FontSizesOnThePage)
{
    // The print font at its size, scaled with the columns; header and footer fonts unscaled.
    Fill(2, 1);
    TPrintsettings& ps = grid.PrintSettings();
    ps.Font().SetSize(10);
    ps.HeaderFont().SetSize(14);
    ps.SetTitleText(QStringLiteral("Head"));
    ps.SetTitle(ppTopLeft);
    Pages(2100, 2970);
    EXPECT_EQ(canvas_.points[QStringLiteral("0,0")], 10);
    // The title is stored as "Head" but drawn with a space behind it, as items at the left are
    // joined in that way.
    EXPECT_EQ(canvas_.points[QStringLiteral("Head ")], 14);
    // The measuring canvas takes 8 x 16 units per character whatever the font, so the larger font
    // leaves the column width, and with it the scale, as it was.
    grid.OnGetCellPrintColor = [](QObject*, int, int col, vcl::TGridDrawState, vcl::TBrush&, vcl::TFont& font) {
        if (col == 1)
            font.SetSize(20);
    };
    ps.SetFitToPage(fpAlways);
    Pages(2 * 20 + 64 / 2, 2970);  // "0,0" and "1,0" are 24 + 8 wide: scale 0.5
    EXPECT_EQ(canvas_.points[QStringLiteral("0,0")], 5);
    // The size set by the handler is scaled too: 20 points at 0.5 give 10.
    EXPECT_EQ(canvas_.points[QStringLiteral("1,0")], 10);
    EXPECT_EQ(canvas_.points[QStringLiteral("Head ")], 14);
}

TEST_F(PrintTest, ColumnWidthsFromSettingsAndEvent)
{
    Fill(3, 2);
    grid.SetColWidths(1, 100);
    // Without automatic sizing a printed column takes its width from the screen column instead of
    // from its texts.
    grid.PrintSettings().SetNoAutoSize(true);
    Pages(2100, 2970);
    // 96 screen pixels are one inch, so the column is 254 units wide.
    EXPECT_EQ(grid.PrintColWidth(1), int(std::lround(96 * 254.0 / 96)));  // (100 - 4) screen pixels
    grid.PrintSettings().SetNoAutoSize(false);
    grid.PrintSettings().SetUseFixedWidth(true);
    grid.PrintSettings().SetFixedWidth(333);
    // The handler is asked after the fixed width has been applied and has the last word: column 2
    // ends at 50, the others keep 333.
    grid.OnPrintSetColumnWidth = [](QObject*, int col, int& width) {
        if (col == 2)
            width = 50;
    };
    const std::vector<Page> pages = Pages(2100, 2970);
    EXPECT_EQ(grid.PrintColWidth(0), 333);
    EXPECT_EQ(grid.PrintColWidth(2), 50);
    // No spacing with fixed widths: the columns touch.
    EXPECT_EQ(grid.GetPrintColOffset(1) - grid.GetPrintColOffset(0), 333);
}

// A column that fits on no page is still printed, alone, and the columns before and after it go to
// pages of their own.
TEST_F(PrintTest, AColumnWiderThanThePageGetsABandOfItsOwn)
{
    Fill(3, 1);
    grid.SetCells(1, 0, QString(60, QLatin1Char('w')));  // 488 units
    const std::vector<Page> pages = Pages(300, 2970);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(ColsOn(pages[0]), (std::set<int>{0}));
    // This text has no comma, so ColsOn() cannot see it; it is looked for by a piece of itself
    // instead.
    EXPECT_EQ(pages[1].Texts().filter(QStringLiteral("www")).size(), 1);
    EXPECT_EQ(ColsOn(pages[2]), (std::set<int>{2}));
}

// ---- Bands and page breaks

TEST_F(PrintTest, BandsAndBreaksWithRepeatedFixedRowsAndColumns)
{
    // Columns 32 + 8 + 20 = 60 units each; rows 16 + 2 + 4 = 22 units; 11 rows fit over the
    // footer (16 + 2) of a page 260 units high.
    struct Case {
        bool repeatRows, repeatCols;
        // Empty for a page that does not show column 0, since the rows are read from that column
        // alone.
        std::vector<std::vector<int>> firstRows;  // column-0 rows of each page, or of the band's first column
        std::vector<std::set<int>> cols;
    };
    // The widest texts, such as "0,10", have 4 characters, which gives the 32. Three columns of 60
    // fit in 190 units, the other two make a second band. All rows of a band are printed before
    // the next band begins, so the pages run: band 1 rows 0 to 10, band 1 the rest, then the same
    // for band 2.
    const Case cases[] = {
        {false,
         false,
         {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {11, 12, 13, 14}, {}, {}},
         {{0, 1, 2}, {0, 1, 2}, {3, 4}, {3, 4}}},
        {true,
         false,
         {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 11, 12, 13, 14}, {}, {}},
         {{0, 1, 2}, {0, 1, 2}, {3, 4}, {3, 4}}},
        {true,
         true,
         {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
          {0, 11, 12, 13, 14},
          {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
          {0, 11, 12, 13, 14}},
         {{0, 1, 2}, {0, 1, 2}, {0, 3, 4}, {0, 3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.repeatRows << c.repeatCols);
        // With one fixed row repeated, page 2 carries row 0 and then 11 to 14; its 5 rows still
        // leave room, so the page count is 4 in all three cases.
        Fill(5, 15, 1, 1);
        grid.PrintSettings().SetRepeatFixedRows(c.repeatRows);
        grid.PrintSettings().SetRepeatFixedCols(c.repeatCols);
        const std::vector<Page> pages = Pages(190, 260);
        ASSERT_EQ(pages.size(), 4u);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(RowsOn(pages[p], 0), c.firstRows[p]);
            EXPECT_EQ(ColsOn(pages[p]), c.cols[p]);
        }
    }
}

TEST_F(PrintTest, RangeBelowTheFixedRowsGetsThemOnItsFirstPage)
{
    Fill(2, 20, 0, 2);
    grid.PrintSettings().SetRepeatFixedRows(true);
    grid.SetPrintPageRect({0, 0, 2100, 2970});
    // Columns 0 to 1 and rows 5 to 8, which leaves the fixed rows 0 and 1 outside the range.
    grid.SetPrintRange({0, 5, 1, 8});
    grid.SetPrintFromPage(1);
    grid.SetPrintToPage(1);
    canvas_.Clear();
    EXPECT_EQ(grid.PrintPages(canvas_, TZebStringGrid::pmPreviewPage, 1), 1);
    // Put together by hand because Pages() would set the range back to the whole grid.
    Page page{1, canvas_.Ops()};
    EXPECT_EQ(RowsOn(page, 0), (std::vector<int>{0, 1, 5, 6, 7, 8}));
}

TEST_F(PrintTest, PrintNewPageForcesBreaks)
{
    Fill(1, 6);
    std::vector<int> asked;
    int breakAfter = 2;
    // The row passed in is the one that would be printed next, and newpage arrives as false. Both
    // passes of Pages() ask, so the answer has to depend on the row alone, or the counted and the
    // drawn pages would differ.
    grid.OnPrintNewPage = [&](QObject*, int row, bool& newpage) {
        asked.push_back(row);
        EXPECT_FALSE(newpage);
        newpage = row == breakAfter;
    };
    std::vector<Page> pages = Pages(2100, 2970);
    ASSERT_EQ(pages.size(), 2u);
    // The break is asked for at next row 2, so row 2 opens the second page.
    EXPECT_EQ(RowsOn(pages[0], 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(RowsOn(pages[1], 0), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(asked.front(), 1);  // the next row, after each printed row
    // A break asked for after the last row leaves one more, empty page.
    breakAfter = 6;
    // With 6 rows numbered 0 to 5, the question after the last one carries 6, one past the end; a
    // true answer there still opens a page.
    pages = Pages(2100, 2970);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(RowsOn(pages[1], 0).empty());
}

// ---- Header, footer and page numbers

TEST_F(PrintTest, PageNumberTexts)
{
    struct Case {
        int cols, rows, pageWidth, pageHeight;
        QString sep;
        QStringList numbers;
    };
    // 11 rows fit on a page 260 high, so 24 rows make 11 + 11 + 2. A single page shows no total,
    // and an empty separator leaves the total out. With several bands the number is page within
    // the band, then band: 14 rows and 4 columns, two to a band, give 1-1, 2-1, 1-2, 2-2.
    const Case cases[] = {
        {1, 24, 2100, 260, QStringLiteral("/"), {"1/3", "2/3", "3/3"}},
        {1, 3, 2100, 2970, QStringLiteral("/"), {"1"}},
        {1, 24, 2100, 260, QString(), {"1", "2", "3"}},
        {4, 14, 130, 260, QStringLiteral("/"), {"1-1", "2-1", "1-2", "2-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers.join(' ').toStdString());
        Fill(c.cols, c.rows);
        grid.PrintSettings().SetPageNr(ppBottomRight);
        grid.PrintSettings().SetPageNumSep(c.sep);
        grid.PrintSettings().SetPagePrefix(QStringLiteral("page"));
        const std::vector<Page> pages = Pages(c.pageWidth, c.pageHeight);
        QStringList numbers;
        // From each text holding the prefix, the four letters and the character after them are cut
        // off, and the spaces around the rest trimmed, so only the number is compared.
        for (const Page& page : pages)
            for (const QString& t : page.Texts())
                if (t.contains(QLatin1String("page")))
                    numbers << t.trimmed().mid(5).trimmed();
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(PrintTest, HeaderAndFooterItemsAtAllSixPositions)
{
    // A fixed clock lets the whole text be compared letter by letter. Day 4 and month 3 differ, so
    // "04/03/2026" also shows that the day comes first.
    rtl::ScopedClock clock(rtl::EncodeDate(2026, 3, 4) + rtl::EncodeTime(9, 5, 0, 0));
    Fill(1, 1);
    TPrintsettings& ps = grid.PrintSettings();
    ps.SetHeaderSize(100);
    ps.SetFooterSize(50);
    ps.SetLeftSize(30);
    ps.SetRightSize(40);
    ps.SetTitleText(QStringLiteral("Title"));
    struct Case {
        TPrintPosition at;
        int x, y;  // of a text of n characters: left x, right page - 8n - 40 - 20, centre (page - 8n) / 2
    };
    // Page 1000 x 2000; header text at y = -100; footer text at -2000 + 50 + 16 + 2.
    for (TPrintPosition at : {ppTopLeft, ppTopRight, ppTopCenter, ppBottomLeft, ppBottomRight, ppBottomCenter}) {
        SCOPED_TRACE(int(at));
        // All four items go to the same position, so that their joining is tested. The order of
        // these calls is not the order on the page.
        ps.SetTime(at);
        ps.SetDate(at);
        ps.SetPageNr(at);
        ps.SetTitle(at);
        const std::vector<Page> pages = Pages(1000, 2000);
        ASSERT_EQ(pages.size(), 1u);
        const bool left = at == ppTopLeft || at == ppBottomLeft;
        // Items in the order time, date, page number, title: in front at the left, behind elsewhere.
        const QString text =
            left ? QStringLiteral("Title  1  04/03/2026 09:05 ") : QStringLiteral(" 09:05 04/03/2026  1  Title");
        const Op* op = pages[0].Text(text);
        ASSERT_NE(op, nullptr) << pages[0].Texts().join('|').toStdString();
        const int w = int(text.size()) * 8;
        // Both texts have 27 characters, so w = 216: x is 30 at the left, 1000 - 216 - 60 = 724 at
        // the right and (1000 - 216) / 2 = 392 in the centre.
        const int x = left ? 30 : (at == ppTopRight || at == ppBottomRight) ? 1000 - w - 40 - 20 : (1000 - w) / 2;
        const bool top = at == ppTopLeft || at == ppTopRight || at == ppTopCenter;
        EXPECT_EQ(op->rect.Left, x);
        // A header text starts at the header size, 100; a footer text starts at 2000 - 50 - 18 =
        // 1932.
        EXPECT_EQ(op->rect.Top, top ? 100 : 2000 - 50 - 16 - 2);
    }
}

TEST_F(PrintTest, TitleLinesBelowTheHeaderText)
{
    Fill(1, 1);
    TPrintsettings& ps = grid.PrintSettings();
    ps.SetTitleLines({"First", "Second", "Third"});
    ps.SetTitle(ppTopLeft);
    ps.SetHeaderSize(100);
    ps.SetLeftSize(10);
    const std::vector<Page> pages = Pages(1000, 2000);
    // Only the first title line is joined like the other header items and gets the trailing space;
    // the lines after it are drawn as they are, each 16 units lower.
    const Op* first = pages[0].Text(QStringLiteral("First "));
    const Op* second = pages[0].Text(QStringLiteral("Second"));
    const Op* third = pages[0].Text(QStringLiteral("Third"));
    ASSERT_TRUE(first && second && third) << pages[0].Texts().join('|').toStdString();
    EXPECT_EQ(first->rect.TopLeft(), vcl::Point(10, 100));
    EXPECT_EQ(second->rect.TopLeft(), vcl::Point(10, 116));
    EXPECT_EQ(third->rect.TopLeft(), vcl::Point(10, 132));
    // The table starts below all three: header height = gap + line + size + 2 lines.
    const Op* cell = pages[0].Text(QStringLiteral("0,0"));
    ASSERT_TRUE(cell);
    // The third line starts at 132 and is 16 high, so a cell at 148 or above would run into the
    // title.
    EXPECT_GT(cell->rect.Top, 132 + 16);
}

// ---- Borders, colours, cell kinds

TEST_F(PrintTest, BorderStyles)
{
    // 2 columns x 2 rows on one page: row rules (one per row), bottom rule, vertical rules
    // (3 edges), frame (a polyline of 4 lines).
    struct Case {
        TPrintBorders borders;
        int lines;
    };
    // The sums follow the order rules, bottom rule, edges, frame. pbDouble draws as many lines as
    // pbSingle, so this count does not tell them apart. pbCustom draws none here because no
    // handler supplies borders.
    const Case cases[] = {
        {pbNoborder, 0},           {pbSingle, 2 + 1 + 3},           {pbDouble, 2 + 1 + 3},
        {pbVertical, 3},           {pbHorizontal, 2 + 1},           {pbAround, 4},
        {pbAroundVertical, 4 + 3}, {pbAroundHorizontal, 2 + 4 + 1}, {pbCustom, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.borders));
        Fill(2, 2);
        grid.PrintSettings().SetBorders(c.borders);
        const std::vector<Page> pages = Pages(2100, 2970);
        EXPECT_EQ(pages[0].Lines(), c.lines);
    }
}

TEST_F(PrintTest, CellColoursAndBordersFromTheEvents)
{
    Fill(3, 2);
    grid.HideColumn(1);  // display column 1 is real column 2
    std::vector<std::pair<int, int>> colourAsked, borderAsked;
    // The handlers get real column numbers, so the second printed column arrives as 2, not 1.
    grid.OnGetCellPrintColor = [&](QObject*, int row, int col, vcl::TGridDrawState, vcl::TBrush& brush,
                                   vcl::TFont& font) {
        colourAsked.push_back({col, row});
        // The font comes in black for each cell: the blue given to one cell must not carry over to
        // the next call.
        EXPECT_EQ(font.Color(), vcl::clBlack);
        if (col == 2 && row == 1) {
            brush.SetColor(vcl::clRed);
            font.SetColor(vcl::clBlue);
        }
    };
    // The set returned decides which edges are ruled. Only cell 2,1 gets a left and a bottom edge,
    // so the page holds two lines in all.
    grid.OnGetCellPrintBorder = [&](QObject*, int row, int col, vcl::TPen& pen, TCellBorders& borders) {
        borderAsked.push_back({col, row});
        if (col == 2 && row == 1) {
            pen.SetWidth(4);
            borders = {cbLeft, cbBottom};
        }
    };
    const std::vector<Page> pages = Pages(2100, 2970);
    const Op* text = pages[0].Text(QStringLiteral("2,1"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->color, vcl::clBlue);
    EXPECT_EQ(pages[0].Text(QStringLiteral("0,1"))->color, vcl::clBlack);
    // The red box is the cell's, and the two edges are ruled on it.
    const int left = grid.GetPrintColOffset(1), right = grid.GetPrintColOffset(2);
    auto fill = std::find_if(pages[0].ops.begin(), pages[0].ops.end(),
                             [](const Op& op) { return op.kind == Op::Fill && op.color == vcl::clRed; });
    ASSERT_NE(fill, pages[0].ops.end());
    EXPECT_EQ(fill->rect.Left, left);
    EXPECT_EQ(fill->rect.Right, right);
    EXPECT_EQ(pages[0].Lines(), 2);
    // Once over both passes of Pages(): the counting pass does not ask for borders.
    EXPECT_TRUE(std::count(borderAsked.begin(), borderAsked.end(), std::make_pair(2, 1)) == 1);
    EXPECT_TRUE(std::count(colourAsked.begin(), colourAsked.end(), std::make_pair(1, 1)) == 0)
        << "hidden real column 1 is not printed";
}

TEST_F(PrintTest, CellKinds)
{
    Fill(1, 6);
    grid.SetEnableGraphics(true);
    grid.SetMultilinecells(true);
    grid.SetCells(0, 0, QStringLiteral("{\\rtf1\\ansi Rich \\b bold\\b0}"));
    grid.SetCells(0, 1, QStringLiteral("<B>Tess</B>mark"));
    grid.SetCells(0, 2, QStringLiteral("up"));
    // The angle is given in degrees while the recorded font orientation is in tenths of a degree,
    // so 90 comes back as 900.
    grid.AddRotatedText(0, 2, 90, QStringLiteral("up"));
    grid.SetCells(0, 3, QStringLiteral("one\rtwo"));
    grid.SetCells(0, 4, QStringLiteral("checked"));
    grid.AddCellCheckBox(0, 4, true, false);
    vcl::TBitmap bitmap(30, 20);
    grid.SetCells(0, 5, QStringLiteral("pic"));
    grid.AddCellBitmap(0, 5, &bitmap, false, 0, 0);
    grid.PrintSettings().SetPrintGraphics(true);
    const std::vector<Page> pages = Pages(2100, 2970);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<Op>& ops = pages[0].ops;
    auto has = [&](auto pred) { return std::find_if(ops.begin(), ops.end(), pred) != ops.end(); };
    // A rich text cell is drawn as a document, not as a text; its recorded text is free of control
    // words.
    EXPECT_TRUE(has([](const Op& op) { return op.kind == Op::Document && op.text.contains("Rich bold"); }));
    const Op* bold = pages[0].Text(QStringLiteral("Tess"));
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold->style.Contains(vcl::fsBold));
    EXPECT_TRUE(pages[0].Text(QStringLiteral("mark")));
    const Op* up = pages[0].Text(QStringLiteral("up"));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->orientation, 900);
    // Two lines, the second (16 + 2) lower.
    const Op *one = pages[0].Text(QStringLiteral("one")), *two = pages[0].Text(QStringLiteral("two"));
    ASSERT_TRUE(one && two);
    EXPECT_EQ(two->rect.Top - one->rect.Top, 18);
    EXPECT_EQ(one->rect.Left, two->rect.Left);
    // The check box at screen size in tenths of a millimetre (15 pixels = 40 units), the text after it.
    auto box = std::find_if(ops.begin(), ops.end(), [](const Op& op) { return op.kind == Op::FrameControl; });
    ASSERT_NE(box, ops.end());
    // 15 * 254 / 96 = 39.7, rounded to 40.
    EXPECT_EQ(box->rect.Width(), 40);
    EXPECT_TRUE(box->state & vcl::DFCS_CHECKED);
    EXPECT_GE(pages[0].Text(QStringLiteral("checked"))->rect.Left, box->rect.Right);
    auto image = std::find_if(ops.begin(), ops.end(), [](const Op& op) { return op.kind == Op::Image; });
    ASSERT_NE(image, ops.end());
    // 30 * 254 / 96 = 79.4 and, for the height, 20 * 254 / 96 = 52.9, rounded to 79 and 53.
    EXPECT_EQ(image->rect.Width(), 79);  // 30 pixels
    EXPECT_EQ(image->rect.Height(), 53);
}

TEST_F(PrintTest, RotatedTextTurnsBackForPrintersThatAskForIt)
{
    Fill(1, 1);
    grid.SetEnableGraphics(true);
    grid.AddRotatedText(0, 0, 45, QStringLiteral("turned"));
    struct Case {
        TZebStringGrid::TPrintMode mode;
        bool adapt;
        int caps;
        int orientation;
    };
    // The angle changes sign only when all three hold: a real print, adapting switched on, and a
    // printer reporting 90. Each of the other cases breaks one of them and keeps 450.
    const Case cases[] = {{TZebStringGrid::pmPreviewPage, true, 90, 450},
                          {TZebStringGrid::pmPrint, false, 90, 450},
                          {TZebStringGrid::pmPrint, true, 90, -450},
                          {TZebStringGrid::pmPrint, true, 270, 450}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << c.adapt << c.caps);
        grid.SetAdaptRotatedPrint(c.adapt);
        vcl::Printer().SetOrientationCaps(c.caps);
        grid.SetPrintPageRect({0, 0, 2100, 2970});
        grid.SetPrintRange({0, 0, 0, 0});
        canvas_.Clear();
        grid.PrintPages(canvas_, c.mode, 1);
        const Page page{1, canvas_.Ops()};
        const Op* text = page.Text(QStringLiteral("turned"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->orientation, c.orientation);
    }
    // The printer is shared by the whole program and not owned by the fixture, so the value goes
    // back to 90 for the tests that follow.
    vcl::Printer().SetOrientationCaps(90);
}

// The corners of a text drawn at its origin and turned by its font's orientation, on the
// device (y downward; a positive orientation turns the line up from its origin).
std::vector<QPointF> TurnedCorners(const Op& op)
{
    // Orientation turns anticlockwise, but with y downward a positive angle in the formula below
    // turns clockwise, hence the minus. At 900, the end of a text of width 88 lands at (Left, Top
    // - 88), straight above its origin.
    const double a = -op.orientation / 10.0 * M_PI / 180.0;
    const double w = op.rect.Width(), h = op.rect.Height();
    std::vector<QPointF> corners;
    for (const QPointF& p : {QPointF(0, 0), QPointF(w, 0), QPointF(0, h), QPointF(w, h)})
        corners.emplace_back(op.rect.Left + p.x() * std::cos(a) - p.y() * std::sin(a),
                             op.rect.Top + p.x() * std::sin(a) + p.y() * std::cos(a));
    return corners;
}

TEST_F(PrintTest, TurnedTextLiesWholeInItsCellWhicheverWayItTurns)
{
    // Wide cells and a tall row, so that every caption fits in its cell at every angle.
    Fill(3, 2);
    grid.SetEnableGraphics(true);
    grid.PrintSettings().SetFitToPage(fpNever);
    // One angle per cell, by row and then column. They reach into all four quadrants, and in each
    // a different corner of the text comes to lie at the top or at the left of the cell.
    const int angles[2][3] = {{90, 45, 135}, {30, 300, 225}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            grid.SetCells(c, r, QStringLiteral("Multi Image"));
            grid.AddRotatedText(c, r, std::int16_t(angles[r][c]), QStringLiteral("Multi Image"));
        }
    struct Case {
        TZebStringGrid::TPrintMode mode;
        bool adapt;
        int caps;
        bool turnedBack;
    };
    const Case cases[] = {{TZebStringGrid::pmPreviewPage, true, 90, false},
                          {TZebStringGrid::pmPrint, false, 90, false},
                          {TZebStringGrid::pmPrint, true, 90, true},
                          {TZebStringGrid::pmPrint, true, 270, false}};
    for (TVAlignment valign : {vtaCenter, vtaTop, vtaBottom})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " adapt " << c.adapt << " caps " << c.caps
                                            << " valign " << int(valign));
            grid.SetVAlignment(valign);
            grid.SetAdaptRotatedPrint(c.adapt);
            vcl::Printer().SetOrientationCaps(c.caps);
            grid.SetPrintPageRect({0, 0, 2100, 2970});
            grid.SetPrintRange({0, 0, 2, 1});
            grid.SetPrintFromPage(1);
            grid.SetPrintToPage(1);
            canvas_.Clear();
            grid.PrintPages(canvas_, c.mode, 1);
            int turned = 0;
            for (const Op& op : canvas_.Ops()) {
                if (op.kind != Op::Text || op.text != QStringLiteral("Multi Image"))
                    continue;
                ++turned;
                // The corners are checked against the clip rectangle, which stands for the cell,
                // so the text has to be drawn clipped for the check to mean anything.
                ASSERT_TRUE(op.clipped);
                EXPECT_NE(op.orientation, 0);
                // Turning back negates the angle, so the sign alone tells it, for angles beyond
                // 180 as well.
                EXPECT_EQ(op.orientation < 0, c.turnedBack);
                for (const QPointF& p : TurnedCorners(op)) {
                    // Within the cell, give or take the units the extents lose to truncation.
                    EXPECT_GE(p.x(), op.clip.Left - 2) << op.orientation;
                    EXPECT_LE(p.x(), op.clip.Right + 2) << op.orientation;
                    EXPECT_GE(p.y(), op.clip.Top - 2) << op.orientation;
                    EXPECT_LE(p.y(), op.clip.Bottom + 2) << op.orientation;
                }
            }
            // One for each of the 3 x 2 cells; without this count, a print that drew no caption
            // would pass the loop above.
            EXPECT_EQ(turned, 6);
        }
    vcl::Printer().SetOrientationCaps(90);
}

TEST_F(PrintTest, WordWrappedCellsInTheColumnWidth)
{
    Fill(1, 1);
    grid.SetWordWrap(true);
    // 56 * 254 / 96 = 148, and 148 / 8 = 18 whole characters. "alpha beta gamma" has 16 and fits;
    // with " delta" it would have 22.
    grid.SetColWidths(0, 60);  // (60 - 4) screen pixels = 148 units: 18 characters
    grid.SetCells(0, 0, QStringLiteral("alpha beta gamma delta epsilon"));
    grid.PrintSettings().SetNoAutoSize(true);
    const std::vector<Page> pages = Pages(2100, 2970);
    const QStringList texts = pages[0].Texts();
    // The first line may also break one word earlier, so both forms are accepted; what must hold
    // is that the text is split into at least two.
    EXPECT_TRUE(texts.contains(QStringLiteral("alpha beta gamma")) || texts.contains(QStringLiteral("alpha beta")))
        << texts.join('|').toStdString();
    EXPECT_GE(texts.size(), 2);
}

TEST_F(PrintTest, VerticallyCentredTextOnTheUpwardPage)
{
    Fill(2, 1);
    grid.SetMultilinecells(true);
    grid.SetCells(1, 0, QStringLiteral("a\rb\rc"));  // the row is three lines high
    grid.SetVAlignment(vtaCenter);
    const std::vector<Page> pages = Pages(2100, 2970);
    const Op* text = pages[0].Text(QStringLiteral("0,0"));
    ASSERT_TRUE(text);
    // Row gap 3 * 16 / 8 = 6; F = 48, box 48 + 6 + 12 = 66 from the top at 0: text centred.
    EXPECT_EQ(text->rect.Top, (66 - 16) / 2);
}

TEST(PrintUnits, FontHeightAndLineCounts)
{
    TestGrid grid;
    // Points are 1/72 inch, so 10 points are 10 * 254 / 72 = 35.3 units and 8 points are 28.2. The
    // negative sign follows the Windows convention for a font height that means the characters,
    // not the line.
    EXPECT_EQ(grid.PrintFontHeight(10), -35);
    EXPECT_EQ(grid.PrintFontHeight(8), -28);
    grid.SetColCount(3);
    grid.SetRowCount(3);
    // A lone \r and the pair \r\n each break the line once, so this cell has 3 lines, not 4.
    grid.SetCells(2, 1, QStringLiteral("a\rb\r\nc"));
    // Hiding a column moves the tall cell to display column 1; its lines must still be found,
    // which fails if display and real columns are mixed up.
    grid.HideColumn(1);
    grid.SetMultilinecells(false);
    EXPECT_EQ(grid.MaxCellLines(), 1);
    grid.SetMultilinecells(true);
    EXPECT_EQ(grid.MaxCellLines(), 3);
    EXPECT_EQ(grid.MaxRowLines(1), 3);
    EXPECT_EQ(grid.MaxRowLines(0), 1);
}

// ---- The preview shows the print's pages

TEST_F(PrintTest, PreviewDrawsThePagesThePrintLaysOut)
{
    struct Case {
        int cols, rows, fixed;
        bool repeat;
        TFitToPage fit;
    };
    const Case cases[] = {{4, 300, 1, true, fpNever},
                          {40, 120, 1, true, fpNever},
                          {40, 120, 0, false, fpShrink},
                          {1, 1, 0, false, fpNever}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows);
        Fill(c.cols, c.rows, c.fixed, c.fixed);
        grid.PrintSettings().SetRepeatFixedRows(c.repeat);
        grid.PrintSettings().SetRepeatFixedCols(c.repeat);
        grid.PrintSettings().SetFitToPage(c.fit);
        // The pages as printed on the printer's paper.
        const vcl::TRect paper = grid.PrinterPaperRect();
        const std::vector<Page> printed = Pages(paper.Right, paper.Bottom);
        // Each preview page in a window of a third of the paper's size.
        vcl::TRecordingCanvas window;
        const vcl::TRect display{0, 0, paper.Right / 3, paper.Bottom / 3};
        // Goes one page beyond the end on purpose: the page count must stay right there while
        // nothing is drawn.
        for (int p = 1; p <= int(printed.size()) + 1; ++p) {
            SCOPED_TRACE(p);
            grid.SetPreviewPage(p);
            window.Clear();
            grid.PrintPreview(window, display);
            EXPECT_EQ(grid.PrintPageCount(), int(printed.size()));
            Page shown{p, window.Ops()};
            if (p > int(printed.size())) {
                EXPECT_TRUE(shown.Texts().isEmpty()) << "a page after the last draws nothing";
                continue;
            }
            // Only texts and their order are compared, since the window is a third of the paper
            // and positions differ by that scale.
            EXPECT_EQ(shown.Texts(), printed[std::size_t(p) - 1].Texts());
        }
    }
}

// Paging through a preview measures one page's cells; a change to the grid or to the page
// settings lays the pages out again, and the pages follow the change.
TEST_F(PrintTest, PreviewLaysThePagesOutOnceUntilSomethingChanges)
{
    struct CountingPaper : PaperCanvas {
        long long measured = 0;
        vcl::TSize doTextExtent(const QString& text) override
        {
            // Adds one for each call on top of the characters, so measuring an empty text counts
            // as work too.
            measured += text.size() + 1;
            return PaperCanvas::doTextExtent(text);
        }
    };
    auto owned = std::make_unique<CountingPaper>();
    // Taken before the canvas moves into the grid, which owns it from then on; the reference is
    // good as long as the grid keeps this canvas.
    CountingPaper& paper = *owned;
    grid.SetPrintMeasureCanvas(std::move(owned));
    Fill(4, 2000);
    vcl::TRecordingCanvas window;
    // Shows one page and returns how much was measured for it. The counter starts from zero each
    // time, so the result tells a full layout from a page drawn out of the kept one.
    auto preview = [&](int page) {
        paper.measured = 0;
        window.Clear();
        grid.SetPreviewPage(page);
        grid.PrintPreview(window, {0, 0, 700, 990});
        return paper.measured;
    };
    const long long first = preview(1);
    const int pages = grid.PrintPageCount();
    ASSERT_GT(pages, 10);
    // Goes back to page 1, forward, to the last page and back again, so the kept layout has to
    // serve pages in any order.
    for (int page : {1, 2, 3, pages, 5}) {
        SCOPED_TRACE(page);
        EXPECT_LT(preview(page) * 4, first) << "one page measured, not the whole print";
        EXPECT_EQ(grid.PrintPageCount(), pages);
    }
    struct Change {
        const char* what;
        std::function<void()> make;
        // False means that the page count is not checked, only that the pages were laid out again.
        bool morePages;
    };
    const Change changes[] = {
        {"more rows", [&] { Fill(4, 3000); }, true},
        {"a cell of four hundred lines",
         [&] {
             grid.SetMultilinecells(true);
             // The preview is on page 2, yet a cell in row 1000 has to count, as its height pushes
             // the rows below it onto further pages.
             grid.SetCells(1, 1000, QStringLiteral("x\r\n").repeated(400));
         },
         true},
        {"a larger font", [&] { grid.PrintSettings().Font().SetSize(20); }, false},
        {"a margin", [&] { grid.PrintSettings().SetLeftSize(150); }, false},
        {"the title lines",
         [&] {
             grid.PrintSettings().SetTitle(ppTopCenter);
             grid.PrintSettings().TitleLines() << QStringLiteral("a") << QStringLiteral("b");
         },
         false},
    };
    // The changes pile up on the same grid, so the page count to compare with is read anew before
    // each one.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const int before = grid.PrintPageCount();
        // Brings the layout up to date first, so that the measuring after the change is due to
        // that change alone.
        preview(2);
        c.make();
        EXPECT_GT(preview(2), first / 2) << "laid out again";
        if (c.morePages) {
            EXPECT_GT(grid.PrintPageCount(), before);
        }
        // After the new layout the next page must be cheap again: the change is laid out once, not
        // for each page shown.
        EXPECT_LT(preview(3) * 4, first);
    }
}

// A print handler that answers otherwise than it did lays the pages out again: the preview
// shows the pages a fresh layout makes, and goes back when the answer does.
TEST_F(PrintTest, PreviewFollowsWhatThePrintHandlersAnswer)
{
    // Text as high as its font, so that a font's size shows in the layout.
    struct SizedPaper : PaperCanvas {
        vcl::TSize doTextExtent(const QString& text) override
        {
            // Font heights can be negative, so the size is taken without its sign. A height of 35
            // makes "0,0" 3 * 35 / 2 = 52 units wide and 35 high.
            const int height = std::abs(Font().Height());
            return {int(text.size()) * height / 2, height};
        }
    };
    grid.SetPrintMeasureCanvas(std::make_unique<SizedPaper>());
    Fill(4, 400);
    // The handlers read this by reference. Flipping it changes their answers while grid, settings
    // and handlers stay the same, so the preview can find out only by asking them again.
    int answer = 0;
    struct Case {
        const char* what;
        std::function<void()> install;
    };
    const Case cases[] = {
        {"a larger cell font",
         [&] {
             grid.OnGetCellPrintColor = [&](QObject*, int, int, vcl::TGridDrawState, vcl::TBrush&, vcl::TFont& font) {
                 // The larger font makes the texts taller on SizedPaper, and so the rows; on the
                 // plain PaperCanvas the layout would not move.
                 font.SetSize(answer ? 14 : 10);
             };
         }},
        {"taller rows",
         [&] { grid.OnPrintSetRowHeight = [&](QObject*, int, int& height) { height = answer ? 60 : 40; }; }},
        {"wider columns",
         [&] { grid.OnPrintSetColumnWidth = [&](QObject*, int, int& width) { width = answer ? 900 : 300; }; }},
        {"page breaks",
         [&] { grid.OnPrintNewPage = [&](QObject*, int next, bool& newpage) { newpage = answer && next % 20 == 0; }; }},
        {"the fit",
         [&] {
             grid.PrintSettings().SetFitToPage(fpCustom);
             // The scale is left as computed; the answer only decides whether it is applied or the
             // columns stay unscaled.
             grid.OnFitToPage = [&](QObject*, double&, bool& allow) { allow = answer != 0; };
         }},
    };
    vcl::TRecordingCanvas window;
    auto preview = [&] {
        window.Clear();
        grid.SetPreviewPage(2);
        grid.PrintPreview(window, {0, 0, 700, 990});
        return grid.PrintPageCount();
    };
    // The page count to compare with: a counting pass over the whole grid on the printer's paper,
    // made directly and without going through the preview. It sets the grid's page rectangle and
    // range as it goes.
    auto fresh = [&] {
        grid.SetPrintPageRect(grid.PrinterPaperRect());
        grid.SetPrintRange({0, 0, grid.ColCount() - 1, grid.RowCount() - 1});
        SizedPaper counter;
        return grid.PrintPages(counter, TZebStringGrid::pmCountForPrint, -1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The handlers of the previous case are removed, and the fit reset below, so that each
        // case changes the pages by its own answer alone.
        grid.OnGetCellPrintColor = nullptr;
        grid.OnPrintSetRowHeight = nullptr;
        grid.OnPrintSetColumnWidth = nullptr;
        grid.OnPrintNewPage = nullptr;
        grid.OnFitToPage = nullptr;
        grid.PrintSettings().SetFitToPage(fpNever);
        answer = 0;
        c.install();
        const int before = preview();
        EXPECT_EQ(before, fresh());
        answer = 1;
        // Counted before the preview is drawn again, and required to differ, as otherwise an
        // outdated preview would pass the next check.
        const int changed = fresh();
        EXPECT_NE(changed, before) << "the answer changes the pages";
        EXPECT_EQ(preview(), changed);
        answer = 0;
        // The layout made for the other answer must not stay either: with the old answer back, so
        // is the old page count.
        EXPECT_EQ(preview(), before);
    }
}

TEST_F(PrintTest, EmptyGridPreviewsOneEmptyPage)
{
    grid.SetColCount(0);
    grid.SetRowCount(0);
    grid.PrintSettings().SetPageNr(ppBottomCenter);
    vcl::TRecordingCanvas window;
    grid.SetPreviewPage(1);
    // A grid without cells still makes one page, so the footer with its page number is drawn and
    // is the only text on it.
    EXPECT_EQ(grid.PrintPreview(window, {0, 0, 300, 400}), 1);
    EXPECT_EQ(grid.PrintPageCount(), 1);
    EXPECT_EQ(Page({1, window.Ops()}).Texts(), QStringList{QStringLiteral("  1 ")});
}

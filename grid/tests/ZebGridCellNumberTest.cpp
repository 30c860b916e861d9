// A cell's number is read one way by every part of the grid that reads one: typed access (and
// the spin editor's fill through it), data-image painting, the series of the smart paste,
// sorting and the filter's comparisons. Each text of the table goes through every one of them.
#include "grid/testsupport/ZebGridTestSupport.h"

#include "grid/ZebUtil.h"

#include "platform/vcl/AppServices.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ImgList.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdint>
#include <optional>

using namespace zebgrid;

namespace {

using namespace zebtest;

struct NumberCase {
    const char* text;
    std::optional<std::int64_t> whole;  // as a whole number (32 bits unless it says more)
    std::optional<double> real;
    bool wide = false;  // whole only in 64 bits
};

QString Text(const NumberCase& c) { return QString::fromUtf8(c.text); }

std::optional<std::int32_t> Whole32(const NumberCase& c)
{
    if (!c.whole || c.wide)
        return std::nullopt;
    return std::int32_t(*c.whole);
}

const NumberCase kCases[] = {
    {"2", 2, 2.0},
    {"2 ", {}, {}},  // nothing may follow the number
    {" 2", 2, 2.0},
    {"$2", 2, {}},
    {"0x2", 2, {}},
    {"x2", 2, {}},
    {"-$2", {}, {}},  // no sign before a hexadecimal number
    {"-0x2", {}, {}},
    {"-2", -2, -2.0},
    {"+2", 2, 2.0},
    {"2.5", {}, 2.5},
    {".5", {}, 0.5},
    {"1e3", {}, 1000.0},
    {"", 0, {}},
    {"x", {}, {}},
    {"-", {}, {}},
    {"2a", {}, {}},
    {"2147483647", 2147483647, 2147483647.0},
    {"-2147483648", -2147483647 - 1, -2147483648.0},
    {"2147483648", 2147483648LL, 2147483648.0, true},
    {"99999999999999999999", {}, 1e20},
    {"1e999", {}, {}},
    {"\xEF\xBC\x92", {}, {}},  // a full-width digit two
    {"\xD9\xA2", {}, {}},      // an Arabic-Indic digit two
};

TEST(CellNumber, TheTableAsRead)
{
    for (const NumberCase& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CellInteger(Text(c)), Whole32(c));
        EXPECT_EQ(CellInteger64(Text(c)), c.whole);
        const std::optional<double> real = CellReal(Text(c));
        EXPECT_EQ(real.has_value(), c.real.has_value());
        if (real && c.real) {
            EXPECT_DOUBLE_EQ(*real, *c.real);
        }
    }
}

// The spin editor is filled through Ints, so it reads as Ints does.
TEST_F(GridTest, IntsReadTheTable)
{
    TestGrid grid;
    SetSize(grid, 3, 3);
    for (const NumberCase& c : kCases) {
        SCOPED_TRACE(c.text);
        grid.SetCells(1, 1, Text(c));
        const std::optional<std::int32_t> whole = Whole32(c);
        if (whole) {
            EXPECT_EQ(grid.Ints(1, 1), *whole);
        } else {
            EXPECT_THROW(grid.Ints(1, 1), EZebGridError);
        }
    }
}

// A data-image cell draws image (number + offset) of the grid's list, or reports the text.
TEST_F(GridTest, DataImagesDrawTheNumberIntsReads)
{
    vcl::RecordingAppServices services;
    vcl::ScopedAppServices scope(services);
    vcl::TImageList images(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    for (int i = 0; i < 5; ++i)
        images.AddImage(red);
    for (const NumberCase& c : kCases) {
        SCOPED_TRACE(c.text);
        TestGrid grid;
        grid.SetGridImages(&images);
        grid.SetEnableGraphics(true);
        TCellGraphic* graphic = grid.CreateCellGraphic(1, 1);
        graphic->Kind = cellgraphic::DataImage;
        graphic->Index = 2;            // -2 .. 2 land in the list
        grid.SetCells(1, 1, Text(c));  // after the graphic, which leaves " " in an empty cell
        const QString message = QStringLiteral("Cell does not contain integer value.");
        const qsizetype reportsBefore = services.Messages().count(message);
        vcl::TRecordingCanvas canvas;
        grid.PaintTo(canvas);
        QCoreApplication::processEvents();
        int drawn = 0;
        for (const vcl::TRecordingCanvas::Op& op : canvas.Ops())
            drawn += op.kind == vcl::TRecordingCanvas::Op::Image;
        const std::optional<std::int32_t> whole = Whole32(c);
        const bool inList = whole && *whole >= -2 && *whole <= 2;
        EXPECT_EQ(drawn, inList ? 1 : 0);
        EXPECT_EQ(services.Messages().count(message) - reportsBefore, whole ? 0 : 1);
    }
}

// Two whole numbers pasted into a row of four continue as a series; the same text twice
// repeats its number. Texts with a decimal point go the decimal way and are left out here.
TEST_F(GridTest, TheSmartPasteSeriesReadsTheTable)
{
    for (const NumberCase& c : kCases) {
        if (Text(c).contains(QLatin1Char('.')))
            continue;
        SCOPED_TRACE(c.text);
        TestGrid grid;
        SetSize(grid, 6, 3);
        grid.Navigation().SetAllowSmartClipboard(true);
        grid.SetSelection(vcl::TGridRect{1, 1, 4, 1});
        vcl::Clipboard().SetAsText(Text(c) + QLatin1Char('\t') + Text(c));
        grid.PasteSelectionFromClipboard();
        // An empty field starts no series.
        const bool series = c.whole && !Text(c).isEmpty();
        const QString number = series ? QString::number(*c.whole) : QString();
        for (int col = 1; col <= 4; ++col)
            EXPECT_EQ(grid.Cells(col, 1), series ? number : (col <= 2 ? Text(c) : QString())) << col;
    }
}

// Sorting by numbers puts the text between the rows holding 1 and 3 when it reads as a
// number between them; a text that does not read ties with every number. An empty cell is 0.
TEST_F(GridTest, SortingReadsTheTable)
{
    for (const bool longText : {false, true}) {
        for (const NumberCase& c : kCases) {
            // Blanks in front take the long way of reading (the text copied, not read in place).
            const QString text = (longText ? QString(80, QLatin1Char(' ')) : QString()) + Text(c);
            if (longText && Text(c).startsWith(QLatin1Char(' ')))
                continue;
            SCOPED_TRACE(text.toStdString());
            TestGrid grid;
            SetSize(grid, 3, 4);
            grid.OnGetFormat = [](QObject*, int, TSortStyle& style, QString&, QString&) { style = sfNumber; };
            grid.SetCells(1, 1, QStringLiteral("1"));
            grid.SetCells(1, 2, text);
            grid.SetCells(1, 3, QStringLiteral("3"));
            std::optional<double> real = c.real;
            if (text.isEmpty())
                real = 0.0;  // an empty cell counts as 0; blanks alone are no number
            const auto sign = [](double d) { return d > 0 ? 1 : (d < 0 ? -1 : 0); };
            EXPECT_EQ(grid.CompareCells(1, 2, 1), real ? sign(*real - 1) : 0);
            EXPECT_EQ(grid.CompareCells(1, 2, 3), real ? sign(*real - 3) : 0);
        }
    }
}

// The filter compares numbers when both sides read as one, else the texts.
TEST(CellNumber, FilterComparisonsReadTheTable)
{
    for (const NumberCase& c : kCases) {
        SCOPED_TRACE(c.text);
        const QString text = Text(c);
        const bool less = c.real ? *c.real < 10 : text < QStringLiteral("10");
        EXPECT_EQ(MatchCondition(QStringLiteral("<10"), text), less);
    }
}

}  // namespace

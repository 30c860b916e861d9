// Sorting rows: every comparison style on small fixtures, what follows the rows, ties, node
// groups, the date fields, and handlers that throw or contradict themselves.
#include "grid/testsupport/ZebGridTestSupport.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <functional>
#include <optional>
#include <stdexcept>

using namespace zebgrid;

namespace {

using namespace zebtest;

// The program's formats for the test's life: the class library's defaults (dd/mm/yyyy).
class ClassicFormats {
public:
    // The format settings are global to the program, so the earlier ones are kept here and put
    // back by the destructor, which also runs when an assertion ends a test early. Declare the
    // object first in a test: it is then destroyed last, after the grids that read the formats.
    ClassicFormats() : saved_(rtl::FormatSettings()) { rtl::SetFormatSettings(rtl::TFormatSettings::Classic()); }
    ~ClassicFormats() { rtl::SetFormatSettings(saved_); }

private:
    rtl::TFormatSettings saved_;
};

// One header row, then a row per value: column 0 the value, column 1 the row's name A, B, ...
void FillValues(TZebStringGrid& grid, const QStringList& values)
{
    // Column 0 has to be an ordinary column, since it holds the values to compare. The tests using
    // this fixture set no sort column and so rely on column 0 being the one sorted by default.
    grid.SetFixedCols(0);
    SetSize(grid, 2, int(values.size()) + 1);
    for (int i = 0; i < values.size(); ++i) {
        grid.SetCells(0, i + 1, values[i]);
        // Names must stay one character long, because Names() joins them without a separator and a
        // position in its result then stands for a row. Counting up from 'A' gives letters for up
        // to 26 values.
        grid.SetCells(1, i + 1, QString(QChar('A' + i)));
    }
}

// The names down the rows from FixedRows.
QString Names(const TZebStringGrid& grid, int col = 1, int from = 1, int to = -1)
{
    QString names;
    // A negative end means down to the last row, which takes in footers if the grid has any. The
    // header is left out only because the default start is row 1.
    if (to < 0)
        to = grid.RowCount() - 1;
    for (int r = from; r <= to; ++r)
        names += grid.Cells(col, r);
    return names;
}

// One parameter of SortStyles. The expected text lists the names in sorted order, for example
// "CBA" when the third value given comes first.
struct StyleCase {
    const char* what;
    std::optional<TSortStyle> style;  // none: no OnGetFormat handler
    QString prefix;
    QString suffix;
    QStringList values;
    QString ascending;  // names in order
};

class SortStyles : public GridTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(SortStyles, OrderRowsAsTheStyleCompares)
{
    // The formats come before the grid so that they outlast it, and before the sort because the
    // cases with dates of the locale and with decimal or grouped numbers are read through them.
    ClassicFormats formats;
    // Locale texts collate by the user's locale (the C locale collates by code).
    const QLocale savedLocale;
    // The default locale is shared by the whole process, hence the guard that restores it on each
    // way out. German collation puts "ä" beside "a", so b, ä, a, z gives CBAD; by character code
    // "ä" would come last and the order would be CADB.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto restoreLocale = qScopeGuard([&] { QLocale::setDefault(savedLocale); });
    const StyleCase& c = GetParam();
    TestGrid grid;
    FillValues(grid, c.values);
    // Without a style the handler stays unset, so that the case exercises the sort that finds the
    // format by itself. Installing a handler that changes nothing would not be the same test.
    if (c.style)
        grid.OnGetFormat = [&](QObject*, int, TSortStyle& style, QString& prefix, QString& suffix) {
            // The answer is the same whichever column is asked about, so a column consulted for
            // ties is read in the case's style as well.
            style = *c.style;
            prefix = c.prefix;
            suffix = c.suffix;
        };
    grid.SortRows();
    EXPECT_EQ(Names(grid), c.ascending);
    grid.SetSortDirection(sdDescending);
    grid.SortRows();
    // An exact mirror is expected, ties included, so the direction has to turn the tie-breaking
    // comparison round too. For 10, 9, 100, -2.5, 9 ascending is DBEAC and descending CAEBD: the
    // two nines change from B, E to E, B.
    QString descending = c.ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(Names(grid), descending);
    EXPECT_EQ(grid.RowCount(), int(c.values.size()) + 1);
    grid.checkConsistency();
}

// Ties fall to the names (SortFull), so each case has one order both ways.
INSTANTIATE_TEST_SUITE_P(
    Grid, SortStyles,
    ::testing::Values(
        StyleCase{"numbers, a tie and a negative", std::nullopt, {}, {}, {"10", "9", "100", "-2.5", "9"}, "DBEAC"},
        StyleCase{"an empty cell is 0", std::nullopt, {}, {}, {"10", "", "5", "-1"}, "DBCA"},
        StyleCase{"dates of the locale", std::nullopt, {}, {}, {"3/12/1999", "1/1/2000", "25/12/1999"}, "ACB"},
        StyleCase{"texts, ordinal", sfText, {}, {}, {"b", "a", "B", "ab", ""}, "ECBDA"},
        StyleCase{"texts with case", sfTextCase, {}, {}, {"b", "a", "B"}, "CBA"},
        StyleCase{"texts without case", sfTextNoCase, {}, {}, {"abd", "ABC", "abc", "Abe"}, "BCAD"},
        StyleCase{"prefixed numbers", sfNumber, "$ ", {}, {"$ 12", "$ 9", "$ 100", ""}, "DBAC"},
        StyleCase{"suffixed numbers", sfNumber, {}, " kg", {"12 kg", "9 kg", "1.5 kg"}, "CBA"},
        StyleCase{"grouped numbers", sfNumberGrouped, {}, {}, {"1,000", "999", "12,345.5", "-1,000"}, "DBAC"},
        StyleCase{"day-month-year, both year widths",
                  sfDateDMY,
                  {},
                  {},
                  {"31-12-99", "1.1.2000", "15/6/1999", "1/1/25", "2/1/26"},
                  "ECABD"},
        StyleCase{"month-day-year", sfDateMDY, {}, {}, {"12/31/99", "1.2.05", "6-15-1999"}, "CAB"},
        StyleCase{"dates that are none count as 0", sfDateDMY, {}, {}, {"1/1/1990", "31/2/1990", "x"}, "CBA"},
        StyleCase{"locale texts", sfLocaleText, {}, {}, {"b", "\u00e4", "a", "z"}, "CBAD"},
        StyleCase{"locale texts without case", sfLocaleTextNoCase, {}, {}, {"b", "A", "a", "B"}, "BCAD"},
        StyleCase{"rich cells as their texts", sfText, {}, {}, {"{\\rtf1 b}", "{\\rtf1 a}", "plain"}, "CBA"}));

// Calls the comparison directly, without a sort, so the signs seen here are those before any sort
// direction is applied. The fixture's values lie in rows 1 to 7, and the row passed first is the
// left side.
TEST_F(GridTest, CompareCellsAnswersAsTheStyleSays)
{
    ClassicFormats formats;
    TestGrid grid;
    FillValues(grid, {"12", "abc", "$ 12", "$ 9", "x", "5", "ABC"});
    TSortStyle style = sfAuto;
    QString prefix;
    // The handler captures style and prefix by reference, so each assignment below changes what
    // the next CompareCells call is told without installing a new handler.
    grid.OnGetFormat = [&](QObject*, int, TSortStyle& s, QString& p, QString&) {
        s = style;
        p = prefix;
    };
    // sfAuto resolves on row A: a number against a text reads equal, a text against a number not.
    EXPECT_EQ(grid.CompareCells(0, 1, 2), 0);
    // With "abc" as the first row the two cells are compared as texts, and "abc" comes after "12".
    // The call above has the same cells in the other order and reads them as numbers.
    EXPECT_EQ(grid.CompareCells(0, 2, 1), 1);
    style = sfNumber;
    prefix = QStringLiteral("$ ");
    // The prefix must be taken off before the number is read. As plain texts "$ 12" would come
    // before "$ 9", because '1' precedes '9', and the answer would be -1.
    EXPECT_EQ(grid.CompareCells(0, 3, 4), 1);  // 12 against 9
    EXPECT_EQ(grid.CompareCells(0, 5, 6), 0);  // no number: equal to everything
    EXPECT_EQ(grid.CompareCells(0, 6, 5), 0);
    style = sfTextNoCase;
    EXPECT_EQ(grid.CompareCells(0, 2, 7), 0);
    style = TSortStyle(14);  // beyond the styles: 1 without reading
    // The row is compared with itself, which a real comparison would call equal, so 1 can only
    // come from the unknown style.
    EXPECT_EQ(grid.CompareCells(0, 1, 1), 1);

    style = sfCompareEvent;
    EXPECT_EQ(grid.CompareCells(0, 1, 2), 0);  // no handler: equal
    QStringList asked;
    // The event receives the two cell texts in the order of the row arguments, and the value it
    // leaves in res is passed back as the answer.
    grid.OnCustomCompare = [&](QObject*, QString a, QString b, int& res) {
        asked << a + "|" + b;
        res = -1;
    };
    EXPECT_EQ(grid.CompareCells(0, 1, 2), -1);
    EXPECT_EQ(asked, QStringList{"12|abc"});
    style = sfRowCompareEvent;
    std::vector<int> rows;
    // This event receives the column and the row numbers in place of the texts, so a handler can
    // look at other cells of the rows.
    grid.OnRawCompare = [&](QObject*, int col, int row1, int row2, int& res) {
        rows = {col, row1, row2};
        res = 1;
    };
    EXPECT_EQ(grid.CompareCells(0, 3, 5), 1);
    EXPECT_EQ(rows, (std::vector<int>{0, 3, 5}));
}

// The markup is chosen to mislead a comparison of the raw texts: '<' precedes the letters, so
// these cells would sort as ACB. By the visible a, b and c the order is BAC.
TEST_F(GridTest, HtmlCellsCompareByTheirPlainText)
{
    TestGrid grid;
    FillValues(grid, {"<B>b</B>", "a", "<I>c</I>"});
    grid.OnGetFormat = [](QObject*, int, TSortStyle& s, QString&, QString&) { s = sfHTMLText; };
    grid.SortRows();
    EXPECT_EQ(Names(grid), "BAC");
}

// Pins down the two date parsers without a grid. Two-digit years split between 25 and 26 here:
// "25" gives 2025 and "26" gives 1926. Text without three fields gives 0.
TEST(ZebGridDates, FieldsInBothOrders)
{
    const auto date = [](int y, int m, int d) { return rtl::EncodeDate(y, m, d); };
    struct Case {
        const char* text;
        bool dayFirst;
        double expected;
    };
    const Case cases[] = {
        {"12/31/99", false, date(1999, 12, 31)},
        {"1.2.05", false, date(2005, 1, 2)},
        {"31-12-99", true, date(1999, 12, 31)},
        {"25/12/25", true, date(2025, 12, 25)},
        {"1/1/26", true, date(1926, 1, 1)},
        {"3/4/1999", true, date(1999, 4, 3)},  // as written
        {"3/4/2024 10:30", true, date(2024, 4, 3)},
        {"12-31", false, 0.0},
        {"no date", true, 0.0},
    };
    for (const Case& c : cases) {
        const double value = c.dayFirst ? TZebStringGrid::ParseDateDMY(c.text) : TZebStringGrid::ParseDateMDY(c.text);
        EXPECT_EQ(value, c.expected) << c.text;
    }
    // Three numeric fields that form no date raise an error, unlike text that does not look like a
    // date, which gives 0. A caller that wants such a text to count as 0 has to catch the error
    // itself.
    EXPECT_THROW(TZebStringGrid::ParseDateMDY("13/13/99"), rtl::EConvertError);
}

// A header, rows of a name and a number, a footer; the third column is hidden.
void FillFixture(TestGrid& grid)
{
    // Column 0 records each row's starting number, and the other columns repeat the row's name
    // with a letter in front, so a cell that parts from its row shows up in the column texts.
    grid.SetEnableGraphics(true);
    SetSize(grid, 4, 7);
    grid.SetFixedFooters(1);
    const QStringList names{"hdr", "E", "C", "A", "D", "B", "sum"};
    for (int r = 0; r < 7; ++r) {
        grid.SetCells(0, r, QString::number(r));
        grid.SetCells(1, r, names[r]);
        grid.SetCells(2, r, "h" + names[r]);
        grid.SetCells(3, r, "x" + names[r]);
    }
    grid.HideColumn(2);
    grid.SetSortColumn(1);
}

// Runs twice because a sort with a format handler takes another path than one without, even when
// the handler leaves everything as it was. Both must carry heights, graphics, selection and hidden
// cells along with the rows.
TEST_F(GridTest, EverythingOfARowFollowsItWhileFixedRowsAndFootersStay)
{
    for (bool asking : {false, true}) {
        SCOPED_TRACE(asking ? "with a format handler" : "without handlers");
        TestGrid grid;
        FillFixture(grid);
        if (asking)
            grid.OnGetFormat = [](QObject*, int, TSortStyle&, QString&, QString&) {};
        // Each property is put on a row that the sort moves. E goes from row 1 to row 5 and takes
        // the height along; C goes from row 2 to row 3 with its check box and its selection.
        grid.SetRowHeights(1, 40);                // E
        grid.AddCellCheckBox(3, 2, true, false);  // C
        grid.SetRowSelected(2, true);             // C
        grid.Navigation().SetMoveRowOnSort(asking);
        // The cursor starts on A, which the sort brings to row 1, so row 1 is expected under both
        // settings of MoveRowOnSort.
        grid.SetRow(3);  // A
        grid.SortRows();
        grid.checkConsistency();
        EXPECT_EQ(ColumnTexts(grid, 1), (std::vector<QString>{"hdr", "A", "B", "C", "D", "E", "sum"}));
        EXPECT_EQ(ColumnTexts(grid, 2), (std::vector<QString>{"hhdr", "hA", "hB", "hC", "hD", "hE", "hsum"}));
        // Reads as where each row came from: A was row 3, B row 5, C row 2, D row 4 and E row 1,
        // while the header 0 and the footer 6 have not moved.
        EXPECT_EQ(ColumnTexts(grid, 0), (std::vector<QString>{"0", "3", "5", "2", "4", "1", "6"}));
        EXPECT_EQ(grid.RowHeights(5), 40);
        EXPECT_EQ(grid.RowHeights(1), grid.DefaultRowHeight());
        EXPECT_TRUE(grid.IsCheckBoxCell(3, 3));
        EXPECT_FALSE(grid.IsCheckBoxCell(3, 2));
        EXPECT_TRUE(grid.RowSelected(3));
        EXPECT_FALSE(grid.RowSelected(2));
        EXPECT_EQ(grid.Row(), 1);
        EXPECT_EQ(grid.RowCount(), 7);
        // ColCount leaves out the hidden column, but the column numbers passed to ColumnTexts and
        // IsCheckBoxCell still count it, which is why column 3 is valid with a count of 3.
        EXPECT_EQ(grid.ColCount(), 3);
        // Whatever updates the sort begins it must also end; a count left above zero would show an
        // unbalanced pair.
        EXPECT_EQ(grid.UpdateCount(), 0);
        // One check box was added, so one graphic must remain: moving rows may neither duplicate
        // nor drop the object. The count also relies on the first pass's grid being destroyed
        // before the second pass begins.
        EXPECT_EQ(GraphicCounter::alive, 1);
    }
}

// The three rows with key 1 can be told apart only by the hidden column: a, b, c puts them in the
// order 4, 1, 2. If that column were skipped, the last column would decide and give 1, 2, 4.
TEST_F(GridTest, TiesGoToTheColumnsOnTheRightHiddenOnesIncluded)
{
    TestGrid grid;
    grid.SetFixedCols(0);
    SetSize(grid, 3, 5);
    FillColumn(grid, 0, {"k", "1", "1", "0", "1"});
    FillColumn(grid, 1, {"h", "b", "c", "z", "a"});
    FillColumn(grid, 2, {"0", "1", "2", "3", "4"});
    grid.HideColumn(1);
    grid.SortRows();
    EXPECT_EQ(ColumnTexts(grid, 2), (std::vector<QString>{"0", "3", "4", "1", "2"}));

    // Without SortFull the equal rows keep the order the partition leaves them in.
    grid.SetSortFull(false);
    // Only the sort column is checked after this sort, since the order among equal keys is then a
    // by-product of the partition and no promise of the grid.
    grid.SortRows();
    EXPECT_EQ(ColumnTexts(grid, 0), (std::vector<QString>{"k", "0", "1", "1", "1"}));
}

TEST_F(GridTest, NodeGroupsSortWithinThemselvesAndStopBeforeTheFooters)
{
    TestGrid grid;
    grid.SetEnableGraphics(true);
    SetSize(grid, 2, 11);
    grid.SetFixedFooters(1);
    // The footer's text is "0" because it would sort ahead of w to z, so a second group that ran
    // on into the footer would be noticed at once.
    FillColumn(grid, 1, {"h", "n1", "c", "a", "b", "n2", "z", "y", "x", "w", "0"});
    // The span counts the node row itself: 4 rows from row 1 are n1 and its three children, and 5
    // rows from row 5 are n2 and its four. The node rows keep their places while their children
    // are sorted.
    grid.AddNodeRow(1, 4);
    grid.AddNodeRow(5, 5);
    grid.SetSortColumn(1);
    grid.SortNodeGroups();
    grid.checkConsistency();
    EXPECT_EQ(Names(grid, 1, 0, 10), "hn1abcn2wxyz0");

    // The walk starts at row 1: with no node row there, nothing is sorted.
    TestGrid late;
    late.SetEnableGraphics(true);
    SetSize(late, 2, 6);
    FillColumn(late, 1, {"h", "b", "n", "c", "a", "d"});
    // The node sits in row 2 with c and a below it out of order. They must stay so, as row 1 is an
    // ordinary row.
    late.AddNodeRow(2, 3);
    late.SetSortColumn(1);
    late.SortNodeGroups();
    EXPECT_EQ(Names(late, 1, 0, 5), "hbncad");
}

// Random cells of every kind: reading each row's key once gives the order the grid's own
// comparison asked row by row gives (the handler leaves the style as it is).
TEST_F(GridTest, KeysReadOnceGiveTheOrderOfTheComparisonAskedEachTime)
{
    ClassicFormats formats;
    const QStringList pool{"",    "7",  "-3",        "12",       "7",     "1.5",       "1e3", "abc",
                           "ABC", "b",  "3/12/1999", "1/1/2000", "12-5",  "x1",        "9",   "31/02/1999",
                           " 4",  "4 ", "abcde",     "abcd",     "abcdf", "abcd\u00e9"};
    // The fixed seed makes each run draw the same grids, so a round and row named in a failure can
    // be reproduced. Adding or reordering draws changes all the rounds after it.
    QRandomGenerator random(25);
    for (int round = 0; round < 60; ++round) {
        // Between 2 and 41 rows, the header included, so grids with a single row to sort occur as
        // well.
        const int rows = 2 + int(random.bounded(40));
        TestGrid keyed;
        TestGrid asked;
        for (TestGrid* grid : {&keyed, &asked})
            SetSize(*grid, 3, rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 3; ++c) {
                // One draw fills the same cell of both grids. The comparison at the end means
                // something only while contents and settings are identical and the handler is the
                // one difference.
                const QString text = pool[int(random.bounded(pool.size()))];
                keyed.SetCells(c, r, text);
                asked.SetCells(c, r, text);
            }
        const bool full = random.bounded(2) == 0;
        const bool autoFormat = random.bounded(3) != 0;
        const TSortDirection direction = random.bounded(2) ? sdAscending : sdDescending;
        const int col = int(random.bounded(3));
        for (TestGrid* grid : {&keyed, &asked}) {
            grid->SetSortFull(full);
            grid->SetSortAutoFormat(autoFormat);
            grid->SetSortDirection(direction);
            grid->SetSortColumn(col);
        }
        // An empty handler is enough to make this grid ask for the format, while the other one may
        // use the keys it has read.
        asked.OnGetFormat = [](QObject*, int, TSortStyle&, QString&, QString&) {};
        keyed.SortRows();
        asked.SortRows();
        for (int r = 0; r < rows; ++r)
            ASSERT_EQ(keyed.RowTexts(r), asked.RowTexts(r)) << "round " << round << " row " << r;
    }
}

// The grid's quicksort over row numbers of a grid that does not move, asking CompareRows
// outside any sort: the order the comparison asked afresh at every step gives. Row Lo + k of
// the sorted grid holds what row order[k] held.
std::vector<int> OrderAskedAfresh(TZebStringGrid& grid, int col, int lo, int hi, int sign)
{
    // An entry at index k is the number of the row now standing at place lo + k. Only these
    // numbers are swapped and the grid is left alone, so CompareRows can be asked about any row at
    // any time.
    std::vector<int> rows;
    for (int r = lo; r <= hi; ++r)
        rows.push_back(r);
    // A lambda cannot name itself, so the recursion goes through a std::function captured by
    // reference. An empty or single-row range never enters the loop.
    const std::function<void(int, int)> sort = [&](int from, int to) {
        while (from < to) {
            // The pivot is kept as a row number and not as a place, so it still means the same row
            // after a swap moves it. The choice of the middle also matters for the result: among
            // equal rows another pivot would leave another order, and the comparison with SortRows
            // would fail.
            const int pivot = rows[std::size_t((from + to) / 2 - lo)];
            int i = from, j = to;
            do {
                // With sign 1 rows before the pivot are passed over on the left, with -1 rows
                // after it. Equal rows stop both scans and are swapped. The range checks keep the
                // indexes valid when no row, not even the pivot, stops a scan.
                while (i <= to && grid.CompareRows(col, pivot, rows[std::size_t(i - lo)]) == sign)
                    ++i;
                while (j >= from && grid.CompareRows(col, rows[std::size_t(j - lo)], pivot) == sign)
                    --j;
                // The swap is also done when i and j meet, where it changes nothing, because both
                // must still step past each other to end the loop.
                if (i <= j) {
                    std::swap(rows[std::size_t(i - lo)], rows[std::size_t(j - lo)]);
                    ++i;
                    --j;
                }
            } while (i <= j);
            // Recursing into the smaller part and looping on the larger one keeps the depth near
            // the logarithm of the row count, even when the partitions are uneven.
            if (j - from < to - i) {
                sort(from, j);
                from = i;
            } else {
                sort(i, to);
                to = j;
            }
        }
    };
    sort(lo, hi);
    return rows;
}

struct KeyedCase {
    const char* what;
    TSortStyle style;
    QString prefix;
    QString suffix;
    QStringList pool;            // the texts of columns 0 and 1, drawn at random
    bool otherPrefixes = false;  // every third answer of the handler names another prefix
};

// GoogleTest finds this by overload and prints the case's description for the parameter instead of
// its raw bytes.
void PrintTo(const KeyedCase& c, std::ostream* os) { *os << c.what; }

class KeyedHandlerSorts : public GridTest, public ::testing::WithParamInterface<KeyedCase> {};

// A handler sort reads each cell's number or date once and carries it with its row: the rows end
// in the order the comparison asked afresh gives, ties, unreadable texts and direction included.
TEST_P(KeyedHandlerSorts, EndInTheOrderOfTheComparisonAskedAfresh)
{
    ClassicFormats formats;
    const KeyedCase& c = GetParam();
    QRandomGenerator random(50);
    for (int round = 0; round < 8; ++round) {
        const int rows = 2 + int(random.bounded(120));
        TestGrid sorted;
        TestGrid fixed;
        for (TestGrid* grid : {&sorted, &fixed}) {
            grid->SetFixedCols(0);
            SetSize(*grid, 3, rows + 1);
        }
        for (int r = 1; r <= rows; ++r) {
            // The third column holds the row's starting number, which makes all rows different.
            // Two rows with equal keys that change places are therefore still noticed.
            const QString texts[] = {c.pool[int(random.bounded(c.pool.size()))],
                                     c.pool[int(random.bounded(c.pool.size()))], QString::number(r)};
            for (int col = 0; col < 3; ++col) {
                sorted.SetCells(col, r, texts[col]);
                fixed.SetCells(col, r, texts[col]);
            }
        }
        // The eight rounds cover each combination of SortFull, direction and column once. Round 6,
        // for example, is a full sort, descending (6 / 2 = 3 is odd), by column 1.
        const bool full = round % 2 == 0;
        const TSortDirection direction = round / 2 % 2 ? sdDescending : sdAscending;
        const int col = round < 4 ? 0 : 1;
        for (TestGrid* grid : {&sorted, &fixed}) {
            int calls = 0;
            // The counter is captured by value, so each grid's handler counts from 0 on its own.
            // With otherPrefixes set, calls 3, 6, 9 and so on answer "-", and the two grids agree
            // only if both ask in the same sequence.
            grid->OnGetFormat = [&c, calls](QObject*, int, TSortStyle& style, QString& prefix,
                                            QString& suffix) mutable {
                style = c.style;
                prefix = c.otherPrefixes && ++calls % 3 == 0 ? QStringLiteral("-") : c.prefix;
                suffix = c.suffix;
            };
            grid->SetSortFull(full);
            grid->SetSortDirection(direction);
            grid->SetSortColumn(col);
        }
        sorted.SortRows();
        // The unsorted twin supplies the expected order. Its settings must match those of the
        // sorted grid, because CompareRows is asked on this one; only the direction is passed
        // separately, as the sign.
        const std::vector<int> order = OrderAskedAfresh(fixed, col, 1, rows, direction == sdDescending ? -1 : 1);
        for (int r = 1; r <= rows; ++r)
            ASSERT_EQ(sorted.RowTexts(r), fixed.RowTexts(order[std::size_t(r - 1)]))
                << "round " << round << " row " << r;
    }
}

// "7" appears twice to make ties more frequent, and many entries can be read as a number only
// under one of the prefixes, suffixes or groupings, so each case meets both readable and
// unreadable cells.
const QStringList kOddNumbers{"",     "7",    "-3", "7", "1.5",   "-0",    "0",        "x",       "1e3", "$ 4", "4 $",
                              "$  4", "$ -4", "$ ", "$", "12 kg", "1,000", "-1,000.5", "\u00e94", " 4",  "4 ",  "0x10"};
// Some entries depend on the order of the fields: 29/2/2000 is a date only with the day first,
// 1/13/2000 only with the month first.
const QStringList kOddDates{"",  "3/12/1999", "1/1/2000",  "25/12/1999", "31/2/1999", "1/1/25", "1.2.05", "12-31-99",
                            "x", "12-31",     "3/12/1999", "29/2/2000",  "1/13/2000", "0/0/0",  "1/1/1"};

// Cases that leave out the last field get false, so only the final one has a handler that changes
// its answer. The sfAuto case joins both pools so that numbers and dates meet in one column.
INSTANTIATE_TEST_SUITE_P(
    Grid, KeyedHandlerSorts,
    ::testing::Values(KeyedCase{"numbers", sfNumber, {}, {}, kOddNumbers},
                      KeyedCase{"prefixed numbers", sfNumber, "$ ", {}, kOddNumbers},
                      KeyedCase{"suffixed numbers", sfNumber, {}, " kg", kOddNumbers},
                      KeyedCase{"grouped numbers", sfNumberGrouped, "$ ", {}, kOddNumbers},
                      KeyedCase{"numbers or dates by the first row", sfAuto, "$ ", {}, kOddNumbers + kOddDates},
                      KeyedCase{"dates of the locale", sfDate, {}, {}, kOddDates},
                      KeyedCase{"day-month-year", sfDateDMY, {}, {}, kOddDates},
                      KeyedCase{"month-day-year", sfDateMDY, {}, {}, kOddDates},
                      KeyedCase{
                          "a handler that names another prefix now and then", sfNumber, "$ ", {}, kOddNumbers, true}));

// Every row's name, in any order.
QStringList SortedNames(const TZebStringGrid& grid)
{
    QStringList names;
    for (int r = 0; r < grid.RowCount(); ++r)
        names << grid.Cells(1, r);
    // Sorting the names removes their order, so equal lists before and after a sort mean that no
    // row was lost or doubled, wherever the rows ended up.
    names.sort();
    return names;
}

// No particular order is expected here, since such answers define none. What must hold, also after
// an exception, is that the rows are all present and that heights, graphics, cursor and update
// count are intact.
TEST_F(GridTest, HandlersThatContradictThemselvesOrThrowLeaveTheGridWhole)
{
    struct Case {
        const char* what;
        // The call number starts at 1 and lets an answer depend on how far the sort has got.
        // Seeding the random case from it gives the same answers on each run.
        std::function<int(const QString& a, const QString& b, int call)> answer;  // -2: throw
    };
    const Case cases[] = {
        {"always after", [](const QString&, const QString&, int) { return 1; }},
        {"always before", [](const QString&, const QString&, int) { return -1; }},
        {"at random",
         [](const QString&, const QString&, int call) { return int(QRandomGenerator(quint32(call)).bounded(3)) - 1; }},
        {"throws halfway", [](const QString&, const QString&, int call) { return call == 40 ? -2 : (call % 3) - 1; }},
        // Never equal, so a row is after itself: the partition can find nothing to move.
        {"never equal", [](const QString& a, const QString& b, int) { return a >= b ? 1 : -1; }},
        {"never equal, the other way", [](const QString& a, const QString& b, int) { return a > b ? 1 : -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGrid grid;
        FillValues(grid, {"d", "b", "a", "c", "e", "f", "h", "g", "i", "j", "k", "l"});
        grid.SetEnableGraphics(true);
        grid.AddCellCheckBox(0, 3, true, false);
        grid.SetRowHeights(2, 33);
        const QStringList before = SortedNames(grid);
        int calls = 0;
        grid.OnGetFormat = [](QObject*, int, TSortStyle& s, QString&, QString&) { s = sfCompareEvent; };
        grid.OnCustomCompare = [&](QObject*, QString a, QString b, int& res) {
            res = c.answer(a, b, ++calls);
            // -2 lies outside the answers -1, 0 and 1 and serves only as the signal to throw from
            // inside the comparison, through the running sort.
            if (res == -2)
                throw std::runtime_error("handler failed");
        };
        grid.SetRow(5);
        const QString cursorName = grid.Cells(1, 5);
        try {
            grid.SortRows();
        } catch (const std::runtime_error&) {
        }
        grid.checkConsistency();
        EXPECT_EQ(grid.RowCount(), 13);
        EXPECT_EQ(grid.ColCount(), 2);
        EXPECT_EQ(SortedNames(grid), before);
        // The cursor is checked by the name of its row and not by a row number, because the final
        // place of that row is unknown with these handlers.
        EXPECT_EQ(grid.Cells(1, grid.Row()), cursorName);
        EXPECT_EQ(grid.UpdateCount(), 0);
        EXPECT_EQ(GraphicCounter::alive, 1);
        // One row was given the height 33, so exactly one must have it afterwards; none or two
        // would mean that heights and rows had come apart.
        int tall = 0;
        for (int r = 0; r < grid.RowCount(); ++r)
            tall += grid.RowHeights(r) == 33 ? 1 : 0;
        EXPECT_EQ(tall, 1);
    }
}

}  // namespace

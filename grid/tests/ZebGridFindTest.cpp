// Searching cells with every option, the wrap after a miss, the type-ahead lookup, and filter
// conditions over one fixture.
#include "grid/testsupport/ZebGridTestSupport.h"

#include <QTest>

#include <utility>

using namespace zebgrid;

namespace {

using namespace zebtest;

struct Cell {
    // A real column, counted with the hidden ones.
    int col;
    int row;
    const char* text;
};

// One search on a small grid, from filling the cells to the positions expected.
struct FindCase {
    const char* what;
    std::vector<Cell> cells;  // real columns; the grid has 4 columns, 10 rows, one fixed each
    const char* text;
    TGridFindOptions options;
    // Column and row. It matters to the cases bound to the cursor's column or row: with the cursor
    // at (2, 5) the search stays in column 2 but still starts at its top, so row 2 is found before
    // row 6.
    std::pair<int, int> cursor;
    // A miss is (-1, -1). Entries after a miss check that the next call starts again from the
    // beginning.
    std::vector<std::pair<int, int>> expected;  // FindFirst, then each FindNext
};

// Joins the common grid fixture with a FindCase parameter, so the test below runs once for each
// case in the list.
class FindCases : public GridTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindCases, FindTheCellsInOrder)
{
    const FindCase& c = GetParam();
    TestGrid grid;
    SetSize(grid, 4, 10);
    for (const Cell& cell : c.cells)
        grid.SetCells(cell.col, cell.row, QString::fromUtf8(cell.text));
    // The cursor is set before the search because FindFirst reads it for the options bound to the
    // current column or row.
    grid.SetCol(c.cursor.first);
    grid.SetRow(c.cursor.second);
    std::vector<std::pair<int, int>> found;
    vcl::TPoint p = grid.FindFirst(QString::fromUtf8(c.text), c.options);
    found.emplace_back(p.X, p.Y);
    // Runs until as many results are collected as the case expects, not until the first miss. That
    // is how the searches after a miss come to be checked, and a list ending in a miss shows there
    // was no further hit before it.
    while (found.size() < c.expected.size()) {
        p = grid.FindNext();
        found.emplace_back(p.X, p.Y);
    }
    EXPECT_EQ(found, c.expected);
}

// The plain search: part of a cell is enough, case is ignored, columns are walked from top to
// bottom, and fixed cells are left out. So "key" finds both "a key" and "KEY".
const TGridFindOptions kNone;

// The condition ">=10" compares numbers: "9" is no hit, though as a text it would come after "10".
// With the fixed cells included, (0, 0) and (0, 5) are found but (1, 0) is not, because columns
// after the first are searched only below the fixed rows.
INSTANTIATE_TEST_SUITE_P(
    Grid, FindCases,
    ::testing::Values(
        // The header holds the text too: after the miss the search starts again below it.
        FindCase{"down the columns, then around",
                 {{1, 0, "key"}, {1, 3, "a key"}, {1, 7, "KEY"}},
                 "key",
                 kNone,
                 {1, 1},
                 {{1, 3}, {1, 7}, {-1, -1}, {1, 3}, {1, 7}}},
        FindCase{"down the columns first", {{2, 1, "x"}, {1, 2, "x"}}, "x", kNone, {1, 1}, {{1, 2}, {2, 1}, {-1, -1}}},
        FindCase{"along the rows first",
                 {{2, 1, "x"}, {1, 2, "x"}},
                 "x",
                 {foRowWise},
                 {1, 1},
                 {{2, 1}, {1, 2}, {-1, -1}, {2, 1}}},
        FindCase{"whole cell without case",
                 {{1, 1, "abcd"}, {1, 2, "ABC"}, {1, 3, "abc"}},
                 "abc",
                 {foWholeCell},
                 {1, 1},
                 {{1, 2}, {1, 3}, {-1, -1}}},
        FindCase{"whole cell with case",
                 {{1, 1, "abcd"}, {1, 2, "ABC"}, {1, 3, "abc"}},
                 "abc",
                 {foWholeCell, foCaseSensitive},
                 {1, 1},
                 {{1, 3}, {-1, -1}}},
        FindCase{"part of a cell with case",
                 {{1, 1, "xABCx"}, {1, 2, "xabcx"}},
                 "abc",
                 {foCaseSensitive},
                 {1, 1},
                 {{1, 2}, {-1, -1}}},
        FindCase{"a condition",
                 {{1, 1, "9"}, {1, 2, "12"}, {2, 1, "10"}},
                 ">=10",
                 {foConditions},
                 {1, 1},
                 {{1, 2}, {2, 1}, {-1, -1}}},
        FindCase{"a wildcard without case",
                 {{1, 1, "Bern"}, {1, 2, "bonn"}, {1, 3, "Köln"}},
                 "b*n",
                 {foConditions},
                 {1, 1},
                 {{1, 1}, {1, 2}, {-1, -1}}},
        FindCase{"the cursor's column only",
                 {{1, 4, "x"}, {2, 2, "x"}, {2, 6, "x"}},
                 "x",
                 {foCurrentCol},
                 {2, 5},
                 {{2, 2}, {2, 6}, {-1, -1}}},
        FindCase{"the cursor's row only",
                 {{1, 4, "x"}, {3, 4, "x"}, {2, 6, "x"}},
                 "x",
                 {foCurrentRow, foRowWise},
                 {2, 4},
                 {{1, 4}, {3, 4}, {-1, -1}}},
        FindCase{"the fixed cells in the first column searched",
                 {{0, 0, "x"}, {0, 5, "x"}, {1, 0, "x"}},
                 "x",
                 {foIncludeFixed},
                 {1, 1},
                 {{0, 0}, {0, 5}, {-1, -1}}},
        FindCase{"nothing there", {{1, 1, "a"}}, "b", kNone, {1, 1}, {{-1, -1}, {-1, -1}}}));

// Every hit, in the order of the search, against a walk over the shown cells asking CellMatches,
// on grids of random short texts (Latin-1 and wider ones, upper and lower case) with a hidden
// column, for the plain options.
TEST_F(GridTest, FindingMeetsEveryMatchingCellInOrder)
{
    // The first non-ASCII letter lies within Latin-1, the second, U+0100, just beyond it. The
    // literals are split after the escapes because "ab" and "A" are hex digits and would otherwise
    // be read as part of the escape.
    const char* words[] = {"",
                           "ab",
                           "AB",
                           "xaby",
                           "b",
                           "\xC3\xA9"
                           "ab",
                           "\xC4\x80"
                           "Ab",
                           "a"};
    // "zz" occurs in none of the words, so each option set must report a miss at once.
    const char* finds[] = {"ab", "AB", "\xC3\xA9", "\xC4\x80", "b", "zz"};
    const TGridFindOptions optionSets[] = {{},
                                           {foRowWise},
                                           {foCaseSensitive},
                                           {foWholeCell},
                                           {foWholeCell, foCaseSensitive},
                                           {foIncludeFixed},
                                           {foIncludeFixed, foRowWise}};
    // A fixed seed gives the same grids in every run, so a failing round can be repeated.
    std::uint32_t seed = 7;
    // A linear congruential generator whose unsigned arithmetic wraps around by definition. The
    // low bits of such a generator repeat quickly, so the result, 0 to 999, is taken from the
    // upper half. The comma makes the lambda return that result and not the seed.
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) % 1000; };
    for (int round = 0; round < 20; ++round) {
        TestGrid grid;
        SetSize(grid, 6, 9);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 6; ++c)
                grid.SetCells(c, r, QString::fromUtf8(words[next() % std::size(words)]));
        // Hidden only after all six real columns are filled. From here on the walk uses the shown
        // columns, as ColCount and the search do.
        grid.HideColumn(int(next() % 6));
        for (const char* find : finds) {
            for (const TGridFindOptions& options : optionSets) {
                SCOPED_TRACE(QStringLiteral("round %1, %2").arg(round).arg(QString::fromUtf8(find)).toStdString());
                const bool fixed = options.Contains(foIncludeFixed);
                // The corner where the search begins: the very first cell with foIncludeFixed,
                // otherwise the first cell that is not fixed.
                const int c0 = fixed ? 0 : grid.FixedCols(), r0 = fixed ? 0 : grid.FixedRows();
                std::vector<std::pair<int, int>> expected;
                grid.FindFirst(QString::fromUtf8(find), options);  // sets what CellMatches asks
                // The outer loop runs over rows when searching along the rows and over columns
                // otherwise, so a single pair of loops gives either order.
                const int outer = options.Contains(foRowWise) ? grid.RowCount() : grid.ColCount();
                const int inner = options.Contains(foRowWise) ? grid.ColCount() : grid.RowCount();
                // Past the first column (row), the search goes on below (right of) the fixed cells.
                const int firstOuter = options.Contains(foRowWise) ? r0 : c0;
                const int firstInner = options.Contains(foRowWise) ? c0 : r0;
                const int restart = options.Contains(foRowWise) ? grid.FixedCols() : grid.FixedRows();
                // Only the first outer step may start inside the fixed cells. With one fixed row
                // and the fixed cells included, column 0 is walked from row 0 and the columns
                // after it from row 1.
                for (int o = firstOuter; o < outer; ++o)
                    for (int i = o == firstOuter ? firstInner : restart; i < inner; ++i) {
                        // Turns the loop counters back into column and row for the chosen
                        // direction.
                        const int c = options.Contains(foRowWise) ? i : o, r = options.Contains(foRowWise) ? o : i;
                        if (grid.CellMatches(c, r))
                            expected.emplace_back(c, r);
                    }
                // The search must end with a miss, so a hit too many shows up as a difference.
                expected.emplace_back(-1, -1);
                std::vector<std::pair<int, int>> found;
                vcl::TPoint p = grid.FindFirst(QString::fromUtf8(find), options);
                found.emplace_back(p.X, p.Y);
                // The size limit stops a search that never reports a miss: it ends one entry
                // beyond the expected list, which is enough for the comparison to fail.
                while (p.X >= 0 && found.size() <= expected.size()) {
                    p = grid.FindNext();
                    found.emplace_back(p.X, p.Y);
                }
                EXPECT_EQ(found, expected);
            }
        }
    }
}

// The text in the hidden column is not found, and positions come back as shown columns: with real
// column 1 hidden, real column 2 is reported as 1.
TEST_F(GridTest, FindingReadsShownColumnsAndCanMoveTheCursor)
{
    TestGrid grid;
    SetSize(grid, 4, 6);
    grid.SetCells(1, 2, "hidden");
    grid.SetCells(2, 4, "shown");
    grid.HideColumn(1);
    EXPECT_EQ(grid.FindFirst("hidden", {}), (vcl::TPoint{-1, -1}));
    // foGotoCell also moves the cursor to the hit, in the same shown coordinates.
    EXPECT_EQ(grid.FindFirst("shown", {foGotoCell}), (vcl::TPoint{1, 4}));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 4);
}

TEST_F(GridTest, LookupFindsTheFirstRowStartingWithTheTypedText)
{
    TZebStringGrid grid;
    SetSize(grid, 4, 5);
    // The texts run from row 0, so the first one is the header and the answers below count from
    // there.
    FillColumn(grid, 3, {"name", "Bern", "abc", "Abd", "b"});
    FillColumn(grid, 2, {"x", "zeta", "beta", "alpha", "Beta"});
    FillColumn(grid, 1, {"ab", "ab", "ab", "ab", "ab"});  // hidden below: never looked at
    grid.HideColumn(1);
    // Without SortShow the second shown column (real 2) is looked at.
    EXPECT_EQ(grid.LookupRow("B"), 2);
    // The hidden column has "ab" in every row, so any answer but -1 would mean that it was read.
    EXPECT_EQ(grid.LookupRow("AB"), -1);
    grid.SetSortShow(true);
    // A real column number: with one of the four hidden, the shown columns run only from 0 to 2.
    // "B" now gives row 1, because the first row in grid order wins, not the shortest text.
    grid.SetSortColumn(3);
    EXPECT_EQ(grid.LookupRow("AB"), 2);
    EXPECT_EQ(grid.LookupRow("ABD"), 3);
    EXPECT_EQ(grid.LookupRow("B"), 1);
    EXPECT_EQ(grid.LookupRow("NAME"), -1);  // the header is no answer
    EXPECT_EQ(grid.LookupRow("Q"), -1);

    TZebStringGrid onlyHeader;
    onlyHeader.SetRowCount(1);
    // Every text starts with the empty one, but the only row is the header, which does not count.
    EXPECT_EQ(onlyHeader.LookupRow(""), -1);
}

TEST_F(GridTest, TypingMovesToTheRowTheLookupFinds)
{
    TZebStringGrid grid;
    SetSize(grid, 3, 5);
    // Column 1 is the second shown column, the one the lookup reads while SortShow is off.
    FillColumn(grid, 1, {"", "Anna", "Bert", "bella", "Carl"});
    grid.Navigation().SetAutoGotoWhenSorted(true);
    grid.Navigation().SetAutoGotoIncremental(true);
    grid.show();
    QTest::keyClick(&grid, Qt::Key_B);
    EXPECT_EQ(grid.Row(), 2);
    // The keys add up to one text. "BE" still fits "Bert", and only the L, making "BEL", moves on
    // to "bella" in row 3.
    QTest::keyClick(&grid, Qt::Key_E);
    QTest::keyClick(&grid, Qt::Key_L);
    EXPECT_EQ(grid.Row(), 3);
    // Each Backspace takes one letter off the collected text and the lookup runs again with the
    // rest.
    QTest::keyClick(&grid, Qt::Key_Backspace);
    QTest::keyClick(&grid, Qt::Key_Backspace);
    EXPECT_EQ(grid.Row(), 2);  // "B" again
}

// The conditions of one filter and the names in column 0 expected to stay, separated by blanks and
// without the header and footer.
struct FilterCase {
    const char* what;
    std::vector<std::pair<int, const char*>> conditions;  // real column, condition
    QString shown;                                        // the names left, in order
};

class FilterCases : public GridTest, public ::testing::WithParamInterface<FilterCase> {};

// Checks the filtered rows, then that switching the filter off brings back each row in its old
// order.
TEST_P(FilterCases, ShowTheRowsEveryConditionMatches)
{
    const FilterCase& c = GetParam();
    TestGrid grid;
    SetSize(grid, 4, 8);
    // The last row becomes a footer that the filter must leave in place, although its 63 fails a
    // condition such as "<40".
    grid.SetFixedFooters(1);
    const QStringList names{"hdr", "A", "B", "C", "D", "E", "F", "sum"};
    FillColumn(grid, 0, names);
    FillColumn(grid, 1, {"n", "5", "12", "40", "", "7.5", "-3", "63"});
    FillColumn(grid, 3, {"t", "Bern", "bonn", "Köln", "Basel", "Graz", "Bonn", "all"});
    // Hidden before the filter is set up, so conditions on column 3 show that filters address real
    // columns and read hidden ones.
    grid.HideColumn(3);
    // Each condition becomes an item of its own, and a row stays only if it meets all of them.
    for (const auto& [col, condition] : c.conditions) {
        TFilterData& item = grid.Filter().Add();
        item.SetColumn(std::int16_t(col));
        item.SetCondition(QString::fromUtf8(condition));
    }
    grid.SetFilterActive(true);
    grid.checkConsistency();
    QString shown;
    for (int r = 0; r < grid.RowCount(); ++r)
        shown += grid.Cells(0, r) + " ";
    // The extra blank is added only when names are left; otherwise the header and footer stand
    // next to each other with a single one.
    EXPECT_EQ(shown.trimmed(), "hdr " + c.shown + (c.shown.isEmpty() ? "" : " ") + "sum");
    grid.SetFilterActive(false);
    EXPECT_EQ(grid.RowCount(), 8);
    EXPECT_EQ(ColumnTexts(grid, 0), std::vector<QString>(names.begin(), names.end()));
}

// For ">=5 & <40" the rows with 5, 12 and 7.5 stay, and 40 itself is out. "B*n" keeps "Bern" and
// "Bonn" but not "bonn", while the find cases ignore case in a wildcard. With "B*" and ">0"
// together, "Basel" drops out for its empty number cell and "Bonn" for its -3.
INSTANTIATE_TEST_SUITE_P(Grid, FilterCases,
                         ::testing::Values(FilterCase{"a range", {{1, ">=5 & <40"}}, "A B E"},
                                           FilterCase{"a negation", {{1, "!12"}}, "A C D E F"},
                                           // An empty cell is no number: it compares as a text, and "" is before "0".
                                           FilterCase{"either of two", {{1, "<0 ^ >30"}}, "C D F"},
                                           FilterCase{"a wildcard on a hidden column, with case", {{3, "B*n"}}, "A F"},
                                           FilterCase{"two columns, both must match", {{3, "B*"}, {1, ">0"}}, "A"},
                                           FilterCase{"nothing matches", {{1, ">100"}}, ""}));

}  // namespace

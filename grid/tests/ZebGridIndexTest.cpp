// The sorted hidden-line list behind the display/real mapping, node group ends and the
// image-index list.
#include "grid/ZebGridIndex.h"
#include "grid/ZebObj.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace zebgrid;

namespace {

using zebgrid::HiddenLines;

// A walk over every line, for comparison: real lines in order, counting shown ones.
int WalkToReal(const std::set<int>& hidden, int display)
{
    // Counts the shown lines passed so far, so the first unhidden line met when the count equals
    // display is the answer. With 0, 1 and 2 hidden, display 0 gives real 3. The loop has no bound
    // of its own and ends because the hidden set is finite.
    int shown = 0;
    for (int real = 0;; ++real) {
        if (hidden.count(real))
            continue;
        if (shown == display)
            return real;
        ++shown;
    }
}

TEST(HiddenLines, MapsLikeTheWalkOverEveryLine)
{
    // The last layout needs the 310 display lines below to get past its hidden lines: display 255
    // must skip both 255 and 256 and give 257, and display 298 must skip 300 and give 301.
    const std::vector<std::set<int>> layouts = {{}, {2}, {0}, {3, 5}, {0, 1, 2}, {1, 3, 4, 9}, {255, 256, 300}};
    for (const auto& hidden : layouts) {
        HiddenLines lines;
        for (int real : hidden)
            lines.Add(real);
        lines.checkConsistency();
        for (int display = 0; display < 310; ++display) {
            const int real = lines.ToReal(display);
            ASSERT_EQ(real, WalkToReal(hidden, display)) << "display " << display;
            ASSERT_FALSE(lines.Contains(real));
            ASSERT_EQ(lines.ToDisplay(real), display);
        }
    }
}

TEST(HiddenLines, FiveColumnsWithTheThirdHidden)
{
    HiddenLines columns;
    columns.Add(2, 47);
    EXPECT_EQ((std::vector<int>{columns.ToReal(0), columns.ToReal(1), columns.ToReal(2), columns.ToReal(3)}),
              (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(columns.ToDisplay(3), 2);
    EXPECT_TRUE(columns.Contains(2));
    EXPECT_FALSE(columns.Contains(300));
    EXPECT_EQ(columns.Value(2), 47);
    EXPECT_EQ(columns.Remove(2), 47);
    EXPECT_EQ(columns.Count(), 0);
    EXPECT_THROW(columns.Remove(2), std::logic_error);
}

TEST(HiddenLines, HiddenLinesMoveWithInsertedAndRemovedShownLines)
{
    HiddenLines rows;
    rows.Add(3);
    rows.Add(4);
    rows.Add(8);
    rows.InsertShown(4, 2);  // before 4: 3 stays, 4 and 8 move
    EXPECT_EQ(rows.Reals(), (std::vector<int>{3, 6, 10}));
    rows.RemoveShown(5);
    EXPECT_EQ(rows.Reals(), (std::vector<int>{3, 5, 9}));
    rows.RemoveShown(0);
    EXPECT_EQ(rows.Reals(), (std::vector<int>{2, 4, 8}));
    EXPECT_THROW(rows.RemoveShown(4), std::logic_error);
    rows.checkConsistency();
}

TEST(NodeGroupEnd, SpansAreCutAtTheLastRow)
{
    const std::set<int> nodes = {2, 7};
    const auto isNode = [&](int row) { return nodes.count(row) > 0; };
    // The end is exclusive and the span counts the node itself, so node 2 with span 4 ends at 6. A
    // span of zero or less runs to the next node or to rowCount. The largest int as span must
    // still give 12, although node plus span no longer fits an int.
    struct Case {
        int node, span, rowCount, end;
    } cases[] = {
        {2, 4, 12, 6},    // hides 3, 4, 5
        {2, 1, 12, 3},    // only the node itself
        {2, 0, 12, 7},    // up to the next node
        {7, 0, 12, 12},   // to the end
        {7, 40, 12, 12},  // past the end: cut
        {2, -3, 12, 7},  {7, 0x7fffffff, 12, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zebgrid::NodeGroupEnd(c.node, c.span, c.rowCount, isNode), c.end) << c.node << " " << c.span;
}

TEST(TIntList, OnlyAddReportsTheChangeWithItsCell)
{
    TIntList list(3, 7);
    std::vector<std::vector<int>> calls;
    // Recording Count() at the time of the call shows that the handler runs after the value is in
    // the list: the first Add already reports 1.
    list.OnChange = [&](TIntList* sender, int col, int row) {
        EXPECT_EQ(sender, &list);
        calls.push_back({col, row, sender->Count()});
    };
    EXPECT_EQ(list.Add(5), 0);
    EXPECT_EQ(list.Add(9), 1);
    // Changes the cell that later reports carry, without a report of its own.
    list.SetCell(4, 8);
    list.Add(2);
    list.Delete(0);
    list.Clear();
    EXPECT_EQ(calls, (std::vector<std::vector<int>>{{3, 7, 1}, {3, 7, 2}, {4, 8, 3}}));
    EXPECT_THROW(list.Delete(0), rtl::EListError);
}

}  // namespace

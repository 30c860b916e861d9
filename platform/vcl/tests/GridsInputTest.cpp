// The grid base's input: keyboard and mouse navigation, gestures, the editor cycle, focus.
#include "platform/vcl/Grids.h"
#include "platform/vcl/tests/GridTestSupport.h"

#include <gtest/gtest.h>

using namespace vcl;
using gridtest::TestGrid;

namespace {

TEST(GridKeyboard, ArrowsMoveAndShiftExtendsTheRange)
{
    TestGrid grid;
    grid.SetClientSize(400, 200);
    Word key = VK_RIGHT;
    grid.KeyDown(key, {});
    EXPECT_EQ(grid.Col(), 2);
    key = VK_DOWN;
    grid.KeyDown(key, {ssShift});
    key = VK_RIGHT;
    grid.KeyDown(key, {ssShift});
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 1, 3, 2}));
    key = VK_HOME;
    grid.KeyDown(key, {});
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 1, 2})) << "a move without Shift drops the range";
    key = VK_END;
    grid.KeyDown(key, {ssCtrl});
    EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{4, 4}));
    key = VK_UP;
    for (int i = 0; i < 9; ++i)
        grid.KeyDown(key, {});
    EXPECT_EQ(grid.Row(), 1) << "stops at the first scrollable row";
}

}  // namespace

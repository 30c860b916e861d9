// A user's session of scrolling: wheel, Ctrl+wheel, thumbs, panning on the real timer, over
// an empty grid, odd names, a grid that shrinks while it pans and a hundred thousand rows.
#include "grid/testsupport/ZebGridTestSupport.h"

#include "platform/vcl/AppServices.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

namespace {

using namespace zebtest;

void WheelAt(QWidget* target, QPoint at, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(0, 0), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(target, &e);
}

TEST_F(GridTest, ScrollingZoomingAndPanningAsAUserDoes)
{
    vcl::RecordingAppServices services;
    vcl::ScopedAppServices scope(services);
    const int savedLines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(3);

    QWidget window;
    window.resize(520, 360);
    auto* grid = new TZebStringGrid(&window);
    grid->setGeometry(10, 10, 480, 320);
    grid->SetColCount(4);
    grid->SetRowCount(1);  // empty: nothing but the header row
    grid->SetFixedRows(0);
    grid->SetScrollHints(shBoth);
    grid->SetScrollProportional(true);
    grid->SetScrollType(ssEncarta);
    grid->SetIntelliPan(ipBoth);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* view = grid->viewport();
    const QPoint middle(200, 150);

    // The empty grid: the wheel, zoom and a pan go nowhere and break nothing.
    WheelAt(view, middle, -120);
    WheelAt(view, middle, -120, Qt::ControlModifier);
    QTest::mouseClick(view, Qt::MiddleButton, {}, middle);
    QTest::mouseMove(view, middle + QPoint(40, 40));
    QTest::qWait(60);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(grid->Panning());
    WheelAt(view, middle, 120, Qt::ControlModifier);
    EXPECT_EQ(grid->ZoomOffset(), 0);

    // Odd names in a hundred thousand rows.
    const QStringList names{"Ängel", "", "東京", "x,y", "  lead", "Ωmega", "zoë\tTab"};
    grid->SetRowCount(100001);
    grid->SetFixedRows(1);
    grid->BeginUpdate();
    for (int r = 1; r < grid->RowCount(); ++r) {
        grid->SetCells(1, r, names[r % names.size()]);
        grid->SetCells(2, r, QString::number(r));
    }
    grid->EndUpdate();
    grid->setFocus();

    // Three notches down the list, one back up.
    for (int i = 0; i < 3; ++i)
        WheelAt(view, middle, -120);
    EXPECT_EQ(grid->Row(), 10);
    WheelAt(view, middle, 120);
    EXPECT_EQ(grid->Row(), 7);

    // Zoom in two notches: bigger cells, the cursor stays; it still paints.
    const int width = grid->ColWidths(1);
    WheelAt(view, middle, -240, Qt::ControlModifier);
    EXPECT_EQ(grid->ZoomOffset(), 6);
    EXPECT_EQ(grid->ColWidths(1), width + 6);
    EXPECT_EQ(grid->Row(), 7);
    grid->repaint();

    // Drag the thumb to the end: the hint names the last top row; letting go shows the last row.
    QScrollBar* bar = grid->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    const QPoint thumb =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(bar, thumb + QPoint(0, 2000));
    EXPECT_TRUE(grid->ScrollHintUp());
    EXPECT_TRUE(grid->HintWindow()->HintText().startsWith("Row : "));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb + QPoint(0, 2000));
    EXPECT_FALSE(grid->ScrollHintUp());
    EXPECT_FALSE(grid->CellRect(1, grid->RowCount() - 1).IsEmpty());

    // Back out of the zoom: every size as it was.
    WheelAt(view, middle, 240, Qt::ControlModifier);
    EXPECT_EQ(grid->ZoomOffset(), 0);
    EXPECT_EQ(grid->ColWidths(1), width);

    // Pan down on the real timer: the cursor walks down one row a tick while the mouse lies
    // below the origin, with hints off; then a left click ends it where the user clicks.
    grid->SetShowHint(true);
    grid->SetRow(5);
    QTest::mouseClick(view, Qt::MiddleButton, {}, middle);
    ASSERT_TRUE(grid->Panning());
    EXPECT_FALSE(grid->ShowHint());
    QTest::mouseMove(view, middle + QPoint(0, 60));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->Row() >= 12; }, 5000));
    EXPECT_EQ(grid->PanCursor(), 8001);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 60));
    EXPECT_FALSE(grid->Panning());
    EXPECT_TRUE(grid->ShowHint());
    const int stopped = grid->Row();
    QTest::qWait(50);
    EXPECT_EQ(grid->Row(), stopped);  // the timer is gone

    // The grid shrinks under a running pan, then its window hides: no step runs on a row that
    // is gone, and hiding ends panning.
    QTest::mouseClick(view, Qt::MiddleButton, {}, middle);
    QTest::mouseMove(view, middle + QPoint(0, 60));
    grid->SetRowCount(3);
    QTest::qWait(60);
    EXPECT_LE(grid->Row(), 2);
    window.hide();
    EXPECT_FALSE(grid->Panning());

    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join('\n').toStdString();
    grid->checkConsistency();
    QApplication::setWheelScrollLines(savedLines);
}

}  // namespace

// One user's session with the mouse and the keys over awkward grids: an empty one, odd texts
// and links, markup that does not close, a password, node rows and many rows.
#include "grid/tests/ZebGridInputFixture.h"

#include "grid/ZebGridEditors.h"

#include <QHelpEvent>
#include <QKeyEvent>

namespace {

using namespace inputtest;

TEST_F(InputTest, ASessionWithTheMouseAndTheKeysOverAwkwardGrids)
{
    // An empty grid: one data row, no texts. Header clicks do not sort two rows; Delete empties
    // the only row; Insert adds one; Space on a plain cell does nothing.
    grid->SetRowCount(2);
    for (int c = 0; c < grid->ColCount(); ++c)
        grid->SetCells(c, 1, "");
    grid->SetSortShow(true);
    grid->Navigation().SetAllowDeleteRow(true);
    grid->Navigation().SetAllowInsertRow(true);
    grid->Navigation().SetInsertPosition(pInsertAfter);
    int sorts = 0;
    grid->OnClickSort = [&](QObject*, int) { ++sorts; };
    click(2, 0);
    EXPECT_EQ(sorts, 0);
    click(2, 1);
    key(Qt::Key_Delete);
    EXPECT_EQ(grid->RowCount(), 2);
    key(Qt::Key_Insert);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Row(), 2);
    key(Qt::Key_Space);
    grid->checkConsistency();

    // Odd texts and links: non-ASCII mail, markup that never closes its tag or its anchor, an
    // empty href, a local file; only the web and mail links reach the desktop.
    grid->SetRowCount(8);
    fill();
    grid->SetURLShow(true);
    grid->SetColWidths(2, 230);
    const QStringList texts{"mailto:zoë@exämple.org",           "<a href=\"http://example.org",
                            "<a href=\"\">empty</a> x</b>",     "<b>bold <a href=\"https://example.org/ü\">link",
                            "file:///home/nobody/vanished.txt", "   ",
                            QString(3000, QChar(0x6771))};
    for (int i = 0; i < texts.size(); ++i)
        grid->SetCells(2, i + 1, texts[i]);
    for (int r = 1; r <= texts.size(); ++r) {
        hover(at(2, r, 8, 8));
        click(at(2, r, 8, 8));
        grid->checkConsistency();
    }
    const std::vector<QString> urls = opened();
    ASSERT_GE(urls.size(), 1u);
    EXPECT_EQ(urls.front(), "mailto:zoë@exämple.org");
    for (const QString& url : urls)
        EXPECT_TRUE(vcl::IsOpenableURL(url)) << url.toStdString();
    EXPECT_TRUE(services.Messages().join('\n').contains("vanished.txt"));

    // A password cell: its hint is masked, a click and Space leave it as it was.
    grid->SetShowHint(true);
    grid->SetHintShowCells(true);
    grid->SetCells(3, 2, "hunter2");
    grid->OnIsPasswordCell = [](QObject*, int r, int c, bool& password) { password = r == 2 && c == 3; };
    QHelpEvent help(QEvent::ToolTip, at(3, 2), view()->mapToGlobal(at(3, 2)));
    QApplication::sendEvent(view(), &help);
    for (vcl::THintWindow* w : grid->findChildren<vcl::THintWindow*>())
        EXPECT_FALSE(w->HintText().contains("hunter2"));
    click(3, 2);
    key(Qt::Key_Space);
    EXPECT_EQ(cell(3, 2), "hunter2");

    // Many rows: Ctrl+End, a Shift click back up, a header click that sorts them, a column
    // dragged to the end and a row dragged up, the editor open while the focus leaves.
    grid->SetURLShow(false);
    grid->SetRowCount(20000);
    for (int r = 1; r < grid->RowCount(); ++r)
        grid->SetCells(1, r, QString::number((r * 7919) % 20000));
    grid->SetOptions(grid->Options() + vcl::goColMoving + vcl::goRowMoving + vcl::goEditing);
    grid->SetEnhRowColMove(true);
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), 19999);
    click(at(2, grid->TopRow() + 1), Qt::ShiftModifier);
    EXPECT_LT(grid->Selection().Top, 19999);
    key(Qt::Key_Home, Qt::ControlModifier);
    const int before = sorts;
    click(1, 0);
    EXPECT_EQ(sorts, before + 1);
    EXPECT_EQ(cell(1, 1), "1");
    key(Qt::Key_Home, Qt::ControlModifier);  // the cursor went with its row; back to the top
    press(at(1, 0));
    drag(at(2, 0));
    drag(at(4, 0, 10));
    release(at(4, 0, 10));
    EXPECT_EQ(cell(4, 1), "1");
    EXPECT_EQ(grid->SortColumn(), 4);
    const QString moving = cell(4, 5);
    press(at(0, 5));
    drag(at(0, 3));
    drag(at(0, 2, -1, 5));
    release(at(0, 2, -1, 5));
    EXPECT_EQ(cell(4, 2), moving);
    click(2, 3);
    key(Qt::Key_F2);
    ASSERT_TRUE(editorOpen());
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ü"));
    QApplication::sendEvent(focus(), &typed);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(cell(2, 3).endsWith("ü"));
    grid->checkConsistency();

    // Node rows: fold, sort by a header click (the groups stay together), unfold.
    grid->SetRowCount(9);
    fill();
    grid->AddNodeRow(1, 4);
    grid->AddNodeRow(5, 4);
    const int sortsBefore = sorts;
    click(0, 1);
    EXPECT_EQ(grid->RowCount(), 6);
    click(3, 0);
    click(3, 0);
    EXPECT_EQ(sorts, sortsBefore + 2);
    // Every node open again: a click that folds one more is undone by a second click.
    for (int r = 1; r < grid->RowCount(); ++r) {
        if (!grid->IsNodeRow(r))
            continue;
        const int rows = grid->RowCount();
        click(0, r);
        if (grid->RowCount() < rows)
            click(0, r);
    }
    EXPECT_EQ(grid->RowCount(), 9);
    grid->checkConsistency();

    grid->checkConsistency();
}

}  // namespace

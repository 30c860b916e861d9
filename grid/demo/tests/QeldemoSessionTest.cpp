// A user's session with Qeldemo, by mouse and keys: pages, menus, typing into cells, the find
// dialog, and the awkward files: an odd folder name, an empty file, an unreadable one, a huge one
// and one that vanishes between a save and a load.
#include "grid/demo/tests/QeldemoFixture.h"

#include "grid/ZebGridEditors.h"
#include "grid/QELEdit.h"
#include "grid/demo/qefind.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace qeldemotest;
using namespace zebgrid;

namespace {

class QeldemoSession : public DemoFixture {
protected:
    // The data folder's name has blanks, quotes, an ampersand and letters outside ASCII.
    void SetUp() override
    {
        odd = dir.path() / std::filesystem::u8path(u8"Grüße & 'quotes' (x)");
        std::filesystem::create_directory(odd);
        for (const char* name : {"test.txt", "test.csv"})
            std::filesystem::copy_file(std::filesystem::path(QELDEMO_SAMPLES) / name, odd / name);
        folder = q(odd);
    }

    // Opens a menu of the menu bar with the mouse and clicks one of its items.
    static void choose(qeldemo::TDemo& demo, const QString& menuTitle, const QString& itemText)
    {
        QMenuBar* bar = demo.menuBar();
        QAction* menuAction = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == menuTitle)
                menuAction = a;
        ASSERT_NE(menuAction, nullptr) << menuTitle.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
        QMenu* menu = menuAction->menu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == itemText)
                item = a;
        ASSERT_NE(item, nullptr) << itemText.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTest::qWait(1);
    }

    static void clickCell(TZebStringGrid& grid, int col, int row)
    {
        const vcl::TRect r = grid.CellRect(col, row);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }

public:
    std::filesystem::path odd;
};

TEST_F(QeldemoSession, PagesMenusTypingAndFindingByMouseAndKeys)
{
    auto demo = start();
    EXPECT_TRUE(boxes.Messages().isEmpty()) << boxes.Messages().join('\n').toStdString();
    TZebStringGrid& g = *demo->ZebStringGrid1;

    // Every page by a click on its tab.
    QTabBar* tabs = demo->PageControl1->tabBar();
    for (int i : {1, 2, 3, 0}) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        EXPECT_EQ(demo->PageControl1->currentIndex(), i);
    }

    // A cell typed into, kept by a save and brought back by a load. The click opens the editor
    // (DirectEdit) with the caret where the mouse pressed, past the end of the text.
    const QString before = g.Cells(2, 3);
    clickCell(g, 2, 3);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_TRUE(g.EditorMode());
    QTest::keyClicks(QApplication::focusWidget(), "RS4");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(g.Cells(2, 3), before + "RS4");
    choose(*demo, "File", "Save to file");
    g.SetCells(2, 3, "lost");
    choose(*demo, "File", "Load from file");
    EXPECT_EQ(g.Cells(2, 3), before + "RS4");

    // Hiding a column by its menu item, and showing it again.
    choose(*demo, "Hide", "Column 2");
    EXPECT_TRUE(g.IsColumnHidden(2));
    choose(*demo, "Hide", "Column 2");
    EXPECT_FALSE(g.IsColumnHidden(2));

    // The find dialog typed into; Enter is OK, F3 finds the next one, Escape cancels.
    WhenModal([](QDialog* d) {
        auto* find = static_cast<qeldemo::Tfinddlg*>(d);
        QTest::keyClicks(find->findtext, "pk");
        QTest::keyClick(find->findtext, Qt::Key_Return);
    });
    choose(*demo, "Search", "Find first");
    EXPECT_EQ(g.Col(), 5);
    EXPECT_EQ(g.Row(), 1);
    // Back in the main window (the offscreen platform gives the window back only when asked).
    demo->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(demo.get()));
    QTest::keyClick(&g, Qt::Key_F3);
    EXPECT_EQ(g.Row(), 2);
    WhenModal([](QDialog* d) {
        QTest::keyClicks(static_cast<qeldemo::Tfinddlg*>(d)->findtext, "Lada");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    choose(*demo, "Search", "Find first");
    EXPECT_EQ(g.Row(), 2);
    EXPECT_TRUE(boxes.Messages().isEmpty()) << boxes.Messages().join('\n').toStdString();

    // The node page's buttons by mouse.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    QTest::mouseClick(demo->Button2, Qt::LeftButton);
    EXPECT_LT(demo->ZebStringGrid3->RowCount(), 21);
    QTest::mouseClick(demo->Button1, Qt::LeftButton);
    EXPECT_EQ(demo->ZebStringGrid3->RowCount(), 21);
    demo->close();
    EXPECT_FALSE(demo->isVisible());
}

// The controls page: each column's editor opened with F2 and used with keys and the mouse.
TEST_F(QeldemoSession, ControlsPageEditsWithEveryEditor)
{
    auto demo = start();
    QTabBar* tabs = demo->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    TZebStringGrid& eg = *demo->editgrid;
    auto focus = [] { return QApplication::focusWidget(); };
    auto edit = [&](int col, int row) {
        clickCell(eg, col, row);
        QTest::keyClick(&eg, Qt::Key_F2);
        return eg.EditorControlShown();
    };

    // The car list: typing picks a car, Enter writes it and moves on.
    ASSERT_TRUE(edit(1, 2));
    EXPECT_EQ(eg.EditorKind(), etDropDownList);
    QTest::keyClick(focus(), 'L');
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(eg.Cells(1, 2), "Lamborghini");
    EXPECT_EQ(eg.Col(), 2);

    // The spin editor steps by 2.
    ASSERT_TRUE(edit(3, 2));
    EXPECT_EQ(eg.EditorKind(), etSpin);
    QTest::keyClick(focus(), Qt::Key_PageUp);
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(eg.Cells(3, 2), "8");

    // The date editor has its calendar; Escape leaves the date as it was.
    ASSERT_TRUE(edit(4, 2));
    EXPECT_EQ(eg.EditorKind(), etDate);
    ASSERT_NE(eg.GetDateEditor()->calendarWidget(), nullptr);
    QTest::keyClick(focus(), Qt::Key_Escape);
    EXPECT_EQ(eg.Cells(4, 2), "15/06/1995");

    // The ellipsis button asks for the value.
    boxes.inputAnswers = {{true, QString::fromUtf8("E 320 Cabriolet – 1995")}};
    ASSERT_TRUE(edit(2, 3));
    EXPECT_EQ(eg.EditorKind(), etEllipsis);
    QToolButton* dots = eg.EllipsisEditor()->Button()->SpeedButton();
    QTest::mouseClick(dots, Qt::LeftButton, {}, dots->rect().center());
    EXPECT_EQ(boxes.Of(vcl::RecordingAppServices::Event::InputQuery).size(), 1u);
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(eg.Cells(2, 3), QString::fromUtf8("E 320 Cabriolet – 1995"));

    EXPECT_TRUE(boxes.Messages().isEmpty()) << boxes.Messages().join('\n').toStdString();
}

// Awkward files: an empty CSV, an unreadable cell file, an XLS file removed after it was saved;
// each failing item shows one message and the grid and the program go on.
TEST_F(QeldemoSession, AwkwardFilesShowOneMessageEachAndTheProgramGoesOn)
{
    auto demo = start();
    TZebStringGrid& g = *demo->ZebStringGrid1;

    choose(*demo, "File", "Save as XLS");
    std::filesystem::remove(odd / "test.xlsx");
    choose(*demo, "File", "Load from XLS");
    EXPECT_EQ(boxes.Messages().size(), 1);
    EXPECT_EQ(g.Cells(1, 7), "Lamborghini");

    // An empty CSV file empties the grid without a word.
    QFile::resize(folder + "/test.csv", 0);
    choose(*demo, "File", "Load from CSV");
    EXPECT_EQ(boxes.Messages().size(), 1);
    EXPECT_EQ(g.Cells(1, 7), "");
    const int shown = 1;

    std::filesystem::permissions(odd / "test.txt", std::filesystem::perms::none);
    const bool unreadable = !QFile(folder + "/test.txt").open(QIODevice::ReadOnly);
    choose(*demo, "File", "Load from file");
    if (unreadable) {
        EXPECT_EQ(boxes.Messages().size(), shown + 2);
        EXPECT_EQ(boxes.Messages().last(), "File " + folder + "/test.txt not found.");
    }
    std::filesystem::permissions(odd / "test.txt", std::filesystem::perms::owner_all);

    // The program is still there: a click and a key still work.
    clickCell(g, 1, 2);
    EXPECT_EQ(g.Row(), 2);
}

// A sample file of 20 000 cars: the program starts, and the last row is one key away.
TEST_F(QeldemoSession, HugeSampleFileStartsAndScrollsToTheEnd)
{
    QByteArray huge = "3,20001\r\ncw 0,40\r\ncw 1,120\r\ncw 2,80\r\n0,0,Nr\r\n1,0,Car\r\n2,0,Type\r\n";
    for (int row = 1; row <= 20000; ++row)
        huge += "1," + QByteArray::number(row) + ",Car " + QByteArray::number(row) + "\r\n";
    QFile f(folder + "/test.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(huge);
    f.close();
    auto demo = start();
    TZebStringGrid& g = *demo->ZebStringGrid1;
    EXPECT_EQ(g.RowCount(), 20001);
    clickCell(g, 1, 1);
    QTest::keyClick(g.viewport(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g.Row(), 20000);
    EXPECT_EQ(g.Cells(1, g.Row()), "Car 20000");
    EXPECT_EQ(demo->ZebStringGrid3->NodeRowCount(), 3);
}

}  // namespace

// Refills that end with fewer rows than the selected or focused row number, each way a user gets there.
#include "explorer/VornFileExplorer26ListView.h"

#include "explorer/testsupport/ExplorerTestSupport.h"
#include "explorer/tests/QueuedInput.h"
#include "platform/rtl/SysCalls.h"

#include <QAbstractItemView>
#include <QDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using namespace explorertest;
using namespace vorn;

namespace {

class Refill : public ListFixture {
public:
    void SetUp() override
    {
        build();
        env.volumes->list = {volume("/", "", shell::dtFixed, 1 << 30, 1 << 29)};
        showList();
    }
    // big/ (eight files and an empty folder), empty/, one/ (one file), small/many/ (eight files).
    void build()
    {
        for (int i = 1; i <= 8; ++i)
            dir.write("big/f" + std::to_string(i) + ".txt", "x");
        dir.write("big/zz empty/.keep", "");
        QFile::remove(t + "big/zz empty/.keep");
        dir.write("empty/.keep", "");
        QFile::remove(t + "empty/.keep");
        dir.write("one/only.txt", "1");
        for (int i = 1; i <= 8; ++i)
            dir.write("small/many/m" + std::to_string(i) + ".txt", "x");
    }
    // The last row selected and focused, as after a click on it.
    void focusLast()
    {
        ASSERT_GT(list.ItemCount(), 0);
        list.ClearSelection();
        list.SetItemSelected(list.ItemCount() - 1, true);
        ASSERT_EQ(list.ItemFocused(), list.ItemCount() - 1);
    }
    void select(const QString& caption)
    {
        list.ClearSelection();
        int row = rowOf(list, caption);
        ASSERT_GE(row, 0) << caption.toStdString();
        list.SetItemSelected(row, true);
    }
    QPoint rowCentre(const QString& caption)
    {
        auto* view = list.View();
        return view->visualRect(view->model()->index(rowOf(list, caption), 0)).center();
    }
};

TEST_F(Refill, EndingWithFewerRowsThanTheFocusedRowKeepsEveryIndexValid)
{
    struct Case {
        const char* name;
        const char* start;  // folder listed first
        std::function<void(Refill&)> act;
        int rowsAfter;
    } cases[] = {
        {"Directory set to an empty folder", "big", [](Refill& f) { f.list.SetDirectory(f.t + "empty"); }, 0},
        {"Enter on an empty folder", "big",
         [](Refill& f) {
             f.select("zz empty");
             QTest::keyClick(f.list.View(), Qt::Key_Return);
         },
         0},
        {"double-click on an empty folder", "big",
         [](Refill& f) {
             QPoint at = f.rowCentre("zz empty");
             QTest::mouseClick(f.list.View()->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(f.list.View()->viewport(), Qt::LeftButton, {}, at);
         },
         0},
        {"a mask that matches nothing", "big", [](Refill& f) { f.list.SetMask("*.none"); }, 1},
        {"select all and Delete", "big",
         [](Refill& f) {
             f.list.SelectAll();
             QTest::keyClick(f.list.View(), Qt::Key_Delete);
         },
         0},
        {"deleting the last file", "one",
         [](Refill& f) {
             f.select("only.txt");
             f.list.DeleteSelected();
         },
         0},
        {"F5 after the folder was removed", "big",
         [](Refill& f) {
             QDir(f.t + "big").removeRecursively();
             QTest::keyClick(f.list.View(), Qt::Key_F5);
         },
         0},
        {"F5 after most files vanished", "big",
         [](Refill& f) {
             for (int i = 2; i <= 8; ++i)
                 QFile::remove(f.t + QString("big/f%1.txt").arg(i));
             QTest::keyClick(f.list.View(), Qt::Key_F5);
         },
         2},
        {"Backspace into a smaller parent", "small/many",
         [](Refill& f) { QTest::keyClick(f.list.View(), Qt::Key_Backspace); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        list.SetDirectory("Drives");
        list.SetMask("*.*");
        list.SetDirectory(t + c.start);
        settle(list);
        focusLast();
        for (int i = 0; i < 12; ++i)  // enough answers for every delete question
            env.boxes.dialogAnswers.push_back(vcl::mrYes);
        c.act(*this);
        settle(list);
        env.boxes.dialogAnswers.clear();
        EXPECT_EQ(list.ItemCount(), c.rowsAfter);
        EXPECT_TRUE(list.CheckConsistency());
        EXPECT_EQ(list.SelCount(), 0);
        // The list still answers the keys and the mouse afterwards.
        QTest::keyClick(list.View(), Qt::Key_Down);
        QTest::keyClick(list.View(), Qt::Key_F5);
        settle(list);
        EXPECT_TRUE(list.CheckConsistency());
    }
}

// A refill never waits for its read: the call returns while the folder is still read, having
// served no event; the rows come in later through the event loop.
TEST_F(Refill, ARefillReturnsAtOnceAndServesNoEventInside)
{
    std::atomic<bool> release{false};
    rtl::ScopedSysCalls inject(heldFolder(t + "small/many", release));
    bool served = false;
    QTimer::singleShot(0, &list, [&] { served = true; });
    QTimer::singleShot(300, &list, [&] { release = true; });  // a waiting call would hang without it
    list.SetDirectory(t + "small/many");
    EXPECT_FALSE(served);
    EXPECT_TRUE(list.Filling());
    settle(list);
    EXPECT_TRUE(served);
    EXPECT_EQ(list.ItemCount(), 8);
    EXPECT_TRUE(list.CheckConsistency());
}

// While a slow folder is read, keys and clicks (queued as the window system queues them) act on
// the rows shown so far, a refill asked for meanwhile (another folder chosen) is read after it,
// and every index stays valid.
TEST_F(Refill, KeysAndClicksDuringASlowReadActOnTheRowsShownSoFar)
{
    list.SetDirectory(t + "big");
    settle(list);
    focusLast();
    list.activateWindow();
    list.View()->setFocus();
    // The read of small/many waits until the test lets it go.
    std::atomic<bool> release{false};
    rtl::ScopedSysCalls inject(heldFolder(t + "small/many", release));
    // Steps, one look every 10 ms while the read waits: the Home key; once it has come through
    // (or after two seconds), a click on f3.txt; once that has come through, another folder and
    // the end of the read. No nested loop: it would take the input whatever the list's loop does.
    QStringList seen;
    QTimer look;
    int step = 0, tries = 0;
    auto caption = [&](int row) { return row < 0 ? QString("none") : list.Item(row).Caption; };
    QObject::connect(&look, &QTimer::timeout, &list, [&] {
        if (step == 0) {
            seen << list.Directory() + " " + QString::number(list.ItemCount());
            queueKey(list.View(), Qt::Key_Home);
        } else if (step == 1) {
            if (caption(list.ItemFocused()) != "zz empty" && ++tries < 200)
                return;
            seen << caption(list.ItemFocused());
            queueClick(list.View()->viewport(), rowCentre("f3.txt"));
        } else if (step == 2) {
            if (caption(list.Selected()) != "f3.txt" && ++tries < 400)
                return;
            seen << caption(list.Selected());
            EXPECT_TRUE(list.CheckConsistency());
            list.SetDirectory(t + "one");  // read once the slow read is done
            release = true;
            look.stop();
        }
        ++step;
    });
    look.start(10);
    list.SetDirectory(t + "small/many");
    settle(list);
    EXPECT_EQ(seen, QStringList({t + "small/many/ 9", "zz empty", "f3.txt"}));
    EXPECT_EQ(list.Directory(), t + "one/");
    EXPECT_EQ(captions(list), QStringList({"only.txt"}));
    EXPECT_TRUE(list.CheckConsistency());
}

}  // namespace

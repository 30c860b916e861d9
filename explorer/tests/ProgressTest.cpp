// Long copies, moves and deletes run off the GUI thread: the window goes on painting, a progress
// dialog comes after half a second, and Cancel stops between two files.
#include "explorer/VornFileExplorer26ListView.h"

#include "explorer/tests/QueuedInput.h"
#include "explorer/testsupport/ExplorerTestSupport.h"
#include "platform/rtl/SysCalls.h"
#include "platform/vcl/FileNames.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace explorertest;
using namespace vorn;

namespace {

constexpr int kFiles = 40;

class LongOperations : public ListFixture {
protected:
    void SetUp() override
    {
        for (int i = 0; i < kFiles; ++i)
            dir.write(QString("src/f%1.bin").arg(i, 2, 10, QChar('0')).toStdString(),
                      std::string(20000 + i, char('a' + i % 26)));
        dir.write("dest/.keep", "");
        showList();
    }
    // Every rename (each file put in place) takes 25 ms, so the operation lasts about a second.
    static rtl::SysCalls slowRenames()
    {
        rtl::SysCalls calls;
        calls.rename = [real = rtl::Sys().rename](const char* from, const char* to) {
            QThread::msleep(25);
            return real(from, to);
        };
        return calls;
    }
    // Every rename (each file put in place) waits until `release` is set (ten seconds at most).
    static rtl::SysCalls heldRenames(const std::atomic<bool>& release)
    {
        rtl::SysCalls calls;
        calls.rename = [real = rtl::Sys().rename, &release](const char* from, const char* to) {
            for (int i = 0; !release && i < 2000; ++i)
                QThread::msleep(5);
            return real(from, to);
        };
        return calls;
    }
    static QDialog* progressDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FileOperationProgress" && w->isVisible())
                return qobject_cast<QDialog*>(w);
        return nullptr;
    }
    // What the dialog showed, seen by a timer of this thread while the operation runs; with
    // `cancelAfter` files done, Cancel is clicked.
    struct Watch {
        QTimer timer;
        QStringList counts;
        bool clicked = false;
    };
    void watch(Watch& w, int cancelAfter)
    {
        w.timer.setInterval(20);
        QObject::connect(&w.timer, &QTimer::timeout, [&w, cancelAfter] {
            QDialog* dialog = progressDialog();
            if (!dialog)
                return;
            QString counts = dialog->findChild<QLabel*>("Counts")->text();
            if (w.counts.isEmpty() || w.counts.last() != counts)
                w.counts << counts;
            if (!w.clicked && cancelAfter >= 0 && counts.section(' ', 0, 0).toInt() >= cancelAfter) {
                w.clicked = true;
                QTest::mouseClick(dialog->findChild<QPushButton*>("Cancel"), Qt::LeftButton);
            }
        });
        w.timer.start();
    }
    void pasteAllInto(const QString& folder, int kind)
    {
        list.SetDirectory(t + "src");
        settle(list);
        list.SelectAll();
        list.CutCopy(kind);
        list.SetDirectory(t + folder);
        settle(list);
        list.PasteFiles();
        settle(list);
    }
};

// A long copy: the window goes on running (its timer sees the dialog) and the dialog counts the
// files; a quick copy shows no dialog.
TEST_F(LongOperations, ACopyShowsItsProgressAndCompletes)
{
    {
        Watch quick;
        watch(quick, -1);
        list.SetDirectory(t + "src");
        settle(list);
        list.SetItemSelected(0, true);
        list.CutCopy(0);
        list.SetDirectory(t + "dest");
        settle(list);
        list.PasteFiles();
        settle(list);
        EXPECT_TRUE(quick.counts.isEmpty());
        ASSERT_TRUE(QFile::remove(t + "dest/f00.bin"));
    }
    rtl::ScopedSysCalls slow(slowRenames());
    Watch w;
    watch(w, -1);
    pasteAllInto("dest", 0);
    ASSERT_FALSE(w.counts.isEmpty());
    EXPECT_TRUE(w.counts.last().contains(" of 40 files, ")) << w.counts.last().toStdString();
    EXPECT_EQ(QDir(t + "dest").entryList(QDir::Files).size(), kFiles);
    EXPECT_TRUE(env.messages().isEmpty()) << env.messages().join("; ").toStdString();
    EXPECT_EQ(list.ItemCount(), kFiles + 1);  // and .keep
    EXPECT_EQ(progressDialog(), nullptr);
}

// Cancel: whole files only, no temporary file, the message says how much was done; a cancelled
// move keeps the rest of the sources.
TEST_F(LongOperations, CancelStopsBetweenFilesAndSaysWhatWasDone)
{
    for (int kind : {0, 2}) {
        SCOPED_TRACE(kind);
        env.boxes.events.clear();
        rtl::ScopedSysCalls slow(slowRenames());
        Watch w;
        watch(w, 5);
        pasteAllInto("dest", kind);
        ASSERT_TRUE(w.clicked);
        QStringList made = QDir(t + "dest").entryList(QDir::Files | QDir::Hidden);
        made.removeAll(".keep");
        ASSERT_GE(made.size(), 5);
        ASSERT_LT(made.size(), kFiles);
        for (const QString& name : made) {
            ASSERT_TRUE(name.startsWith("f")) << "temporary file left: " << name.toStdString();
            EXPECT_EQ(QFileInfo(t + "dest/" + name).size(), 20000 + name.mid(1, 2).toInt());
        }
        QStringList left = QDir(t + "src").entryList(QDir::Files);
        EXPECT_EQ(left.size(), kind == 0 ? kFiles : kFiles - made.size());
        QString verb = kind == 0 ? "Copy cancelled: " : "Move cancelled: ";
        QString done =
            kind == 0 ? " were copied; no file was left half copied." : " were moved; no file was left half done.";
        ASSERT_EQ(env.messages().size(), 1);
        EXPECT_TRUE(env.messages().first().startsWith(verb + QString::number(made.size()) + " of 40 files ("))
            << env.messages().first().toStdString();
        EXPECT_TRUE(env.messages().first().endsWith(done)) << env.messages().first().toStdString();
        for (const QString& name : made)
            QFile::remove(t + "dest/" + name);
    }
}

// A cancelled move of a folder to another device keeps the whole folder where it was and leaves
// nothing at the target, so it moved nothing, whatever it had copied before the cancel.
TEST_F(LongOperations, ACancelledMoveAcrossDevicesSaysNothingWasMoved)
{
    rtl::SysCalls calls = slowRenames();
    calls.rename = [real = calls.rename, source = vcl::EncodeName(t + "src")](const char* from, const char* to) {
        if (source == from) {
            errno = EXDEV;
            return -1;
        }
        return real(from, to);
    };
    rtl::ScopedSysCalls crossDevice(calls);
    Watch w;
    watch(w, 5);
    EXPECT_FALSE(resultOf([&](auto then) { DoFileOperation(&list, FO_MOVE, t + "src", t + "dest/moved", then); }));
    ASSERT_TRUE(w.clicked);
    EXPECT_FALSE(QFileInfo::exists(t + "dest/moved"));
    EXPECT_EQ(QDir(t + "src").entryList(QDir::Files).size(), kFiles);
    ASSERT_EQ(env.messages().size(), 1);
    EXPECT_TRUE(env.messages().first().startsWith("Move cancelled: 0 of 40 files (0 bytes of "))
        << env.messages().first().toStdString();
}

// A copy of many files of which one fails says which file failed, then how many were copied.
TEST_F(LongOperations, AFailedCopySaysWhatWasCopied)
{
    const QByteArray failing = vcl::EncodeName(t + "dest/f07.bin");
    rtl::SysCalls calls;
    calls.rename = [real = rtl::Sys().rename, failing](const char* from, const char* to) {
        if (failing == to) {
            errno = EDQUOT;
            return -1;
        }
        return real(from, to);
    };
    rtl::ScopedSysCalls quota(calls);
    pasteAllInto("dest", 0);
    EXPECT_EQ(QDir(t + "dest").entryList(QDir::Files).size(), kFiles - 1);
    EXPECT_EQ(env.messages(), QStringList({"ERROR - Can't copy \"f07.bin\": \"" + t +
                                               "dest/f07.bin\": " + QString::fromLocal8Bit(std::strerror(EDQUOT)),
                                           "Copy failed: 39 of 40 files (762.5 KB of 782.0 KB) were copied; no file "
                                           "was left half copied."}));
}

// Something thrown on the worker's side is shown in the window, and the window goes on: the
// operation returns as having done nothing.
TEST_F(LongOperations, AnExceptionOnTheWorkerIsShownAndTheWindowGoesOn)
{
    rtl::SysCalls calls;
    calls.lstat = [real = rtl::Sys().lstat, source = vcl::EncodeName(t + "src/f03.bin")](const char* path,
                                                                                         struct stat* out) {
        if (source == path)
            throw std::runtime_error("the disk went away");
        return real(path, out);
    };
    rtl::ScopedSysCalls throwing(calls);
    int done = -1;
    EXPECT_NO_THROW(DoFileOperations(&list, FO_COPY, {{t + "src/f03.bin", t + "dest/f03.bin"}},
                                     [&done](int jobsDone) { done = jobsDone; }));
    settleOperations();
    EXPECT_EQ(done, 0);
    const auto shown = env.boxes.Of(vcl::RecordingAppServices::Event::Exception);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains("the disk went away")) << shown[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(t + "dest/f03.bin"));
}

// No call waits for its operation: each returns while the operation runs, having served no
// event; the operation ends through the event loop and the list is refilled once, at its end.
TEST_F(LongOperations, AnOperationReturnsAtOnceAndServesNoEventInside)
{
    struct Case {
        const char* name;
        std::function<void()> start;
        const char* made;  // what the operation leaves, relative to t
        const char* gone;
        int refills;
    };
    const Case cases[] = {
        {"paste", [&] { list.PasteFiles(); }, "dest/f00.bin", "", 1},
        {"delete", [&] { list.DeleteSelected(); }, "", "src/f01.bin", 1},
        {"send to", [&] { list.CopySelectedTo(t + "dest"); }, "dest/f02.bin", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = c.made[0] ? QFileInfo(c.made).fileName() : QFileInfo(c.gone).fileName();
        list.SetDirectory(t + "src");
        settle(list);
        selectRows(list, {name});
        if (c.name == std::string("paste")) {
            list.CutCopy(0);
            list.SetDirectory(t + "dest");
            settle(list);
        }
        env.boxes.events.clear();
        env.boxes.dialogAnswers = {vcl::mrYes};
        std::atomic<bool> release{false};
        rtl::ScopedSysCalls held(heldRenames(release));
        int refills = 0;
        auto counting = QObject::connect(&list, &TVornFileListView26::Refilled, [&refills] { ++refills; });
        bool served = false;
        QTimer::singleShot(0, &list, [&] { served = true; });
        QTimer::singleShot(300, &list, [&] { release = true; });  // a waiting call would hang without it
        c.start();
        EXPECT_FALSE(served);
        EXPECT_TRUE(FileOperationsRunning());
        settle(list);
        QObject::disconnect(counting);
        EXPECT_TRUE(served);
        EXPECT_EQ(refills, c.refills);
        if (c.made[0]) {
            EXPECT_EQ(bytesOf(t + c.made), bytesOf(t + "src/" + name));
        }
        if (c.gone[0]) {
            EXPECT_FALSE(QFileInfo::exists(t + c.gone));
        }
        EXPECT_EQ(env.messages(), env.questions());
    }
}

// While an operation runs: the user's keys and clicks go nowhere but to its boxes, one asked for
// by the program waits for it, and a list deleted meanwhile is not called back.
TEST_F(LongOperations, WhileAnOperationRunsNothingElseActsOnTheFiles)
{
    rtl::ScopedSysCalls slow(slowRenames());
    list.SetDirectory(t + "src");
    settle(list);
    list.activateWindow();
    list.View()->setFocus();
    list.SelectAll();
    list.CutCopy(0);
    list.SetDirectory(t + "dest");
    settle(list);
    list.PasteFiles();
    // A second paste, a delete and a refresh, as the window system delivers them.
    list.SelectAll();
    queueKey(list.View(), Qt::Key_V, Qt::ControlModifier);
    queueKey(list.View(), Qt::Key_Delete);
    queueKey(list.View(), Qt::Key_F5);
    takeQueuedInput();
    // Another operation asked for by the program starts when the first has ended.
    QStringList ends;
    auto* other = new TVornFileListView26;
    DoFileOperation(other, FO_MOVE, t + "dest/f05.bin", t + "src/moved.bin",
                    [&ends](bool done) { ends << QString("move %1").arg(done); });
    delete other;
    DoFileOperation(&list, FO_RENAME, t + "dest/f06.bin", t + "dest/renamed.bin", [&](bool done) {
        ends << QString("rename %1 %2").arg(done).arg(QFileInfo::exists(t + "src/moved.bin"));
        list.UpdateFileList();
    });
    settle(list);
    EXPECT_EQ(ends, QStringList({"rename 1 1"}));  // the deleted list's continuation is not called
    EXPECT_TRUE(env.questions().isEmpty()) << env.questions().join("; ").toStdString();
    EXPECT_TRUE(env.messages().isEmpty()) << env.messages().join("; ").toStdString();
    QStringList inDest = QDir(t + "dest").entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(inDest.size(), kFiles);  // 40 copies and .keep, less f05 moved away, f06 renamed
    EXPECT_TRUE(inDest.contains("renamed.bin"));
    EXPECT_EQ(QDir(t + "src").entryList(QDir::Files).size(), kFiles + 1);
    EXPECT_EQ(captions(list), QDir(t + "dest").entryList(QDir::Files | QDir::Hidden, QDir::Name));
}

// The window of a running operation goes (its progress dialog with it): the operation runs to
// its end, says nothing more and calls no one back.
TEST_F(LongOperations, AListDeletedWhileItsOperationRunsIsNotCalledBack)
{
    rtl::ScopedSysCalls slow(slowRenames());
    auto* window = new TVornFileListView26;
    window->resize(400, 300);
    window->show();
    window->SetDirectory(t + "src");
    settle(*window);
    window->SelectAll();
    window->CutCopy(2);
    window->SetDirectory(t + "dest");
    settle(*window);
    window->PasteFiles();
    ASSERT_TRUE(QTest::qWaitFor([] { return progressDialog() != nullptr; }));
    delete window;
    settleOperations();
    EXPECT_EQ(progressDialog(), nullptr);
    EXPECT_EQ(QDir(t + "dest").entryList(QDir::Files).size(), kFiles);
    EXPECT_TRUE(QDir(t + "src").entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(env.messages().isEmpty()) << env.messages().join("; ").toStdString();
}

// A user's session with the real boxes, every key and click queued as the window system queues
// it: a paste by key whose overwrite question is answered by a key, a paste from the context menu
// cancelled from the progress dialog by the mouse, then a refresh and a sort; the rows and the
// files as the disk has them.
TEST_F(LongOperations, ASessionOfPastesAQuestionACancelAndASort)
{
    vcl::QtAppServices realBoxes;
    vcl::ScopedAppServices boxes(realBoxes);
    dir.write("dest/f00.bin", "an older f00");
    // Each box that comes is read and answered with the next key; the dialog's Cancel is clicked
    // once the progress counts five files. A timer, as the boxes run their own loops.
    QStringList shown;
    QList<Qt::Key> answers;
    bool cancelled = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible() && !box->property("answered").toBool() && !answers.isEmpty()) {
            box->setProperty("answered", true);
            shown << box->text();
            queueKey(box->focusWidget() ? box->focusWidget() : box, answers.takeFirst());
        }
        QDialog* dialog = progressDialog();
        if (dialog && !cancelled && dialog->findChild<QLabel*>("Counts")->text().section(' ', 0, 0).toInt() >= 5) {
            cancelled = true;
            auto* cancel = dialog->findChild<QPushButton*>("Cancel");
            queueClick(cancel, cancel->rect().center());
        }
    });
    look.start();
    list.SetDirectory(t + "src");
    settle(list);
    list.activateWindow();
    list.View()->setFocus();

    // f00.bin by Ctrl+C and Ctrl+V into dest; the question answered Yes by Return.
    selectRows(list, {"f00.bin"});
    queueKey(list.View(), Qt::Key_C, Qt::ControlModifier);
    takeQueuedInput();
    list.SetDirectory(t + "dest");
    settle(list);
    answers = {Qt::Key_Return};  // Yes, the default button
    queueKey(list.View(), Qt::Key_V, Qt::ControlModifier);
    takeQueuedInput();
    settle(list);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("The file \"f00.bin\" already exists in \"")) << shown[0].toStdString();
    EXPECT_EQ(bytesOf(t + "dest/f00.bin"), bytesOf(t + "src/f00.bin"));

    // All of src copied, Paste chosen in the context menu by its key; f00.bin again answered No
    // (Esc); Cancel clicked; the summary's OK by Return.
    rtl::ScopedSysCalls slow(slowRenames());
    list.SetDirectory(t + "src");
    settle(list);
    list.SelectAll();
    list.CutCopy(0);
    list.SetDirectory(t + "dest");
    settle(list);
    answers = {Qt::Key_Escape, Qt::Key_Return};  // No, then OK
    queueClick(list.View()->viewport(), QPoint(5, 5), Qt::RightButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }));
    queueKey(menu, Qt::Key_P, Qt::NoModifier, "p");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 3; }, 20000)) << shown.join("; ").toStdString();
    settle(list);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(shown[1].startsWith("The file \"f00.bin\" already exists in \"")) << shown[1].toStdString();
    QStringList copies = QDir(t + "dest").entryList(QDir::Files);
    EXPECT_GT(copies.size(), 5);
    EXPECT_LT(copies.size(), kFiles);
    for (const QString& name : copies)
        EXPECT_EQ(bytesOf(t + "dest/" + name), bytesOf(t + "src/" + name)) << name.toStdString();
    // f00.bin was there already and was kept (No): not counted as copied.
    EXPECT_TRUE(shown[2].startsWith("Copy cancelled: " + QString::number(copies.size() - 1) + " of 40 files ("))
        << shown[2].toStdString();

    // F5 and a click on the Name column's header: the rows are the files, in descending order.
    queueKey(list.View(), Qt::Key_F5);
    takeQueuedInput();
    settle(list);
    QHeaderView* header = qobject_cast<QTreeView*>(list.View())->header();
    QPoint nameHeader(header->sectionViewportPosition(0) + 5, header->height() / 2);
    queueClick(header->viewport(), nameHeader);
    takeQueuedInput();
    settle(list);
    QStringList names = QDir(t + "dest").entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::Reversed);
    EXPECT_EQ(captions(list), names);
    EXPECT_TRUE(list.CheckConsistency());
    EXPECT_EQ(progressDialog(), nullptr);
}

}  // namespace

// Long copies, moves and deletes run off the GUI thread: the window goes on painting, a progress
// dialog comes after half a second, and Cancel stops between two files.
#include "explorer/VornFileExplorer26ListView.h"

#include "explorer/testsupport/ExplorerTestSupport.h"
#include "platform/rtl/SysCalls.h"
#include "platform/vcl/FileNames.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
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
    EXPECT_FALSE(DoFileOperation(&list, FO_MOVE, t + "src", t + "dest/moved"));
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
    EXPECT_NO_THROW(done = DoFileOperations(&list, FO_COPY, {{t + "src/f03.bin", t + "dest/f03.bin"}}));
    EXPECT_EQ(done, 0);
    const auto shown = env.boxes.Of(vcl::RecordingAppServices::Event::Exception);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains("the disk went away")) << shown[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(t + "dest/f03.bin"));
}

}  // namespace

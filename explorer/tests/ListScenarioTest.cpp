// A user's session with the file list, by mouse and keys, over a tree of awkward entries: empty
// folders, an unreadable folder, names that are not UTF-8, 255-byte names, a newline in a name,
// and a folder removed while it is listed.
#include "explorer/VornFileExplorer26ListView.h"

#include "explorer/testsupport/ExplorerTestSupport.h"
#include "platform/testsupport/FailingOpen.h"
#include "platform/vcl/FileNames.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace explorertest;
using namespace vorn;

namespace {

class Scenario : public ListFixture {
protected:
    QByteArray root_ = vcl::EncodeName(t);
    QStringList seen_;  // the events the demos bind

    void make(const QByteArray& name)
    {
        int fd = ::open((root_ + name).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0) << errno;
        ASSERT_EQ(::write(fd, "data", 4), 4);
        ::close(fd);
    }
    bool exists(const QByteArray& name)
    {
        struct stat st {};
        return ::lstat((root_ + name).constData(), &st) == 0;
    }
    int rowOfBytes(const QByteArray& name)
    {
        for (int i = 0; i < list.ItemCount(); ++i)
            if (vcl::EncodeName(list.Item(i).Caption) == name)
                return i;
        return -1;
    }
    QPoint centreOf(int row)
    {
        QAbstractItemView* view = list.View();
        view->scrollTo(view->model()->index(row, 0));
        return view->visualRect(view->model()->index(row, 0)).center();
    }
    void click(const QByteArray& name)
    {
        int row = rowOfBytes(name);
        ASSERT_GE(row, 0) << name.left(20).toStdString();
        QTest::mouseClick(list.View()->viewport(), Qt::LeftButton, {}, centreOf(row));
    }
    void doubleClick(const QByteArray& name)
    {
        int row = rowOfBytes(name);
        ASSERT_GE(row, 0) << name.left(20).toStdString();
        QPoint at = centreOf(row);
        QTest::mouseClick(list.View()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.View()->viewport(), Qt::LeftButton, {}, at);
        settle(list);
    }
    // A key, then the read it may have started.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(list.View(), k, modifiers);
        settle(list);
    }
    void expectWhole()
    {
        EXPECT_TRUE(list.CheckConsistency());
        EXPECT_LT(list.ItemFocused(), std::max(1, list.ItemCount()));
    }
};

TEST_F(Scenario, ASessionOverAwkwardEntries)
{
    const QByteArray latin = "caf\xe9.txt", longName = QByteArray(255, 'n'), newline = "two\nlines.txt";
    dir.write("empty one/.keep", "");
    QFile::remove(t + "empty one/.keep");
    dir.write("locked/secret.txt", "s");
    dir.write("doomed/a.txt", "a");
    dir.write("target/.keep", "");
    make(latin);
    make(longName);
    make(newline);
    rtl::ScopedSysCalls unreadable(testsupport::FailingOpen((root_ + "locked/").toStdString()));
    list.OnKeyUp = [this](TVornFileListView26&, int& k, Qt::KeyboardModifiers) { seen_ << QString("up %1").arg(k); };
    list.OnMouseUp = [this](TVornFileListView26&, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        seen_ << "mouse up";
    };
    showList();
    list.SetDirectory(t);
    settle(list);
    ASSERT_EQ(list.ItemCount(), 7);

    // Into an empty folder by double-click, keys there, and back.
    doubleClick("empty one");
    EXPECT_EQ(list.Directory(), t + "empty one/");
    EXPECT_EQ(list.ItemCount(), 0);
    key(Qt::Key_Down);
    key(Qt::Key_F5);
    key(Qt::Key_Return);
    expectWhole();
    key(Qt::Key_Backspace);
    EXPECT_EQ(list.Directory(), t);
    EXPECT_TRUE(seen_.contains("mouse up"));
    EXPECT_TRUE(seen_.contains(QString("up %1").arg(int(Qt::Key_Backspace))));

    // F2 on the name that is not UTF-8, a new name, Enter: renamed, nothing opened.
    click(latin);
    key(Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString::fromUtf8("caf\uFFFD.txt"));
    editor->selectAll();
    QTest::keyClicks(editor, "caf");
    editor->insert(QString::fromUtf8("é.txt"));  // typed through the input method
    QTest::keyClick(editor, Qt::Key_Return);
    settle(list);
    EXPECT_TRUE(QTest::qWaitFor([&] { return exists("caf\xc3\xa9.txt"); }));
    settle(list);
    EXPECT_FALSE(exists(latin));
    EXPECT_TRUE(env.launcher->calls.isEmpty());
    EXPECT_EQ(list.Directory(), t);
    expectWhole();

    // Copy the 255-byte name into target/ with Ctrl+C and Ctrl+V.
    list.View()->setFocus();
    click(longName);
    key(Qt::Key_C, Qt::ControlModifier);
    doubleClick("target");
    EXPECT_EQ(list.Directory(), t + "target/");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(exists("target/" + longName));
    EXPECT_GE(rowOfBytes(longName), 0);
    key(Qt::Key_Backspace);

    // Delete the name with a newline: it shows on one line and goes to the trash.
    click(newline);
    EXPECT_EQ(list.View()->model()->index(rowOfBytes(newline), 0).data().toString(),
              QString::fromUtf8("two\u240Alines.txt"));
    env.boxes.dialogAnswers = {vcl::mrYes};
    key(Qt::Key_Delete);
    EXPECT_FALSE(exists(newline));
    EXPECT_EQ(rowOfBytes(newline), -1);
    expectWhole();

    // The unreadable folder: entered, reported, empty; and back.
    env.boxes.events.clear();
    click("locked");
    key(Qt::Key_Return);
    EXPECT_EQ(list.Directory(), t + "locked/");
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(env.messages(), QStringList({"ERROR - Can't read folder  " + t + "locked/\nPermission denied"}));
    key(Qt::Key_Backspace);

    // A folder removed while it is listed: F5 reports it and lists nothing; Backspace goes up.
    doubleClick("doomed");
    ASSERT_EQ(list.ItemCount(), 1);
    click("a.txt");
    QDir(t + "doomed").removeRecursively();
    env.boxes.events.clear();
    key(Qt::Key_F5);
    EXPECT_EQ(list.ItemCount(), 0);
    ASSERT_EQ(env.messages().size(), 1);
    EXPECT_TRUE(env.messages()[0].startsWith("ERROR - Can't read folder  " + t + "doomed/"));
    expectWhole();
    key(Qt::Key_Backspace);
    EXPECT_EQ(list.Directory(), t);
    EXPECT_EQ(rowOfBytes("doomed"), -1);

    // Select all and delete everything left: one question each, an empty list at the end.
    list.SelectAll();
    env.boxes.dialogAnswers.clear();
    for (int i = 0; i < list.ItemCount(); ++i)
        env.boxes.dialogAnswers.push_back(vcl::mrYes);
    key(Qt::Key_Delete);
    EXPECT_EQ(list.ItemCount(), 0);
    expectWhole();
    key(Qt::Key_Down);
    key(Qt::Key_F2);
    EXPECT_FALSE(list.IsEditing());
}

}  // namespace

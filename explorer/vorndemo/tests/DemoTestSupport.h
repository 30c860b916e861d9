// What the tests of both demonstration programs share: a temporary folder the program starts
// in, with awkward entries, and a run of every menu item and button over awkward folders.
#pragma once

#include "explorer/tests/ExplorerTestSupport.h"
#include "platform/rtl/SysCalls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace demotest {

using namespace explorertest;

class DemoFixture : public ::testing::Test {
protected:
    ExplorerEnvironment env;
    testsupport::TempDir dir{"vorndemo"};
    QString t = q(dir.path()) + "/";
    std::filesystem::path saved = std::filesystem::current_path();

    // The program starts in `t`: a 2048-byte file, text files, a folder with a file, an empty
    // folder, a folder that cannot be read (see LockedFolder) and odd names.
    void SetUp() override
    {
        const std::pair<const char*, std::string> files[] = {
            {"two k.bin", std::string(2048, 'k')}, {"a.txt", "alpha"},        {"b.pas", "program b;"},
            {"sub/inner.txt", "inner"},            {"empty/.keep", ""},       {"locked/secret.txt", "s"},
            {"two\nlines.txt", "newline"},         {"caf\xe9.txt", "latin"},
        };
        for (const auto& [name, bytes] : files)
            dir.write(name, bytes);
        env.volumes->list = {volume("/", "", shell::dtFixed, qint64(1) << 40, qint64(3) << 30)};
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override { std::filesystem::current_path(saved); }

    // System calls under which "locked" cannot be opened, spelt with or without its slash.
    rtl::SysCalls LockedFolder() const
    {
        rtl::SysCalls calls;
        calls.open = [locked = QFile::encodeName(t + "locked").toStdString()](const char* p, int flags, mode_t mode) {
            if (p == locked || p == locked + "/") {
                errno = EACCES;
                return -1;
            }
            return rtl::RealSysCalls().open(p, flags, mode);
        };
        return calls;
    }

    static void clickRow(TVornFileListView26& list, const QString& name)
    {
        QAbstractItemView* view = list.View();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(rowOf(list, name), 0)).center());
    }

    // Runs every item and button (enabled first) in an empty folder, the unreadable one, the
    // start folder and a folder removed while it is listed, answering No and Cancel; the list
    // stays consistent and no exception reaches the application.
    void RunEverything(TVornFileListView26& list, const QList<QAction*>& items, const QList<QToolButton*>& buttons)
    {
        for (const QString& folder : {t + "empty", t + "locked", t, t + "sub"}) {
            SCOPED_TRACE(folder.toStdString());
            list.SetDirectory(folder);
            if (list.ItemCount() > 0)
                clickRow(list, list.Item(list.ItemCount() - 1).Caption);
            if (folder.endsWith("sub"))
                std::filesystem::remove_all(dir.path() / "sub");
            for (QAction* item : items) {
                env.boxes.inputAnswers = {{false, ""}};
                env.boxes.dialogAnswers = {vcl::mrNo};
                item->setEnabled(true);
                item->trigger();
                // An edit of a caption or a node's name ends.
                if (QWidget* editor = QApplication::focusWidget(); editor && editor->inherits("QLineEdit"))
                    QTest::keyClick(editor, Qt::Key_Escape);
            }
            for (QToolButton* button : buttons) {
                env.boxes.inputAnswers = {{false, ""}};
                env.boxes.dialogAnswers = {vcl::mrNo};
                button->setEnabled(true);
                QTest::mouseClick(button, Qt::LeftButton);
            }
            EXPECT_TRUE(list.CheckConsistency());
        }
        EXPECT_EQ(env.boxes.Of(vcl::RecordingAppServices::Event::Exception).size(), 0u);
        EXPECT_EQ(bytesOf(t + "a.txt"), "alpha");
    }
};

}  // namespace demotest

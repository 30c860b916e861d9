// What the tests of both demonstration programs share: a temporary folder the program starts
// in, with awkward entries, and a run of every menu item and button over awkward folders.
#pragma once

#include "explorer/testsupport/ExplorerTestSupport.h"
#include "platform/rtl/SysCalls.h"
#include "platform/vcl/FileNames.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace demotest {

using namespace explorertest;

class DemoFixture : public ::testing::Test {
protected:
    ExplorerEnvironment env_;
    testsupport::TempDir dir_{"vorndemo"};
    QString t_ = q(dir_.path()) + "/";
    std::filesystem::path saved_ = std::filesystem::current_path();

    // The program starts in `t`: a 2048-byte file, text files, a folder with a file, an empty
    // folder, a folder that cannot be read (see LockedFolder) and odd names.
    void SetUp() override
    {
        const std::pair<const char*, std::string> files[] = {
            {"two k.bin", std::string(2048, 'k')},
            {"a.txt", "alpha"},
            {"b.pas", "program b;"},
            {"sub/inner.txt", "inner"},
            {"empty/.keep", ""},
            {"locked/secret.txt", "s"},
            {"two\nlines.txt", "newline"},
            {"caf\xe9.txt", "latin"},
        };
        for (const auto& [name, bytes] : files)
            dir_.write(name, bytes);
        env_.volumes->list = {volume("/", "", shell::dtFixed, qint64(1) << 40, qint64(3) << 30)};
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override { std::filesystem::current_path(saved_); }

    // System calls under which "locked" cannot be opened, spelt with or without its slash.
    rtl::SysCalls LockedFolder() const
    {
        rtl::SysCalls calls;
        calls.open = [locked = vcl::EncodeName(t_ + "locked").toStdString()](const char* p, int flags, mode_t mode) {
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
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(rowOf(list, name), 0)).center());
    }

    // The first node with this text, scrolled into view and clicked.
    static void ClickNode(QTreeWidget& tree, const QString& text)
    {
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(&tree); *it && !node; ++it)
            if ((*it)->text(0) == text)
                node = *it;
        ASSERT_TRUE(node) << text.toStdString();
        tree.scrollToItem(node);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
    }

    // The list shows `folder` with `rows` rows and nothing selected, and the path line and the
    // status bar's first panel say so.
    static void ExpectDescribes(const TVornFileListView26& list, const QLineEdit& path, const QLabel& status,
                                const QString& folder, int rows)
    {
        settle(list);
        EXPECT_EQ(list.Directory(), folder);
        EXPECT_EQ(path.text(), folder);
        EXPECT_EQ(status.text(), QString::number(rows) + " object(s)");
    }

    // With a row of the list selected, clicks the mask box where its text is and types as the
    // window system would (to the focus widget, shortcuts first): Ctrl+A, Delete, then `typed`.
    // The box has the focus and keeps the keys: nothing is asked, nothing is deleted.
    void TypeIntoMaskBox(QWidget& form, QComboBox& mask, TVornFileListView26& list, const QString& typed)
    {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        clickRow(list, "a.txt");
        ASSERT_TRUE(list.View()->hasFocus());
        QTest::mouseClick(mask.lineEdit(), Qt::LeftButton);
        EXPECT_TRUE(mask.hasFocus());
        QWindow* window = form.windowHandle();
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Delete);
        for (QChar c : typed) {
            QTest::keyClick(window, c.toLatin1());
            settle(list);  // a key typed while a read runs is read with the next
        }
        EXPECT_EQ(mask.currentText(), typed);
        EXPECT_TRUE(env_.questions().isEmpty()) << env_.questions().join("; ").toStdString();
        EXPECT_EQ(bytesOf(t_ + "a.txt"), "alpha");
        EXPECT_EQ(bytesOf(t_ + "sub/inner.txt"), "inner");
    }

    // Runs every item and button (enabled first) in an empty folder, the unreadable one, the
    // start folder and a folder removed while it is listed, answering No and Cancel; the list
    // stays consistent and no exception reaches the application.
    void RunEverything(TVornFileListView26& list, const QList<QAction*>& items, const QList<QToolButton*>& buttons)
    {
        for (const QString& folder : {t_ + "empty", t_ + "locked", t_, t_ + "sub"}) {
            SCOPED_TRACE(folder.toStdString());
            list.SetDirectory(folder);
            settle(list);
            if (list.ItemCount() > 0)
                clickRow(list, list.Item(list.ItemCount() - 1).Caption);
            if (folder.endsWith("sub"))
                std::filesystem::remove_all(dir_.path() / "sub");
            for (QAction* item : items) {
                env_.boxes.inputAnswers = {{false, ""}};
                env_.boxes.dialogAnswers = {vcl::mrNo};
                item->setEnabled(true);
                item->trigger();
                settleOperations();  // a click meanwhile would go nowhere
                // An edit of a caption or a node's name ends.
                if (QWidget* editor = QApplication::focusWidget(); editor && editor->inherits("QLineEdit"))
                    QTest::keyClick(editor, Qt::Key_Escape);
            }
            for (QToolButton* button : buttons) {
                env_.boxes.inputAnswers = {{false, ""}};
                env_.boxes.dialogAnswers = {vcl::mrNo};
                button->setEnabled(true);
                QTest::mouseClick(button, Qt::LeftButton);
                settleOperations();
            }
            EXPECT_TRUE(list.CheckConsistency());
        }
        EXPECT_EQ(env_.boxes.Of(vcl::RecordingAppServices::Event::Exception).size(), 0u);
        EXPECT_EQ(bytesOf(t_ + "a.txt"), "alpha");
    }
};

// A tool bar whose widgets all fit: none runs into another (a check box by its text's width too),
// and none past the panel's right edge.
inline void expectToolBarFits(const QWidget& panel)
{
    QList<QRect> taken;
    for (QWidget* w : panel.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isHidden())
            continue;
        QRect r(w->pos(), QSize(std::max(w->width(), w->sizeHint().width()), w->height()));
        EXPECT_LE(r.right(), panel.width()) << w->objectName().toStdString();
        for (const QRect& other : taken)
            EXPECT_FALSE(r.intersects(other)) << w->objectName().toStdString() << " runs into another widget";
        taken << r;
    }
}

// An icon that does not look disabled: some of its pixels are dark or of a strong colour.
inline bool looksEnabled(const QIcon& icon)
{
    QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    int strong = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor c = QColor::fromRgba(image.pixel(x, y));
            strong += c.alpha() > 128 && (qGray(c.rgb()) < 100 || c.hsvSaturation() > 120);
        }
    }
    return strong >= 4;
}

// Every entry of a drop-down shows whole when it is opened.
inline void expectDropDownShowsEntriesWhole(QComboBox& box)
{
    box.showPopup();
    QAbstractItemView* view = box.view();
    for (int row = 0; row < box.count(); ++row) {
        QModelIndex index = view->model()->index(row, 0);
        EXPECT_GE(view->visualRect(index).width(), view->fontMetrics().horizontalAdvance(box.itemText(row)) + 8)
            << box.itemText(row).toStdString();
    }
    box.hidePopup();
}

}  // namespace demotest

// Fixtures for the folder tree and picker tests: a temporary folder that is also a volume, a
// list beside the tree, and helpers that find nodes by their texts.
#pragma once

#include "explorer/testsupport/ExplorerTestSupport.h"
#include "explorer/VornFileExplorer26TreeBase.h"
#include "platform/rtl/SysCalls.h"
#include "platform/vcl/FileNames.h"

#include <QDir>
#include <QLineEdit>

#include <cerrno>
#include <optional>
#include <unistd.h>

namespace explorertest {

// The texts of a node's children, in order.
inline QStringList childTexts(const QTreeWidgetItem* node)
{
    QStringList texts;
    for (int i = 0; node && i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// The child of a node with a text, or nullptr.
inline QTreeWidgetItem* childNamed(const QTreeWidgetItem* node, const QString& text)
{
    for (int i = 0; node && i < node->childCount(); ++i) {
        if (node->child(i)->text(0) == text)
            return node->child(i);
    }
    return nullptr;
}

// System calls under which a folder cannot be opened, named with or without its trailing "/".
inline rtl::SysCalls failingFolder(const QString& folder)
{
    rtl::SysCalls calls;
    calls.open = [bare = vcl::EncodeName(RemoveBackslash(folder)).toStdString()](const char* p, int flags,
                                                                                 mode_t mode) {
        if (bare == p || bare + "/" == p) {
            errno = EACCES;
            return -1;
        }
        return rtl::RealSysCalls().open(p, flags, mode);
    };
    return calls;
}

// The open name editor of a tree, or nullptr.
inline QLineEdit* nameEditor(const QTreeWidget& tree)
{
    for (QLineEdit* editor : tree.findChildren<QLineEdit*>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// Expands a node and waits for its read; whether its folder was read.
inline bool expand(TVornDirTreeBase& tree, QTreeWidgetItem* node)
{
    std::optional<bool> read;
    tree.NodeExpanding(node, [&read](bool done) { read = done; });
    if (!QTest::qWaitFor([&] { return read.has_value(); }, 30000))
        ADD_FAILURE() << "the node's read did not end";
    return read.value_or(false);
}

inline bool hasIndicator(const QTreeWidgetItem* node)
{
    return node->childCount() > 0 || node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

// "/" and the temporary folder `t` as two fixed volumes; the list is in a window.
class TreeFixture : public ListFixture {
public:
    QString volumeText;  // the caption of the node of `t`
    QString tRoot = RemoveBackslash(t);

    void SetUp() override
    {
        env.volumes->list = {volume("/", "", shell::dtFixed, qint64(100) << 30, qint64(40) << 30),
                             volume(tRoot, "Test", shell::dtFixed, qint64(10) << 30, qint64(4) << 30)};
        volumeText = " (" + tRoot + ")  Test";
    }
    void mkdirs(std::initializer_list<const char*> folders)
    {
        for (const char* folder : folders)
            ASSERT_TRUE(QDir().mkpath(t + folder)) << folder;
    }
    void symlink(const QString& target, const char* link)
    {
        ASSERT_EQ(::symlink(vcl::EncodeName(target).constData(), vcl::EncodeName(t + link).constData()), 0) << errno;
    }
    // The volume node of `t` in a tree whose volumes are loaded.
    static QTreeWidgetItem* volumeNode(const TVornDirTreeBase& tree, const QString& text)
    {
        return childNamed(tree.RootNode(), text);
    }
};

}  // namespace explorertest

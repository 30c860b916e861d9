// TVornDirTreeCombo26: the drop-down folder picker, and TVornDirTreeView, its drop-down tree.
//
// A read-only edit that shows the chosen folder's icon and name, with an arrow button that drops a
// folder tree down below it as a popup (closed by Escape, a click outside it or a choice). The
// drop-down's nodes are the folder tree's (TVornDirTreeBase). Choosing a node (a click on it, or
// Enter) sets SelectedPath, closes the drop-down and shows the path in a linked file list. The
// edit's arrow keys and Enter act on the drop-down's selection also while it is closed; F4 opens
// and closes it.
#pragma once

#include "explorer/VornFileExplorer26Links.h"
#include "explorer/VornFileExplorer26ListView.h"
#include "explorer/VornFileExplorer26TreeBase.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPointer>

class QAction;
class QToolButton;

namespace vorn {

class TVornDirTreeCombo26;

class TVornDirTreeView : public TVornDirTreeBase {
    Q_OBJECT

public:
    explicit TVornDirTreeView(TVornDirTreeCombo26* combo);

    QString SelectedPath() const { return selectedPath_; }
    bool ExpandRoot() const { return expandRoot_; }

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class TVornDirTreeCombo26;
    // The node under a point when the point is on its icon or name.
    QTreeWidgetItem* NodeAt(const QPoint& at) const;

    TVornDirTreeCombo26* combo_;
    QString selectedPath_;
    bool expandRoot_ = true;
};

class TVornDirTreeCombo26 : public QLineEdit, public TVornDirTreeComboLink {
    Q_OBJECT

public:
    explicit TVornDirTreeCombo26(QWidget* parent = nullptr);
    ~TVornDirTreeCombo26() override;

    // Published properties.
    QString SelectedPath() const { return tree_->SelectedPath(); }
    void SetSelectedPath(const QString& value);
    TVornFileListView26* FileList() const { return fileList_; }
    void SetFileList(TVornFileListView26* list) override;
    bool ExpandRoot() const { return tree_->ExpandRoot(); }
    void SetExpandRoot(bool value);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value);
    QPixmap Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap& value);
    int TreeHeight() const { return treeHeight_; }
    void SetTreeHeight(int value) { treeHeight_ = value; }

    // The drop-down tree and the arrow button (tests and forms reach them here).
    TVornDirTreeView* Tree() const { return tree_; }
    QToolButton* Btn() const { return btn_; }
    // Index of the icon the edit shows (negative: none).
    int IconIndex() const { return iconIndex_; }

    // Opens the drop-down below the edit with the edit's width, or closes it.
    void ToggleDropDown() override;
    // Selects the nodes along a folder path, each once its folder is read (the call returns at
    // once); when all were found the edit shows the folder and it becomes SelectedPath. The
    // root node's text selects the root. The list is not touched.
    void OpenPath(const QString& path) override;
    // Reads the volumes again (the folders below them when opened).
    void ReloadTree() override;
    // Chooses a node of the drop-down: SelectedPath, the list, the edit's icon and text; closes
    // the drop-down. False when a volume without a medium stopped it.
    bool ChooseNode(QTreeWidgetItem* node);

    // The link seam.
    QObject* LinkObject() override { return this; }
    QString RootNodeText() const override;
    bool DropDownEnabled() const override;
    bool DropDownVisible() const override;
    void CloseDropDown() override;
    void FocusDropDown() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // False when the key must not go on to the edit.
    bool KeyDown(int key);
    void ShowNode(QTreeWidgetItem* node);

    QToolButton* btn_ = nullptr;
    TVornDirTreeView* tree_ = nullptr;
    QPointer<TVornFileListView26> fileList_;
    int iconIndex_ = -1;
    QAction* icon_ = nullptr;
    QPixmap glyph_;
    int treeHeight_ = 240;
    bool hideSelection_ = true;
};

}  // namespace vorn

// TVornDirTreeCombo26 and its drop-down: opening and closing, choosing a node, the edit's keys.
#include "explorer/VornFileExplorer26Combo.h"

#include "platform/shell/ShellFileInfo.h"
#include "platform/shell/ShellVolumes.h"
#include "platform/vcl/AppServices.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

namespace vorn {

// The drop-down: a popup window, so a click outside it or Escape closes it; the selection
// follows the mouse.
TVornDirTreeView::TVornDirTreeView(TVornDirTreeCombo26* combo) : TVornDirTreeBase(combo), combo_(combo)
{
    setWindowFlags(Qt::Popup);
    setFrameShape(QFrame::Box);
    setMouseTracking(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setEnabled(false);
}

QTreeWidgetItem* TVornDirTreeView::NodeAt(const QPoint& at) const
{
    QTreeWidgetItem* node = itemAt(at);
    return node && visualItemRect(node).contains(at) ? node : nullptr;
}

void TVornDirTreeView::mouseMoveEvent(QMouseEvent* event)
{
    if (isEnabled()) {
        if (QTreeWidgetItem* node = NodeAt(event->position().toPoint()))
            setCurrentItem(node);
    }
    TVornDirTreeBase::mouseMoveEvent(event);
}

// A press outside the drop-down reaches the popup window itself (not its viewport): it closes
// the drop-down; one on the picker's own button only closes it, so the button does not open it
// again.
bool TVornDirTreeView::event(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (!rect().contains(press->position().toPoint())) {
            QToolButton* btn = combo_->Btn();
            if (btn->rect().contains(btn->mapFromGlobal(press->globalPosition().toPoint())))
                setAttribute(Qt::WA_NoMouseReplay);
            hide();
            return true;
        }
    }
    return TVornDirTreeBase::event(event);
}

// On a node: chooses it. Elsewhere inside (an expand button, empty space): the tree's own
// handling, and the drop-down stays open.
void TVornDirTreeView::mousePressEvent(QMouseEvent* event)
{
    QTreeWidgetItem* node = event->button() == Qt::LeftButton ? NodeAt(event->position().toPoint()) : nullptr;
    if (!node) {
        TVornDirTreeBase::mousePressEvent(event);
        return;
    }
    vcl::GuardEvent([&] { combo_->ChooseNode(node); });
}

void TVornDirTreeView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (currentItem())
            vcl::GuardEvent([this] { combo_->ChooseNode(currentItem()); });
        return;
    case Qt::Key_Escape:
    case Qt::Key_F4: hide(); return;
    default: TVornDirTreeBase::keyPressEvent(event);
    }
}

// Closed is disabled and hidden.
void TVornDirTreeView::hideEvent(QHideEvent* event)
{
    setEnabled(false);
    TVornDirTreeBase::hideEvent(event);
}

// Construction: 216 x 21, read-only, an 8-point font, the arrow button at the right, the
// drop-down holding the root and the volumes with the root open, the edit showing the root.
TVornDirTreeCombo26::TVornDirTreeCombo26(QWidget* parent) : QLineEdit(parent)
{
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    resize(216, 21);
    setReadOnly(true);
    btn_ = new QToolButton(this);
    btn_->setArrowType(Qt::DownArrow);
    btn_->setCursor(Qt::ArrowCursor);
    btn_->setFocusPolicy(Qt::NoFocus);
    connect(btn_, &QToolButton::clicked, this, vcl::Guarded([this](bool) { ToggleDropDown(); }));
    setTextMargins(0, 0, 19, 0);
    icon_ = addAction(QIcon(), QLineEdit::LeadingPosition);
    tree_ = new TVornDirTreeView(this);
    tree_->setFont(small);
    tree_->LoadDrives();
    SetExpandRoot(true);
    SetHideSelection(true);
    // The root is the selection the edit's keys start from.
    tree_->setCurrentItem(tree_->RootNode());
    ShowNode(tree_->RootNode());
}

TVornDirTreeCombo26::~TVornDirTreeCombo26() { tree_->clear(); }

// The list follows every value, also the one stored already.
void TVornDirTreeCombo26::SetSelectedPath(const QString& value)
{
    if (value != tree_->selectedPath_)
        tree_->selectedPath_ = value;
    if (fileList_)
        fileList_->SetDirectory(value);
}

// A linked list shows SelectedPath at once, refilled when it showed it already.
void TVornDirTreeCombo26::SetFileList(TVornFileListView26* list)
{
    fileList_ = list;
    if (!list || SelectedPath().isEmpty())
        return;
    QString before = list->Directory();
    list->SetDirectory(SelectedPath());
    if (list->Directory() == before)
        list->UpdateFileList();
}

void TVornDirTreeCombo26::SetExpandRoot(bool value)
{
    tree_->expandRoot_ = value;
    if (value && tree_->RootNode())
        tree_->RootNode()->setExpanded(true);
}

void TVornDirTreeCombo26::SetHideSelection(bool value)
{
    hideSelection_ = value;
    QPalette palette = tree_->palette();
    QPalette standard = QApplication::palette(tree_);
    QPalette::ColorGroup shown = value ? QPalette::Inactive : QPalette::Active;
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, standard.brush(shown, QPalette::Highlight));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText, standard.brush(shown, QPalette::HighlightedText));
    tree_->setPalette(palette);
}

// A null picture keeps the arrow.
void TVornDirTreeCombo26::SetGlyph(const QPixmap& value)
{
    if (value.isNull())
        return;
    glyph_ = value;
    btn_->setArrowType(Qt::NoArrow);
    btn_->setIcon(QIcon(value));
}

void TVornDirTreeCombo26::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    int side = std::max(1, height() - 4);
    btn_->setGeometry(width() - 17 - 2, 2, 17, side);
}

QString TVornDirTreeCombo26::RootNodeText() const
{
    QTreeWidgetItem* root = tree_->RootNode();
    return root ? root->text(0) : QString();
}

bool TVornDirTreeCombo26::DropDownEnabled() const { return tree_->isEnabled(); }

bool TVornDirTreeCombo26::DropDownVisible() const { return tree_->isVisible(); }

void TVornDirTreeCombo26::CloseDropDown() { tree_->hide(); }

void TVornDirTreeCombo26::FocusDropDown() { tree_->setFocus(Qt::PopupFocusReason); }

void TVornDirTreeCombo26::ToggleDropDown()
{
    if (tree_->isVisible()) {
        tree_->hide();
        return;
    }
    QPoint below = mapToGlobal(QPoint(0, height()));
    tree_->setGeometry(below.x(), below.y(), width(), treeHeight_);
    tree_->setEnabled(true);
    tree_->show();
    tree_->raise();
    if (tree_->currentItem())
        tree_->scrollToItem(tree_->currentItem());
}

void TVornDirTreeCombo26::ShowNode(QTreeWidgetItem* node)
{
    if (!node)
        return;
    iconIndex_ = TVornDirTreeBase::NodeIcon(node);
    icon_->setIcon(shell::IconAt(iconIndex_));
    icon_->setVisible(iconIndex_ >= 0);
    setText(node->text(0));
    setCursorPosition(0);
}

void TVornDirTreeCombo26::OpenPath(const QString& path)
{
    QTreeWidgetItem* root = tree_->RootNode();
    if (root && !path.isEmpty() && path == root->text(0)) {
        tree_->collapseAll();
        tree_->setCurrentItem(root);
        tree_->selectedPath_ = QStringLiteral("Drives");
        ShowNode(root);
        return;
    }
    QString walked = AddBackslash(QDir::cleanPath(path));
    tree_->WalkPath(path, [this, walked](bool all) {
        if (!all)
            return;
        ShowNode(tree_->currentItem());
        if (walked != tree_->selectedPath_)
            tree_->selectedPath_ = walked;
    });
}

void TVornDirTreeCombo26::ReloadTree()
{
    tree_->LoadRoot();
    tree_->LoadDrives();
    tree_->setCurrentItem(tree_->RootNode());
    SetExpandRoot(tree_->expandRoot_);
}

// Steps: 1. a walk under way ends; SelectedPath is "Drives" for the root, else the node's path, and the linked list
// shows it (a folder that has gone is reported and its node removed); 2. the drop-down closes; 3. a removable or
// optical volume must hold a medium (the edit then keeps what it showed); 4. the edit shows the node's icon and name.
bool TVornDirTreeCombo26::ChooseNode(QTreeWidgetItem* node)
{
    if (!node)
        return true;
    tree_->StopWalk();
    TVornDirTreeBase::TNodeKind kind = TVornDirTreeBase::NodeKind(node);
    QString path = tree_->GetNodePath(node);
    if (kind == TVornDirTreeBase::nkFolder && !TVornDirTreeBase::IsFolder(path)) {
        tree_->hide();
        TVornDirTreeView::ReportNotFound(path);
        tree_->RemoveNode(node);
        return false;
    }
    tree_->selectedPath_ = kind == TVornDirTreeBase::nkRoot ? QStringLiteral("Drives") : path;
    SetSelectedPath(tree_->selectedPath_);
    tree_->hide();
    if (kind == TVornDirTreeBase::nkDrive) {
        auto volume = shell::VolumeOf(path);
        if (volume && RemoveBackslash(path) == volume->root &&
            (volume->driveType == shell::dtRemovable || volume->driveType == shell::dtCDRom) &&
            !DiskInDrive(path, true))
            return false;
    }
    ShowNode(node);
    return true;
}

void TVornDirTreeCombo26::keyPressEvent(QKeyEvent* event)
{
    bool goOn = true;
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)
        vcl::GuardEvent([&] { goOn = KeyDown(event->key()); });
    if (goOn)
        QLineEdit::keyPressEvent(event);
}

// The keys act on the drop-down's selection, open or not; with no node selected, Enter and the
// arrows do nothing.
bool TVornDirTreeCombo26::KeyDown(int key)
{
    QTreeWidgetItem* node = tree_->currentItem();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return node && ChooseNode(node);
    case Qt::Key_Escape:
        if (tree_->isEnabled())
            tree_->hide();
        return true;
    case Qt::Key_Left:
        if (!node)
            return false;
        if (node->isExpanded())
            tree_->collapseItem(node);
        if (node == tree_->RootNode())
            return false;
        tree_->setCurrentItem(TVornDirTreeBase::NodeAbove(node));
        return false;
    case Qt::Key_Up:
        if (node && node != tree_->RootNode())
            tree_->setCurrentItem(TVornDirTreeBase::NodeAbove(node));
        return false;
    case Qt::Key_Right:
        if (node) {
            tree_->NodeExpanding(node);
            node->setExpanded(true);
        }
        return false;
    case Qt::Key_Down:
        if (QTreeWidgetItem* below = TVornDirTreeBase::NodeBelow(node))
            tree_->setCurrentItem(below);
        return false;
    case Qt::Key_F4:
        ToggleDropDown();
        if (tree_->isVisible())
            FocusDropDown();
        return true;
    default: return true;
    }
}

}  // namespace vorn

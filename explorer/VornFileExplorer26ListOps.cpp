// TVornFileListView26: the operations on the selected rows and on the listed folder, and the keys.
//
// Every operation reads a row through its hidden path and kind. Volume rows ("drv") are opened
// but never handed to delete, cut, copy, rename or the attributes dialog, and names the user types
// must be one path component, so no operation reaches outside the listed folder.
#include "explorer/VornFileExplorer26ListView.h"

#include "explorer/VornFileExplorer26Failure.h"
#include "explorer/VornFileExplorer26ListModel.h"
#include "platform/shell/ShellAttributes.h"
#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellVolumes.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/FileNames.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

#include <optional>
#include <utility>

namespace vorn {

void AddDialogButtons(QDialog& dialog, const QPoint& okAt, const QPoint& cancelAt)
{
    auto* ok = new QPushButton("OK", &dialog);
    ok->setObjectName("OK");
    ok->setGeometry(okAt.x(), okAt.y(), 75, 25);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", &dialog);
    cancel->setObjectName("Cancel");
    cancel->setGeometry(cancelAt.x(), cancelAt.y(), 75, 25);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

void CentreOnScreen(QDialog& dialog, QWidget* owner)
{
    QWidget* window = owner ? owner->window() : nullptr;
    if (QScreen* screen = (window && window->screen()) ? window->screen() : QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

bool TVornFileListView26::ListedFolderExists() const { return !IsDriveView() && shell::IsFolder(directory_); }

// ReloadTree and OpenPath on the linked picker, else on the linked tree.
void TVornFileListView26::ReloadLinked(const QString& path, bool pickerFirst)
{
    TVornDirTreeLink* first = pickerFirst ? static_cast<TVornDirTreeLink*>(DirTreeCombo()) : DirTree();
    TVornDirTreeLink* second = pickerFirst ? DirTree() : static_cast<TVornDirTreeLink*>(DirTreeCombo());
    TVornDirTreeLink* target = first ? first : second;
    if (!target)
        return;
    target->ReloadTree();
    target->OpenPath(path);
}

// OpenPath on both linked controls, the tree first or the picker first.
void TVornFileListView26::OpenInLinked(const QString& path, bool treeFirst)
{
    TVornDirTreeLink* tree = DirTree();
    TVornDirTreeLink* picker = DirTreeCombo();
    if (treeFirst) {
        if (tree)
            tree->OpenPath(path);
        if (picker)
            picker->OpenPath(path);
    } else {
        if (picker)
            picker->OpenPath(path);
        if (tree)
            tree->OpenPath(path);
    }
}

// From "/" to the drives view (the linked controls open their root node); from any other folder
// to its parent.
void TVornFileListView26::OneLevelUp()
{
    if (IsDriveView())
        return;
    QString folder = AddBackslash(directory_);
    if (folder == "/") {
        if (TVornDirTreeComboLink* picker = DirTreeCombo())
            picker->OpenPath(picker->RootNodeText());
        if (TVornDirTreeLink* tree = DirTree())
            tree->OpenPath(tree->RootNodeText());
        SetDirectory(QStringLiteral("Drives"));
        return;
    }
    QString parent = ListFolderOf(folder);
    SetDirectory(parent);
    OpenInLinked(parent, true);
}

void TVornFileListView26::NewFolder()
{
    if (readOnly_) {
        ReportFailure(TFailure::ListReadOnly);
        return;
    }
    if (IsDriveView())
        return;
    QString name;
    if (!vcl::InputQuery("Add New Folder", "Enter new folder name", name))
        return;
    QString path;
    if (!name.isEmpty()) {
        if (!IsSinglePathComponent(name)) {
            ReportFailure(TFailure::InvalidFolderName, name);
            return;
        }
        path = JoinPath(directory_, name);
        if (TargetExists(path))
            return;
        if (const int error = shell::MakeFolder(path))
            ReportFailure(TFailure::CantCreateFolder, path, error);
    }
    UpdateFileList();
    ReloadLinked(path.isEmpty() ? directory_ : AddBackslash(path), true);
}

void TVornFileListView26::RenameSelected()
{
    int row = Selected();
    if (row < 0 || RowKind(row) == "drv")
        return;
    if (readOnly_ || Item(row).SubItems.value(3).contains('R', Qt::CaseInsensitive)) {
        ReportFailure(TFailure::ItemReadOnly);
        return;
    }
    bool allowEdit = true;
    if (OnEditing)
        OnEditing(*this, row, allowEdit);
    if (!allowEdit)
        return;
    FOldPath = RowPath(row);
    StartEdit(row);
}

void TVornFileListView26::StartEdit(int index)
{
    QModelIndex cell = model_->index(index, 0);
    View()->setCurrentIndex(cell);
    View()->edit(cell);
    captionEditor_ = View()->indexWidget(cell);
}

// A closed editor is hidden at once and deleted later.
bool TVornFileListView26::IsEditing() const { return captionEditor_ && !captionEditor_->isHidden(); }

// The editor commits inside the view's own event handling; the rename (which refills the rows the
// editor belongs to) runs once that handling is over.
void TVornFileListView26::EditCommitted(int index, const QString& text)
{
    QMetaObject::invokeMethod(this, vcl::Guarded([this, index, text] { Edit(index, text); }), Qt::QueuedConnection);
}

// Steps: 1. the caption takes the text (OnEdited may change it); 2. the new path is the old
// one's folder + the caption; the same path renames nothing, but a change of letter case alone is
// a real rename (onto another file of that spelling it is a collision); 3. a name that is not one
// path component, or that exists, is refused; 4. rename, refill, and for a folder reload the
// linked tree.
void TVornFileListView26::Edit(int index, const QString& text)
{
    if (index < 0 || index >= ItemCount() || FOldPath.isEmpty())
        return;
    // The editor shows the readable form of the name; left as it was, it names the old entry.
    QString oldName = ListFileNameOf(FOldPath);
    QString caption = text == vcl::DisplayName(oldName) ? oldName : text;
    if (OnEdited)
        OnEdited(*this, index, caption);
    model_->setCaption(index, caption);
    std::optional<vcl::TWaitCursor> wait(std::in_place, vcl::TWaitCursor::Restore::Previous);
    QString oldPath = RemoveBackslash(FOldPath);
    QString folder = ListFolderOf(oldPath);
    QString kind = RowKind(index);
    QString newPath = folder + caption;
    if (newPath == oldPath)
        return;
    auto refill = [this, folder, kind] {
        UpdateFileList();
        if (kind.compare("dir", Qt::CaseInsensitive) == 0)
            ReloadLinked(folder, false);
    };
    if (!IsSinglePathComponent(caption)) {
        ReportFailure(TFailure::InvalidFileName, caption);
    } else if ((newPath.compare(oldPath, Qt::CaseInsensitive) == 0 && shell::SameEntry(oldPath, newPath)) ||
               !TargetExists(newPath)) {
        wait.reset();
        DoFileOperation(this, FO_RENAME, oldPath, newPath, [refill](bool) { refill(); });
        return;
    }
    refill();
}

void TVornFileListView26::DeleteSelected()
{
    std::optional<vcl::TWaitCursor> wait(std::in_place, vcl::TWaitCursor::Restore::Previous);
    if (!ListedFolderExists())
        return;
    FPathList.clear();
    FPasteKind = -1;
    for (int row : SelectedRows()) {
        QString kind = RowKind(row);
        if (kind == "file" || kind == "dir")
            FPathList.append(RowPath(row));
    }
    QList<QPair<QString, QString>> jobs;
    for (const QString& path : std::as_const(FPathList))
        jobs.append({path, QString()});
    wait.reset();
    DoFileOperations(this, FileOpCodes[1], jobs, [this](int) {
        UpdateFileList();
        FPathList.clear();
        ReloadLinked(directory_, true);
    });
}

void TVornFileListView26::CutCopy(int kind)
{
    FPasteKind = -1;
    FPathList.clear();
    if (kind != 0 && kind != 2)
        return;
    for (int row : SelectedRows()) {
        QString rowKind = RowKind(row);
        if (rowKind.compare("dir", Qt::CaseInsensitive) == 0)
            ReportFailure(TFailure::FoldersNotCutOrCopied);
        else if (rowKind == "file")
            FPathList.append(RowPath(row));
    }
    FPasteKind = kind;
}

void TVornFileListView26::PasteFiles()
{
    std::optional<vcl::TWaitCursor> wait(std::in_place, vcl::TWaitCursor::Restore::Previous);
    if (!ListedFolderExists())
        return;
    if (FPathList.isEmpty() || (FPasteKind != 0 && FPasteKind != 2)) {
        ReportFailure(TFailure::NoFilesSelected);
        return;
    }
    QList<QPair<QString, QString>> jobs;
    for (const QString& path : std::as_const(FPathList))
        jobs.append({path, JoinPath(directory_, ListFileNameOf(path))});
    wait.reset();
    DoFileOperations(this, FileOpCodes[FPasteKind], jobs, [this](int) {
        UpdateFileList();
        FPathList.clear();
        FPasteKind = -1;
    });
}

void TVornFileListView26::OpenSelected()
{
    int row = Selected();
    if (row < 0)
        return;
    vcl::TWaitCursor wait(vcl::TWaitCursor::Restore::Previous);
    QString kind = RowKind(row);
    QString path = RowPath(row);
    if (kind == "file") {
        ExecuteFile("Open", ListFileNameOf(path), {}, ListFolderOf(path), SW_SHOW);
        return;
    }
    if (kind != "dir" && kind != "drv")
        return;
    path = AddBackslash(path);
    if (kind == "drv") {
        auto volume = shell::VolumeOf(path);
        if (volume && volume->driveType == shell::dtRemovable && !DiskInDrive(path, true))
            return;
    }
    SetDirectory(path);
    OpenInLinked(path, true);
}

const QStringList& TVornFileListView26::ViewExtensions()
{
    static const QStringList extensions = {".C",   ".CPP", ".DPK", ".DPR", ".H",   ".INF", ".INI",
                                           ".PAS", ".PRG", ".TXT", ".DOC", ".RTF", ".WRI", ".BMP"};
    return extensions;
}

// Each file opens in the desktop's application for its type, not in a fixed program per
// extension.
void TVornFileListView26::ViewSelected()
{
    int row = Selected();
    if (row < 0 || RowKind(row) != "file")
        return;
    QString path = RowPath(row);
    QString name = ListFileNameOf(path);
    int dot = name.lastIndexOf(u'.');
    QString extension = dot < 0 ? QString() : name.mid(dot).toUpper();
    if (!ViewExtensions().contains(extension))
        return;
    ExecuteFile("Open", name, {}, ListFolderOf(path), SW_SHOW);
}

void TVornFileListView26::FindFiles()
{
    if (!View()->hasFocus())
        return;
    ExecuteFile("Find", directory_, {}, QString(), SW_SHOWNORMAL);
}

// Only the read-only bit means something on Linux; the other three boxes show the state but
// cannot be changed.
void TVornFileListView26::ShowAttributesDialog()
{
    int row = Selected();
    if (row < 0 || RowKind(row) == "drv")
        return;
    QString path = RowPath(row);
    int old = shell::FileAttributes(path);
    if (old < 0) {
        UpdateFileList();
        return;
    }
    QDialog dialog(this);
    dialog.setObjectName("AttributesDialog");
    dialog.setWindowTitle("Set Attributes");
    dialog.setFixedSize(266, 172);
    auto* label = new QLabel(vcl::DisplayName(ListFileNameOf(path)), &dialog);
    QFont font = label->font();
    font.setPointSize(10);
    label->setFont(font);
    label->setGeometry(20, 12, 226, 20);
    auto* panel = new QFrame(&dialog);
    panel->setGeometry(20, 34, 225, 77);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    struct Box {
        const char* caption;
        int bit;
        int x, y;
    } boxes[] = {{"ReadOnly", faReadOnly, 20, 16},
                 {"Archive", faArchive, 20, 44},
                 {"Hidden", faHidden, 120, 16},
                 {"System", faSystem, 120, 44}};
    QCheckBox* checks[4];
    for (int i = 0; i < 4; ++i) {
        checks[i] = new QCheckBox(QString::fromLatin1(boxes[i].caption), panel);
        checks[i]->setObjectName(QString::fromLatin1(boxes[i].caption));
        checks[i]->move(boxes[i].x, boxes[i].y);
        checks[i]->setChecked(old & boxes[i].bit);
        checks[i]->setEnabled(shell::CanWriteAttribute(unsigned(boxes[i].bit)));
    }
    AddDialogButtons(dialog, QPoint(44, 128), QPoint(140, 128));
    CentreOnScreen(dialog, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int updated = old;
    for (int i = 0; i < 4; ++i)
        updated = checks[i]->isChecked() ? (updated | boxes[i].bit) : (updated & ~boxes[i].bit);
    if ((updated & 0xFFFF) != (old & 0xFFFF) && !shell::SetFileAttributes(path, updated))
        ReportFailure(TFailure::CantSetAttributes, ListFileNameOf(path));
    UpdateFileList();
}

// The key table. Ctrl keys need exactly Ctrl; the others no modifier. Keys the table acted on do
// not go on to the view's own handling (which would, for instance, copy a caption on Ctrl+C).
bool TVornFileListView26::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    Qt::KeyboardModifiers mods = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    bool ctrl = mods == Qt::ControlModifier;
    bool plain = mods == Qt::NoModifier;
    bool selected = Selected() >= 0;
    bool handled = false;
    TVornDirTreeComboLink* picker = DirTreeCombo();
    if (ctrl) {
        switch (key) {
        case Qt::Key_C:
            if (selected) {
                CutCopy(0);
                handled = true;
            }
            break;
        case Qt::Key_X:
            if (selected) {
                CutCopy(2);
                handled = true;
            }
            break;
        case Qt::Key_V:
            if (!FPathList.isEmpty()) {
                PasteFiles();
                handled = true;
            }
            break;
        case Qt::Key_O:
            if (selected) {
                OpenSelected();
                handled = true;
            }
            break;
        case Qt::Key_F:
            if (selected) {
                ViewSelected();
                handled = true;
            }
            break;
        case Qt::Key_N:
            if (!IsDriveView()) {
                NewFolder();
                handled = true;
            }
            break;
        default: break;
        }
    } else if (plain) {
        switch (key) {
        case Qt::Key_Backspace:
            OneLevelUp();
            handled = true;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (selected) {
                OpenSelected();
                handled = true;
            }
            break;
        case Qt::Key_Escape:
            if (picker && picker->DropDownEnabled())
                picker->CloseDropDown();
            break;
        case Qt::Key_Up:
        case Qt::Key_Down: Click(); break;
        case Qt::Key_Delete:
            if (selected) {
                DeleteSelected();
                handled = true;
            }
            break;
        case Qt::Key_F2:
            if (selected) {
                RenameSelected();
                handled = true;
            }
            break;
        case Qt::Key_F3:
            FindFiles();
            handled = true;
            break;
        case Qt::Key_F4:
            if (picker) {
                picker->ToggleDropDown();
                if (picker->DropDownVisible())
                    picker->FocusDropDown();
            }
            break;
        case Qt::Key_F5:
            UpdateFileList();
            handled = true;
            break;
        default: break;
        }
    }
    if ((key == Qt::Key_Escape || key == Qt::Key_F4) && plain && !picker)
        return false;
    if (OnKeyDown)
        OnKeyDown(*this, key, shift);
    if (handled)
        key = 0;
    return true;
}

}  // namespace vorn

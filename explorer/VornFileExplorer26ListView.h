// TVornFileListView26: the explorer's file list, one folder's contents or the volumes of the machine.
//
// A list view in four styles (icon, small icon, list, report) over one row model: each row has a
// caption, an icon index and six sub-item texts (size, type, date, attributes, and hidden the full
// path and the kind "dir", "file" or "drv"). It sorts itself by clicked column, folders first, and
// carries the file operations of the explorer (rename in place, delete to the trash, cut, copy and
// paste, open, view, find, attributes). Nothing here changes the process's current folder or its
// date formats: every path is absolute and each list keeps its own date format.
#pragma once

#include "explorer/VornFileExplorer26.h"
#include "explorer/VornFileExplorer26Links.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace shell {
struct FolderEntry;
}

class QAbstractItemView;
class QKeyEvent;
class QListView;
class QMouseEvent;
class QMenu;
class QStackedWidget;
class QTreeView;

namespace vorn {

class TVornFileListViewPopUp26;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// What about a row is about to change (OnChanging).
enum TItemChange { ctText, ctImage, ctState };

// Dragging inside the program: automatically when the left button moves a row far enough, or
// only when the program calls BeginDrag; and where a drag is over a control.
enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// How the icon styles lay their items out: in rows from the top (iaTop) or in columns from the
// left (iaLeft), rearranged when the list is resized (AutoArrange), captions wrapped (WrapText).
enum TIconArrangement { iaTop, iaLeft };
struct TIconOptions {
    TIconArrangement Arrangement = iaTop;
    bool AutoArrange = false;
    bool WrapText = true;
    friend bool operator==(const TIconOptions&, const TIconOptions&) = default;
};

// One row, as the class library's list item showed it.
//
// Caption and path hold a name by its bytes (platform/vcl/FileNames.h); the views show its
// readable form. A file row's type name, icon and date text are filled in when the row is
// first shown or read (Item), so a huge folder appears as soon as its names are read.
struct TVornListItem {
    QString Caption;
    int ImageIndex = -1;
    QStringList SubItems;  // 6 texts; [4] full path, [5] kind
    // Sort keys kept beside the texts, so sorting never reads display text back.
    qint64 Size = 0;        // file size in bytes; drive view: total bytes
    qint64 Free = 0;        // drive view: free bytes
    QDateTime Modified;     // file view: last write time (invalid when unknown)
    bool Folder = false;    // kind "dir"
    QString NameKey;        // the caption in upper case
    bool Completed = true;  // false until the type name, icon and date text are filled in
};

class TVornFileListView26 : public QWidget {
    Q_OBJECT

public:
    explicit TVornFileListView26(QWidget* parent = nullptr);
    ~TVornFileListView26() override;

    // Published properties of its own.
    TDateFormat DateFormat() const { return dateFormat_; }
    void SetDateFormat(TDateFormat value);
    QString Directory() const { return directory_; }
    void SetDirectory(const QString& value);
    TVornDirTreeComboLink* DirTreeCombo() const;
    void SetDirTreeCombo(TVornDirTreeComboLink* value);
    TVornDirTreeLink* DirTree() const;
    void SetDirTree(TVornDirTreeLink* value);
    qint64 DriveFreeSpace() const;  // KB
    bool DblClickEnabled() const { return dblClickEnabled_; }
    void SetDblClickEnabled(bool value) { dblClickEnabled_ = value; }
    TFileType FileType() const { return fileType_; }
    void SetFileType(TFileType value);
    QString Mask() const { return mask_; }
    void SetMask(const QString& value);
    bool PopUpMenuEnabled() const { return FPopUpMenuEnabled; }
    void SetPopUpMenuEnabled(bool value);
    int SelectedNumber() const;
    qint64 SelectedSize() const;  // bytes
    bool ShowFolders() const { return showFolders_; }
    void SetShowFolders(bool value);

    // Inherited list-view properties.
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    bool ShowColumnHeaders() const { return showColumnHeaders_; }
    void SetShowColumnHeaders(bool value);
    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle value);
    QMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    // The row under the mouse is highlighted.
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool value);
    // The report view's selection covers the whole row, not only the name.
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool value);
    TIconOptions IconOptions() const { return iconOptions_; }
    void SetIconOptions(const TIconOptions& value);
    // The row under the mouse while HotTrack is set (shown highlighted, never selected), or -1.
    int HotItem() const { return hotItem_; }
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode value) { dragMode_ = value; }

    // Dragging. BeginDrag(true) starts at once, BeginDrag(false) once the mouse has moved the
    // drag distance with the left button held; EndDrag(true) drops where the mouse is, on a
    // list that accepts it, EndDrag(false) (or Esc) cancels.
    void BeginDrag(bool immediate);
    void EndDrag(bool drop);
    bool Dragging() const { return dragging_; }

    // Rows and selection.
    int ItemCount() const;
    const TVornListItem& Item(int index) const;
    bool ItemSelected(int index) const;
    void SetItemSelected(int index, bool selected);
    int SelCount() const;
    int Selected() const;             // the first selected row, or -1
    QList<int> SelectedRows() const;  // in row order
    int ItemFocused() const;          // the row with the keyboard focus mark, or -1
    void ClearSelection();
    void SelectAll();
    // The column headers of the current view, and their widths.
    QStringList ColumnCaptions() const;
    QList<int> ColumnWidths() const;
    bool IsDriveView() const;
    // Every row is whole and every index the views keep names an existing row (tests call it
    // after each step).
    bool CheckConsistency() const;
    // True while a caption is being edited in place.
    bool IsEditing() const;

    // Refill and sorting. A folder is read on a worker: the rows come in later, when Refilled
    // is emitted (the drives view's at once); Filling() is true until then.
    void UpdateFileList();
    bool Filling() const;
    void SortByColumn(int column);  // the list's own column-click handler
    int CompareItems(const TVornListItem& item1, const TVornListItem& item2) const;  // its compare handler
    int SortColumn() const { return FSortColumn; }
    bool SortDescending() const { return FSortDescending; }

    // Operations.
    void OneLevelUp();
    void NewFolder();
    void RenameSelected();
    void DeleteSelected();
    void CutCopy(int kind);
    void PasteFiles();
    void OpenSelected();
    void ViewSelected();
    void FindFiles();
    void ShowAttributesDialog();
    // The remembered paths of the last cut or copy and their operation kind (0 copy, 2 move, -1 none).
    const QStringList& PathList() const { return FPathList; }
    int PasteKind() const { return FPasteKind; }
    // The extensions ViewSelected opens (upper case, with the dot), in the order of its table.
    static const QStringList& ViewExtensions();

    // Send To (the context menu's submenu). n: 0 "Any Folder ...", 1 "Clipboard as Contents",
    // 2 "Clipboard as FileName".
    void SendToSpecial(int n);
    // Sends the selected rows to the target of an entry of the Send To folder.
    void SendToTarget(const QString& path);
    // Copies every selected file and folder row into the folder (onto a removable volume's root
    // only when the volume answers).
    void CopySelectedTo(const QString& folder);
    void CopySelectedToDrive(const QString& drivePath);
    // The "Send to any folder" dialog: the folder typed or browsed, or empty.
    QString AskSendToPath(const QString& startText);
    // The selected rows the commands act on: files and folders, never volumes.
    QList<int> CommandRows() const;
    // The context menu the list made for itself (PopupMenu while PopUpMenuEnabled is set).
    TVornFileListViewPopUp26* OwnPopupMenu() const;

    // Dynamic operations of the class library's list view.
    virtual void Click();
    virtual void DblClick();
    virtual bool CanEdit(int index) const;
    // End of an in-place caption edit with a new text: performs the rename.
    virtual void Edit(int index, const QString& text);
    // The key table; false when the key must not reach the inherited handling.
    virtual bool KeyDown(int& key, Qt::KeyboardModifiers shift);

    // The widget that shows the rows in the current view style (tests drive it).
    QAbstractItemView* View() const;

    // Events. OnCompare and OnColumnClick start as the list's own sorting; a form that assigns
    // them replaces it.
    std::function<void(TVornFileListView26& sender)> OnClick;
    std::function<void(TVornFileListView26& sender)> OnDblClick;
    std::function<void(TVornFileListView26& sender, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(TVornFileListView26& sender, int& key, Qt::KeyboardModifiers shift)> OnKeyUp;
    // The character a key press types; set to nothing (QChar()) to swallow it.
    std::function<void(TVornFileListView26& sender, QChar& key)> OnKeyPress;
    // Mouse events in the list's own coordinates.
    std::function<void(TVornFileListView26& sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>
        OnMouseDown;
    std::function<void(TVornFileListView26& sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>
        OnMouseUp;
    std::function<void(TVornFileListView26& sender, Qt::KeyboardModifiers shift, int x, int y)> OnMouseMove;
    // The keyboard focus comes into the list from elsewhere, or leaves it.
    std::function<void(TVornFileListView26& sender)> OnEnter;
    std::function<void(TVornFileListView26& sender)> OnExit;
    // Before a caption edit starts; allowEdit starts true.
    std::function<void(TVornFileListView26& sender, int index, bool& allowEdit)> OnEditing;
    // A row added by a refill, and a row about to go with the rows of a refill.
    std::function<void(TVornFileListView26& sender, int index)> OnInsert;
    std::function<void(TVornFileListView26& sender, int index)> OnDeletion;
    std::function<void(TVornFileListView26& sender, int column)> OnColumnClick;
    std::function<void(TVornFileListView26& sender, const TVornListItem& item1, const TVornListItem& item2, int data,
                       int& compare)>
        OnCompare;
    std::function<void(TVornFileListView26& sender, int index, QString& text)> OnEdited;
    std::function<void(TVornFileListView26& sender)> OnChange;
    // Before a row's selected state changes (ctState); allowChange starts true, false keeps the
    // row as it was.
    std::function<void(TVornFileListView26& sender, int index, TItemChange change, bool& allowChange)> OnChanging;
    // A drag starts; the handler may name another object as the drag's source.
    std::function<void(TVornFileListView26& sender, QObject*& dragObject)> OnStartDrag;
    // A drag is over the list (in the list's coordinates); accept starts true when assigned, and
    // a list without the handler accepts nothing.
    std::function<void(TVornFileListView26& sender, QObject* source, int x, int y, TDragState state, bool& accept)>
        OnDragOver;
    std::function<void(TVornFileListView26& sender, QObject* source, int x, int y)> OnDragDrop;
    // The drag this list started ended: dropped on `target` (null when cancelled or refused),
    // at x, y in the target's coordinates.
    std::function<void(TVornFileListView26& sender, QObject* target, int x, int y)> OnEndDrag;

signals:
    // After every refill: the listed folder or its rows may have changed (the forms' path line
    // and status bar follow it).
    void Refilled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeyEvent(QKeyEvent* event);
    void MouseEvent(QWidget* viewport, QMouseEvent* event);
    void FocusEvent(QEvent* event);
    bool DragMouseEvent(QWidget* viewport, QMouseEvent* event);
    void DragMoveTo(const QPoint& global);
    bool DragOver(QObject* source, const QPoint& global, TDragState state);
    void SetHotItem(int row);

private:
    class Model;
    struct OwnCompare;

    void CreateFileColumns();
    void CreateDriveColumns();
    void ApplyColumns();
    void ShowSortIndicator();
    struct FillRequest;
    struct FolderRows;
    static FolderRows MakeFolderRows(const FillRequest& request);
    void ReadListedFolder();
    void FolderRead();
    void ShowRows(FolderRows& made, const QString& folder, const std::exception_ptr& failed);
    void CompleteItem(TVornListItem& item) const;
    void CompleteAllItems();
    void AddDrives();
    void SortItems();
    void StartEdit(int index);
    void EditCommitted(int index, const QString& text);
    QString RowPath(int index) const;
    QString RowKind(int index) const;
    bool ListedFolderExists() const;
    void ClipboardAsContents();
    void ClipboardAsFileName();
    void ReloadLinked(const QString& path, bool pickerFirst);
    void OpenInLinked(const QString& path, bool treeFirst);

    std::unique_ptr<Model> model_;
    QStackedWidget* stack_ = nullptr;
    QTreeView* reportView_ = nullptr;
    QListView* iconView_ = nullptr;

    TDateFormat dateFormat_{dfMDY};
    // The format the dates are written in: the last value that named exactly one format.
    TDateFormat dateTextFormat_{dfMDY};
    QString directory_ = QStringLiteral("Drives");
    TVornDirTreeLink* dirTree_ = nullptr;
    QPointer<QObject> dirTreeObject_;
    TVornDirTreeComboLink* dirTreeCombo_ = nullptr;
    QPointer<QObject> dirTreeComboObject_;
    bool dblClickEnabled_ = true;
    TFileType fileType_{ftReadOnly, ftHidden, ftSystem, ftArchive};
    QString mask_ = QStringLiteral("*.*");
    bool FPopUpMenuEnabled = true;
    bool showFolders_ = true;
    bool hideSelection_ = false;
    bool multiSelect_ = true;
    bool readOnly_ = false;
    bool showColumnHeaders_ = true;
    TViewStyle viewStyle_ = vsReport;
    bool hotTrack_ = false;
    bool rowSelect_ = false;
    TIconOptions iconOptions_;
    bool focusInside_ = false;
    TVornFileListViewPopUp26* ownPopupMenu_ = nullptr;
    QMenu* popupMenu_ = nullptr;

    int FColumnWidths[5] = {160, 90, 90, 100, 40};
    int FSortColumn = 0;
    bool FSortDescending = true;
    QStringList FPathList;
    int FPasteKind = -1;
    QString FOldPath;
    // A refill reads the folder while events go on; one asked for meanwhile runs after it.
    struct Reading;
    std::unique_ptr<Reading> reading_;
    bool refillAgain_ = false;
    // The open caption editor; keys belong to it, not to the list, while it is shown.
    QPointer<QWidget> captionEditor_;
    int hotItem_ = -1;
    TDragMode dragMode_ = dmManual;
    bool dragging_ = false;
    bool dragPending_ = false;
    QPoint dragStart_;
    QPoint dragPos_;  // the last screen position of a drag
    QPointer<QObject> dragSource_;
    QPointer<TVornFileListView26> dragTarget_;
    bool dragAccepted_ = false;
};

}  // namespace vorn

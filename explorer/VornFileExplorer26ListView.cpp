// TVornFileListView26: construction, properties, view styles, rows and selection, mouse and keys.
#include "explorer/VornFileExplorer26ListView.h"

#include "explorer/VornFileExplorer26ListMenu.h"
#include "explorer/VornFileExplorer26ListModel.h"
#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellVolumes.h"
#include "platform/vcl/AppServices.h"

#include <QDir>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QSet>
#include <QMenu>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace vorn {

namespace {

// Without RowSelect only the name of a selected row is shown selected, as in the class
// library's report view. With HotTrack the row under the mouse is tinted with the selection
// colour (whatever the style draws for hovering) and underlined; it is not selected.
class NameSelectionDelegate : public QStyledItemDelegate {
public:
    // Each paint asks the list for RowSelect, HotTrack and HotItem, so a change to them needs only
    // a repaint. The list must outlive the delegate, which keeps a reference to it; the delegate
    // belongs to its view, and the views are deleted in the list's destructor.
    NameSelectionDelegate(const TVornFileListView26& list, QObject* parent) : QStyledItemDelegate(parent), list_(list)
    {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shown(option);
        // The style's own hover drawing is switched off for every cell, so the tint below is the
        // only mark a hovered row gets.
        shown.state &= ~QStyle::State_MouseOver;
        if (!list_.RowSelect() && index.column() > 0)
            shown.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        // HotItem is -1 when no row is hot, which matches no index. A selected cell is left out
        // because its highlight already fills the cell. Without RowSelect the cells right of the
        // name have just lost their selected state, so they can still be tinted on a selected row.
        if (list_.HotTrack() && index.row() == list_.HotItem() && !(shown.state & QStyle::State_Selected)) {
            QColor tint = option.palette.color(QPalette::Highlight);
            // 64 of 255 is about a quarter opaque, so the text and the background stay readable
            // through the tint.
            tint.setAlpha(64);
            painter->fillRect(option.rect, tint);
            shown.font.setUnderline(true);
        }
        shown.rect.setWidth(std::min(shown.rect.width(), columnWidth(option)));
        QStyledItemDelegate::paint(painter, shown, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::min(size.width(), columnWidth(option)));
        return size;
    }

private:
    // In the small-icon and list styles the names stand in columns of the grid's width: a longer
    // name is elided there instead of running into the next column's names.
    static int columnWidth(const QStyleOptionViewItem& option)
    {
        // In the report the widget is a tree view, so the cast gives null and INT_MAX leaves the
        // std::min calls in paint and sizeHint without effect. Icon mode gets the same answer. In
        // list mode with a grid 180 wide, a name that needs 210 pixels is measured and painted at
        // 180.
        auto* view = qobject_cast<const QListView*>(option.widget);
        if (!view || view->viewMode() != QListView::ListMode || !view->gridSize().isValid())
            return INT_MAX;
        return view->gridSize().width();
    }

    const TVornFileListView26& list_;
};

// The selection of both views. A change of rows' selected states asks OnChanging for each row
// first; a row it refuses keeps its state.
class ChangingSelectionModel : public QItemSelectionModel {
public:
    ChangingSelectionModel(QAbstractItemModel* model, TVornFileListView26& list)
        : QItemSelectionModel(model, &list), list_(list)
    {}
    using QItemSelectionModel::select;
    // The overload that takes a single index ends up here too, because Qt's version wraps the
    // index in a selection and calls this virtual. Clicks, keys and SetItemSelected therefore all
    // pass through OnChanging.
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override
    {
        if (!list_.OnChanging || command == QItemSelectionModel::NoUpdate) {
            QItemSelectionModel::select(selection, command);
            return;
        }
        // What the command would leave selected, worked out on a scratch model.
        QItemSelectionModel scratch(model());
        scratch.select(this->selection(), QItemSelectionModel::Select);
        scratch.select(selection, command);
        QSet<int> before, after;
        for (const QModelIndex& index : selectedRows(0))
            before.insert(index.row());
        for (const QModelIndex& index : scratch.selectedRows(0))
            after.insert(index.row());
        // Only rows whose state would differ are asked about. With rows 1 and 2 selected and a
        // command that clears and selects row 3, before is {1, 2}, after is {3} and rows 1, 2 and
        // 3 are asked. If row 2 is refused it goes back into after, which leaves 2 and 3 selected.
        QSet<int> changing = (before - after) | (after - before);
        bool refused = false;
        QList<int> rows(changing.begin(), changing.end());
        // A QSet has no dependable order, so the rows are sorted to have the handler asked from
        // the top down.
        std::sort(rows.begin(), rows.end());
        for (int row : rows) {
            bool allow = true;
            list_.OnChanging(list_, row, ctState, allow);
            if (allow)
                continue;
            refused = true;
            if (before.contains(row))
                after.insert(row);
            else
                after.remove(row);
        }
        // With no refusal the original command goes through unchanged, so Qt keeps its own
        // handling of flags such as Current, which a rebuilt selection would lose.
        if (!refused) {
            QItemSelectionModel::select(selection, command);
            return;
        }
        // The corrected result is applied as one replacement. Each range spans from the first to
        // the last column, because selectedRows reports a row only when all of its columns are
        // selected. An empty set of rows simply clears the selection.
        QItemSelection kept;
        int columns = model()->columnCount();
        for (int row : after)
            kept.select(model()->index(row, 0), model()->index(row, columns - 1));
        QItemSelectionModel::select(kept, QItemSelectionModel::ClearAndSelect);
    }

private:
    TVornFileListView26& list_;
};

}  // namespace

// Construction in the order of the class library's list; it sets no process-wide date or time
// format: each list formats its dates with its own DateFormat.
TVornFileListView26::TVornFileListView26(QWidget* parent) : QWidget(parent), model_(std::make_unique<Model>(*this))
{
    // An 8-point font, in the desktop's family, as the class library's list had.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    stack_ = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);

    reportView_ = new QTreeView(stack_);
    reportView_->setRootIsDecorated(false);
    reportView_->setItemsExpandable(false);
    // The tree view may take one row's height for all rows, which spares it measuring each one in
    // a long folder. It holds only as long as no row is taller than the others.
    reportView_->setUniformRowHeights(true);
    reportView_->setAllColumnsShowFocus(false);
    reportView_->setItemDelegate(new NameSelectionDelegate(*this, reportView_));
    reportView_->setSortingEnabled(false);
    reportView_->setModel(model_.get());
    // setSelectionModel does not delete the model it replaces, so the one that setModel created is
    // fetched first and deleted once the view has let go of it.
    QItemSelectionModel* plainSelection = reportView_->selectionModel();
    reportView_->setSelectionModel(new ChangingSelectionModel(model_.get(), *this));
    delete plainSelection;
    reportView_->header()->setSectionsClickable(true);
    reportView_->header()->setStretchLastSection(false);
    reportView_->header()->setSectionsMovable(false);

    iconView_ = new QListView(stack_);
    iconView_->setModel(model_.get());
    iconView_->setItemDelegate(new NameSelectionDelegate(*this, iconView_));
    QItemSelectionModel* ownSelection = iconView_->selectionModel();
    // Both views share one selection model, so the selected rows and the current row survive a
    // change of view style. It is also why the other methods can ask reportView_ for the selection
    // whichever view is showing.
    iconView_->setSelectionModel(reportView_->selectionModel());
    delete ownSelection;

    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(reportView_), static_cast<QAbstractItemView*>(iconView_)}) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        // Without tracking, Qt reports moves only while a button is down, and neither hot tracking
        // nor OnMouseMove would follow a free mouse.
        view->viewport()->setMouseTracking(true);
        // popupMenu_ is read when the menu is asked for, so SetPopUpMenuEnabled only has to change
        // the pointer. The position comes in viewport coordinates and the menu opens 10 pixels
        // right of and below it.
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
            if (popupMenu_)
                popupMenu_->popup(view->viewport()->mapToGlobal(pos) + QPoint(10, 10));
        });
        stack_->addWidget(view);
    }
    connect(reportView_->header(), &QHeaderView::sectionClicked, this, vcl::Guarded([this](int column) {
                if (OnColumnClick)
                    OnColumnClick(*this, column);
            }));
    // One connection serves both views, since they share this selection model. It must be made
    // after the shared model is installed, as the first one is already deleted.
    connect(reportView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            vcl::Guarded([this](const QItemSelection&, const QItemSelection&) {
                if (OnChange)
                    OnChange(*this);
            }));

    SetMultiSelect(true);
    // Options such as the date format, mask, file types and directory are assigned directly here,
    // because their setters would each call UpdateFileList before the columns exist.
    readOnly_ = false;
    dateFormat_ = TDateFormat{dfMDY};
    dateTextFormat_ = dateFormat_;
    SetHideSelection(false);
    SetViewStyle(vsReport);
    mask_ = QStringLiteral("*.*");
    FSortDescending = true;
    FSortColumn = 0;
    OnCompare = OwnCompare{};
    // Sorting on a header click is only the default handler; assigning another OnColumnClick
    // replaces it.
    OnColumnClick = [](TVornFileListView26& sender, int column) { sender.SortByColumn(column); };
    SetShowColumnHeaders(true);
    showFolders_ = true;
    dblClickEnabled_ = true;
    ownPopupMenu_ = new TVornFileListViewPopUp26(this);
    ownPopupMenu_->BuildMenu();
    popupMenu_ = ownPopupMenu_;
    FPopUpMenuEnabled = true;
    fileType_ = TFileType{ftReadOnly, ftHidden, ftSystem, ftArchive};
    // IsDriveView compares this word without regard to case, so the list starts out in the drives
    // view.
    directory_ = QStringLiteral("Drives");
    // Changes to the columns are bracketed as a refill of the model. ApplyColumns follows once the
    // bracket is closed, when the views can see the new columns.
    model_->beginRefill();
    CreateFileColumns();
    model_->endRefill();
    ApplyColumns();
}

TVornFileListView26::~TVornFileListView26()
{
    // The links are told to drop this list while it is still whole. The object pointer is tested
    // as well, because the link itself may have been destroyed before the list.
    if (dirTree_ && dirTreeObject_)
        dirTree_->SetFileList(nullptr);
    if (dirTreeCombo_ && dirTreeComboObject_)
        dirTreeCombo_->SetFileList(nullptr);
    // The views go before the model they show, and send no more events here while they go.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(reportView_), static_cast<QAbstractItemView*>(iconView_)}) {
        view->removeEventFilter(this);
        view->viewport()->removeEventFilter(this);
    }
    // Left to the QWidget destructor, the stack and its views would go only after the member
    // model_ had already been destroyed.
    delete stack_;
    stack_ = nullptr;
}

// A value that is not exactly one of the three formats is stored but leaves the format in use.
void TVornFileListView26::SetDateFormat(TDateFormat value)
{
    dateFormat_ = value;
    if (value == TDateFormat{dfMDY} || value == TDateFormat{dfDMY} || value == TDateFormat{dfYMD})
        dateTextFormat_ = value;
    // There is no test for an unchanged value here, unlike in SetMask or SetFileType, so every
    // call refreshes the list.
    UpdateFileList();
}

// "Drives" in any letter case selects the drives view; any other value must be an existing folder
// (relative paths are taken from the process's current folder, which nothing here changes).
void TVornFileListView26::SetDirectory(const QString& value)
{
    if (value.compare("DRIVES", Qt::CaseInsensitive) == 0) {
        if (directory_.compare(value, Qt::CaseInsensitive) == 0)
            return;
        directory_ = value;
        UpdateFileList();
        return;
    }
    // An empty path and one with an embedded null character are turned down without a message, and
    // the current directory stays as it is.
    if (value.isEmpty() || value.contains(QChar(0)))
        return;
    QString absolute = value.startsWith(u'/') ? value : QDir::currentPath() + u'/' + value;
    if (!shell::IsFolder(absolute))
        return;
    // Cleaning comes before the comparison, so another spelling of the current folder causes no
    // refresh. With /home/user as the process's folder, "docs/../music" becomes
    // /home/user/docs/../music and is cleaned to /home/user/music before AddBackslash is applied.
    QString folder = AddBackslash(QDir::cleanPath(absolute));
    if (folder == directory_)
        return;
    directory_ = folder;
    UpdateFileList();
}

TVornDirTreeComboLink* TVornFileListView26::DirTreeCombo() const
{
    return dirTreeComboObject_ ? dirTreeCombo_ : nullptr;
}

TVornDirTreeLink* TVornFileListView26::DirTree() const { return dirTreeObject_ ? dirTree_ : nullptr; }

void TVornFileListView26::SetDirTree(TVornDirTreeLink* value)
{
    if (value == DirTree())
        return;
    // The old link is released before the new one is stored: first the destroyed connection, then
    // its reference to this list.
    if (dirTreeObject_) {
        disconnect(dirTreeObject_, &QObject::destroyed, this, nullptr);
        dirTree_->SetFileList(nullptr);
    }
    dirTree_ = value;
    dirTreeObject_ = value ? value->LinkObject() : nullptr;
    // Both fields are set before the link is told about the list. If it calls back with itself as
    // the value, the comparison at the top returns at once and there is no recursion.
    if (dirTreeObject_) {
        connect(dirTreeObject_, &QObject::destroyed, this, [this] { dirTree_ = nullptr; });
        dirTree_->SetFileList(this);
    }
}

void TVornFileListView26::SetDirTreeCombo(TVornDirTreeComboLink* value)
{
    if (value == DirTreeCombo())
        return;
    if (dirTreeComboObject_) {
        disconnect(dirTreeComboObject_, &QObject::destroyed, this, nullptr);
        dirTreeCombo_->SetFileList(nullptr);
    }
    dirTreeCombo_ = value;
    dirTreeComboObject_ = value ? value->LinkObject() : nullptr;
    if (dirTreeComboObject_) {
        connect(dirTreeComboObject_, &QObject::destroyed, this, [this] { dirTreeCombo_ = nullptr; });
        dirTreeCombo_->SetFileList(this);
    }
}

// In the drives view there is no listed volume: 0.
qint64 TVornFileListView26::DriveFreeSpace() const
{
    if (IsDriveView())
        return 0;
    return GetDiskFreeKB(directory_);
}

void TVornFileListView26::SetFileType(TFileType value)
{
    if (value == fileType_)
        return;
    fileType_ = value;
    UpdateFileList();
}

void TVornFileListView26::SetMask(const QString& value)
{
    if (value == mask_)
        return;
    mask_ = value;
    UpdateFileList();
}

void TVornFileListView26::SetPopUpMenuEnabled(bool value)
{
    if (value == FPopUpMenuEnabled)
        return;
    FPopUpMenuEnabled = value;
    // Only the pointer used by the context menu handler is switched. The built menu stays in
    // ownPopupMenu_ and is put back when the menu is enabled again.
    popupMenu_ = value ? ownPopupMenu_ : nullptr;
}

int TVornFileListView26::SelectedNumber() const
{
    // With 3 of 40 rows selected this gives 3; with none selected it gives 40, the whole list.
    int count = SelCount();
    return count > 0 ? count : ItemCount();
}

// The sum over the selected rows of their files' sizes, found by the rows' full paths (folders
// and volumes count 0).
qint64 TVornFileListView26::SelectedSize() const
{
    qint64 sum = 0;
    for (int row : SelectedRows())
        sum += shell::FileSize(RowPath(row));
    return sum;
}

void TVornFileListView26::SetShowFolders(bool value)
{
    if (value == showFolders_)
        return;
    showFolders_ = value;
    UpdateFileList();
}

void TVornFileListView26::SetHideSelection(bool value)
{
    hideSelection_ = value;
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(reportView_), static_cast<QAbstractItemView*>(iconView_)}) {
        QPalette palette = view->palette();
        // Replacement colours come from the application's palette, not from the view's own, which
        // an earlier call may have altered. That lets the setting be switched back and forth any
        // number of times.
        QPalette standard = QApplication::palette(view);
        // Hiding paints the inactive highlight in the plain background and text colours; the rows
        // remain selected and SelectedRows still returns them. Otherwise the inactive colours are
        // made equal to the active ones, so the selection looks the same in both states.
        if (value) {
            palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                             standard.brush(QPalette::Inactive, QPalette::Base));
            palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                             standard.brush(QPalette::Inactive, QPalette::Text));
        } else {
            palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                             standard.brush(QPalette::Active, QPalette::Highlight));
            palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                             standard.brush(QPalette::Active, QPalette::HighlightedText));
        }
        view->setPalette(palette);
    }
}

void TVornFileListView26::SetMultiSelect(bool value)
{
    multiSelect_ = value;
    auto mode = value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    reportView_->setSelectionMode(mode);
    iconView_->setSelectionMode(mode);
}

void TVornFileListView26::SetShowColumnHeaders(bool value)
{
    showColumnHeaders_ = value;
    reportView_->setHeaderHidden(!value);
}

// Icon: large icons in rows; small icon: small icons in rows; list: small icons in columns;
// report: the columns.
void TVornFileListView26::SetViewStyle(TViewStyle value)
{
    viewStyle_ = value;
    if (value == vsReport) {
        stack_->setCurrentWidget(reportView_);
        // The proxy passes focus given to the list on to the view that is showing, so it has to
        // change together with the stack's current page.
        setFocusProxy(reportView_);
        return;
    }
    iconView_->setUniformItemSizes(false);
    iconView_->setWrapping(true);
    // The list style always lays out again on a resize, because the number of names in a column
    // depends on the height. The icon styles do so only with AutoArrange.
    iconView_->setResizeMode(iconOptions_.AutoArrange || value == vsList ? QListView::Adjust : QListView::Fixed);
    QListView::Flow iconFlow = iconOptions_.Arrangement == iaTop ? QListView::LeftToRight : QListView::TopToBottom;
    // Qt's setViewMode fills in its own defaults for properties that were never set, and in icon
    // mode that means items the user can move. Setting the movement explicitly keeps the items in
    // place.
    iconView_->setMovement(QListView::Static);
    if (value == vsIcon) {
        iconView_->setViewMode(QListView::IconMode);
        iconView_->setFlow(iconFlow);
        iconView_->setIconSize(QSize(32, 32));
        iconView_->setGridSize(QSize(96, 72));
        iconView_->setWordWrap(iconOptions_.WrapText);
        iconView_->setSpacing(0);
    } else {
        iconView_->setViewMode(QListView::ListMode);
        // In the list style the names run down first and then across. With room for five 20-pixel
        // cells in the height, rows 0 to 4 fill the first column and row 7 is the third name in
        // the second. Small icons follow the chosen arrangement instead.
        iconView_->setFlow(value == vsSmallIcon ? iconFlow : QListView::TopToBottom);
        iconView_->setIconSize(QSize(16, 16));
        iconView_->setGridSize(QSize(value == vsSmallIcon ? 150 : 180, 20));
        iconView_->setWordWrap(false);
    }
    stack_->setCurrentWidget(iconView_);
    setFocusProxy(iconView_);
}

int TVornFileListView26::ItemCount() const { return int(model_->rows.size()); }

// The index is handed on without a range test, so callers have to check it first, as RowPath and
// RowKind do.
const TVornListItem& TVornFileListView26::Item(int index) const { return model_->completed(index); }

bool TVornFileListView26::ItemSelected(int index) const
{
    return reportView_->selectionModel()->isRowSelected(index, {});
}

void TVornFileListView26::SetItemSelected(int index, bool selected)
{
    if (index < 0 || index >= ItemCount())
        return;
    auto flags = (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
    // Selecting through the model bypasses the view's selection mode, so the single-selection rule
    // is applied here. With row 2 selected, selecting row 5 clears row 2 in the same command.
    if (selected && !multiSelect_)
        flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    reportView_->selectionModel()->select(model_->index(index, 0), flags);
    // NoUpdate moves the current row, which ItemFocused reports, without touching the selection a
    // second time.
    if (selected)
        reportView_->selectionModel()->setCurrentIndex(model_->index(index, 0), QItemSelectionModel::NoUpdate);
}

int TVornFileListView26::SelCount() const { return int(SelectedRows().size()); }

int TVornFileListView26::Selected() const
{
    QList<int> rows = SelectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

QList<int> TVornFileListView26::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : reportView_->selectionModel()->selectedRows(0))
        rows.append(index.row());
    // The selection model returns rows in no promised order. Selected relies on the sorting to
    // give the topmost row, and CheckConsistency relies on it to test only the two ends.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TVornFileListView26::ItemFocused() const
{
    QModelIndex current = reportView_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TVornFileListView26::ClearSelection()
{
    reportView_->selectionModel()->select(QItemSelection(), QItemSelectionModel::Clear);
}

void TVornFileListView26::SelectAll()
{
    if (multiSelect_)
        reportView_->selectAll();
}

QStringList TVornFileListView26::ColumnCaptions() const { return model_->captions; }

QList<int> TVornFileListView26::ColumnWidths() const
{
    QList<int> widths;
    for (int i = 0; i < model_->captions.size(); ++i)
        widths.append(reportView_->header()->sectionSize(i));
    return widths;
}

bool TVornFileListView26::CheckConsistency() const
{
    // ItemFocused gives -1 when there is no current row, which passes this test even in an empty
    // list.
    if (!model_->checkConsistency() || ItemFocused() >= ItemCount())
        return false;
    QList<int> selected = SelectedRows();
    return selected.isEmpty() || (selected.first() >= 0 && selected.last() < ItemCount());
}

bool TVornFileListView26::IsDriveView() const { return directory_.compare("DRIVES", Qt::CaseInsensitive) == 0; }

QAbstractItemView* TVornFileListView26::View() const
{
    return viewStyle_ == vsReport ? static_cast<QAbstractItemView*>(reportView_)
                                  : static_cast<QAbstractItemView*>(iconView_);
}

QString TVornFileListView26::RowPath(int index) const
{
    if (index < 0 || index >= ItemCount())
        return {};
    const QStringList& sub = Item(index).SubItems;
    // The path is the fifth sub-item and the kind read by RowKind is the sixth. A row with only
    // five has a path but an empty kind, and a row with fewer gives an empty string for both.
    return sub.size() > 4 ? sub[4] : QString();
}

QString TVornFileListView26::RowKind(int index) const
{
    if (index < 0 || index >= ItemCount())
        return {};
    const QStringList& sub = Item(index).SubItems;
    return sub.size() > 5 ? sub[5] : QString();
}

void TVornFileListView26::Click()
{
    if (OnClick)
        OnClick(*this);
}

void TVornFileListView26::DblClick()
{
    // Disabling double clicks suppresses the OnDblClick handler as well as the opening.
    if (!dblClickEnabled_)
        return;
    if (OnDblClick)
        OnDblClick(*this);
    // The handler runs first, so a selection it changes is the one that gets opened.
    OpenSelected();
}

bool TVornFileListView26::CanEdit(int index) const { return !readOnly_ && index >= 0 && index < ItemCount(); }

// Key presses and focus changes reach the list through the views; mouse clicks and moves through
// their viewports. Nothing here may let an exception out of the event loop.
bool TVornFileListView26::eventFilter(QObject* watched, QEvent* event)
{
    bool isView = watched == reportView_ || watched == iconView_;
    bool isViewport = watched == reportView_->viewport() || watched == iconView_->viewport();
    QEvent::Type type = event->type();
    // Focus events are only observed; they go on to the view, which needs them for its own drawing
    // and state.
    if (isView && (type == QEvent::FocusIn || type == QEvent::FocusOut))
        vcl::GuardEvent([&] { FocusEvent(event); });
    // Keys that the caption editor leaves (Enter, Ctrl+O, ...) reach the view too: they end the
    // edit there and must not act on the rows as well.
    if (isView && (type == QEvent::KeyPress || type == QEvent::KeyRelease) && !IsEditing()) {
        // The value stays false if the handler is cut short before it returns, and then the view
        // still receives the key.
        bool swallowed = false;
        vcl::GuardEvent([&] { swallowed = KeyEvent(static_cast<QKeyEvent*>(event)); });
        return swallowed;
    }
    if (isViewport && type == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        vcl::GuardEvent([this] { DblClick(); });
        // The view does not see the double click, so its own reaction to one cannot run next to
        // DblClick.
        return true;
    }
    if (isViewport && type == QEvent::Leave)
        SetHotItem(-1);
    if (isViewport &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* viewport = static_cast<QWidget*>(watched);
        // Over empty space indexAt gives an invalid index whose row is -1, which clears the hot
        // row. During a drag the hot row is left alone.
        if (type == QEvent::MouseMove && hotTrack_ && !dragging_)
            SetHotItem(View()->indexAt(mouse->position().toPoint()).row());
        bool dragged = false;
        // Dragging has first claim on the mouse. An event it takes reaches neither the view nor
        // the OnMouse handlers, so a release that it takes does not count as a click.
        vcl::GuardEvent([&] { dragged = DragMouseEvent(viewport, mouse); });
        if (dragged)
            return true;
        vcl::GuardEvent([&] { MouseEvent(viewport, mouse); });
    }
    return QWidget::eventFilter(watched, event);
}

// A press runs KeyDown (the key table, then OnKeyDown) and OnKeyPress for the character it
// types; a release runs OnKeyUp. True when the view must not see the key.
bool TVornFileListView26::KeyEvent(QKeyEvent* event)
{
    int key = event->key();
    // While a drag is running, Escape belongs to it: the press ends the drag with false, and
    // neither the press nor the release gets to the key handlers or the view.
    if (dragging_ && key == Qt::Key_Escape) {
        if (event->type() == QEvent::KeyPress)
            EndDrag(false);
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        // A held key makes Qt send repeated releases marked as auto-repeat. Those are skipped, so
        // OnKeyUp runs once, when the key is really let go.
        if (OnKeyUp && !event->isAutoRepeat())
            OnKeyUp(*this, key, event->modifiers());
        return key == 0;
    }
    // A refusal from KeyDown, or a key that is 0 afterwards, ends the handling: OnKeyPress does
    // not run and the view does not get the key.
    if (!KeyDown(key, event->modifiers()) || key == 0)
        return true;
    // Only printable text counts as a typed character. Enter, Tab and combinations such as Ctrl+C
    // produce control characters or no text, so they run KeyDown but not OnKeyPress.
    if (OnKeyPress && !event->text().isEmpty() && event->text().front().isPrint()) {
        QChar typed = event->text().front();
        OnKeyPress(*this, typed);
        return typed.isNull();
    }
    return false;
}

// Positions are the list's own; a left button's release is a click before it is a mouse-up.
void TVornFileListView26::MouseEvent(QWidget* viewport, QMouseEvent* event)
{
    // The viewport starts below the header in the report. If it begins 24 pixels down, a press at
    // (10, 5) in the viewport is reported as (10, 29).
    QPoint at = viewport->mapTo(this, event->position().toPoint());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (OnMouseDown)
            OnMouseDown(*this, event->button(), event->modifiers(), at.x(), at.y());
        break;
    case QEvent::MouseButtonRelease:
        if (event->button() == Qt::LeftButton)
            Click();
        if (OnMouseUp)
            OnMouseUp(*this, event->button(), event->modifiers(), at.x(), at.y());
        break;
    case QEvent::MouseMove:
        if (OnMouseMove)
            OnMouseMove(*this, event->modifiers(), at.x(), at.y());
        break;
    default: break;
    }
}

// Focus that moves between the views or into the caption editor stays inside the list; a
// window that is left and taken up again is no exit and no entry.
void TVornFileListView26::FocusEvent(QEvent* event)
{
    auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (event->type() == QEvent::FocusIn) {
        // The flag pairs the two events: OnEnter runs only on the first entry, and OnExit only
        // after an entry was recorded.
        if (!focusInside_) {
            focusInside_ = true;
            if (OnEnter)
                OnEnter(*this);
        }
        return;
    }
    // Qt has already set the new focus widget when it sends the focus-out event, so this shows
    // where the focus is going. Null means that no widget in the application has it, which counts
    // as leaving.
    QWidget* now = QApplication::focusWidget();
    if (focusInside_ && !(now && isAncestorOf(now))) {
        focusInside_ = false;
        if (OnExit)
            OnExit(*this);
    }
}

void TVornFileListView26::SetHotTrack(bool value)
{
    hotTrack_ = value;
    if (!value)
        SetHotItem(-1);
}

void TVornFileListView26::SetHotItem(int row)
{
    if (row == hotItem_)
        return;
    hotItem_ = row;
    // The whole viewport is repainted because two rows may change at once, the one losing the tint
    // and the one gaining it. The early return above keeps mouse moves within one row from
    // repainting.
    View()->viewport()->update();
}

void TVornFileListView26::SetRowSelect(bool value)
{
    rowSelect_ = value;
    reportView_->setAllColumnsShowFocus(value);
    // The delegate reads RowSelect while painting, so a repaint is enough and the selection itself
    // does not change. The icon view shows just the name column, which the option does not affect.
    reportView_->viewport()->update();
}

void TVornFileListView26::SetIconOptions(const TIconOptions& value)
{
    iconOptions_ = value;
    // Running SetViewStyle again with the same style applies the new options. In the report they
    // are only stored, and take effect when an icon or list style is next chosen.
    if (viewStyle_ != vsReport)
        SetViewStyle(viewStyle_);
}

}  // namespace vorn

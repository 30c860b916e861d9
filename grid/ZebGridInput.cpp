// ZebGrid: what the mouse and the keys do beyond the class library's grid: check boxes, radio
// groups, node boxes and links under a press, header-click sorting, whole row, column and grid
// selection from the fixed cells, dragging rows and columns with a floating header and arrow
// markers, sizing every column at once, the disjunct row selection, the clipboard and row keys,
// cursors, cell hints, hovering and the focus rules of AlwaysEdit.
//
// Hit-testing reads the layout painting draws from (CellLayout, AnchorAt), so a click lands on
// what the user sees.
#include "grid/ZebGrid.h"

#include "grid/ZebGridEditState.h"
#include "grid/ZebGridEditors.h"
#include "grid/ZebGridInputState.h"
#include "grid/ZebGridPaint.h"
#include "grid/ZebObjArrow.h"
#include "grid/ZebUtil.h"

#include "platform/vcl/AppServices.h"
#include "platform/vcl/Forms.h"

#include <QCursor>
#include <QElapsedTimer>

#include <algorithm>

namespace zebgrid {

namespace {

constexpr vcl::TCursor kLinkCursor = 8009;
constexpr vcl::TCursor kRowSelectCursor = 8010;
constexpr vcl::TCursor kColSelectCursor = 8011;
constexpr vcl::TCursor kAllSelectCursor = 8012;
// A press or release this close to a header's border is a sizing gesture, not a click.
constexpr int kBorderSlack = 4;
// A press this far inside a cell's side edges opens the editor with DirectEdit.
constexpr int kDirectEditMargin = 3;

bool IsURLText(const QString& s)
{
    return !s.contains(QLatin1String("</")) &&
           (s.contains(QLatin1String("://")) || s.contains(QLatin1String("mailto:")));
}

bool IsArrowKey(vcl::Word key)
{
    return key == vcl::VK_LEFT || key == vcl::VK_RIGHT || key == vcl::VK_UP || key == vcl::VK_DOWN;
}

}  // namespace

bool TZebStringGrid::MouseSelecting() const { return input_->mouseSelecting; }
int TZebStringGrid::LastSortTime() const { return input_->lastSortTime; }
QPoint TZebStringGrid::CaretPressPoint() const { return input_->caretPressAt; }
TGridButton* TZebStringGrid::FloatingHeader() const { return input_->floatingHeader; }

TArrowWindow* TZebStringGrid::ArrowMarker(int Direction) const
{
    return Direction >= 0 && Direction < 4 ? input_->arrowMarkers[Direction] : nullptr;
}

void TZebStringGrid::setGridCursor(vcl::TCursor cursor)
{
    if (Cursor() == cursor)
        return;
    input_->internalCursorChange = true;
    SetCursor(cursor);
}

void TZebStringGrid::CMCursorChanged()
{
    vcl::TStringGrid::CMCursorChanged();
    // A cursor the application sets becomes the one the grid returns to.
    if (!input_->internalCursorChange)
        defaultCursor_ = Cursor();
    input_->internalCursorChange = false;
}

void TZebStringGrid::InvalidateSelection()
{
    const vcl::TGridRect sel = Selection();
    const vcl::TRect a = CellRect(sel.Left, sel.Top), b = CellRect(sel.Right, sel.Bottom);
    if (a.Width() <= 0 && b.Width() <= 0) {
        Invalidate();  // a corner scrolled out of view: its rectangle is empty
        return;
    }
    InvalidateRect(
        {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)});
}

// ---- Keys

void TZebStringGrid::WMKeyDown(vcl::TWMKey& Message)
{
    // Steps: the class library's navigation (a moved selection rectangle repainted); Space on
    // a check box; the clipboard keys; Insert and Delete of rows.
    input_->lastSelection = Selection();
    vcl::TStringGrid::WMKeyDown(Message);
    if (selectionRectangle_ && Selection() != input_->lastSelection) {
        InvalidateSelection();
        input_->lastSelection = Selection();
    }
    const vcl::Word key = Message.CharCode;
    const vcl::TShiftState shift = Message.Shift;
    const bool ctrl = shift.Contains(vcl::ssCtrl), shiftKey = shift.Contains(vcl::ssShift);
    if (key == vcl::VK_SPACE) {
        const int real = RealCol();
        bool allowed = Options().Contains(vcl::goEditing);
        if (OnCanEditCell && IsToggleCell(real, Row())) {
            allowed = true;
            OnCanEditCell(this, Row(), real, allowed);
        }
        bool state = false;
        if (allowed && ToggleCheckBox(real, Row(), true) && GetCheckBoxState(real, Row(), state) && OnCheckBoxClick)
            OnCheckBoxClick(this, Col(), Row(), state);
    }
    if (navigation_->AllowClipboardShortCuts()) {
        if ((ctrl && key == 'X') || (shiftKey && key == vcl::VK_DELETE)) {
            CutSelectionToClipboard();
            return;
        }
        if ((ctrl && key == 'V') || (shiftKey && key == vcl::VK_INSERT)) {
            PasteSelectionFromClipboard();
            return;
        }
        if (ctrl && (key == 'C' || key == vcl::VK_INSERT)) {
            CopySelectionToClipboard();
            return;
        }
    }
    if (key == vcl::VK_INSERT && !ctrl && !shiftKey && navigation_->AllowInsertRow()) {
        const int row = Row();
        if (navigation_->InsertPosition() == pInsertAfter) {
            InsertRows(row + 1, 1);
            if (OnAutoInsertRow)
                OnAutoInsertRow(this, row + 1);
            SetRow(row + 1);
        } else {
            InsertRows(row, 1);
            if (OnAutoInsertRow)
                OnAutoInsertRow(this, row);
        }
    }
    if (key == vcl::VK_DELETE && navigation_->AllowDeleteRow() && RowCount() - fixedFooters_ - FixedRows() > 0) {
        const int row = Row();
        if (RowCount() - FixedRows() == 1)
            ClearRows(row, 1);  // the last data row is emptied, not deleted
        else
            DeleteRows(row, 1);
        // The deleted row's index is reported; after the last row above the footers the
        // cursor goes up one.
        if (row >= RowCount() - fixedFooters_)
            SetRow(std::max(FixedRows(), row - 1));
        if (OnAutoDeleteRow)
            OnAutoDeleteRow(this, row);
    }
}

void TZebStringGrid::KeyUp(vcl::Word& Key, vcl::TShiftState Shift)
{
    const vcl::Word key = Key;
    if (IsArrowKey(key) || key == vcl::VK_PRIOR || key == vcl::VK_NEXT || key == vcl::VK_END || key == vcl::VK_HOME ||
        key == vcl::VK_INSERT || key == vcl::VK_DELETE)
        ClearTypedLookup();
    vcl::TStringGrid::KeyUp(Key, Shift);
    if (IsArrowKey(key) && navigation_->AlwaysEdit())
        ShowEditor();
}

// ---- Focus

void TZebStringGrid::WMSetFocus(QWidget* lostFocus)
{
    vcl::TStringGrid::WMSetFocus(lostFocus);
    if (!navigation_->AlwaysEdit() || IsCheckBoxCell(RealCol(), Row()))
        return;
    // Coming back from the grid's own editor leaves it closed (it was just left with a key).
    if (InplaceEditor() && lostFocus == InplaceEditor())
        return;
    ShowEditor();
}

// ---- Left press

void TZebStringGrid::WMLButtonDown(vcl::TWMMouse& Message)
{
    // Steps: forget the typed prefix and note caret positioning; then, each ending the press:
    // a fixed cell, a node box, a radio group, the node column; then the disjunct row
    // selection, links, whole-area selection from the fixed cells, the move source, a check
    // box, the class library's press (selection, sizing, moving, editor), OnClickCell and
    // DirectEdit.
    const int X = Message.XPos, Y = Message.YPos;
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    ClearTypedLookup();
    input_->markerCell = {-1, -1};
    input_->movedDuringPress = input_->sizedDuringPress = false;
    input_->headerDblClickHandled = false;
    if (mouseActions_->CaretPositioning()) {
        edit_->caretPending = true;
        input_->caretPressAt = viewport()->mapToGlobal(QPoint(X, Y));
    }
    {
        int sc = -1, sr = -1;
        if (r == 0)
            MouseToCell(X - kBorderSlack, Y, sc, sr);
        else if (c != 0)
            MouseToCell(X, Y, sc, sr);
        else
            MouseToCell(X, Y - kBorderSlack, sc, sr);
        input_->sizingCell = {sc, sr};
    }
    input_->pressCell = {c, r};
    const bool inside = c >= 0 && r >= 0 && c < ColCount() && r < RowCount();
    if (!inside) {
        vcl::TStringGrid::WMLButtonDown(Message);
        return;
    }
    if (!designing_) {
        if (IsFixedCell(c, r))
            return;
        if (r >= FixedRows() && c == 0 && IsNodeRow(r)) {
            const int real = RowToReal(r);
            SetRow(r);
            const TCellGraphic* node = nodeGraphic(real);
            if (node && node->State) {
                ExpandNodeRow(real);
                if (OnExpandNode)
                    OnExpandNode(this, r, real);
            } else {
                ContractNodeRow(real);
                if (OnContractNode)
                    OnContractNode(this, r, real);
            }
            return;
        }
        if (r >= FixedRows() && c >= FixedCols() && IsRadioCell(ColToReal(c), r)) {
            radioClick(c, r, X, Y);
            return;
        }
        if (c == 0 && nodeRowCount_ > 0)
            return;
    }
    const vcl::TRect cell = CellRect(c, r);
    const vcl::TRect sizing = CellRect(input_->sizingCell.X, input_->sizingCell.Y);
    input_->pressAt = {X, Y};
    input_->pressToEdges = {X - sizing.Right, Y - sizing.Bottom};
    if (mouseActions_->DisjunctRowSelect() && r >= FixedRows()) {
        if (!Message.Keys.Contains(vcl::ssCtrl)) {
            input_->mouseSelecting = true;
            ClearRowSelection();
        } else if (RowSelected(r)) {
            input_->ctrlPressOnSelected = true;
        }
    }
    if (urlShow_ && linkClick(c, r, X, Y))
        return;
    input_->moveSource = -1;
    if (wholeAreaSelect(c, r)) {
        // The cell that was being edited is checked, the editor closed (the focus stays).
        if (edit_->entered)
            ValidateEditedCell(cellText(RealCol(), Row()));
        HideEditor();
    }
    if (c >= FixedCols() && r < FixedRows())
        input_->moveSource = c;
    else if (c < FixedCols() && r >= FixedRows())
        input_->moveSource = r;
    input_->pressInCell = {X - cell.Left, Y - cell.Top};

    const int real = ColToReal(c);
    bool allowed = Options().Contains(vcl::goEditing);
    if (OnCanEditCell) {
        allowed = true;
        OnCanEditCell(this, r, real, allowed);
    }
    if (c >= FixedCols() && r >= FixedRows() && allowed) {
        bool state = false;
        if (ToggleCheckBox(real, r, true) && GetCheckBoxState(real, r, state) && OnCheckBoxClick)
            OnCheckBoxClick(this, c, r, state);
    }
    vcl::TStringGrid::WMLButtonDown(Message);
    if (OnClickCell)
        OnClickCell(this, r, c);
    if (mouseActions_->DirectEdit() && allowed && c >= FixedCols() && r >= FixedRows() &&
        X > cell.Left + kDirectEditMargin && X < cell.Right - kDirectEditMargin)
        ShowEditor();
}

void TZebStringGrid::radioClick(int ACol, int ARow, int X, int Y)
{
    // The button whose caption span holds the press: spans run from one button to the next
    // (the last to the cell's end), horizontally or vertically as the group is laid out.
    SetRow(ARow);
    SetCol(ACol);
    const int real = ColToReal(ACol);
    TCellGraphic* graphic = GetCellGraphic(real, ARow);
    if (!graphic || !graphic->Captions)
        return;
    const TCellLayout layout = CellLayout(ACol, ARow);
    const std::vector<vcl::TRect>& buttons = layout.RadioButtons;
    const bool horizontal = graphic->State;
    int chosen = -1;
    for (int i = 0; i < int(buttons.size()); ++i) {
        const int start = i == 0 ? (horizontal ? layout.Cell.Left : layout.Cell.Top)
                                 : (horizontal ? buttons[std::size_t(i)].Left - 2 : buttons[std::size_t(i)].Top - 2);
        if ((horizontal ? X : Y) >= start)
            chosen = i;
    }
    if (chosen < 0)
        return;
    if (graphic->Index == -1)
        setCellText(real, ARow, graphic->Captions->value(chosen));
    else
        graphic->Index = chosen;
    setCellText(real, ARow, cellText(real, ARow));  // repaints
    if (OnRadioClick)
        OnRadioClick(this, ACol, ARow, chosen);
}

bool TZebStringGrid::linkClick(int ACol, int ARow, int X, int Y)
{
    const QString text = cellText(ColToReal(ACol), ARow);
    QString anchor;
    if (IsURLText(text))
        anchor = text;
    else if (text.contains(QLatin1String("</")))
        anchor = AnchorAt(ACol, ARow, X, Y);
    if (anchor.isEmpty())
        return false;
    bool autoHandle = true;
    if (OnAnchorClick)
        OnAnchorClick(this, ARow, ACol, anchor, autoHandle);
    if (autoHandle)
        OpenAnchor(anchor);
    return true;
}

void TZebStringGrid::OpenAnchor(const QString& Anchor)
{
    // A cell's text can come from any file or paste: only web and mail links reach the desktop.
    if (!vcl::IsOpenableURL(Anchor)) {
        vcl::MessageDlg(
            QStringLiteral("The link \"%1\" was not opened: only http, https, ftp and mailto links open.").arg(Anchor),
            vcl::mtWarning, {vcl::mbOK});
        return;
    }
    vcl::OpenURL(Anchor);
}

bool TZebStringGrid::wholeAreaSelect(int ACol, int ARow)
{
    if (!Options().Contains(vcl::goRangeSelect))
        return false;
    const int fc = FixedCols(), fr = FixedRows();
    vcl::TGridRect area;
    if (ACol < fc && ARow < fr && mouseActions_->AllSelect())
        area = {fc, fr, ColCount() - 1, RowCount() - 1};
    else if (ACol < fc && ARow >= fr && mouseActions_->RowSelect())
        area = {fc, ARow, ColCount() - 1, ARow};
    else if (ACol >= fc && ARow < fr && mouseActions_->ColSelect())
        area = {ACol, fr, ACol, RowCount() - 1};
    else
        return false;
    if (area.Right < area.Left || area.Bottom < area.Top)
        return false;
    SetSelection(area);
    return true;
}

// ---- Left release

void TZebStringGrid::WMLButtonUp(vcl::TWMMouse& Message)
{
    // Steps: the gesture's flags end; the disjunct row selection takes the selected rows (a
    // Ctrl press on a marked row takes it out); a dragged header drops its column or row; the
    // class library's release; a header click sorts.
    const int X = Message.XPos, Y = Message.YPos;
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    input_->mouseSelecting = false;
    for (TArrowWindow* marker : input_->arrowMarkers)
        if (marker)
            marker->hide();
    if (designing_ && hintWindow_)
        hintWindow_->ReleaseHandle();
    if (mouseActions_->DisjunctRowSelect() && r >= FixedRows()) {
        const vcl::TGridRect sel = Selection();
        for (int row = sel.Top; row <= sel.Bottom && row < RowCount(); ++row)
            if (row >= 0 && !RowSelected(row))
                SetRowSelected(row, true);
        if (input_->ctrlPressOnSelected && r < RowCount())
            SetRowSelected(r, false);
        Invalidate();
    }
    input_->ctrlPressOnSelected = false;
    if ((GridState() == vcl::gsColMoving || GridState() == vcl::gsRowMoving) && enhRowColMove_) {
        // The line goes where the mouse dropped it, its width or height with it; the class
        // library's own move is called off.
        const bool columns = GridState() == vcl::gsColMoving;
        if (input_->dragging)
            endDrag();
        input_->dragging = false;
        CancelMoving();
        if (columns && input_->moveSource >= 0 && c >= FixedCols() && c != input_->moveSource)
            MoveColumn(input_->moveSource, c);
        if (!columns && input_->moveSource >= 0 && r >= FixedRows() && r != input_->moveSource)
            MoveRow(input_->moveSource, r);
    }
    vcl::TStringGrid::WMLButtonUp(Message);
    // A drag that ended on the width it had still ends the sizing.
    if (input_->columnSized)
        columnWidthsChangedByGesture();
    edit_->caretPending = false;
    if (!input_->movedDuringPress && !input_->sizedDuringPress)
        headerClickSort(c, r, X);
    input_->movedDuringPress = input_->sizedDuringPress = false;
}

void TZebStringGrid::endDrag()
{
    vcl::SetScreenCursor(vcl::crDefault);
    if (input_->floatingHeader) {
        input_->floatingHeader->setEnabled(false);
        input_->floatingHeader->hide();
    }
}

void TZebStringGrid::headerClickSort(int ACol, int ARow, int X)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount())
        return;
    if (ACol < FixedCols() && !sortFixedCols_)
        return;
    const int real = ColToReal(ACol);
    if (input_->headerDblClickHandled) {
        input_->headerDblClickHandled = false;
        return;
    }
    if (ARow == 0 && Options().Contains(vcl::goColSizing)) {
        const vcl::TRect cell = CellRect(ACol, ARow);
        if (X - cell.Left < kBorderSlack || cell.Right - X < kBorderSlack)
            return;
    }
    const bool sortable = ARow == 0 && FixedRows() > 0 && sortShow_ && RowCount() > 2;
    bool dosort = true;
    if (sortable && OnCanSort)
        OnCanSort(this, real, dosort);
    if (!sortable || input_->pressCell.Y != 0 || !dosort)
        return;
    if (real == sortColumn_) {
        SetSortDirection(sortDirection_ == sdAscending ? sdDescending : sdAscending);
    } else {
        SetSortDirection(sdAscending);
    }
    SetSortColumn(real);
    QElapsedTimer timer;
    timer.start();
    if (nodeRowCount_ > 0)
        SortNodeGroups();
    else
        SortRows();
    input_->lastSortTime = int(timer.elapsed());
    if (OnClickSort)
        OnClickSort(this, sortColumn_);
}

// ---- Double click and right press

void TZebStringGrid::WMLButtonDblClk(vcl::TWMMouse& Message)
{
    const int X = Message.XPos, Y = Message.YPos;
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    if (r == 0 && c >= 0 && Options().Contains(vcl::goColSizing)) {
        // A double click on a header's border sizes the column left of the border to its texts.
        const vcl::TRect cell = CellRect(c, r);
        if (X - cell.Left < kBorderSlack) {
            input_->headerDblClickHandled = true;
            if (c - 1 >= FixedCols())
                AutoSizeColumn(c - 1);
            return;
        }
        if (cell.Right - X < kBorderSlack && c >= FixedCols()) {
            input_->headerDblClickHandled = true;
            AutoSizeColumn(c);
            return;
        }
    }
    vcl::TStringGrid::WMLButtonDblClk(Message);
    if (OnDblClickCell && c >= 0 && r >= 0)
        OnDblClickCell(this, r, c);
}

void TZebStringGrid::WMRButtonDown(vcl::TWMMouse& Message)
{
    vcl::TStringGrid::WMRButtonDown(Message);
    int c = -1, r = -1;
    MouseToCell(Message.XPos, Message.YPos, c, r);
    if (c < 0 || r < 0)
        return;
    if (OnRightClickCell)
        OnRightClickCell(this, r, c);
    // A link cell is edited from the right button (the left one follows the link).
    if (urlShow_ && urlEdit_ && IsURLText(cellText(ColToReal(c), r)) && c >= FixedCols() && r >= FixedRows()) {
        SetRow(r);
        SetCol(c);
        if (Row() == r && Col() == c)
            ShowEditor();
    }
}

// ---- Mouse move

void TZebStringGrid::MouseMove(vcl::TShiftState Shift, int X, int Y)
{
    // Steps: sizing every column at once; a dragged header and its markers; the cursor of the
    // fixed cells and of links; the selection rectangle repainted; the class library's move;
    // the width or height shown while a form is designed.
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    const bool inside = c >= 0 && r >= 0 && c < ColCount() && r < RowCount();
    vcl::TCursor cursor = defaultCursor_;
    if (!designing_) {
        if (GridState() == vcl::gsColSizing) {
            input_->columnSized = true;
            if (mouseActions_->AllColumnSize() && input_->sizingCell.X == FixedCols() && input_->sizingCell.X >= 0) {
                const int w = X - CellRect(input_->sizingCell.X, 0).Left - input_->pressToEdges.x();
                if (w > 0) {
                    input_->allColumnSizing = true;
                    for (int i = FixedCols(); i < ColCount(); ++i)
                        SetColWidths(i, w);
                    input_->allColumnSizing = false;
                }
            }
        }
        if ((GridState() == vcl::gsColMoving || GridState() == vcl::gsRowMoving) && enhRowColMove_ &&
            QPoint(X, Y) != input_->pressAt)
            dragMarkers(X, Y, c, r);
        const int fc = FixedCols(), fr = FixedRows();
        if (inside && c < fc && r < fr && mouseActions_->AllSelect())
            cursor = kAllSelectCursor;
        else if (inside && r < fr && c >= fc && mouseActions_->ColSelect())
            cursor = kColSelectCursor;
        else if (inside && c < fc && r >= fr && mouseActions_->RowSelect())
            cursor = kRowSelectCursor;
    }
    if (inside && cursor == defaultCursor_ && urlShow_) {
        const QString text = cellText(ColToReal(c), r);
        if (IsURLText(text) || (text.contains(QLatin1String("</")) && !AnchorAt(c, r, X, Y).isEmpty()))
            cursor = kLinkCursor;
    }
    setGridCursor(cursor);
    if (input_->hintCell.X >= 0 && (input_->hintCell.X != c || input_->hintCell.Y != r))
        input_->hintCell = {-1, -1};
    if (selectionRectangle_ && GridState() == vcl::gsSelecting && Selection() != input_->lastSelection) {
        InvalidateSelection();
        input_->lastSelection = Selection();
    }
    vcl::TStringGrid::MouseMove(Shift, X, Y);
    if (designing_ && hintWindow_ && (GridState() == vcl::gsColSizing || GridState() == vcl::gsRowSizing)) {
        const bool cols = GridState() == vcl::gsColSizing;
        const vcl::TRect cell = CellRect(input_->sizingCell.X, input_->sizingCell.Y);
        const QString text = cols ? QStringLiteral("cw=%1").arg(X - cell.Left - input_->pressToEdges.x())
                                  : QStringLiteral("rh=%1").arg(Y - cell.Top - input_->pressToEdges.y());
        vcl::TRect rect = hintWindow_->CalcHintRect(150, text);
        const vcl::TPoint at = ClientToScreen({cell.Left, cell.Top});
        vcl::OffsetRect(rect, at.X, at.Y);
        hintWindow_->SetColor(vcl::clInfoBk);
        hintWindow_->ActivateHint(rect, text);
    }
}

void TZebStringGrid::dragMarkers(int X, int Y, int ACol, int ARow)
{
    // The header follows the mouse; the arrows stand at the border the line would be dropped
    // on (the class library's move timer scrolls at the grid's edges).
    const bool columns = GridState() == vcl::gsColMoving;
    if (input_->moveSource < 0)
        return;
    if (!input_->floatingHeader) {
        input_->floatingHeader = new TGridButton(this);
        input_->floatingHeader->setAttribute(Qt::WA_TransparentForMouseEvents);
        input_->floatingHeader->setFocusPolicy(Qt::NoFocus);
        for (int d = 0; d < 4; ++d)
            input_->arrowMarkers[d] = new TArrowWindow(this, std::uint8_t(d));
    }
    const int source = input_->moveSource;
    if (columns && source < ColCount()) {
        input_->floatingHeader->setText(cellText(ColToReal(source), 0));
        input_->floatingHeader->resize(ColWidths(source), RowHeights(0));
    } else if (!columns && source < RowCount()) {
        input_->floatingHeader->setText(cellText(ColToReal(0), source));
        input_->floatingHeader->resize(ColWidths(0), RowHeights(source));
    }
    input_->floatingHeader->move(X - input_->pressInCell.x(), Y - input_->pressInCell.y());
    input_->floatingHeader->setEnabled(true);
    input_->floatingHeader->show();
    input_->floatingHeader->raise();
    if (!input_->dragging)
        vcl::SetScreenCursor(vcl::crDrag);
    input_->dragging = true;
    input_->markerCell = {ACol, ARow};
    for (TArrowWindow* marker : input_->arrowMarkers)
        marker->hide();
    if (columns && ACol >= FixedCols() && CellRect(ACol, 0).Width() > 0) {
        const vcl::TRect head = CellRect(ACol, 0);
        const vcl::TPoint below = ClientToScreen({head.Left - 5, head.Bottom});
        const vcl::TPoint above = ClientToScreen({head.Left - 5, head.Top - 8});
        input_->arrowMarkers[0]->move(below.X, below.Y);
        input_->arrowMarkers[1]->move(above.X, above.Y);
        input_->arrowMarkers[0]->show();
        input_->arrowMarkers[1]->show();
    } else if (!columns && ARow >= FixedRows() && CellRect(0, ARow).Height() > 0) {
        const vcl::TRect head = CellRect(0, ARow);
        const vcl::TPoint left = ClientToScreen({head.Left - 10, head.Bottom - 5});
        const vcl::TPoint right = ClientToScreen({head.Right, head.Bottom - 5});
        input_->arrowMarkers[2]->move(left.X, left.Y);
        input_->arrowMarkers[3]->move(right.X, right.Y);
        input_->arrowMarkers[2]->show();
        input_->arrowMarkers[3]->show();
    }
}

// ---- Moves and sizes

void TZebStringGrid::followSortColumn(int FromIndex, int ToIndex)
{
    // Real columns: the moved column takes the sort with it, the ones between shift by one.
    input_->movedDuringPress = true;
    const int s = sortColumn_;
    if (s == FromIndex)
        sortColumn_ = ToIndex;
    else if (FromIndex < ToIndex && s > FromIndex && s <= ToIndex)
        sortColumn_ = s - 1;
    else if (ToIndex < FromIndex && s >= ToIndex && s < FromIndex)
        sortColumn_ = s + 1;
}

void TZebStringGrid::columnWidthsChangedByGesture()
{
    if (designing_ && hintWindow_)
        hintWindow_->ReleaseHandle();
    input_->sizedDuringPress = true;
    if (input_->allColumnSizing)
        return;  // every column follows the drag; the end comes with the release
    if (input_->columnSized && mouseActions_->AllColumnSize() && input_->sizingCell.X == FixedCols()) {
        // The release gave the dragged column its final width: the others take it too.
        input_->allColumnSizing = true;
        const int w = ColWidths(input_->sizingCell.X);
        for (int i = FixedCols(); i < ColCount(); ++i)
            SetColWidths(i, w);
        input_->allColumnSizing = false;
    }
    if (input_->columnSized && OnEndColumnSize)
        OnEndColumnSize(this, input_->sizingCell.X);
    input_->columnSized = false;
    input_->sizingCell = {-1, -1};
    if (IsCheckBoxCell(RealCol(), Row()))
        HideEditor();
}

void TZebStringGrid::RowHeightsChanged()
{
    if (designing_ && hintWindow_)
        hintWindow_->ReleaseHandle();
    vcl::TStringGrid::RowHeightsChanged();
    // Rows that shrank while scrolled to the end would leave a blank under the last one.
    SetTopRow(TopRow());
    if (IsCheckBoxCell(RealCol(), Row()))
        HideEditor();
}

// ---- Hints and hovering

void TZebStringGrid::CMHintShow(vcl::THintInfo& HintInfo)
{
    HintInfo.HintColor = hintColor_;
    int c = -1, r = -1;
    MouseToCell(HintInfo.CursorPos.X, HintInfo.CursorPos.Y, c, r);
    if (c < 0 || r < 0)
        return;
    if (OnGridHint)
        OnGridHint(this, r, c, HintInfo.HintStr);
    input_->hintCell = {c, r};
    const vcl::TRect cell = CellRect(c, r);
    // Moving off the cell takes the hint away.
    HintInfo.CursorRect = cell;
    vcl::TPoint at{cell.Left, cell.Bottom + 6};
    if (hintShowCells_ && c >= FixedCols() && r >= FixedRows() && c < ColCount() - fixedRightCols_ &&
        r < RowCount() - fixedFooters_) {
        at = {cell.Left, cell.Top};
        QString text = cellText(ColToReal(c), r);
        // A password never shows, not even in a hint.
        if (IsPasswordCell(c, r))
            MaskText(text, passwordChar_);
        HintInfo.HintStr = text;
    }
    HintInfo.HintPos = ClientToScreen(at);
}

void TZebStringGrid::HoverTimer()
{
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(p))
        return;
    int c = -1, r = -1;
    MouseToCell(p.x(), p.y(), c, r);
    if (c < FixedCols() || r < FixedRows())
        return;
    SetRow(r);
    SetCol(c);
}

}  // namespace zebgrid

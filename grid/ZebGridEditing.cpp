// ZebGrid: the editing cycle: which editor a cell gets, which cells the cursor may enter,
// validation of an edited cell when the cursor or the focus leaves it, and the move to the
// next cell after Enter.
#include "grid/ZebGrid.h"

#include "grid/ZebGridEditState.h"
#include "grid/ZebGridInplaceEdit.h"

#include <exception>

namespace zebgrid {

namespace {

bool IsTextKind(TEditorType kind)
{
    switch (kind) {
    case etText:
    case etDigits:
    case etDecimal:
    case etCapitals:
    case etTitleCase:
    case etPassword:
    case etLowerCase:
    case etUpperCase: return true;
    default: return false;
    }
}

}  // namespace

vcl::TInplaceEdit* TZebStringGrid::CreateEditor() { return new TZebInplaceEdit(this); }

bool TZebStringGrid::CanEditShow()
{
    if (edit_->editorHiding)
        return false;
    bool result = vcl::TStringGrid::CanEditShow();
    if (designing_)
        return result;
    // An editor control lies over the cell and has the focus: the text editor stays away
    // (a mouse release or a resize asks again while the control is open).
    if (edit_->editorShown && !IsTextKind(edit_->editorKind))
        return false;
    // Check boxes and radio groups toggle; they never get the text editor.
    if (result && !edit_->editorShown && IsToggleCell(RealCol(), Row()))
        result = false;
    // Without a handler the text editor takes every key (a kind left from an earlier handler
    // would make it drop them all).
    if (result && !edit_->editorShown && !OnGetEditorType)
        edit_->editorKind = etText;
    // Esc gives back the text the cell has now, when the editing begins: the application
    // may have written it since the cursor came; while the editor is open (a row or column
    // resized under it asks again) it is the text before the typing.
    const bool beginning = !InplaceEditor() || !InplaceEditor()->isVisible();
    if (result && !edit_->editorShown && beginning)
        edit_->editStartText = cellText(RealCol(), Row());
    if (result && !edit_->editorShown && OnGetEditorType) {
        edit_->editorKind = etText;
        OnGetEditorType(this, RealCol(), Row(), edit_->editorKind);
        if (!IsTextKind(edit_->editorKind)) {
            ShowEditorControl(Col(), Row());
            result = false;
        }
    }
    return result;
}

bool TZebStringGrid::SelectCell(int ACol, int ARow)
{
    // Steps: the three changing events share one answer and all run; a refusal, the node
    // column and fixed cells stop the move; the target's text becomes the edit-start text;
    // OnCanEditCell switches editing on or off for the target.
    bool allow = true;
    if (ARow != Row() && OnRowChanging)
        OnRowChanging(this, Row(), ARow, allow);
    if (ACol != Col() && OnColChanging)
        OnColChanging(this, Col(), ACol, allow);
    if ((ARow != Row() || ACol != Col()) && OnCellChanging)
        OnCellChanging(this, Row(), Col(), ARow, ACol, allow);
    if (!allow)
        return false;
    if (ACol == 0 && nodeRowCount_ > 0)
        return false;
    const int real = ColToReal(ACol);
    edit_->editStartText = cellText(real, ARow);
    if (OnCanEditCell && !IsToggleCell(real, ARow)) {
        bool canedit = true;
        OnCanEditCell(this, ARow, real, canedit);
        vcl::TGridOptions options = Options();
        if (canedit)
            options.Include(vcl::goEditing);
        else
            options.Exclude(vcl::goEditing);
        SetOptions(options);
    }
    if (IsFixedCell(ACol, ARow))
        return false;
    return vcl::TStringGrid::SelectCell(ACol, ARow);
}

void TZebStringGrid::CommitEditorForChange()
{
    if (!edit_ || edit_->gridGoing)
        return;
    const bool control = edit_->editorShown;
    if (control)
        HideEditorControl(Col(), Row());
    vcl::TStringGrid::CommitEditorForChange();
    if (control)
        HideEditor();
    if (edit_->entered)
        ValidateEditedCell(cellText(RealCol(), Row()));
}

void TZebStringGrid::EditorChangeDone()
{
    if (!edit_ || edit_->gridGoing)
        return;
    // The remembered cell is compared by position: it is taken again where the data now is.
    RememberEditCell(Col(), Row());
    vcl::TStringGrid::EditorChangeDone();
}

void TZebStringGrid::RestoreEditCellText()
{
    setCellText(RealCol(), Row(), edit_->editStartText);
    if (EditorMode())
        InvalidateEditor();
}

void TZebStringGrid::RememberEditCell(int ACol, int ARow)
{
    edit_->rememberedCol = ACol;
    edit_->rememberedRow = ARow;
    const bool inside = ACol >= 0 && ACol < ColCount() && ARow >= 0 && ARow < RowCount();
    edit_->rememberedText = inside ? cellText(ColToReal(ACol), ARow) : QString();
}

void TZebStringGrid::EditedCellChanged(int, int) {}

bool TZebStringGrid::ValidateEditedCell(const QString&)
{
    // Steps: an unchanged cell is valid without asking; a changed one goes through the hook and
    // OnCellValidate; a refused value that the handler left alone brings the old text and
    // the cursor back; last, the cell under the cursor is remembered. While rows or columns
    // move, the remembered position may hold another record: the cell was validated before
    // the move and is remembered again after it.
    if (EditorChangeRunning())
        return true;
    bool valid = true;
    const int col = edit_->rememberedCol, row = edit_->rememberedRow;
    if (col >= 0 && col < ColCount() && row >= 0 && row < RowCount()) {
        const int real = ColToReal(col);
        if (cellText(real, row) != edit_->rememberedText) {
            EditedCellChanged(real, row);
            QString value = cellText(real, row);
            if (OnCellValidate)
                OnCellValidate(this, real, row, value, valid);
            if (value != cellText(real, row)) {
                setCellText(real, row, value);
            } else if (!valid) {
                setCellText(real, row, edit_->rememberedText);
                SetRow(row);
                SetCol(col);
                if (EditorMode())
                    InvalidateEditor();
            }
        }
    }
    RememberEditCell(Col(), Row());
    return valid;
}

void TZebStringGrid::Click()
{
    std::exception_ptr error;
    try {
        vcl::TStringGrid::Click();
    } catch (...) {
        error = std::current_exception();
    }
    if (edit_->entered)
        ValidateEditedCell(cellText(RealCol(), Row()));
    RememberEditCell(Col(), Row());
    if (error)
        std::rethrow_exception(error);
}

void TZebStringGrid::DoEnter()
{
    if (edit_->editorSwitching)
        return;
    vcl::TStringGrid::DoEnter();
    edit_->entered = true;
    std::exception_ptr error;
    try {
        SelectCell(Col(), Row());
    } catch (...) {
        error = std::current_exception();
    }
    RememberEditCell(Col(), Row());
    if (error)
        std::rethrow_exception(error);
}

void TZebStringGrid::DoExit()
{
    if (edit_->editorSwitching)
        return;
    if (edit_->entered)
        ValidateEditedCell(cellText(RealCol(), Row()));
    vcl::TStringGrid::DoExit();
}

void TZebStringGrid::TopLeftChanged()
{
    vcl::TStringGrid::TopLeftChanged();
    // A scrolled grid takes the editor control off its cell.
    if (edit_->editorShown && edit_->editorKind != etText) {
        HideEditorControl(Col(), Row());
        HideEditor();
    }
}

void TZebStringGrid::AdvanceCell(int ACol, int ARow, bool Force, bool ShowEditor, bool Forward)
{
    // Steps: find the next cell in the walking direction (appending at most one row or column
    // at the end with AdvanceInsert, else wrapping to the first editable cell); skip cells
    // that may not be entered, trying each cell at most once; move there; show the editor.
    if (!navigation_->AdvanceOnEnter() && !Force)
        return;
    const bool leftRight = navigation_->AdvanceDirection() == adLeftRight;
    int col = ACol, row = ARow;
    // The walk runs along a line (a row for adLeftRight, a column for adTopBottom) and then
    // on to the next line.
    int& along = leftRight ? col : row;
    int& across = leftRight ? row : col;
    bool inserted = false;
    bool otherColumn = false;  // a top-to-bottom walk that left its column repaints once
    const long long cells = std::max(1LL, (long long)(ColCount() - FixedCols()) * (RowCount() - FixedRows()));
    for (long long tries = 0;; ++tries) {
        if (tries > cells)
            return;  // every cell refused: the cursor stays
        const int lastCol = ColCount() - 1 - fixedRightCols_, lastRow = RowCount() - 1 - fixedFooters_;
        const int firstAlong = leftRight ? FixedCols() : FixedRows(), lastAlong = leftRight ? lastCol : lastRow;
        const int firstAcross = leftRight ? FixedRows() : FixedCols(), lastAcross = leftRight ? lastRow : lastCol;
        if (Forward) {
            if (along < lastAlong) {
                ++along;
            } else if (across < lastAcross) {
                ++across;
                along = firstAlong;
            } else if (navigation_->AdvanceInsert() && !inserted) {
                // A new line goes in before the footers (or right fixed columns), which keep
                // their texts.
                if (leftRight)
                    InsertRows(RowCount() - fixedFooters_, 1);
                else
                    InsertCols(ColCount() - fixedRightCols_, 1);
                inserted = true;
                ++across;
                along = firstAlong;
                if (leftRight && OnAutoInsertRow)
                    OnAutoInsertRow(this, RowCount() - 1 - fixedFooters_);
                if (!leftRight && OnAutoInsertCol)
                    OnAutoInsertCol(this, ColCount() - 1 - fixedRightCols_);
            } else {
                col = FixedCols();
                row = FixedRows();
            }
            if (!leftRight && along == firstAlong)
                otherColumn = true;
        } else if (along > firstAlong) {
            --along;
        } else if (across > firstAcross) {
            --across;
            along = lastAlong;
        } else {
            return;  // the first editable cell: the cursor stays
        }
        if (CanChangeCell(col, row))
            break;
    }
    // Once for the whole walk: a refused column of many rows is crossed at once.
    if (otherColumn)
        Repaint();
    SetRow(row);
    SetCol(col);
    const bool toggle = IsToggleCell(ColToReal(col), row);
    if (ShowEditor || toggle)
        this->ShowEditor();
    if (toggle)
        InvalidateCell(col, row);
}

}  // namespace zebgrid

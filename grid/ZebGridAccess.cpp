// ZebGrid: typed cell access, repainting, header lists, disjunct row selection, the filter,
// type-ahead and the property writes with side effects.
#include "grid/ZebGrid.h"

#include "grid/ZebGridInplaceEdit.h"
#include "grid/ZebRichEdit.h"
#include "grid/ZebUtil.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace zebgrid {

// ---- Typed values

int TZebStringGrid::Ints(int ACol, int ARow) const
{
    // A cell whose text does not parse as an integer raises an error instead of reading as 0, so
    // callers can tell a real zero from bad input.
    const std::optional<std::int32_t> value = CellInteger(cellText(ACol, ARow));
    if (!value)
        throw EZebGridError("Cell does not contain integer value");
    return *value;
}

void TZebStringGrid::SetInts(int ACol, int ARow, int Value) { setCellText(ACol, ARow, QString::number(Value)); }

// Precedence runs from weakest to strongest: left by default, right when autoNumAlign_ is on and
// the text's number kind is below 2, then whatever OnGetAlignment leaves in the variable. The
// handler receives the row before the column, the reverse of this method's own parameters.
vcl::TAlignment TZebStringGrid::GetCellAlignment(int ACol, int ARow)
{
    vcl::TAlignment alignment = vcl::taLeftJustify;
    if (autoNumAlign_ && TextNumberKind(cellText(ACol, ARow)) < 2)
        alignment = vcl::taRightJustify;
    if (OnGetAlignment)
        OnGetAlignment(this, ARow, ACol, alignment);
    return alignment;
}

void TZebStringGrid::GetCellTextSize(int ACol, int ARow, int& Width, int& Height)
{
    Width = 0;
    Height = 0;
    QString text = cellText(ACol, ARow);
    // Any closing tag marks the cell as HTML, which has its own measuring routine. This test comes
    // before the rich text one, so text that would pass both is measured as HTML.
    if (text.contains(QLatin1String("</"))) {
        MeasureHTMLCell(text, Width, Height);
        return;
    }
    // Rich text is loaded into the shared cellRichEdit_ and replaced by its plain text, so the
    // control words do not count towards the size. The call overwrites what that control held
    // before.
    if (text.startsWith(QLatin1String("{\\"))) {
        CellToRichEdit(ACol, ARow, cellRichEdit_);
        text = cellRichEdit_->Text();
    }
    vcl::TCanvas& canvas = Canvas();
    int lines = 0;
    // NextLine takes each line off the front of text, which is what ends the loop. The body runs
    // before the test, so an empty cell still counts as one line and gets a height.
    do {
        const QString line = NextLine(text, multilinecells_);
        Width = std::max(Width, canvas.TextWidth(line));
        ++lines;
    } while (!text.isEmpty());
    // Every line gets the same height, whatever characters it holds: three lines at 16 pixels give
    // 48.
    Height = canvas.TextHeight(QStringLiteral("gh")) * lines;
}

int TZebStringGrid::GetPrintColOffset(int ACol) const
{
    // Both ends are valid, so 0 and 255 pass while 256 throws. The setter applies the same bounds.
    if (ACol < 0 || ACol > 255)
        throw EZebGridError("Columns is not in valid range");
    return printColOffsets_[std::size_t(ACol)];
}

void TZebStringGrid::SetPrintColOffset(int ACol, int Offset)
{
    if (ACol < 0 || ACol > 255)
        throw EZebGridError("Columns is not in valid range");
    printColOffsets_[std::size_t(ACol)] = Offset;
}

// ---- Repainting

void TZebStringGrid::RepaintCell(TIntList*, int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || IsRowHidden(ARow))
        return;
    // ARow is a real row. It has to be mapped to its displayed position before cell access, and
    // hidden rows were already turned away above.
    const int row = RowToDisplay(ARow);
    // Writing the cell's own text back to it triggers the repaint; the content stays the same.
    if (row < RowCount())
        setCellText(ACol, row, cellText(ACol, row));
}

void TZebStringGrid::RepaintRow(int ARow) { InvalidateRow(ARow); }

void TZebStringGrid::RepaintCellRange(const vcl::TGridRect& Rect)
{
    const vcl::TRect a = CellRect(Rect.Left, Rect.Top);
    const vcl::TRect b = CellRect(Rect.Right, Rect.Bottom);
    // A corner cell that is not on screen has an empty rectangle. The union would then cover only
    // the other corner, so the whole grid is repainted instead.
    if (a.IsEmpty() || b.IsEmpty()) {
        Repaint();
        return;
    }
    vcl::TRect both;
    vcl::UnionRect(both, a, b);
    InvalidateRect(both);
}

// ---- Header lists

void THeaderList::changed()
{
    // Notifications are held back while an update is open; EndUpdate sends a single one when the
    // count returns to zero.
    if (updating_ == 0 && OnChange)
        OnChange();
}

void THeaderList::SetStrings(int Index, const QString& S)
{
    if (Index < 0 || Index >= Count())
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    lines_[Index] = S;
    changed();
}

int THeaderList::Add(const QString& S)
{
    lines_.append(S);
    changed();
    return Count() - 1;
}

void THeaderList::Insert(int Index, const QString& S)
{
    // Index may equal Count(), which appends; the other indexed methods reject that value.
    if (Index < 0 || Index > Count())
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    lines_.insert(Index, S);
    changed();
}

void THeaderList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    lines_.removeAt(Index);
    changed();
}

void THeaderList::Clear()
{
    if (lines_.isEmpty())
        return;
    lines_.clear();
    changed();
}

void THeaderList::Assign(const QStringList& Source)
{
    lines_ = Source;
    changed();
}

void THeaderList::EndUpdate()
{
    // Only the outermost call notifies, and it does so even if no line changed. A call without an
    // open update is ignored and cannot drive the count below zero.
    if (updating_ > 0 && --updating_ == 0)
        changed();
}

void TZebStringGrid::SetColumnHeaders(const QStringList& Value)
{
    // The write empties the header row first; the list's own change handler does not.
    columnHeaders_.BeginUpdate();
    columnHeaders_.Assign(Value);
    // Clearing covers all real columns, hidden ones included, so a new list shorter than the old
    // one leaves no stale titles behind.
    if (FixedRows() > 0)
        for (int c = 0; c < RealColCount(); ++c)
            setCellText(c, 0, QString());
    columnHeaders_.EndUpdate();
}

void TZebStringGrid::ApplyColumnHeaders()
{
    if (FixedRows() <= 0)
        return;
    // Line i names real column i, so a header stays with its column while columns are hidden.
    const int count = std::min(columnHeaders_.Count(), RealColCount());
    for (int i = 0; i < count; ++i)
        setCellText(i, 0, DecodeBackslashN(columnHeaders_.Strings(i)));
}

void TZebStringGrid::SetRowHeaders(const QStringList& Value)
{
    rowHeaders_.BeginUpdate();
    rowHeaders_.Assign(Value);
    // Unlike the column headers, the old texts are emptied only at design time. At run time, cells
    // beyond the end of a shorter list keep their text.
    if (designing_ && FixedCols() > 0)
        for (int r = 0; r < RowCount(); ++r)
            setCellText(0, r, QString());
    rowHeaders_.EndUpdate();
}

void TZebStringGrid::ApplyRowHeaders()
{
    if (FixedCols() <= 0)
        return;
    const int count = std::min(rowHeaders_.Count(), RowCount());
    for (int i = 0; i < count; ++i)
        setCellText(0, i, DecodeBackslashN(rowHeaders_.Strings(i)));
}

// ---- Disjunct row selection

bool TZebStringGrid::RowSelected(int ARow)
{
    if (ARow < 0 || ARow >= RowCount())
        throw EZebGridError("Invalid row accessed");
    // The flags grow on demand: with three entries, asking for row 7 extends them to eight, the
    // new ones false. This is why a mere query is not const.
    if (rowSelection_.size() <= std::size_t(ARow))
        rowSelection_.resize(std::size_t(ARow) + 1, false);
    return rowSelection_[std::size_t(ARow)];
}

void TZebStringGrid::SetRowSelected(int ARow, bool Value)
{
    // RowSelected also checks the range and grows the vector, so the indexed write below depends
    // on this call coming first.
    if (RowSelected(ARow) != Value)
        RepaintRow(ARow);
    rowSelection_[std::size_t(ARow)] = Value;
}

void TZebStringGrid::ClearRowSelection()
{
    for (std::size_t r = 0; r < rowSelection_.size(); ++r) {
        if (rowSelection_[r])
            RepaintRow(int(r));
        rowSelection_[r] = false;
    }
}

void TZebStringGrid::SelectionToRowSelection()
{
    const vcl::TGridRect selection = Selection();
    if (selection.Top < 0 || selection.Bottom < selection.Top)
        return;
    // Rows are added to the existing row selection, which is not cleared first. The RowCount()
    // test guards against a selection reaching past the last row, where RowSelected would throw.
    for (int r = selection.Top; r <= selection.Bottom && r < RowCount(); ++r)
        if (!RowSelected(r))
            SetRowSelected(r, true);
}

// ---- Filter

bool TZebStringGrid::RowMatchesFilter(int ARow) const
{
    // Conditions combine with AND and the first failure decides. With no conditions, every row
    // matches.
    for (int i = 0; i < filter_->Count(); ++i) {
        const TFilterData& item = filter_->Items(i);
        if (!MatchCondition(item.Condition(), cellText(item.Column(), ARow)))
            return false;
    }
    return true;
}

void TZebStringGrid::ApplyFilter()
{
    EditorChangeScope editorScope(*this);
    // Only the data rows between the fixed rows and the footers are filtered; the rows that
    // do not match are parked together.
    std::vector<int> reals;
    // Displayed rows are translated to real ones up front, and parking waits until the loop is
    // done, so positions cannot shift during the scan. With 10 rows, 1 fixed row and 2 footers,
    // rows 1 to 7 are tested.
    const std::vector<int> shown = hiddenRowIndex_.ToReals(0, RowCount());
    for (int r = FixedRows(); r < RowCount() - fixedFooters_; ++r)
        if (!RowMatchesFilter(r))
            reals.push_back(shown[std::size_t(r)]);
    parkRows(std::move(reals));
}

void TZebStringGrid::SetFilterActive(bool v)
{
    EditorChangeScope editorScope(*this);
    // Setting the same value again does nothing, so conditions edited while the filter is on need
    // a direct ApplyFilter call.
    if (v == filterActive_)
        return;
    filterActive_ = v;
    if (v)
        ApplyFilter();
    else
        ShowAllRows();
}

// ---- Keys

void TZebStringGrid::ClearTypedLookup() { typedLookup_.clear(); }

void TZebStringGrid::KeyPress(QChar& Key)
{
    const bool editing = Options().Contains(vcl::goEditing);
    if (Key == QChar(vcl::VK_ESCAPE)) {
        if (editing)
            RestoreEditCellText();
        // Escape ends here: it reaches neither the type-ahead nor the inherited handler.
        return;
    }
    if (Key == QChar(vcl::VK_RETURN) && (!Focused() || IsToggleCell(RealCol(), Row())))
        AdvanceCell(Col(), Row(), false, false, true);
    if (!editing && navigation_->AutoGotoWhenSorted()) {
        const QString upper = UpCaseText(QString(Key));
        // In incremental mode the keys accumulate, so "a" then "b" looks up "AB" and Backspace
        // returns to "A". Otherwise each key replaces the previous one.
        if (navigation_->AutoGotoIncremental()) {
            if (Key == QChar(vcl::VK_BACK))
                typedLookup_.chop(1);
            else
                typedLookup_ += upper;
        } else {
            typedLookup_ = upper;
        }
        const int row = LookupRow(typedLookup_);
        // Without a match the current row stays, but the typed text is kept and the next key
        // builds on it.
        if (row != -1)
            SetRow(row);
    }
    vcl::TStringGrid::KeyPress(Key);
}

// ---- Property writes

void TZebStringGrid::SetAutoSize(bool v)
{
    autoSize_ = v;
    // Sizing runs on each write of true, even if the property was already on; writing false leaves
    // the current widths alone.
    if (v)
        AutoSizeColumns(false, 10);
}

void TZebStringGrid::SetVAlignment(TVAlignment v)
{
    vAlignment_ = v;
    switch (v) {
    case vtaCenter: verticalTextFlag_ = 4; break;
    case vtaTop: verticalTextFlag_ = 0; break;
    case vtaBottom: verticalTextFlag_ = 8; break;
    }
    Repaint();
}

void TZebStringGrid::SetSortShow(bool v)
{
    sortShow_ = v;
    Repaint();
}

void TZebStringGrid::SetSortColumn(int v)
{
    sortColumn_ = v;
    Repaint();
}

void TZebStringGrid::SetSelectionColor(vcl::TColor v)
{
    selectionColor_ = v;
    Repaint();
}

void TZebStringGrid::SetSelectionTextColor(vcl::TColor v)
{
    selectionTextColor_ = v;
    Repaint();
}

void TZebStringGrid::SetSelectionRectangle(bool v)
{
    selectionRectangle_ = v;
    Repaint();
}

void TZebStringGrid::SetFixedFooters(int v)
{
    fixedFooters_ = v;
    Repaint();
}

void TZebStringGrid::SetFixedRightCols(int v)
{
    fixedRightCols_ = v;
    Repaint();
}

void TZebStringGrid::SetFixedFont(const vcl::TFont& v)
{
    fixedFont_.Assign(v);
    Repaint();
}

void TZebStringGrid::EditorWordWrapChanged()
{
    // There may be no editor yet, in which case nothing is done. The cast is unchecked, so any
    // in-place editor of this grid must be a TZebInplaceEdit.
    if (auto* editor = static_cast<TZebInplaceEdit*>(InplaceEditor()))
        editor->Setwordwrap(wordWrap_);
}

void TZebStringGrid::SetWordWrap(bool v)
{
    // The field must be set first, because EditorWordWrapChanged passes on its value.
    wordWrap_ = v;
    EditorWordWrapChanged();
    Repaint();
}

}  // namespace zebgrid

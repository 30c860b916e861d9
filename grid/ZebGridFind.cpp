// TZebStringGrid: searching cells for a text, a whole cell or a condition, and the type-ahead
// row lookup.
//
// A search walks display columns and display rows, down each column or (foRowWise) along each
// row, and remembers its last hit so FindNext goes on from there. After a miss the next FindNext
// starts again where FindFirst did (the first non-fixed cell unless foIncludeFixed): headers are
// only searched when asked for.
#include "grid/ZebGrid.h"
#include "grid/ZebGridFindState.h"
#include "grid/ZebUtil.h"

namespace zebgrid {

vcl::TPoint TZebStringGrid::FindFirst(const QString& AText, TGridFindOptions Options)
{
    find_->text = AText;
    find_->options = Options;
    find_->pos = Options.Contains(foIncludeFixed) ? vcl::TPoint{0, 0} : vcl::TPoint{FixedCols(), FixedRows()};
    if (ColCount() == FixedCols() || ColCount() == 0 || RowCount() == FixedRows() || RowCount() == 0)
        return {-1, -1};
    const int col = Options.Contains(foCurrentCol) ? Col() : find_->pos.X;
    const int row = Options.Contains(foCurrentRow) ? Row() : find_->pos.Y;
    return findFrom(col, row);
}

vcl::TPoint TZebStringGrid::FindNext()
{
    if (ColCount() == FixedCols() || ColCount() == 0 || RowCount() == FixedRows() || RowCount() == 0)
        return {-1, -1};
    if (find_->pos.X < 0 || find_->pos.Y < 0) {
        // Wrapped around: start again as the search began.
        const vcl::TPoint found = FindFirst(find_->text, find_->options);
        if (found.X < 0)
            find_->pos = {-1, -1};
        return found;
    }
    const vcl::TPoint start = find_->options.Contains(foRowWise) ? vcl::TPoint{find_->pos.X + 1, find_->pos.Y}
                                                                 : vcl::TPoint{find_->pos.X, find_->pos.Y + 1};
    const vcl::TPoint found = findFrom(start.X, start.Y);
    if (found.X < 0)
        find_->pos = {-1, -1};
    return found;
}

vcl::TPoint TZebStringGrid::findFrom(int startCol, int startRow)
{
    const bool currentCol = find_->options.Contains(foCurrentCol);
    const bool currentRow = find_->options.Contains(foCurrentRow);
    const int colLimit = currentCol ? Col() + 1 : ColCount();
    const int rowLimit = currentRow ? Row() + 1 : RowCount();
    const int restartCol = currentCol ? Col() : FixedCols();
    const int restartRow = currentRow ? Row() : FixedRows();
    const auto hit = [&](int c, int r) {
        find_->pos = {c, r};
        if (find_->options.Contains(foGotoCell)) {
            SetRow(r);
            SetCol(c);
        }
        return vcl::TPoint{c, r};
    };
    if (find_->options.Contains(foRowWise)) {
        for (int r = startRow, c0 = startCol; r < rowLimit; ++r, c0 = restartCol)
            for (int c = c0; c < colLimit; ++c)
                if (CellMatches(c, r))
                    return hit(c, r);
    } else {
        for (int c = startCol, r0 = startRow; c < colLimit; ++c, r0 = restartRow)
            for (int r = r0; r < rowLimit; ++r)
                if (CellMatches(c, r))
                    return hit(c, r);
    }
    return {-1, -1};
}

bool TZebStringGrid::CellMatches(int ACol, int ARow)
{
    const QString text = cellText(ColToReal(ACol), ARow);
    const bool caseSensitive = find_->options.Contains(foCaseSensitive);
    if (find_->options.Contains(foConditions))
        return caseSensitive ? MatchCondition(find_->text, text)
                             : MatchCondition(UpCaseText(find_->text), UpCaseText(text));
    const QString upperText = UpCaseText(text);
    const QString upperFind = UpCaseText(find_->text);
    const bool contains = caseSensitive ? text.contains(find_->text) : upperText.contains(upperFind);
    const bool whole = !find_->options.Contains(foWholeCell) || upperText == upperFind;
    return contains && whole;
}

int TZebStringGrid::LookupRow(const QString& AText)
{
    if (RowCount() < 2 || RowCount() - 1 < FixedRows())
        return -1;
    // SortColumn is a real column already; the default column is the second shown one.
    const int col = sortShow_ ? sortColumn_ : ColToReal(1);
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (UpCaseText(cellText(col, r).left(AText.size())) == AText)
            return r;
    return -1;
}

}  // namespace zebgrid

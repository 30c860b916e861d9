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

#include <vector>

namespace zebgrid {

namespace {

char16_t unitAt(QLatin1String text, qsizetype i) { return char16_t(uchar(text.data()[i])); }
char16_t unitAt(QStringView text, qsizetype i) { return text.utf16()[i]; }
char16_t upper(char16_t u) { return u >= u'a' && u <= u'z' ? char16_t(u - 32) : u; }

// CellMatches without conditions, made once per search: it reads the store's texts in place
// and upper-cases (a to z, as UpCaseText does) as it compares, so a cell costs no copy.
class PlainMatch {
public:
    PlainMatch(const QString& find, bool caseSensitive, bool wholeCell)
        : find_(find), upperFind_(UpCaseText(find)), caseSensitive_(caseSensitive), wholeCell_(wholeCell)
    {}

    template <class View>
    bool operator()(View text) const
    {
        const qsizetype n = text.size(), m = find_.size();
        if (wholeCell_)
            return n == m && equalAt(text, 0, upperFind_, true) && (!caseSensitive_ || equalAt(text, 0, find_, false));
        if (caseSensitive_) {
            for (qsizetype i = 0; i + m <= n; ++i)
                if (equalAt(text, i, find_, false))
                    return true;
            return false;
        }
        for (qsizetype i = 0; i + m <= n; ++i)
            if (equalAt(text, i, upperFind_, true))
                return true;
        return false;
    }

private:
    template <class View>
    static bool equalAt(View text, qsizetype at, const QString& part, bool fold)
    {
        const QChar* p = part.constData();
        for (qsizetype k = 0; k < part.size(); ++k) {
            const char16_t u = unitAt(text, at + k);
            if ((fold ? upper(u) : u) != p[k].unicode())
                return false;
        }
        return true;
    }

    QString find_;
    QString upperFind_;
    bool caseSensitive_;
    bool wholeCell_;
};

}  // namespace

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
    if (find_->options.Contains(foConditions) || find_->text.isEmpty()) {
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

    // A plain text: the store's cells read in place, row by row (the order they lie in
    // memory) even when the search goes down the columns.
    const PlainMatch match(find_->text, find_->options.Contains(foCaseSensitive), find_->options.Contains(foWholeCell));
    std::vector<int> reals;
    for (int c = 0; c < colLimit; ++c)
        reals.push_back(ColToReal(c));
    const auto matches = [&](int c, int r) {
        return StoredRow(r).ViewText(reals[std::size_t(c)], [&](auto text) { return match(text); });
    };
    if (find_->options.Contains(foRowWise)) {
        for (int r = startRow, c0 = startCol; r < rowLimit; ++r, c0 = restartCol)
            for (int c = c0; c < colLimit; ++c)
                if (matches(c, r))
                    return hit(c, r);
        return {-1, -1};
    }
    // Down the columns: the first hit of the leftmost column that has one. Rows are read in
    // turn; once column k has a hit only the columns left of it are looked at further down.
    // The first column starts at startRow, the others at restartRow.
    int bestCol = colLimit;
    int bestRow = -1;
    for (int r = std::min(startRow, restartRow); r < rowLimit && startCol < bestCol; ++r) {
        for (int c = startCol; c < bestCol; ++c) {
            if (r < (c == startCol ? startRow : restartRow))
                continue;
            if (matches(c, r)) {
                bestCol = c;
                bestRow = r;
                break;
            }
        }
    }
    return bestRow >= 0 ? hit(bestCol, bestRow) : vcl::TPoint{-1, -1};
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

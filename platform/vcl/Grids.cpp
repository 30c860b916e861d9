// TCustomGrid: counts, sizes, geometry, cursor movement and scrolling.
#include "platform/vcl/Grids.h"

#include "platform/vcl/EventGuard.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GridsInternal.h"

#include <QApplication>
#include <QScrollBar>
#include <algorithm>

namespace vcl {

// The member order matters for the first use: sizes are filled from the default counts, then the
// cursor, anchor and scrolled origin all start on the first scrollable cell, and only then is the
// scroll range worked out from them.
TCustomGrid::TCustomGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    options_ = {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    colWidths_.assign(std::size_t(colCount_), defaultColWidth_);
    rowHeights_.assign(std::size_t(rowCount_), defaultRowHeight_);
    current_ = {fixedCols_, fixedRows_};
    anchor_ = current_;
    topLeft_ = current_;
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports mouse moves only while a button is down.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the background before a paint event, so painting has to cover the whole
    // viewport itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    // The measuring canvas keeps its own copy of the font, so it has to be refreshed whenever
    // font_ changes, or text would be measured with the old font. The canvas may not exist yet.
    font_.OnChange = [this] {
        if (measureCanvas_)
            measureCanvas_->Font() = font_;
        Invalidate();
    };
    for (int bar : {SB_HORZ, SB_VERT}) {
        QScrollBar* sb = bar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
        sb->setRange(0, 0);
        sb->setSingleStep(1);
        // Qt emits actionTriggered after it has moved sliderPosition but before the value follows,
        // which lets scrollAction replace Qt's step with the grid's own position.
        connect(sb, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { GuardEvent([&] { scrollAction(bar, action); }); });
        // The end of a thumb drag arrives here, not as an action. SB_THUMBPOSITION scrolls even
        // without goThumbTracking, so a grid that stood still during the drag jumps to its place
        // on release.
        connect(sb, &QAbstractSlider::sliderReleased, this, [this, bar, sb] {
            GuardEvent([&] {
                int pos = sb->sliderPosition();
                if (bar == SB_HORZ) {
                    WMHScroll(SB_THUMBPOSITION, pos);
                    WMHScroll(SB_ENDSCROLL, 0);
                } else {
                    WMVScroll(SB_THUMBPOSITION, pos);
                    WMVScroll(SB_ENDSCROLL, 0);
                }
            });
        });
    }
    // focusChanged is a signal of the whole application, so it fires for other widgets too. The
    // connection is kept so that the destructor can cut it early.
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget* old, QWidget* now) { GuardEvent([&] { focusChanged(old, now); }); });
    updateScrollRange();
}

TCustomGrid::~TCustomGrid()
{
    // This goes first: deleting the child windows below can move the focus, and the handler must
    // not run on a grid that is being taken apart.
    disconnect(focusConnection_);
    delete hintWindow_.data();
    // The editor goes while the grid is still a grid (Qt would delete it only later, from ~QWidget).
    delete inplaceEdit_;
}

// --- geometry ----------------------------------------------------------------------------

void TCustomGrid::calcAxis(Axis& a, bool horizontal, int extent) const
{
    a.grid = this;
    a.horizontal = horizontal;
    const int lw = gridLineWidth_;
    if (horizontal) {
        a.EffectiveLineWidth = options_.Contains(goVertLine) ? lw : 0;
        a.FixedCellCount = fixedCols_;
        a.FirstGridCell = topLeft_.X;
        a.GridCellCount = colCount_;
    } else {
        a.EffectiveLineWidth = options_.Contains(goHorzLine) ? lw : 0;
        a.FixedCellCount = fixedRows_;
        a.FirstGridCell = topLeft_.Y;
        a.GridCellCount = rowCount_;
    }
    a.FixedBoundary = 0;
    for (int i = 0; i < a.FixedCellCount; ++i)
        a.FixedBoundary += a.Extent(i) + a.EffectiveLineWidth;
    a.GridExtent = extent;
    a.GridBoundary = a.FixedBoundary;
    // When not even the first cell fits, LastFullVisibleCell still names it. AnyFullVisible tells
    // that case apart, so callers have to test both.
    a.LastFullVisibleCell = a.FirstGridCell;
    a.AnyFullVisible = false;
    for (int i = a.FirstGridCell; i < a.GridCellCount; ++i) {
        a.GridBoundary += a.Extent(i) + a.EffectiveLineWidth;
        // The line after the last cell may fall outside the view. With extent 100, line width 1, a
        // fixed cell of 20 and cells of 39, the boundaries run 21, 61, 101: the second cell still
        // counts as full because 101 is not above 100 + 1. The third would reach 141, so
        // GridBoundary is cut to 100.
        if (a.GridBoundary > a.GridExtent + a.EffectiveLineWidth) {
            a.GridBoundary = a.GridExtent;
            break;
        }
        a.LastFullVisibleCell = i;
        a.AnyFullVisible = true;
    }
}

void TCustomGrid::calcDrawInfo(DrawInfo& info) const
{
    calcAxis(info.Horz, true, ClientWidth());
    calcAxis(info.Vert, false, ClientHeight());
}

int TCustomGrid::ClientWidth() const { return viewport()->width(); }
int TCustomGrid::ClientHeight() const { return viewport()->height(); }

// The furthest scrolled origin that is of use: the first cell at which the last column or row is
// just fully visible.
int TCustomGrid::maxTopLeft(bool horizontal) const
{
    DrawInfo info;
    calcDrawInfo(info);
    const Axis& a = horizontal ? info.Horz : info.Vert;
    return GridMaxCell(a, a.GridCellCount - 1);
}

// Finds the smallest first cell that still shows `start` in full, by walking back and giving up
// room cell by cell. With extent 100, line width 1, FixedBoundary 21 and cells of 39, start 5
// leaves 61, cell 4 leaves 21, and cell 3 would leave -19, so the result is 4.
int GridMaxCell(const TCustomGrid::Axis& a, int start)
{
    int result = start;
    int line = a.GridExtent + a.EffectiveLineWidth;
    for (int i = start; i >= a.FixedCellCount; --i) {
        int extent = a.Extent(i);
        // Cells of size zero are passed over: they take no room here and never become the result
        // by themselves.
        if (extent > 0) {
            line -= extent + a.EffectiveLineWidth;
            if (line < a.FixedBoundary) {
                // When `start` itself has no size and the nearest cell before it that has one does
                // not fit, that cell is taken, so that the view begins on something visible. A
                // `start` too large for the view stays the result.
                if (result == start && a.Extent(start) <= 0)
                    result = i;
                break;
            }
            result = i;
        }
    }
    return std::max(result, a.FixedCellCount);
}

int TCustomGrid::VisibleColCount() const
{
    DrawInfo info;
    calcDrawInfo(info);
    return info.Horz.AnyFullVisible ? info.Horz.LastFullVisibleCell - topLeft_.X + 1 : 0;
}

int TCustomGrid::VisibleRowCount() const
{
    DrawInfo info;
    calcDrawInfo(info);
    return info.Vert.AnyFullVisible ? info.Vert.LastFullVisibleCell - topLeft_.Y + 1 : 0;
}

// Pixel position of a cell's leading edge, or -1 when it is not on screen: either scrolled away
// behind the fixed cells or at or past the extent.
int GridLinePos(const TCustomGrid::Axis& a, int line)
{
    int pos = 0, from = 0;
    if (line >= a.FixedCellCount) {
        if (line < a.FirstGridCell)
            return -1;
        // Scrollable cells are laid out from the end of the fixed area, beginning with the
        // scrolled origin; the cells before it are skipped, not counted.
        pos = a.FixedBoundary;
        from = a.FirstGridCell;
    }
    for (int i = from; i < line; ++i) {
        pos += a.Extent(i) + a.EffectiveLineWidth;
        if (pos >= a.GridExtent)
            return -1;
    }
    return pos < a.GridExtent ? pos : -1;
}

// The inverse of GridLinePos. The grid line after a cell belongs to that cell: with FixedBoundary
// 21, a first scrollable cell of 39 and a line of 1, points 21 to 60 hit that cell and 61 hits the
// next. Points before the grid or past its last cell give -1.
int GridCoordFromPoint(const TCustomGrid::Axis& a, int n)
{
    if (n < 0)
        return -1;
    if (n < a.FixedBoundary) {
        int start = 0;
        for (int i = 0; i < a.FixedCellCount; ++i) {
            start += a.Extent(i) + a.EffectiveLineWidth;
            if (n < start)
                return i;
        }
        return -1;
    }
    int start = a.FixedBoundary;
    for (int i = a.FirstGridCell; i < a.GridCellCount; ++i) {
        start += a.Extent(i) + a.EffectiveLineWidth;
        if (n < start)
            return i;
    }
    return -1;
}

// The visible part of a cell without its grid line, clipped at the right and bottom edge of the
// view. The result is empty for an index out of range, a cell scrolled away and a cell of no size,
// so callers test IsEmpty instead of checking first.
TRect TCustomGrid::CellRect(int ACol, int ARow) const
{
    if (ACol < 0 || ARow < 0 || ACol >= colCount_ || ARow >= rowCount_)
        return {};
    DrawInfo info;
    calcDrawInfo(info);
    int x = GridLinePos(info.Horz, ACol), y = GridLinePos(info.Vert, ARow);
    if (x < 0 || y < 0)
        return {};
    TRect r{x, y, std::min(x + ColWidths(ACol), info.Horz.GridExtent),
            std::min(y + RowHeights(ARow), info.Vert.GridExtent)};
    if (r.IsEmpty())
        return {};
    return r;
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const
{
    DrawInfo info;
    calcDrawInfo(info);
    TGridCoord c{GridCoordFromPoint(info.Horz, X), GridCoordFromPoint(info.Vert, Y)};
    // A point beside the cells on one axis is outside on both, so callers never see a half valid
    // coordinate.
    if (c.X < 0 || c.Y < 0)
        return {-1, -1};
    return c;
}

// --- counts and sizes ------------------------------------------------------------------

void TCustomGrid::storeCountsChanged(int, int) {}

// Restores the index rules after a change of counts: fixed counts below the total counts, cursor
// and anchor on scrollable cells. It needs counts of at least 1; the fixed counts are lowered
// first because std::clamp requires its lower bound not to exceed the upper.
void TCustomGrid::clampCursor()
{
    if (fixedCols_ >= colCount_)
        fixedCols_ = colCount_ - 1;
    if (fixedRows_ >= rowCount_)
        fixedRows_ = rowCount_ - 1;
    auto clampCoord = [&](TGridCoord& c) {
        c.X = std::clamp(c.X, fixedCols_, colCount_ - 1);
        c.Y = std::clamp(c.Y, fixedRows_, rowCount_ - 1);
    };
    clampCoord(current_);
    clampCoord(anchor_);
    // With row selection the anchor stays on the last column, so that the selection goes on
    // spanning the row when columns are added.
    if (options_.Contains(goRowSelect))
        anchor_.X = colCount_ - 1;
    // If either index of the pair has fallen off the grid, both are reset, so -1, -1 stands for no
    // cell.
    if (inplaceCol_ >= colCount_ || inplaceRow_ >= rowCount_) {
        inplaceCol_ = -1;
        inplaceRow_ = -1;
    }
}

// Counts, sizes and cursor are brought into agreement before the two notifications, so the hooks
// find a consistent grid. New lines get the default size; lines are cut from the end, which
// DeleteColumn and DeleteRow rely on.
void TCustomGrid::changeSize(int newColCount, int newRowCount)
{
    EditorChangeScope editorScope(*this);
    int oldCols = colCount_, oldRows = rowCount_;
    colCount_ = newColCount;
    rowCount_ = newRowCount;
    colWidths_.resize(std::size_t(colCount_), defaultColWidth_);
    rowHeights_.resize(std::size_t(rowCount_), defaultRowHeight_);
    clampCursor();
    storeCountsChanged(oldCols, oldRows);
    countsChanged(oldCols, oldRows);
}

// The common end of both ways to change counts, changeSize and runsChanged. SizeChanged runs
// before the origin is clamped and the bars are refitted, so sizes changed in that hook are taken
// into account.
void TCustomGrid::countsChanged(int oldColCount, int oldRowCount)
{
    SizeChanged(oldColCount, oldRowCount);
    topLeft_.X = std::clamp(topLeft_.X, fixedCols_, std::max(fixedCols_, maxTopLeft(true)));
    topLeft_.Y = std::clamp(topLeft_.Y, fixedRows_, std::max(fixedRows_, maxTopLeft(false)));
    updateScrollRange();
    Invalidate();
    if (editorMode_)
        UpdateEdit();
}

// --- ranged operations ---------------------------------------------------------------------

int LineAfterInsert(int index, const TLineRuns& runs)
{
    int added = 0;
    for (const TLineRun& run : runs) {
        if (index < run.Index)
            break;
        added += run.Count;
    }
    return index + added;
}

namespace {
// Where a line lands when the runs' lines go: a deleted one lands on the line after its run.
int followDeleted(int index, const TLineRuns& runs)
{
    int removed = 0;
    for (const TLineRun& run : runs) {
        if (index < run.Index)
            break;
        if (index < run.Index + run.Count)
            return run.Index - removed;
        removed += run.Count;
    }
    return index - removed;
}

// Sorted, disjoint and inside 0..count (count itself only for insertion); the total count.
int checkRuns(const TLineRuns& runs, int count, bool inserting)
{
    int total = 0, next = 0;
    for (const TLineRun& run : runs) {
        // A deletion has to end within the grid, while an insertion may also start at `count`,
        // which appends.
        const int last = inserting ? count : count - run.Count;
        if (run.Count <= 0 || run.Index < next || run.Index > last)
            throw EInvalidGridOperation(kIndexOutOfRange);
        // Two insertions may not share an index, and a deletion may start right where the one
        // before it ended.
        next = inserting ? run.Index + 1 : run.Index + run.Count;
        total += run.Count;
    }
    // A deletion must leave at least one line, as clampCursor cannot work with a count of zero.
    if (!inserting && total >= count)
        throw EInvalidGridOperation(kIndexOutOfRange);
    return total;
}
}  // namespace

// Applies many insertions or deletions as one change: sizes are rebuilt in a single pass, cursor
// and anchor follow their lines, and the notifications run once at the end instead of once per
// run.
void TCustomGrid::runsChanged(bool columns, const TLineRuns& runs, bool inserted, const std::vector<int>* newSizes)
{
    int& count = columns ? colCount_ : rowCount_;
    // The checks come before the first change, so a bad list throws with counts, sizes and cursor
    // untouched. An empty list returns without a notification.
    const int total = checkRuns(runs, count, inserted);
    if (total == 0)
        return;
    // The new sizes form one flat list across the runs, in run order, so there must be exactly one
    // for each inserted line.
    if (newSizes && int(newSizes->size()) != total)
        throw EInvalidGridOperation(kIndexOutOfRange);
    EditorChangeScope editorScope(*this);
    std::size_t nextSize = 0;
    const int oldCols = colCount_, oldRows = rowCount_;
    std::vector<int>& sizes = columns ? colWidths_ : rowHeights_;
    const int defaultSize = columns ? defaultColWidth_ : defaultRowHeight_;
    std::vector<int> moved;
    moved.reserve(std::size_t(count + (inserted ? total : -total)));
    // `in` walks the old sizes while `moved` collects the new ones. Sizes 10, 20, 30 with a run of
    // 2 inserted at 1 and a default of 64 give 10, 64, 64, 20, 30. For a deletion, `in` simply
    // steps over the run.
    std::size_t in = 0;
    for (const TLineRun& run : runs) {
        for (; in < std::size_t(run.Index); ++in)
            moved.push_back(sizes[in]);
        if (inserted && newSizes)
            for (int k = 0; k < run.Count; ++k)
                moved.push_back(std::max(0, (*newSizes)[nextSize++]));
        else if (inserted)
            moved.insert(moved.end(), std::size_t(run.Count), defaultSize);
        else
            in += std::size_t(run.Count);
    }
    for (; in < sizes.size(); ++in)
        moved.push_back(sizes[in]);
    sizes = std::move(moved);
    // `count` refers to colCount_ or rowCount_ itself, so this line changes the grid's count; the
    // old values were saved above for the notification.
    count = int(sizes.size());
    const auto follow = [&](int& index) {
        if (index >= 0)
            index = inserted ? LineAfterInsert(index, runs) : followDeleted(index, runs);
    };
    for (TGridCoord* c : {&current_, &anchor_})
        follow(columns ? c->X : c->Y);
    // Needed after the following: a cursor whose line was deleted at the end now points one past
    // the last line.
    clampCursor();
    if (inserted)
        StoreLinesInserted(columns, runs);
    else
        StoreLinesDeleted(columns, runs);
    countsChanged(oldCols, oldRows);
}

void TCustomGrid::DeleteRowRuns(const TLineRuns& runs) { runsChanged(false, runs, false); }
void TCustomGrid::InsertRowRuns(const TLineRuns& runs, const std::vector<int>* heights)
{
    runsChanged(false, runs, true, heights);
}
void TCustomGrid::DeleteColRuns(const TLineRuns& runs) { runsChanged(true, runs, false); }
void TCustomGrid::InsertColRuns(const TLineRuns& runs) { runsChanged(true, runs, true); }
void TCustomGrid::StoreLinesDeleted(bool, const TLineRuns&) {}
void TCustomGrid::StoreLinesInserted(bool, const TLineRuns&) {}

// The count never falls below 1, and fixed columns give way so that one scrollable column remains:
// with 3 fixed columns, a count of 2 leaves 1 fixed. SetFixedCols throws in the reverse case.
void TCustomGrid::SetColCount(int value)
{
    if (value == colCount_)
        return;
    value = std::max(1, value);
    if (value <= fixedCols_)
        fixedCols_ = value - 1;
    changeSize(value, rowCount_);
}

void TCustomGrid::SetRowCount(int value)
{
    if (value == rowCount_)
        return;
    value = std::max(1, value);
    if (value <= fixedRows_)
        fixedRows_ = value - 1;
    changeSize(colCount_, value);
}

void TCustomGrid::SetFixedCols(int value)
{
    if (value == fixedCols_)
        return;
    if (value < 0)
        throw EInvalidGridOperation(kIndexOutOfRange);
    if (value >= colCount_)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    fixedCols_ = value;
    fixedCountsChanged();
}

void TCustomGrid::SetFixedRows(int value)
{
    if (value == fixedRows_)
        return;
    if (value < 0)
        throw EInvalidGridOperation(kIndexOutOfRange);
    if (value >= rowCount_)
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    fixedRows_ = value;
    fixedCountsChanged();
}

// A new fixed area puts the cursor and the scrolled origin back on the first scrollable cell.
void TCustomGrid::fixedCountsChanged()
{
    topLeft_ = {fixedCols_, fixedRows_};
    current_ = topLeft_;
    anchor_ = current_;
    if (options_.Contains(goRowSelect))
        anchor_.X = colCount_ - 1;
    updateScrollRange();
    Invalidate();
}

// Overwrites the widths that were set column by column, even when the default itself stays the
// same.
void TCustomGrid::SetDefaultColWidth(int value)
{
    defaultColWidth_ = std::max(0, value);
    colWidths_.assign(std::size_t(colCount_), defaultColWidth_);
    ColWidthsChanged();
    Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int value)
{
    defaultRowHeight_ = std::max(0, value);
    rowHeights_.assign(std::size_t(rowCount_), defaultRowHeight_);
    RowHeightsChanged();
    Invalidate();
}

// Reading out of range gives the default width, whereas SetColWidths throws for the same index.
int TCustomGrid::ColWidths(int index) const
{
    if (index < 0 || index >= int(colWidths_.size()))
        return defaultColWidth_;
    return colWidths_[std::size_t(index)];
}

int TCustomGrid::RowHeights(int index) const
{
    if (index < 0 || index >= int(rowHeights_.size()))
        return defaultRowHeight_;
    return rowHeights_[std::size_t(index)];
}

void TCustomGrid::SetColWidths(int index, int value)
{
    if (index < 0 || index >= colCount_)
        throw EInvalidGridOperation(kIndexOutOfRange);
    // Negative widths are stored as 0, and the comparison below uses the stored form, so setting
    // -5 on a column of width 0 notifies nobody.
    value = std::max(0, value);
    if (colWidths_[std::size_t(index)] == value)
        return;
    colWidths_[std::size_t(index)] = value;
    Invalidate();
    ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(int index, int value)
{
    if (index < 0 || index >= rowCount_)
        throw EInvalidGridOperation(kIndexOutOfRange);
    value = std::max(0, value);
    if (rowHeights_[std::size_t(index)] == value)
        return;
    rowHeights_[std::size_t(index)] = value;
    Invalidate();
    RowHeightsChanged();
}

void TCustomGrid::SetAllColWidths(const std::vector<int>& widths) { setAllSizes(true, widths); }
void TCustomGrid::SetAllRowHeights(const std::vector<int>& heights) { setAllSizes(false, heights); }

// Sets a whole axis with one repaint and one notification, where SetColWidths in a loop would
// refit the scroll bars for each changed column. The list must match the current count exactly;
// nothing is changed otherwise.
void TCustomGrid::setAllSizes(bool columns, const std::vector<int>& sizes)
{
    std::vector<int>& target = columns ? colWidths_ : rowHeights_;
    if (sizes.size() != target.size())
        throw EInvalidGridOperation(kIndexOutOfRange);
    std::transform(sizes.begin(), sizes.end(), target.begin(), [](int size) { return std::max(0, size); });
    Invalidate();
    if (columns)
        ColWidthsChanged();
    else
        RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(int value)
{
    if (value == gridLineWidth_)
        return;
    gridLineWidth_ = std::max(0, value);
    // Each cell takes its grid line along, so a new line width changes how many cells fit and
    // where the editor belongs.
    updateScrollRange();
    Invalidate();
    PlaceEditor();
}

void TCustomGrid::SetOptions(TGridOptions value)
{
    if (value == options_)
        return;
    // Row selection wins when both options are asked for. The exclusion is made on `value` before
    // it is stored, so options_ never holds the pair from here.
    if (value.Contains(goRowSelect))
        value.Exclude(goAlwaysShowEditor);
    options_ = value;
    if (!options_.Contains(goEditing) && editorMode_)
        HideEditor();
    // Cursor on the first scrollable column and anchor on the last make Selection() span the row
    // without a special case there.
    if (options_.Contains(goRowSelect)) {
        current_.X = fixedCols_;
        anchor_.X = colCount_ - 1;
    }
    if (options_.Contains(goAlwaysShowEditor))
        SetEditorMode(true);
    updateScrollRange();
    Invalidate();
}

void TCustomGrid::SetDefaultDrawing(bool value)
{
    defaultDrawing_ = value;
    Invalidate();
}

void TCustomGrid::SetColor(TColor value)
{
    color_ = value;
    Invalidate();
}

void TCustomGrid::SetFixedColor(TColor value)
{
    fixedColor_ = value;
    Invalidate();
}

void TCustomGrid::SetCtl3D(bool value)
{
    ctl3D_ = value;
    setFrameShadow(value ? QFrame::Sunken : QFrame::Plain);
    Invalidate();
}

void TCustomGrid::SetBorderStyle(TBorderStyle value)
{
    borderStyle_ = value;
    setFrameShape(value == bsNone ? QFrame::NoFrame : QFrame::Box);
    // The frame takes room from contentsRect, from which the need for scroll bars is decided.
    updateScrollRange();
}

void TCustomGrid::SetScrollBars(TScrollStyle value)
{
    scrollBars_ = value;
    updateScrollRange();
}

void TCustomGrid::SetCursor(TCursor value)
{
    cursor_ = value;
    CMCursorChanged();
}

// --- cursor and selection ----------------------------------------------------------------

TGridRect TCustomGrid::Selection() const
{
    return {std::min(current_.X, anchor_.X), std::min(current_.Y, anchor_.Y), std::max(current_.X, anchor_.X),
            std::max(current_.Y, anchor_.Y)};
}

// The anchor takes the top-left corner and the cursor the bottom-right one. SelectCell is not
// asked and the view is not scrolled; FocusCell is the way that does both.
void TCustomGrid::SetSelection(const TGridRect& value)
{
    TGridRect old = Selection();
    anchor_ = {value.Left, value.Top};
    current_ = {value.Right, value.Bottom};
    selectionMoved(old);
}

void TCustomGrid::selectionMoved(const TGridRect&) { Invalidate(); }

void TCustomGrid::SetCol(int value)
{
    if (current_.X != value)
        FocusCell(value, current_.Y, true);
}

void TCustomGrid::SetRow(int value)
{
    if (current_.Y != value)
        FocusCell(current_.X, value, true);
}

// The path for cursor moves from code as well: setting Col or Row to a new value ends in Click and
// so in OnClick. Click also runs when SelectCell refused the move.
void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    MoveColRow(ACol, ARow, MoveAnchor, true);
    UpdateEdit();
    Click();
}

// Moves the cursor with the consent of SelectCell: an index out of range throws, a refusal leaves
// everything as it was. With MoveAnchor false the anchor stays behind and the selection stretches,
// provided goRangeSelect is on.
void TCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    if (ACol < 0 || ARow < 0 || ACol >= colCount_ || ARow >= rowCount_)
        throw EInvalidGridOperation(kIndexOutOfRange);
    if (!SelectCell(ACol, ARow))
        return;
    // Taken before cursor and anchor change, since selectionMoved at the end is told the selection
    // that was left.
    TGridRect old = Selection();
    current_ = {ACol, ARow};
    if (!options_.Contains(goAlwaysShowEditor))
        HideEditor();
    if (MoveAnchor || !options_.Contains(goRangeSelect)) {
        anchor_ = current_;
        if (options_.Contains(goRowSelect))
            anchor_.X = colCount_ - 1;
    }
    // This comes before the scrolling below, so with row selection it is the first scrollable
    // column that is brought into view, whatever ACol was.
    if (options_.Contains(goRowSelect))
        current_.X = fixedCols_;
    if (Show)
        clampInView(current_);
    selectionMoved(old);
}

// Scrolls as little as possible to show the cell in full. A cell before the origin becomes the new
// origin; one past the last full cell is placed at the far end through GridMaxCell. A fixed cell
// leaves its axis alone, as it is always on screen.
void TCustomGrid::clampInView(TGridCoord cell)
{
    DrawInfo info;
    calcDrawInfo(info);
    TGridCoord tl = topLeft_;
    if (cell.X >= fixedCols_) {
        if (cell.X < topLeft_.X)
            tl.X = cell.X;
        else if (cell.X > info.Horz.LastFullVisibleCell || !info.Horz.AnyFullVisible)
            tl.X = GridMaxCell(info.Horz, cell.X);
    }
    if (cell.Y >= fixedRows_) {
        if (cell.Y < topLeft_.Y)
            tl.Y = cell.Y;
        else if (cell.Y > info.Vert.LastFullVisibleCell || !info.Vert.AnyFullVisible)
            tl.Y = GridMaxCell(info.Vert, cell.Y);
    }
    // Both axes go in one call, so a diagonal move gives one repaint and one TopLeftChanged.
    moveTopLeft(tl.X, tl.Y);
}

// The single step through which scrolling passes. It does not check the range, so callers clamp
// first. An unchanged origin returns early, without repaint or hook.
void TCustomGrid::moveTopLeft(int left, int top)
{
    if (left == topLeft_.X && top == topLeft_.Y)
        return;
    topLeft_ = {left, top};
    updateScrollPos();
    Invalidate();
    TopLeftChanged();
}

void TCustomGrid::SetLeftCol(int value)
{
    value = std::clamp(value, fixedCols_, std::max(fixedCols_, maxTopLeft(true)));
    moveTopLeft(value, topLeft_.Y);
}

void TCustomGrid::SetTopRow(int value)
{
    value = std::clamp(value, fixedRows_, std::max(fixedRows_, maxTopLeft(false)));
    moveTopLeft(topLeft_.X, value);
}

namespace {
// Moves one column's width (or row's height) from one place to another.
void moveLine(std::vector<int>& sizes, int from, int to)
{
    const int size = sizes[std::size_t(from)];
    sizes.erase(sizes.begin() + from);
    sizes.insert(sizes.begin() + to, size);
}

// Where an index lands when the line at `from` moves to `to`.
void followMovedLine(int& index, int from, int to)
{
    if (index == from)
        index = to;
    else if (from < to && index > from && index <= to)
        --index;
    else if (from > to && index >= to && index < from)
        ++index;
}
}  // namespace

// Width, cursor and anchor travel with the column, and ColumnMoved is called once they agree. The
// scroll bars are refitted through ColWidthsChanged, because columns of other widths may now stand
// at the end.
void TCustomGrid::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex)
        return;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= colCount_ || ToIndex >= colCount_)
        throw EInvalidGridOperation(kIndexOutOfRange);
    EditorChangeScope editorScope(*this);
    moveLine(colWidths_, FromIndex, ToIndex);
    followMovedLine(current_.X, FromIndex, ToIndex);
    followMovedLine(anchor_.X, FromIndex, ToIndex);
    Invalidate();
    ColumnMoved(FromIndex, ToIndex);
    ColWidthsChanged();
    UpdateEdit();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex)
        return;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= rowCount_ || ToIndex >= rowCount_)
        throw EInvalidGridOperation(kIndexOutOfRange);
    EditorChangeScope editorScope(*this);
    moveLine(rowHeights_, FromIndex, ToIndex);
    followMovedLine(current_.Y, FromIndex, ToIndex);
    followMovedLine(anchor_.Y, FromIndex, ToIndex);
    Invalidate();
    RowMoved(FromIndex, ToIndex);
    RowHeightsChanged();
    UpdateEdit();
}

// Moves the column to the end, then cuts the end off: deleting 1 of 5 columns moves it to 4 and
// sets the count to 4. Descendants therefore see ColumnMoved first and SizeChanged after it. A
// single column stays, since SetColCount holds the count at 1.
void TCustomGrid::DeleteColumn(int ACol)
{
    MoveColumn(ACol, colCount_ - 1);
    SetColCount(colCount_ - 1);
}

void TCustomGrid::DeleteRow(int ARow)
{
    MoveRow(ARow, rowCount_ - 1);
    SetRowCount(rowCount_ - 1);
}

// --- scroll bars -------------------------------------------------------------------------

TScrollInfo TCustomGrid::GetScrollInfo(int bar) const
{
    auto it = scrollInfo_.find(bar);
    return it == scrollInfo_.end() ? TScrollInfo{} : it->second;
}

void TCustomGrid::SetScrollInfo(int bar, const TScrollInfo& info)
{
    scrollInfo_[bar] = info;
    QScrollBar* sb = bar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
    settingScroll_ = true;
    // TScrollInfo follows the Windows convention, where Max includes the page; a Qt bar's maximum
    // is the last position itself. Max 28 with Page 10 becomes 19.
    int maxPos = info.Max - std::max(info.Page - 1, 0);
    sb->setRange(info.Min, std::max(info.Min, maxPos));
    sb->setPageStep(std::max(1, info.Page));
    // setValue does not emit actionTriggered, so placing the thumb here does not come back as a
    // scroll request.
    sb->setValue(info.Pos);
    settingScroll_ = false;
}

void TCustomGrid::updateScrollRange()
{
    // Both bars are decided at once (a bar takes room from the other axis), and a policy is
    // set only when it changes: each change lays the children out and resizes the viewport.
    const bool allowH = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    const bool allowV = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    // The area inside the frame, still including the room of the bars. The viewport's own size
    // would depend on the bars shown at the moment.
    const QRect area = contentsRect();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    // An axis needs a bar when showing its last cell in full requires an origin beyond the first
    // scrollable cell.
    const auto scrolls = [this](bool horizontal, int extent) {
        Axis a;
        calcAxis(a, horizontal, extent);
        return GridMaxCell(a, a.GridCellCount - 1) > (horizontal ? fixedCols_ : fixedRows_);
    };
    bool wantV = allowV && scrolls(false, area.height());
    const bool wantH = allowH && scrolls(true, area.width() - (wantV ? barWidth : 0));
    // The horizontal bar may take just the height that was missing. Rows of 195 in an area of 200
    // fit, but not beside a bar of 17, which leaves 183. No third pass is needed: the vertical bar
    // can only come on here when the horizontal one is already wanted.
    if (wantH && !wantV)
        wantV = allowV && scrolls(false, area.height() - barHeight);
    const Qt::ScrollBarPolicy h = wantH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    const Qt::ScrollBarPolicy v = wantV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != h)
        setHorizontalScrollBarPolicy(h);
    if (verticalScrollBarPolicy() != v)
        setVerticalScrollBarPolicy(v);
    updateScrollPos();
}

void TCustomGrid::updateScrollPos()
{
    // One position per top-left cell, FixedCols (FixedRows) at 0: the thumb reaches every
    // column and row however many there are. A page a descendant set stays.
    if (scrollBars_ == ssNone)
        return;
    const auto place = [this](int bar, int first, int fixed, int maxFirst) {
        TScrollInfo info = GetScrollInfo(bar);
        if (proportionalThumbs_)
            info.Page = std::max(1, bar == SB_HORZ ? VisibleColCount() : VisibleRowCount());
        const int range = std::max(0, maxFirst - fixed);
        info.Min = 0;
        // With 1 fixed column, furthest origin 20, page 10 and origin 5, the range is 19, Max is
        // 28 and Pos is 4. SetScrollInfo takes the page off again, so the thumb's last position is
        // 19.
        info.Max = range + std::max(info.Page - 1, 0);
        info.Pos = std::clamp(first - fixed, 0, range);
        SetScrollInfo(bar, info);
    };
    if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth)
        place(SB_HORZ, topLeft_.X, fixedCols_, maxTopLeft(true));
    if (scrollBars_ == ssVertical || scrollBars_ == ssBoth)
        place(SB_VERT, topLeft_.Y, fixedRows_, maxTopLeft(false));
}

void TCustomGrid::SetProportionalThumbs(bool value)
{
    const bool was = proportionalThumbs_;
    proportionalThumbs_ = value;
    // The page computed so far has to be removed from the stored info, or updateScrollPos would
    // keep it as if a descendant had set it.
    if (was && !value)
        for (int bar : {SB_HORZ, SB_VERT}) {
            TScrollInfo info = GetScrollInfo(bar);
            info.Max -= std::max(info.Page - 1, 0);
            info.Page = 0;
            SetScrollInfo(bar, info);
        }
    updateScrollPos();
}

// Translates a Qt slider action into the Windows scroll codes, which WMHScroll and WMVScroll take
// alike for both directions.
void TCustomGrid::scrollAction(int bar, int action)
{
    QScrollBar* sb = bar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
    }
    int pos = sb->sliderPosition();
    if (bar == SB_HORZ)
        WMHScroll(code, pos);
    else
        WMVScroll(code, pos);
    // A step or page is complete at once, so its end is reported here. A drag goes on, and its end
    // comes from sliderReleased.
    if (code != SB_THUMBTRACK) {
        if (bar == SB_HORZ)
            WMHScroll(SB_ENDSCROLL, 0);
        else
            WMVScroll(SB_ENDSCROLL, 0);
        // Qt moved the slider by its own step and would next copy that to the value. Writing back
        // the grid's position makes the bar agree with the origin really reached.
        sb->setSliderPosition(GetScrollInfo(bar).Pos);
    }
}

void TCustomGrid::WMHScroll(int Code, int Pos) { scrollData(Code, Pos, true); }
void TCustomGrid::WMVScroll(int Code, int Pos) { scrollData(Code, Pos, false); }

void TCustomGrid::scrollData(int code, int pos, bool horizontal)
{
    DrawInfo info;
    calcDrawInfo(info);
    const Axis& a = horizontal ? info.Horz : info.Vert;
    const int fixed = horizontal ? fixedCols_ : fixedRows_;
    const int maxTL = GridMaxCell(a, a.GridCellCount - 1);
    int cur = horizontal ? topLeft_.X : topLeft_.Y;
    // One cell of overlap is kept when paging: with origin 5 and last full cell 12 the page is 7,
    // so cell 12 comes first on the next page.
    int page = std::max(1, a.LastFullVisibleCell - a.FirstGridCell);
    int next = cur;
    switch (code) {
    case SB_LINEUP: next = cur - 1; break;
    case SB_LINEDOWN: next = cur + 1; break;
    case SB_PAGEUP: next = cur - page; break;
    case SB_PAGEDOWN: next = cur + page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        if (options_.Contains(goThumbTracking) || code == SB_THUMBPOSITION)
            next = fixed + pos;
        break;
    case SB_BOTTOM: next = maxTL; break;
    case SB_TOP: next = fixed; break;
    // SB_ENDSCROLL arrives here and changes nothing in the grid.
    default: return;
    }
    next = std::clamp(next, fixed, std::max(fixed, maxTL));
    if (horizontal)
        moveTopLeft(next, topLeft_.Y);
    else
        moveTopLeft(topLeft_.X, next);
    // Placing the bar now would pull the thumb back to the unchanged origin while the user is
    // still dragging it.
    if (code == SB_THUMBTRACK && !options_.Contains(goThumbTracking))
        return;
    // moveTopLeft places the bar only when the origin changed. This call also covers a request
    // that was clamped away, such as a page down at the end.
    updateScrollPos();
}

void TCustomGrid::scrollContentsBy(int, int)
{
    // The grid scrolls by whole cells through WMHScroll/WMVScroll, not by pixels.
}

// --- invalidation ------------------------------------------------------------------------

bool TCustomGrid::invalidationWanted()
{
    if (invalidationHold_ > 0) {
        invalidationNoted_ = true;
        return false;
    }
    // A hidden grid is painted whole when it is shown: no region to work out.
    return viewport()->isVisible();
}

void TCustomGrid::ReleaseInvalidation()
{
    // Holds nest, and only the last release repaints. It repaints the whole grid, as the single
    // rectangles asked for meanwhile were not kept. A surplus release does nothing.
    if (invalidationHold_ > 0 && --invalidationHold_ == 0 && invalidationNoted_) {
        invalidationNoted_ = false;
        Invalidate();
    }
}

void TCustomGrid::Invalidate()
{
    if (invalidationWanted())
        viewport()->update();
}

void TCustomGrid::InvalidateRect(const TRect& r)
{
    if (!r.IsEmpty() && invalidationWanted())
        viewport()->update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void TCustomGrid::Repaint()
{
    // repaint() paints before it returns, while update() in Invalidate only queues a paint event
    // that Qt merges with others.
    if (invalidationWanted())
        viewport()->repaint();
}

void TCustomGrid::InvalidateCell(int ACol, int ARow)
{
    if (invalidationWanted())
        InvalidateRect(CellRect(ACol, ARow));
}

void TCustomGrid::InvalidateCol(int ACol)
{
    if (!invalidationWanted())
        return;
    TRect r = CellRect(ACol, 0);
    // Row 0 serves only to find the column's left and right edge. Without fixed rows it may be
    // scrolled away, and then the first scrollable row on screen is used.
    if (r.IsEmpty())
        r = CellRect(ACol, topLeft_.Y);
    if (!r.IsEmpty())
        InvalidateRect({r.Left, 0, r.Right, ClientHeight()});
}

void TCustomGrid::InvalidateRow(int ARow)
{
    if (!invalidationWanted())
        return;
    TRect r = CellRect(0, ARow);
    if (r.IsEmpty())
        r = CellRect(topLeft_.X, ARow);
    if (!r.IsEmpty())
        InvalidateRect({0, r.Top, ClientWidth(), r.Bottom});
}

void TCustomGrid::InvalidateGridRect(const TGridRect& g)
{
    if (!invalidationWanted())
        return;
    // The two opposite corner cells give the area. If either is off screen its rectangle is empty
    // and the extent unknown, so the whole grid is repainted.
    TRect a = CellRect(g.Left, g.Top), b = CellRect(g.Right, g.Bottom), u;
    if (a.IsEmpty() || b.IsEmpty())
        Invalidate();
    else if (UnionRect(u, a, b))
        InvalidateRect(u);
}

// --- life cycle ----------------------------------------------------------------------------

void TCustomGrid::SetDesigning(bool value)
{
    if (value)
        componentState_.Include(csDesigning);
    else
        componentState_.Exclude(csDesigning);
}

void TCustomGrid::HandleNeeded()
{
    if (handleAllocated_)
        return;
    // Set before CreateWnd, so that a HandleNeeded call from inside it returns at once and
    // CreateWnd runs only once.
    handleAllocated_ = true;
    CreateWnd();
}

void TCustomGrid::CreateWnd() {}
void TCustomGrid::Loaded() {}

// Client coordinates are those of the viewport, inside the frame, the same ones MouseCoord and
// CellRect use.
TPoint TCustomGrid::ScreenToClient(TPoint screen) const
{
    QPoint p = viewport()->mapFromGlobal(QPoint(screen.X, screen.Y));
    return {p.x(), p.y()};
}

TPoint TCustomGrid::ClientToScreen(TPoint client) const
{
    QPoint p = viewport()->mapToGlobal(QPoint(client.X, client.Y));
    return {p.x(), p.y()};
}

// --- hooks with the class library's defaults ---------------------------------------------

bool TCustomGrid::SelectCell(int, int) { return true; }
void TCustomGrid::Click()
{
    if (OnClick)
        OnClick(this);
}
void TCustomGrid::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}
void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}

// An override that does not call this base method has to refit the scroll bars and move the editor
// itself, since SetColWidths and MoveColumn leave both to this hook.
void TCustomGrid::ColWidthsChanged()
{
    updateScrollRange();
    UpdateEdit();
    PlaceEditor();
}

void TCustomGrid::RowHeightsChanged()
{
    updateScrollRange();
    UpdateEdit();
    PlaceEditor();
}

void TCustomGrid::SizeChanged(int, int) {}

// The editor is a separate widget and does not scroll with the painted cells, so it is placed anew
// after each change of origin.
void TCustomGrid::TopLeftChanged() { PlaceEditor(); }

// A new size changes which cells fit, so the need for bars and their range are worked out again
// before the editor is placed.
void TCustomGrid::WMSize()
{
    updateScrollRange();
    PlaceEditor();
}

}  // namespace vcl

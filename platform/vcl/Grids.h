// The class library's grids: TCustomGrid, TCustomDrawGrid/TDrawGrid, TStringGrid, TInplaceEdit.
//
// Replaces the Grids unit on a QAbstractScrollArea. The members keep the class library's
// names and meaning so a descendant written against it (the string grid component) finds
// its "inherited" calls here one to one:
//
// - Geometry: every cell is ColWidths(c) x RowHeights(r) pixels and is followed by a grid
//   line of GridLineWidth pixels (vertical lines only with goVertLine, horizontal only
//   with goHorzLine; otherwise the line takes no room). Fixed columns and rows stay at
//   the left and top; the others scroll by whole cells (LeftCol, TopRow).
// - Cursor: Col/Row move through FocusCell: out of range raises EInvalidGridOperation
//   "Grid index out of range"; SelectCell may refuse; the cell is scrolled into view;
//   then Click. Setting the same value does nothing.
// - Selection: from the anchor to the current cell; Shift+move and mouse drags extend it
//   with goRangeSelect; writing Selection moves anchor and current cell without SelectCell.
// - Painting: Paint fills each visible cell (highlight for selected cells that are not
//   focused, or with goDrawFocusSelected/goRowSelect; else Color/FixedColor), sets the
//   canvas font to Font and calls DrawCell; then 3-D edges of fixed cells (Ctl3D), the focus
//   rectangle and the grid lines.
// - Editor: with goEditing a typed character, F2, Enter or a click on the current cell
//   shows the in-place editor (CanEditShow must agree); GetEditText fills it; every change
//   of its text calls SetEditText; HideEditor writes it back once more and hides it.
// - Scroll bars: one position per top row, 0 for FixedRows up to the last top row (and the
//   same for columns), so the thumb reaches every row (the class library's 0..127 scale
//   would skip thousands in a big grid); GetScrollInfo/SetScrollInfo expose the Win32 view
//   of the bars, including a page size that a descendant may set. The wheel does not scroll the base
//   grid: WMMouseWheel is the descendant's to implement.
// - Focus: DoEnter and DoExit fire when the focus enters or leaves the grid together
//   with its children (its editors); moving between the grid and its own editors fires
//   neither.
// - Every Qt event entry point catches exceptions and hands them to the exception sink
//   (EventGuard.h).
//
// Linux differences: there are no window messages; the WM... and CM... methods are the
// virtual places where the class library dispatched them, called from the Qt events.
// Window creation (CreateWnd) happens once, before the first show or on demand.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Types.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QPlainTextEdit>
#include <QPointer>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vcl {

class THintWindow;
class TInplaceEdit;

// Raised for an index out of range and for fixed counts that do not fit.
class EInvalidGridOperation : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateMember { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateMember>;

enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

struct TGridCoord {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// Left/Top to Right/Bottom inclusive, in cells.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

// Scroll bar identifiers and notification codes (the Win32 values).
enum : int { SB_HORZ = 0, SB_VERT = 1 };
enum : int {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8
};

// The Win32 view of a scroll bar: Min..Max with a page; the thumb's position runs from Min
// to Max - max(Page - 1, 0).
struct TScrollInfo {
    int Min = 0;
    int Max = 127;
    int Page = 0;
    int Pos = 0;
    friend bool operator==(const TScrollInfo&, const TScrollInfo&) = default;
};

// A block of lines (rows or columns): Count lines from Index. The ranged operations take
// runs sorted by Index and disjoint, in the numbering before the change.
struct TLineRun {
    int Index = 0;
    int Count = 0;
};
using TLineRuns = std::vector<TLineRun>;

// Mouse and key "messages" as the class library's handlers receive them.
struct TWMMouse {
    int XPos = 0;  // client coordinates
    int YPos = 0;
    TShiftState Keys;  // modifiers and buttons held
    int Result = 0;
};
struct TWMKey {
    Word CharCode = 0;  // virtual key (key messages) or character code (WM_CHAR)
    TShiftState Shift;
    int Result = 0;
};
struct TWMMouseWheel {
    int WheelDelta = 0;  // positive: turned away from the user; 120 per notch
    TShiftState Keys;
    int XPos = 0;  // client coordinates
    int YPos = 0;
    int Result = 0;
};

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TKeyEvent = std::function<void(QObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
using TMouseEvent = std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;

class TCustomGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TCustomGrid(QWidget* parent = nullptr);
    ~TCustomGrid() override;

    // --- counts and sizes -------------------------------------------------------------
    int ColCount() const { return colCount_; }
    void SetColCount(int value);  // at least 1; FixedCols drops below it; SizeChanged runs
    int RowCount() const { return rowCount_; }
    void SetRowCount(int value);  // at least 1; FixedRows drops below it; SizeChanged runs
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int value);  // must stay below ColCount, else EInvalidGridOperation
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int value);  // must stay below RowCount, else EInvalidGridOperation
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int value);  // every column takes it
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int value);  // every row takes it
    // Width of column i; columns outside 0..ColCount-1 read DefaultColWidth.
    int ColWidths(int index) const;
    // A change calls ColWidthsChanged; out of range raises EInvalidGridOperation.
    void SetColWidths(int index, int value);
    int RowHeights(int index) const;
    void SetRowHeights(int index, int value);
    // Every width (height) at once, one per column (row) in order, negative ones taken as 0:
    // one ColWidthsChanged (RowHeightsChanged) and one repaint however many change. A list of
    // another length raises EInvalidGridOperation.
    void SetAllColWidths(const std::vector<int>& widths);
    void SetAllRowHeights(const std::vector<int>& heights);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int value);

    // --- appearance -------------------------------------------------------------------
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions value);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor value);
    // The grid's font; changing it repaints.
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor value);  // then CMCursorChanged
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value) { showHint_ = value; }
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& value) { hint_ = value; }

    // --- cursor, selection and scrolling ---------------------------------------------
    int Col() const { return current_.X; }
    void SetCol(int value);
    int Row() const { return current_.Y; }
    void SetRow(int value);
    int LeftCol() const { return topLeft_.X; }
    void SetLeftCol(int value);  // clamped to FixedCols..the last left column; TopLeftChanged
    int TopRow() const { return topLeft_.Y; }
    void SetTopRow(int value);
    TGridRect Selection() const;
    void SetSelection(const TGridRect& value);
    // Scrollable columns and rows that are completely visible (fixed ones left out).
    int VisibleColCount() const;
    int VisibleRowCount() const;
    // The cell's rectangle in client coordinates without its grid lines, cut to the client
    // area; empty when the cell is scrolled out of view or lies beyond the client area.
    TRect CellRect(int ACol, int ARow) const;
    // The cell under a client point; -1, -1 outside the cells. A point on a grid line
    // belongs to the cell before the line.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    TGridCoord MouseCoord(int X, int Y) const;
    TGridState GridState() const { return gridState_; }

    // --- editor --------------------------------------------------------------------------
    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool value);
    // nil until the editor is first shown.
    TInplaceEdit* InplaceEditor() const { return inplaceEdit_; }

    // --- control basics ----------------------------------------------------------------
    int ClientWidth() const;
    int ClientHeight() const;
    // The grid window itself has the focus (not its editor).
    bool Focused() const;
    // The grid or one of its children (editors) has the focus.
    bool IsActiveControl() const;
    void Invalidate();
    void InvalidateRect(const TRect& r);
    void Repaint();
    TComponentState ComponentState() const { return componentState_; }
    // Design mode is chosen by the creator before anything else happens.
    void SetDesigning(bool value);
    // Runs CreateWnd once if it has not run yet (also done before the first show).
    void HandleNeeded();
    bool HandleAllocated() const { return handleAllocated_; }
    // The canvas of the current paint; outside painting it measures text for the grid's font.
    TCanvas& Canvas();
    // Measuring outside painting goes to this canvas from now on, in the grid's font (tests
    // give one with fixed metrics).
    void SetMeasureCanvas(std::unique_ptr<TCanvas> canvas);
    // Paints the whole client area (or clip) into another canvas, as Paint would on screen.
    void PaintTo(TCanvas& canvas);
    // Between client (viewport) and screen coordinates.
    TPoint ScreenToClient(TPoint screen) const;
    TPoint ClientToScreen(TPoint client) const;
    // The Win32 view of the standard scroll bars.
    TScrollInfo GetScrollInfo(int bar) const;
    void SetScrollInfo(int bar, const TScrollInfo& info);
    // Proportional thumbs: each bar's page is kept at the scrollable lines fully visible (at
    // least 1), through resizing, sizing, counts and scrolling. Off: the page goes back to 0.
    bool ProportionalThumbs() const { return proportionalThumbs_; }
    void SetProportionalThumbs(bool value);

    // The geometry of one axis and of both (defined in GridsInternal.h, for the grid's own files).
    struct Axis;
    struct DrawInfo;

    // --- events --------------------------------------------------------------------------
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // What streaming a form did after setting the published properties: the creator calls it
    // once the properties are set.
    virtual void Loaded();

    // Test and tool access to the in-place editor cycle (the class library's public calls
    // are EditorMode and the keys).
    void ShowEditor();
    void HideEditor();

protected:
    // --- hooks of the class library ------------------------------------------------------
    virtual void Paint();
    virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) = 0;
    virtual bool SelectCell(int ACol, int ARow);
    virtual void Click();
    virtual void DblClick();
    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // The data of a moved column or row follows (TStringGrid); widths and heights have
    // already moved when the base's own gesture calls these.
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    virtual void RowMoved(int FromIndex, int ToIndex);
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void SizeChanged(int OldColCount, int OldRowCount);
    virtual void TopLeftChanged();
    // Editor cycle.
    virtual bool CanEditShow();
    virtual bool CanEditModify();
    virtual bool CanEditAcceptKey(QChar Key);
    virtual QString GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const QString& Value);
    virtual QString GetEditMask(int ACol, int ARow);
    virtual TInplaceEdit* CreateEditor();
    // Window life cycle: CreateWnd runs once before the window is first used.
    virtual void CreateWnd();

    // --- message-level places ----------------------------------------------------------
    virtual void WMLButtonDown(TWMMouse& Message);
    virtual void WMLButtonUp(TWMMouse& Message);
    virtual void WMLButtonDblClk(TWMMouse& Message);
    virtual void WMRButtonDown(TWMMouse& Message);
    virtual void WMRButtonUp(TWMMouse& Message);
    virtual void WMMButtonDown(TWMMouse& Message);
    virtual void WMMButtonUp(TWMMouse& Message);
    virtual void WMMouseMove(TWMMouse& Message);
    virtual void WMKeyDown(TWMKey& Message);
    virtual void WMKeyUp(TWMKey& Message);
    // A typed character; with goEditing a printable one or Backspace opens the editor
    // and goes to it, anything else goes to KeyPress.
    virtual void WMChar(TWMKey& Message);
    // The grid window gained or lost the focus (lost: the widget that had it; may be null).
    virtual void WMSetFocus(QWidget* lostFocus);
    virtual void WMKillFocus(QWidget* newFocus);
    virtual void WMHScroll(int Code, int Pos);
    virtual void WMVScroll(int Code, int Pos);
    virtual void WMSize();
    virtual void WMTimer(int TimerId);
    virtual void WMMouseWheel(TWMMouseWheel& Message);
    virtual void CMHintShow(THintInfo& HintInfo);
    virtual void CMCursorChanged();

    // --- services for descendants -----------------------------------------------------
    // Moves the cursor (SelectCell, anchor, scroll into view), updates the editor, Click.
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    // The class library's MoveCurrent without Click; raises for a cell out of range.
    void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
    void ShowEditorChar(QChar Ch);
    // The editor rereads its cell (after the cell's text changed).
    void InvalidateEditor();
    // The open editor lies over its cell again (after sizes or the view changed); a cell out of
    // view hides it.
    virtual void PlaceEditor();
    // Rows or columns are about to move, vanish or be replaced. An open editor commits its text
    // to its own cell, as leaving the cell does, and closes, so that nothing is written later by
    // a position the data has left. Every such operation holds an EditorChangeScope from its
    // first line; only the outermost scope acts.
    virtual void CommitEditorForChange();
    // The outermost operation has ended: with goAlwaysShowEditor the editor opens again, on the
    // cursor's cell as it now is.
    virtual void EditorChangeDone();
    // An operation holding an EditorChangeScope is running.
    bool EditorChangeRunning() const { return editorChangeDepth_ > 0; }
    class EditorChangeScope {
    public:
        explicit EditorChangeScope(TCustomGrid& grid);
        ~EditorChangeScope();
        EditorChangeScope(const EditorChangeScope&) = delete;
        EditorChangeScope& operator=(const EditorChangeScope&) = delete;

    private:
        TCustomGrid& grid_;
    };
    void UpdateEdit();
    void InvalidateCell(int ACol, int ARow);
    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateGrid() { Invalidate(); }
    void InvalidateGridRect(const TGridRect& r);
    // Moves widths/heights and the cursor with the column or row, then ColumnMoved/RowMoved.
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);
    void DeleteColumn(int ACol);
    void DeleteRow(int ARow);
    // Ranged operations (not in the class library): the lines of the runs go, or empty lines
    // (of the default size) open before each run's Index, in one pass over the sizes, the
    // cursor, the selection and the store; then SizeChanged and one invalidation. Deleting
    // every line raises EInvalidGridOperation, like an index out of range.
    void DeleteRowRuns(const TLineRuns& runs);
    // heights, when given: one per new row in order, instead of DefaultRowHeight.
    void InsertRowRuns(const TLineRuns& runs, const std::vector<int>* heights = nullptr);
    void DeleteColRuns(const TLineRuns& runs);
    void InsertColRuns(const TLineRuns& runs);
    // The store follows a ranged operation (the string grid's cells); runs as given above.
    virtual void StoreLinesDeleted(bool columns, const TLineRuns& runs);
    virtual void StoreLinesInserted(bool columns, const TLineRuns& runs);
    // While held (nested), invalidations are only noted; the last release invalidates the
    // whole grid once when anything was noted.
    void HoldInvalidation() { ++invalidationHold_; }
    void ReleaseInvalidation();
    // Ends a row or column move gesture without moving anything: the move timer (id 1)
    // stops and the state becomes normal.
    void CancelMoving();
    // Timers dispatched to WMTimer(id); id 1 is the grid's own drag timer.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool TimerActive(int id) const;
    // The move target during gsColMoving/gsRowMoving; the index being moved.
    int MoveIndex() const { return moveIndex_; }
    int MovePos() const { return movePos_; }

    // --- Qt ------------------------------------------------------------------------------
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class TInplaceEdit;
    void calcDrawInfo(DrawInfo& info) const;
    void calcAxis(Axis& axis, bool horizontal, int extent) const;
    int maxTopLeft(bool horizontal) const;
    void moveTopLeft(int left, int top);
    void clampInView(TGridCoord cell);
    void selectionMoved(const TGridRect& oldSel);
    void updateScrollRange();
    void fixedCountsChanged();
    void updateScrollPos();
    void scrollAction(int bar, int action);
    void scrollData(int code, int pos, bool horizontal);
    void hideEdit();
    void updateText();
    void drawLines(TCanvas& canvas, const DrawInfo& info);
    void paintOn(TCanvas& canvas);
    void calcSizingState(int X, int Y, TGridState& state, int& index, int& sizingPos, int& sizingOfs) const;
    void drawSizingLine();
    void focusChanged(QWidget* old, QWidget* now);
    bool inSubtree(QWidget* w) const;
    TShiftState shiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) const;
    // KeyDown's parts: where a key sends the cursor and the view, and the move itself.
    void ctrlKeyTarget(Word key, const DrawInfo& info, TGridCoord& next, TGridCoord& tl) const;
    void plainKeyTarget(Word key, const DrawInfo& info, TGridCoord& next, TGridCoord& tl) const;
    void tabTarget(bool backward, TGridCoord& next) const;
    void moveByKey(TGridCoord next, TGridCoord tl, bool moveAnchor);
    void changeSize(int newColCount, int newRowCount);
    void setAllSizes(bool columns, const std::vector<int>& sizes);
    void countsChanged(int oldColCount, int oldRowCount);
    void clampCursor();
    void runsChanged(bool columns, const TLineRuns& runs, bool inserted, const std::vector<int>* sizes = nullptr);
    bool invalidationWanted();
    void hintShow(QHelpEvent* e);
    // The pointer at this point of the screen lies on the cell whose hint shows.
    bool pointerOnHintedCell(QPoint global) const;
    // The string grid's store follows every change of the counts, whatever a descendant's
    // SizeChanged does.
    virtual void storeCountsChanged(int oldColCount, int oldRowCount);

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    TGridOptions options_;
    bool defaultDrawing_ = true;
    TColor color_ = clWindow;
    TColor fixedColor_ = clBtnFace;
    TFont font_;
    bool ctl3D_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    TScrollStyle scrollBars_ = ssBoth;
    TCursor cursor_ = crDefault;
    bool showHint_ = false;
    QString hint_;
    TGridCoord current_;
    TGridCoord anchor_;
    TGridCoord topLeft_;
    TGridState gridState_ = gsNormal;
    bool editorMode_ = false;
    TInplaceEdit* inplaceEdit_ = nullptr;
    int inplaceCol_ = -1;
    int inplaceRow_ = -1;
    int editorChangeDepth_ = 0;           // EditorChangeScopes held
    bool editorBackAfterChange_ = false;  // goAlwaysShowEditor: the editor opens again afterwards
    bool canEditModify_ = true;
    TComponentState componentState_;
    bool handleAllocated_ = false;
    bool inFocus_ = false;  // the grid's subtree holds the focus
    TCanvas* paintCanvas_ = nullptr;
    std::unique_ptr<TCanvas> measureCanvas_;
    std::map<int, QBasicTimer> timers_;
    // Sizing and moving gestures.
    int sizingIndex_ = -1;
    int sizingPos_ = 0;
    int sizingOfs_ = 0;
    int moveIndex_ = -1;
    int movePos_ = -1;
    TPoint lastMouse_;
    std::map<int, TScrollInfo> scrollInfo_;
    bool settingScroll_ = false;
    bool proportionalThumbs_ = false;
    int invalidationHold_ = 0;
    bool invalidationNoted_ = false;
    QMetaObject::Connection focusConnection_;
    QPointer<THintWindow> hintWindow_;
    TRect hintCursorRect_;
};

// The class library's TCustomDrawGrid and TDrawGrid: the hooks become events.
class TCustomDrawGrid : public TCustomGrid {
    Q_OBJECT
public:
    using TDrawCellEvent =
        std::function<void(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State)>;
    using TSelectCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)>;
    using TGetEditEvent = std::function<void(QObject* Sender, int ACol, int ARow, QString& Value)>;
    using TSetEditEvent = std::function<void(QObject* Sender, int ACol, int ARow, const QString& Value)>;
    using TMovedEvent = std::function<void(QObject* Sender, int FromIndex, int ToIndex)>;

    explicit TCustomDrawGrid(QWidget* parent = nullptr);

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TGetEditEvent OnGetEditMask;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;
    TNotifyEvent OnTopLeftChanged;

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    QString GetEditMask(int ACol, int ARow) override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void TopLeftChanged() override;
};

class TDrawGrid : public TCustomDrawGrid {
    Q_OBJECT
public:
    explicit TDrawGrid(QWidget* parent = nullptr) : TCustomDrawGrid(parent) {}
};

// One row of the string grid's store, by store column: the texts (a short text is kept inside
// the row, without a heap object of its own) and the object slots (kept apart: few rows hold
// any). A slot holds either an object the grid owns (freed when the cell is emptied, replaced
// or its row dropped) or a foreign pointer the grid never frees (the class library's Objects).
class TStringGridRow {
public:
    TStringGridRow();
    TStringGridRow(TStringGridRow&& other) noexcept;
    TStringGridRow& operator=(TStringGridRow&& other) noexcept;
    ~TStringGridRow();

    // Stored columns (cells beyond read empty).
    int Count() const { return int(texts_.size()); }
    QString Text(int col) const;
    // f(QLatin1String) or f(QStringView) on a cell's text without building a QString (the
    // view lives during the call), for writers that go through every cell.
    template <class F>
    decltype(auto) ViewText(int col, F&& f) const
    {
        if (col < 0 || col >= Count())
            return f(QLatin1String());
        return texts_[std::size_t(col)].View(std::forward<F>(f));
    }
    bool TextEmpty(int col) const;
    void SetText(int col, const QString& text);  // grows the row
    TObject* Object(int col) const;
    bool Owns(int col) const;
    void SetOwned(int col, std::unique_ptr<TObject> object);  // frees an owned one it replaces
    void SetForeign(int col, TObject* object);                // likewise
    std::unique_ptr<TObject> TakeOwned(int col);
    bool HasObjects() const { return slots_ && !slots_->empty(); }
    // f(col, object, owned) for every filled slot, by column.
    template <class F>
    void ForEachObject(F f) const
    {
        if (slots_)
            for (const Slot& s : *slots_)
                f(s.col, s.owned ? s.owned.get() : s.foreign, bool(s.owned));
    }
    // Takes source's texts, its slots pointing at source's objects (none owned here); what
    // the row held goes, its owned objects freed. A scratch copy that never frees them twice.
    void CopyPointingAt(const TStringGridRow& source);
    // Exchanges two cells (texts and slots), in one row or in two.
    void SwapCells(int a, int b);
    static void SwapCells(TStringGridRow& rowA, int colA, TStringGridRow& rowB, int colB);
    // Columns of the runs go (their owned objects freed); or empty columns open before each
    // run's Index. Cells move, never copy.
    void DeleteColumns(const TLineRuns& runs);
    void InsertColumns(const TLineRuns& runs);
    // The cell at from moves to to; those between close up.
    void MoveColumn(int from, int to);
    // Slots sorted by column, each holding one object, owned or foreign.
    bool Consistent() const;

private:
    // 16 bytes: up to 15 Latin-1 or 7 UTF-16 characters inside, else a shared heap QString.
    class CellText {
    public:
        CellText() noexcept;
        CellText(CellText&& other) noexcept;
        CellText& operator=(CellText&& other) noexcept;
        ~CellText();
        bool Empty() const { return tag() == 0; }
        QString Get() const;
        void Set(const QString& text);
        void CopyFrom(const CellText& other);
        template <class F>
        decltype(auto) View(F&& f) const
        {
            const unsigned char t = tag();
            if (t == kHeap)
                return f(QStringView(*heap()));
            if (t & kUtf16) {
                char16_t units[kUtf16Inline];
                std::memcpy(units, bytes_, sizeof(char16_t) * (t & 0x0F));
                return f(QStringView(units, t & 0x0F));
            }
            return f(QLatin1String(reinterpret_cast<const char*>(bytes_), t));
        }

    private:
        static constexpr unsigned char kUtf16 = 0x40;
        static constexpr unsigned char kHeap = 0x80;
        static constexpr int kLatin1Inline = 15;
        static constexpr int kUtf16Inline = 7;
        unsigned char tag() const { return bytes_[15]; }
        QString* heap() const;
        void release();
        alignas(8) unsigned char bytes_[16];
    };
    struct Slot {
        int col;
        std::unique_ptr<TObject> owned;
        TObject* foreign;
    };
    Slot* findSlot(int col) const;
    Slot takeSlot(int col);
    Slot& slot(int col);
    void dropSlot(int col);
    void grow(int count);
    std::vector<CellText> texts_;
    std::unique_ptr<std::vector<Slot>> slots_;  // null while the row holds no object
};

// TStringGrid: the cell store and the default text drawing.
//
// The store keeps cells in columns at and beyond ColCount (a shrunk ColCount hides them,
// a grown one shows them again) but drops rows beyond RowCount, freeing their owned
// objects; rows added later start empty. Moving columns or rows moves cells; an owned
// object is never copied.
class TStringGrid : public TDrawGrid {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    QString Cells(int ACol, int ARow) const;
    // Stores the text and repaints the cell (also when the text is the same); the editor
    // of that cell rereads it. A row at or beyond RowCount raises EInvalidGridOperation.
    void SetCells(int ACol, int ARow, const QString& value);
    TObject* Objects(int ACol, int ARow) const;
    // Stores a foreign pointer (never freed by the grid); an owned object in the slot is freed.
    void SetObjects(int ACol, int ARow, TObject* value);
    // Gives the grid an object to own in the slot; the previous owned object is freed.
    void SetOwnedObject(int ACol, int ARow, std::unique_ptr<TObject> value);
    // Takes an owned object back out of its slot (null when the slot holds none); the slot empties.
    std::unique_ptr<TObject> TakeObject(int ACol, int ARow);
    bool OwnsObject(int ACol, int ARow) const;
    // Number of store columns that row ARow holds (at least ColCount is readable).
    int StoredColCount(int ARow) const;
    // The texts of a row over all stored columns (the class library's Rows[r]).
    QStringList RowTexts(int ARow) const;
    // Moves a whole row's cells out of the store, leaving the row empty.
    TStringGridRow TakeRow(int ARow);
    // Puts cells back into an (empty or not) row; what was there is freed.
    void PutRow(int ARow, TStringGridRow cells);
    // Exchanges two rows' cells (heights stay).
    void ExchangeRows(int ARow1, int ARow2);
    // Exchanges two cells (texts and slots).
    void ExchangeCells(int ACol1, int ARow1, int ACol2, int ARow2);
    // Direct access to a stored row (its columns beyond ColCount included).
    const TStringGridRow& StoredRow(int ARow) const;

    // Invariants of the store: exactly RowCount rows, no owned object that is also a foreign one.
    bool CheckConsistency() const;
    // Grows whenever the store may have changed (a cell, an object, rows or columns), so a
    // descendant can tell whether something laid out from the cells is still current.
    unsigned long long ContentStamp() const { return contentStamp_; }

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void StoreLinesDeleted(bool columns, const TLineRuns& runs) override;
    void StoreLinesInserted(bool columns, const TLineRuns& runs) override;
    // The store alone, by store index: a column or row moves; columns go or open in every row.
    void MoveStoreColumn(int FromIndex, int ToIndex);
    void MoveStoreRow(int FromIndex, int ToIndex);
    void DeleteStoreColumns(const TLineRuns& runs);
    void InsertStoreColumns(const TLineRuns& runs);
    // Every stored row, for a descendant that walks them all (one pass).
    std::vector<TStringGridRow>& StoredRows()
    {
        ++contentStamp_;
        return rows_;
    }

private:
    void storeCountsChanged(int oldColCount, int oldRowCount) final;
    TStringGridRow& row(int ARow);
    void cellChanged(int ACol, int ARow);
    std::vector<TStringGridRow> rows_;
    int editUpdate_ = 0;  // inside SetEditText: the editor wrote the cell itself
    unsigned long long contentStamp_ = 0;
};

// The class library's in-place editor: a multi-line text editor the grid lays over its
// current cell. Typed characters go through the grid's KeyPress first; Up, Down, Page Up,
// Page Down, Esc, Tab and (with goAlwaysShowEditor, at the text's ends) Left and Right go
// to the grid's KeyDown; Enter toggles the editor through the grid's KeyPress.
class TInplaceEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TCustomGrid* grid);
    ~TInplaceEdit() override;

    TCustomGrid* Grid() const { return grid_; }
    QString Text() const;
    void SetText(const QString& text);
    int SelStart() const;
    void SetSelStart(int pos);
    int SelLength() const;
    void SetSelLength(int length);
    void SelectAll();
    void Deselect();
    bool Modified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }
    // The mask the grid's GetEditMask gave; kept for descendants, not enforced.
    const QString& EditMask() const { return editMask_; }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value) { maxLength_ = value; }
    // Reads the cell through the grid's GetEditMask/GetEditText.
    virtual void UpdateContents();
    // Places the editor on the cell rectangle, shows it and focuses it when the grid has the focus.
    void Move(const TRect& loc);
    void UpdateLoc(const TRect& loc);
    // Feeds one typed character through KeyPress into the text, as WM_CHAR does (a descendant
    // filters typing here).
    virtual void ProcessChar(QChar ch);

protected:
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    // The text changed (by the user or by SetText): the grid's SetEditText follows.
    virtual void Change();
    virtual void WMSetFocus();
    virtual void WMKillFocus();
    // The editor has been laid over its cell in the grid's colours (a descendant puts the
    // cell's own colours over them, whether or not the editor has the focus).
    virtual void Placed() {}
    virtual void WMPaste();
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool event(QEvent* e) override;

private:
    void textChangedSlot();
    TCustomGrid* grid_;
    bool modified_ = false;
    int updating_ = 0;
    int maxLength_ = 0;
    QString editMask_;
    QColor gridBase_, gridText_;  // the grid's colours as last given to the editor
};

// Key codes and shift state of a Qt key event, as the class library reports them.
Word KeyToVirtualKey(int qtKey);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);

}  // namespace vcl

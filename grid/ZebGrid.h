// TZebStringGrid: the string grid extended with cell graphics, hidden columns and rows, node
// rows, typed cell access, filtering and row and column operations.
//
// Two numberings: display indexes (what the grid shows, ColCount and RowCount) and real
// indexes (where the data lives). Cells are stored by real column: a hidden column keeps its
// cells in the store and only leaves the display; a hidden row is parked whole (texts,
// graphics and hidden-column cells) outside the store. Every public operation takes display
// indexes unless its comment says real.
//
// The unit is split by topic: ZebGrid.cpp (life cycle, column-width file, shared queries),
// ZebGridHidden.cpp (numberings, hiding, node rows), ZebGridGraphics.cpp (cell graphics),
// ZebGridAccess.cpp (typed access, header lists, selection, filter, property writes) and
// ZebGridRows.cpp (row and column insertion, deletion and clearing).
//
// The header is the component's surface: the state private to a subsystem lives in a struct
// defined beside its code (ZebGridEditState.h, ZebGridInputState.h, ZebGridScrollState.h,
// ZebGridPrintState.h, ZebGridFindState.h), so a change there recompiles that subsystem alone;
// the rich edit, forms and image lists are only named here (ZebRichEdit.h holds the rich edit).
#pragma once

#include "grid/ZebGridIndex.h"
#include "grid/ZebGridSettings.h"
#include "grid/ZebGridTypes.h"

#include "platform/vcl/Grids.h"

#include <QPoint>
#include <QRect>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vcl {
class TImageList;
}  // namespace vcl

namespace zebgrid {

class TZebRichEdit;  // ZebRichEdit.h
class TGridButton;
class TGridCheckBox;
class TGridCombo;
class TGridDatePicker;
class TGridEditBtn;
class TGridSpin;
class TGridUnitEditBtn;
class TArrowWindow;
class TZebInplaceEdit;

// One parked (hidden) row: its real index and everything it held.
struct TCellLayout;

class TGridItem {
public:
    int Idx() const { return idx_; }
    void SetIdx(int value) { idx_ = value; }
    // The row's cell texts in real-column order.
    QStringList Items() const;
    // The object slot of a real column, the row's height and its disjunct-selection mark.
    vcl::TObject* Objects(int RealCol) const;
    int Height() const { return height_; }
    bool Selected() const { return selected_; }

private:
    friend class TZebStringGrid;
    int idx_ = 0;
    long long seq_ = 0;          // hiding order
    vcl::TStringGridRow cells_;  // texts and object slots of every real column
    int height_ = 0;
    bool selected_ = false;
};

// A header list: the lines and a change handler called after every change, as the class
// library's string list calls OnChange (the grid writes the headers again).
class THeaderList {
public:
    std::function<void()> OnChange;

    const QStringList& Lines() const { return lines_; }
    operator const QStringList&() const { return lines_; }
    int Count() const { return int(lines_.size()); }
    QString Strings(int Index) const { return lines_.value(Index); }
    void SetStrings(int Index, const QString& S);
    int Add(const QString& S);
    void Insert(int Index, const QString& S);
    void Delete(int Index);
    void Clear();
    void Assign(const QStringList& Source);
    // Changes between the two report once, at the end.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

private:
    void changed();
    QStringList lines_;
    int updating_ = 0;
};

class TZebStringGrid : public vcl::TStringGrid {
    Q_OBJECT
public:
    // Events (sender first, then the event's own parameters; var parameters are references).
    using TGridColorEvent = std::function<void(QObject* Sender, int ARow, int ACol, vcl::TGridDrawState AState,
                                               vcl::TBrush& ABrush, vcl::TFont& AFont)>;
    using TGridBorderEvent =
        std::function<void(QObject* Sender, int ARow, int ACol, vcl::TPen& APen, TCellBorders& borders)>;
    using TGridAlignEvent = std::function<void(QObject* Sender, int ARow, int ACol, vcl::TAlignment& AAlignment)>;
    using TGridFormatEvent =
        std::function<void(QObject* Sender, int ACol, TSortStyle& AStyle, QString& aPrefix, QString& aSuffix)>;
    using TGridHintEvent = std::function<void(QObject* Sender, int Arow, int Acol, QString& hintstr)>;
    using TRowChangingEvent = std::function<void(QObject* Sender, int OldRow, int NewRow, bool& Allow)>;
    using TColChangingEvent = std::function<void(QObject* Sender, int OldCol, int NewCol, bool& Allow)>;
    using TCellChangingEvent =
        std::function<void(QObject* Sender, int OldRow, int OldCol, int NewRow, int NewCol, bool& Allow)>;
    using TGridPrintPageEvent =
        std::function<void(QObject* Sender, vcl::TCanvas& Canvas, int pagenr, int pagexsize, int pageysize)>;
    using TGridPrintStartEvent = std::function<void(QObject* Sender, int NrOfPages, int& FromPage, int& ToPage)>;
    using TDoFitToPageEvent = std::function<void(QObject* Sender, double& scalefactor, bool& allow)>;
    using TGridPrintNewPageEvent = std::function<void(QObject* Sender, int aRow, bool& newpage)>;
    using TGridPrintColumnWidthEvent = std::function<void(QObject* Sender, int aCol, int& width)>;
    using TGridPrintRowHeightEvent = std::function<void(QObject* Sender, int aRow, int& height)>;
    using TAutoInsertRowEvent = std::function<void(QObject* Sender, int ARow)>;
    using TAutoInsertColEvent = std::function<void(QObject* Sender, int ACol)>;
    using TAutoDeleteRowEvent = std::function<void(QObject* Sender, int aRow)>;
    using TClickSortEvent = std::function<void(QObject* Sender, int aCol)>;
    using TCanSortEvent = std::function<void(QObject* Sender, int aCol, bool& dosort)>;
    using TNodeClickEvent = std::function<void(QObject* Sender, int arow, int arowreal)>;
    using TCustomCompareEvent = std::function<void(QObject* Sender, QString str1, QString str2, int& res)>;
    using TRawCompareEvent = std::function<void(QObject* Sender, int col, int row1, int row2, int& res)>;
    using TClickCellEvent = std::function<void(QObject* Sender, int Arow, int Acol)>;
    using TDblClickCellEvent = std::function<void(QObject* Sender, int Arow, int Acol)>;
    using TCanEditCellEvent = std::function<void(QObject* Sender, int Arow, int Acol, bool& canedit)>;
    using TIsFixedCellEvent = std::function<void(QObject* Sender, int Arow, int Acol, bool& isfixed)>;
    using TIsPasswordCellEvent = std::function<void(QObject* Sender, int Arow, int Acol, bool& ispassword)>;
    using TAnchorClickEvent =
        std::function<void(QObject* Sender, int Arow, int Acol, QString anchor, bool& AutoHandle)>;
    using TCellValidateEvent = std::function<void(QObject* Sender, int Col, int Row, QString& Value, bool& Valid)>;
    using TGetEditorTypeEvent = std::function<void(QObject* Sender, int aCol, int aRow, TEditorType& aEditor)>;
    using TEllipsClickEvent = std::function<void(QObject* Sender, int aCol, int aRow, QString& S)>;
    using TCheckBoxClickEvent = std::function<void(QObject* Sender, int aCol, int aRow, bool state)>;
    using TRadioClickEvent = std::function<void(QObject* Sender, int aCol, int aRow, int aIdx)>;
    using TComboChangeEvent =
        std::function<void(QObject* Sender, int aCol, int aRow, int aItemIndex, QString aSelection)>;
    using TSpinClickEvent = std::function<void(QObject* Sender, int aCol, int aRow, int aValue, bool updown)>;
    using TScrollHintEvent = std::function<void(QObject* Sender, int Arow, QString& hintstr)>;
    using TEndColumnSizeEvent = std::function<void(QObject* Sender, int aCol)>;

    // designing: the grid is placed on a form being designed (no editors, timers, INI access
    // or form-resize chaining).
    explicit TZebStringGrid(QWidget* AOwner = nullptr, bool designing = false);
    ~TZebStringGrid() override;

    // ---- Version and life cycle
    virtual int VersionNumber() const;    // 5636097: 1.86
    virtual QString VersionText() const;  // "1.86, Nov 22 1999"

    // ---- Column-width file, stretching, update counting
    void SaveColumnWidths();
    void LoadColumnWidths();
    void StretchColumns();
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // ---- Shared queries (display indexes)
    bool IsFixedCell(int ACol, int ARow);
    bool IsPasswordCell(int ACol, int ARow);
    bool CanChangeCell(int ACol, int ARow);
    virtual void EllipsisButtonClick();
    // A cell's rich text (real column) into a rich edit, and back; an empty cell clears it.
    void CellToRichEdit(int ACol, int ARow, TZebRichEdit* ARichEdit);
    void SetCellRichText(int ACol, int ARow, TZebRichEdit* ARichEdit);
    // The hidden rich edit that rich-text cells are drawn, printed and measured through.
    TZebRichEdit* CellRichEdit() const { return cellRichEdit_; }

    // ---- Real and display indexes, hidden columns and rows, node rows
    int ColToReal(int DisplayCol) const;
    int ColToDisplay(int RealCol) const;
    int RealCol() const { return ColToReal(Col()); }
    int RowToReal(int DisplayRow) const;
    int RowToDisplay(int RealRow) const;
    int RealColCount() const { return ColCount() + HiddenColumnCount(); }
    int RealRowCount() const { return RowCount() + HiddenRowCount(); }

    void HideColumn(int RealCol);
    void HideColumns(int FromCol, int ToCol);
    void ShowColumn(int RealCol);
    void ShowColumns(int FromCol, int ToCol);
    bool IsColumnHidden(int RealCol) const;
    int HiddenColumnCount() const { return hiddenCols_.Count(); }

    void HideRow(int RealRow);
    void HideRowRange(int FromRow, int ToRow);
    void ShowRow(int RealRow);
    void ShowRowRange(int FromRow, int ToRow);
    void ShowAllRows();
    bool IsRowHidden(int RealRow) const;
    int HiddenRowCount() const { return int(hiddenRows_.size()); }
    // Parked rows in the order they were hidden.
    const TGridItem& HiddenRowItem(int Index) const;

    void AddNodeRow(int RealRow, int Span);
    bool IsNodeRow(int DisplayRow) const;
    void ExpandNodeRow(int RealRow);
    void ContractNodeRow(int RealRow);
    void ExpandAll();
    void ContractAll();
    int NodeRowCount() const { return nodeRowCount_; }

    // ---- Cell graphics (real columns)
    TCellGraphic* CreateCellGraphic(int ACol, int ARow);
    TCellGraphic* GetCellGraphic(int ACol, int ARow) const;
    std::uint8_t GetCellGraphicKind(int ACol, int ARow) const;
    TIntList* GetCellImageList(int ACol, int ARow) const;
    void GetCellGraphicSize(int ACol, int ARow, int& Width, int& Height) const;
    void AddCellBitmap(int ACol, int ARow, vcl::TBitmap* ABitmap, bool Transparent, std::uint8_t HAlign,
                       std::uint8_t VAlign);
    void AddCellIcon(int ACol, int ARow, vcl::TIcon* AIcon, std::uint8_t HAlign, std::uint8_t VAlign);
    void AddCellCheckBox(int ACol, int ARow, bool State, bool Data);
    void AddCellImageList(int ACol, int ARow, int Orientation, std::uint8_t HAlign, std::uint8_t VAlign);
    void AddCellImageIndex(int ACol, int ARow, int AIndex, std::uint8_t HAlign, std::uint8_t VAlign);
    void AddRotatedText(int ACol, int ARow, std::int16_t Angle, const QString& AText);
    bool IsCheckBoxCell(int ACol, int ARow) const;
    bool IsToggleCell(int ACol, int ARow) const;
    bool IsRadioCell(int ACol, int ARow) const;
    bool GetCheckBoxState(int ACol, int ARow, bool& State) const;
    bool ToggleCheckBox(int ACol, int ARow, bool AskEvent);
    bool GetRotatedAngle(int ACol, int ARow, int& Angle) const;

    // ---- Typed access (real columns)
    int Ints(int ACol, int ARow) const;
    void SetInts(int ACol, int ARow, int Value);
    vcl::TAlignment GetCellAlignment(int ACol, int ARow);
    void GetCellTextSize(int ACol, int ARow, int& Width, int& Height);
    int GetPrintColOffset(int ACol) const;
    void SetPrintColOffset(int ACol, int Offset);

    // ---- Repainting
    // The change handler of an image-list cell's list: writes the cell's text back to it. The
    // list names its cell by real column and real row (a parked row is not repainted).
    void RepaintCell(TIntList* Sender, int ACol, int ARow);
    void RepaintRow(int ARow);
    void RepaintCellRange(const vcl::TGridRect& Rect);

    // ---- Header lists
    // Changing a header list in place writes its headers again (without emptying first).
    const THeaderList& ColumnHeaders() const { return columnHeaders_; }
    THeaderList& ColumnHeaders() { return columnHeaders_; }
    void SetColumnHeaders(const QStringList& Value);
    void ApplyColumnHeaders();
    const THeaderList& RowHeaders() const { return rowHeaders_; }
    THeaderList& RowHeaders() { return rowHeaders_; }
    void SetRowHeaders(const QStringList& Value);
    void ApplyRowHeaders();
    const QStringList& LookupItems() const { return lookupItems_; }
    QStringList& LookupItems() { return lookupItems_; }
    void SetLookupItems(const QStringList& Value) { lookupItems_ = Value; }

    // ---- Disjunct row selection
    bool RowSelected(int ARow);
    void SetRowSelected(int ARow, bool Value);
    void ClearRowSelection();
    void SelectionToRowSelection();

    // ---- Filter
    bool RowMatchesFilter(int ARow) const;
    void ApplyFilter();

    // ---- Office documents (ZebGridOffice.cpp), through the office servers (platform/office)
    // Reads the used range of the workbook's active sheet into the cells from (c0, r0) on, sizing
    // the grid to it; (c0, r0) is (0, 0) with IncludeFixedCells, else (FixedCols, FixedRows).
    void LoadFromXLS(const QString& FileName);
    // Writes the shown cells from (c0, r0) on into a new workbook saved as FileName.
    void SaveAsXLS(const QString& FileName);
    // Writes every shown cell as a table with the cells' alignments into a document saved as FileName.
    void SaveToDOC(const QString& FileName);
    // ---- Sorting (ZebGridSort.cpp). Columns are store (real) columns, as SortColumn is; ties go
    // to the columns on the right, hidden ones included, while SortFull is set. Rows are display
    // rows; heights, disjunct marks, graphics and the cursor follow their rows.
    void SortRows();
    void SortNodeGroups();
    int CompareCells(int ACol, int RowA, int RowB);
    int CompareRows(int ACol, int RowA, int RowB);
    void QuickSortRows(int ACol, int Lo, int Hi);
    void SwapRows(int RowA, int RowB);
    // The date of a day-month-year or month-day-year text; 0 without two separators; an
    // impossible date raises rtl::EConvertError.
    static double ParseDateDMY(const QString& text);
    static double ParseDateMDY(const QString& text);

    // ---- Find (ZebGridFind.cpp): display columns, display rows; (-1, -1) when nothing is found.
    vcl::TPoint FindFirst(const QString& AText, TGridFindOptions Options);
    vcl::TPoint FindNext();
    bool CellMatches(int ACol, int ARow);

    // ---- Autosizing and numbering (ZebGridAutoSize.cpp): display columns and rows.
    void NumberRows(int ACol);
    void AutoSizeColumn(int ACol);
    void SizeColumnToText(int ACol, bool OnlyGrow);
    void AutoSizeRow(int ARow);
    void SetRowLines(int ARow, int Lines, int Extra);

    // ---- Row and column operations (display indexes)
    virtual void DeleteRows(int Index, int Count);
    virtual void InsertRows(int Index, int Count);
    virtual void DeleteCols(int Index, int Count);
    virtual void InsertCols(int Index, int Count);
    // Store (real) columns, display rows.
    virtual void ClearCellRange(int Col1, int Row1, int Col2, int Row2);
    void ClearCells();
    void ClearRows(int Index, int Count);
    void ClearCols(int Index, int Count);

    // ---- Text files (ZebGridFiles.cpp, ZebGridCSV.cpp, ZebGridExport.cpp)
    // Saves replace the file atomically (a failed save leaves the old file). Loads read and
    // check the whole file first, so a failed load leaves the grid as it was.
    void SaveToFile(const QString& FileName);
    void LoadFromFile(const QString& FileName);
    void SaveToASCII(const QString& FileName);
    // The characters of the longest line of a display column's cells, over all rows.
    int MaxColumnTextLength(int ACol);
    void SaveToCSV(const QString& FileName);
    void LoadFromCSV(const QString& FileName);
    void WriteCSV(const QString& FileName, bool Append);
    void ReadCSV(const QString& FileName, bool Insert);
    void SaveToHTML(const QString& FileName);
    void SaveToXML(const QString& FileName, const QString& ListTag, const QString& RecordTag,
                   const QStringList& FieldNames);
    static QString ColorToHTMLHex(vcl::TColor Color);
    static QString CRToBR(const QString& text);
    // A cell text as HTML: a link when URLShow is set and it names one, else the text escaped.
    QString MakeLinks(const QString& text) const;

    // ---- Clipboard (ZebGridClipboard.cpp); display columns, TAB between cells, CR LF between rows
    void CopySelectionToClipboard();
    void CopyAllToClipboard();
    void CutSelectionToClipboard();
    void PasteSelectionFromClipboard();
    void PasteAllFromClipboard();
    void CopyRangeToClipboard(int Left, int Top, int Right, int Bottom);
    // The number of fields placed from text; 0 after a rich-text paste or with nothing to paste.
    int PasteFromClipboard(int ACol, int ARow);
    int PasteText(int ACol, int ARow, const QString& Text);
    // The top-left cell of the last copied block; (-1, -1) before the first copy.
    QPoint ClipboardOrigin() const { return clipboardOrigin_; }

    // ---- Drag and drop (ZebGridDrag.cpp)
    // The selection as the block text of a copy (the drag's text).
    QString SelectionAsText();
    bool IsInSelection(int ACol, int ARow) const;

    // ---- Drawing texts (ZebGridPaint.cpp)
    // The text drawn and printed for a cell whose text begins with "=": the text itself here;
    // descendants show computed values.
    virtual QString CellDisplayText(int ACol, int ARow);
    // A Tessmark cell's text without its tags (real column); other cells' texts as they are.
    QString CellPlainText(int ACol, int ARow);
    // Where the parts of a display cell are drawn (the layout painting draws from), measured on
    // the canvas given or the grid's own.
    TCellLayout CellLayout(int ACol, int ARow, vcl::TCanvas* ACanvas = nullptr);
    // A rich-text cell (real column) drawn into a rectangle of a canvas, on the screen or paper.
    void DrawRichTextCell(int ACol, int ARow, const vcl::TRect& ARect, vcl::TCanvas& ACanvas);

    // ---- Type-ahead lookup (ZebGridFind.cpp) and column sizing (ZebGridAutoSize.cpp)
    // The first row from FixedRows whose sort column (SortColumn with SortShow, else display
    // column 1) starts with AText, which the caller upper-cased; -1 when none does.
    virtual int LookupRow(const QString& AText);
    // Sizes every column to its cells (the fixed ones only with DoFixedCols), Padding added.
    virtual void AutoSizeColumns(bool DoFixedCols, int Padding);

    // ---- In-place editing (ZebGridEditing.cpp; the editors in ZebGridEditors.h and
    // ZebGridInplaceEdit.h). Cells are named by display column unless a comment says real.
    // The editor controls: null while the grid is designed.
    TGridCombo* ComboEditor() const;
    TGridSpin* SpinEditor() const;
    TGridDatePicker* GetDateEditor() const;
    TGridCheckBox* CheckBoxEditor() const;
    TGridEditBtn* EllipsisEditor() const;
    TGridUnitEditBtn* UnitEditor() const;
    TGridButton* ButtonEditor() const;
    void ClearEditorList();
    void AddEditorListItem(const QString& S);
    // Lays the control of the current editor kind over the cell, filled from it and focused.
    void ShowEditorControl(int ACol, int ARow);
    // Writes the shown control's value into the cell (only when the user changed it) and hides it.
    void HideEditorControl(int ACol, int ARow);
    // Esc: the current cell gets the text it had when editing began.
    virtual void RestoreEditCellText();
    virtual void RememberEditCell(int ACol, int ARow);
    // Called with the real column when a remembered cell's text has changed, before OnCellValidate.
    virtual void EditedCellChanged(int ACol, int ARow);
    // Checks the remembered cell (Value is not used); false brings its old text and the cursor back.
    virtual bool ValidateEditedCell(const QString& Value);
    // Moves the cursor to the next (or previous) enterable cell after Enter; refused cells are
    // skipped, and a grid where every cell is refused leaves the cursor where it is.
    virtual void AdvanceCell(int ACol, int ARow, bool Force, bool ShowEditor, bool Forward);
    TEditorType EditorKind() const;
    bool EditorControlShown() const;
    const QString& EditStartText() const;
    // A left press asks the next editor to put its caret at the pressed character.
    bool CaretPositioningPending() const;
    void SetCaretPositioningPending(bool v);

    // ---- Mouse, keyboard and focus (ZebGridInput.cpp). Cells by display column unless a
    // comment says real.
    // A plain left-button selection of rows is being made (the disjunct row marks were emptied
    // at its press; painting shows the selection as it grows).
    bool MouseSelecting() const;
    // Milliseconds the last sort by a header click took.
    int LastSortTime() const;
    // Repaints the cells between the selection's corners.
    void InvalidateSelection();
    // The anchor of a Tessmark cell under a client point, laid out as painting lays it out;
    // empty when there is none.
    QString AnchorAt(int ACol, int ARow, int X, int Y);
    // Where the left press that asked for caret positioning was, in screen coordinates.
    QPoint CaretPressPoint() const;
    // The header that follows the mouse while a column or row is dragged with EnhRowColMove,
    // and the four target markers (0 up, 1 down, 2 right, 3 left); null before the first drag.
    TGridButton* FloatingHeader() const;
    TArrowWindow* ArrowMarker(int Direction) const;

    // ---- Scrolling, wheel, zoom and panning (ZebGridScroll.cpp)
    // Ctrl+wheel's step: every column and row grows by Delta pixels and every cell's font by Delta
    // points. The offset stays within -10..10 (a step beyond is ignored whole); no line or font
    // goes below 1 pixel, lines of size 0 stay so, and opposite steps undo a step exactly.
    void Zoom(int Delta);
    int ZoomOffset() const;
    // A cell's font as painted and measured: its size grown by the zoom offset, at least 1 pixel.
    void ApplyZoom(vcl::TFont& AFont) const;
    // Rows the wheel moves per notch: the desktop's setting when the grid was made.
    int WheelLines() const;
    // Panning with the middle button: whether it runs, where it began (client pixels) and the
    // cursor it shows for the direction it moves (8000 still, 8001..8008, see ZebGridScroll.cpp).
    bool Panning() const;
    QPoint PanOrigin() const;
    vcl::TCursor PanCursor() const;
    // ScrollProportional has put flat bars with a thumb the size of the visible part on.
    bool FlatScrollBarsActive() const;
    // A thumb is dragged and the hint naming the row or column reached is up.
    bool ScrollHintUp() const;
    void UpdateVScrollProportion();
    void UpdateHScrollProportion();
    void UpdateFlatScrollBars();

    // Verifies the invariants of the store, the hidden-column map and the parked rows; throws
    // std::logic_error naming the first one broken.
    void checkConsistency() const;

    // ---- Published properties
    bool AutoNumAlign() const { return autoNumAlign_; }
    void SetAutoNumAlign(bool v) { autoNumAlign_ = v; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    TVAlignment VAlignment() const { return vAlignment_; }
    void SetVAlignment(TVAlignment v);
    int VerticalTextFlag() const { return verticalTextFlag_; }
    bool EnhTextSize() const { return enhTextSize_; }
    void SetEnhTextSize(bool v) { enhTextSize_ = v; }
    bool EnhRowColMove() const { return enhRowColMove_; }
    void SetEnhRowColMove(bool v) { enhRowColMove_ = v; }
    bool SortFixedCols() const { return sortFixedCols_; }
    void SetSortFixedCols(bool v) { sortFixedCols_ = v; }
    bool SizeWithForm() const { return sizeWithForm_; }
    void SetSizeWithForm(bool v) { sizeWithForm_ = v; }
    bool Multilinecells() const { return multilinecells_; }
    void SetMultilinecells(bool v) { multilinecells_ = v; }
    TSortDirection SortDirection() const { return sortDirection_; }
    void SetSortDirection(TSortDirection v) { sortDirection_ = v; }
    bool SortFull() const { return sortFull_; }
    void SetSortFull(bool v) { sortFull_ = v; }
    bool SortAutoFormat() const { return sortAutoFormat_; }
    void SetSortAutoFormat(bool v) { sortAutoFormat_ = v; }
    bool SortShow() const { return sortShow_; }
    void SetSortShow(bool v);
    bool EnableGraphics() const { return enableGraphics_; }
    void SetEnableGraphics(bool v) { enableGraphics_ = v; }
    int SortColumn() const { return sortColumn_; }
    void SetSortColumn(int v);
    vcl::TColor HintColor() const { return hintColor_; }
    void SetHintColor(vcl::TColor v) { hintColor_ = v; }
    vcl::TColor SelectionColor() const { return selectionColor_; }
    void SetSelectionColor(vcl::TColor v);
    vcl::TColor SelectionTextColor() const { return selectionTextColor_; }
    void SetSelectionTextColor(vcl::TColor v);
    bool SelectionRectangle() const { return selectionRectangle_; }
    void SetSelectionRectangle(bool v);
    bool SelectionRTFKeep() const { return selectionRtfKeep_; }
    void SetSelectionRTFKeep(bool v) { selectionRtfKeep_ = v; }
    bool HintShowCells() const { return hintShowCells_; }
    void SetHintShowCells(bool v) { hintShowCells_ = v; }
    bool OleDropTarget() const { return oleDropTarget_; }
    void SetOleDropTarget(bool v);
    bool OleDropSource() const { return oleDropSource_; }
    void SetOleDropSource(bool v);
    bool OleDropRTF() const { return oleDropRtf_; }
    // Stores the value and makes it the drag-and-drop flag shared by every grid.
    void SetOleDropRTF(bool v);
    // Whether dropped rich text is taken: one flag for every grid, True until a grid sets it.
    static bool SharedOleDropRTF();
    TPrintsettings& PrintSettings() { return *printSettings_; }
    THTMLSettings& HTMLSettings() { return *htmlSettings_; }
    TNavigation& Navigation() { return *navigation_; }
    const TNavigation& Navigation() const { return *navigation_; }
    TColumnSize& ColumnSize() { return *columnSize_; }
    TCellNode& CellNode() { return *cellNode_; }
    TSizeWhileTyping& SizeWhileTyping() { return *sizeWhileTyping_; }
    TMouseActions& MouseActions() { return *mouseActions_; }
    const TMouseActions& MouseActions() const { return *mouseActions_; }
    vcl::TImageList* GridImages() const;
    void SetGridImages(vcl::TImageList* v);
    TIntelliPan IntelliPan() const { return intelliPan_; }
    void SetIntelliPan(TIntelliPan v) { intelliPan_ = v; }
    vcl::TColor URLColor() const { return urlColor_; }
    void SetURLColor(vcl::TColor v) { urlColor_ = v; }
    bool URLShow() const { return urlShow_; }
    void SetURLShow(bool v) { urlShow_ = v; }
    bool URLFull() const { return urlFull_; }
    void SetURLFull(bool v) { urlFull_ = v; }
    bool URLEdit() const { return urlEdit_; }
    void SetURLEdit(bool v) { urlEdit_ = v; }
    // The look, colour and width act only while ScrollProportional is on; setting it on applies them.
    TScrollType ScrollType() const { return scrollType_; }
    void SetScrollType(TScrollType v);
    vcl::TColor ScrollColor() const { return scrollColor_; }
    void SetScrollColor(vcl::TColor v);
    int ScrollWidth() const { return scrollWidth_; }
    void SetScrollWidth(int v);
    bool ScrollProportional() const { return scrollProportional_; }
    void SetScrollProportional(bool v);
    TScrollHintType ScrollHints() const { return scrollHints_; }
    void SetScrollHints(TScrollHintType v) { scrollHints_ = v; }
    bool OemConvert() const { return oemConvert_; }
    void SetOemConvert(bool v) { oemConvert_ = v; }
    int FixedFooters() const { return fixedFooters_; }
    void SetFixedFooters(int v);
    int FixedRightCols() const { return fixedRightCols_; }
    void SetFixedRightCols(int v);
    int FixedColWidth() const { return ColWidths(0); }
    void SetFixedColWidth(int v) { SetColWidths(0, v); }
    int FixedRowHeight() const { return RowHeights(0); }
    void SetFixedRowHeight(int v) { SetRowHeights(0, v); }
    vcl::TFont& FixedFont() { return fixedFont_; }
    void SetFixedFont(const vcl::TFont& v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    // Whether the cell the text editor last read is right-aligned (the editor follows it).
    bool EditTextRightAligned() const { return editTextRightAligned_; }
    // Forgets the typed-ahead prefix (navigation keys, mouse presses).
    void ClearTypedLookup();
    bool Lookup() const { return lookup_; }
    void SetLookup(bool v) { lookup_ = v; }
    bool LookupCaseSensitive() const { return lookupCaseSensitive_; }
    void SetLookupCaseSensitive(bool v) { lookupCaseSensitive_ = v; }
    bool LookupHistory() const { return lookupHistory_; }
    void SetLookupHistory(bool v) { lookupHistory_ = v; }
    vcl::TBitmap& SortUpGlyph() { return sortUpGlyph_; }
    void SetSortUpGlyph(const vcl::TBitmap& v) { sortUpGlyph_.Assign(v); }
    vcl::TBitmap& SortDownGlyph() { return sortDownGlyph_; }
    void SetSortDownGlyph(const vcl::TBitmap& v) { sortDownGlyph_.Assign(v); }
    TBackGround& BackGround() { return *backGround_; }
    void SetBackGround(const TBackGround& v);
    bool Hovering() const { return hovering_; }
    void SetHovering(bool v);
    TFilter& Filter() { return *filter_; }
    const TFilter& Filter() const { return *filter_; }
    bool FilterActive() const { return filterActive_; }
    void SetFilterActive(bool v);

    // Public state.
    QChar Delimiter() const { return delimiter_; }
    void SetDelimiter(QChar v) { delimiter_ = v; }
    QChar PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(QChar v) { passwordChar_ = v; }
    QChar TildeQuoting() const { return tildeQuoting_; }
    void SetTildeQuoting(QChar v) { tildeQuoting_ = v; }
    bool QuoteMultilineClipboard() const { return quoteMultilineClipboard_; }
    void SetQuoteMultilineClipboard(bool v) { quoteMultilineClipboard_ = v; }
    const QString& CheckedText() const { return checkedText_; }
    void SetCheckedText(const QString& v) { checkedText_ = v; }
    const QString& UncheckedText() const { return uncheckedText_; }
    void SetUncheckedText(const QString& v) { uncheckedText_ = v; }
    bool IncludeFixedCells() const { return includeFixedCells_; }
    void SetIncludeFixedCells(bool v) { includeFixedCells_ = v; }
    int PrintFromPage() const { return printFromPage_; }
    void SetPrintFromPage(int v) { printFromPage_ = v; }
    int PrintToPage() const { return printToPage_; }
    void SetPrintToPage(int v) { printToPage_ = v; }
    bool AdaptRotatedPrint() const { return adaptRotatedPrint_; }
    void SetAdaptRotatedPrint(bool v) { adaptRotatedPrint_ = v; }
    bool Designing() const { return designing_; }
    // The text editor; null before it is first shown.
    vcl::TInplaceEdit* GetInplaceEditor() const { return InplaceEditor(); }
    // The window of scroll and sizing hints.
    vcl::THintWindow* HintWindow() const { return hintWindow_; }
    // The cursor that applies when no special one does (taken when the grid is loaded).
    vcl::TCursor DefaultCursor() const { return defaultCursor_; }

    // The 41 events, in published order.
    TGridColorEvent OnGetCellColor;
    TGridColorEvent OnGetCellPrintColor;
    TGridBorderEvent OnGetCellPrintBorder;
    TGridBorderEvent OnGetCellBorder;
    TGridAlignEvent OnGetAlignment;
    TGridFormatEvent OnGetFormat;
    TGridHintEvent OnGridHint;
    TRowChangingEvent OnRowChanging;
    TColChangingEvent OnColChanging;
    TCellChangingEvent OnCellChanging;
    TGridPrintPageEvent OnPrintPage;
    TGridPrintStartEvent OnPrintStart;
    TDoFitToPageEvent OnFitToPage;
    TGridPrintNewPageEvent OnPrintNewPage;
    TGridPrintColumnWidthEvent OnPrintSetColumnWidth;
    TGridPrintRowHeightEvent OnPrintSetRowHeight;
    TAutoInsertRowEvent OnAutoInsertRow;
    TAutoInsertColEvent OnAutoInsertCol;
    TAutoDeleteRowEvent OnAutoDeleteRow;
    TClickSortEvent OnClickSort;
    TCanSortEvent OnCanSort;
    TNodeClickEvent OnExpandNode;
    TNodeClickEvent OnContractNode;
    TCustomCompareEvent OnCustomCompare;
    TRawCompareEvent OnRawCompare;
    TClickCellEvent OnClickCell;
    TClickCellEvent OnRightClickCell;
    TDblClickCellEvent OnDblClickCell;
    TCanEditCellEvent OnCanEditCell;
    TIsFixedCellEvent OnIsFixedCell;
    TIsPasswordCellEvent OnIsPasswordCell;
    TAnchorClickEvent OnAnchorClick;
    TCellValidateEvent OnCellValidate;
    TGetEditorTypeEvent OnGetEditorType;
    TEllipsClickEvent OnEllipsClick;
    TCheckBoxClickEvent OnCheckBoxClick;
    TRadioClickEvent OnRadioClick;
    TComboChangeEvent OnComboChange;
    TSpinClickEvent OnSpinClick;
    TScrollHintEvent OnScrollHint;
    TEndColumnSizeEvent OnEndColumnSize;

    // ---- Printing and preview (ZebGridPrint.cpp). Page lengths are tenths of a millimetre with
    // x to the right from the page's left edge and y upward from its top edge (content has
    // negative y); OnPrintPage draws in that mapping. Columns and rows are display indexes.
    enum TPrintMode { pmPreviewPage, pmPrint, pmCountForPrint, pmCountForPreview };
    // Lays out PrintRange on pages of PrintPageRect and, in the drawing modes, draws the pages
    // PrintFromPage .. PrintToPage on the canvas; TotalPages (-1: not known) numbers them.
    // Returns the pages laid out.
    int PrintPages(vcl::TCanvas& ACanvas, TPrintMode Mode, int TotalPages);
    // Every cell, or a rectangle of cells, on the program's printer (vcl::Printer()) after
    // counting the pages (under a busy cursor) and asking OnPrintStart for the range. A progress
    // dialog names the page printed; its Cancel throws the job away (nothing printed, no PDF
    // file written) and raises EAbort.
    void Print();
    void PrintSelection(const vcl::TGridRect& Range);
    // Draws page PrintFromPage of every cell, or of a rectangle, scaled into DisplayRect of a
    // canvas (the page's top-left corner at the rectangle's); the page laid out is the printer's
    // paper, so the preview shows the pages, bands and breaks the print makes. Returns the pages.
    int PrintPreview(vcl::TCanvas& ACanvas, const vcl::TRect& DisplayRect);
    int PreviewSelection(vcl::TCanvas& ACanvas, const vcl::TRect& DisplayRect, const vcl::TGridRect& Range);
    void SetPreviewPage(int Page);
    // The font Height that gives Points on the page, scaled like the printed cells.
    int PrintFontHeight(int Points) const;
    // The most lines of any cell of the grid, of a row's cells (1 without Multilinecells).
    int MaxCellLines();
    int MaxRowLines(int ARow);
    const vcl::TGridRect& PrintRange() const;
    // The rectangle PrintPages lays out (clamped to the grid's cells).
    void SetPrintRange(const vcl::TGridRect& Range);
    const vcl::TRect& PrintPageRect() const;
    void SetPrintPageRect(const vcl::TRect& Rect);
    double PrintScale() const;
    int PrintedWidth() const;
    int PrintedFirstCol() const;
    int PrintedLastCol() const;
    int PrintPageCount() const;
    int PrintColWidth(int ACol) const;
    // The paper of the program's printer in the print settings' orientation, in tenths of a
    // millimetre: (0, 0, width, height).
    vcl::TRect PrinterPaperRect();
    // Measures for counting and previewing (a canvas at the printer's resolution unless a test
    // gives one with fixed metrics).
    void SetPrintMeasureCanvas(std::unique_ptr<vcl::TCanvas> ACanvas);

private:
    friend class ZebGridPrintRun;
    vcl::TCanvas& printMeasureCanvas();
    struct PrintLayout;
    struct PrintState;
    std::unique_ptr<PrintState> print_;

protected:
    // Every graphic the grid makes comes from here (tests count them).
    virtual std::unique_ptr<TCellGraphic> NewCellGraphic();

    // The size a Tessmark text takes laid out without a width limit.
    virtual void MeasureHTMLCell(const QString& text, int& Width, int& Height);
    // WordWrap changed: the text editor, when it exists, wraps (or not) at once.
    virtual void EditorWordWrapChanged();
    // Each tick of the hover timer: the cursor goes to the data cell under the mouse.
    virtual void HoverTimer();
    // Takes drops while registered (OleDropTarget outside design time).
    virtual void DropTargetChanged(bool registered);
    // Called after a paste with the clipboard origin and the cells written; does nothing here.
    virtual void PasteDone(QPoint Origin, vcl::TGridRect Pasted);

    // Mouse, keyboard and focus (ZebGridInput.cpp).
    void WMKeyDown(vcl::TWMKey& Message) override;
    void KeyUp(vcl::Word& Key, vcl::TShiftState Shift) override;
    void WMLButtonDown(vcl::TWMMouse& Message) override;
    void WMLButtonUp(vcl::TWMMouse& Message) override;
    void WMLButtonDblClk(vcl::TWMMouse& Message) override;
    void WMRButtonDown(vcl::TWMMouse& Message) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void RowHeightsChanged() override;
    void WMSetFocus(QWidget* lostFocus) override;
    void CMCursorChanged() override;
    void CMHintShow(vcl::THintInfo& HintInfo) override;
    // A link the user clicked and the application let through: opened by the desktop when it is
    // an http, https, ftp or mailto link, else refused with a message.
    virtual void OpenAnchor(const QString& Anchor);

    void Loaded() override;
    void CreateWnd() override;
    // The editing cycle.
    bool CanEditShow() override;
    bool SelectCell(int ACol, int ARow) override;
    vcl::TInplaceEdit* CreateEditor() override;
    // Before rows or columns move, vanish or are replaced: an editor control writes its changed
    // value into its own cell and closes, the text editor commits and closes, and the edited cell
    // is validated as when the cursor leaves it. Afterwards the cursor's cell is remembered again.
    void CommitEditorForChange() override;
    void EditorChangeDone() override;
    // The text editor or the shown editor control lies over its cell again.
    void PlaceEditor() override;
    void Click() override;
    void DoEnter() override;
    void DoExit() override;
    void TopLeftChanged() override;
    void Paint() override;
    // Draws one display cell; OnDrawCell gets its real column.
    void DrawCell(int ACol, int ARow, const vcl::TRect& ARect, vcl::TGridDrawState AState) override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    void KeyPress(QChar& Key) override;
    void ColWidthsChanged() override;
    void SizeChanged(int OldColCount, int OldRowCount) override;
    // Moved columns and rows take their real cells, hidden columns and parked rows along.
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void StoreLinesDeleted(bool columns, const vcl::TLineRuns& runs) override;
    void StoreLinesInserted(bool columns, const vcl::TLineRuns& runs) override;
    void WMSize() override;
    void WMTimer(int TimerId) override;
    // Scrolling, wheel, zoom and panning (ZebGridScroll.cpp). event and viewportEvent are the
    // grid's message procedure: they see every key, press and focus change before the base does.
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void WMHScroll(int Code, int Pos) override;
    void WMVScroll(int Code, int Pos) override;
    void WMMouseWheel(vcl::TWMMouseWheel& Message) override;

private:
    friend class ZebCellPainter;
    // Where an editor control lies over a cell (client rectangle of the cell).
    QRect editorControlPlace(QWidget* control, const vcl::TRect& cell) const;
    // The separator lines of the grid's own fixed cells (footers, right columns, OnIsFixedCell).
    void paintFixedLines();
    // The sort direction's glyph, or a drawn triangle, centred at (x, y).
    void drawSortGlyph(vcl::TCanvas& canvas, int x, int y);

    // Holds painting off for a scope (BeginUpdate / EndUpdate, also on exceptions).
    class UpdateGuard {
    public:
        explicit UpdateGuard(TZebStringGrid& grid) : grid_(grid) { grid_.BeginUpdate(); }
        ~UpdateGuard() { grid_.EndUpdate(); }
        UpdateGuard(const UpdateGuard&) = delete;
        UpdateGuard& operator=(const UpdateGuard&) = delete;

    private:
        TZebStringGrid& grid_;
    };
    // Widths are being moved about: the last column is stretched once afterwards, not per step.
    class StretchHold {
    public:
        explicit StretchHold(TZebStringGrid& grid) : grid_(grid), saved_(grid.stretchAllowed_)
        {
            grid_.stretchAllowed_ = false;
        }
        ~StretchHold()
        {
            grid_.stretchAllowed_ = saved_;
            if (saved_)
                grid_.StretchColumns();
        }
        StretchHold(const StretchHold&) = delete;
        StretchHold& operator=(const StretchHold&) = delete;

    private:
        TZebStringGrid& grid_;
        bool saved_;
    };
    // The grid changes its own counts: SizeChanged is not an application's count change.
    class OwnCounts {
    public:
        explicit OwnCounts(TZebStringGrid& grid) : grid_(grid) { ++grid_.ownCounts_; }
        ~OwnCounts() { --grid_.ownCounts_; }
        OwnCounts(const OwnCounts&) = delete;
        OwnCounts& operator=(const OwnCounts&) = delete;

    private:
        TZebStringGrid& grid_;
    };

    // The cell store by real column.
    QString cellText(int realCol, int row) const { return Cells(realCol, row); }
    void setCellText(int realCol, int row, const QString& text) { SetCells(realCol, row, text); }
    // Frees the cell's graphic (only a TCellGraphic; other objects stay).
    void freeCellGraphic(int realCol, int row);
    // Attach: frees a graphic the cell has, stores a fresh one; an empty text becomes " ".
    TCellGraphic* attachGraphic(int realCol, int row);
    // Replace: nothing when a foreign object sits in the slot.
    TCellGraphic* replaceGraphic(int realCol, int row);
    TCellGraphic* anyCellGraphic(int realCol, int row) const;

    // Sorting: one session from the first row moved to the last (scratch rows, the cursor).
    struct SortSession;
    bool sortAsksHandlers() const;
    void sortRowsAsking(int ACol, int Lo, int Hi);
    void sortRowsByKeys(int ACol, int Lo, int Hi);
    void placeRows(int Lo, const std::vector<int>& order);
    // Find: one column walk or row walk from a start cell (display indexes).
    vcl::TPoint findFrom(int startCol, int startRow);

    // Rows in and out of the parked list (real indexes, sorted): one pass each.
    void parkRows(std::vector<int> reals);
    void unparkRows(const std::vector<int>& reals);
    // The shown rows of FromRow..ToRow are parked (the grid keeps one row).
    void parkRange(int FromRow, int ToRow);
    // The parked items take their real indexes from the sorted index again.
    void syncParkedIdx();
    // The application changed ColCount or RowCount: cut columns and rows go from the real ones.
    void countsSetByApplication(int oldColCount, int oldRowCount);
    // Image lists name their cell by real column and row again, after cells moved.
    void relinkImageLists();
    // The graphic in column 0 of a real row, shown or parked (null without one).
    TCellGraphic* nodeGraphic(int realRow) const;
    // The last real row a node covers: its span, or up to the next shown node row.
    int nodeLastRow(int realRow, int span) const;
    // Puts back a fixed-row count that parking rows had to lower.
    void restoreFixedRows();
    // The editors and the leave sequence of their keys.
    friend class TZebInplaceEdit;
    friend class TGridButton;
    friend class TGridCheckBox;
    friend class TGridCombo;
    friend class TGridDatePicker;
    friend class TGridEditBtn;
    friend class TGridSpin;
    friend class TGridUnitEditBtn;
    friend class GridEditorLeave;
    void createEditorControls();
    // The value the shown control would write into the cell.
    QString editorControlValue() const;
    void installFormResize();
    void removeFormResize();
    void formResized();

    bool designing_;
    bool loading_ = false;
    int updateCount_ = 0;
    int nodeRowCount_ = 0;
    bool stretchAllowed_ = true;
    int ownCounts_ = 0;  // inside the grid's own count changes
    long long hideSeq_ = 0;
    int verticalTextFlag_ = 0;
    zebgrid::HiddenLines hiddenCols_;
    std::vector<std::unique_ptr<TGridItem>> hiddenRows_;  // sorted by real row
    zebgrid::HiddenLines hiddenRowIndex_;                 // their real rows, in the same order
    int keptFixedRows_ = 0;
    bool editTextRightAligned_ = false;
    vcl::TCursor defaultCursor_ = vcl::crDefault;
    std::vector<bool> rowSelection_;
    std::vector<int> printColOffsets_;
    QString typedLookup_;
    SortSession* sortSession_ = nullptr;
    struct FindState;  // ZebGridFindState.h
    std::unique_ptr<FindState> find_;
    vcl::THintWindow* hintWindow_ = nullptr;  // a child: freed with the grid
    TZebRichEdit* cellRichEdit_ = nullptr;    // a hidden child
    // Editing state (ZebGridEditState.h).
    struct EditState;
    std::unique_ptr<EditState> edit_;
    // Mouse, keyboard and focus state (ZebGridInput.cpp).
    void radioClick(int ACol, int ARow, int X, int Y);
    bool linkClick(int ACol, int ARow, int X, int Y);
    bool wholeAreaSelect(int ACol, int ARow);
    void dragMarkers(int X, int Y, int ACol, int ARow);
    void endDrag();
    void headerClickSort(int ACol, int ARow, int X);
    void setGridCursor(vcl::TCursor cursor);
    // ColumnMoved's and ColWidthsChanged's part of the gestures.
    void followSortColumn(int FromIndex, int ToIndex);
    void columnWidthsChangedByGesture();
    struct InputState;
    std::unique_ptr<InputState> input_;
    struct FormLink;  // the form whose resizing the grid follows (ZebGrid.cpp)
    std::unique_ptr<FormLink> formLink_;

    // Scrolling, wheel, zoom and panning (ZebGridScroll.cpp).
    static constexpr int kPanTimerId = 999;
    void initScrolling();
    void WndProc(QEvent* e);
    void scrollMessage(bool horizontal, int Code, int Pos);
    void restyleScrollBars();
    void applyScrollStyle();
    void applyScrollColor();
    void applyScrollWidth();
    std::vector<int> zoomedSizes(bool columns, int Delta) const;
    void startPanning(QPoint at);
    void stopPanning();
    void panStep();
    // Paint draws the glyph at the pan origin while panning; the steps repaint its square.
    void drawPanGlyph();
    vcl::TRect panGlyphRect() const;
    struct ScrollState;
    std::unique_ptr<ScrollState> scroll_;

    bool autoNumAlign_ = false;
    bool autoSize_ = false;
    TVAlignment vAlignment_ = vtaTop;
    bool enhTextSize_ = false;
    bool enhRowColMove_ = false;
    bool sortFixedCols_ = false;
    bool sizeWithForm_ = false;
    bool multilinecells_ = false;
    TSortDirection sortDirection_ = sdAscending;
    bool sortFull_ = true;
    bool sortAutoFormat_ = true;
    bool sortShow_ = false;
    bool enableGraphics_ = false;
    int sortColumn_ = 0;
    vcl::TColor hintColor_ = vcl::clYellow;
    vcl::TColor selectionColor_ = vcl::clHighlight;
    vcl::TColor selectionTextColor_ = vcl::clHighlightText;
    bool selectionRectangle_ = false;
    bool selectionRtfKeep_ = false;
    bool hintShowCells_ = false;
    bool oleDropTarget_ = false;
    bool oleDropSource_ = false;
    bool oleDropRtf_ = false;
    std::unique_ptr<TPrintsettings> printSettings_;
    std::unique_ptr<THTMLSettings> htmlSettings_;
    std::unique_ptr<TNavigation> navigation_;
    std::unique_ptr<TColumnSize> columnSize_;
    std::unique_ptr<TCellNode> cellNode_;
    std::unique_ptr<TSizeWhileTyping> sizeWhileTyping_;
    std::unique_ptr<TMouseActions> mouseActions_;
    QPointer<vcl::TImageList> gridImages_;
    TIntelliPan intelliPan_ = ipVertical;
    vcl::TColor urlColor_ = vcl::clBlack;
    bool urlShow_ = false;
    bool urlFull_ = false;
    bool urlEdit_ = false;
    TScrollType scrollType_ = ssNormal;
    vcl::TColor scrollColor_ = vcl::clNone;
    int scrollWidth_ = 0;
    bool scrollProportional_ = false;
    TScrollHintType scrollHints_ = shNone;
    bool oemConvert_ = false;
    int fixedFooters_ = 0;
    int fixedRightCols_ = 0;
    vcl::TFont fixedFont_;
    bool wordWrap_ = false;
    THeaderList columnHeaders_;
    THeaderList rowHeaders_;
    QStringList lookupItems_;
    bool lookup_ = false;
    bool lookupCaseSensitive_ = false;
    bool lookupHistory_ = false;
    vcl::TBitmap sortUpGlyph_;
    vcl::TBitmap sortDownGlyph_;
    std::unique_ptr<TBackGround> backGround_;
    bool hovering_ = false;
    std::unique_ptr<TFilter> filter_;
    bool filterActive_ = false;
    QChar delimiter_ = QChar(0);
    QChar passwordChar_ = QLatin1Char('*');
    QChar tildeQuoting_ = QChar(0);
    bool quoteMultilineClipboard_ = false;
    QString checkedText_ = QStringLiteral("Y");
    QString uncheckedText_ = QStringLiteral("N");
    bool includeFixedCells_ = true;
    int printFromPage_ = 1;
    int printToPage_ = 1;
    bool adaptRotatedPrint_ = false;
    QPoint clipboardOrigin_{-1, -1};
    // Drag and drop: a range as block text (copy and drag), the drag start from a press.
    QString rangeAsText(int Left, int Top, int Right, int Bottom);
    class DragStarter;
    bool dragFromPress(QPoint p);
    QPointer<QObject> dropFilter_;
    DragStarter* dragStarter_ = nullptr;  // a child of the grid once OleDropSource was set
};

}  // namespace zebgrid

// ZebGrid: the grid's settings objects, owned by the grid and set by the application.
//
// Each holds plain values with the constructor's defaults; the few whose writes act on the
// grid (repaint, stretch) keep a reference to it.
#pragma once

#include "grid/ZebGridTypes.h"

#include "platform/vcl/Graphics.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace zebgrid {

// Holds the application's choices for the grid and hands them back through getter and setter
// pairs, many of them generated by macros. Writes take three ways: plain setters only store, so a
// value takes effect when something next reads it; node type, background and column stretch go on
// to act on the grid through a stored pointer; print settings step a counter that a reader can
// compare with an earlier value. The grid pointers are not owned and must stay valid as long as
// such setters are called. Only pointers to the grid are needed here, so this declaration
// suffices.
class TZebStringGrid;

// A plain stored property: Name() and SetName(v).
#define ZEB_PROPERTY(Type, Name, Default)                                                                              \
public:                                                                                                                \
    Type Name() const { return Name##_; }                                                                              \
    void Set##Name(Type value) { Name##_ = value; }                                                                    \
                                                                                                                       \
private:                                                                                                               \
    Type Name##_ = Default;

// Strings pass by const reference both ways, so the getter copies nothing, and a reference kept
// from it shows later writes. Default must be a string literal, because QStringLiteral is applied
// to it.
#define ZEB_STRING_PROPERTY(Name, Default)                                                                             \
public:                                                                                                                \
    const QString& Name() const { return Name##_; }                                                                    \
    void Set##Name(const QString& value) { Name##_ = value; }                                                          \
                                                                                                                       \
private:                                                                                                               \
    QString Name##_ = QStringLiteral(Default);

// Node rows: the look of the node box.
class TCellNode {
public:
    explicit TCellNode(TZebStringGrid* grid) : grid_(grid) {}
    // A copy would carry the same grid pointer and so repaint a grid it does not belong to.
    TCellNode(const TCellNode&) = delete;
    TCellNode& operator=(const TCellNode&) = delete;

    vcl::TColor Color() const { return color_; }
    // Stores without a repaint, unlike SetNodeType; a caller that wants the new colour on screen
    // at once has to repaint the grid itself.
    void SetColor(vcl::TColor value) { color_ = value; }
    TNodeType NodeType() const { return nodeType_; }
    void SetNodeType(TNodeType value);  // repaints the grid when it changes
    vcl::TColor NodeColor() const { return nodeColor_; }
    void SetNodeColor(vcl::TColor value) { nodeColor_ = value; }
    const vcl::TBitmap& ExpandGlyph() const { return expandGlyph_; }
    // Gives the stored bitmap itself, so an edit made through it changes this object without
    // passing SetExpandGlyph.
    vcl::TBitmap& ExpandGlyph() { return expandGlyph_; }
    // The existing bitmap object is filled, not replaced, so references taken earlier from
    // ExpandGlyph() still name the current glyph.
    void SetExpandGlyph(const vcl::TBitmap& value) { expandGlyph_.Assign(value); }
    const vcl::TBitmap& ContractGlyph() const { return contractGlyph_; }
    vcl::TBitmap& ContractGlyph() { return contractGlyph_; }
    void SetContractGlyph(const vcl::TBitmap& value) { contractGlyph_.Assign(value); }

private:
    TZebStringGrid* grid_;
    vcl::TColor color_ = vcl::clSilver;
    TNodeType nodeType_ = cnFlat;
    vcl::TColor nodeColor_ = vcl::clBlack;
    vcl::TBitmap expandGlyph_;
    vcl::TBitmap contractGlyph_;
};

// Rows and columns that grow while the user types.
class TSizeWhileTyping {
    // Expands to Height(), SetHeight(bool) and a private Height_ that starts false. Each use ends
    // in a private section and the next one reopens public, so a member added by hand after it
    // needs its own access label.
    ZEB_PROPERTY(bool, Height, false)
    ZEB_PROPERTY(bool, Width, false)
};

// What the mouse may do.
class TMouseActions {
    // The flags are independent: setting RowSelect leaves DisjunctRowSelect as it was, so code
    // that reads them has to decide how combinations work.
    ZEB_PROPERTY(bool, AllSelect, false)
    ZEB_PROPERTY(bool, ColSelect, false)
    ZEB_PROPERTY(bool, RowSelect, false)
    ZEB_PROPERTY(bool, DirectEdit, false)
    ZEB_PROPERTY(bool, DisjunctRowSelect, false)
    ZEB_PROPERTY(bool, AllColumnSize, false)
    ZEB_PROPERTY(bool, CaretPositioning, false)
};

// Column widths: kept in an INI file, and the last column stretched to the client width.
class TColumnSize {
public:
    explicit TColumnSize(TZebStringGrid* grid) : grid_(grid) {}
    TColumnSize(const TColumnSize&) = delete;
    TColumnSize& operator=(const TColumnSize&) = delete;

    bool Save() const { return save_; }
    // Only records the choice; this call neither reads nor writes the INI file.
    void SetSave(bool value) { save_ = value; }
    // The INI file name.
    const QString& Key() const { return key_; }
    void SetKey(const QString& value) { key_ = value; }
    const QString& Section() const { return section_; }
    void SetSection(const QString& value) { section_ = value; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);  // stores, then stretches the columns

private:
    TZebStringGrid* grid_;
    bool save_ = false;
    QString key_;
    QString section_;
    bool stretch_ = false;
};

// Keyboard navigation, insertion and clipboard behaviour.
class TNavigation {
    // Every switch starts off; only AdvanceDirection and InsertPosition start with a named choice.
    ZEB_PROPERTY(bool, AllowInsertRow, false)
    ZEB_PROPERTY(bool, AllowDeleteRow, false)
    ZEB_PROPERTY(bool, AdvanceOnEnter, false)
    ZEB_PROPERTY(bool, AdvanceInsert, false)
    ZEB_PROPERTY(bool, AutoGotoWhenSorted, false)
    ZEB_PROPERTY(bool, AutoGotoIncremental, false)
    ZEB_PROPERTY(bool, AutoComboDropSize, false)
    ZEB_PROPERTY(TAdvanceDirection, AdvanceDirection, adLeftRight)
    ZEB_PROPERTY(bool, AllowClipboardShortCuts, false)
    ZEB_PROPERTY(bool, AllowSmartClipboard, false)
    ZEB_PROPERTY(bool, AllowRTFClipboard, false)
    ZEB_PROPERTY(bool, AdvanceAuto, false)
    ZEB_PROPERTY(TInsertPosition, InsertPosition, pInsertBefore)
    ZEB_PROPERTY(bool, CursorWalkEditor, false)
    ZEB_PROPERTY(bool, MoveRowOnSort, false)
    ZEB_PROPERTY(bool, ImproveMaskSel, false)
    ZEB_PROPERTY(bool, AlwaysEdit, false)
};

// The HTML export's table.
class THTMLSettings {
    // Numbers and strings are stored as given, without a range check, so code that reads them must
    // cope with a negative size or an empty string.
    ZEB_PROPERTY(int, BorderSize, 1)
    ZEB_PROPERTY(int, CellSpacing, 0)
    ZEB_PROPERTY(bool, SaveColor, true)
    ZEB_PROPERTY(bool, SaveFonts, true)
    ZEB_STRING_PROPERTY(FooterFile, "")
    ZEB_STRING_PROPERTY(HeaderFile, "")
    ZEB_STRING_PROPERTY(TableStyle, "")
    ZEB_STRING_PROPERTY(PrefixTag, "")
    ZEB_STRING_PROPERTY(SuffixTag, "")
    ZEB_PROPERTY(int, Width, 100)
};

// A print setting: a write that changes the value counts as a change of the settings.
#define ZEB_PRINT_PROPERTY(Type, Name, Default)                                                                        \
public:                                                                                                                \
    Type Name() const { return Name##_; }                                                                              \
    void Set##Name(Type value)                                                                                         \
    {                                                                                                                  \
        if (!(Name##_ == value)) {                                                                                     \
            Name##_ = value;                                                                                           \
            ++changes_;                                                                                                \
        }                                                                                                              \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    Type Name##_ = Default;

// Page layout of printing.
class TPrintsettings {
public:
    TPrintsettings()
    {
        // The fonts are handed out for direct editing, which passes no setter here, so their
        // OnChange is what feeds the counter. Code that puts another handler on one of these fonts
        // stops its changes from being counted.
        for (vcl::TFont* font : {&font_, &headerFont_, &footerFont_})
            font->OnChange = [this] { ++changes_; };
    }
    // The font handlers hold this object's address. A copied or moved object could be left with
    // handlers that step the counter of the old one, so the object stays where it was built.
    TPrintsettings(const TPrintsettings&) = delete;
    TPrintsettings& operator=(const TPrintsettings&) = delete;

    const vcl::TFont& Font() const { return font_; }
    vcl::TFont& Font() { return font_; }
    // Adds nothing to the counter itself; a change is counted only through the handler installed
    // in the constructor.
    void SetFont(const vcl::TFont& value) { font_.Assign(value); }
    const vcl::TFont& HeaderFont() const { return headerFont_; }
    vcl::TFont& HeaderFont() { return headerFont_; }
    void SetHeaderFont(const vcl::TFont& value) { headerFont_.Assign(value); }
    const vcl::TFont& FooterFont() const { return footerFont_; }
    vcl::TFont& FooterFont() { return footerFont_; }
    void SetFooterFont(const vcl::TFont& value) { footerFont_.Assign(value); }
    const QStringList& TitleLines() const { return titleLines_; }
    // A QStringList gives no notice when it is edited, so neither edits through this reference nor
    // SetTitleLines step Changes(). A reader that keeps a computed layout needs its own copy of
    // the lines to compare.
    QStringList& TitleLines() { return titleLines_; }
    void SetTitleLines(const QStringList& value) { titleLines_ = value; }
    // Counts the writes that changed a setting or a font (the title lines are compared apart).
    unsigned long long Changes() const { return changes_; }

    // With the counter at 0, SetFooterSize(0) leaves it there, SetFooterSize(12) makes it 1, a
    // second SetFooterSize(12) keeps 1, and SetFooterSize(0) makes it 2. Equal counts therefore
    // mean no setting was changed in between, but different counts do not prove that the values
    // differ. The type used must have an equality operator.
    ZEB_PRINT_PROPERTY(int, FooterSize, 0)
    ZEB_PRINT_PROPERTY(int, HeaderSize, 0)
    ZEB_PRINT_PROPERTY(TPrintPosition, Time, ppNone)
    ZEB_PRINT_PROPERTY(TPrintPosition, Date, ppNone)
    ZEB_PRINT_PROPERTY(QString, DateFormat, QStringLiteral("dd/mm/yyyy"))
    ZEB_PRINT_PROPERTY(TPrintPosition, PageNr, ppNone)
    ZEB_PRINT_PROPERTY(TPrintPosition, Title, ppNone)
    ZEB_PRINT_PROPERTY(QString, TitleText, QStringLiteral(""))
    ZEB_PRINT_PROPERTY(TPrintBorders, Borders, pbNoborder)
    ZEB_PRINT_PROPERTY(vcl::TPenStyle, BorderStyle, vcl::psSolid)
    ZEB_PRINT_PROPERTY(bool, Centered, false)
    ZEB_PRINT_PROPERTY(bool, RepeatFixedRows, false)
    ZEB_PRINT_PROPERTY(bool, RepeatFixedCols, false)
    ZEB_PRINT_PROPERTY(int, LeftSize, 0)
    ZEB_PRINT_PROPERTY(int, RightSize, 0)
    ZEB_PRINT_PROPERTY(int, ColumnSpacing, 0)
    ZEB_PRINT_PROPERTY(int, RowSpacing, 0)
    ZEB_PRINT_PROPERTY(int, TitleSpacing, 0)
    ZEB_PRINT_PROPERTY(TPrinterOrientation, Orientation, poPortrait)
    ZEB_PRINT_PROPERTY(QString, PagePrefix, QStringLiteral(""))
    ZEB_PRINT_PROPERTY(QString, PageSuffix, QStringLiteral(""))
    ZEB_PRINT_PROPERTY(int, FixedWidth, 0)
    ZEB_PRINT_PROPERTY(int, FixedHeight, 0)
    ZEB_PRINT_PROPERTY(bool, UseFixedHeight, false)
    ZEB_PRINT_PROPERTY(bool, UseFixedWidth, false)
    ZEB_PRINT_PROPERTY(TFitToPage, FitToPage, fpNever)
    ZEB_PRINT_PROPERTY(QString, JobName, QStringLiteral(""))
    ZEB_PRINT_PROPERTY(QString, PageNumSep, QStringLiteral("/"))
    ZEB_PRINT_PROPERTY(bool, NoAutoSize, false)
    ZEB_PRINT_PROPERTY(bool, PrintGraphics, false)

private:
    vcl::TFont font_;
    vcl::TFont headerFont_;
    vcl::TFont footerFont_;
    QStringList titleLines_;
    // Only steps upward and is never reset, so a reader should remember the last count and test
    // for inequality, not for zero.
    unsigned long long changes_ = 0;
};

// A bitmap behind the cells, tiled or at a fixed place; every write repaints the grid.
class TBackGround {
public:
    explicit TBackGround(TZebStringGrid* grid) : grid_(grid) {}
    TBackGround(const TBackGround&) = delete;
    TBackGround& operator=(const TBackGround&) = delete;
    // Copies the values (not the grid) and repaints.
    void Assign(const TBackGround& other);

    int Top() const { return top_; }
    void SetTop(int value);
    int Left() const { return left_; }
    void SetLeft(int value);
    TBackGroundDisplay Display() const { return display_; }
    void SetDisplay(TBackGroundDisplay value);
    // Read-only, unlike the glyphs of the node box: the bitmap can be changed only through
    // SetBitmap or Assign, and both repaint.
    const vcl::TBitmap& Bitmap() const { return bitmap_; }
    void SetBitmap(const vcl::TBitmap& value);

private:
    // The common end of every write; a new setter has to call it after storing, so that the
    // repaint sees the new value.
    void changed();
    TZebStringGrid* grid_;
    // Both offsets survive a change of Display, so switching to tiling and back finds the earlier
    // place again.
    int top_ = 0;
    int left_ = 0;
    TBackGroundDisplay display_ = bdTile;
    vcl::TBitmap bitmap_;
};

// One filter condition: a MatchCondition pattern on a real column.
class TFilterData {
    // The column is a signed 16-bit number, so 32767 is the highest index a condition can name. A
    // new condition starts on column 0 with an empty pattern.
    ZEB_PROPERTY(std::int16_t, Column, 0)
    ZEB_STRING_PROPERTY(Condition, "")
};

// The conditions a row must all meet while the grid's FilterActive is on.
class TFilter {
public:
    explicit TFilter(TZebStringGrid* grid) : grid_(grid) {}
    TFilter(const TFilter&) = delete;
    TFilter& operator=(const TFilter&) = delete;

    int Count() const { return int(items_.size()); }
    // Valid from 0 to Count() - 1: with three conditions, 2 is the last and 3 throws, as does any
    // index when the filter is empty.
    TFilterData& Items(int Index);
    const TFilterData& Items(int Index) const;
    // Appends a default condition and returns it for the caller to fill in; its index is Count() -
    // 1 after the call.
    TFilterData& Add();
    // Later conditions move down by one: after Delete(0) on three, the old 1 and 2 are 0 and 1.
    // Remove several from the highest index down.
    void Delete(int Index);
    // Ends every reference obtained from Items or Add.
    void Clear() { items_.clear(); }
    TZebStringGrid* GetOwner() const { return grid_; }

private:
    // Kept only for GetOwner; adding, deleting or clearing conditions does not notify the grid.
    TZebStringGrid* grid_;
    // Each condition is its own heap object, so a reference from Add or Items stays valid while
    // the vector grows or other conditions are deleted.
    std::vector<std::unique_ptr<TFilterData>> items_;
};

#undef ZEB_PROPERTY
#undef ZEB_STRING_PROPERTY

}  // namespace zebgrid

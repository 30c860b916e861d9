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

class TZebStringGrid;

// A plain stored property: Name() and SetName(v).
#define ZEB_PROPERTY(Type, Name, Default)              \
public:                                                \
    Type Name() const { return Name##_; }              \
    void Set##Name(Type value) { Name##_ = value; }    \
                                                       \
private:                                               \
    Type Name##_ = Default;

#define ZEB_STRING_PROPERTY(Name, Default)                          \
public:                                                             \
    const QString& Name() const { return Name##_; }                 \
    void Set##Name(const QString& value) { Name##_ = value; }       \
                                                                    \
private:                                                            \
    QString Name##_ = QStringLiteral(Default);

// Node rows: the look of the node box.
class TCellNode {
public:
    explicit TCellNode(TZebStringGrid* grid) : grid_(grid) {}
    TCellNode(const TCellNode&) = delete;
    TCellNode& operator=(const TCellNode&) = delete;

    vcl::TColor Color() const { return Color_; }
    void SetColor(vcl::TColor value) { Color_ = value; }
    TNodeType NodeType() const { return NodeType_; }
    void SetNodeType(TNodeType value);  // repaints the grid when it changes
    vcl::TColor NodeColor() const { return NodeColor_; }
    void SetNodeColor(vcl::TColor value) { NodeColor_ = value; }
    const vcl::TBitmap& ExpandGlyph() const { return ExpandGlyph_; }
    vcl::TBitmap& ExpandGlyph() { return ExpandGlyph_; }
    void SetExpandGlyph(const vcl::TBitmap& value) { ExpandGlyph_.Assign(value); }
    const vcl::TBitmap& ContractGlyph() const { return ContractGlyph_; }
    vcl::TBitmap& ContractGlyph() { return ContractGlyph_; }
    void SetContractGlyph(const vcl::TBitmap& value) { ContractGlyph_.Assign(value); }

private:
    TZebStringGrid* grid_;
    vcl::TColor Color_ = vcl::clSilver;
    TNodeType NodeType_ = cnFlat;
    vcl::TColor NodeColor_ = vcl::clBlack;
    vcl::TBitmap ExpandGlyph_;
    vcl::TBitmap ContractGlyph_;
};

// Rows and columns that grow while the user types.
class TSizeWhileTyping {
    ZEB_PROPERTY(bool, Height, false)
    ZEB_PROPERTY(bool, Width, false)
};

// What the mouse may do.
class TMouseActions {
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

    bool Save() const { return Save_; }
    void SetSave(bool value) { Save_ = value; }
    // The INI file name.
    const QString& Key() const { return Key_; }
    void SetKey(const QString& value) { Key_ = value; }
    const QString& Section() const { return Section_; }
    void SetSection(const QString& value) { Section_ = value; }
    bool Stretch() const { return Stretch_; }
    void SetStretch(bool value);  // stores, then stretches the columns

private:
    TZebStringGrid* grid_;
    bool Save_ = false;
    QString Key_;
    QString Section_;
    bool Stretch_ = false;
};

// Keyboard navigation, insertion and clipboard behaviour.
class TNavigation {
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
        for (vcl::TFont* font : {&Font_, &HeaderFont_, &FooterFont_})
            font->OnChange = [this] { ++changes_; };
    }
    TPrintsettings(const TPrintsettings&) = delete;
    TPrintsettings& operator=(const TPrintsettings&) = delete;

    const vcl::TFont& Font() const { return Font_; }
    vcl::TFont& Font() { return Font_; }
    void SetFont(const vcl::TFont& value) { Font_.Assign(value); }
    const vcl::TFont& HeaderFont() const { return HeaderFont_; }
    vcl::TFont& HeaderFont() { return HeaderFont_; }
    void SetHeaderFont(const vcl::TFont& value) { HeaderFont_.Assign(value); }
    const vcl::TFont& FooterFont() const { return FooterFont_; }
    vcl::TFont& FooterFont() { return FooterFont_; }
    void SetFooterFont(const vcl::TFont& value) { FooterFont_.Assign(value); }
    const QStringList& TitleLines() const { return TitleLines_; }
    QStringList& TitleLines() { return TitleLines_; }
    void SetTitleLines(const QStringList& value) { TitleLines_ = value; }
    // Counts the writes that changed a setting or a font (the title lines are compared apart).
    unsigned long long Changes() const { return changes_; }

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
    vcl::TFont Font_;
    vcl::TFont HeaderFont_;
    vcl::TFont FooterFont_;
    QStringList TitleLines_;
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

    int Top() const { return Top_; }
    void SetTop(int value);
    int Left() const { return Left_; }
    void SetLeft(int value);
    TBackGroundDisplay Display() const { return Display_; }
    void SetDisplay(TBackGroundDisplay value);
    const vcl::TBitmap& Bitmap() const { return Bitmap_; }
    void SetBitmap(const vcl::TBitmap& value);

private:
    void changed();
    TZebStringGrid* grid_;
    int Top_ = 0;
    int Left_ = 0;
    TBackGroundDisplay Display_ = bdTile;
    vcl::TBitmap Bitmap_;
};

// One filter condition: a MatchCondition pattern on a real column.
class TFilterData {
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
    TFilterData& Items(int Index);
    const TFilterData& Items(int Index) const;
    TFilterData& Add();
    void Delete(int Index);
    void Clear() { items_.clear(); }
    TZebStringGrid* GetOwner() const { return grid_; }

private:
    TZebStringGrid* grid_;
    std::vector<std::unique_ptr<TFilterData>> items_;
};

#undef ZEB_PROPERTY
#undef ZEB_STRING_PROPERTY

}  // namespace zebgrid

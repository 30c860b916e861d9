// ZebGrid: the grid's enumerations, its exception class and the per-cell graphic.
#pragma once

#include "grid/ZebObj.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Types.h"

#include <QStringList>
#include <cstdint>
#include <memory>

namespace vcl {
class TBitmap;
class TIcon;
class TPicture;
}  // namespace vcl

namespace zebgrid {

// The grid's own failures: a message only.
class EZebGridError : public rtl::Exception {
public:
    using Exception::Exception;
};

enum TVAlignment : std::uint8_t { vtaCenter, vtaTop, vtaBottom };
enum TSortDirection : std::uint8_t { sdAscending, sdDescending };
enum TNodeType : std::uint8_t { cnFlat, cn3D, cnGlyph };
enum TIntelliPan : std::uint8_t { ipVertical, ipHorizontal, ipBoth };
enum TScrollType : std::uint8_t { ssNormal, ssFlat, ssEncarta };
enum TScrollHintType : std::uint8_t { shNone, shVertical, shHorizontal, shBoth };
enum TAdvanceDirection : std::uint8_t { adLeftRight, adTopBottom };
enum TInsertPosition : std::uint8_t { pInsertBefore, pInsertAfter };
enum TPrintPosition : std::uint8_t {
    ppNone,
    ppTopLeft,
    ppTopRight,
    ppTopCenter,
    ppBottomLeft,
    ppBottomRight,
    ppBottomCenter
};
enum TPrintBorders : std::uint8_t {
    pbNoborder,
    pbSingle,
    pbDouble,
    pbVertical,
    pbHorizontal,
    pbAround,
    pbAroundVertical,
    pbAroundHorizontal,
    pbCustom
};
enum TFitToPage : std::uint8_t { fpNever, fpGrow, fpShrink, fpAlways, fpCustom };
enum TBackGroundDisplay : std::uint8_t { bdTile, bdFixed };
enum TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };

// The editor a cell is edited with (chosen by OnGetEditorType).
enum TEditorType : std::uint8_t {
    etText,
    etSpin,
    etDropDown,
    etDropDownList,
    etEllipsis,
    etCheckBox,
    etDate,
    etDateUpDown,
    etTime,
    etButton,
    etNone,
    etDigits,
    etDecimal,
    etCapitals,
    etTitleCase,
    etPassword,
    etUnitEdit,
    etLowerCase,
    etUpperCase
};

// How two cell texts are compared when sorting (answered by OnGetFormat).
enum TSortStyle : std::uint8_t {
    sfAuto,
    sfText,
    sfNumber,
    sfDate,
    sfTextNoCase,
    sfTextCase,
    sfDateDMY,
    sfDateMDY,
    sfCompareEvent,
    sfNumberGrouped,
    sfLocaleText,
    sfLocaleTextNoCase,
    sfRowCompareEvent,
    sfHTMLText
};

// How a search compares and walks (one byte: bit n is member n).
enum TGridFindOption : std::uint8_t {
    foCaseSensitive,
    foWholeCell,
    foConditions,
    foRowWise,
    foCurrentRow,
    foCurrentCol,
    foIncludeFixed,
    foGotoCell
};
using TGridFindOptions = vcl::TSet<TGridFindOption>;

// The edges of a cell ruled by the border events.
enum TCellBorder : std::uint8_t { cbTop, cbLeft, cbRight, cbBottom };
using TCellBorders = vcl::TSet<TCellBorder>;

// The graphic kinds a cell can carry; 10 is the answer for "none".
namespace cellgraphic {
enum Kind : std::uint8_t {
    Bitmap = 0,
    Icon = 1,
    ImageIndex = 3,
    CheckBox = 4,
    DataCheckBox = 5,
    RotatedText = 6,
    DataImage = 7,
    Node = 8,
    RadioGroup = 9,
    None = 10,
    ImageList = 11,
    Picture = 12
};
}

// Where a cell's graphic sits: HAlign across the cell, VAlign down it (the values of the
// grid's Add... calls). Painting, printing and measuring all place a graphic by these.
namespace graphicalign {
enum Horizontal : std::uint8_t { Left = 0, Right = 1, HCenter = 2, BeforeText = 3, AfterText = 4 };
enum Vertical : std::uint8_t { Top = 0, Bottom = 1, VCenter = 2, BelowText = 3, AboveText = 4 };
}  // namespace graphicalign

// One cell's graphic, owned by the grid through the cell's object slot. The bitmap, icon,
// picture and captions it shows belong to the caller, who keeps them alive while the cell
// shows them; only the image-index list of an image-list cell is the graphic's own.
class TCellGraphic : public vcl::TObject {
public:
    TCellGraphic() = default;
    ~TCellGraphic() override;

    std::uint8_t Kind = cellgraphic::Bitmap;
    vcl::TBitmap* Bitmap = nullptr;            // kind 0
    std::unique_ptr<TIntList> ImageList;       // kind 11
    const QStringList* Captions = nullptr;     // kind 9: one radio button each
    vcl::TPicture* Picture = nullptr;          // kind 12
    vcl::TIcon* Icon = nullptr;                // kind 1
    std::uint8_t VAlign = graphicalign::Top;   // a graphicalign::Vertical
    std::uint8_t HAlign = graphicalign::Left;  // a graphicalign::Horizontal
    // Image index (kind 3), index offset (kind 7), span (kind 8), selected button or -1 (kind 9).
    std::int32_t Index = 0;
    bool Transparent = false;  // kind 0: the first pixel's colour is transparent
    // Checked (kind 4), contracted (kind 8), laid out horizontally (kinds 9 and 11).
    bool State = false;
    std::int16_t Angle = 0;  // kind 6: degrees, 0 .. 360
};

}  // namespace zebgrid

// ZebGrid: the graphic a cell can carry, its attach and replace rules and its queries.
#include "grid/ZebGrid.h"

#include "platform/vcl/ImgList.h"

namespace zebgrid {

// Gives cells a graphic by storing a TCellGraphic in the cell's object slot, and answers questions
// about it. The Add methods get a new graphic from attachGraphic, which takes over whatever the
// slot held, or from replaceGraphic, which refuses a slot holding a foreign object; then they set
// Kind and the fields that kind uses. The public queries go through GetCellGraphic, so with
// enableGraphics_ off they answer as if the cell had none, though the object stays in its slot.
// Columns here are real indexes and rows are display indexes.
TCellGraphic::~TCellGraphic() = default;

std::unique_ptr<TCellGraphic> TZebStringGrid::NewCellGraphic() { return std::make_unique<TCellGraphic>(); }

// Ignores enableGraphics_. The cast gives null both for an empty slot and for an object of another
// class.
TCellGraphic* TZebStringGrid::anyCellGraphic(int realCol, int row) const
{
    return dynamic_cast<TCellGraphic*>(Objects(realCol, row));
}

// Clears the slot only when it holds a graphic, so an application's own object stays. Works with
// graphics switched off too.
void TZebStringGrid::freeCellGraphic(int realCol, int row)
{
    if (anyCellGraphic(realCol, row))
        SetObjects(realCol, row, nullptr);
}

TCellGraphic* TZebStringGrid::attachGraphic(int realCol, int row)
{
    // The slot owns what it holds, so a previous graphic (seen or not while EnableGraphics is
    // off) or a foreign object is released when the new graphic takes its place.
    if (cellText(realCol, row).isEmpty())
        setCellText(realCol, row, QStringLiteral(" "));
    std::unique_ptr<TCellGraphic> graphic = NewCellGraphic();
    // The raw pointer is taken before the move empties the unique_ptr; it is valid only as long as
    // the slot keeps this graphic.
    TCellGraphic* result = graphic.get();
    SetOwnedObject(realCol, row, std::move(graphic));
    return result;
}

// Unlike attachGraphic, leaves the cell text alone and returns null, with nothing changed, when a
// foreign object is present. An existing graphic is exchanged for a new one, so none of its
// settings carry over.
TCellGraphic* TZebStringGrid::replaceGraphic(int realCol, int row)
{
    vcl::TObject* present = Objects(realCol, row);
    if (present && !dynamic_cast<TCellGraphic*>(present))
        return nullptr;
    std::unique_ptr<TCellGraphic> graphic = NewCellGraphic();
    TCellGraphic* result = graphic.get();
    SetOwnedObject(realCol, row, std::move(graphic));
    return result;
}

TCellGraphic* TZebStringGrid::CreateCellGraphic(int ACol, int ARow) { return attachGraphic(ACol, ARow); }

TCellGraphic* TZebStringGrid::GetCellGraphic(int ACol, int ARow) const
{
    return enableGraphics_ ? anyCellGraphic(ACol, ARow) : nullptr;
}

std::uint8_t TZebStringGrid::GetCellGraphicKind(int ACol, int ARow) const
{
    const TCellGraphic* graphic = GetCellGraphic(ACol, ARow);
    return graphic ? graphic->Kind : std::uint8_t(cellgraphic::None);
}

// The list still belongs to the graphic; the pointer must not be kept past the graphic's
// replacement or removal.
TIntList* TZebStringGrid::GetCellImageList(int ACol, int ARow) const
{
    const TCellGraphic* graphic = GetCellGraphic(ACol, ARow);
    return graphic && graphic->Kind == cellgraphic::ImageList ? graphic->ImageList.get() : nullptr;
}

void TZebStringGrid::AddCellBitmap(int ACol, int ARow, vcl::TBitmap* ABitmap, bool Transparent, std::uint8_t HAlign,
                                   std::uint8_t VAlign)
{
    TCellGraphic* graphic = attachGraphic(ACol, ARow);
    graphic->Kind = cellgraphic::Bitmap;
    graphic->Bitmap = ABitmap;
    graphic->Transparent = Transparent;
    graphic->HAlign = HAlign;
    graphic->VAlign = VAlign;
}

void TZebStringGrid::AddCellIcon(int ACol, int ARow, vcl::TIcon* AIcon, std::uint8_t HAlign, std::uint8_t VAlign)
{
    TCellGraphic* graphic = attachGraphic(ACol, ARow);
    graphic->Kind = cellgraphic::Icon;
    graphic->Icon = AIcon;
    graphic->HAlign = HAlign;
    graphic->VAlign = VAlign;
}

void TZebStringGrid::AddCellCheckBox(int ACol, int ARow, bool State, bool Data)
{
    TCellGraphic* graphic = attachGraphic(ACol, ARow);
    graphic->Kind = Data ? cellgraphic::DataCheckBox : cellgraphic::CheckBox;
    graphic->State = State;
    graphic->HAlign = graphicalign::BeforeText;
    // The grid's vertical alignment is copied once, here; the graphic keeps this value if
    // vAlignment_ changes later.
    switch (vAlignment_) {
    case vtaCenter: graphic->VAlign = graphicalign::VCenter; break;
    case vtaTop: graphic->VAlign = graphicalign::Top; break;
    case vtaBottom: graphic->VAlign = graphicalign::Bottom; break;
    }
}

void TZebStringGrid::AddCellImageList(int ACol, int ARow, int Orientation, std::uint8_t HAlign, std::uint8_t VAlign)
{
    if (!gridImages_)
        return;
    // A null result means a foreign object holds the cell, and the call ends without touching it.
    TCellGraphic* graphic = replaceGraphic(ACol, ARow);
    if (!graphic)
        return;
    graphic->Kind = cellgraphic::ImageList;
    // State means something different for each kind: here true lays the images side by side, for a
    // check box it is the tick, and for a node it means folded.
    graphic->State = Orientation == 0;
    graphic->HAlign = HAlign;
    graphic->VAlign = VAlign;
    // The list carries its own cell position, with the row as a real index, so hiding rows above
    // does not make it wrong. Moves and count changes renumber it through relinkImageLists.
    graphic->ImageList = std::make_unique<TIntList>(ACol, RowToReal(ARow));
    graphic->ImageList->OnChange = [this](TIntList* Sender, int col, int row) { RepaintCell(Sender, col, row); };
}

void TZebStringGrid::AddCellImageIndex(int ACol, int ARow, int AIndex, std::uint8_t HAlign, std::uint8_t VAlign)
{
    if (!gridImages_)
        return;
    TCellGraphic* graphic = replaceGraphic(ACol, ARow);
    if (!graphic)
        return;
    graphic->Kind = cellgraphic::ImageIndex;
    graphic->Index = AIndex;
    graphic->HAlign = HAlign;
    graphic->VAlign = VAlign;
}

void TZebStringGrid::AddRotatedText(int ACol, int ARow, std::int16_t Angle, const QString& AText)
{
    if (!enableGraphics_)
        return;
    if (cellText(ACol, ARow).isEmpty())
        setCellText(ACol, ARow, QString());
    TCellGraphic* graphic = replaceGraphic(ACol, ARow);
    if (!graphic)
        return;
    // Widened to int and brought into 0 to 360 by whole turns: -90 becomes 270 and 450 becomes 90,
    // while 360 itself stays.
    int angle = Angle;
    while (angle < 0)
        angle += 360;
    while (angle > 360)
        angle -= 360;
    graphic->Kind = cellgraphic::RotatedText;
    graphic->Angle = std::int16_t(angle);
    // The text is written only once the graphic is in place, so a refused cell keeps its old text.
    setCellText(ACol, ARow, AText);
}

bool TZebStringGrid::IsCheckBoxCell(int ACol, int ARow) const
{
    const std::uint8_t kind = GetCellGraphicKind(ACol, ARow);
    return kind == cellgraphic::CheckBox || kind == cellgraphic::DataCheckBox;
}

bool TZebStringGrid::IsToggleCell(int ACol, int ARow) const
{
    return IsCheckBoxCell(ACol, ARow) || IsRadioCell(ACol, ARow);
}

bool TZebStringGrid::IsRadioCell(int ACol, int ARow) const
{
    return GetCellGraphicKind(ACol, ARow) == cellgraphic::RadioGroup;
}

// Returns false for anything but a check box and then leaves State as the caller set it. A plain
// box keeps its state in the graphic; a data box is checked exactly when the cell text equals
// checkedText_.
bool TZebStringGrid::GetCheckBoxState(int ACol, int ARow, bool& State) const
{
    const TCellGraphic* graphic = GetCellGraphic(ACol, ARow);
    if (!graphic)
        return false;
    if (graphic->Kind == cellgraphic::CheckBox) {
        State = graphic->State;
        return true;
    }
    if (graphic->Kind == cellgraphic::DataCheckBox) {
        State = cellText(ACol, ARow) == checkedText_;
        return true;
    }
    return false;
}

bool TZebStringGrid::ToggleCheckBox(int ACol, int ARow, bool AskEvent)
{
    TCellGraphic* graphic = GetCellGraphic(ACol, ARow);
    if (!graphic || (graphic->Kind != cellgraphic::CheckBox && graphic->Kind != cellgraphic::DataCheckBox))
        return false;
    // The handler gets the row before the column. canedit starts true, so a handler that does not
    // touch it allows the change; a refusal returns false with the cell unchanged.
    if (AskEvent && OnCanEditCell) {
        bool canedit = true;
        OnCanEditCell(this, ARow, ACol, canedit);
        if (!canedit)
            return false;
    }
    // A data box toggles through its text: anything other than checkedText_, even a lone space,
    // counts as unchecked and becomes checkedText_.
    if (graphic->Kind == cellgraphic::CheckBox)
        graphic->State = !graphic->State;
    else
        setCellText(ACol, ARow, cellText(ACol, ARow) != checkedText_ ? checkedText_ : uncheckedText_);
    // Drawn again at once: the cell is invalidated and painted with the focus look.
    InvalidateCell(ColToDisplay(ACol), ARow);
    return true;
}

bool TZebStringGrid::GetRotatedAngle(int ACol, int ARow, int& Angle) const
{
    const TCellGraphic* graphic = GetCellGraphic(ACol, ARow);
    if (!graphic || graphic->Kind != cellgraphic::RotatedText)
        return false;
    Angle = graphic->Angle;
    return true;
}

// Reports the room the graphic needs. Kinds without a case, such as rotated text and nodes, stay
// at 0 by 0.
void TZebStringGrid::GetCellGraphicSize(int ACol, int ARow, int& Width, int& Height) const
{
    Width = 0;
    Height = 0;
    const TCellGraphic* graphic = GetCellGraphic(ACol, ARow);
    if (!graphic)
        return;
    // Bitmaps, icons and indexed images claim width only when they stand beside the text or the
    // cell has no text; otherwise only their height counts. A single space is text here.
    const bool beside = graphic->HAlign == graphicalign::BeforeText || graphic->HAlign == graphicalign::AfterText ||
                        cellText(ACol, ARow).isEmpty();
    const int imageWidth = gridImages_ ? gridImages_->Width() : 0;
    const int imageHeight = gridImages_ ? gridImages_->Height() : 0;
    switch (graphic->Kind) {
    case cellgraphic::Bitmap:
        if (graphic->Bitmap) {
            Width = beside ? graphic->Bitmap->Width() : 0;
            Height = graphic->Bitmap->Height();
        }
        break;
    case cellgraphic::Icon:
        if (graphic->Icon) {
            Width = beside ? graphic->Icon->Width() : 0;
            Height = graphic->Icon->Height();
        }
        break;
    case cellgraphic::ImageIndex:
        Width = beside ? imageWidth : 0;
        Height = imageHeight;
        break;
    case cellgraphic::CheckBox:
    case cellgraphic::DataCheckBox:
        Width = 15;
        Height = 15;
        break;
    case cellgraphic::ImageList: {
        const int images = graphic->ImageList ? graphic->ImageList->Count() : 0;
        // Three 16 by 16 images take 48 by 16 in a row, or 16 by 48 stacked. With no image list on
        // the grid both sizes are 0.
        Width = graphic->State ? images * imageWidth : imageWidth;
        Height = graphic->State ? imageHeight : images * imageHeight;
        break;
    }
    case cellgraphic::Picture:
        if (graphic->Picture) {
            Width = graphic->Picture->Width();
            Height = graphic->Picture->Height();
        }
        break;
    default: break;
    }
}

}  // namespace zebgrid

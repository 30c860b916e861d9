// ZebGrid: construction and destruction, the column-width file, stretching, update counting
// and the shared fixed-cell, password and edit-permission queries.
#include "grid/ZebGrid.h"

#include "grid/ZebGridEditState.h"
#include "grid/ZebGridFindState.h"
#include "grid/ZebGridInputState.h"
#include "grid/ZebGridPrintState.h"
#include "grid/ZebGridScrollState.h"
#include "grid/ZebRichEdit.h"
#include "grid/ZebUtil.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/TextCodec.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"

#include <QBuffer>

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace zebgrid {

namespace {
// The drag-and-drop RTF flag: one for every grid of the program.
bool g_oleDropRTF = true;

// Widths taken from the column-width file; anything else in it is ignored.
constexpr int kMaxStoredColumnWidth = 16384;
constexpr int kHoverTimer = 111;
}  // namespace

namespace {

// The grid's own cursors: 8009 link hand, 8010 row select, 8011 column select, 8012 select all.
// Drawn once: a black arrow with a white rim pointing the way the selection goes.
QCursor ArrowCursor(qreal angle)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(16, 16);
    painter.rotate(angle);
    const QPointF arrow[] = {{10, 0}, {0, -7}, {0, -3}, {-9, -3}, {-9, 3}, {0, 3}, {0, 7}};
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow, 7);
    painter.end();
    return QCursor(pixmap, 16 + int(10 * std::cos(angle * M_PI / 180)), 16 + int(10 * std::sin(angle * M_PI / 180)));
}

void RegisterGridCursors()
{
    if (vcl::IsCursorRegistered(8009))
        return;
    vcl::RegisterCursor(8009, QCursor(Qt::PointingHandCursor));
    vcl::RegisterCursor(8010, ArrowCursor(0));   // points right, along the row
    vcl::RegisterCursor(8011, ArrowCursor(90));  // points down the column
    vcl::RegisterCursor(8012, ArrowCursor(45));  // into the grid
}

}  // namespace

QStringList TGridItem::Items() const
{
    QStringList items;
    for (int c = 0; c < cells_.Count(); ++c)
        items << cells_.Text(c);
    return items;
}

vcl::TObject* TGridItem::Objects(int RealCol) const { return cells_.Object(RealCol); }

TZebStringGrid::TZebStringGrid(QWidget* AOwner, bool designing)
    : vcl::TStringGrid(AOwner), print_(std::make_unique<PrintState>()), designing_(designing), printColOffsets_(256, 0),
      find_(std::make_unique<FindState>()), edit_(std::make_unique<EditState>()),
      input_(std::make_unique<InputState>()), formLink_(std::make_unique<FormLink>()),
      scroll_(std::make_unique<ScrollState>())
{
    // Steps of construction: settings objects; lists, fonts and glyphs; defaults; form-resize
    // chaining (not while designing); default row height. Editors, markers, the rich edit and
    // the drop target belong to the editing, input, painting and drag-and-drop code.
    printSettings_ = std::make_unique<TPrintsettings>();
    htmlSettings_ = std::make_unique<THTMLSettings>();
    navigation_ = std::make_unique<TNavigation>();
    columnSize_ = std::make_unique<TColumnSize>(this);
    cellNode_ = std::make_unique<TCellNode>(this);
    sizeWhileTyping_ = std::make_unique<TSizeWhileTyping>();
    mouseActions_ = std::make_unique<TMouseActions>();
    columnHeaders_.OnChange = [this] { ApplyColumnHeaders(); };
    fixedFont_.OnChange = [this] { Repaint(); };
    rowHeaders_.OnChange = [this] { ApplyRowHeaders(); };
    backGround_ = std::make_unique<TBackGround>(this);
    hintWindow_ = new vcl::THintWindow(this);
    cellRichEdit_ = new TZebRichEdit(this);
    cellRichEdit_->setFrameShape(QFrame::NoFrame);
    cellRichEdit_->setGeometry(0, 0, 0, 0);
    cellRichEdit_->hide();
    filter_ = std::make_unique<TFilter>(this);
    SetAutoSize(false);
    SetDesigning(designing);
    RegisterGridCursors();
    initScrolling();
    scrollWidth_ = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    installFormResize();
    SetDefaultRowHeight(21);
    if (!designing)
        createEditorControls();
}

TZebStringGrid::~TZebStringGrid()
{
    // Steps of destruction: leave the form's resize chain; stop the hover timer; save the
    // column widths; empty every cell and free its graphic; parked rows go with their items.
    removeFormResize();
    if (!designing_ && hovering_)
        KillTimer(kHoverTimer);
    if (columnSize_->Save())
        SaveColumnWidths();
    edit_->gridGoing = true;
    ClearCells();
    hiddenRows_.clear();
    SetCursor(defaultCursor_);
}

int TZebStringGrid::VersionNumber() const { return (86 << 16) | 1; }
QString TZebStringGrid::VersionText() const { return QStringLiteral("1.86, Nov 22 1999"); }

void TZebStringGrid::Loaded()
{
    vcl::TStringGrid::Loaded();
    defaultCursor_ = Cursor();
    ApplyColumnHeaders();
    ApplyRowHeaders();
}

void TZebStringGrid::CreateWnd()
{
    vcl::TStringGrid::CreateWnd();
    if (columnSize_->Save())
        LoadColumnWidths();
}

vcl::TImageList* TZebStringGrid::GridImages() const { return gridImages_.data(); }

void TZebStringGrid::SetGridImages(vcl::TImageList* v)
{
    if (gridImages_.data() != v)
        gridImages_ = v;
}

// ---- Column-width file

void TZebStringGrid::SaveColumnWidths()
{
    if (designing_ || columnSize_->Key().isEmpty() || columnSize_->Section().isEmpty())
        return;
    // Like the profile calls it stands for, a write that fails is not reported (and this also
    // runs in the destructor, which must not throw).
    try {
        rtl::TIniFile file(vcl::EncodeName(columnSize_->Key()).toStdString());
        const std::string section = columnSize_->Section().toStdString();
        for (int n = 0; n < ColCount(); ++n)
            file.WriteInteger(section, "col" + std::to_string(n), ColWidths(n));
    } catch (const rtl::Exception&) {
    }
}

void TZebStringGrid::LoadColumnWidths()
{
    if (designing_ || columnSize_->Key().isEmpty() || columnSize_->Section().isEmpty())
        return;
    const rtl::TIniFile file(vcl::EncodeName(columnSize_->Key()).toStdString());
    const std::string section = columnSize_->Section().toStdString();
    for (int n = 0; n < ColCount(); ++n) {
        const int width = file.ReadInteger(section, "col" + std::to_string(n), -1);
        if (width >= 0 && width <= kMaxStoredColumnWidth)
            SetColWidths(n, width);
    }
}

// ---- Stretching

void TZebStringGrid::StretchColumns()
{
    if (ColCount() == 0 || !columnSize_->Stretch())
        return;
    stretchAllowed_ = false;
    const int client = ClientWidth();
    if (ColCount() == 1) {
        SetColWidths(0, client);
    } else {
        int sum = 0;
        for (int i = 0; i < ColCount() - 1; ++i)
            sum += ColWidths(i) + GridLineWidth();
        if (sum < client)
            SetColWidths(ColCount() - 1, client - sum - 1);
    }
    stretchAllowed_ = true;
}

void TZebStringGrid::ColWidthsChanged()
{
    vcl::TStringGrid::ColWidthsChanged();
    if (stretchAllowed_ && columnSize_->Stretch())
        StretchColumns();
    // Columns that narrowed while scrolled to the end would leave a blank beside the last one.
    SetLeftCol(LeftCol());
    columnWidthsChangedByGesture();
}

void TZebStringGrid::SizeChanged(int OldColCount, int OldRowCount)
{
    if (ownCounts_ == 0)
        countsSetByApplication(OldColCount, OldRowCount);
    vcl::TStringGrid::SizeChanged(OldColCount, OldRowCount);
    if (stretchAllowed_ && columnSize_->Stretch())
        StretchColumns();
}

void TZebStringGrid::WMSize()
{
    vcl::TStringGrid::WMSize();
    if (stretchAllowed_)
        StretchColumns();
}

// ---- Form-resize chaining

// The form the grid follows and its size when the grid last followed it.
struct TZebStringGrid::FormLink {
    QPointer<vcl::TForm> form;
    vcl::TForm::ListenerId listener = 0;
    int width = 0;
    int height = 0;
};

void TZebStringGrid::installFormResize()
{
    // Only a grid placed directly on a form follows it; the form keeps its listeners in
    // order, so grids leave the chain in any order without breaking it.
    if (designing_)
        return;
    vcl::TForm* form = qobject_cast<vcl::TForm*>(parentWidget());
    if (!form)
        return;
    formLink_->form = form;
    formLink_->width = form->Width();
    formLink_->height = form->Height();
    formLink_->listener = form->AddResizeListener([this](QObject*) { formResized(); });
}

void TZebStringGrid::removeFormResize()
{
    if (formLink_->form && formLink_->listener)
        formLink_->form->RemoveResizeListener(formLink_->listener);
    formLink_->listener = 0;
}

void TZebStringGrid::formResized()
{
    if (designing_ || !formLink_->form)
        return;
    if (sizeWithForm_) {
        const int width = formLink_->form->Width() + this->width() - formLink_->width;
        const int height = formLink_->form->Height() + this->height() - formLink_->height;
        if (width > 0 && height > 0) {
            resize(width, height);
            formLink_->width = formLink_->form->Width();
            formLink_->height = formLink_->form->Height();
        }
    }
    StretchColumns();
}

void TColumnSize::SetStretch(bool value)
{
    stretch_ = value;
    grid_->StretchColumns();
}

// ---- Update counting

void TZebStringGrid::BeginUpdate()
{
    ++updateCount_;
    HoldInvalidation();
}

void TZebStringGrid::EndUpdate()
{
    if (updateCount_ == 0)
        return;
    --updateCount_;
    ReleaseInvalidation();
    if (updateCount_ == 0)
        Invalidate();
}

// ---- Shared queries

bool TZebStringGrid::IsFixedCell(int ACol, int ARow)
{
    if (ARow >= RowCount() - fixedFooters_ || ACol >= ColCount() - fixedRightCols_)
        return true;
    if (!OnIsFixedCell)
        return false;
    bool isfixed = false;
    OnIsFixedCell(this, ARow, ColToReal(ACol), isfixed);
    return isfixed;
}

bool TZebStringGrid::IsPasswordCell(int ACol, int ARow)
{
    if (!OnIsPasswordCell)
        return false;
    bool ispassword = false;
    OnIsPasswordCell(this, ARow, ColToReal(ACol), ispassword);
    return ispassword;
}

bool TZebStringGrid::CanChangeCell(int ACol, int ARow)
{
    if (!OnCanEditCell && !OnIsFixedCell)
        return true;
    bool canedit = true;
    bool isfixed = false;
    const int real = ColToReal(ACol);
    if (OnCanEditCell)
        OnCanEditCell(this, ARow, real, canedit);
    if (OnIsFixedCell)
        OnIsFixedCell(this, ARow, real, isfixed);
    return canedit && !isfixed;
}

void TZebStringGrid::EllipsisButtonClick()
{
    if (!OnEllipsClick)
        return;
    QString text = cellText(RealCol(), Row());
    OnEllipsClick(this, Col(), Row(), text);
    setCellText(RealCol(), Row(), text);
}

// ---- Rich text: the cell holds the RTF bytes, one character per byte (Windows-1252)

void TZebStringGrid::CellToRichEdit(int ACol, int ARow, TZebRichEdit* ARichEdit)
{
    const QString text = cellText(ACol, ARow);
    if (text.isEmpty()) {
        ARichEdit->Clear();
        return;
    }
    const std::string utf8 = text.toStdString();
    QByteArray bytes = QByteArray::fromStdString(rtl::FitsWindows1252(utf8) ? rtl::Utf8ToWindows1252(utf8) : utf8);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    ARichEdit->Lines().LoadFromStream(stream);
}

void TZebStringGrid::SetCellRichText(int ACol, int ARow, TZebRichEdit* ARichEdit)
{
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::WriteOnly);
    ARichEdit->Lines().SaveToStream(stream);
    setCellText(ACol, ARow, QString::fromStdString(rtl::Windows1252ToUtf8(bytes.toStdString())));
}

// ---- Property writes of the life cycle

void TZebStringGrid::SetHovering(bool v)
{
    if (v == hovering_)
        return;
    hovering_ = v;
    if (designing_)
        return;
    if (v)
        SetTimer(kHoverTimer, 1000);
    else
        KillTimer(kHoverTimer);
}

void TZebStringGrid::WMTimer(int TimerId)
{
    if (TimerId == kHoverTimer) {
        HoverTimer();
    } else if (TimerId == kPanTimerId) {
        if (scroll_->panning)
            panStep();
    } else {
        vcl::TStringGrid::WMTimer(TimerId);
    }
}

void TZebStringGrid::SetOleDropTarget(bool v)
{
    oleDropTarget_ = v;
    if (!designing_)
        DropTargetChanged(v);
}

bool TZebStringGrid::SharedOleDropRTF() { return g_oleDropRTF; }

void TZebStringGrid::SetOleDropRTF(bool v)
{
    oleDropRtf_ = v;
    g_oleDropRTF = v;
}

void TZebStringGrid::SetBackGround(const TBackGround& v) { backGround_->Assign(v); }

// ---- Text of "=" cells: the stored text; descendants override it to show computed values

QString TZebStringGrid::CellDisplayText(int ACol, int ARow) { return cellText(ACol, ARow); }

// ---- Invariants

void TZebStringGrid::checkConsistency() const
{
    const auto fail = [](const std::string& what) { throw std::logic_error("TZebStringGrid: " + what); };
    if (!CheckConsistency())
        fail("the cell store");
    hiddenCols_.checkConsistency();
    hiddenRowIndex_.checkConsistency();
    if (ColCount() < 0 || RowCount() < 0)
        fail("negative counts");
    for (int real : hiddenCols_.Reals())
        if (real >= RealColCount())
            fail("hidden column " + std::to_string(real) + " beyond the real columns");
    if (int(hiddenRows_.size()) != hiddenRowIndex_.Count())
        fail("parked rows and their index differ in number");
    const std::vector<int> parked = hiddenRowIndex_.Reals();
    for (std::size_t i = 0; i < hiddenRows_.size(); ++i)
        if (hiddenRows_[i]->idx_ != parked[i])
            fail("parked row " + std::to_string(hiddenRows_[i]->idx_) + " not indexed");
    for (int real : hiddenRowIndex_.Reals())
        if (real >= RealRowCount())
            fail("parked row " + std::to_string(real) + " beyond the real rows");
    // Every cell lives at a real row and column: nothing stored beyond the real columns, and
    // an image list names its own cell.
    const auto checkRow = [&](const vcl::TStringGridRow& row, int real) {
        if (!row.Consistent())
            fail("the slots of row " + std::to_string(real));
        for (int c = RealColCount(); c < row.Count(); ++c)
            if (!row.TextEmpty(c))
                fail("a text beyond the real columns in row " + std::to_string(real));
        row.ForEachObject([&](int col, vcl::TObject* object, bool owned) {
            if (col >= RealColCount())
                fail("an object beyond the real columns in row " + std::to_string(real));
            const auto* graphic = owned ? dynamic_cast<const TCellGraphic*>(object) : nullptr;
            if (!graphic || graphic->Kind != cellgraphic::ImageList)
                return;
            if (!graphic->ImageList)
                fail("image-list cell without its list");
            else if (graphic->ImageList->Col() != col || graphic->ImageList->Row() != real)
                fail("image list of cell " + std::to_string(col) + "," + std::to_string(real) + " names another cell");
        });
    };
    for (int d = 0; d < RowCount(); ++d)
        checkRow(StoredRow(d), RowToReal(d));
    for (const auto& item : hiddenRows_)
        checkRow(item->cells_, item->idx_);
}

}  // namespace zebgrid

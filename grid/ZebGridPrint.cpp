// ZebGrid: the print engine (PrintPages), the print and preview entry points and the line counts.
//
// Steps of one run (ZebGridPrintRun::Run):
//   1. Resolutions, scale 1, the rule pen; header, footer and cell line heights, the row gap
//      and the text indent.
//   2. The page size; the column widths (measured, fixed or the grid's), fitted to the page
//      and offered to OnPrintSetColumnWidth.
//   3. Column bands: the columns that fit beside the repeated fixed columns; their edges.
//   4. Pages of rows inside each band: header and footer, repeated fixed rows, rows until the
//      next one does not fit or OnPrintNewPage asks for a break; the frame of each page.
// Lengths are tenths of a millimetre with y upward from the page's top (TLometricCanvas):
// the layout is measured on one canvas (the printer's resolution) and drawn on another (the
// printer, or a preview scaled into a window), so counting, printing and previewing lay out
// the same pages.
#include "grid/ZebGrid.h"

#include "grid/ZebGridPrintState.h"

#include "grid/ZebGridPaint.h"
#include "grid/ZebGridPrintProgress.h"
#include "grid/ZebHTML.h"
#include "grid/ZebRichEdit.h"
#include "grid/ZebUtil.h"

#include "platform/rtl/DateTime.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/LometricCanvas.h"
#include "platform/vcl/Printers.h"

#include <QByteArray>
#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace zebgrid {

namespace {

constexpr int kUnitsPerInch = 254;

bool atTop(TPrintPosition p) { return p == ppTopLeft || p == ppTopRight || p == ppTopCenter; }
bool atBottom(TPrintPosition p) { return p == ppBottomLeft || p == ppBottomRight || p == ppBottomCenter; }

// Restores a canvas's font, brush and pen at the end of a scope.
class CanvasState {
public:
    explicit CanvasState(vcl::TCanvas& canvas)
        : canvas_(canvas), font_(canvas.Font()), brush_(canvas.Brush()), pen_(canvas.Pen())
    {}
    ~CanvasState()
    {
        canvas_.Font() = font_;
        canvas_.Brush() = brush_;
        canvas_.Pen() = pen_;
    }
    CanvasState(const CanvasState&) = delete;
    CanvasState& operator=(const CanvasState&) = delete;

private:
    vcl::TCanvas& canvas_;
    vcl::TFont font_;
    vcl::TBrush brush_;
    vcl::TPen pen_;
};

}  // namespace

// What a counting run learns about the pages, so that drawing one page of a preview lays out
// that page alone: the column widths and fit, the row heights, and where each page starts.
struct TZebStringGrid::PrintLayout {
    struct PageStart {
        int col = 0;  // the band's first column
        int row = 0;  // the first row below the header
        int pageInBand = 0;
        int band = 0;
    };
    QByteArray key;       // the grid and settings it was laid out from
    quint64 answers = 0;  // what the print handlers answered (ZebGridPrintRun::HandlerAnswers)
    int total = 0;
    int rowGap = 0;
    double fitScale = 1.0;
    bool severalBands = false;
    bool unscaledHeightsKnown = false;
    std::vector<int> widths, usedHeights, unscaledHeights;
    std::vector<int> offeredWidths;  // what OnPrintSetColumnWidth was offered
    double offeredScale = 0;         // what OnFitToPage was offered, 0 when it was not asked
    std::vector<PageStart> pages;
};

class ZebGridPrintRun {
public:
    using Layout = TZebStringGrid::PrintLayout;
    // Everything a layout depends on that can be read cheaply: the page settings, the paper,
    // the range, the measuring canvas, the store's content stamp, the columns' widths and order.
    static QByteArray LayoutKey(TZebStringGrid& grid, vcl::TCanvas& measure);
    // What the handlers that shape a layout answer now (the cells' fonts, row heights, column
    // widths, the fit and page breaks), folded into one number; asked without measuring.
    static quint64 HandlerAnswers(TZebStringGrid& grid, const Layout& layout);
    // Counting: notes the layout; drawing a preview page: starts from a noted layout.
    void RecordInto(Layout& layout) { record_ = &layout; }
    void StartFrom(const Layout& layout) { plan_ = &layout; }
    // Printing: told of every sheet and row, which lets the user cancel.
    void ReportTo(PrintProgress& progress) { progress_ = &progress; }

    // measure: where text is measured; draw: where pages are drawn (null when only counting),
    // drawScale device pixels per tenth of a millimetre, origin the page's top-left corner on it.
    ZebGridPrintRun(TZebStringGrid& grid, vcl::TCanvas& measure, vcl::TCanvas* draw, double drawScale,
                    vcl::TPoint origin, TZebStringGrid::TPrintMode mode, int total, vcl::TPrinter* printer)
        : g_(grid), ps_(grid.PrintSettings()), m_(measure, measure.PixelsPerInch() / double(kUnitsPerInch)),
          mode_(mode), total_(total), printer_(printer)
    {
        const bool drawingMode = mode == TZebStringGrid::pmPreviewPage || mode == TZebStringGrid::pmPrint;
        if (draw && drawingMode)
            d_.emplace(*draw, drawScale, origin);
    }

    int Run();

private:
    struct CellSize {
        int width = 0, height = 0;
    };

    bool drawing() const { return d_.has_value(); }
    bool pageInRange() const
    {
        const int page = pageCounter_ + 1;
        return drawing() && page >= g_.PrintFromPage() && page <= g_.PrintToPage();
    }
    // A font of the grid's settings with its Height in tenths of a millimetre at the current scale.
    vcl::TFont printFont(const vcl::TFont& font) const;
    int textWidth(const vcl::TFont& font, const QString& text);
    int textHeight(const vcl::TFont& font);
    QString cellText(int realCol, int row);
    // The cell's font and brush from OnGetCellPrintColor (the print font and the canvas brush
    // without it).
    void cellColors(int realCol, int row, vcl::TFont& font, vcl::TBrush& brush);
    void graphicSize(int realCol, int row, int& w, int& h) const;

    void setUpMeasures();
    // The widths of the range's columns (widths_), fitted to the page as the settings ask.
    void layOutColumns(const vcl::TGridRect& range);
    void fitColumns(const vcl::TGridRect& range);
    // The columns from c on that fit across the page, their offsets; returns the last.
    int layOutBand(int c, const vcl::TGridRect& range);
    void measureHeaderFooter();
    // The pages of the band's columns c .. d from row on; false once the last page wanted is done.
    bool printBand(int c, int d, int row, const vcl::TGridRect& range);
    bool pastLastWanted() const { return plan_ && pageCounter_ >= g_.PrintToPage(); }
    void calcPrintColWidths();
    CellSize printCellSize(int col, int realCol, int row);
    int printRowHeight(int row);
    int rowUsedHeight(int row);
    int printRow(int top, int first, int last, int row);
    // A cell's box on the page: tenths of a millimetre, y upward (bottom below top).
    struct Box {
        int left, right, top, bottom;
    };
    // A plain cell's font, alignment and lines, and the extents of its line turned by angle
    // (A .. D as RotatedTextOrigin takes them; unturned: the line height and the widest line).
    struct PlainText {
        vcl::TFont font;
        vcl::TAlignment align = vcl::taLeftJustify;
        QStringList lines;
        int lineHeight = 0;
        int angle = 0, A = 0, B = 0, C = 0, D = 0;
        int placeAngle = 0;  // the angle the line runs at from its origin on the page
    };
    void printCell(int col, int realCol, int row, int left, int right, int top, int bottom);
    void printRichCell(int realCol, int row, const vcl::TRect& cell);
    void printMarkupCell(const QString& text, const vcl::TRect& cell);
    PlainText plainText(int realCol, int row, const QString& text, vcl::TBrush& brush);
    void printPlainCell(int col, int realCol, int row, const Box& box, const vcl::TRect& cell, const QString& text);
    // Draws the graphic and narrows textBox by it.
    void printCellGraphic(int realCol, int row, const Box& box, Box& textBox);
    void printCellLines(int col, const QString& text, const PlainText& p, const Box& box, const Box& textBox,
                        const vcl::TRect& cell);
    void printCellBorders(int realCol, int row, const Box& box);
    void printHeaderFooter();
    QString pageNumberText() const;
    void printPageFrame(int first, int last, int bottom);
    void startSheet(int page);
    void beginNextPage();
    void emptyPage();

    TZebStringGrid& g_;
    TPrintsettings& ps_;
    vcl::TLometricCanvas m_;                 // measuring
    std::optional<vcl::TLometricCanvas> d_;  // drawing
    TZebStringGrid::TPrintMode mode_;
    int total_;
    vcl::TPrinter* printer_;
    int sheets_ = 0;

    double screenFactor_ = 254.0 / 96;  // a screen pixel in tenths of a millimetre
    double dpiRatio_ = 1.0;             // drawing pixels per screen pixel (HTML images)
    double fitScale_ = 1.0;
    vcl::TPen rulePen_;
    int headerLine_ = 0, footerLine_ = 0, cellLine_ = 0;
    int rowGap_ = 0;
    int indent_ = 0;
    int spacing_ = 0;
    int pageWidth_ = 0, pageHeight_ = 0;
    int headerHeight_ = 0, footerHeight_ = 0;
    std::vector<int> widths_;           // by display column
    std::vector<int> offsets_;          // left edges by display column
    std::vector<int> usedHeights_;      // by row, 0 until measured
    std::vector<int> unscaledHeights_;  // by row, measured with the column widths
    bool unscaledHeightsKnown_ = false;
    int pageCounter_ = 0, bandCounter_ = 0, pageInBand_ = 0;
    bool severalBands_ = false;
    bool firstPage_ = true;
    bool repeatCols_ = false;
    Layout* record_ = nullptr;
    const Layout* plan_ = nullptr;
    PrintProgress* progress_ = nullptr;
};

vcl::TFont ZebGridPrintRun::printFont(const vcl::TFont& font) const
{
    const int points = font.Size();
    vcl::TFont result = font;
    result.SetPixelsPerInch(kUnitsPerInch);
    result.SetHeight(g_.PrintFontHeight(points));
    return result;
}

int ZebGridPrintRun::textWidth(const vcl::TFont& font, const QString& text)
{
    m_.Font() = font;
    return m_.TextWidth(text);
}

int ZebGridPrintRun::textHeight(const vcl::TFont& font)
{
    m_.Font() = font;
    return m_.TextHeight(QStringLiteral("gh"));
}

QString ZebGridPrintRun::cellText(int realCol, int row)
{
    const QString text = g_.cellText(realCol, row);
    return text.startsWith(QLatin1Char('=')) ? g_.CellDisplayText(realCol, row) : text;
}

void ZebGridPrintRun::cellColors(int realCol, int row, vcl::TFont& font, vcl::TBrush& brush)
{
    vcl::TFont eventFont = ps_.Font();
    brush = vcl::TBrush();
    font.SetPixelsPerInch(kUnitsPerInch);  // assigned as it is, not converted by its points
    if (g_.OnGetCellPrintColor) {
        eventFont.SetColor(vcl::clBlack);
        g_.OnGetCellPrintColor(&g_, row, realCol, {}, brush, eventFont);
    } else {
        brush.SetStyle(vcl::bsClear);
    }
    font = printFont(eventFont);
}

void ZebGridPrintRun::graphicSize(int realCol, int row, int& w, int& h) const
{
    // The size as if the graphic sat beside the text: its full width.
    w = h = 0;
    if (const TCellGraphic* graphic = g_.GetCellGraphic(realCol, row))
        CellGraphicSize(*graphic, g_.GridImages(), w, h);
}

// ---- Column widths and row heights

ZebGridPrintRun::CellSize ZebGridPrintRun::printCellSize(int col, int realCol, int row)
{
    CellSize size;
    QString text = cellText(realCol, row);
    if (text.startsWith(QLatin1String("{\\"))) {
        g_.CellToRichEdit(realCol, row, g_.cellRichEdit_);
        text = g_.cellRichEdit_->Text();
    }
    if (text.contains(QLatin1String("</"))) {
        // Measured on the device in the print font, in 1000 x 1000 screen pixels.
        vcl::TCanvas& device = m_.Device();
        CanvasState keep(device);
        device.Font() = m_.DevFont(printFont(ps_.Font()));
        const int box = int(std::lround(1000 * screenFactor_ * m_.PixelsPerUnit()));
        QString anchor, plain;
        int xs = 0, ys = 0;
        RenderHTMLCell(device, text, {0, 0, box, box}, g_.GridImages(), 0, 0, false, true, false, 1.0, g_.URLColor(),
                       anchor, plain, xs, ys);
        size.width = m_.Units(xs);
        size.height = m_.Units(ys);
        return size;
    }
    vcl::TFont font;
    vcl::TBrush brush;
    cellColors(realCol, row, font, brush);
    int angle = 0;
    const bool rotated = g_.GetRotatedAngle(realCol, row, angle);
    if (rotated)
        font.SetOrientation(-10 * angle);
    if (g_.WordWrap() && ps_.NoAutoSize()) {
        vcl::TCanvas& device = m_.Device();
        CanvasState keep(device);
        device.Font() = m_.DevFont(font);
        const int width = col < int(widths_.size()) ? widths_[std::size_t(col)] : 0;
        vcl::TRect r{0, 0, m_.DevLength(width), 0};
        const int height = device.DrawText(text, r, vcl::DT_CALCRECT | vcl::DT_WORDBREAK);
        size.width = m_.Units(r.Right);
        size.height = m_.Units(height);
        return size;
    }
    int gw = 0, gh = 0;
    if (ps_.PrintGraphics()) {
        graphicSize(realCol, row, gw, gh);
        gw = int(std::lround(gw * screenFactor_));
        gh = int(std::lround(gh * screenFactor_));
    }
    int widest = 0, lines = 0;
    QString rest = text;
    do {
        widest = std::max(widest, textWidth(font, NextLine(rest, g_.Multilinecells())));
        ++lines;
    } while (!rest.isEmpty());
    const int linesHeight = lines * textHeight(font);
    size.width = widest + gw;
    size.height = std::max(gh, linesHeight);
    if (rotated) {
        const double a = angle * M_PI / 180.0;
        const int w = size.width, h = size.height;
        size.width = std::abs(int(std::cos(a) * w)) + std::abs(int(std::sin(a) * h));
        size.height = std::abs(int(std::sin(a) * w)) + std::abs(int(std::cos(a) * h));
    }
    return size;
}

void ZebGridPrintRun::calcPrintColWidths()
{
    const vcl::TGridRect& range = g_.print_->range;
    widths_.assign(std::size_t(range.Right + 2), 0);
    unscaledHeights_.assign(std::size_t(range.Bottom + 1), 0);
    for (int c = range.Left; c <= range.Right; ++c) {
        int& width = widths_[std::size_t(c)];
        if (ps_.NoAutoSize()) {
            width = int(std::lround((g_.ColWidths(c) - 4) * screenFactor_));
            continue;
        }
        if (ps_.UseFixedWidth()) {
            width = ps_.FixedWidth();
            continue;
        }
        const int realCol = g_.ColToReal(c);
        for (int r = range.Top; r <= range.Bottom; ++r) {
            const CellSize size = printCellSize(c, realCol, r);
            width = std::max(width, size.width + indent_);
            int& height = unscaledHeights_[std::size_t(r)];
            height = std::max(height, size.height);
        }
    }
    // Every cell was measured at scale 1: the row heights at that scale are known too.
    unscaledHeightsKnown_ = !ps_.NoAutoSize() && !ps_.UseFixedWidth();
}

int ZebGridPrintRun::printRowHeight(int row)
{
    if (ps_.UseFixedHeight())
        return ps_.FixedHeight();
    if (g_.OnPrintSetRowHeight) {
        int height = ps_.FixedHeight();
        g_.OnPrintSetRowHeight(&g_, row, height);
        return height;
    }
    if (unscaledHeightsKnown_ && g_.print_->scale == 1.0)
        return unscaledHeights_[std::size_t(row)];
    const vcl::TGridRect& range = g_.print_->range;
    int height = 0;
    for (int c = range.Left; c <= range.Right; ++c)
        height = std::max(height, printCellSize(c, g_.ColToReal(c), row).height);
    return height;
}

// The height a row takes on the page at the fit scale (measured once per run).
int ZebGridPrintRun::rowUsedHeight(int row)
{
    int& used = usedHeights_[std::size_t(row)];
    if (used == 0) {
        g_.print_->scale = fitScale_;
        const int f = printRowHeight(row);
        g_.print_->scale = 1.0;
        used = f + f / 8 + 2 * rowGap_;
        if (used == 0)
            used = -1;  // measured: an empty row with no gap
    }
    return std::max(used, 0);
}

// ---- Rows and cells

int ZebGridPrintRun::printRow(int top, int first, int last, int row)
{
    const int used = rowUsedHeight(row);
    if (!pageInRange())
        return used;
    g_.print_->scale = fitScale_;
    const int box = used - 2 * rowGap_;
    for (int i = first; i <= last; ++i)
        printCell(i, g_.ColToReal(i), row, offsets_[std::size_t(i)], offsets_[std::size_t(i) + 1], top,
                  top - box - 2 * rowGap_);
    const TPrintBorders borders = ps_.Borders();
    if (borders == pbSingle || borders == pbDouble || borders == pbHorizontal || borders == pbAroundHorizontal) {
        d_->Pen() = rulePen_;
        d_->MoveTo(offsets_[std::size_t(first)], top);
        d_->LineTo(offsets_[std::size_t(last) + 1], top);
    }
    g_.print_->scale = 1.0;
    return used;
}

void ZebGridPrintRun::printCell(int col, int realCol, int row, int left, int right, int top, int bottom)
{
    // Steps: the text in its form (rich text, markup, or plain text with its graphic), then the
    // borders OnGetCellPrintBorder asks for.
    CanvasState keep(d_->Device());
    const Box box{left, right, top, bottom};
    const vcl::TRect cell = d_->DevRect(left, top, right, bottom);
    const QString text = cellText(realCol, row);
    if (text.startsWith(QLatin1String("{\\")))
        printRichCell(realCol, row, cell);
    else if (text.contains(QLatin1String("</")))
        printMarkupCell(text, cell);
    else
        printPlainCell(col, realCol, row, box, cell, text);
    printCellBorders(realCol, row, box);
}

void ZebGridPrintRun::printRichCell(int realCol, int row, const vcl::TRect& cell)
{
    // Rich text sizes its fonts by the canvas's resolution: on a scaled page (a preview) that
    // is the page's, not the window's.
    vcl::TCanvas& device = d_->Device();
    const int pageDpi = int(std::lround(d_->PixelsPerUnit() * kUnitsPerInch));
    auto* qt = dynamic_cast<vcl::TQtCanvas*>(&device);
    if (qt && qt->Painter() && pageDpi != device.PixelsPerInch()) {
        vcl::TQtCanvas page(qt->Painter(), std::max(1, pageDpi));
        g_.DrawRichTextCell(realCol, row, cell, page);
    } else {
        g_.DrawRichTextCell(realCol, row, cell, device);
    }
}

void ZebGridPrintRun::printMarkupCell(const QString& text, const vcl::TRect& cell)
{
    vcl::TCanvas& device = d_->Device();
    device.Font() = d_->DevFont(printFont(ps_.Font()));
    device.Brush().SetStyle(vcl::bsClear);
    QString anchor, plain;
    int xs = 0, ys = 0;
    RenderHTMLCell(device, text, cell, g_.GridImages(), 0, 0, false, false, true, dpiRatio_, g_.URLColor(), anchor,
                   plain, xs, ys);
}

ZebGridPrintRun::PlainText ZebGridPrintRun::plainText(int realCol, int row, const QString& text, vcl::TBrush& brush)
{
    PlainText p;
    cellColors(realCol, row, p.font, brush);
    p.align = g_.GetCellAlignment(realCol, row);
    p.lineHeight = textHeight(p.font) + ps_.RowSpacing();
    int widest = 0;
    QString rest = text;
    do {
        p.lines << NextLine(rest, g_.Multilinecells());
        widest = std::max(widest, textWidth(p.font, p.lines.back()));
    } while (!rest.isEmpty());
    // Rotated text: the extents of the turned line.
    p.A = p.lineHeight;
    p.D = widest;
    if (g_.GetRotatedAngle(realCol, row, p.angle)) {
        // Turned the other way for printers that turn pages by 90 degrees, on request.
        const bool turnBack = mode_ == TZebStringGrid::pmPrint && g_.AdaptRotatedPrint() &&
                              (printer_ ? *printer_ : vcl::Printer()).OrientationCaps() != 270;
        p.font.SetOrientation(turnBack ? -10 * p.angle : 10 * p.angle);
        // A line turned back runs the other way from its origin: placed as the mirrored angle,
        // it lies where the preview shows it, inside its cell.
        if (turnBack)
            p.placeAngle = (360 - p.angle % 360) % 360;
        else
            p.placeAngle = p.angle;
        const double a = p.angle * M_PI / 180.0;
        p.A = std::abs(int(std::cos(a) * p.lineHeight));
        p.B = std::abs(int(std::sin(a) * widest));
        p.C = std::abs(int(std::sin(a) * p.lineHeight));
        p.D = std::abs(int(std::cos(a) * widest));
    }
    return p;
}

void ZebGridPrintRun::printPlainCell(int col, int realCol, int row, const Box& box, const vcl::TRect& cell,
                                     const QString& text)
{
    // Steps: font, colours, alignment and lines (turned when the cell is rotated); the
    // background; the graphic, which narrows the box the text takes; the text.
    vcl::TCanvas& device = d_->Device();
    vcl::TBrush brush;
    const PlainText p = plainText(realCol, row, text, brush);
    if (brush.Style() != vcl::bsClear) {
        device.Brush() = brush;
        device.FillRect(cell);
    }
    device.Brush().SetStyle(vcl::bsClear);
    device.Font() = d_->DevFont(p.font);
    Box textBox = box;
    printCellGraphic(realCol, row, box, textBox);
    printCellLines(col, text, p, box, textBox, cell);
}

void ZebGridPrintRun::printCellGraphic(int realCol, int row, const Box& box, Box& textBox)
{
    const TCellGraphic* graphic = ps_.PrintGraphics() ? g_.GetCellGraphic(realCol, row) : nullptr;
    const int kind = graphic ? int(graphic->Kind) : int(cellgraphic::None);
    if (!(kind == cellgraphic::Bitmap || kind == cellgraphic::Icon || kind == cellgraphic::ImageIndex ||
          kind == cellgraphic::CheckBox || kind == cellgraphic::DataCheckBox || kind == cellgraphic::ImageList))
        return;
    vcl::TCanvas& device = d_->Device();
    int gw = 0, gh = 0;
    graphicSize(realCol, row, gw, gh);
    gw = int(std::lround(gw * screenFactor_));
    gh = int(std::lround(gh * screenFactor_));
    int x = box.left + int(std::lround(screenFactor_)), y = box.top;
    switch (graphic->HAlign) {
    case graphicalign::Right:
    case graphicalign::AfterText:
        x = box.right - gw;
        textBox.right = x;
        break;
    case graphicalign::HCenter: x = box.left + (box.right - box.left - gw) / 2; break;
    default: textBox.left = x + gw; break;
    }
    switch (graphic->VAlign) {
    case graphicalign::Bottom: y = box.bottom + gh; break;
    case graphicalign::VCenter: y = box.top - ((box.top - box.bottom) - gh) / 2; break;
    case graphicalign::BelowText:
        y = box.bottom + gh;
        textBox.bottom = y;
        break;
    case graphicalign::AboveText: textBox.top = box.top - gh; break;
    default: break;
    }
    const vcl::TRect at = d_->DevRect(x, y, x + gw, y - gh);
    const vcl::TImageList* images = g_.GridImages();
    auto listImage = [&](int index, const vcl::TRect& dest) {
        if (images && index >= 0 && index < images->Count()) {
            const QImage image = images->Image(index);
            device.CopyRect(dest, image, {0, 0, image.width(), image.height()});
        }
    };
    switch (kind) {
    case cellgraphic::Bitmap:
        if (graphic->Bitmap)
            device.StretchDraw(at, *graphic->Bitmap);
        break;
    case cellgraphic::Icon:
        if (graphic->Icon)
            device.StretchDraw(at, *graphic->Icon);
        break;
    case cellgraphic::ImageIndex: listImage(graphic->Index, at); break;
    case cellgraphic::ImageList: {
        const int iw = int(std::lround((images ? images->Width() : 0) * screenFactor_));
        const int ih = int(std::lround((images ? images->Height() : 0) * screenFactor_));
        for (int k = 0; graphic->ImageList && k < graphic->ImageList->Count(); ++k) {
            const int ix = graphic->State ? x + k * iw : x, iy = graphic->State ? y : y - k * ih;
            listImage(graphic->ImageList->Items(k), d_->DevRect(ix, iy, ix + iw, iy - ih));
        }
        break;
    }
    default: {
        bool checked = false;
        g_.GetCheckBoxState(realCol, row, checked);
        device.DrawFrameControl(at, vcl::DFC_BUTTON,
                                vcl::DFCS_BUTTONCHECK | (checked ? unsigned(vcl::DFCS_CHECKED) : 0u));
        break;
    }
    }
}

void ZebGridPrintRun::printCellLines(int col, const QString& text, const PlainText& p, const Box& box,
                                     const Box& textBox, const vcl::TRect& cell)
{
    vcl::TCanvas& device = d_->Device();
    if (g_.WordWrap() && ps_.NoAutoSize()) {
        const int x = textBox.left + int(std::lround(2 * screenFactor_));
        vcl::TRect r = d_->DevRect(x, textBox.top, x + widths_[std::size_t(col)], textBox.bottom);
        unsigned flags = vcl::DT_EDITCONTROL | vcl::DT_NOPREFIX | vcl::DT_EXPANDTABS | vcl::DT_WORDBREAK;
        flags |= p.align == vcl::taRightJustify ? unsigned(vcl::DT_RIGHT)
                 : p.align == vcl::taCenter     ? unsigned(vcl::DT_CENTER)
                                                : unsigned(vcl::DT_LEFT);
        device.SetClipRect(cell);
        device.DrawText(text, r, flags);
        device.ClearClipRect();
    } else if (p.lines.size() == 1) {
        // The origin on the upward page: the extents above the origin count downward.
        vcl::TRect r{textBox.left, textBox.top, textBox.right, textBox.bottom};
        const int halign = p.align == vcl::taRightJustify ? 1 : p.align == vcl::taCenter ? 2 : 0;
        RotatedTextOrigin(r, halign, int(g_.VAlignment()), -p.A, -p.B, p.C, p.D, p.placeAngle);
        int x = r.Left;
        if (p.align == vcl::taLeftJustify)
            x += indent_;
        else if (p.align == vcl::taRightJustify)
            x -= indent_;
        if (!p.lines.front().isEmpty())
            device.TextRect(cell, d_->DevX(x), d_->DevY(r.Top), p.lines.front());
    } else {
        int y = box.top - rowGap_;
        for (const QString& line : p.lines) {
            int x = box.left + indent_;
            if (p.align == vcl::taRightJustify)
                x = box.right - indent_ - textWidth(p.font, line);
            else if (p.align == vcl::taCenter)
                x = box.left + (box.right - box.left - textWidth(p.font, line)) / 2;
            if (!line.isEmpty())
                device.TextRect(cell, d_->DevX(x), d_->DevY(y), line);
            y -= p.lineHeight + p.lineHeight / 8;
        }
    }
}

void ZebGridPrintRun::printCellBorders(int realCol, int row, const Box& box)
{
    if (!g_.OnGetCellPrintBorder)
        return;
    vcl::TLometricCanvas& d = *d_;
    const vcl::TPen saved = d.Pen();
    TCellBorders borders;
    g_.OnGetCellPrintBorder(&g_, row, realCol, d.Pen(), borders);
    const int half = d.Pen().Width() / 2;
    const int r = box.right - (half + 1), b = box.bottom + (half - 1);
    auto line = [&](int x1, int y1, int x2, int y2) {
        d.MoveTo(x1, y1);
        d.LineTo(x2, y2);
    };
    if (borders.Contains(cbLeft))
        line(box.left, box.top, box.left, b);
    if (borders.Contains(cbRight))
        line(r, box.top, r, b);
    if (borders.Contains(cbTop))
        line(box.left, box.top, r, box.top);
    if (borders.Contains(cbBottom))
        line(box.left, b, r, b);
    d.Pen() = saved;
}

// ---- Pages

QString ZebGridPrintRun::pageNumberText() const
{
    if (severalBands_)
        return QStringLiteral("%1-%2").arg(pageInBand_ + 1).arg(bandCounter_);
    if (!ps_.PageNumSep().isEmpty() && total_ > 1)
        return QStringLiteral("%1%2%3").arg(pageCounter_ + 1).arg(ps_.PageNumSep()).arg(total_);
    return QString::number(pageCounter_ + 1);
}

void ZebGridPrintRun::printHeaderFooter()
{
    if (!pageInRange())
        return;
    // Top left, top right, top centre, bottom left, bottom right, bottom centre.
    QString texts[6];
    auto add = [&](TPrintPosition at, const QString& item) {
        if (at == ppNone)
            return;
        QString& text = texts[at - 1];
        text = at == ppTopLeft || at == ppBottomLeft ? item + QLatin1Char(' ') + text : text + QLatin1Char(' ') + item;
    };
    const rtl::TDateTime now = rtl::Now();
    add(ps_.Time(), QString::fromStdString(rtl::FormatDateTime("hh:nn", now)));
    add(ps_.Date(), QString::fromStdString(rtl::FormatDateTime(ps_.DateFormat().toStdString(), now)));
    add(ps_.PageNr(), ps_.PagePrefix() + QLatin1Char(' ') + pageNumberText() + QLatin1Char(' ') + ps_.PageSuffix());
    const QStringList& titleLines = ps_.TitleLines();
    add(ps_.Title(), !ps_.TitleText().isEmpty() ? ps_.TitleText() : titleLines.value(0));

    vcl::TLometricCanvas& d = *d_;
    d.Brush().SetStyle(vcl::bsClear);
    auto place = [&](int index, const vcl::TFont& font, int y, int lineHeight) {
        const QString& text = texts[index];
        d.Font() = font;
        const int w = d.TextWidth(text);
        int x = ps_.LeftSize();
        if (index % 3 == 1)
            x = pageWidth_ - w - ps_.RightSize() - 20;
        else if (index % 3 == 2)
            x = (pageWidth_ - w) / 2;
        if (!text.isEmpty())
            d.TextOut(x, y, text);
        if (ps_.Title() == TPrintPosition(index + 1) && titleLines.size() > 1)
            for (int i = 1; i < int(titleLines.size()); ++i)
                d.TextOut(x, y - i * lineHeight, titleLines[i]);
    };
    const vcl::TFont header = printFont(ps_.HeaderFont()), footer = printFont(ps_.FooterFont());
    for (int i = 0; i < 3; ++i)
        place(i, header, -ps_.HeaderSize(), headerLine_);
    for (int i = 3; i < 6; ++i)
        place(i, footer, pageHeight_ + ps_.FooterSize() + footerLine_ + rowGap_, footerLine_);
}

void ZebGridPrintRun::printPageFrame(int first, int last, int bottom)
{
    if (!pageInRange())
        return;
    vcl::TLometricCanvas& d = *d_;
    d.Pen() = rulePen_;
    const int top = -headerHeight_ - ps_.TitleSpacing();
    const int low = bottom + rowGap_ / 2;
    const int left = repeatCols_ ? offsets_[0] : offsets_[std::size_t(first)];
    const int right = offsets_[std::size_t(last) + 1];
    const TPrintBorders b = ps_.Borders();
    if (b == pbAround || b == pbAroundVertical || b == pbAroundHorizontal)
        d.Polyline({{left, top}, {right, top}, {right, low}, {left, low}, {left, top}});
    if (b == pbSingle || b == pbDouble || b == pbHorizontal || b == pbAroundHorizontal) {
        d.MoveTo(left, low);
        d.LineTo(right, low);
    }
    if (b == pbSingle || b == pbDouble || b == pbVertical || b == pbAroundVertical) {
        auto rule = [&](int x) {
            d.MoveTo(x, top);
            d.LineTo(x, low);
        };
        if (repeatCols_)
            for (int c = 0; c < g_.FixedCols(); ++c)
                rule(offsets_[std::size_t(c)]);
        for (int c = first; c <= last + 1; ++c)
            rule(offsets_[std::size_t(c)]);
    }
}

// A page of the range goes on a sheet of its own; the job's first sheet takes the first one.
void ZebGridPrintRun::startSheet(int page)
{
    if (progress_)
        progress_->Page(page);
    if (mode_ == TZebStringGrid::pmPrint && printer_ && sheets_++ > 0)
        printer_->NewPage();
    if (g_.OnPrintPage)
        g_.OnPrintPage(&g_, *d_, page, pageWidth_, pageHeight_);
}

void ZebGridPrintRun::beginNextPage()
{
    const int next = pageCounter_ + 2;
    if (drawing() && next >= g_.PrintFromPage() && next <= g_.PrintToPage())
        startSheet(next);
}

// Nothing to lay out: one page with its header and footer.
void ZebGridPrintRun::emptyPage()
{
    headerHeight_ = ps_.HeaderSize();
    footerHeight_ = rowGap_ + footerLine_ + ps_.FooterSize();
    if (pageInRange()) {
        startSheet(1);
        printHeaderFooter();
    }
}

int ZebGridPrintRun::Run()
{
    // Steps: 1. resolutions, scale, pen and line heights; 2. the page, the column widths and
    // the fit; 3. bands of columns that fit across the page, one after the other; 4. in each
    // band, pages of rows with the fixed rows repeated, until the last row or the last page
    // wanted.
    setUpMeasures();
    const vcl::TRect& paper = g_.print_->pageRect;
    pageWidth_ = paper.Right - paper.Left;
    pageHeight_ = -paper.Bottom - paper.Top;
    const vcl::TGridRect range = g_.print_->range;
    if (range.Right < range.Left || range.Bottom < range.Top || range.Left < 0 || range.Top < 0) {
        emptyPage();
        if (record_)
            record_->total = 1;
        return 1;
    }
    layOutColumns(range);

    offsets_.assign(std::size_t(range.Right + 2), 0);
    pageCounter_ = bandCounter_ = 0;
    severalBands_ = false;
    firstPage_ = true;
    // A preview page of a known layout starts where that page starts and ends after it.
    const Layout::PageStart* jump = nullptr;
    if (plan_ && !plan_->pages.empty()) {
        const int page = g_.PrintFromPage();
        if (page < 1 || page > int(plan_->pages.size()))
            return plan_->total;  // no page of the layout is wanted
        jump = &plan_->pages[std::size_t(page) - 1];
        pageCounter_ = page - 1;
        bandCounter_ = jump->band - 1;
        severalBands_ = plan_->severalBands;
    }
    for (int c = jump ? jump->col : range.Left; c <= range.Right;) {
        ++bandCounter_;
        pageInBand_ = 0;
        const int d = layOutBand(c, range);
        measureHeaderFooter();
        int row = range.Top;
        if (jump) {
            row = jump->row;
            pageInBand_ = jump->pageInBand;
            jump = nullptr;
        }
        if (!printBand(c, d, row, range))
            return plan_->total;
        c = d + 1;
        if (c <= range.Right)
            beginNextPage();
        ++pageCounter_;
        if (pastLastWanted())
            return plan_->total;
    }
    if (record_) {
        record_->usedHeights = usedHeights_;
        record_->severalBands = severalBands_;
        record_->total = pageCounter_;
    }
    return plan_ ? plan_->total : pageCounter_;
}

void ZebGridPrintRun::setUpMeasures()
{
    const int screenPpi = std::max(1, g_.Canvas().PixelsPerInch());
    screenFactor_ = double(kUnitsPerInch) / screenPpi;
    dpiRatio_ = d_ ? d_->PixelsPerUnit() * kUnitsPerInch / screenPpi : 1.0;
    g_.print_->scale = 1.0;
    rulePen_.SetColor(vcl::clBlack);
    rulePen_.SetStyle(ps_.BorderStyle());
    rulePen_.SetWidth(ps_.Borders() == pbDouble ? 10 : 2);
    headerLine_ = textHeight(printFont(ps_.HeaderFont()));
    footerLine_ = textHeight(printFont(ps_.FooterFont()));
    const vcl::TFont cellFont = printFont(ps_.Font());
    cellLine_ = textHeight(cellFont);
    rowGap_ = plan_ ? plan_->rowGap : std::int16_t(g_.MaxCellLines() * cellLine_ / 8);
    indent_ = textWidth(cellFont, QStringLiteral("a"));
    spacing_ = ps_.UseFixedWidth() ? 0 : ps_.ColumnSpacing() + 20;
}

void ZebGridPrintRun::layOutColumns(const vcl::TGridRect& range)
{
    // The widths of a known layout, or measured and fitted to the page; OnPrintSetColumnWidth
    // has the last word.
    if (plan_) {
        usedHeights_ = plan_->usedHeights;
        usedHeights_.resize(std::size_t(range.Bottom + 1), 0);
        widths_ = plan_->widths;
        unscaledHeights_ = plan_->unscaledHeights;
        unscaledHeightsKnown_ = plan_->unscaledHeightsKnown;
        fitScale_ = plan_->fitScale;
    } else {
        usedHeights_.assign(std::size_t(range.Bottom + 1), 0);
        calcPrintColWidths();
        fitScale_ = 1.0;
    }
    if (!plan_ && ps_.FitToPage() != fpNever)
        fitColumns(range);
    if (record_)
        record_->offeredWidths = widths_;
    if (g_.OnPrintSetColumnWidth && !plan_)
        for (int c = range.Left; c <= range.Right; ++c)
            g_.OnPrintSetColumnWidth(&g_, c, widths_[std::size_t(c)]);
    g_.print_->colWidths = widths_;
    if (record_) {
        record_->rowGap = rowGap_;
        record_->widths = widths_;
        record_->fitScale = fitScale_;
        record_->unscaledHeights = unscaledHeights_;
        record_->unscaledHeightsKnown = unscaledHeightsKnown_;
        record_->pages.clear();
    }
}

void ZebGridPrintRun::fitColumns(const vcl::TGridRect& range)
{
    long long sum = 0;
    for (int c = range.Left; c <= range.Right; ++c)
        sum += widths_[std::size_t(c)];
    const int spacingTotal = (range.Right - range.Left + 1) * spacing_;
    double scale = sum > 0 ? double(pageWidth_ - ps_.RightSize() - ps_.LeftSize() - spacingTotal) / double(sum) : 1.0;
    switch (ps_.FitToPage()) {
    case fpShrink:
        if (scale > 1)
            scale = 1.0;
        break;
    case fpGrow:
        if (scale < 1)
            scale = 1.0;
        break;
    case fpCustom:
        if (scale != 1.0 && g_.OnFitToPage) {
            if (record_)
                record_->offeredScale = scale;
            bool allow = true;
            g_.OnFitToPage(&g_, scale, allow);
            if (!allow)
                scale = 1.0;
        }
        break;
    default: break;
    }
    if (scale > 0 && scale != 1.0) {
        fitScale_ = scale;
        for (int c = range.Left; c <= range.Right; ++c)
            widths_[std::size_t(c)] = int(widths_[std::size_t(c)] * scale);
    }
}

int ZebGridPrintRun::layOutBand(int c, const vcl::TGridRect& range)
{
    const int fixedCols = g_.FixedCols();
    repeatCols_ = c > range.Left && c >= fixedCols && fixedCols > 0 && ps_.RepeatFixedCols();
    int fixedWidth = 0;
    if (repeatCols_)
        for (int i = 0; i < fixedCols; ++i)
            fixedWidth += widths_[std::size_t(i)] + spacing_;
    int width = fixedWidth + widths_[std::size_t(c)] + spacing_;
    int d = c;
    while (d < range.Right && width + widths_[std::size_t(d) + 1] + spacing_ <= pageWidth_ - ps_.RightSize()) {
        ++d;
        width += widths_[std::size_t(d)] + spacing_;
    }
    if (d < range.Right)
        severalBands_ = true;
    g_.print_->printedWidth = width;
    g_.print_->printedFirstCol = c;
    g_.print_->printedLastCol = d;

    int x = ps_.Centered() ? 0 : ps_.LeftSize();
    if (ps_.Centered() && width < pageWidth_)
        x += (pageWidth_ - width) / 2;
    if (repeatCols_)
        for (int i = 0; i < fixedCols; ++i) {
            offsets_[std::size_t(i)] = x;
            x += widths_[std::size_t(i)] + spacing_;
        }
    for (int i = c; i <= d; ++i) {
        offsets_[std::size_t(i)] = x;
        x += widths_[std::size_t(i)] + spacing_;
    }
    offsets_[std::size_t(d) + 1] = x;
    for (int i = 0; i < int(offsets_.size()); ++i) {
        if (i >= int(g_.printColOffsets_.size()))
            g_.printColOffsets_.resize(std::size_t(i) + 1, 0);
        g_.printColOffsets_[std::size_t(i)] = offsets_[std::size_t(i)];
    }
    return d;
}

void ZebGridPrintRun::measureHeaderFooter()
{
    bool anyTop = false, anyBottom = false;
    for (TPrintPosition p : {ps_.Time(), ps_.Date(), ps_.PageNr(), ps_.Title()}) {
        anyTop = anyTop || atTop(p);
        anyBottom = anyBottom || atBottom(p);
    }
    const int titleExtra = ps_.TitleLines().isEmpty() ? 0 : int(ps_.TitleLines().size()) - 1;
    headerHeight_ = anyTop ? rowGap_ + headerLine_ + ps_.HeaderSize() + titleExtra * headerLine_ : ps_.HeaderSize();
    footerHeight_ = anyBottom ? 2 * rowGap_ + 2 * footerLine_ + ps_.FooterSize() + titleExtra * footerLine_
                              : rowGap_ + footerLine_ + ps_.FooterSize();
}

bool ZebGridPrintRun::printBand(int c, int d, int row, const vcl::TGridRect& range)
{
    const int fixedCols = g_.FixedCols(), fixedRows = g_.FixedRows();
    int y = 0;
    bool framed = false;  // a page break drew the frame and no row came after it
    for (;;) {            // one page
        if (record_)
            record_->pages.push_back({c, row, pageInBand_, bandCounter_});
        if (firstPage_ && pageInRange())
            startSheet(pageCounter_ + 1);
        firstPage_ = false;
        y = -headerHeight_;
        printHeaderFooter();
        y -= ps_.TitleSpacing();
        auto rowAt = [&](int r) {
            if (repeatCols_)
                printRow(y, 0, fixedCols - 1, r);
            y -= printRow(y, c, d, r);
        };
        if ((pageCounter_ > 0 || range.Top >= fixedRows) && row > 0 && ps_.RepeatFixedRows() && fixedRows > 0)
            for (int r = 0; r < fixedRows; ++r)
                rowAt(r);
        bool pageBreak = false;
        while (row <= range.Bottom) {
            rowAt(row);
            framed = false;
            if (progress_)
                progress_->Row();
            ++row;
            bool newpage = false;
            if (g_.OnPrintNewPage)
                g_.OnPrintNewPage(&g_, row, newpage);
            if (newpage || (row <= range.Bottom && y - rowUsedHeight(row) < pageHeight_ + footerHeight_)) {
                pageBreak = true;
                break;
            }
        }
        if (!pageBreak)
            break;
        printPageFrame(c, d, y);
        framed = true;
        beginNextPage();
        ++pageCounter_;
        ++pageInBand_;
        if (pastLastWanted())
            return false;
    }
    if (!framed)
        printPageFrame(c, d, y);
    return true;
}

QByteArray ZebGridPrintRun::LayoutKey(TZebStringGrid& grid, vcl::TCanvas& measure)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    const TPrintsettings& ps = grid.PrintSettings();
    const vcl::TGridRect& range = grid.print_->range;
    const vcl::TRect& paper = grid.print_->pageRect;
    out << quint64(ps.Changes()) << ps.TitleLines() << quint64(grid.ContentStamp());
    out << range.Left << range.Top << range.Right << range.Bottom;
    out << paper.Left << paper.Top << paper.Right << paper.Bottom;
    out << quintptr(&measure) << measure.PixelsPerInch() << grid.Canvas().PixelsPerInch();
    out << grid.RowCount() << grid.ColCount() << grid.FixedRows() << grid.FixedCols();
    out << grid.Multilinecells() << grid.WordWrap() << quintptr(grid.GridImages());
    out << bool(grid.OnPrintSetRowHeight) << bool(grid.OnPrintNewPage) << bool(grid.OnPrintSetColumnWidth)
        << bool(grid.OnFitToPage) << bool(grid.OnGetCellPrintColor);
    for (int c = 0; c < grid.ColCount(); ++c)
        out << grid.ColWidths(c) << grid.ColToReal(c);
    return key;
}

quint64 ZebGridPrintRun::HandlerAnswers(TZebStringGrid& grid, const Layout& layout)
{
    const vcl::TGridRect& range = grid.print_->range;
    if (range.Right < range.Left || range.Bottom < range.Top || range.Left < 0 || range.Top < 0)
        return 0;
    quint64 hash = 14695981039346656037ull;  // FNV-1a over the answers
    auto mix = [&hash](quint64 value) { hash = (hash ^ value) * 1099511628211ull; };
    const TPrintsettings& ps = grid.PrintSettings();
    if (grid.OnGetCellPrintColor) {
        // What the layout measures: the font of every plain cell.
        for (int r = range.Top; r <= range.Bottom; ++r)
            for (int c = range.Left; c <= range.Right; ++c) {
                const int realCol = grid.ColToReal(c);
                QString text = grid.cellText(realCol, r);
                if (text.startsWith(QLatin1Char('=')))
                    text = grid.CellDisplayText(realCol, r);
                if (text.startsWith(QLatin1String("{\\")) || text.contains(QLatin1String("</")))
                    continue;
                vcl::TFont font = ps.Font();
                font.SetColor(vcl::clBlack);
                vcl::TBrush brush;
                grid.OnGetCellPrintColor(&grid, r, realCol, {}, brush, font);
                mix(qHash(font.Name()));
                mix(quint64(font.Height()));
                mix(quint64(font.PixelsPerInch()));
                mix(font.Style().Bits());
                mix(quint64(font.Orientation()));
            }
    }
    if (grid.OnPrintSetRowHeight && !ps.UseFixedHeight()) {
        grid.print_->scale = layout.fitScale;  // as the layout asks, at the fit scale
        for (int r = range.Top; r <= range.Bottom; ++r) {
            int height = ps.FixedHeight();
            grid.OnPrintSetRowHeight(&grid, r, height);
            mix(quint64(height));
        }
        grid.print_->scale = 1.0;
    }
    if (grid.OnPrintSetColumnWidth)
        for (int c = range.Left; c <= range.Right && c < int(layout.offeredWidths.size()); ++c) {
            int width = layout.offeredWidths[std::size_t(c)];
            grid.OnPrintSetColumnWidth(&grid, c, width);
            mix(quint64(width));
        }
    if (grid.OnFitToPage && layout.offeredScale != 0) {
        double scale = layout.offeredScale;
        bool allow = true;
        grid.OnFitToPage(&grid, scale, allow);
        mix(quint64(std::llround(scale * 1e9)));
        mix(allow);
    }
    if (grid.OnPrintNewPage)
        for (int next = range.Top + 1; next <= range.Bottom + 1; ++next) {
            bool newpage = false;
            grid.OnPrintNewPage(&grid, next, newpage);
            mix(newpage);
        }
    return hash;
}

// ---- The grid's side

const vcl::TGridRect& TZebStringGrid::PrintRange() const { return print_->range; }
const vcl::TRect& TZebStringGrid::PrintPageRect() const { return print_->pageRect; }
void TZebStringGrid::SetPrintPageRect(const vcl::TRect& Rect) { print_->pageRect = Rect; }
double TZebStringGrid::PrintScale() const { return print_->scale; }
int TZebStringGrid::PrintedWidth() const { return print_->printedWidth; }
int TZebStringGrid::PrintedFirstCol() const { return print_->printedFirstCol; }
int TZebStringGrid::PrintedLastCol() const { return print_->printedLastCol; }
int TZebStringGrid::PrintPageCount() const { return print_->pageCount; }

void TZebStringGrid::SetPrintRange(const vcl::TGridRect& Range)
{
    print_->range = Range;
    print_->range.Right = std::min(print_->range.Right, ColCount() - 1);
    print_->range.Bottom = std::min(print_->range.Bottom, RowCount() - 1);
}

int TZebStringGrid::PrintColWidth(int ACol) const
{
    return ACol >= 0 && ACol < int(print_->colWidths.size()) ? print_->colWidths[std::size_t(ACol)] : 0;
}

int TZebStringGrid::PrintFontHeight(int Points) const { return -int(Points * 254.0 / 72.0 * print_->scale); }

int TZebStringGrid::MaxCellLines()
{
    if (!multilinecells_ || ColCount() == 0 || RowCount() == 0)
        return 1;
    int most = 1;
    for (int c = 0; c < ColCount(); ++c) {
        const int realCol = ColToReal(c);
        for (int r = 0; r < RowCount(); ++r)
            most = std::max(most, LineCount(cellText(realCol, r), true));
    }
    return most;
}

int TZebStringGrid::MaxRowLines(int ARow)
{
    if (!multilinecells_ || ColCount() == 0 || ARow < 0 || ARow >= RowCount())
        return 1;
    int most = 1;
    for (int c = 0; c < ColCount(); ++c)
        most = std::max(most, LineCount(cellText(ColToReal(c), ARow), true));
    return most;
}

void TZebStringGrid::SetPreviewPage(int Page)
{
    printFromPage_ = Page;
    printToPage_ = Page;
}

void TZebStringGrid::SetPrintMeasureCanvas(std::unique_ptr<vcl::TCanvas> ACanvas)
{
    print_->measureCanvas = std::move(ACanvas);
    print_->measureDpi = print_->measureCanvas ? -1 : 0;
}

vcl::TCanvas& TZebStringGrid::printMeasureCanvas()
{
    if (print_->measureDpi == -1)
        return *print_->measureCanvas;
    const int dpi = vcl::Printer().PixelsPerInch();
    if (!print_->measureCanvas || print_->measureDpi != dpi) {
        print_->measureCanvas = std::make_unique<vcl::TQtCanvas>(static_cast<QPainter*>(nullptr), dpi);
        print_->measureDpi = dpi;
    }
    return *print_->measureCanvas;
}

vcl::TRect TZebStringGrid::PrinterPaperRect()
{
    vcl::TPrinter& printer = vcl::Printer();
    if (!printer.Printing())
        printer.SetOrientation(printSettings_->Orientation() == poLandscape ? vcl::poLandscape : vcl::poPortrait);
    const double ppi = printer.PixelsPerInch();
    return {0, 0, int(std::lround(254.0 / ppi * printer.PageWidth())),
            int(std::lround(254.0 / ppi * printer.PageHeight()))};
}

int TZebStringGrid::PrintPages(vcl::TCanvas& ACanvas, TPrintMode Mode, int TotalPages)
{
    ZebGridPrintRun run(*this, ACanvas, &ACanvas, ACanvas.PixelsPerInch() / double(kUnitsPerInch), {}, Mode, TotalPages,
                        nullptr);
    try {
        return run.Run();
    } catch (...) {
        print_->scale = 1.0;
        throw;
    }
}

void TZebStringGrid::Print() { PrintSelection({0, 0, ColCount() - 1, RowCount() - 1}); }

void TZebStringGrid::PrintSelection(const vcl::TGridRect& Range)
{
    SetPrintRange(Range);
    vcl::TPrinter& printer = vcl::Printer();
    print_->pageRect = PrinterPaperRect();
    vcl::TCanvas& measure = printMeasureCanvas();
    int count = 1;
    if (!print_->printing) {
        // Counting a long grid takes a while with no other sign of life.
        vcl::TWaitCursor wait(vcl::TWaitCursor::Restore::Previous);
        ZebGridPrintRun counting(*this, measure, nullptr, 0, {}, pmCountForPrint, -1, nullptr);
        count = counting.Run();
    }
    printFromPage_ = 1;
    printToPage_ = count;
    print_->pageCount = count;
    if (OnPrintStart) {
        OnPrintStart(this, count, printFromPage_, printToPage_);
        if (printFromPage_ <= 0 || printToPage_ <= 0 || printToPage_ < printFromPage_)
            return;
    }
    print_->pageCount = printToPage_;
    printer.SetTitle(printSettings_->JobName());
    printer.BeginDoc();
    print_->printing = true;
    try {
        // Cancel in the progress dialog raises EAbort between rows: the job goes like any other
        // that fails, and the caller learns that nothing was printed.
        PrintProgress progress(this, printSettings_->JobName(), printFromPage_, printToPage_, count);
        ZebGridPrintRun run(*this, measure, &printer.Canvas(), printer.PixelsPerInch() / double(kUnitsPerInch), {},
                            pmPrint, count, &printer);
        run.ReportTo(progress);
        run.Run();
    } catch (...) {
        // The job is thrown away whole; the grid is as it was before.
        print_->printing = false;
        print_->scale = 1.0;
        printer.Abort();
        throw;
    }
    print_->printing = false;
    printer.EndDoc();
}

int TZebStringGrid::PrintPreview(vcl::TCanvas& ACanvas, const vcl::TRect& DisplayRect)
{
    return PreviewSelection(ACanvas, DisplayRect, {0, 0, ColCount() - 1, RowCount() - 1});
}

int TZebStringGrid::PreviewSelection(vcl::TCanvas& ACanvas, const vcl::TRect& DisplayRect, const vcl::TGridRect& Range)
{
    SetPrintRange(Range);
    print_->pageRect = PrinterPaperRect();
    vcl::TCanvas& measure = printMeasureCanvas();
    const double paperWidth = std::max(1, print_->pageRect.Right), paperHeight = std::max(1, print_->pageRect.Bottom);
    const double scale = std::min(DisplayRect.Width() / paperWidth, DisplayRect.Height() / paperHeight);
    int total = 1;
    try {
        if (print_->printing) {
            ZebGridPrintRun run(*this, measure, &ACanvas, scale, DisplayRect.TopLeft(), pmPreviewPage, total, nullptr);
            return run.Run();
        }
        // Laid out once; again when the grid or the page settings changed, or when a print
        // handler answers otherwise than it did for the kept layout.
        QByteArray key = ZebGridPrintRun::LayoutKey(*this, measure);
        if (!print_->layout || print_->layout->key != key ||
            print_->layout->answers != ZebGridPrintRun::HandlerAnswers(*this, *print_->layout)) {
            print_->layout.reset();
            auto layout = std::make_shared<PrintLayout>();
            ZebGridPrintRun counting(*this, measure, nullptr, 0, {}, pmCountForPreview, -1, nullptr);
            counting.RecordInto(*layout);
            counting.Run();
            layout->key = std::move(key);
            layout->answers = ZebGridPrintRun::HandlerAnswers(*this, *layout);
            print_->layout = std::move(layout);
        }
        total = print_->pageCount = print_->layout->total;
        const std::shared_ptr<PrintLayout> layout = print_->layout;
        ZebGridPrintRun run(*this, measure, &ACanvas, scale, DisplayRect.TopLeft(), pmPreviewPage, total, nullptr);
        run.StartFrom(*layout);
        return run.Run();
    } catch (...) {
        print_->scale = 1.0;
        throw;
    }
}

}  // namespace zebgrid

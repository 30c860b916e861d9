// ZebGrid: painting cells (texts in their four forms, graphics, nodes, the sort glyph, borders
// and fixed frames), the grid's own separator lines, and the Tessmark cells' plain text and size.
//
// Steps of one cell (ZebCellPainter):
//   1. Prepare: the real column, the cell's font, the fixed state, the colour events, the
//      selection look, the text to show.
//   2. Lay out: the text's rectangle and the text fitted into it, the graphic's place, the radio
//      buttons, the node box, the sort glyph (TCellLayout; hit-testing stops here).
//   3. Draw: background, text (Tessmark, rich or plain), borders, fixed frames, the node column,
//      the graphic, then OnDrawCell with the real column.
// What cannot be drawn (an image index out of range, a data image whose text is no number,
// markup that names a picture that does not load) is left out and reported once, after painting.
#include "grid/ZebGridPaint.h"

#include "grid/ZebGrid.h"
#include "grid/ZebHTML.h"
#include "grid/ZebRichEdit.h"
#include "grid/ZebUtil.h"

#include "platform/vcl/AppServices.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ImgList.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace zebgrid {

namespace {

// The box is 15 pixels square, but it takes 16 from the text beside it, which leaves one pixel
// between box and text. CellGraphicSize uses the 15 and the painter's graphicSize uses the 16, so
// the two must change together.
constexpr int kCheckBoxSize = 15;
constexpr int kCheckBoxShift = 16;
constexpr int kRadioSize = 10;
constexpr int kNodeBox = 8;

constexpr unsigned flagIf(bool condition, unsigned flag) { return condition ? flag : 0u; }

bool isURLText(const QString& text)
{
    return text.contains(QLatin1String("://")) || text.contains(QLatin1String("mailto:"));
}

// Each problem of a cell's content is shown once per program run, after the paint that found it:
// a message box inside painting would paint again under it.
void reportOnce(TZebStringGrid* grid, const QString& message, const QString& cellText)
{
    // One set serves all grids of the process and is not emptied. The cell's text is part of the
    // key, so the same message for two different texts is shown twice, once for each.
    static QSet<QString> shown;
    const QString key = message + QLatin1Char('\n') + cellText;
    if (shown.contains(key))
        return;
    // The key goes in before the message is shown. A repaint that comes before the timer fires
    // therefore finds it and queues no second message box.
    shown.insert(key);
    // The grid is the timer's context object, so a grid destroyed before the event loop runs again
    // drops the call. The message is captured by value because the caller's string may be gone by
    // then.
    QTimer::singleShot(
        0, grid, [message] { vcl::HandleException(std::make_exception_ptr(EZebGridError(message.toStdString()))); });
}

}  // namespace

// One cell: prepared, laid out and drawn (see the steps above).
class ZebCellPainter {
public:
    // The painter keeps references to the grid and the canvas and serves a single cell, so it must
    // not outlive the call that made it. The column passed in is the displayed one; Prepare works
    // out the real one.
    ZebCellPainter(TZebStringGrid& grid, vcl::TCanvas& canvas, int col, int row, const vcl::TRect& rect,
                   vcl::TGridDrawState state)
        : g_(grid), canvas_(canvas), col_(col), row_(row), rect_(rect), state_(state)
    {}

    // The three calls build on each other and must run in this order: Lay uses the font, text,
    // form and alignment Prepare set, and Draw uses the rectangles and fitted text Lay stored.
    // Layout() is complete once Lay has returned.
    void Prepare();
    void Lay();
    void Draw();
    const TCellLayout& Layout() const { return layout_; }

private:
    // Prepare picks the form from the shown text: "</" anywhere makes it Markup, else a leading
    // "{\" makes it Rich, else it is Plain. Markup is tested first, so rich text that contains
    // "</" is treated as markup.
    enum class Form { Plain, Markup, Rich };

    void graphicSize();
    bool sortGlyphHere() const;
    int sortGlyphY(int top, int bottom) const;
    QString fitTextToWidth(QString text, int width);
    void layGraphic();
    void drawCellText();
    void drawBackground();
    void drawSelectionRectangle();
    void drawCellBorders();
    void drawFixedFrame();
    void drawNodeColumn();
    void drawCellGraphic();
    void drawNode();
    void drawRotatedText();
    void drawImage(std::int64_t index, int x, int y);
    bool selectedLook(bool ignoreFocus) const;
    // Links in URLColor, but in the selection's text colour while the cell looks selected
    // (a blue link would vanish on the selection's navy).
    vcl::TColor linkColor() const;

    TZebStringGrid& g_;
    vcl::TCanvas& canvas_;
    // This is the displayed column, in the same numbering as the selection and the focus. Texts,
    // graphics and the event handlers take realCol_ instead; mixing the two goes wrong as soon as
    // a column is hidden.
    int col_;
    int row_;
    vcl::TRect rect_;
    vcl::TGridDrawState state_;
    int realCol_ = 0;
    bool fixed_ = false;
    // Null when graphics are switched off or the cell has none. The painter does not own it.
    TCellGraphic* graphic_ = nullptr;
    int gw_ = 0, gh_ = 0;          // the graphic's layout size
    int shiftW_ = 0, shiftH_ = 0;  // what it takes from the text beside it
    QString text_;
    Form form_ = Form::Plain;
    // Markup and rich cells keep the left alignment, because Prepare returns before it asks for
    // the cell's own. layGraphic reads this field for them too.
    vcl::TAlignment align_ = vcl::taLeftJustify;
    QString drawn_;       // the plain text as drawn (one fitted line, or all lines)
    unsigned flags_ = 0;  // DrawText flags of the plain text
    int textWidth_ = 0;   // the widest fitted line, for the graphic's placement
    int textHeight_ = 0;  // the drawn text's height, for placement under the text
    int lineWidth_ = 0;   // the drawn line's width, for the sort glyph (0 for several lines)
    TCellLayout layout_;
};

// A cell looks selected when it is in the grid's selection, or when its row is marked under
// goRowSelect and it lies right of the fixed columns. The focused cell is left out unless
// goDrawFocusSelected is set or the caller passes ignoreFocus.
bool ZebCellPainter::selectedLook(bool ignoreFocus) const
{
    // The row is checked against RowCount before RowSelected is asked about it, and && keeps that
    // order.
    const bool rowMarked = row_ < g_.RowCount() && g_.RowSelected(row_) && g_.Options().Contains(vcl::goRowSelect) &&
                           realCol_ >= g_.FixedCols();
    if (!state_.Contains(vcl::gdSelected) && !rowMarked)
        return false;
    return ignoreFocus || !state_.Contains(vcl::gdFocused) || g_.Options().Contains(vcl::goDrawFocusSelected);
}

vcl::TColor ZebCellPainter::linkColor() const
{
    return selectedLook(false) && g_.selectionTextColor_ != vcl::clNone ? g_.selectionTextColor_ : g_.urlColor_;
}

// The steps overwrite each other's colours, so their order decides who wins: base font and fixed
// colour, the colour event, the default highlight, zoom, then the selection colours. Moving the
// event behind the selection would let a handler hide which cells are selected.
void ZebCellPainter::Prepare()
{
    realCol_ = g_.ColToReal(col_);
    canvas_.Font() = realCol_ < g_.FixedCols() || row_ < g_.FixedRows() ? g_.fixedFont_ : g_.Font();
    if (g_.enableGraphics_)
        graphic_ = g_.anyCellGraphic(realCol_, row_);
    // Called even without a graphic, because it also sets TextDrawn, which the link test below and
    // Lay depend on. It must follow the lookup of graphic_.
    graphicSize();
    fixed_ = g_.IsFixedCell(col_, row_);
    // The whole state is replaced, so a fixed cell loses its selected and focused flags. The event
    // handlers and selectedLook then see gdFixed alone.
    if (fixed_) {
        canvas_.Brush().SetColor(g_.FixedColor());
        state_ = {vcl::gdFixed};
    }
    // The handler receives the row first and the real column second, and may change brush and font
    // in place. It runs for layout requests as well as for painting, since CellLayout and AnchorAt
    // call Prepare too.
    if (g_.OnGetCellColor)
        g_.OnGetCellColor(&g_, row_, realCol_, state_, canvas_.Brush(), canvas_.Font());
    // With no selection colour configured, selected cells other than the focused one get the
    // system highlight. It is set before the DefaultDrawing test, so an OnDrawCell handler that
    // draws the cell itself finds the brush ready.
    if (state_.Contains(vcl::gdSelected) && !state_.Contains(vcl::gdFocused) && g_.selectionColor_ == vcl::clNone)
        canvas_.Brush().SetColor(vcl::clHighlight);
    // Zoom comes after the event, so a font size chosen by the handler is scaled like the grid's
    // own.
    g_.ApplyZoom(canvas_.Font());
    // Without default drawing the text stays empty and the form Plain. Draw still does the
    // borders, frames and graphic and still calls OnDrawCell.
    if (!g_.DefaultDrawing())
        return;

    if (selectedLook(false)) {
        if (g_.selectionColor_ != vcl::clNone)
            canvas_.Brush().SetColor(g_.selectionColor_);
        if (g_.selectionTextColor_ != vcl::clNone)
            canvas_.Font().SetColor(g_.selectionTextColor_);
    }
    // A text that starts with "=" is replaced by what CellDisplayText answers. The form, the link
    // test and the width all go by that replacement, not by the stored text.
    text_ = g_.cellText(realCol_, row_);
    if (text_.startsWith(QLatin1Char('=')))
        text_ = g_.CellDisplayText(realCol_, row_);
    // Masking comes before the form is chosen, so a password cell is classified by its masked text
    // and not by the characters it hides.
    if (g_.IsPasswordCell(col_, row_))
        MaskText(text_, g_.passwordChar_);
    if (text_.contains(QLatin1String("</")))
        form_ = Form::Markup;
    else if (text_.startsWith(QLatin1String("{\\")))
        form_ = Form::Rich;
    if (form_ != Form::Plain)
        return;

    align_ = g_.GetCellAlignment(realCol_, row_);
    // A row outside the disjunct selection loses the selection colours the base gave it.
    if (realCol_ >= g_.FixedCols() && row_ >= g_.FixedRows() && !g_.MouseSelecting() &&
        g_.mouseActions_->DisjunctRowSelect() && !g_.RowSelected(row_)) {
        canvas_.Brush().SetColor(g_.Color());
        canvas_.Font().SetColor(g_.Font().Color());
        // Resetting the two colours also threw away what the handler had set, so it is asked
        // again. For such a row it runs twice on the same font, so a handler that adds to the
        // current size has its change applied twice, while one that assigns fixed values does not
        // notice.
        if (g_.OnGetCellColor)
            g_.OnGetCellColor(&g_, row_, realCol_, state_, canvas_.Brush(), canvas_.Font());
    }
    // TextDrawn is tested because kinds such as DataImage use the text as data and do not show it,
    // so there is nothing to underline.
    if (layout_.TextDrawn && g_.urlShow_ && isURLText(text_)) {
        canvas_.Font().SetStyle(canvas_.Font().Style().Include(vcl::fsUnderline));
        canvas_.Font().SetColor(linkColor());
    }
}

void ZebCellPainter::graphicSize()
{
    layout_.TextDrawn = true;
    if (!graphic_)
        return;
    layout_.Kind = graphic_->Kind;
    CellGraphicSize(*graphic_, g_.GridImages(), gw_, gh_);
    shiftW_ = gw_;
    shiftH_ = gh_;
    // A check box takes width from the text but no height, so a box set above or below the text
    // does not push the text down or shorten its area.
    if (graphic_->Kind == cellgraphic::CheckBox || graphic_->Kind == cellgraphic::DataCheckBox) {
        shiftW_ = kCheckBoxShift;
        shiftH_ = 0;
    }
    // For these kinds the graphic stands in for the text. Lay then skips the text branch, which
    // leaves textWidth_ and textHeight_ at 0 for layGraphic, and drawCellText stops after the
    // background.
    switch (graphic_->Kind) {
    case cellgraphic::DataCheckBox:
    case cellgraphic::RotatedText:
    case cellgraphic::DataImage:
    case cellgraphic::RadioGroup: layout_.TextDrawn = false; break;
    default: break;
    }
}

// The glyph belongs to row 0 of the sorted column and needs at least one fixed row. With one fixed
// column, real column 1 passes (2 > 1) while column 0 does not (1 > 1) and shows a glyph only when
// sortFixedCols_ is set.
bool ZebCellPainter::sortGlyphHere() const
{
    return g_.sortShow_ && realCol_ == g_.sortColumn_ && row_ == 0 && g_.FixedRows() > 0 &&
           (realCol_ + 1 > g_.FixedCols() || g_.sortFixedCols_);
}

// The result is the glyph's centre. The drawn arrow reaches 4 pixels up and down from it, so 8
// pixels from an edge leaves 4 free. For a cell from 0 to 20 the answers are 8 at the top, 12 at
// the bottom and 10 in the middle.
int ZebCellPainter::sortGlyphY(int top, int bottom) const
{
    switch (g_.vAlignment_) {
    case vtaTop: return top + 8;
    case vtaBottom: return bottom - 8;
    default: return top + (bottom - top) / 2;
    }
}

// Works on its own copy of the text and also raises textWidth_ as a side effect, which layGraphic
// needs to put a graphic beside the text.
QString ZebCellPainter::fitTextToWidth(QString text, int width)
{
    if (g_.urlShow_ && !g_.urlFull_) {
        qsizetype at = text.indexOf(QLatin1String("://"));
        if (at >= 0)
            text.remove(0, at + 3);
        at = text.indexOf(QLatin1String("mailto:"));
        if (at >= 0)
            text.remove(0, at + 7);
    }
    if (g_.enhTextSize_ && canvas_.TextWidth(text) > width) {
        // The longest start that fits with "..." behind it (found by halving: widths grow with
        // the length, and a long text must not be measured once per character).
        const QString dots = QStringLiteral("...");
        // The full text is already known to be too wide, so the search starts one character below
        // it. An empty text, which gets here when the width is negative, gives high = -1; the loop
        // is skipped and the result is empty.
        qsizetype low = 0, high = text.size() - 1;
        while (low < high) {
            // Rounding up keeps the loop moving: with low 0 and high 1, rounding down would try 0
            // again and again. For ten characters of which four fit, low and high start at 0 and
            // 9, mid takes 5, 2, 3 and 4, and the result is the first four plus the dots.
            const qsizetype mid = (low + high + 1) / 2;
            if (canvas_.TextWidth(text.left(mid) + dots) <= width)
                low = mid;
            else
                high = mid - 1;
        }
        // When not even one character fits together with the dots, the cell shows nothing rather
        // than dots alone.
        text = low > 0 ? text.left(low) + dots : QString();
    }
    // Only a graphic placed beside the text needs its width.
    if (graphic_)
        textWidth_ = std::max(textWidth_, canvas_.TextWidth(text));
    return text;
}

// Measures without drawing, so it can also serve hit-testing. A rich cell gets no text rectangle
// here; its cell rectangle and graphic are still laid out.
void ZebCellPainter::Lay()
{
    layout_.Cell = rect_;
    layout_.RealCol = realCol_;
    const bool glyphShown = sortGlyphHere();
    if (g_.DefaultDrawing() && form_ == Form::Markup) {
        layout_.Markup = {rect_.Left + 2, rect_.Top + 2, rect_.Right, rect_.Bottom};
        if (glyphShown) {
            QString anchor, plain;
            int width = 0, height = 0;
            // This call measures only, to learn how wide the markup is. It is made just for a cell
            // that shows the sort glyph, since no other cell needs the width here.
            RenderHTMLCell(canvas_, text_, layout_.Markup, g_.GridImages(), 0, 0, false, true, false, 1.0, g_.urlColor_,
                           anchor, plain, width, height);
            layout_.SortGlyph = true;
            layout_.SortGlyphAt = {layout_.Markup.Left + width + 8, sortGlyphY(layout_.Markup.Top, rect_.Bottom)};
        }
    } else if (g_.DefaultDrawing() && form_ == Form::Plain && layout_.TextDrawn) {
        const bool sortHeader = row_ == 0 && realCol_ == g_.sortColumn_ && g_.sortShow_;
        vcl::TRect r{rect_.Left + 2, rect_.Top, rect_.Right - 2, rect_.Bottom};
        // Under centred text the sort glyph has its centre at Left + 8 and spans Left + 4 to Left
        // + 12, so the text area starts where the glyph ends.
        if (align_ == vcl::taCenter && sortHeader)
            r.Left = rect_.Left + 12;
        // Centred text keeps its full width beside a graphic. For the other alignments the text
        // gives way on the graphic's side, by the width graphicSize worked out.
        if (graphic_ && align_ != vcl::taCenter) {
            if (graphic_->HAlign == graphicalign::BeforeText)
                r.Left += shiftW_;
            if (graphic_->HAlign == graphicalign::AfterText)
                r.Right -= shiftW_;
        }
        if (graphic_ && graphic_->VAlign == graphicalign::AboveText)
            r.Top += shiftH_;
        if (graphic_ && graphic_->VAlign == graphicalign::BelowText)
            r.Bottom -= shiftH_;
        r.Top += 2;
        // A sorted heading keeps 14 pixels back for the glyph: a cell 100 wide leaves 96 inside
        // its margins and 82 for the text.
        const int available = r.Width() - (sortHeader ? 14 : 0);

        // DT_NOPREFIX makes an ampersand show as itself instead of underlining the next character.
        flags_ = vcl::DT_NOPREFIX | vcl::DT_EXPANDTABS;
        flags_ |=
            flagIf(align_ == vcl::taRightJustify, vcl::DT_RIGHT) | flagIf(align_ == vcl::taCenter, vcl::DT_CENTER);
        flags_ |=
            flagIf(g_.vAlignment_ == vtaCenter, vcl::DT_VCENTER) | flagIf(g_.vAlignment_ == vtaBottom, vcl::DT_BOTTOM);
        // Wrapping takes precedence over the single-line flag. With multi-line cells and no
        // wrapping neither is set, so lines break just where the text has line breaks.
        if (g_.wordWrap_)
            flags_ |= vcl::DT_WORDBREAK | vcl::DT_EDITCONTROL;
        else if (!g_.multilinecells_)
            flags_ |= vcl::DT_SINGLELINE;

        // Only a text of one line is shortened to fit and measured. Text of several lines is drawn
        // whole, and textWidth_ and lineWidth_ stay 0, so a sort glyph or graphic beside it is
        // placed as if the text had no width.
        if (LineCount(text_, g_.multilinecells_) == 1) {
            // NextLine works on a copy, so text_ stays whole for the later steps, such as the key
            // of a reported problem.
            QString rest = text_;
            drawn_ = fitTextToWidth(NextLine(rest, false), available);
            if (glyphShown)
                lineWidth_ = canvas_.TextWidth(drawn_);
        } else {
            drawn_ = text_;
        }
        // The height DrawText answers (for a graphic under the text): from the top to the
        // text's bottom when it is centred or at the bottom on one line, else the lines' height.
        vcl::TRect measured = r;
        if (graphic_ && graphic_->VAlign == graphicalign::BelowText)
            textHeight_ = canvas_.DrawText(drawn_, measured, flags_ | vcl::DT_CALCRECT);
        if (graphic_ && graphic_->VAlign == graphicalign::BelowText && (flags_ & vcl::DT_SINGLELINE) &&
            !drawn_.isEmpty()) {
            const int lh = canvas_.TextHeight(QStringLiteral("Wg"));
            if (flags_ & vcl::DT_VCENTER)
                textHeight_ = (r.Top + r.Bottom - lh) / 2 + lh - r.Top;
            else if (flags_ & vcl::DT_BOTTOM)
                textHeight_ = r.Bottom - r.Top;
        }
        layout_.Text = r;

        if (glyphShown) {
            // Each x is the glyph's centre. Left-aligned text ends at Left + 2 + lineWidth_, and
            // the glyph, 4 pixels wide to each side, starts 4 pixels after that. For right-aligned
            // text it ends 8 pixels before the text begins.
            int x = rect_.Left + 8;
            if (align_ == vcl::taLeftJustify)
                x = rect_.Left + lineWidth_ + 10;
            if (align_ == vcl::taRightJustify)
                x = rect_.Right - lineWidth_ - 14;
            layout_.SortGlyph = true;
            layout_.SortGlyphAt = {x, sortGlyphY(rect_.Top, rect_.Bottom)};
        }
    }
    // The graphic comes last because its place beside or under the text depends on the textWidth_
    // and textHeight_ measured above.
    if (graphic_)
        layGraphic();
}

void ZebCellPainter::layGraphic()
{
    const vcl::TRect& r = rect_;
    // The 3 is the text's 2-pixel margin plus one pixel of gap.
    const int tw = textWidth_ + 3;
    const int kind = graphic_->Kind;
    int x = r.Left + 1, y = r.Top + 1;
    switch (graphic_->HAlign) {
    case graphicalign::Right: x = r.Right - 1 - gw_; break;
    // A graphic wider than the cell starts at the left edge, so its beginning is what stays
    // visible. VCenter treats a graphic that is too high in the same way.
    case graphicalign::HCenter: x = gw_ > r.Width() ? r.Left + 1 : r.Left + (r.Width() - gw_) / 2; break;
    case graphicalign::BeforeText:
        // For right-aligned text the graphic goes just left of the words. In a cell from 0 to 100
        // with text 40 wide and a graphic 16 wide, x is 100 - 43 - 16 = 41, so the graphic ends at
        // 57 and the text starts at 58.
        x = align_ == vcl::taLeftJustify ? r.Left + 1 : std::max(r.Left + 1, r.Right - tw - gw_);
        break;
    case graphicalign::AfterText: x = align_ == vcl::taRightJustify ? r.Right - 1 - gw_ : r.Left + tw; break;
    default: break;
    }
    switch (graphic_->VAlign) {
    case graphicalign::Bottom: y = r.Bottom - 1 - gh_; break;
    case graphicalign::VCenter: y = gh_ > r.Height() ? r.Top + 1 : r.Top + (r.Height() - gh_) / 2; break;
    case graphicalign::BelowText: y = r.Top + textHeight_ + 1; break;
    default: break;
    }
    // Check boxes ignore HAlign and follow the text's alignment. A DataCheckBox has no text beside
    // it and is aligned by itself, while a CheckBox is put to the left of its text. In a cell 100
    // wide with centred text 40 wide, its x is (100 - 43) / 2 - 15 = 13.
    if (kind == cellgraphic::CheckBox || kind == cellgraphic::DataCheckBox) {
        const bool data = kind == cellgraphic::DataCheckBox;
        if (align_ == vcl::taLeftJustify)
            x = r.Left + 1;
        else if (align_ == vcl::taRightJustify)
            x = data ? r.Right - gw_ : r.Right - tw - gw_;
        else
            x = data ? r.Left + (r.Width() - gw_) / 2 : r.Left + (r.Width() - tw) / 2 - gw_;
        x = std::max(x, r.Left + 1);
    }
    layout_.Graphic = vcl::Bounds(x, y, gw_, gh_);

    switch (kind) {
    case cellgraphic::CheckBox:
    case cellgraphic::DataCheckBox: {
        const vcl::TRect& b = layout_.Graphic;
        layout_.CheckBox = vcl::Bounds(b.Left + (b.Width() - kCheckBoxSize) / 2,
                                       b.Top + (b.Height() - kCheckBoxSize) / 2, kCheckBoxSize, kCheckBoxSize);
        break;
    }
    case cellgraphic::RadioGroup: {
        const int count = graphic_->Captions ? int(graphic_->Captions->size()) : 0;
        const bool horizontal = graphic_->State;
        const int h = canvas_.TextHeight(QStringLiteral("gh"));
        int captionsBefore = 0;
        for (int i = 0; i < count; ++i) {
            const QString caption = graphic_->Captions->value(i);
            if (horizontal) {
                // Each button takes 12 pixels, 10 for itself and 2 of gap, plus the captions
                // before it. With captions 20 and 30 wide, the first three buttons start at 2, 34
                // and 76 from the cell's left edge.
                layout_.RadioButtons.push_back(vcl::Bounds(r.Left + 2 + 12 * i + captionsBefore,
                                                           r.Top + (r.Height() - kRadioSize) / 2, kRadioSize,
                                                           kRadioSize));
                captionsBefore += canvas_.TextWidth(caption);
            } else {
                layout_.RadioButtons.push_back(vcl::Bounds(r.Left + 2, r.Top + 2 + i * h, kRadioSize, kRadioSize));
            }
        }
        break;
    }
    case cellgraphic::Node: {
        const TCellNode& node = g_.CellNode();
        // Bitmaps are used only if both are present; with one missing, the 8-pixel box is used.
        // drawNode repeats this condition, and the two must agree or the node would be drawn in a
        // rectangle of the wrong size.
        if (node.NodeType() == cnGlyph && !node.ExpandGlyph().Empty() && !node.ContractGlyph().Empty()) {
            const vcl::TBitmap& glyph = graphic_->State ? node.ContractGlyph() : node.ExpandGlyph();
            layout_.NodeBox = vcl::Bounds(r.Left, r.Top, glyph.Width(), glyph.Height());
        } else {
            layout_.NodeBox = vcl::Bounds(r.Left + 2, r.Top + (r.Height() - kNodeBox) / 2, kNodeBox, kNodeBox);
        }
        break;
    }
    default: break;
    }
}

// Later steps paint over earlier ones: the text step fills the background, the node column covers
// its band again, and the graphic must come after that to be seen. OnDrawCell is last, so a
// handler can draw on top of everything.
void ZebCellPainter::Draw()
{
    if (g_.DefaultDrawing())
        drawCellText();
    drawCellBorders();
    drawFixedFrame();
    drawNodeColumn();
    if (graphic_)
        drawCellGraphic();
    if (g_.OnDrawCell)
        g_.OnDrawCell(&g_, realCol_, row_, rect_, state_);
}

void ZebCellPainter::drawCellText()
{
    if (form_ == Form::Markup) {
        // The cell's colour first: the markup draws on a clear background.
        canvas_.FillRect(rect_);
        QString anchor, plain;
        QStringList problems;
        int width = 0, height = 0;
        // Unlike the call in Lay, this one draws, and it hands over a list for problems, so they
        // are reported from painting and not from measuring. The width it returns places the sort
        // glyph, so the glyph follows what was just drawn.
        RenderHTMLCell(canvas_, text_, layout_.Markup, g_.GridImages(), 0, 0, false, false, false, 1.0, linkColor(),
                       anchor, plain, width, height, &problems);
        for (const QString& problem : problems)
            reportOnce(&g_, problem, text_);
        if (sortGlyphHere())
            g_.drawSortGlyph(canvas_, layout_.Markup.Left + width + 8, sortGlyphY(layout_.Markup.Top, rect_.Bottom));
        return;
    }
    if (form_ == Form::Rich) {
        // The pen takes the brush's colour, so the filling rectangle below shows no outline.
        canvas_.Pen().SetColor(canvas_.Brush().Color());
        const bool plainSelected =
            state_.Contains(vcl::gdSelected) && !state_.Contains(vcl::gdFocused) && g_.selectionColor_ == vcl::clNone;
        if (!plainSelected)
            canvas_.Rectangle(rect_);
        canvas_.Brush().SetStyle(vcl::bsClear);
        g_.DrawRichTextCell(realCol_, row_, rect_, canvas_);
        canvas_.Brush().SetStyle(vcl::bsSolid);
        return;
    }
    drawBackground();
    if (!layout_.TextDrawn)
        return;
    if (g_.selectionRectangle_)
        drawSelectionRectangle();
    vcl::TRect r = layout_.Text;
    // The text is drawn with a clear brush so that a background bitmap shows between the letters.
    // The style is put back because the steps after this one use the same brush.
    const vcl::TBrushStyle style = canvas_.Brush().Style();
    canvas_.Brush().SetStyle(vcl::bsClear);
    canvas_.DrawText(drawn_, r, flags_);
    canvas_.Brush().SetStyle(style);
    if (layout_.SortGlyph)
        g_.drawSortGlyph(canvas_, layout_.SortGlyphAt.X, layout_.SortGlyphAt.Y);
}

void ZebCellPainter::drawBackground()
{
    const TBackGround& back = g_.BackGround();
    // Fixed and selected cells get a plain fill even when there is a bitmap, so their colours stay
    // recognisable.
    if (back.Bitmap().Empty() || state_.Contains(vcl::gdFixed) || state_.Contains(vcl::gdSelected)) {
        canvas_.FillRect(rect_);
        return;
    }
    const vcl::TBitmap& bitmap = back.Bitmap();
    const int bw = bitmap.Width(), bh = bitmap.Height();
    if (back.Display() == bdFixed) {
        // The piece of the bitmap under the cell; a cell it does not reach is left as it is.
        const vcl::TRect picture = vcl::Bounds(back.Left(), back.Top(), bw, bh);
        vcl::TRect dest;
        if (!vcl::IntersectRect(dest, rect_, picture))
            return;
        // The source is the same piece in the bitmap's own coordinates: with the picture placed at
        // 10, a destination from 40 to 60 reads from 30 to 50.
        vcl::TRect source = dest;
        vcl::OffsetRect(source, -back.Left(), -back.Top());
        canvas_.CopyRect(dest, bitmap.Image(), source);
        return;
    }
    // Tiles fixed to the cells' logical places: the offset is the width and height of the
    // scrollable columns and rows before this cell, wrapped at the bitmap's size.
    long long ox = 0, oy = 0;
    for (int c = g_.FixedCols(); c < col_; ++c)
        ox += g_.ColWidths(c);
    for (int r = g_.FixedRows(); r < row_; ++r)
        oy += g_.RowHeights(r);
    // With a bitmap 64 wide and two columns of 50 before the cell, the offset is 100 % 64 = 36.
    // The first tile then supplies its last 28 pixels and the next starts at 0, so the picture
    // runs on across cells. The widths are divisors, which is why the empty bitmap had to be
    // turned away first.
    const int startX = int(ox % bw), startY = int(oy % bh);
    const QImage image = bitmap.Image();
    int y = rect_.Top, sy = startY;
    while (y < rect_.Bottom) {
        int x = rect_.Left, sx = startX;
        while (x < rect_.Right) {
            const int w = bw - sx, h = bh - sy;
            canvas_.CopyRect(vcl::Bounds(x, y, w, h), image, vcl::Bounds(sx, sy, w, h));
            x += w;
            sx = 0;
        }
        y += bh - sy;
        sy = 0;
    }
}

// Each cell draws just the sides that lie on the selection's outer border, so the cells together
// form one frame. The lines are moved in by one pixel because the pen is 2 wide.
void ZebCellPainter::drawSelectionRectangle()
{
    const vcl::TGridRect sel = g_.Selection();
    if (col_ < sel.Left || col_ > sel.Right || row_ < sel.Top || row_ > sel.Bottom)
        return;
    const vcl::TRect& r = rect_;
    canvas_.Pen().SetColor(vcl::clBlack);
    canvas_.Pen().SetWidth(2);
    if (col_ == sel.Left) {
        canvas_.MoveTo(r.Left + 1, r.Bottom - 1);
        canvas_.LineTo(r.Left + 1, r.Top + 1);
    }
    if (col_ == sel.Right) {
        canvas_.MoveTo(r.Right - 1, r.Bottom - 1);
        canvas_.LineTo(r.Right - 1, r.Top + 1);
    }
    if (row_ == sel.Top) {
        canvas_.MoveTo(r.Left + 1, r.Top + 1);
        canvas_.LineTo(r.Right - 1, r.Top + 1);
    }
    if (row_ == sel.Bottom) {
        canvas_.MoveTo(r.Left + 1, r.Bottom - 1);
        canvas_.LineTo(r.Right - 1, r.Bottom - 1);
    }
    canvas_.Pen().SetWidth(1);
}

void ZebCellPainter::drawCellBorders()
{
    if (!g_.OnGetCellBorder)
        return;
    // The handler may change any property of the pen, so the whole pen is saved and restored.
    const vcl::TPen saved = canvas_.Pen();
    TCellBorders borders;
    g_.OnGetCellBorder(&g_, row_, realCol_, canvas_.Pen(), borders);
    vcl::TRect r = rect_;
    // Read after the event, because the handler sets the width. A pen 3 wide moves the lines in by
    // 1, which keeps the thick line within the cell; a pen 1 wide moves them by 0.
    const int half = canvas_.Pen().Width() / 2;
    vcl::InflateRect(r, -half, -half);
    auto line = [&](int x1, int y1, int x2, int y2) {
        canvas_.MoveTo(x1, y1);
        canvas_.LineTo(x2, y2);
    };
    if (borders.Contains(cbLeft))
        line(r.Left, r.Top, r.Left, r.Bottom);
    if (borders.Contains(cbRight))
        line(r.Right, r.Top, r.Right, r.Bottom);
    if (borders.Contains(cbTop))
        line(r.Left, r.Top, r.Right, r.Top);
    if (borders.Contains(cbBottom))
        line(r.Left, r.Bottom, r.Right, r.Bottom);
    canvas_.Pen() = saved;
}

void ZebCellPainter::drawFixedFrame()
{
    const int rightCols = g_.fixedRightCols_;
    // Counts real columns from the right end. With 8 shown and 2 hidden columns and 2 fixed on the
    // right, real column 8 passes (2 >= 10 - 8) and column 7 does not (2 >= 3).
    const bool rightFixed = rightCols > 0 && rightCols >= g_.ColCount() + g_.HiddenColumnCount() - realCol_;
    if (!fixed_ && !rightFixed)
        return;
    const bool vert = g_.Options().Contains(vcl::goFixedVertLine), horz = g_.Options().Contains(vcl::goFixedHorzLine);
    vcl::TRect r = rect_;
    if (g_.Ctl3D()) {
        canvas_.DrawEdge(r, vcl::BDR_RAISEDINNER, flagIf(vert, vcl::BF_RIGHT) | flagIf(horz, vcl::BF_BOTTOM));
        canvas_.DrawEdge(r, vcl::BDR_RAISEDINNER, flagIf(vert, vcl::BF_LEFT) | flagIf(horz, vcl::BF_TOP));
        return;
    }
    canvas_.Pen().SetColor(vcl::clBlack);
    canvas_.Pen().SetWidth(1);
    auto line = [&](int x1, int y1, int x2, int y2) {
        canvas_.MoveTo(x1, y1);
        canvas_.LineTo(x2, y2);
    };
    if (horz) {
        line(r.Left - 1, r.Top - 1, r.Right + 1, r.Top - 1);
        line(r.Left - 1, r.Bottom + 1, r.Right + 1, r.Bottom + 1);
    }
    if (vert) {
        line(r.Left - 1, r.Top - 1, r.Left - 1, r.Bottom + 1);
        line(r.Right + 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
    }
}

void ZebCellPainter::drawNodeColumn()
{
    if (!g_.enableGraphics_ || g_.NodeRowCount() == 0 || realCol_ != 0 || row_ < g_.FixedRows() || fixed_)
        return;
    // The node column is one band: the line between its cells is painted over.
    canvas_.Pen().SetColor(g_.FixedCols() > 0 ? g_.FixedColor() : g_.Color());
    // The rectangle starts one pixel higher to cover the line above the cell, except in the top
    // visible row, where that pixel belongs to whatever lies above the scrolled area.
    canvas_.Rectangle(rect_.Left, row_ == g_.TopRow() ? rect_.Top : rect_.Top - 1, rect_.Right, rect_.Bottom + 1);
}

void ZebCellPainter::drawImage(std::int64_t index, int x, int y)
{
    vcl::TImageList* images = g_.GridImages();
    if (!images)
        return;
    // The index is checked in 64 bits before it is narrowed to int, so a huge value is reported
    // and cannot wrap round to a valid one. A grid with no image list shows nothing and reports
    // nothing.
    if (index < 0 || index >= images->Count()) {
        reportOnce(&g_, QStringLiteral("Image index %1 is out of range").arg(index), text_);
        return;
    }
    images->Draw(canvas_, x, y, int(index));
}

void ZebCellPainter::drawCellGraphic()
{
    const vcl::TRect& at = layout_.Graphic;
    switch (graphic_->Kind) {
    case cellgraphic::Bitmap:
        if (!graphic_->Bitmap)
            break;
        if (graphic_->Transparent) {
            const vcl::TBrush saved = canvas_.Brush();
            // Focus is ignored here, so a transparent bitmap in the focused cell of the selection
            // also gets the selection colour behind it.
            if (selectedLook(true) && g_.selectionColor_ != vcl::clNone)
                canvas_.Brush().SetColor(g_.selectionColor_);
            canvas_.Brush().SetStyle(vcl::bsSolid);
            const vcl::TBitmap& b = *graphic_->Bitmap;
            canvas_.BrushCopy(vcl::Bounds(at.Left, at.Top, b.Width(), b.Height()), b,
                              vcl::Rect(0, 0, b.Width(), b.Height()), b.TransparentColor());
            canvas_.Brush() = saved;
        } else {
            canvas_.Draw(at.Left, at.Top, *graphic_->Bitmap);
        }
        break;
    case cellgraphic::Icon:
        if (graphic_->Icon)
            canvas_.Draw(at.Left, at.Top, *graphic_->Icon);
        break;
    case cellgraphic::Picture:
        if (graphic_->Picture && graphic_->Picture->Graphic())
            canvas_.Draw(at.Left, at.Top, *graphic_->Picture->Graphic());
        break;
    case cellgraphic::ImageIndex: drawImage(graphic_->Index, at.Left, at.Top); break;
    case cellgraphic::DataImage: {
        // Read as Ints reads it (an empty text counts as 0); a text that is no number shows nothing.
        const QString text = g_.cellText(realCol_, row_);
        const std::optional<std::int32_t> value = CellInteger(text);
        if (!value) {
            reportOnce(&g_, QStringLiteral("Cell does not contain integer value"), text);
            break;
        }
        // The sum in 64 bits: a number near the integer limit is an index out of range, not an overflow.
        drawImage(std::int64_t(*value) + graphic_->Index, at.Left, at.Top);
        break;
    }
    case cellgraphic::ImageList: {
        const vcl::TImageList* images = g_.GridImages();
        if (!images || !graphic_->ImageList)
            break;
        int x = at.Left, y = at.Top;
        // The position moves on by one image even when an index was out of range, leaving a gap.
        // That keeps the others in the places CellGraphicSize counted: three images 16 wide in a
        // row take 48.
        for (int i = 0; i < graphic_->ImageList->Count(); ++i) {
            drawImage(graphic_->ImageList->Items(i), x, y);
            if (graphic_->State)
                x += images->Width();
            else
                y += images->Height();
        }
        break;
    }
    case cellgraphic::CheckBox:
    case cellgraphic::DataCheckBox: {
        bool checked = false;
        if (graphic_->Kind == cellgraphic::CheckBox)
            checked = graphic_->State;
        else
            checked = g_.cellText(realCol_, row_) == g_.checkedText_;
        canvas_.DrawFrameControl(layout_.CheckBox, vcl::DFC_BUTTON,
                                 vcl::DFCS_BUTTONCHECK | flagIf(checked, vcl::DFCS_CHECKED));
        break;
    }
    case cellgraphic::RadioGroup: {
        const QString text = g_.cellText(realCol_, row_);
        const vcl::TBrushStyle style = canvas_.Brush().Style();
        canvas_.Brush().SetStyle(vcl::bsClear);
        const int h = canvas_.TextHeight(QStringLiteral("gh"));
        // The loop runs over the buttons Lay made. With no captions there are none, so the
        // Captions pointer is not touched when it is null.
        for (int i = 0; i < int(layout_.RadioButtons.size()); ++i) {
            const QString caption = graphic_->Captions->value(i);
            // An Index from 0 up names the checked button directly. With -1 the cell's text
            // decides, and two captions equal to it would both show as checked.
            const bool checked = graphic_->Index == i || (graphic_->Index == -1 && caption == text);
            const vcl::TRect& b = layout_.RadioButtons[std::size_t(i)];
            canvas_.DrawFrameControl(b, vcl::DFC_BUTTON, vcl::DFCS_BUTTONRADIO | flagIf(checked, vcl::DFCS_CHECKED));
            if (graphic_->State)
                canvas_.TextOut(b.Right, b.Top - 2, caption);
            else
                canvas_.TextOut(rect_.Left + h + 2, rect_.Top + i * h, caption);
        }
        canvas_.Brush().SetStyle(style);
        break;
    }
    case cellgraphic::RotatedText: drawRotatedText(); break;
    case cellgraphic::Node: drawNode(); break;
    default: break;
    }
}

void ZebCellPainter::drawRotatedText()
{
    const QString text = g_.cellText(realCol_, row_);
    const int angle = graphic_->Angle;
    // The origin is measured with the grid's font, whatever font the cell has.
    const vcl::TFont cellFont = canvas_.Font();
    canvas_.Font() = g_.Font();
    const vcl::TSize extent = canvas_.TextExtent(text);
    canvas_.Font() = cellFont;
    vcl::TRect r = rect_;
    r.Right -= 2;
    r.Bottom -= 2;
    const double a = angle * M_PI / 180.0;
    // A and B add up to the turned text's height, C and D to its width. For text 100 by 20 at 90
    // degrees A = 0, B = 100, C = 20 and D = 0, so it stands 100 high and 20 wide.
    const int A = std::abs(int(std::cos(a) * extent.cy)), B = std::abs(int(std::sin(a) * extent.cx));
    const int C = std::abs(int(std::sin(a) * extent.cy)), D = std::abs(int(std::cos(a) * extent.cx));
    const int halign = align_ == vcl::taRightJustify ? 1 : align_ == vcl::taCenter ? 2 : 0;
    // The cast relies on the numbers behind the vertical alignment: RotatedTextOrigin reads 0 as
    // centred, 1 as top and 2 as bottom.
    RotatedTextOrigin(r, halign, int(g_.vAlignment_), A, B, C, D, angle);
    // Font orientation counts in tenths of a degree, so 90 degrees is 900. The cell's font is
    // restored at the end, or later text on this canvas would be turned too.
    canvas_.Font().SetOrientation(angle * 10);
    const vcl::TBrushStyle style = canvas_.Brush().Style();
    canvas_.Brush().SetStyle(vcl::bsClear);
    canvas_.TextRect(rect_, r.Left + 2, r.Top + 2, text);
    canvas_.Brush().SetStyle(style);
    canvas_.Font() = cellFont;
}

void ZebCellPainter::drawNode()
{
    const TCellNode& node = g_.CellNode();
    const bool contracted = graphic_->State;
    canvas_.Brush().SetColor(node.Color());
    // The 3D kind fills the whole cell and frames it, then goes on to draw its box like the other
    // kinds.
    if (node.NodeType() == cn3D) {
        canvas_.Pen().SetColor(node.Color());
        canvas_.Rectangle(rect_);
        vcl::TRect frame = rect_;
        canvas_.Frame3D(frame, vcl::clWhite, vcl::clGray, 1);
    }
    if (node.NodeType() == cnGlyph && !node.ExpandGlyph().Empty() && !node.ContractGlyph().Empty()) {
        DrawTransparentBitmap(canvas_, contracted ? node.ContractGlyph() : node.ExpandGlyph(), g_.Color(),
                              layout_.NodeBox);
        return;
    }
    vcl::TRect box = layout_.NodeBox;
    if (node.NodeType() != cnFlat) {
        canvas_.DrawEdge(box, contracted ? vcl::EDGE_RAISED : vcl::EDGE_SUNKEN, vcl::BF_SOFT | vcl::BF_RECT);
        return;
    }
    canvas_.Pen().SetColor(node.NodeColor());
    canvas_.Pen().SetWidth(1);
    canvas_.Rectangle(box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1);
    // LineTo leaves out its end point, so the minus covers pixels 1 to 5 and is centred on 3. A
    // contracted node adds the upright stroke over the same span, which makes a plus.
    canvas_.MoveTo(box.Left + 1, box.Top + 3);
    canvas_.LineTo(box.Left + 6, box.Top + 3);
    if (contracted) {
        canvas_.MoveTo(box.Left + 3, box.Top + 1);
        canvas_.LineTo(box.Left + 3, box.Top + 6);
    }
}

// ---- The grid's side

void TZebStringGrid::Paint()
{
    // While updateCount_ is above zero nothing is painted, the base's cells included.
    if (updateCount_ > 0)
        return;
    // The base paints the cells first; the separator lines go over them and the pan glyph on top
    // of both.
    vcl::TStringGrid::Paint();
    paintFixedLines();
    drawPanGlyph();
}

void TZebStringGrid::paintFixedLines()
{
    const bool vert = Options().Contains(vcl::goFixedVertLine), horz = Options().Contains(vcl::goFixedHorzLine);
    if (!vert && !horz)
        return;
    vcl::TCanvas& canvas = Canvas();
    const vcl::TPen saved = canvas.Pen();
    canvas.Pen().SetColor(vcl::clBlack);
    canvas.Pen().SetWidth(1);
    auto line = [&](int x1, int y1, int x2, int y2) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    auto cellLines = [&](int c, int r) {
        const vcl::TRect rect = CellRect(c, r);
        if (rect.IsEmpty())
            return;
        if (horz)
            line(rect.Left, rect.Bottom, rect.Right, rect.Bottom);
        if (vert) {
            line(rect.Right, rect.Top, rect.Right, rect.Bottom);
            // This is the line on the left neighbour's side, needed because that neighbour may not
            // be a fixed cell and so may not draw it.
            line(rect.Left - 1, rect.Top, rect.Left - 1, rect.Bottom);
        }
    };
    // Only the cells on the screen: the rest have no rectangle.
    const int firstRow = std::max(TopRow(), FixedRows()),
              lastRow = std::min(RowCount() - 1, TopRow() + VisibleRowCount());
    // LeftCol plus the visible count is the column after the last fully visible one, so a partly
    // visible column gets its lines too. The min keeps it inside the grid.
    const int firstCol = std::max(LeftCol(), FixedCols()),
              lastCol = std::min(ColCount() - 1, LeftCol() + VisibleColCount());
    // Cells an event declares fixed are handled here, up to the footers and right-hand columns,
    // which have their own loops below. With 20 rows and 2 footers the last row looked at is 17.
    if (OnIsFixedCell) {
        for (int r = firstRow; r <= std::min(lastRow, RowCount() - fixedFooters_ - 1); ++r)
            for (int c = firstCol; c <= std::min(lastCol, ColCount() - fixedRightCols_ - 1); ++c)
                if (IsFixedCell(c, r))
                    cellLines(c, r);
    }
    if (fixedRightCols_ > 0 && fixedRightCols_ < ColCount()) {
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = std::max(firstCol, ColCount() - fixedRightCols_); c <= lastCol; ++c)
                cellLines(c, r);
    }
    if (fixedFooters_ > 0 && fixedFooters_ < RowCount()) {
        for (int r = std::max(firstRow, RowCount() - fixedFooters_); r <= lastRow; ++r) {
            if (horz) {
                vcl::TRect last = CellRect(std::min(lastCol, ColCount() - 1), r);
                if (last.IsEmpty())
                    continue;
                --last.Top;
                // Footer lines start at x = 0, so they run under the fixed columns as well and
                // stop at the last visible column's right edge.
                line(0, last.Top, last.Right, last.Top);
                line(0, last.Bottom, last.Right, last.Bottom);
            }
            if (vert) {
                for (int c = firstCol; c <= lastCol; ++c) {
                    const vcl::TRect rect = CellRect(c, r);
                    if (!rect.IsEmpty())
                        line(rect.Right, rect.Top, rect.Right, rect.Bottom);
                }
            }
        }
    }
    canvas.Pen() = saved;
}

void TZebStringGrid::DrawCell(int ACol, int ARow, const vcl::TRect& ARect, vcl::TGridDrawState AState)
{
    ZebCellPainter painter(*this, Canvas(), ACol, ARow, ARect, AState);
    painter.Prepare();
    painter.Lay();
    painter.Draw();
}

// Answers where the parts of a cell lie without painting, by running Prepare and Lay on the given
// canvas or the grid's own. No paint supplies the state, so it is rebuilt here from the fixed
// counts, the selection and the focus.
TCellLayout TZebStringGrid::CellLayout(int ACol, int ARow, vcl::TCanvas* ACanvas)
{
    vcl::TGridDrawState state;
    if (ACol < FixedCols() || ARow < FixedRows())
        state.Include(vcl::gdFixed);
    const vcl::TGridRect sel = Selection();
    if (ACol >= sel.Left && ACol <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom)
        state.Include(vcl::gdSelected);
    if (IsActiveControl() && ACol == Col() && ARow == Row())
        state.Include(vcl::gdFocused);
    vcl::TCanvas& canvas = ACanvas ? *ACanvas : Canvas();
    // Prepare changes the canvas's font and brush, so both are saved first and put back before
    // returning.
    const vcl::TFont font = canvas.Font();
    const vcl::TBrush brush = canvas.Brush();
    ZebCellPainter painter(*this, canvas, ACol, ARow, CellRect(ACol, ARow), state);
    painter.Prepare();
    painter.Lay();
    canvas.Font() = font;
    canvas.Brush() = brush;
    return painter.Layout();
}

QString TZebStringGrid::AnchorAt(int ACol, int ARow, int X, int Y)
{
    // Laid out as painting lays it out, in the font the events give the cell, so the words lie
    // where they are drawn.
    vcl::TCanvas& canvas = Canvas();
    const vcl::TFont font = canvas.Font();
    const vcl::TBrush brush = canvas.Brush();
    ZebCellPainter painter(*this, canvas, ACol, ARow, CellRect(ACol, ARow), {});
    painter.Prepare();
    painter.Lay();
    // Lay sets this rectangle for markup cells alone. For others it has no size, so the hit test
    // is skipped and the answer is an empty string.
    const vcl::TRect area = painter.Layout().Markup;
    QString anchor, plain;
    int width = 0, height = 0;
    const bool hit = area.Width() > 0 && area.Height() > 0 &&
                     RenderHTMLCell(canvas, cellText(ColToReal(ACol), ARow), area, GridImages(), X, Y, true, false,
                                    false, 1.0, urlColor_, anchor, plain, width, height);
    canvas.Font() = font;
    canvas.Brush() = brush;
    return hit ? anchor : QString();
}

void TZebStringGrid::drawSortGlyph(vcl::TCanvas& canvas, int x, int y)
{
    if (!sortUpGlyph_.Empty() && !sortDownGlyph_.Empty()) {
        // Transparency is set on a local bitmap, not on the grid's stored glyph. Both glyphs must
        // be present, or the arrow below is drawn for either direction.
        vcl::TBitmap glyph = sortDirection_ == sdDescending ? sortDownGlyph_ : sortUpGlyph_;
        glyph.SetTransparent(true);
        canvas.Draw(x - 4, y - 4, glyph);
        return;
    }
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(vcl::psSolid);
    if (sortDirection_ == sdDescending) {  // point down
        canvas.Pen().SetColor(vcl::clWhite);
        canvas.MoveTo(x + 4, y - 4);
        canvas.LineTo(x, y + 4);
        canvas.Pen().SetColor(vcl::clGray);
        canvas.LineTo(x - 4, y - 4);
        canvas.LineTo(x + 4, y - 4);
    } else {  // point up
        canvas.Pen().SetColor(vcl::clWhite);
        canvas.MoveTo(x - 4, y + 4);
        canvas.LineTo(x + 4, y + 4);
        canvas.LineTo(x, y - 4);
        canvas.Pen().SetColor(vcl::clGray);
        canvas.LineTo(x - 4, y + 4);
    }
    canvas.Pen().SetColor(vcl::clBlack);
}

void TZebStringGrid::DrawRichTextCell(int ACol, int ARow, const vcl::TRect& ARect, vcl::TCanvas& ACanvas)
{
    CellToRichEdit(ACol, ARow, cellRichEdit_);
    // Selected cells other than the focused one show their text in the selection's colour
    // (on the screen only: paper keeps the text's own colours).
    const vcl::TGridRect sel = Selection();
    // The selection is kept in displayed columns while ACol is a real one, so it is converted
    // before the comparison.
    const int col = ColToDisplay(ACol);
    const bool inSelection = col >= sel.Left && col <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom;
    const bool focusedCell = col == Col() && ARow == Row() && IsActiveControl();
    if (inSelection && !focusedCell && !selectionRtfKeep_ && ACanvas.PixelsPerInch() == 96 &&
        selectionTextColor_ != vcl::clNone) {
        cellRichEdit_->SetSelStart(0);
        // The recolouring reaches the first 255 characters; text beyond them keeps its own
        // colours.
        cellRichEdit_->SetSelLength(255);
        cellRichEdit_->SelAttributes().SetColor(selectionTextColor_);
    }
    const int ppi = ACanvas.PixelsPerInch();
    // The margin is 2 pixels at 96 dots per inch and grows with the resolution: at 600 it is 12.
    const int margin = 2 * ppi / 96;
    vcl::TRect twips;
    // FormatRange takes twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, so a
    // cell starting at 10 gives (10 + 2) * 15 = 180.
    twips.Left = int(std::lround((ARect.Left + margin) / double(ppi) * 1440));
    twips.Top = int(std::lround((ARect.Top + margin) / double(ppi) * 1440));
    twips.Right = twips.Left + int(std::lround((ARect.Right - ARect.Left - margin) / double(ppi) * 1440));
    twips.Bottom = twips.Top + int(std::lround((ARect.Bottom - ARect.Top - margin) / double(ppi) * 1440));
    cellRichEdit_->FormatRange(ACanvas, twips);
}

// ---- Graphic sizes and rotated text

void CellGraphicSize(const TCellGraphic& graphic, const vcl::TImageList* images, int& Width, int& Height)
{
    // A missing bitmap, icon, picture or image list leaves the size at 0 by 0, so callers need no
    // null checks of their own.
    Width = Height = 0;
    const int iw = images ? images->Width() : 0, ih = images ? images->Height() : 0;
    switch (graphic.Kind) {
    case cellgraphic::Bitmap:
        if (graphic.Bitmap)
            Width = graphic.Bitmap->Width(), Height = graphic.Bitmap->Height();
        break;
    case cellgraphic::Icon:
        if (graphic.Icon)
            Width = graphic.Icon->Width(), Height = graphic.Icon->Height();
        break;
    case cellgraphic::ImageIndex:
    case cellgraphic::DataImage: Width = iw, Height = ih; break;
    case cellgraphic::CheckBox:
    case cellgraphic::DataCheckBox: Width = Height = kCheckBoxSize; break;
    case cellgraphic::ImageList: {
        const int n = graphic.ImageList ? graphic.ImageList->Count() : 0;
        Width = graphic.State ? n * iw : iw;
        Height = graphic.State ? ih : n * ih;
        break;
    }
    case cellgraphic::Picture:
        if (graphic.Picture)
            Width = graphic.Picture->Width(), Height = graphic.Picture->Height();
        break;
    default: break;
    }
}

// Moves r.Left and r.Top to the point where turned text must start to be aligned in r; Right and
// Bottom stay. halign is 0 for left, 1 for right and 2 for centred. With A = 0, B = 100, C = 20
// and D = 0 at 90 degrees, centred in 100 by 200, Left becomes 40 and Top 150.
void RotatedTextOrigin(vcl::TRect& r, int halign, int valign, int A, int B, int C, int D, int angle)
{
    const int width = r.Right - r.Left, height = r.Bottom - r.Top;
    // The limits belong to the lower quadrant: 90 is in the first, 180 in the second and 270 in
    // the third. A negative angle counts as the first.
    const int quadrant = angle <= 90 ? 1 : angle <= 180 ? 2 : angle > 270 ? 4 : 3;
    int left = r.Left, top = r.Top;
    switch (quadrant) {
    case 1:
        left = halign == 1 ? r.Right - D - C : halign == 2 ? r.Left + (width - C - D) / 2 : r.Left;
        top = valign == 0 ? r.Top + (height - A - B) / 2 + B : valign == 1 ? r.Top + B : r.Bottom - A;
        break;
    case 2:
        left = halign == 1 ? r.Right - C : halign == 2 ? r.Right - (r.Right + C - r.Left - D) / 2 : r.Left + D;
        top = valign == 0 ? A + r.Top + (height - A - B) / 2 + B : valign == 1 ? A + B + r.Top : r.Bottom;
        break;
    case 3:
        left = halign == 1 ? r.Right : halign == 2 ? r.Right - (width - C - D) / 2 : r.Left + C + D;
        top = valign == 0 ? A + r.Top + (height - A - B) / 2 : valign == 1 ? A + r.Top : r.Bottom - B;
        break;
    default:
        left = halign == 1 ? r.Right - D : halign == 2 ? r.Left + (width + C - D) / 2 : r.Left + C;
        // Centred by its height A + B, as in the other quadrants (C + D is its width).
        top = valign == 0 ? r.Top + (height - A - B) / 2 : valign == 1 ? r.Top : r.Bottom - A - B;
        break;
    }
    r.Left = left;
    if (valign >= 0 && valign <= 2)
        r.Top = top;
}

// ---- Tessmark cells' plain text and size

QString TZebStringGrid::CellPlainText(int ACol, int ARow)
{
    // ACol is a real column here. The markup test is the one Prepare uses, so text that painting
    // would show plain is returned unchanged.
    const QString text = cellText(ACol, ARow);
    if (!text.contains(QLatin1String("</")))
        return text;
    QString anchor, plain;
    int width = 0, height = 0;
    RenderHTMLCell(Canvas(), text, {0, 0, ClientWidth(), ClientHeight()}, GridImages(), 0, 0, false, true, false, 1.0,
                   urlColor_, anchor, plain, width, height);
    return plain;
}

void TZebStringGrid::MeasureHTMLCell(const QString& text, int& Width, int& Height)
{
    QString anchor, plain;
    // The very large area keeps the cell's borders from limiting the result. Sizes depend on the
    // font the canvas has at the time, so a caller must set the cell's font first.
    RenderHTMLCell(Canvas(), text, {0, 0, 65535, 65535}, GridImages(), 0, 0, false, true, false, 1.0, urlColor_, anchor,
                   plain, Width, Height);
}

}  // namespace zebgrid

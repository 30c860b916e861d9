// TCustomGrid painting: lines, cells in the four areas, fixed edges and the focus rectangle.
#include "platform/vcl/Grids.h"

#include "platform/vcl/EventGuard.h"
#include "platform/vcl/GridsInternal.h"

#include <QPaintEvent>
#include <QPainter>

namespace vcl {

// Paints the grid and decides which canvas drawing code sees. paintEvent and PaintTo both lead
// into paintOn, which publishes its canvas in paintCanvas_ while Paint runs; outside a paint,
// Canvas() falls back to a lazily made canvas without a painter. Paint computes the axis geometry
// once, then draws lines, cells, the row focus rectangle and the uncovered remainder. Lines and
// cells walk the pixels separately, so both must step by cell extent plus line width or they drift
// apart.
TCanvas& TCustomGrid::Canvas()
{
    if (paintCanvas_)
        return *paintCanvas_;
    if (!measureCanvas_) {
        measureCanvas_ = std::make_unique<TQtCanvas>(static_cast<QPainter*>(nullptr));
        measureCanvas_->Font() = font_;
    }
    return *measureCanvas_;
}

// Takes ownership and destroys the previous canvas, so references obtained earlier from Canvas()
// outside a paint die here. After a null argument, the next such call creates the default canvas
// again.
void TCustomGrid::SetMeasureCanvas(std::unique_ptr<TCanvas> canvas)
{
    measureCanvas_ = std::move(canvas);
    if (measureCanvas_)
        measureCanvas_->Font() = font_;
}

void TCustomGrid::paintEvent(QPaintEvent*)
{
    GuardEvent([&] {
        QPainter painter(viewport());
        TQtCanvas canvas(&painter, viewport()->logicalDpiX());
        paintOn(canvas);
    });
}

void TCustomGrid::PaintTo(TCanvas& canvas) { paintOn(canvas); }

void TCustomGrid::paintOn(TCanvas& canvas)
{
    // Saved rather than assumed null, so a PaintTo issued during another paint gives the outer
    // canvas back when it ends.
    TCanvas* saved = paintCanvas_;
    paintCanvas_ = &canvas;
    canvas.Font() = font_;
    try {
        Paint();
        // The line that follows a sizing gesture.
        if (gridState_ == gsColSizing || gridState_ == gsRowSizing) {
            // Drawn after Paint, since the cell fills would otherwise cover the line.
            canvas.Pen().SetColor(clBlack);
            canvas.Pen().SetWidth(1);
            if (gridState_ == gsColSizing) {
                canvas.MoveTo(sizingPos_, 0);
                canvas.LineTo(sizingPos_, ClientHeight());
            } else {
                canvas.MoveTo(0, sizingPos_);
                canvas.LineTo(ClientWidth(), sizingPos_);
            }
        }
    } catch (...) {
        // The canvas belongs to the caller and may be destroyed during unwinding, so the pointer
        // must not survive the exception.
        paintCanvas_ = saved;
        throw;
    }
    paintCanvas_ = saved;
}

void TCustomGrid::drawLines(TCanvas& canvas, const DrawInfo& info)
{
    // Grid lines are silver unless the background itself resolves to silver, where they would
    // vanish; gray is used then.
    TColor lineColor = ColorToRGB(color_) == clSilver ? clGray : clSilver;
    // One area: vertical lines after each column, horizontal lines after each row.
    auto area = [&](bool doHorz, bool doVert, int col, int row, TRect bounds, TColor on, TColor off) {
        const int hw = info.Horz.EffectiveLineWidth, vw = info.Vert.EffectiveLineWidth;
        if (hw > 0) {
            int x = bounds.Left;
            for (int c = col; c < colCount_ && x < bounds.Right; ++c) {
                // Each line sits directly after its cell: with left bound 0, width 64 and line
                // width 1, the line fills pixel 64 and the next column starts at 65.
                x += ColWidths(c);
                // A disabled line is still filled, in the area's background colour, because the
                // cell pass paints only the cell rectangles and would leave the gap untouched.
                canvas.Brush().SetColor(doVert ? on : off);
                canvas.FillRect({x, bounds.Top, x + hw, bounds.Bottom});
                x += hw;
            }
        }
        if (vw > 0) {
            int y = bounds.Top;
            for (int r = row; r < rowCount_ && y < bounds.Bottom; ++r) {
                y += RowHeights(r);
                canvas.Brush().SetColor(doHorz ? on : off);
                canvas.FillRect({bounds.Left, y, bounds.Right, y + vw});
                y += vw;
            }
        }
    };
    const bool fh = options_.Contains(goFixedHorzLine), fv = options_.Contains(goFixedVertLine);
    // The corner starts at cell 0,0; each other area takes its first index from topLeft_ only on
    // the axis along which it scrolls.
    area(fh, fv, 0, 0, {0, 0, info.Horz.FixedBoundary, info.Vert.FixedBoundary}, clBlack, fixedColor_);
    area(fh, fv, topLeft_.X, 0, {info.Horz.FixedBoundary, 0, info.Horz.GridBoundary, info.Vert.FixedBoundary}, clBlack,
         fixedColor_);
    area(fh, fv, 0, topLeft_.Y, {0, info.Vert.FixedBoundary, info.Horz.FixedBoundary, info.Vert.GridBoundary}, clBlack,
         fixedColor_);
    area(options_.Contains(goHorzLine), options_.Contains(goVertLine), topLeft_.X, topLeft_.Y,
         {info.Horz.FixedBoundary, info.Vert.FixedBoundary, info.Horz.GridBoundary, info.Vert.GridBoundary}, lineColor,
         color_);
}

void TCustomGrid::Paint()
{
    TCanvas& canvas = Canvas();
    DrawInfo info;
    calcDrawInfo(info);
    if (info.Horz.EffectiveLineWidth > 0 || info.Vert.EffectiveLineWidth > 0)
        drawLines(canvas, info);

    const TGridRect sel = Selection();
    // frame1 collects the right and bottom edges, frame2 the left and top ones. With only
    // goFixedVertLine set they are BF_RIGHT and BF_LEFT, so no horizontal edge is drawn.
    unsigned frame1 = 0, frame2 = 0;
    if (options_.Contains(goFixedVertLine)) {
        frame1 = BF_RIGHT;
        frame2 = BF_LEFT;
    }
    if (options_.Contains(goFixedHorzLine)) {
        frame1 |= BF_BOTTOM;
        frame2 |= BF_TOP;
    }
    const bool designing = componentState_.Contains(csDesigning);
    const bool focused = IsActiveControl();

    auto cells = [&](int col0, int row0, int startX, int startY, int stopX, int stopY, TColor color,
                     TGridDrawState include) {
        int row = row0;
        TRect where;
        where.Top = startY;
        // The stop bounds test where a cell starts, so a partly visible last cell is drawn with
        // its full rectangle.
        while (where.Top < stopY && row < rowCount_) {
            int col = col0;
            where.Left = startX;
            where.Bottom = where.Top + RowHeights(row);
            while (where.Left < stopX && col < colCount_) {
                where.Right = where.Left + ColWidths(col);
                // Columns or rows of zero size draw nothing, yet the walk still advances by the
                // line width, as drawLines does.
                if (where.Right > where.Left && where.Bottom > where.Top) {
                    TGridDrawState state = include;
                    if (focused && row == current_.Y && col == current_.X)
                        state.Include(gdFocused);
                    if (col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom)
                        state.Include(gdSelected);
                    // The focused cell is skipped entirely while the in-place editor is visible
                    // over it in editor mode, except at design time.
                    if (!state.Contains(gdFocused) || !options_.Contains(goEditing) || !editorMode_ || designing ||
                        !inplaceEdit_ || !inplaceEdit_->isVisible()) {
                        if (defaultDrawing_ || designing) {
                            // Reset for every cell, since the highlight text colour or a change
                            // made in DrawCell would carry over to the next one.
                            canvas.Font() = font_;
                            // A selected cell that also has the focus keeps the normal colours
                            // unless goDrawFocusSelected or goRowSelect is set.
                            if (state.Contains(gdSelected) &&
                                (!state.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) ||
                                 options_.Contains(goRowSelect))) {
                                canvas.Brush().SetColor(clHighlight);
                                canvas.Font().SetColor(clHighlightText);
                            } else {
                                canvas.Brush().SetColor(color);
                            }
                            canvas.FillRect(where);
                        }
                        DrawCell(col, row, where, state);
                        if (defaultDrawing_ && state.Contains(gdFixed) && ctl3D_ && (frame1 | frame2) != 0) {
                            TRect temp = where;
                            // With one kind of fixed line missing, the edge rectangle grows over
                            // that gap: vertical lines only gives frame1 = BF_RIGHT, so Bottom is
                            // extended and the side edges run on unbroken between rows.
                            if (!(frame1 & BF_RIGHT))
                                temp.Right += info.Horz.EffectiveLineWidth;
                            else if (!(frame1 & BF_BOTTOM))
                                temp.Bottom += info.Vert.EffectiveLineWidth;
                            canvas.DrawEdge(temp, BDR_RAISEDINNER, frame1);
                            canvas.DrawEdge(temp, BDR_RAISEDINNER, frame2);
                        }
                        // Row selection is left out here because one rectangle around the whole
                        // selection is drawn after all cells.
                        if (defaultDrawing_ && !designing && state.Contains(gdFocused) &&
                            !(options_.Contains(goEditing) && options_.Contains(goAlwaysShowEditor)) &&
                            !options_.Contains(goRowSelect))
                            canvas.DrawFocusRect(where);
                    }
                }
                where.Left = where.Right + info.Horz.EffectiveLineWidth;
                ++col;
            }
            where.Top = where.Bottom + info.Vert.EffectiveLineWidth;
            ++row;
        }
    };

    // The same four areas as in drawLines, with matching start cells and bounds; the three fixed
    // ones pass gdFixed, which also enables the raised edges.
    cells(0, 0, 0, 0, info.Horz.FixedBoundary, info.Vert.FixedBoundary, fixedColor_, {gdFixed});
    cells(topLeft_.X, 0, info.Horz.FixedBoundary, 0, info.Horz.GridBoundary, info.Vert.FixedBoundary, fixedColor_,
          {gdFixed});
    cells(0, topLeft_.Y, 0, info.Vert.FixedBoundary, info.Horz.FixedBoundary, info.Vert.GridBoundary, fixedColor_,
          {gdFixed});
    cells(topLeft_.X, topLeft_.Y, info.Horz.FixedBoundary, info.Vert.FixedBoundary, info.Horz.GridBoundary,
          info.Vert.GridBoundary, color_, {});

    if (!designing && options_.Contains(goRowSelect) && defaultDrawing_ && focused) {
        TRect a = CellRect(sel.Left, sel.Top), b = CellRect(sel.Right, sel.Bottom), u;
        // Joins the rectangles of the selection's two corner cells; nothing is drawn when the
        // union is empty.
        if (UnionRect(u, a, b))
            canvas.DrawFocusRect(u);
    }

    // The area not covered by cells.
    canvas.Brush().SetColor(color_);
    // The right strip ends at the vertical grid boundary and the lower strip takes the full width,
    // so they never overlap. With a 300 by 200 client and boundaries 250 and 120, they cover x 250
    // to 300 above y 120, and everything from y 120 down.
    if (info.Horz.GridBoundary < info.Horz.GridExtent)
        canvas.FillRect({info.Horz.GridBoundary, 0, info.Horz.GridExtent, info.Vert.GridBoundary});
    if (info.Vert.GridBoundary < info.Vert.GridExtent)
        canvas.FillRect({0, info.Vert.GridBoundary, info.Horz.GridExtent, info.Vert.GridExtent});
}

}  // namespace vcl

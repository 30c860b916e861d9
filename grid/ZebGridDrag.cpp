// TZebStringGrid: drag and drop with other applications (ddintf).
//
// As a drop target the grid pastes dropped text as a block at the cell under the point, puts
// dropped rich text into that cell (while the program takes rich text: OleDropRTF) and loads one
// dropped CSV or spreadsheet file. As a drag source it offers the selection as text, and the
// pressed cell's rich text when it holds some; the drag starts from a press on the edge of a
// selected cell.
//
// A dropped file is chosen by its extension, compared without regard to case (data.Csv loads as
// CSV, a.csv.bak loads as nothing); .xlsx loads as a spreadsheet as .xls does. A plain cell is not offered as rich
// text: a receiver taking it as RTF would show nothing, and a grid would put it into one cell instead of pasting the
// block.
#include "grid/ZebGrid.h"

#include "grid/ZebGridText.h"
#include "grid/ddintf.h"

#include "platform/vcl/EventGuard.h"

#include <QFileInfo>
#include <QMouseEvent>

namespace zebgrid {

namespace {

class TGridDropTarget : public ddintf::TDropTarget {
public:
    explicit TGridDropTarget(TZebStringGrid& grid) : grid_(grid) {}

protected:
    void DropText(QPoint point, const QString& text) override
    {
        int col = -1, row = -1;
        if (cellAt(point, col, row))
            grid_.PasteText(col, row, text);
    }
    void DropRTF(QPoint point, const QByteArray& rtf) override
    {
        int col = -1, row = -1;
        if (cellAt(point, col, row))
            grid_.SetCells(grid_.ColToReal(col), row, RtfFromBytes(rtf));
    }
    void DropFiles(QPoint, const QStringList& files) override
    {
        if (files.size() != 1)
            return;
        const QString suffix = QFileInfo(files[0]).suffix().toLower();
        if (suffix == u"csv")
            grid_.LoadFromCSV(files[0]);
        else if (suffix == u"xls" || suffix == u"xlsx")
            grid_.LoadFromXLS(files[0]);
    }
    bool AcceptsRTF() const override { return TZebStringGrid::SharedOleDropRTF(); }

private:
    bool cellAt(QPoint screen, int& col, int& row) const
    {
        const vcl::TPoint client = grid_.ScreenToClient({screen.x(), screen.y()});
        grid_.MouseToCell(client.X, client.Y, col, row);
        return col >= 0 && row >= 0;
    }
    TZebStringGrid& grid_;
};

}  // namespace

// Presses that start a drag of the selection: the left button within 1 pixel of the edge of a
// selected cell, while OleDropSource is set. A press the grid's own handling takes first
// (fixed cells, node boxes, radio groups, the node column) and every other press go on to the
// grid. Watches the grid's viewport, ahead of the grid's mouse handling.
class TZebStringGrid::DragStarter : public QObject {
public:
    explicit DragStarter(TZebStringGrid& grid) : QObject(&grid), grid_(grid), viewport_(grid.viewport())
    {
        viewport_->installEventFilter(this);
    }

protected:
    // The viewport's events come here also while the grid is being destroyed: only presses
    // touch the grid.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || watched != viewport_)
            return false;
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton || !grid_.OleDropSource() || grid_.Designing())
            return false;
        bool started = false;
        vcl::GuardEvent([&] { started = grid_.dragFromPress(e->position().toPoint()); });
        return started;
    }

private:
    TZebStringGrid& grid_;
    QObject* viewport_;
};

bool TZebStringGrid::dragFromPress(QPoint p)
{
    int c = -1, r = -1;
    MouseToCell(p.x(), p.y(), c, r);
    if (c < 0 || r < 0 || !IsInSelection(c, r) || IsFixedCell(c, r))
        return false;
    if (c == 0 && NodeRowCount() > 0)
        return false;
    if (r >= FixedRows() && c >= FixedCols() && IsRadioCell(ColToReal(c), r))
        return false;
    const vcl::TRect rect = CellRect(c, r);
    const bool onEdge =
        p.x() <= rect.Left + 1 || p.x() >= rect.Right - 2 || p.y() <= rect.Top + 1 || p.y() >= rect.Bottom - 2;
    if (!onEdge)
        return false;
    const QString pressed = cellText(ColToReal(c), r);
    ddintf::StartOleDrag(viewport(), SelectionAsText(),
                         pressed.contains(QLatin1String("{\\")) ? RtfToBytes(pressed) : QByteArray(),
                         Qt::CopyAction | Qt::MoveAction);
    return true;
}

QString TZebStringGrid::SelectionAsText()
{
    const vcl::TGridRect s = Selection();
    return rangeAsText(s.Left, s.Top, s.Right, s.Bottom);
}

bool TZebStringGrid::IsInSelection(int ACol, int ARow) const
{
    const vcl::TGridRect s = Selection();
    return ACol >= s.Left && ACol <= s.Right && ARow >= s.Top && ARow <= s.Bottom;
}

void TZebStringGrid::SetOleDropSource(bool v)
{
    oleDropSource_ = v;
    if (v && !dragStarter_)
        dragStarter_ = new DragStarter(*this);
}

void TZebStringGrid::DropTargetChanged(bool registered)
{
    if (auto* filter = static_cast<ddintf::TDropTargetFilter*>(dropFilter_.data()))
        filter->Revoke();
    if (registered)
        dropFilter_ = new ddintf::TDropTargetFilter(viewport(), std::make_unique<TGridDropTarget>(*this));
}

}  // namespace zebgrid

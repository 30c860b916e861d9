// ZebGrid: scroll bars (flat, with a proportional thumb), the hints shown while a thumb is
// dragged, the mouse wheel, zoom, panning with the middle button, and the message procedure
// that carries them.
//
// The base's scroll bars have one position per top row (left column) from FixedRows on, so a
// thumb dragged to the end reaches the last row however many there are, and a proportional
// thumb is only a page of VisibleRowCount positions, which the base keeps up to date: no scale
// to convert to and from, nothing to divide by.
#include "grid/ZebGrid.h"

#include "grid/ZebGridScrollState.h"

#include "platform/vcl/EventGuard.h"
#include "platform/vcl/FlatSB.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace zebgrid {

namespace {

constexpr int kPanPeriod = 10;     // ms per pan step
constexpr int kPanDeadZone = 5;    // pixels around the origin in each axis
constexpr int kPanGlyphSize = 32;  // the square at the origin
constexpr int kScrollHintWidth = 100;
constexpr int kMaxZoom = 10;
constexpr int kWheelNotch = 120;  // wheel delta of one notch

// Pan cursors by direction: [v + 1][h + 1], v and h each -1, 0 or +1.
constexpr vcl::TCursor kPanCursors[3][3] = {{8006, 8004, 8005}, {8002, 8000, 8003}, {8008, 8001, 8007}};

// A pan cursor: a ring, and an arrow the way the grid moves (none when it stands still).
QCursor PanCursorShape(int v, int h)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(16, 16);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(0, 0), 5, 5);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(0, 0), 1.5, 1.5);
    if (v != 0 || h != 0) {
        painter.rotate(std::atan2(double(v), double(h)) * 180 / M_PI);
        painter.setPen(QPen(Qt::white, 1));
        const QPointF arrow[] = {{15, 0}, {8, -6}, {8, 6}};
        painter.drawPolygon(arrow, 3);
    }
    painter.end();
    return QCursor(pixmap, 16, 16);
}

void RegisterPanCursors()
{
    if (vcl::IsCursorRegistered(kPanCursors[1][1]))
        return;
    for (int v = -1; v <= 1; ++v)
        for (int h = -1; h <= 1; ++h)
            vcl::RegisterCursor(kPanCursors[v + 1][h + 1], PanCursorShape(v, h));
}

// The glyph drawn at the pan origin: a white square with the directions panning may take.
vcl::TBitmap PanGlyph(TIntelliPan pan)
{
    QImage image(kPanGlyphSize, kPanGlyphSize, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(16, 16), 14, 14);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(16, 16), 2, 2);
    painter.translate(16, 16);
    const QPointF arrow[] = {{0, -12}, {-5, -6}, {5, -6}};
    for (int quarter = 0; quarter < 4; ++quarter) {
        const bool vertical = quarter % 2 == 0;
        if (pan == ipBoth || (vertical ? pan == ipVertical : pan == ipHorizontal))
            painter.drawPolygon(arrow, 3);
        painter.rotate(90);
    }
    painter.end();
    return vcl::TBitmap(image);
}

int flatStyleCode(TScrollType type)
{
    switch (type) {
    case ssFlat: return vcl::FSB_FLAT_MODE;
    case ssEncarta: return vcl::FSB_ENCARTA_MODE;
    default: return vcl::FSB_REGULAR_MODE;
    }
}

}  // namespace

int TZebStringGrid::ZoomOffset() const { return scroll_->zoomOffset; }
int TZebStringGrid::WheelLines() const { return scroll_->wheelLines; }
bool TZebStringGrid::Panning() const { return scroll_->panning; }
QPoint TZebStringGrid::PanOrigin() const { return scroll_->panOrigin; }
vcl::TCursor TZebStringGrid::PanCursor() const { return scroll_->panCursor; }
bool TZebStringGrid::FlatScrollBarsActive() const { return scroll_->flatActive; }
bool TZebStringGrid::ScrollHintUp() const { return scroll_->scrollHintUp; }

void TZebStringGrid::initScrolling()
{
    RegisterPanCursors();
    scroll_->wheelLines = QApplication::wheelScrollLines();
}

// ---- Flat scroll bars

void TZebStringGrid::SetScrollType(TScrollType v)
{
    scrollType_ = v;
    applyScrollStyle();
}

void TZebStringGrid::SetScrollColor(vcl::TColor v)
{
    scrollColor_ = v;
    applyScrollColor();
}

void TZebStringGrid::SetScrollWidth(int v)
{
    scrollWidth_ = v;
    applyScrollWidth();
}

void TZebStringGrid::SetScrollProportional(bool v)
{
    scrollProportional_ = v;
    if (v) {
        scroll_->flatActive = vcl::InitializeFlatSB(this);
        UpdateFlatScrollBars();
    } else if (scroll_->flatActive) {
        scroll_->flatActive = false;
        vcl::UninitializeFlatSB(this);
        SetProportionalThumbs(false);  // the standard, fixed-size thumbs
        restyleScrollBars();
    }
}

void TZebStringGrid::applyScrollStyle()
{
    if (!scroll_->flatActive)
        return;
    vcl::FlatSB_SetScrollProp(this, vcl::WSB_PROP_VSTYLE, flatStyleCode(scrollType_));
    vcl::FlatSB_SetScrollProp(this, vcl::WSB_PROP_HSTYLE, flatStyleCode(scrollType_));
}

void TZebStringGrid::applyScrollColor()
{
    if (!scroll_->flatActive || scrollColor_ == vcl::clNone)
        return;
    vcl::FlatSB_SetScrollProp(this, vcl::WSB_PROP_VBKGCOLOR, scrollColor_);
    vcl::FlatSB_SetScrollProp(this, vcl::WSB_PROP_HBKGCOLOR, scrollColor_);
}

void TZebStringGrid::applyScrollWidth()
{
    if (!scroll_->flatActive)
        return;
    vcl::FlatSB_SetScrollProp(this, vcl::WSB_PROP_CXVSCROLL, scrollWidth_);
    vcl::FlatSB_SetScrollProp(this, vcl::WSB_PROP_CYHSCROLL, scrollWidth_);
    restyleScrollBars();
}

void TZebStringGrid::UpdateFlatScrollBars()
{
    applyScrollStyle();
    applyScrollColor();
    applyScrollWidth();
    UpdateVScrollProportion();
    UpdateHScrollProportion();
}

// The base keeps each page at the visible lines from now on (the position scale is one line
// per position, so nothing needs converting).
void TZebStringGrid::UpdateVScrollProportion()
{
    if (scroll_->flatActive && (ScrollBars() == vcl::ssVertical || ScrollBars() == vcl::ssBoth))
        SetProportionalThumbs(true);
}

void TZebStringGrid::UpdateHScrollProportion()
{
    if (scroll_->flatActive && (ScrollBars() == vcl::ssHorizontal || ScrollBars() == vcl::ssBoth))
        SetProportionalThumbs(true);
}

// The bars' new extents take their room at once.
void TZebStringGrid::restyleScrollBars()
{
    QEvent change(QEvent::StyleChange);
    QApplication::sendEvent(this, &change);
}

// ---- Scroll messages and their hints

void TZebStringGrid::WMHScroll(int Code, int Pos) { scrollMessage(true, Code, Pos); }
void TZebStringGrid::WMVScroll(int Code, int Pos) { scrollMessage(false, Code, Pos); }

void TZebStringGrid::scrollMessage(bool horizontal, int Code, int Pos)
{
    // Steps: the hint (up while the thumb is dragged, down at the end of scrolling); the base
    // scrolls (and repaints everything, a fixed background bitmap included); the thumb's page;
    // an editor over a check-box cell goes.
    const bool hints = scrollHints_ == shBoth || scrollHints_ == (horizontal ? shHorizontal : shVertical);
    if (hints && Code == vcl::SB_ENDSCROLL) {
        hintWindow_->ReleaseHandle();
        scroll_->scrollHintUp = false;
    } else if (hints && Code == vcl::SB_THUMBTRACK) {
        const int reached = Pos + (horizontal ? FixedCols() : FixedRows());
        QString text = (horizontal ? QStringLiteral("Col : ") : QStringLiteral("Row : ")) + QString::number(reached);
        if (OnScrollHint)
            OnScrollHint(this, reached, text);
        vcl::TRect r = hintWindow_->CalcHintRect(kScrollHintWidth, text);
        const QPoint mouse = QCursor::pos();
        vcl::OffsetRect(r, mouse.x() + 10, mouse.y());
        hintWindow_->SetColor(hintColor_);
        hintWindow_->ActivateHint(r, text);
        scroll_->scrollHintUp = true;
    }
    if (horizontal)
        vcl::TStringGrid::WMHScroll(Code, Pos);
    else
        vcl::TStringGrid::WMVScroll(Code, Pos);
    if (IsCheckBoxCell(RealCol(), Row()))
        HideEditor();
}

// ---- The wheel and zoom

void TZebStringGrid::WMMouseWheel(vcl::TWMMouseWheel& Message)
{
    vcl::TStringGrid::WMMouseWheel(Message);
    if (scroll_->panning || Message.WheelDelta == 0)
        return;
    // Whole notches act; a fine-grained wheel's parts add up to them, and turning the other way
    // starts afresh.
    if (scroll_->wheelRest != 0 && (scroll_->wheelRest > 0) != (Message.WheelDelta > 0))
        scroll_->wheelRest = 0;
    scroll_->wheelRest += Message.WheelDelta;
    const int notches = scroll_->wheelRest / kWheelNotch;
    scroll_->wheelRest -= notches * kWheelNotch;
    if (notches == 0)
        return;
    Message.Result = 1;
    const bool towardsUser = notches < 0;
    if (Message.Keys.Contains(vcl::ssCtrl)) {
        for (int i = 0; i < std::abs(notches); ++i)
            Zoom(towardsUser ? scroll_->wheelLines : -scroll_->wheelLines);
        return;
    }
    const int first = FixedRows(), last = RowCount() - FixedFooters() - 1;
    if (last < first)
        return;
    const long long step = static_cast<long long>(scroll_->wheelLines) * notches;
    const long long target = std::clamp<long long>(Row() - step, first, last);
    if (target != Row())
        SetRow(int(target));
}

void TZebStringGrid::ApplyZoom(vcl::TFont& AFont) const
{
    if (scroll_->zoomOffset == 0)
        return;
    AFont.SetSize(std::max(1, AFont.Size() + scroll_->zoomOffset));
    if (AFont.Height() > -1)
        AFont.SetHeight(-1);
}

void TZebStringGrid::Zoom(int Delta)
{
    EditorChangeScope editorScope(*this);
    const int z = scroll_->zoomOffset + Delta;
    if (Delta == 0 || z > kMaxZoom || z < -kMaxZoom)
        return;
    scroll_->zoomOffset = z;
    HoldInvalidation();
    struct Release {
        TZebStringGrid* g;
        ~Release() { g->ReleaseInvalidation(); }
    } release{this};
    SetAllColWidths(zoomedSizes(true, Delta));
    SetAllRowHeights(zoomedSizes(false, Delta));
    Invalidate();
}

std::vector<int> TZebStringGrid::zoomedSizes(bool columns, int Delta) const
{
    // A line that the step would bring to 0 or below keeps its size; so does a line of 0,
    // which an application uses to hide it.
    const int count = columns ? ColCount() : RowCount();
    std::vector<int> sizes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int size = columns ? ColWidths(i) : RowHeights(i);
        sizes[static_cast<std::size_t>(i)] = size > 0 && size + Delta > 0 ? size + Delta : size;
    }
    return sizes;
}

// ---- The message procedure and panning

bool TZebStringGrid::event(QEvent* e)
{
    vcl::GuardEvent([&] { WndProc(e); });
    return vcl::TStringGrid::event(e);
}

bool TZebStringGrid::viewportEvent(QEvent* e)
{
    vcl::GuardEvent([&] { WndProc(e); });
    const bool result = vcl::TStringGrid::viewportEvent(e);
    // The base sets its own cursor on every move; the pan cursor stays on top.
    if (scroll_->panning && e->type() == QEvent::MouseMove)
        viewport()->setCursor(vcl::CursorToQCursor(scroll_->panCursor));
    return result;
}

void TZebStringGrid::WndProc(QEvent* e)
{
    // Every message goes on to the base afterwards. Panning starts at a middle press and ends
    // at the next press of any button, any key, the release of a middle button dragged out of
    // the dead zone, or the grid losing the focus or its window.
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* me = static_cast<QMouseEvent*>(e);
        const QPoint at = me->position().toPoint();
        if (me->button() == Qt::MiddleButton && !scroll_->panning && !designing_)
            startPanning(at);
        else if (scroll_->panning && (me->button() == Qt::LeftButton || me->button() == Qt::RightButton ||
                                      me->button() == Qt::MiddleButton))
            stopPanning();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (scroll_->panning && scroll_->panHeld && static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton) {
            scroll_->panHeld = false;
            if (scroll_->panDragged)
                stopPanning();
        }
        break;
    case QEvent::MouseMove:
        if (scroll_->panning) {
            scroll_->panMouse = static_cast<QMouseEvent*>(e)->position().toPoint();
            if (scroll_->panHeld && (std::abs(scroll_->panMouse.x() - scroll_->panOrigin.x()) > kPanDeadZone ||
                                     std::abs(scroll_->panMouse.y() - scroll_->panOrigin.y()) > kPanDeadZone))
                scroll_->panDragged = true;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide: stopPanning(); break;
    default: break;
    }
}

void TZebStringGrid::startPanning(QPoint at)
{
    scroll_->panSavedCursor = viewport()->cursor();
    scroll_->panSavedShowHint = ShowHint();
    scroll_->panning = true;
    scroll_->panHeld = true;
    scroll_->panDragged = false;
    scroll_->panOrigin = at;
    scroll_->panMouse = at;
    scroll_->panCursor = kPanCursors[1][1];
    viewport()->setCursor(vcl::CursorToQCursor(scroll_->panCursor));
    SetTimer(kPanTimerId, kPanPeriod);
    if (viewport()->isVisible())
        viewport()->grabMouse();
    SetShowHint(false);
    InvalidateRect(panGlyphRect());
}

void TZebStringGrid::stopPanning()
{
    if (!scroll_->panning)
        return;
    scroll_->panning = false;
    scroll_->panHeld = false;
    scroll_->panDragged = false;
    if (QWidget::mouseGrabber() == viewport())
        viewport()->releaseMouse();
    KillTimer(kPanTimerId);
    viewport()->setCursor(scroll_->panSavedCursor);
    SetShowHint(scroll_->panSavedShowHint);
    InvalidateRect(panGlyphRect());
}

void TZebStringGrid::panStep()
{
    // Steps: the direction from the origin to the mouse (outside the dead zone, in the axes
    // IntelliPan allows); the cursor for it; one cell each way, not into the fixed areas.
    // Whatever a handler throws ends panning first.
    try {
        const QPoint d = scroll_->panMouse - scroll_->panOrigin;
        const auto direction = [](int delta) { return delta > kPanDeadZone ? 1 : delta < -kPanDeadZone ? -1 : 0; };
        const int v = intelliPan_ == ipHorizontal ? 0 : direction(d.y());
        const int h = intelliPan_ == ipVertical ? 0 : direction(d.x());
        scroll_->panCursor = kPanCursors[v + 1][h + 1];
        viewport()->setCursor(vcl::CursorToQCursor(scroll_->panCursor));
        if (h < 0 && Col() > FixedCols())
            SetCol(Col() - 1);
        else if (h > 0 && Col() < ColCount() - fixedRightCols_ - 1)
            SetCol(Col() + 1);
        if (v < 0 && Row() > FixedRows())
            SetRow(Row() - 1);
        else if (v > 0 && Row() < RowCount() - fixedFooters_ - 1)
            SetRow(Row() + 1);
        InvalidateRect(panGlyphRect());
    } catch (...) {
        stopPanning();
        throw;
    }
}

void TZebStringGrid::drawPanGlyph()
{
    if (scroll_->panning)
        Canvas().Draw(scroll_->panOrigin.x(), scroll_->panOrigin.y(), PanGlyph(intelliPan_));
}

vcl::TRect TZebStringGrid::panGlyphRect() const
{
    return {scroll_->panOrigin.x(), scroll_->panOrigin.y(), scroll_->panOrigin.x() + kPanGlyphSize,
            scroll_->panOrigin.y() + kPanGlyphSize};
}

}  // namespace zebgrid

// TCustomGrid input: Qt events to the class library's messages, keyboard navigation,
// mouse selection, sizing and moving gestures, focus, timers and hints.
#include "platform/vcl/Grids.h"

#include "platform/vcl/EventGuard.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GridsInternal.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

namespace vcl {

// Returns 0 for a key without a counterpart here; the callers then skip the key-down and key-up
// steps but still deal with the character.
Word KeyToVirtualKey(int key)
{
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: break;
    }
    // Both sets number the function keys in sequence, so the offset carries over: F5 is VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return Word(VK_F1 + (key - Qt::Key_F1));
    // Letters and digits have the same codes in both sets, namely their upper-case ASCII values.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return Word(key);
    return 0;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    TShiftState s;
    if (mods & Qt::ShiftModifier)
        s.Include(ssShift);
    if (mods & Qt::ControlModifier)
        s.Include(ssCtrl);
    if (mods & Qt::AltModifier)
        s.Include(ssAlt);
    if (buttons & Qt::LeftButton)
        s.Include(ssLeft);
    if (buttons & Qt::RightButton)
        s.Include(ssRight);
    if (buttons & Qt::MiddleButton)
        s.Include(ssMiddle);
    return s;
}

TShiftState TCustomGrid::shiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) const
{
    return ShiftStateOf(mods, buttons);
}

// --- Qt events ---------------------------------------------------------------------------

bool TCustomGrid::event(QEvent* e)
{
    bool result = false;
    GuardEvent([&] {
        // Qt sends this when the grid is shown in its parent, even if the parent is still hidden
        // and no show event has come yet.
        if (e->type() == QEvent::ShowToParent)
            HandleNeeded();
        // Another window took over: the pointer's hint goes with this one's turn.
        if (e->type() == QEvent::WindowDeactivate && hintWindow_)
            hintWindow_->ReleaseHandle();
        result = QAbstractScrollArea::event(e);
    });
    return result;
}

bool TCustomGrid::viewportEvent(QEvent* e)
{
    bool result = false;
    GuardEvent([&] {
        switch (e->type()) {
        case QEvent::ToolTip:
            hintShow(static_cast<QHelpEvent*>(e));
            // Marks the event as handled, so Qt does not go on to look for a tooltip elsewhere.
            result = true;
            return;
        case QEvent::Leave:
            // A hint window opened under the pointer can make the window system report a leave
            // while the pointer still rests on the hinted cell: only a real leave hides it.
            if (hintWindow_ && !pointerOnHintedCell(QCursor::pos()))
                hintWindow_->ReleaseHandle();
            break;
        default: break;
        }
        result = QAbstractScrollArea::viewportEvent(e);
    });
    return result;
}

bool TCustomGrid::eventFilter(QObject* watched, QEvent* e)
{
    // A hint window that took the pointer when it opened hears of the pointer's moves and of its
    // leaving (in one jump out of the window, the grid hears of nothing): away from the hinted
    // cell, the hint goes. Only these two events are looked at, and only from a live hint window
    // (while it is destroyed it is a hint window no more).
    if (e->type() == QEvent::Leave || e->type() == QEvent::MouseMove) {
        // The cast gives null for other objects, and the comparison below accepts only the grid's
        // current hint window. The event is passed on in either case.
        auto* hint = qobject_cast<THintWindow*>(watched);
        const QPoint at =
            e->type() == QEvent::Leave ? QCursor::pos() : static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        if (hint && hint == hintWindow_ && !pointerOnHintedCell(at))
            hint->ReleaseHandle();
    }
    return QAbstractScrollArea::eventFilter(watched, e);
}

bool TCustomGrid::pointerOnHintedCell(QPoint global) const
{
    const QPoint p = viewport()->mapFromGlobal(global);
    // Both tests are needed: the hint's rectangle comes from CMHintShow and may reach beyond the
    // visible viewport.
    return viewport()->rect().contains(p) && hintCursorRect_.Contains(p.x(), p.y());
}

void TCustomGrid::showEvent(QShowEvent* e)
{
    GuardEvent([&] {
        HandleNeeded();
        QAbstractScrollArea::showEvent(e);
        updateScrollRange();
    });
}

void TCustomGrid::resizeEvent(QResizeEvent* e)
{
    GuardEvent([&] {
        QAbstractScrollArea::resizeEvent(e);
        WMSize();
    });
}

namespace {
TWMMouse mouseMessage(const QMouseEvent* e)
{
    TWMMouse m;
    QPoint p = e->position().toPoint();
    m.XPos = p.x();
    m.YPos = p.y();
    // On a release, Qt's buttons() no longer contains the released button, so MouseUp has to learn
    // it from its Button argument and not from the shift state.
    m.Keys = ShiftStateOf(e->modifiers(), e->buttons());
    return m;
}
}  // namespace

void TCustomGrid::mousePressEvent(QMouseEvent* e)
{
    GuardEvent([&] {
        if (hintWindow_)
            hintWindow_->ReleaseHandle();
        TWMMouse m = mouseMessage(e);
        lastMouse_ = {m.XPos, m.YPos};
        switch (e->button()) {
        case Qt::LeftButton: WMLButtonDown(m); break;
        case Qt::RightButton: WMRButtonDown(m); break;
        case Qt::MiddleButton: WMMButtonDown(m); break;
        default: break;
        }
    });
}

void TCustomGrid::mouseReleaseEvent(QMouseEvent* e)
{
    GuardEvent([&] {
        TWMMouse m = mouseMessage(e);
        lastMouse_ = {m.XPos, m.YPos};
        switch (e->button()) {
        case Qt::LeftButton: WMLButtonUp(m); break;
        case Qt::RightButton: WMRButtonUp(m); break;
        case Qt::MiddleButton: WMMButtonUp(m); break;
        default: break;
        }
    });
}

void TCustomGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    GuardEvent([&] {
        TWMMouse m = mouseMessage(e);
        lastMouse_ = {m.XPos, m.YPos};
        // Qt sends this event in place of the second press. Right and middle buttons have no
        // double-click step here, so they are treated as another press; otherwise it would be
        // lost.
        if (e->button() == Qt::LeftButton)
            WMLButtonDblClk(m);
        else if (e->button() == Qt::RightButton)
            WMRButtonDown(m);
        else if (e->button() == Qt::MiddleButton)
            WMMButtonDown(m);
    });
}

void TCustomGrid::mouseMoveEvent(QMouseEvent* e)
{
    GuardEvent([&] {
        TWMMouse m = mouseMessage(e);
        lastMouse_ = {m.XPos, m.YPos};
        // Moves within the rectangle the hint was given for leave it open.
        if (hintWindow_ && hintWindow_->IsHintVisible() && !hintCursorRect_.Contains(m.XPos, m.YPos))
            hintWindow_->ReleaseHandle();
        WMMouseMove(m);
    });
}

void TCustomGrid::keyPressEvent(QKeyEvent* e)
{
    GuardEvent([&] {
        if (hintWindow_)
            hintWindow_->ReleaseHandle();
        TWMKey m;
        m.CharCode = KeyToVirtualKey(e->key());
        m.Shift = shiftOf(e->modifiers(), Qt::NoButton);
        // Qt reports Shift+Tab as a key of its own; KeyDown recognises going backwards by ssShift.
        if (e->key() == Qt::Key_Backtab)
            m.Shift.Include(ssShift);
        if (m.CharCode != 0)
            WMKeyDown(m);
        // Characters follow their key as WM_CHAR does.
        QString text = e->text();
        // Gives Enter one fixed character whatever text the event carries: KeyPress toggles the
        // editor on a carriage return and takes no notice of the line feed from Ctrl+Enter.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            text = (e->modifiers() & Qt::ControlModifier) ? QStringLiteral("\n") : QStringLiteral("\r");
        for (QChar ch : text) {
            TWMKey c;
            c.CharCode = ch.unicode();
            c.Shift = m.Shift;
            WMChar(c);
        }
        // Keeps the key from travelling on to the parent widget.
        e->accept();
    });
}

void TCustomGrid::keyReleaseEvent(QKeyEvent* e)
{
    GuardEvent([&] {
        TWMKey m;
        m.CharCode = KeyToVirtualKey(e->key());
        m.Shift = shiftOf(e->modifiers(), Qt::NoButton);
        if (m.CharCode != 0)
            WMKeyUp(m);
    });
}

void TCustomGrid::focusInEvent(QFocusEvent* e)
{
    GuardEvent([&] {
        QAbstractScrollArea::focusInEvent(e);
        Invalidate();
    });
}

void TCustomGrid::focusOutEvent(QFocusEvent* e)
{
    GuardEvent([&] {
        QAbstractScrollArea::focusOutEvent(e);
        Invalidate();
    });
}

void TCustomGrid::wheelEvent(QWheelEvent* e)
{
    GuardEvent([&] {
        TWMMouseWheel m;
        // Qt counts in eighths of a degree, so one notch of a common wheel gives 120 or -120.
        m.WheelDelta = e->angleDelta().y();
        m.Keys = ShiftStateOf(e->modifiers(), e->buttons());
        QPoint p = e->position().toPoint();
        m.XPos = p.x();
        m.YPos = p.y();
        WMMouseWheel(m);
        e->accept();
    });
}

void TCustomGrid::timerEvent(QTimerEvent* e)
{
    GuardEvent([&] {
        for (auto& [id, timer] : timers_)
            if (timer.timerId() == e->timerId()) {
                WMTimer(id);
                // Leaves the loop at once, because WMTimer may have started or stopped timers in
                // the map being walked. Ids not found in the map belong to the base class.
                return;
            }
        QAbstractScrollArea::timerEvent(e);
    });
}

// When this returns false, Qt delivers Tab as an ordinary key press, which then reaches KeyDown.
bool TCustomGrid::focusNextPrevChild(bool next)
{
    // With goTabs the grid keeps Tab for moving between cells.
    if (options_.Contains(goTabs))
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// --- focus ----------------------------------------------------------------------------------

bool TCustomGrid::inSubtree(QWidget* w) const { return w && (w == this || isAncestorOf(w)); }

// The in-place editor does not count here, whereas IsActiveControl accepts any widget inside the
// grid. Move relies on this narrower test to decide whether the editor takes the focus.
bool TCustomGrid::Focused() const
{
    QWidget* f = QApplication::focusWidget();
    return f == this || f == viewport();
}

bool TCustomGrid::IsActiveControl() const { return inSubtree(QApplication::focusWidget()); }

void TCustomGrid::focusChanged(QWidget* old, QWidget* now)
{
    // Enter and exit are judged by the whole subtree, set and kill focus by the grid and its
    // viewport alone. Going from the viewport to the editor therefore calls WMKillFocus but not
    // DoExit. The order is kill, exit, enter, set.
    const bool wasIn = inSubtree(old), isIn = inSubtree(now);
    if (old == this || old == viewport())
        WMKillFocus(now);
    if (wasIn && !isIn) {
        inFocus_ = false;
        DoExit();
    }
    if (!wasIn && isIn) {
        inFocus_ = true;
        DoEnter();
    }
    if (now == this || now == viewport())
        WMSetFocus(old);
}

void TCustomGrid::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TCustomGrid::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TCustomGrid::WMSetFocus(QWidget* lostFocus)
{
    // Focus coming back from the editor must not call UpdateEdit: hideEdit returns the focus this
    // way, and with the editor mode still on the editor would reopen at once.
    if (!inplaceEdit_ || lostFocus != inplaceEdit_) {
        Invalidate();
        UpdateEdit();
    }
}

void TCustomGrid::WMKillFocus(QWidget* newFocus)
{
    Invalidate();
    // Only hidden, not closed: the mode, the bound cell and its text remain, so UpdateEdit can
    // show the same editor again when the focus returns. Focus going into the editor leaves it
    // visible.
    if (inplaceEdit_ && newFocus != inplaceEdit_)
        inplaceEdit_->hide();
}

// --- keyboard -----------------------------------------------------------------------------

void TCustomGrid::WMKeyDown(TWMKey& Message)
{
    Word key = Message.CharCode;
    KeyDown(key, Message.Shift);
    // The handlers work on a copy; writing it back lets the caller see a key that was changed or
    // zeroed.
    Message.CharCode = key;
}

void TCustomGrid::WMKeyUp(TWMKey& Message)
{
    Word key = Message.CharCode;
    KeyUp(key, Message.Shift);
    Message.CharCode = key;
}

void TCustomGrid::WMChar(TWMKey& Message)
{
    QChar ch(Message.CharCode);
    // Backspace and printable characters open the editor and are typed into it; 127, the delete
    // character, is not. KeyPress is not called here for them, since the editor's own KeyPress
    // passes them to the grid and OnKeyPress would run twice.
    if (options_.Contains(goEditing) && (ch == QChar(8) || (ch.unicode() >= 32 && ch != QChar(127)))) {
        ShowEditorChar(ch);
        return;
    }
    KeyPress(ch);
    Message.CharCode = ch.unicode();
}

void TCustomGrid::KeyUp(Word& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TCustomGrid::KeyPress(QChar& Key)
{
    // The handler comes first, so it can clear Enter and prevent the toggle below.
    if (OnKeyPress)
        OnKeyPress(this, Key);
    if (!options_.Contains(goAlwaysShowEditor) && Key == QChar('\r')) {
        if (editorMode_)
            HideEditor();
        else
            ShowEditor();
        Key = QChar(0);
    }
}

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    // The handler has used the key up; zero stops the grid's own navigation.
    if (Key == 0)
        return;
    if (Key == VK_F2 && !Shift.Contains(ssCtrl)) {
        SetEditorMode(true);
        return;
    }
    DrawInfo info;
    calcDrawInfo(info);
    // Both targets start at the present position and the helpers only shift them, possibly out of
    // range; moveByKey clamps them. Down on the last of 10 rows gives row 10, which becomes 9
    // again, so the cursor stays.
    TGridCoord next = current_;
    TGridCoord tl = topLeft_;
    if (Shift.Contains(ssCtrl))
        ctrlKeyTarget(Key, info, next, tl);
    else if (Key == VK_TAB && !Shift.Contains(ssAlt) && !options_.Contains(goRowSelect)) {
        tabTarget(Shift.Contains(ssShift), next);
        Shift.Exclude(ssShift);  // Shift+Tab goes back without extending the selection
    } else
        plainKeyTarget(Key, info, next, tl);
    // Without Shift the anchor moves along with the cursor; with it, the anchor stays and the
    // selection grows.
    moveByKey(next, tl, !Shift.Contains(ssShift));
}

void TCustomGrid::ctrlKeyTarget(Word key, const DrawInfo& info, TGridCoord& next, TGridCoord& tl) const
{
    // Ctrl scrolls the view by a line or a page, or goes to the page's or the grid's ends.
    switch (key) {
    case VK_UP:
    case VK_DOWN: tl.Y += key == VK_UP ? -1 : 1; break;
    case VK_LEFT:
    case VK_RIGHT:
        if (!options_.Contains(goRowSelect)) {
            // With column 2 leftmost and 6 the last one fully visible, a page is 4 columns. The
            // minimum of 1 keeps the keys working when only one column fits.
            const int page = std::max(1, info.Horz.LastFullVisibleCell - topLeft_.X);
            next.X += key == VK_LEFT ? -page : page;
            tl.X += key == VK_LEFT ? -page : page;
        }
        break;
    case VK_PRIOR: next.Y = topLeft_.Y; break;
    case VK_NEXT: next.Y = info.Vert.LastFullVisibleCell; break;
    case VK_HOME: next = {fixedCols_, fixedRows_}; break;
    case VK_END: next = {colCount_ - 1, rowCount_ - 1}; break;
    default: break;
    }
}

void TCustomGrid::plainKeyTarget(Word key, const DrawInfo& info, TGridCoord& next, TGridCoord& tl) const
{
    // Arrows move the cursor (with goRowSelect, Left and Right scroll); pages move cursor and
    // view together; Home and End go to the row's (or with goRowSelect the column's) ends.
    const int pageHeight = std::max(1, info.Vert.LastFullVisibleCell - topLeft_.Y);
    const bool rowSelect = options_.Contains(goRowSelect);
    switch (key) {
    case VK_UP: --next.Y; break;
    case VK_DOWN: ++next.Y; break;
    case VK_LEFT: (rowSelect ? tl.X : next.X) -= 1; break;
    case VK_RIGHT: (rowSelect ? tl.X : next.X) += 1; break;
    case VK_NEXT:
    case VK_PRIOR: {
        // The same step goes to cursor and view, so the cursor keeps its place on the screen until
        // one of them meets a limit.
        const int step = key == VK_PRIOR ? -pageHeight : pageHeight;
        next.Y += step;
        tl.Y += step;
        break;
    }
    case VK_HOME: (rowSelect ? next.Y : next.X) = rowSelect ? fixedRows_ : fixedCols_; break;
    case VK_END: (rowSelect ? next.Y : next.X) = rowSelect ? rowCount_ - 1 : colCount_ - 1; break;
    default: break;
    }
}

void TCustomGrid::tabTarget(bool backward, TGridCoord& next) const
{
    // Tab walks the scrollable cells row by row and wraps from the last to the first.
    if (backward) {
        // With 5 columns and 4 rows, one of each fixed, going back from (1,1) gives column 0, so
        // the cursor wraps to column 4 and on to row 3. Forward from (4,3) it returns to (1,1).
        if (--next.X < fixedCols_) {
            next.X = colCount_ - 1;
            if (--next.Y < fixedRows_)
                next.Y = rowCount_ - 1;
        }
    } else if (++next.X >= colCount_) {
        next.X = fixedCols_;
        if (++next.Y >= rowCount_)
            next.Y = fixedRows_;
    }
}

void TCustomGrid::moveByKey(TGridCoord next, TGridCoord tl, bool moveAnchor)
{
    // std::clamp needs a lower bound no greater than the upper one, and maxTopLeft is not relied
    // on to stay at or above the fixed count.
    const int maxX = std::max(fixedCols_, maxTopLeft(true)), maxY = std::max(fixedRows_, maxTopLeft(false));
    tl.X = std::clamp(tl.X, fixedCols_, maxX);
    tl.Y = std::clamp(tl.Y, fixedRows_, maxY);
    if (tl.X != topLeft_.X || tl.Y != topLeft_.Y)
        moveTopLeft(tl.X, tl.Y);
    // Needs at least one scrollable column and row, or the bounds would be reversed.
    next.X = std::clamp(next.X, fixedCols_, colCount_ - 1);
    next.Y = std::clamp(next.Y, fixedRows_, rowCount_ - 1);
    // A key that leads nowhere does not reach FocusCell, so the selection stays as it was.
    if (next.X != current_.X || next.Y != current_.Y)
        FocusCell(next.X, next.Y, moveAnchor);
}

// --- mouse ----------------------------------------------------------------------------------

void TCustomGrid::WMLButtonDown(TWMMouse& m) { MouseDown(mbLeft, m.Keys, m.XPos, m.YPos); }
void TCustomGrid::WMLButtonUp(TWMMouse& m) { MouseUp(mbLeft, m.Keys, m.XPos, m.YPos); }
// The added ssDouble is what sends MouseDown to DblClick instead of starting a selection.
void TCustomGrid::WMLButtonDblClk(TWMMouse& m) { MouseDown(mbLeft, m.Keys + ssDouble, m.XPos, m.YPos); }
void TCustomGrid::WMRButtonDown(TWMMouse& m) { MouseDown(mbRight, m.Keys, m.XPos, m.YPos); }
void TCustomGrid::WMRButtonUp(TWMMouse& m) { MouseUp(mbRight, m.Keys, m.XPos, m.YPos); }
void TCustomGrid::WMMButtonDown(TWMMouse& m) { MouseDown(mbMiddle, m.Keys, m.XPos, m.YPos); }
void TCustomGrid::WMMButtonUp(TWMMouse& m) { MouseUp(mbMiddle, m.Keys, m.XPos, m.YPos); }
void TCustomGrid::WMMouseMove(TWMMouse& m) { MouseMove(m.Keys, m.XPos, m.YPos); }
// The wheel does nothing here, and as wheelEvent accepts the event without calling the base class,
// Qt does not scroll either.
void TCustomGrid::WMMouseWheel(TWMMouseWheel&) {}

void TCustomGrid::calcSizingState(int X, int Y, TGridState& state, int& index, int& sizingPos, int& sizingOfs) const
{
    // When the state comes back as gsNormal, the position and offset may be unset, so callers must
    // look at the state first.
    state = gsNormal;
    index = -1;
    if (!options_.Contains(goColSizing) && !options_.Contains(goRowSizing))
        return;
    DrawInfo info;
    calcDrawInfo(info);
    auto axisState = [&](const Axis& a, int pos, TGridState newState) {
        int line = a.FixedBoundary;
        int range = a.EffectiveLineWidth, back = 0;
        if (range < 7) {
            range = 7;
            back = (range - a.EffectiveLineWidth) >> 1;
        }
        for (int i = a.FirstGridCell; i < a.GridCellCount; ++i) {
            // After the addition, line is the far edge of cell i. With a fixed boundary of 20,
            // extents of 64 and lines of 1, the borders are at 84 and 149.
            line += a.Extent(i);
            if (line > a.GridBoundary)
                break;
            if (pos >= line - back && pos <= line - back + range) {
                state = newState;
                sizingPos = line;
                // Remembers how far from the border the press was, so the border does not jump to
                // the pointer. Pressed at 82 for a border at 84, the offset is 2, and a drag to
                // 100 puts the border at 102.
                sizingOfs = line - pos;
                index = i;
                return;
            }
            line += a.EffectiveLineWidth;
        }
        // When the cells fill the whole extent, the border of the cell cut off there cannot be
        // seen; the view's edge stands in for it, and dragging inwards sizes that cell.
        if (a.GridBoundary == a.GridExtent && pos >= a.GridExtent - back && pos <= a.GridExtent) {
            state = newState;
            sizingPos = a.GridExtent;
            sizingOfs = a.GridExtent - pos;
            index = a.LastFullVisibleCell + 1;
        }
    };
    // Column borders can be grabbed only within the fixed rows, and row borders only within the
    // fixed columns.
    if (Y >= 0 && Y < info.Vert.FixedBoundary && options_.Contains(goColSizing))
        axisState(info.Horz, X, gsColSizing);
    else if (X >= 0 && X < info.Horz.FixedBoundary && options_.Contains(goRowSizing))
        axisState(info.Vert, Y, gsRowSizing);
    // The index taken at the view's edge can be one past the last line, when there is nothing to
    // size.
    if (index >= (state == gsColSizing ? colCount_ : rowCount_)) {
        state = gsNormal;
        index = -1;
    }
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Stores and hides the editor before anything else. The editor mode is untouched, so the
    // UpdateEdit calls in this gesture can show the editor again.
    hideEdit();
    if (!componentState_.Contains(csDesigning) && isEnabled()) {
        setFocus(Qt::MouseFocusReason);
        // If the focus did not arrive although the window is active, the press is abandoned,
        // OnMouseDown included. In an inactive window the focus cannot arrive yet, so there the
        // press goes on.
        if (!IsActiveControl() && window()->isActiveWindow())
            return;
    }
    if (Button == mbLeft && Shift.Contains(ssDouble)) {
        DblClick();
    } else if (Button == mbLeft) {
        // Checked before the cell hit, because the borders lie in the fixed cells, where a press
        // would otherwise begin moving a line.
        calcSizingState(X, Y, gridState_, sizingIndex_, sizingPos_, sizingOfs_);
        if (gridState_ != gsNormal) {
            Invalidate();
        } else {
            TGridCoord hit = MouseCoord(X, Y);
            if (hit.X >= fixedCols_ && hit.Y >= fixedRows_) {
                // With goEditing a press does not start a drag selection: on the cursor's cell it
                // opens the editor, elsewhere it moves the cursor there.
                if (options_.Contains(goEditing)) {
                    if (hit.X == current_.X && hit.Y == current_.Y)
                        ShowEditor();
                    else {
                        MoveColRow(hit.X, hit.Y, true, true);
                        UpdateEdit();
                    }
                    Click();
                } else {
                    gridState_ = gsSelecting;
                    // The ticks let WMTimer scroll the grid while the button is held outside the
                    // cells.
                    SetTimer(1, 60);
                    if (Shift.Contains(ssShift) && options_.Contains(goRangeSelect)) {
                        // Taken before the anchor moves, since selectionMoved needs the former
                        // selection. Here the anchor is the end that follows the mouse, while the
                        // cursor's cell stays put.
                        TGridRect old = Selection();
                        anchor_ = hit;
                        if (options_.Contains(goRowSelect))
                            anchor_.X = colCount_ - 1;
                        clampInView(hit);
                        selectionMoved(old);
                    } else {
                        MoveColRow(hit.X, hit.Y, true, true);
                    }
                }
            } else if (options_.Contains(goRowMoving) && hit.X >= 0 && hit.X < fixedCols_ && hit.Y >= fixedRows_) {
                // moveIndex_ keeps the line being dragged and movePos_ follows the pointer; they
                // are equal until the drag reaches another line.
                moveIndex_ = movePos_ = hit.Y;
                gridState_ = gsRowMoving;
                SetTimer(1, 60);
                Invalidate();
            } else if (options_.Contains(goColMoving) && hit.Y >= 0 && hit.Y < fixedRows_ && hit.X >= fixedCols_) {
                moveIndex_ = movePos_ = hit.X;
                gridState_ = gsColMoving;
                SetTimer(1, 60);
                Invalidate();
            }
        }
    }
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    switch (gridState_) {
    case gsSelecting: {
        DrawInfo info;
        calcDrawInfo(info);
        TGridCoord hit = MouseCoord(X, Y);
        // The drag may reach one cell past the last fully visible one, which is the cell cut off
        // at the edge. A hit equal to the anchor is skipped, so small moves within a cell cost
        // nothing.
        if (hit.X >= fixedCols_ && hit.Y >= fixedRows_ && hit.X <= info.Horz.LastFullVisibleCell + 1 &&
            hit.Y <= info.Vert.LastFullVisibleCell + 1 && (hit.X != anchor_.X || hit.Y != anchor_.Y)) {
            if (options_.Contains(goRangeSelect)) {
                TGridRect old = Selection();
                anchor_ = hit;
                if (options_.Contains(goRowSelect))
                    anchor_.X = colCount_ - 1;
                clampInView(hit);
                selectionMoved(old);
            } else {
                MoveColRow(hit.X, hit.Y, true, true);
            }
        }
        break;
    }
    case gsColMoving:
    case gsRowMoving: {
        // Only the moving axis counts: a column header is dragged along the header row.
        DrawInfo info;
        calcDrawInfo(info);
        const bool cols = gridState_ == gsColMoving;
        const Axis& a = cols ? info.Horz : info.Vert;
        int target = GridCoordFromPoint(a, cols ? X : Y);
        // Fixed lines are no target, and the grid is repainted only when the target changes.
        if (target >= a.FixedCellCount && target <= a.LastFullVisibleCell + 1 && target != movePos_) {
            movePos_ = target;
            Invalidate();
        }
        break;
    }
    case gsRowSizing:
    case gsColSizing:
        // Only the dragged border's position changes here; the new size is applied in MouseUp.
        sizingPos_ = (gridState_ == gsRowSizing ? Y : X) + sizingOfs_;
        Invalidate();
        break;
    default: {
        // The sizing cursor over a border that can be dragged.
        TGridState state;
        int index, pos, ofs;
        calcSizingState(X, Y, state, index, pos, ofs);
        if (state == gsColSizing)
            viewport()->setCursor(Qt::SplitHCursor);
        else if (state == gsRowSizing)
            viewport()->setCursor(Qt::SplitVCursor);
        else
            viewport()->setCursor(CursorToQCursor(cursor_));
        break;
    }
    }
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Ends the gesture on each way out, also when a handler throws, so later moves are not taken
    // for a drag.
    struct Reset {
        TCustomGrid* g;
        ~Reset() { g->gridState_ = gsNormal; }
    } reset{this};
    switch (gridState_) {
    case gsSelecting:
        // Takes in the position of the release, which may differ from the last move, while the
        // state is still gsSelecting.
        MouseMove(Shift, X, Y);
        KillTimer(1);
        UpdateEdit();
        Click();
        break;
    case gsColSizing:
    case gsRowSizing: {
        DrawInfo info;
        calcDrawInfo(info);
        const Axis& a = gridState_ == gsColSizing ? info.Horz : info.Vert;
        // What remains after taking off the fixed part and the cells before the sized one is its
        // new size. With the border at 160, a fixed boundary of 20 and one cell of 64 plus a line
        // of 1 before it, that is 160 - 65 - 20 = 75.
        int size = sizingPos_;
        for (int i = a.FirstGridCell; i < sizingIndex_; ++i)
            size -= a.Extent(i) + a.EffectiveLineWidth;
        size -= a.FixedBoundary;
        // A border dragged onto or before the start of its cell leaves the old size in force.
        if (size > 1) {
            if (gridState_ == gsColSizing)
                SetColWidths(sizingIndex_, size);
            else
                SetRowHeights(sizingIndex_, size);
        }
        Invalidate();
        break;
    }
    case gsColMoving:
    case gsRowMoving: {
        KillTimer(1);
        TGridState s = gridState_;
        // Reset before the lines move, so that nothing called by the move sees a drag still in
        // progress.
        gridState_ = gsNormal;
        if (moveIndex_ != movePos_) {
            if (s == gsColMoving)
                MoveColumn(moveIndex_, movePos_);
            else
                MoveRow(moveIndex_, movePos_);
        }
        // The press hid the editor; it comes back here if the mode still allows it, even when
        // nothing was moved.
        UpdateEdit();
        Invalidate();
        break;
    }
    default: UpdateEdit(); break;
    }
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TCustomGrid::CancelMoving()
{
    // Stopping the timer first ends the scrolling as well. The dragged line is not moved, because
    // only MouseUp in a moving state does that.
    KillTimer(1);
    if (gridState_ == gsColMoving || gridState_ == gsRowMoving)
        Invalidate();
    gridState_ = gsNormal;
}

// --- timers ---------------------------------------------------------------------------------

void TCustomGrid::SetTimer(int id, int milliseconds) { timers_[id].start(milliseconds, this); }

void TCustomGrid::KillTimer(int id)
{
    auto it = timers_.find(id);
    if (it != timers_.end())
        it->second.stop();
}

bool TCustomGrid::TimerActive(int id) const
{
    auto it = timers_.find(id);
    return it != timers_.end() && it->second.isActive();
}

void TCustomGrid::WMTimer(int TimerId)
{
    if (TimerId != 1 || (gridState_ != gsSelecting && gridState_ != gsColMoving && gridState_ != gsRowMoving))
        return;
    // While the mouse is held beyond the cells, the grid scrolls one cell per tick towards it.
    QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    // The pointer is asked for directly because a mouse held still outside the cells sends no move
    // events.
    DrawInfo info;
    calcDrawInfo(info);
    int dx = 0, dy = 0;
    // Dragging a row scrolls only vertically and dragging a column only horizontally; selecting
    // can do both at once. The fixed cells count as being before the scrollable ones and scroll
    // the view back.
    if (gridState_ != gsRowMoving) {
        if (p.x() < info.Horz.FixedBoundary)
            dx = -1;
        else if (p.x() >= ClientWidth())
            dx = 1;
    }
    if (gridState_ != gsColMoving) {
        if (p.y() < info.Vert.FixedBoundary)
            dy = -1;
        else if (p.y() >= ClientHeight())
            dy = 1;
    }
    if (dx != 0 || dy != 0) {
        // Keeps the view within its limits: with one fixed column and the view at column 1, a step
        // of -1 gives 0, which is raised to 1 again.
        int x = std::clamp(topLeft_.X + dx, fixedCols_, std::max(fixedCols_, maxTopLeft(true)));
        int y = std::clamp(topLeft_.Y + dy, fixedRows_, std::max(fixedRows_, maxTopLeft(false)));
        moveTopLeft(x, y);
    }
}

// --- hints and cursors ----------------------------------------------------------------------

void TCustomGrid::hintShow(QHelpEvent* e)
{
    if (!showHint_)
        return;
    THintInfo info;
    info.HintStr = hint_;
    info.CursorPos = {e->pos().x(), e->pos().y()};
    info.HintPos = {e->globalPos().x(), e->globalPos().y() + 20};
    // By default the hint belongs to the whole client area; CMHintShow can narrow this to a cell,
    // and it can change or refuse the text.
    info.CursorRect = {0, 0, ClientWidth(), ClientHeight()};
    CMHintShow(info);
    if (!info.Show || info.HintStr.isEmpty()) {
        if (hintWindow_)
            hintWindow_->ReleaseHandle();
        return;
    }
    if (!hintWindow_) {
        hintWindow_ = new THintWindow(this);
        // The window is created on first use and kept afterwards, so the filter is installed only
        // once.
        hintWindow_->installEventFilter(this);
    }
    hintWindow_->SetColor(info.HintColor);
    // A maximum width of zero or less means no wish was stated, and 400 is used.
    TRect r = hintWindow_->CalcHintRect(info.HintMaxWidth > 0 ? info.HintMaxWidth : 400, info.HintStr);
    OffsetRect(r, info.HintPos.X, info.HintPos.Y);
    // Stored before the window opens, since opening it can cause a leave event that is checked
    // against this rectangle.
    hintCursorRect_ = info.CursorRect;
    hintWindow_->ActivateHint(r, info.HintStr);
}

void TCustomGrid::CMHintShow(THintInfo&) {}

void TCustomGrid::CMCursorChanged() { viewport()->setCursor(CursorToQCursor(cursor_)); }

}  // namespace vcl

// TVornFileListView26: dragging rows inside the program, as the class library's controls did.
//
// Not the desktop's drag and drop: a drag carries no data, only its source, and ends on a file
// list under the mouse that accepts it in OnDragOver. The mouse stays with the view the drag
// started in (the button is held), so the list follows it and finds the list under it.
#include "explorer/VornFileExplorer26ListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>

namespace vorn {

namespace {

// The file list under a point of the screen, or null.
TVornFileListView26* listAt(const QPoint& global)
{
    QWidget* widget = QApplication::widgetAt(global);
    if (!widget) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->frameGeometry().contains(global)) {
                widget = top->childAt(top->mapFromGlobal(global));
                widget = widget ? widget : top;
                break;
            }
        }
    }
    for (; widget; widget = widget->parentWidget()) {
        if (auto* list = qobject_cast<TVornFileListView26*>(widget))
            return list;
    }
    return nullptr;
}

}  // namespace

void TVornFileListView26::BeginDrag(bool immediate)
{
    if (dragging_)
        return;
    if (!immediate) {
        dragPending_ = true;
        return;
    }
    dragPending_ = false;
    dragging_ = true;
    dragTarget_ = nullptr;
    dragAccepted_ = false;
    QObject* dragObject = nullptr;
    if (OnStartDrag)
        OnStartDrag(*this, dragObject);
    dragSource_ = dragObject ? dragObject : this;
    dragPos_ = dragStart_;
    SetHotItem(-1);
}

// True when the event belongs to a drag (started, moved or ended) and the view must not see it.
bool TVornFileListView26::DragMouseEvent(QWidget* viewport, QMouseEvent* event)
{
    QPoint global = viewport->mapToGlobal(event->position().toPoint());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A drag from the program's OnMouseDown (BeginDrag(false)) counts from here too.
        dragStart_ = global;
        dragPending_ = event->button() == Qt::LeftButton && dragMode_ == dmAutomatic &&
                       View()->indexAt(event->position().toPoint()).isValid();
        return false;
    case QEvent::MouseMove:
        if (!dragging_ && dragPending_ && (event->buttons() & Qt::LeftButton) &&
            (global - dragStart_).manhattanLength() >= QApplication::startDragDistance())
            BeginDrag(true);
        if (!dragging_)
            return false;
        DragMoveTo(global);
        return true;
    case QEvent::MouseButtonRelease:
        dragPending_ = false;
        if (!dragging_)
            return false;
        DragMoveTo(global);
        EndDrag(true);
        return true;
    default: return false;
    }
}

// Enter and leave as the mouse passes from one list to another, move while it stays.
void TVornFileListView26::DragMoveTo(const QPoint& global)
{
    dragPos_ = global;
    TVornFileListView26* target = listAt(global);
    if (target != dragTarget_) {
        if (dragTarget_)
            dragTarget_->DragOver(dragSource_, global, dsDragLeave);
        dragTarget_ = target;
        dragAccepted_ = target && target->DragOver(dragSource_, global, dsDragEnter);
    } else if (target) {
        dragAccepted_ = target->DragOver(dragSource_, global, dsDragMove);
    }
    View()->viewport()->setCursor(dragAccepted_ ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

bool TVornFileListView26::DragOver(QObject* source, const QPoint& global, TDragState state)
{
    if (!OnDragOver)
        return false;
    bool accept = true;
    QPoint at = mapFromGlobal(global);
    OnDragOver(*this, source, at.x(), at.y(), state, accept);
    return accept;
}

void TVornFileListView26::EndDrag(bool drop)
{
    dragPending_ = false;
    if (!dragging_)
        return;
    dragging_ = false;
    View()->viewport()->unsetCursor();
    QPoint global = dragPos_;
    QPointer<TVornFileListView26> target = dragTarget_;
    bool accepted = dragAccepted_ && target;
    dragTarget_ = nullptr;
    dragAccepted_ = false;
    QObject* source = dragSource_ ? dragSource_.data() : this;
    QPoint at = target ? target->mapFromGlobal(global) : mapFromGlobal(global);
    if (accepted && drop) {
        if (target->OnDragDrop)
            target->OnDragDrop(*target, source, at.x(), at.y());
    } else if (target) {
        target->DragOver(source, global, dsDragLeave);
    }
    if (OnEndDrag)
        OnEndDrag(*this, accepted && drop ? target.data() : nullptr, at.x(), at.y());
}

}  // namespace vorn

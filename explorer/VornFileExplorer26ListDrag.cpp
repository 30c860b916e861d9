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
    if (FDragging)
        return;
    if (!immediate) {
        FDragPending = true;
        return;
    }
    FDragPending = false;
    FDragging = true;
    FDragTarget = nullptr;
    FDragAccepted = false;
    QObject* dragObject = nullptr;
    if (OnStartDrag)
        OnStartDrag(*this, dragObject);
    FDragSource = dragObject ? dragObject : this;
    FDragPos = FDragStart;
    SetHotItem(-1);
}

// True when the event belongs to a drag (started, moved or ended) and the view must not see it.
bool TVornFileListView26::DragMouseEvent(QWidget* viewport, QMouseEvent* event)
{
    QPoint global = viewport->mapToGlobal(event->position().toPoint());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A drag from the program's OnMouseDown (BeginDrag(false)) counts from here too.
        FDragStart = global;
        FDragPending = event->button() == Qt::LeftButton && FDragMode == dmAutomatic &&
                       View()->indexAt(event->position().toPoint()).isValid();
        return false;
    case QEvent::MouseMove:
        if (!FDragging && FDragPending && (event->buttons() & Qt::LeftButton) &&
            (global - FDragStart).manhattanLength() >= QApplication::startDragDistance())
            BeginDrag(true);
        if (!FDragging)
            return false;
        DragMoveTo(global);
        return true;
    case QEvent::MouseButtonRelease:
        FDragPending = false;
        if (!FDragging)
            return false;
        DragMoveTo(global);
        EndDrag(true);
        return true;
    default:
        return false;
    }
}

// Enter and leave as the mouse passes from one list to another, move while it stays.
void TVornFileListView26::DragMoveTo(const QPoint& global)
{
    FDragPos = global;
    TVornFileListView26* target = listAt(global);
    if (target != FDragTarget) {
        if (FDragTarget)
            FDragTarget->DragOver(FDragSource, global, dsDragLeave);
        FDragTarget = target;
        FDragAccepted = target && target->DragOver(FDragSource, global, dsDragEnter);
    } else if (target) {
        FDragAccepted = target->DragOver(FDragSource, global, dsDragMove);
    }
    View()->viewport()->setCursor(FDragAccepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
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
    FDragPending = false;
    if (!FDragging)
        return;
    FDragging = false;
    View()->viewport()->unsetCursor();
    QPoint global = FDragPos;
    QPointer<TVornFileListView26> target = FDragTarget;
    bool accepted = FDragAccepted && target;
    FDragTarget = nullptr;
    FDragAccepted = false;
    QObject* source = FDragSource ? FDragSource.data() : this;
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

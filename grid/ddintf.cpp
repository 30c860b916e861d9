// Drag and drop between applications: the drop target's decisions and the drag source.
#include "grid/ddintf.h"

#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/EventGuard.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QWidget>

namespace zebgrid::ddintf {

Qt::DropAction DropEffectForKeys(Qt::KeyboardModifiers keys)
{
    // Only Ctrl is tested, so Ctrl+Shift still copies, while Shift alone, Alt or no key at all
    // means a move.
    return keys.testFlag(Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}

bool TEnumFormats::HasText() const { return data_ && vcl::MimeHasFormat(*data_, vcl::CF_TEXT); }

bool TEnumFormats::HasRTF() const { return data_ && vcl::MimeHasFormat(*data_, vcl::CF_RTF()); }

bool TEnumFormats::HasFiles() const { return data_ && vcl::MimeHasFormat(*data_, vcl::CF_HDROP); }

QString TEnumFormats::PlainText() const { return data_ ? vcl::MimeText(*data_) : QString(); }

QByteArray TEnumFormats::RTFText() const
{
    // Null data reads as empty here, as in the other queries, so callers need no check of their
    // own.
    if (!data_)
        return {};
    QByteArray bytes = vcl::MimeBytes(*data_, vcl::CF_RTF());
    // Cuts at the first NUL, so a terminator and whatever follows it never reach the RTF reader:
    // the 9 bytes "{\rtf1}", NUL, "x" become the 7 before the NUL.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

bool TEnumFormats::GetFiles(QStringList& list) const
{
    // The caller's list is replaced even when the answer is false; it is then empty.
    list = data_ ? vcl::MimeFiles(*data_) : QStringList();
    return !list.isEmpty();
}

Qt::DropAction TDropTarget::effect(Qt::KeyboardModifiers keys) const
{
    if (!accepted_)
        return Qt::IgnoreAction;
    // Files are copied whatever keys are held, so the source is never told that they were moved
    // away.
    return files_ ? Qt::CopyAction : DropEffectForKeys(keys);
}

Qt::DropAction TDropTarget::DragEnter(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint)
{
    const TEnumFormats formats(data);
    files_ = formats.HasFiles();
    // Decided once per drag: DragOver gets no data and relies on this answer, and Drop refuses
    // when it is false. Rich text alone counts only if the target takes it.
    accepted_ = formats.HasText() || files_ || (formats.HasRTF() && AcceptsRTF());
    return effect(keys);
}

Qt::DropAction TDropTarget::DragOver(Qt::KeyboardModifiers keys, QPoint) { return effect(keys); }

// Files when they are offered (the text that comes with them names the same files: Qt gives
// file URLs as text, and file managers offer the names as text too); else rich text when it is
// offered and taken, else plain text.
Qt::DropAction TDropTarget::Drop(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point)
{
    if (!accepted_)
        return Qt::IgnoreAction;
    const TEnumFormats formats(data);
    if (QStringList files; formats.GetFiles(files))
        DropFiles(point, files);
    else if (formats.HasRTF() && AcceptsRTF())
        DropRTF(point, formats.RTFText());
    else if (formats.HasText())
        DropText(point, formats.PlainText());
    return effect(keys);
}

void TDropTarget::DropText(QPoint, const QString&) {}
void TDropTarget::DropRTF(QPoint, const QByteArray&) {}
void TDropTarget::DropFiles(QPoint, const QStringList&) {}

// The widget is the QObject parent and so deletes the filter, which in turn owns the target.
TDropTargetFilter::TDropTargetFilter(QWidget* widget, std::unique_ptr<TDropTarget> target)
    : QObject(widget), widget_(widget), target_(std::move(target))
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

// Qt forgets a deleted filter by itself; the widget may be half destroyed here.
TDropTargetFilter::~TDropTargetFilter() = default;

// Ends the filter and its target before the widget goes. The filter must have been created with
// new, and the caller must not use it afterwards.
void TDropTargetFilter::Revoke()
{
    if (widget_)
        widget_->setAcceptDrops(false);
    delete this;
}

bool TDropTargetFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget_)
        return false;
    const auto answer = [](QDropEvent* e, Qt::DropAction effect) {
        if (effect == Qt::IgnoreAction) {
            e->ignore();
        } else {
            e->setDropAction(effect);
            e->accept();
        }
    };
    // Event positions are relative to the widget; the target's methods get screen coordinates.
    const auto screen = [&](const QDropEvent* e) { return widget_->mapToGlobal(e->position().toPoint()); };
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        vcl::GuardEvent([&] { answer(e, target_->DragEnter(e->mimeData(), e->modifiers(), screen(e))); });
        return true;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        vcl::GuardEvent([&] { answer(e, target_->DragOver(e->modifiers(), screen(e))); });
        return true;
    }
    case QEvent::DragLeave: target_->DragLeave(); return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        // Refused first: if Drop throws, answer never runs and the event stays ignored, so the
        // source does not take the drop for a completed move.
        e->ignore();
        vcl::GuardEvent([&] { answer(e, target_->Drop(e->mimeData(), e->modifiers(), screen(e))); });
        return true;
    }
    default: return false;
    }
}

TSourceDataObject::TSourceDataObject(const QString& text, const QByteArray& rtf)
{
    vcl::SetMimeText(*this, text);
    // Rich text is offered only when there is some, because Drop prefers it to plain text and
    // would otherwise insert nothing.
    if (!rtf.isEmpty())
        vcl::SetMimeBytes(*this, vcl::CF_RTF(), rtf);
}

Qt::DropAction StartOleDrag(QWidget* source, const QString& text, const QByteArray& rtf, Qt::DropActions okEffects)
{
    // Qt deletes the drag when it is over.
    auto* drag = new QDrag(source);
    drag->setMimeData(new TSourceDataObject(text, rtf));
    // Blocks until the drag ends and returns the action the target chose; a move is proposed by
    // default.
    return drag->exec(okEffects, Qt::MoveAction);
}

}  // namespace zebgrid::ddintf

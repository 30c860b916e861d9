// ddintf: drag and drop between applications, on Qt's drag and drop.
//
// The unit's OLE classes (IDropTarget, IDropSource, IDataObject and its format enumerator) on
// Qt. The formats are the clipboard's (vcl/Clipbrd.h) on a drag's MIME data:
// plain text ("text/plain", also under its UTF-8 name), rich text ("text/rtf"; "application/rtf"
// and "text/richtext" are read too) and files (local file URLs). Qt runs the drag loop itself:
// Escape cancels a drag, releasing the button drops, the cursor shows the effect.
//
//   class TMyTarget : public zebgrid::ddintf::TDropTarget { void DropText(QPoint, const QString&) override; };
//   new zebgrid::ddintf::TDropTargetFilter(widget, std::make_unique<TMyTarget>());  // widget takes drops
//   zebgrid::ddintf::StartOleDrag(widget, text, rtf, Qt::CopyAction | Qt::MoveAction);
//
// Differences from OLE: a drag that offers files is answered with copy whatever the keys (the
// target reads a file, it never takes it from its owner, and a "move" tells a file manager to
// delete the original), and its drop is the files' alone (Qt hands file URLs out as text too).
// Rich text is offered only when there is some.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <memory>

class QWidget;

namespace zebgrid::ddintf {

// The effect of a drop from the keys held: copy with Ctrl, otherwise move.
Qt::DropAction DropEffectForKeys(Qt::KeyboardModifiers keys);

// What a foreign drag offers (the format reader over its data object).
class TEnumFormats {
public:
    explicit TEnumFormats(const QMimeData* data) : data_(data) {}
    bool HasText() const;
    bool HasRTF() const;
    bool HasFiles() const;
    QString PlainText() const;
    // The RTF bytes up to a NUL, as the clipboard keeps them.
    QByteArray RTFText() const;
    // The local files dropped, in order; true when there is at least one.
    bool GetFiles(QStringList& list) const;

private:
    const QMimeData* data_;
};

// A drop target: accepts a drag that offers text or files, or rich text while AcceptsRTF, and
// hands a drop to the handler of its best format. Points are in screen coordinates.
class TDropTarget {
public:
    virtual ~TDropTarget() = default;
    // The effect to show; Qt::IgnoreAction when the drag is refused.
    Qt::DropAction DragEnter(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point);
    Qt::DropAction DragOver(Qt::KeyboardModifiers keys, QPoint point);
    void DragLeave() {}
    Qt::DropAction Drop(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point);

protected:
    virtual void DropText(QPoint point, const QString& text);
    virtual void DropRTF(QPoint point, const QByteArray& rtf);
    virtual void DropFiles(QPoint point, const QStringList& files);
    virtual bool AcceptsRTF() const { return true; }

private:
    Qt::DropAction effect(Qt::KeyboardModifiers keys) const;
    bool accepted_ = false;
    bool files_ = false;
};

// Feeds a widget's drag events to a drop target: the widget accepts drops from now on (the
// filter is a child of the widget and goes with it). An exception from a drop handler goes to
// the application's exception sink.
class TDropTargetFilter : public QObject {
public:
    TDropTargetFilter(QWidget* widget, std::unique_ptr<TDropTarget> target);
    ~TDropTargetFilter() override;
    // Ends the registration: the widget takes no more drops, and the filter is deleted.
    void Revoke();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> widget_;
    std::unique_ptr<TDropTarget> target_;
};

// The data a drag from us offers: the text as plain text, and the RTF when there is some.
class TSourceDataObject : public QMimeData {
public:
    TSourceDataObject(const QString& text, const QByteArray& rtf);
};

// Runs a drag of the text and rich text from `source`; the effect the drop took.
Qt::DropAction StartOleDrag(QWidget* source, const QString& text, const QByteArray& rtf, Qt::DropActions okEffects);

}  // namespace zebgrid::ddintf

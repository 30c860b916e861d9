// The class library's TCustomEdit: key places, paste guard and exit.
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/EventGuard.h"
#include "platform/vcl/Grids.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextDocument>

namespace vcl {

QString DocumentText(const QTextDocument& document)
{
    QString text = document.toRawText();
    // Each mark is replaced one for one, so the length stays the same and an index into the result
    // is still a position in the document.
    for (QChar& c : text) {
        const char16_t code = c.unicode();
        // Paragraph and line separators, and the marks a frame begins and ends with.
        if (code == QChar::ParagraphSeparator || code == QChar::LineSeparator || code == 0xfdd0 || code == 0xfdd1)
            c = u'\n';
    }
    return text;
}

TCustomEdit::TCustomEdit(QWidget* parent) : QLineEdit(parent) {}

void TCustomEdit::KeyDown(Word&, TShiftState) {}
void TCustomEdit::KeyPress(QChar&) {}

// KeyDown sees the key first, then the paste guard, then KeyPress, and what is left goes to
// QLineEdit. The returns leave only the lambda, so a swallowed key is accepted too.
void TCustomEdit::keyPressEvent(QKeyEvent* e)
{
    GuardEvent([&] {
        Word key = KeyToVirtualKey(e->key());
        if (key != 0) {
            KeyDown(key, ShiftStateOf(e->modifiers()));
            if (key == 0)
                return;
        }
        if ((e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut)) && !CanPasteOrCut())
            return;
        // Both Enter keys are offered to KeyPress as #13 and Backspace as #8, whatever text Qt
        // attached to them.
        QString text = e->text();
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            text = QStringLiteral("\r");
        if (e->key() == Qt::Key_Backspace)
            text = QString(QChar(8));
        if (!text.isEmpty() && !(e->modifiers() & Qt::ControlModifier)) {
            QChar ch = text[0];
            KeyPress(ch);
            // Enter stops here even when KeyPress leaves it alone, so QLineEdit does not emit
            // returnPressed.
            if (ch.isNull() || ch == QLatin1Char('\r'))
                return;
        }
        QLineEdit::keyPressEvent(e);
    });
    e->accept();  // an edit's keys never reach its parent
}

void TCustomEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // With the left button down the focus comes from a click, and selecting everything would
    // override the caret it places.
    if (autoSelect_ && !((QApplication::mouseButtons() & Qt::LeftButton) && MousePressKeepsCaret()))
        selectAll();
}

void TCustomEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason || QApplication::activePopupWidget())
        return;
    GuardEvent([&] { DoExit(); });
}

void TCustomEdit::contextMenuEvent(QContextMenuEvent* e)
{
    // The menu's paste and cut follow the same rule as the keys.
    if (!CanPasteOrCut() && !isReadOnly()) {
        // A read-only edit still gets its menu, which offers copying; the menu is withheld where
        // the text is editable but paste and cut are refused.
        e->accept();
        return;
    }
    QLineEdit::contextMenuEvent(e);
}

}  // namespace vcl

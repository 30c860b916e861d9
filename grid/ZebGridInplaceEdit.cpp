// ZebGrid: the text editor's filters, lookup, caret placement and key handling.
#include "grid/ZebGridInplaceEdit.h"

#include "grid/ZebGrid.h"
#include "grid/ZebUtil.h"

#include "platform/vcl/AppServices.h"
#include "platform/vcl/EventGuard.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace zebgrid {

namespace {

bool IsTitleSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\'') || c == QLatin1Char(',') || c == QLatin1Char('-') ||
           c == QLatin1Char('.');
}

bool IsAsciiLower(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }
bool IsAsciiUpper(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }

// Roman numerals a name may end in: the whole word "ii" or "iii" in any case.
bool IsRomanSuffix(const QString& word)
{
    return word.compare(QLatin1String("ii"), Qt::CaseInsensitive) == 0 ||
           word.compare(QLatin1String("iii"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString TitleCaseText(const QString& text)
{
    QString t = text;
    bool capitalise = true;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (IsTitleSeparator(c)) {
            capitalise = true;
        } else if (capitalise) {
            if (IsAsciiLower(c))
                t[i] = c.toUpper();
            capitalise = false;
        } else if (IsAsciiUpper(c)) {
            t[i] = c.toLower();
        }
        // "Mc" at the start or after the first " Mc" starts a new capital.
        const int pos = i + 1;  // the text up to here, 1-based
        if ((pos == 2 && t.left(2) == QLatin1String("Mc")) || (pos > 2 && t.indexOf(QLatin1String(" Mc")) == pos - 3))
            capitalise = true;
    }
    // Whole words "ii" and "iii" are numerals.
    int start = 0;
    for (int i = 0; i <= t.size(); ++i) {
        if (i == t.size() || IsTitleSeparator(t[i])) {
            if (IsRomanSuffix(t.mid(start, i - start)))
                for (int k = start; k < i; ++k)
                    t[k] = t[k].toUpper();
            start = i + 1;
        }
    }
    return t;
}

TZebInplaceEdit::TZebInplaceEdit(TZebStringGrid* grid) : vcl::TInplaceEdit(grid) {}

TZebStringGrid* TZebInplaceEdit::zebGrid() const { return static_cast<TZebStringGrid*>(Grid()); }

bool TZebInplaceEdit::passwordKind() const { return zebGrid()->EditorKind() == etPassword; }

void TZebInplaceEdit::Setvalign(bool value)
{
    if (value == valign_)
        return;
    valign_ = value;
    applyMode();
}

void TZebInplaceEdit::Setwordwrap(bool value)
{
    if (value == wordwrap_)
        return;
    wordwrap_ = value;
    applyMode();
}

void TZebInplaceEdit::applyMode()
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(valign_ ? Qt::AlignRight : Qt::AlignLeft);
    document()->setDefaultTextOption(option);
    const bool password = passwordKind();
    setLineWrapMode(wordwrap_ && !password ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // A password is never copied out of the editor, by menu or by dragging.
    setContextMenuPolicy(password ? Qt::NoContextMenu : Qt::DefaultContextMenu);
    viewport()->update();
}

void TZebInplaceEdit::UpdateContents()
{
    // The cell's text is read with its alignment; the kind and the grid's wrap decide the layout.
    vcl::TInplaceEdit::UpdateContents();
    valign_ = zebGrid()->EditTextRightAligned();
    wordwrap_ = zebGrid()->WordWrap();
    applyMode();
    autoCompleteAllowed_ = true;
    // Moved on to another cell while it keeps the focus: it takes that cell's colour.
    if (hasFocus())
        applyCellColor();
}

// Placed over its cell: the cell's colour, also when the grid opened the editor without
// giving it the focus (the window not yet active, or another control holding the focus).
void TZebInplaceEdit::Placed() { applyCellColor(); }

void TZebInplaceEdit::applyCellColor()
{
    TZebStringGrid* grid = zebGrid();
    if (!grid->OnGetCellColor)
        return;
    vcl::TBrush brush;
    brush.SetColor(grid->Color());
    vcl::TFont font = grid->Font();
    grid->OnGetCellColor(grid, grid->Row(), grid->Col(), vcl::TGridDrawState{}, brush, font);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, vcl::ColorToQColor(brush.Color()));
    setPalette(pal);
}

// ---- Typing

void TZebInplaceEdit::ProcessChar(QChar ch)
{
    TZebStringGrid* grid = zebGrid();
    const ushort code = ch.unicode();
    const bool control = code < 32;
    const QString text = toPlainText();
    // The limit holds for the text the key would leave; control keys always pass.
    if (lengthLimit_ > 0 && !control && text.size() - SelLength() + 1 > lengthLimit_)
        return;
    if (passwordKind() && code == '\n')
        return;  // a password has one line
    const bool passesDigits = code == 8 || code == 9 || code == 13 || code == 27 || ch.isDigit();
    switch (grid->EditorKind()) {
    case etText:
    case etPassword: break;
    case etDigits:
        if (!passesDigits) {
            vcl::MessageBeep(vcl::MB_OK);
            return;
        }
        break;
    case etDecimal: {
        const bool separator = ch == QLatin1Char('.') || ch == QLatin1Char(',');
        const bool minus = ch == QLatin1Char('-');
        if (!passesDigits && !separator && !minus)
            return;
        if (separator && (text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(','))))
            return;
        if (minus && (SelStart() != 0 || text.contains(QLatin1Char('-')))) {
            vcl::MessageBeep(vcl::MB_OK);
            return;
        }
        break;
    }
    case etCapitals:
    case etUpperCase: ch = ch.toUpper(); break;
    case etLowerCase: ch = ch.toLower(); break;
    case etTitleCase: {
        if (control)
            break;
        const int pos = SelStart();
        vcl::TInplaceEdit::ProcessChar(ch);
        const QString typed = vcl::DocumentText(*document());
        const QString titled = TitleCaseText(typed);
        if (titled != typed) {
            QTextCursor c(document());
            c.select(QTextCursor::Document);
            c.insertText(titled);
        }
        SetSelStart(pos + 1);
        return;
    }
    default: return;  // the other kinds never show this editor
    }
    vcl::TInplaceEdit::ProcessChar(ch);
}

// ---- Pasting

QString TZebInplaceEdit::filterPaste(const QString& text) const
{
    QString t = text;
    if (passwordKind())
        t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    switch (zebGrid()->EditorKind()) {
    case etDigits: return TextNumberKind(t) == 0 ? t : QString();
    case etDecimal: return TextNumberKind(t) <= 1 ? t : QString();
    case etTitleCase: return TitleCaseText(t);
    case etLowerCase: return t.toLower();
    case etUpperCase: return t.toUpper();
    default: return t;
    }
}

void TZebInplaceEdit::insertFiltered(const QString& pasted)
{
    const QString converted = filterPaste(pasted);
    if (converted.isEmpty())
        return;
    const int resulting = int(toPlainText().size()) - SelLength() + int(converted.size());
    if (lengthLimit_ > 0 && resulting > lengthLimit_)
        return;
    QString lines = converted;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor c = textCursor();
    c.insertText(lines);
    setTextCursor(c);
}

void TZebInplaceEdit::WMPaste()
{
    if (!zebGrid()->CanEditModify())
        return;
    insertFiltered(QApplication::clipboard()->text());
}

void TZebInplaceEdit::insertFromMimeData(const QMimeData* source)
{
    vcl::GuardEvent([&] {
        if (source && source->hasText() && zebGrid()->CanEditModify())
            insertFiltered(source->text());
    });
}

// ---- Keys

void TZebInplaceEdit::KeyDown(vcl::Word& Key, vcl::TShiftState Shift)
{
    TZebStringGrid* grid = zebGrid();
    const QString text = toPlainText();
    const bool shift = Shift.Contains(vcl::ssShift);
    const bool walk = grid->Navigation().CursorWalkEditor() && !shift && SelLength() == 0;
    switch (Key) {
    case vcl::VK_BACK:
    case vcl::VK_DELETE: autoCompleteAllowed_ = false; break;
    case vcl::VK_RETURN:
        if (Shift.Contains(vcl::ssCtrl))
            growRowForLineBreak();
        autoCompleteAllowed_ = true;
        break;
    case vcl::VK_LEFT:
    case vcl::VK_RIGHT: {
        const bool left = Key == vcl::VK_LEFT;
        if (walk && SelStart() == (left ? 0 : int(text.size()))) {
            Key = 0;
            grid->AdvanceCell(grid->Col(), grid->Row(), true, true, !left);
            return;
        }
        break;
    }
    case vcl::VK_UP:
    case vcl::VK_DOWN: {
        // Between the lines of the text the editor moves its caret itself; from the first or
        // last line the grid moves its cursor.
        QTextCursor c = textCursor();
        if (c.movePosition(Key == vcl::VK_UP ? QTextCursor::Up : QTextCursor::Down,
                           shift ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor)) {
            setTextCursor(c);
            Key = 0;
            return;
        }
        break;
    }
    case 'C':
    case 'X':
        if (passwordKind() && Shift.Contains(vcl::ssCtrl)) {
            Key = 0;
            return;
        }
        autoCompleteAllowed_ = true;
        break;
    case vcl::VK_ESCAPE: {
        // The grid gets the key, and the character follows as it would after any key down:
        // the grid's KeyPress puts the text back the cell had when editing began.
        vcl::TInplaceEdit::KeyDown(Key, Shift);
        QChar escape(0x1B);
        KeyPress(escape);
        Key = 0;
        return;
    }
    default: autoCompleteAllowed_ = true; break;
    }
    vcl::TInplaceEdit::KeyDown(Key, Shift);
}

void TZebInplaceEdit::growRowForLineBreak()
{
    TZebStringGrid* grid = zebGrid();
    if (!grid->SizeWhileTyping().Height() || !grid->Multilinecells())
        return;
    const int lines = LineCount(Text() + QStringLiteral("\r\n "), true);
    int most = 1;
    for (int c = 0; c < grid->RealColCount(); ++c)
        most = std::max(most, LineCount(grid->Cells(c, grid->Row()), true));
    // A cell of the row with more lines than this one will have decides the height.
    if (lines < most)
        grid->AutoSizeRow(grid->Row());
    else
        grid->SetRowLines(grid->Row(), lines, 0);
}

void TZebInplaceEdit::KeyUp(vcl::Word& Key, vcl::TShiftState Shift)
{
    vcl::TInplaceEdit::KeyUp(Key, Shift);
    if (Key != vcl::VK_LEFT && Key != vcl::VK_RIGHT)
        autoComplete();
    // The cell holds the typed text already: its column grows to it (never shrinks under
    // the user's hands), a wrapping row takes the height its texts need.
    TZebStringGrid* grid = zebGrid();
    if (grid->SizeWhileTyping().Width())
        grid->SizeColumnToText(grid->Col(), true);
    if (grid->SizeWhileTyping().Height() && grid->WordWrap())
        grid->AutoSizeRow(grid->Row());
}

void TZebInplaceEdit::autoComplete()
{
    TZebStringGrid* grid = zebGrid();
    if (!autoCompleteAllowed_ || SelLength() != 0 || !grid->Lookup())
        return;
    const QString typed = toPlainText().left(SelStart());
    if (typed.isEmpty())
        return;
    const bool caseSensitive = grid->LookupCaseSensitive();
    const QString key = caseSensitive ? typed : UpCaseText(typed);
    for (const QString& item : grid->LookupItems()) {
        if (!(caseSensitive ? item : UpCaseText(item)).startsWith(key))
            continue;
        const QString completed = typed + item.mid(typed.size(), 255);
        SetText(completed);
        QTextCursor c = textCursor();
        c.setPosition(int(typed.size()));
        c.setPosition(int(toPlainText().size()), QTextCursor::KeepAnchor);
        setTextCursor(c);
        return;
    }
}

void TZebInplaceEdit::KeyPress(QChar& Key)
{
    TZebStringGrid* grid = zebGrid();
    // Enter asks the cell's validation first; a refused value keeps the editor open.
    if (Key == QLatin1Char('\r') && !grid->ValidateEditedCell(Text())) {
        Key = QChar(0);
        return;
    }
    vcl::TInplaceEdit::KeyPress(Key);
    // A completely filled mask moves on by itself.
    if (grid->Navigation().AdvanceAuto() && !EditMask().isEmpty() && isVisible() &&
        !toPlainText().contains(QLatin1Char(' ')) && SelStart() == int(toPlainText().size())) {
        QChar enter(QLatin1Char('\r'));
        grid->KeyPress(enter);
    }
}

// ---- Focus

void TZebInplaceEdit::WMSetFocus()
{
    TZebStringGrid* grid = zebGrid();
    applyCellColor();
    if (!EditMask().isEmpty() && !grid->CaretPositioningPending() && grid->Navigation().ImproveMaskSel()) {
        SetSelStart(0);
        SetSelLength(1);
        return;
    }
    if (grid->CaretPositioningPending()) {
        const QPoint p = viewport()->mapFromGlobal(grid->CaretPressPoint());
        if (p.x() >= 0 && p.y() >= 0 && p.x() <= width() && p.y() <= height()) {
            setTextCursor(cursorForPosition(p));
            grid->SetCaretPositioningPending(false);
        }
    }
}

void TZebInplaceEdit::WMKillFocus()
{
    TZebStringGrid* grid = zebGrid();
    if (!grid->LookupHistory())
        return;
    const QString text = Text();
    if (text.isEmpty())
        return;
    const QStringList& items = grid->LookupItems();
    const bool known = std::any_of(items.begin(), items.end(),
                                   [&](const QString& item) { return item.compare(text, Qt::CaseInsensitive) == 0; });
    if (!known)
        grid->LookupItems().append(text);
}

// ---- Password painting: one mask character per character, on one line

void TZebInplaceEdit::paintEvent(QPaintEvent* e)
{
    if (!passwordKind()) {
        vcl::TInplaceEdit::paintEvent(e);
        return;
    }
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    const QFontMetrics fm(font());
    const QChar maskChar = zebGrid()->PasswordChar().isNull() ? QLatin1Char('*') : zebGrid()->PasswordChar();
    const int count = int(toPlainText().size());
    const int margin = int(document()->documentMargin());
    const int charWidth = fm.horizontalAdvance(maskChar);
    const int textWidth = charWidth * count;
    const int left = valign_ ? std::max(margin, viewport()->width() - margin - textWidth) : margin;
    const int top = margin;
    QTextCursor c = textCursor();
    if (c.hasSelection()) {
        const int s = c.selectionStart(), t = c.selectionEnd();
        painter.fillRect(left + s * charWidth, top, (t - s) * charWidth, fm.height(),
                         palette().color(QPalette::Highlight));
    }
    painter.setPen(palette().color(QPalette::Text));
    for (int i = 0; i < count; ++i) {
        const bool selected = c.hasSelection() && i >= c.selectionStart() && i < c.selectionEnd();
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(left + i * charWidth, top + fm.ascent(), QString(maskChar));
    }
    if (hasFocus()) {
        const int x = left + c.position() * charWidth;
        painter.setPen(palette().color(QPalette::Text));
        painter.drawLine(x, top, x, top + fm.height());
    }
}

}  // namespace zebgrid

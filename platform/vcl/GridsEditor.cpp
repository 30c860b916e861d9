// The in-place editor and the grid's side of the editor cycle.
#include "platform/vcl/Grids.h"

#include "platform/vcl/AppServices.h"
#include "platform/vcl/EventGuard.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

namespace vcl {

// --- the grid's side ------------------------------------------------------------------------

bool TCustomGrid::CanEditShow()
{
    // Without goAlwaysShowEditor the focus must lie in the grid's subtree. The editor is a child
    // of the viewport, so the test still holds once the editor itself has the focus.
    return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && editorMode_ &&
           !componentState_.Contains(csDesigning) && handleAllocated_ &&
           (options_.Contains(goAlwaysShowEditor) || IsActiveControl());
}

// The flag is set by UpdateEdit for each cell it loads; false makes the editor refuse typing,
// Delete and pasting.
bool TCustomGrid::CanEditModify() { return canEditModify_; }
bool TCustomGrid::CanEditAcceptKey(QChar) { return true; }
QString TCustomGrid::GetEditText(int, int) { return {}; }
void TCustomGrid::SetEditText(int, int, const QString&) {}
QString TCustomGrid::GetEditMask(int, int) { return {}; }
TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

void TCustomGrid::SetEditorMode(bool value)
{
    if (!value) {
        HideEditor();
    } else {
        ShowEditor();
        // Loading a cell selects its whole text; this puts the cursor at the end instead, so the
        // next character is added and does not replace the text.
        if (inplaceEdit_)
            inplaceEdit_->Deselect();
    }
}

void TCustomGrid::ShowEditor()
{
    // Set first, because CanEditShow tests it. The mode stays on even if the editor cannot show
    // now, and a later UpdateEdit, such as the one on gaining the focus, can bring it up.
    editorMode_ = true;
    UpdateEdit();
}

void TCustomGrid::HideEditor()
{
    // Cleared before the text is stored, so an UpdateEdit reached from SetEditText finds
    // CanEditShow false and does not reopen the editor.
    editorMode_ = false;
    hideEdit();
}

void TCustomGrid::hideEdit()
{
    if (!inplaceEdit_)
        return;
    // Runs after updateText, also when storing the text throws: the cell indexes must still be
    // valid for the store, and afterwards the editor must be unbound and hidden either way.
    struct Finally {
        TCustomGrid* g;
        ~Finally()
        {
            g->inplaceCol_ = -1;
            g->inplaceRow_ = -1;
            if (g->inplaceEdit_->isVisible()) {
                // Asked before hide(), since hiding a widget takes its focus away.
                bool hadFocus = g->inplaceEdit_->hasFocus();
                g->inplaceEdit_->hide();
                if (hadFocus)
                    g->setFocus(Qt::OtherFocusReason);
            }
        }
    } finally{this};
    updateText();
}

void TCustomGrid::updateText()
{
    // An index of -1 means the editor is bound to no cell, so there is nowhere to store its text.
    if (inplaceCol_ != -1 && inplaceRow_ != -1)
        SetEditText(inplaceCol_, inplaceRow_, inplaceEdit_->Text());
}

void TCustomGrid::UpdateEdit()
{
    if (!CanEditShow())
        return;
    auto load = [this] {
        inplaceCol_ = current_.X;
        inplaceRow_ = current_.Y;
        inplaceEdit_->UpdateContents();
        // A MaxLength of -1 marks the cell as read-only. It is asked after UpdateContents, once
        // the editor holds the new cell's text.
        canEditModify_ = inplaceEdit_->MaxLength() != -1;
        inplaceEdit_->SelectAll();
    };
    // On the same cell nothing is reloaded, so typed text and selection survive and the editor is
    // only placed again. When the cursor goes from (2,3) to (2,4), the text is stored in (2,3)
    // before (2,4) is loaded.
    if (!inplaceEdit_) {
        inplaceEdit_ = CreateEditor();
        load();
    } else if (current_.X != inplaceCol_ || current_.Y != inplaceRow_) {
        // The old cell gets its text before the editor moves on.
        updateText();
        inplaceCol_ = -1;
        inplaceRow_ = -1;
        load();
    }
    // Tested again because storing and loading call out to the grid's text methods, which can
    // change the mode or the focus.
    if (CanEditShow())
        inplaceEdit_->Move(CellRect(current_.X, current_.Y));
}

// Works from the cell the editor is bound to, not from the cursor. An editor that UpdateLoc hid
// for an empty rectangle is not shown again here; that takes Move.
void TCustomGrid::PlaceEditor()
{
    // Whether or not the grid has the focus: an editor left open while the user clicks
    // elsewhere must not stay over other cells.
    if (inplaceEdit_ && editorMode_ && inplaceCol_ != -1 && inplaceRow_ != -1 && inplaceEdit_->isVisible())
        inplaceEdit_->UpdateLoc(CellRect(inplaceCol_, inplaceRow_));
}

// Unbinds the editor without storing its text, so UpdateEdit sees a different cell and loads the
// contents afresh from the grid.
void TCustomGrid::InvalidateEditor()
{
    inplaceCol_ = -1;
    inplaceRow_ = -1;
    UpdateEdit();
}

void TCustomGrid::CommitEditorForChange()
{
    // The editor mode is off while the lines move: a cursor moved by the operation must not
    // open the editor in the middle of it.
    editorBackAfterChange_ = editorMode_ && options_.Contains(goAlwaysShowEditor);
    // The text is stored under the old indexes before lines shift; later the same indexes could
    // name another cell. Without goAlwaysShowEditor the editor then stays closed.
    if (editorBackAfterChange_ || (inplaceEdit_ && inplaceCol_ != -1))
        HideEditor();
}

void TCustomGrid::EditorChangeDone()
{
    // Copied and cleared before ShowEditor, so a throw from there leaves no stale request for the
    // next change.
    const bool back = editorBackAfterChange_;
    editorBackAfterChange_ = false;
    if (back && options_.Contains(goAlwaysShowEditor) && !editorMode_)
        ShowEditor();
}

TCustomGrid::EditorChangeScope::EditorChangeScope(TCustomGrid& grid) : grid_(grid)
{
    // A refusal raised while committing stops the operation before anything moved.
    if (grid_.editorChangeDepth_ == 0)
        grid_.CommitEditorForChange();
    // Counted only after the commit succeeded: if that throws, the destructor does not run and the
    // depth must be unchanged. Nested scopes just count, and the outermost one commits and
    // reopens.
    ++grid_.editorChangeDepth_;
}

TCustomGrid::EditorChangeScope::~EditorChangeScope()
{
    if (--grid_.editorChangeDepth_ != 0)
        return;
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    try {
        grid_.EditorChangeDone();
    } catch (...) {
        HandleException();
    }
}

// A newly loaded cell has all its text selected, so the first character replaces it; in an editor
// already open on the cell it goes in at the cursor. If the editor cannot show, the character is
// dropped.
void TCustomGrid::ShowEditorChar(QChar Ch)
{
    ShowEditor();
    if (inplaceEdit_ && inplaceEdit_->isVisible())
        inplaceEdit_->ProcessChar(Ch);
}

// --- TInplaceEdit ---------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TCustomGrid* grid) : QPlainTextEdit(grid->viewport()), grid_(grid)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    document()->setDocumentMargin(1);
    setTabChangesFocus(true);
    hide();
    // The signal also comes for text set by the program; textChangedSlot tells the two apart by
    // updating_.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { GuardEvent([&] { textChangedSlot(); }); });
}

TInplaceEdit::~TInplaceEdit()
{
    // Lets the next UpdateEdit create a new editor instead of using a dead pointer.
    if (grid_ && grid_->inplaceEdit_ == this)
        grid_->inplaceEdit_ = nullptr;
}

QString TInplaceEdit::Text() const
{
    // Line breaks as the cell stores them.
    QString t = DocumentText(*document());
    // The result can be longer than the document: "a\nb" has 3 positions there but gives 4
    // characters here. Selection positions count the document's form.
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void TInplaceEdit::SetText(const QString& text)
{
    QString t = text;
    // Pairs go first; replacing lone carriage returns before them would turn one line break into
    // two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Setting equal text again would reset the cursor and the undo history for nothing.
    if (t != DocumentText(*document()))
        setPlainText(t);
}

int TInplaceEdit::SelStart() const { return textCursor().selectionStart(); }

void TInplaceEdit::SetSelStart(int pos)
{
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(pos, 0, int(toPlainText().size())));
    setTextCursor(c);
}

int TInplaceEdit::SelLength() const
{
    QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TInplaceEdit::SetSelLength(int length)
{
    QTextCursor c = textCursor();
    int start = c.selectionStart();
    c.setPosition(start);
    // The end is clamped to the text: with 5 characters, a start of 3 and a length of 10, the
    // selection covers 3 to 5.
    c.setPosition(std::clamp(start + length, 0, int(toPlainText().size())), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TInplaceEdit::SelectAll() { selectAll(); }

void TInplaceEdit::Deselect()
{
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
}

void TInplaceEdit::UpdateContents()
{
    // While the count is above zero, textChangedSlot ignores changes; otherwise loading a cell
    // would write its text straight back to the grid and mark it modified. Done lowers the count
    // even if the grid's methods throw.
    ++updating_;
    struct Done {
        int& n;
        ~Done() { --n; }
    } done{updating_};
    // Emptied first, so that if fetching the mask or the text throws, the previous cell's text is
    // not left in the editor.
    SetText(QString());
    editMask_ = grid_->GetEditMask(grid_->Col(), grid_->Row());
    SetText(grid_->GetEditText(grid_->Col(), grid_->Row()));
    modified_ = false;
}

void TInplaceEdit::UpdateLoc(const TRect& loc)
{
    if (loc.IsEmpty()) {
        hide();
        return;
    }
    setGeometry(loc.Left, loc.Top, loc.Width(), loc.Height());
    QFont f = grid_->Font().ToQFont(logicalDpiX());
    setFont(f);
    // The grid's colours are taken when the editor comes up and when they change; placing
    // the editor again over its cell keeps a colour a descendant gave it for that cell.
    const QColor base = ColorToQColor(grid_->Color()), text = ColorToQColor(grid_->Font().Color());
    if (!isVisible() || base != gridBase_ || text != gridText_) {
        gridBase_ = base;
        gridText_ = text;
        QPalette pal = palette();
        pal.setColor(QPalette::Base, base);
        pal.setColor(QPalette::Text, text);
        setPalette(pal);
    }
    Placed();
}

void TInplaceEdit::Move(const TRect& loc)
{
    UpdateLoc(loc);
    if (loc.IsEmpty())
        return;
    // Read at each placing, as the options can change. With goTabs, Tab must arrive as a key so
    // that KeyDown can hand it to the grid.
    setTabChangesFocus(!grid_->Options().Contains(goTabs));
    show();
    // The editor takes the focus over from the grid, but leaves it alone when it is elsewhere, as
    // can happen with goAlwaysShowEditor.
    if (grid_->Focused())
        setFocus(Qt::OtherFocusReason);
}

void TInplaceEdit::textChangedSlot()
{
    if (updating_ == 0)
        Change();
}

void TInplaceEdit::Change()
{
    modified_ = true;
    // Each edit reaches SetEditText at once, so the grid does not wait for the editor to close.
    grid_->updateText();
}

void TInplaceEdit::ProcessChar(QChar ch)
{
    QChar key = ch;
    // KeyPress can replace the character or set it to null, which cancels it.
    KeyPress(key);
    if (key.isNull())
        return;
    QTextCursor c = textCursor();
    // Without a selection the character before the cursor is selected and removed; at the start of
    // the text there is none and nothing changes.
    if (key == QChar(8)) {
        if (!c.hasSelection())
            c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    } else if (key == QChar('\n')) {
        c.insertText(QStringLiteral("\n"));
    } else if (key.unicode() >= 32) {
        c.insertText(QString(key));
    }
    setTextCursor(c);
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift)
{
    auto sendToParent = [&] {
        // The grid's KeyDown already calls OnKeyDown. Zeroing the key keeps the handler from being
        // called a second time below and tells keyPressEvent that the key is used up.
        grid_->KeyDown(Key, Shift);
        Key = 0;
    };
    auto parentEvent = [&] {
        if (grid_->OnKeyDown)
            grid_->OnKeyDown(grid_, Key, Shift);
    };
    const bool forward = grid_->Options().Contains(goAlwaysShowEditor);
    const int len = int(toPlainText().size());
    const int start = SelStart(), end = start + SelLength();
    // With 5 characters, a cursor at 5 is at the right side and one at 0 at the left; a full
    // selection counts as both. A selection from 2 to 5 is neither, so the arrow key stays in the
    // text.
    const bool rightSide = (start == 0 || end == start) && end == len;
    const bool leftSide = start == 0 && (end == 0 || end == len);
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE: sendToParent(); break;
    case VK_INSERT:
        if (Shift.Empty())
            sendToParent();
        else if (Shift == TShiftState{ssShift} && !grid_->CanEditModify())
            Key = 0;
        break;
    case VK_LEFT:
    case VK_HOME:
        if (forward && leftSide)
            sendToParent();
        break;
    case VK_RIGHT:
    case VK_END:
        if (forward && rightSide)
            sendToParent();
        break;
    case VK_F2:
        // The handler comes first and can change or clear the key; only a key that is still F2
        // moves the cursor to the end.
        parentEvent();
        if (Key == VK_F2) {
            Deselect();
            Key = 0;
            return;
        }
        break;
    case VK_TAB:
        if (!Shift.Contains(ssAlt))
            sendToParent();
        break;
    default: break;
    }
    if (Key == VK_DELETE && !grid_->CanEditModify())
        Key = 0;
    if (Key != 0)
        parentEvent();
}

void TInplaceEdit::KeyPress(QChar& Key)
{
    // Without goAlwaysShowEditor the grid uses Enter to toggle the editor and clears the key, so
    // case 13 below is reached only with that option on.
    grid_->KeyPress(Key);
    if (Key.unicode() >= 32 && !grid_->CanEditAcceptKey(Key)) {
        Key = QChar(0);
        QApplication::beep();
    }
    switch (Key.unicode()) {
    case 9:
    case 27: Key = QChar(0); break;
    case 13: {
        // Enter switches between the whole text selected and the cursor at its end.
        const int len = int(toPlainText().size());
        if (SelStart() == 0 && SelLength() == len)
            Deselect();
        else
            SelectAll();
        Key = QChar(0);
        break;
    }
    default:
        // These characters would change the text, so they are dropped while the cell is read-only.
        if ((Key.unicode() == 8 || Key.unicode() == 0x16 || Key.unicode() == 0x18 || Key.unicode() >= 32 ||
             Key == QChar('\n')) &&
            !grid_->CanEditModify())
            Key = QChar(0);
        break;
    }
}

void TInplaceEdit::KeyUp(Word& Key, TShiftState Shift)
{
    if (grid_->OnKeyUp)
        grid_->OnKeyUp(grid_, Key, Shift);
}

void TInplaceEdit::WMSetFocus() {}
void TInplaceEdit::WMKillFocus() {}

void TInplaceEdit::WMPaste()
{
    if (!grid_->CanEditModify())
        return;
    QString text = QApplication::clipboard()->text();
    if (!text.isEmpty())
        insertPlainText(text);
}

void TInplaceEdit::keyPressEvent(QKeyEvent* e)
{
    GuardEvent([&] {
        Word key = KeyToVirtualKey(e->key());
        TShiftState shift = ShiftStateOf(e->modifiers());
        if (e->key() == Qt::Key_Backtab)
            shift.Include(ssShift);
        // The key goes through KeyDown before any character is made of it. A key zeroed there is
        // finished: neither ProcessChar nor Qt's own handling sees it.
        if (key != 0) {
            KeyDown(key, shift);
            if (key == 0)
                return;
        }
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        if (ctrl && e->key() == Qt::Key_V) {
            WMPaste();
            return;
        }
        if (ctrl &&
            (e->key() == Qt::Key_C || e->key() == Qt::Key_X || e->key() == Qt::Key_A || e->key() == Qt::Key_Z)) {
            QPlainTextEdit::keyPressEvent(e);
            return;
        }
        // Some keys get a fixed character whatever text Qt supplies. Ctrl+Enter becomes a line
        // feed, which ProcessChar inserts as a line break, while plain Enter becomes a carriage
        // return, which KeyPress consumes.
        QString text = e->text();
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            text = ctrl ? QStringLiteral("\n") : QStringLiteral("\r");
        if (e->key() == Qt::Key_Backspace)
            text = QString(QChar(8));
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
            text = QString(QChar(9));
        if (e->key() == Qt::Key_Escape)
            text = QString(QChar(27));
        if (!text.isEmpty() && (text[0].unicode() >= 32 || text[0].unicode() == 8 || text[0].unicode() == 9 ||
                                text[0].unicode() == 13 || text[0].unicode() == 10 || text[0].unicode() == 27)) {
            for (QChar ch : text)
                ProcessChar(ch);
            return;
        }
        // Keys that produce no character, such as arrows moving within the text, are left to Qt.
        QPlainTextEdit::keyPressEvent(e);
    });
}

void TInplaceEdit::keyReleaseEvent(QKeyEvent* e)
{
    GuardEvent([&] {
        Word key = KeyToVirtualKey(e->key());
        if (key != 0)
            KeyUp(key, ShiftStateOf(e->modifiers()));
        QPlainTextEdit::keyReleaseEvent(e);
    });
}

void TInplaceEdit::focusInEvent(QFocusEvent* e)
{
    GuardEvent([&] {
        QPlainTextEdit::focusInEvent(e);
        WMSetFocus();
    });
}

void TInplaceEdit::focusOutEvent(QFocusEvent* e)
{
    GuardEvent([&] {
        QPlainTextEdit::focusOutEvent(e);
        WMKillFocus();
    });
}

void TInplaceEdit::insertFromMimeData(const QMimeData* source)
{
    // Qt calls this for pasted and dropped data; only plain text goes in, and none into a
    // read-only cell.
    GuardEvent([&] {
        if (source && source->hasText() && grid_->CanEditModify())
            insertPlainText(source->text());
    });
}

bool TInplaceEdit::event(QEvent* e)
{
    bool result = false;
    GuardEvent([&] { result = QPlainTextEdit::event(e); });
    return result;
}

}  // namespace vcl

// The class library's TCustomEdit: a single-line edit whose keys pass through the KeyDown and
// KeyPress places a descendant overrides, and which reports the focus leaving it (DoExit).
//
// Replaces the edit part of the StdCtrls unit on a QLineEdit. A key that KeyDown sets to 0,
// or a character KeyPress sets to #0, goes no further, as with WM_KEYDOWN and WM_CHAR. Paste
// and cut (keys and menu) go through CanPasteOrCut. Linux difference: the focus moving into
// the edit's own popup (a menu, a drop-down) is no exit.
#pragma once

#include "platform/vcl/Types.h"

#include <QLineEdit>

class QTextDocument;

namespace vcl {

// A memo's or editor's text as typed: paragraph and line ends as '\n', no-break spaces kept
// (QTextDocument::toPlainText turns them into spaces, which would change a cell on the way back).
QString DocumentText(const QTextDocument& document);

class TCustomEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomEdit(QWidget* parent = nullptr);

    // Focus in selects the whole text (unless a mouse press places the caret).
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool value) { autoSelect_ = value; }

protected:
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    virtual void DoExit() {}
    virtual bool CanPasteOrCut() const { return !isReadOnly(); }
    // Whether a mouse press in progress keeps the text unselected on focus in.
    virtual bool MousePressKeepsCaret() const { return true; }
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool autoSelect_ = true;
};

}  // namespace vcl

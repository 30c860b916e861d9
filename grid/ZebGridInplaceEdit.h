// TZebInplaceEdit: the grid's own text editor, the class library's in-place editor with the
// typing and paste filters of the text editor kinds, a length limit, right alignment, word
// wrap, a password mode, lookup completion and history, caret placement at the pressed
// character, rows growing on Ctrl+Enter and the cursor walking out at the text's ends.
//
// It always works on the grid that made it. The password mode keeps one line and paints a
// mask character per character; its text is never copied to the clipboard.
#pragma once

#include "platform/vcl/Grids.h"

#include <cstdint>

namespace zebgrid {

class TZebStringGrid;

class TZebInplaceEdit : public vcl::TInplaceEdit {
    Q_OBJECT
public:
    explicit TZebInplaceEdit(TZebStringGrid* grid);

    // Maximum length of the text in characters; 0 or less: no limit.
    std::int16_t LengthLimit() const { return lengthLimit_; }
    void SetLengthLimit(std::int16_t value) { lengthLimit_ = value; }
    // Right-aligned text (the grid sets it for right-aligned cells).
    bool valign() const { return valign_; }
    void Setvalign(bool value);
    bool wordwrap() const { return wordwrap_; }
    void Setwordwrap(bool value);

    void UpdateContents() override;
    void ProcessChar(QChar ch) override;

protected:
    void KeyDown(vcl::Word& Key, vcl::TShiftState Shift) override;
    void KeyUp(vcl::Word& Key, vcl::TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void WMSetFocus() override;
    void WMKillFocus() override;
    void Placed() override;
    void WMPaste() override;
    void insertFromMimeData(const QMimeData* source) override;
    void paintEvent(QPaintEvent* e) override;

private:
    TZebStringGrid* zebGrid() const;
    bool passwordKind() const;
    // The layout the editor kind and the settings ask for.
    void applyMode();
    // A pasted or dropped text, converted by the editor kind; empty when refused.
    QString filterPaste(const QString& text) const;
    void insertFiltered(const QString& text);
    void autoComplete();
    // The cell's colour from OnGetCellColor as the editor's background (its font is not taken).
    void applyCellColor();
    void growRowForLineBreak();

    std::int16_t lengthLimit_ = 0;
    bool valign_ = false;
    bool wordwrap_ = false;
    bool autoCompleteAllowed_ = true;
};

// Title case as the text editor types it: words capitalised after a space, apostrophe, ",",
// "-" or "."; "Mc" starts a new capital ("McDonald"); a closing whole word "ii" or "iii"
// becomes "II" or "III".
QString TitleCaseText(const QString& text);

}  // namespace zebgrid

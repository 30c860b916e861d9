// ZebSpin: auto-repeating step buttons and an integer edit with them inside its right edge.
//
// TZebSpinEdit is our own control rather than a QSpinBox because its rules differ: equal
// limits mean no limits, a text that is no integer reads as the minimum, and the value is
// only clamped when the focus leaves. The buttons repeat their click after 400 ms and then
// every 100 ms while held down over them.
#pragma once

#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Types.h"

#include <QAbstractButton>
#include <QBasicTimer>
#include <QPixmap>
#include <QPointer>
#include <cstdint>
#include <functional>

namespace zebgrid {

enum TSpinDirection { spVertical, spHorizontal };

// A button that repeats its click while held: what it draws is its kind (0 left arrow,
// 1 right arrow, 2 up glyph, 3 down glyph).
class TZebTimerSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TZebTimerSpeedButton(QWidget* parent);

    std::uint8_t DrawKind() const { return drawKind_; }
    void SetDrawKind(std::uint8_t kind);
    bool TimerAllowed() const { return timerAllowed_; }
    void SetTimerAllowed(bool value) { timerAllowed_ = value; }
    // The glyph of kinds 2 and 3; a null pixmap draws the built-in triangle.
    const QPixmap& Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap& glyph);
    // The repeat timer runs and its current interval in milliseconds.
    bool Repeating() const { return repeat_.isActive(); }
    int RepeatInterval() const { return interval_; }

    // What a click does (the release over the button and every repeat).
    std::function<void()> OnClick;
    // A left press on the button, before the repeat starts.
    std::function<void()> OnMouseDown;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void click();
    QBasicTimer repeat_;
    int interval_ = 400;
    bool timerAllowed_ = true;
    std::uint8_t drawKind_ = 2;
    QPixmap glyph_;
};

// Two step buttons, up above down or left and right.
class TZebSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TZebSpinButton(QWidget* parent);

    TSpinDirection Direction() const { return direction_; }
    void SetDirection(TSpinDirection value);
    // Places the control, at least as wide as its arrows, and lays its buttons out.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // The control that takes the focus when a button is pressed.
    QWidget* FocusControl() const { return focusControl_; }
    void SetFocusControl(QWidget* value) { focusControl_ = value; }
    TZebTimerSpeedButton* UpButton() const { return up_; }
    TZebTimerSpeedButton* DownButton() const { return down_; }
    TZebTimerSpeedButton* FocusedButton() const { return focused_; }
    // Writing a null pixmap brings the built-in glyph back.
    QPixmap UpGlyph() const { return up_->Glyph(); }
    void SetUpGlyph(const QPixmap& value) { up_->SetGlyph(value); }
    QPixmap DownGlyph() const { return down_->Glyph(); }
    void SetDownGlyph(const QPixmap& value) { down_->SetGlyph(value); }

    std::function<void(QObject* Sender)> OnUpClick;
    std::function<void(QObject* Sender)> OnDownClick;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void layoutButtons();
    void buttonPressed(TZebTimerSpeedButton* button);
    void setFocusedButton(TZebTimerSpeedButton* button);
    TZebTimerSpeedButton* up_;
    TZebTimerSpeedButton* down_;
    TZebTimerSpeedButton* focused_;
    QPointer<QWidget> focusControl_;
    TSpinDirection direction_ = spVertical;
};

// A single-line integer edit with a spin button inside its right edge.
class TZebSpinEdit : public vcl::TCustomEdit {
    Q_OBJECT
public:
    explicit TZebSpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return minValue_; }
    void SetMinValue(int value) { minValue_ = value; }
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value) { maxValue_ = value; }
    int Increment() const { return increment_; }
    void SetIncrement(int value) { increment_ = value; }
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool value) { editorEnabled_ = value; }
    TSpinDirection Direction() const { return button_->Direction(); }
    void SetDirection(TSpinDirection value);
    // The text as an integer; a text that is no integer reads as MinValue.
    int Value() const;
    // Shows CheckValue(value); without EditorEnabled the whole text is selected.
    void SetValue(int value);
    // Equal limits take any value; otherwise the value is clamped to them.
    int CheckValue(int value) const;
    TZebSpinButton* Button() const { return button_; }

    virtual bool IsValidChar(QChar Key);
    virtual void SpinUpClick(QObject* Sender);
    virtual void SpinDownClick(QObject* Sender);

protected:
    void KeyDown(vcl::Word& Key, vcl::TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    bool CanPasteOrCut() const override { return editorEnabled_ && !isReadOnly(); }
    bool MousePressKeepsCaret() const override { return editorEnabled_; }
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void layoutButton();
    TZebSpinButton* button_;
    int minValue_ = 0;
    int maxValue_ = 0;
    int increment_ = 1;
    bool editorEnabled_ = true;
};

}  // namespace zebgrid

// ZebCombo: a combo box drawn flat: a thin frame and a flat drop-down button that turn raised
// (or etched) while the mouse is over the control or it has the focus; the button's width
// can be set. A disabled flat combo takes its parent's colour.
#pragma once

#include "platform/vcl/Colors.h"
#include "platform/vcl/Types.h"

#include <QComboBox>

namespace zebgrid {

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class TZebCustomCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TZebCustomCombo(QWidget* parent = nullptr);

    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    bool Etched() const { return etched_; }
    void SetEtched(bool value);
    // 14 to 32 pixels; other values are ignored.
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int value);
    bool FocusBorder() const { return focusBorder_; }
    void SetFocusBorder(bool value) { focusBorder_ = value; }
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle value);
    vcl::TColor Color() const { return color_; }
    void SetColor(vcl::TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    // The frame is drawn hot: the mouse is over the control, it has the focus or its list is open.
    bool Hot() const;
    // The list is open.
    bool DroppedDown() const { return droppedDown_; }
    // The width that shows this text whole beside the frame and the button.
    int WidthForText(const QString& text) const;

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void applyColor();
    // Where a flat combo's edit, or the chosen item's text, lies: inside the frame, left of the button.
    QRect flatTextRect() const;
    bool flat_ = true;
    bool etched_ = false;
    vcl::TColor savedColor_ = vcl::clWindow;
    bool savedParentColor_ = false;
    int buttonWidth_ = 0;
    bool focusBorder_ = false;
    bool mouseInside_ = false;
    bool droppedDown_ = false;
    TComboBoxStyle style_ = csDropDown;
    vcl::TColor color_ = vcl::clWindow;
    bool parentColor_ = false;
};

class TZebComboBox : public TZebCustomCombo {
    Q_OBJECT
public:
    explicit TZebComboBox(QWidget* parent = nullptr) : TZebCustomCombo(parent) {}
};

}  // namespace zebgrid

// ZebCombo: the flat combo box's frame, button and colours.
#include "grid/ZebCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <qdrawutil.h>

namespace zebgrid {

TZebCustomCombo::TZebCustomCombo(QWidget* parent) : QComboBox(parent)
{
    buttonWidth_ = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    savedColor_ = color_;
    savedParentColor_ = parentColor_;
    SetStyle(csDropDown);
    setAttribute(Qt::WA_Hover);
}

void TZebCustomCombo::SetFlat(bool value)
{
    if (value == flat_)
        return;
    flat_ = value;
    update();
}

void TZebCustomCombo::SetEtched(bool value)
{
    if (value == etched_)
        return;
    etched_ = value;
    update();
}

void TZebCustomCombo::SetButtonWidth(int value)
{
    if (value < 14 || value > 32)
        return;
    buttonWidth_ = value;
    if (flat_ && lineEdit())
        lineEdit()->setGeometry(flatTextRect());
    update();
}

void TZebCustomCombo::SetStyle(TComboBoxStyle value)
{
    style_ = value;
    // Qt deletes the edit of a combo that stops being editable later, and that edit still
    // passes the focus to the combo: its deletion would take the focus from the combo.
    // Deleted now and unlinked first, it takes nothing.
    QLineEdit* oldEdit = lineEdit();
    setEditable(value != csDropDownList);
    if (oldEdit && oldEdit != lineEdit()) {
        oldEdit->setFocusProxy(nullptr);
        delete oldEdit;
    }
    applyColor();
}

void TZebCustomCombo::SetColor(vcl::TColor value)
{
    color_ = value;
    parentColor_ = false;
    applyColor();
}

void TZebCustomCombo::SetParentColor(bool value)
{
    parentColor_ = value;
    applyColor();
}

void TZebCustomCombo::applyColor()
{
    const QColor base =
        parentColor_ && parentWidget() ? parentWidget()->palette().color(QPalette::Window) : vcl::ColorToQColor(color_);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, base);
    pal.setColor(QPalette::Button, base);
    setPalette(pal);
    if (lineEdit())
        lineEdit()->setPalette(pal);
    update();
}

// The combo stays the active control while its list has the keyboard.
bool TZebCustomCombo::Hot() const { return isEnabled() && (mouseInside_ || hasFocus() || droppedDown_); }

void TZebCustomCombo::showPopup()
{
    droppedDown_ = true;
    update();
    QComboBox::showPopup();
}

void TZebCustomCombo::hidePopup()
{
    QComboBox::hidePopup();
    droppedDown_ = false;
    update();
}

void TZebCustomCombo::enterEvent(QEnterEvent* e)
{
    QComboBox::enterEvent(e);
    if (isEnabled() && !mouseInside_) {
        mouseInside_ = true;
        update();
    }
}

void TZebCustomCombo::leaveEvent(QEvent* e)
{
    QComboBox::leaveEvent(e);
    if (isEnabled() && mouseInside_) {
        mouseInside_ = false;
        update();
    }
}

void TZebCustomCombo::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    update();
}

void TZebCustomCombo::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    update();
}

void TZebCustomCombo::changeEvent(QEvent* e)
{
    QComboBox::changeEvent(e);
    if (e->type() != QEvent::EnabledChange || !flat_)
        return;
    // A disabled flat combo takes its parent's colour; enabled again it gets its own back.
    if (!isEnabled()) {
        savedColor_ = color_;
        savedParentColor_ = parentColor_;
        SetParentColor(true);
    } else {
        color_ = savedColor_;
        parentColor_ = savedParentColor_;
        applyColor();
    }
}

void TZebCustomCombo::paintEvent(QPaintEvent* e)
{
    if (!flat_) {
        QComboBox::paintEvent(e);
        return;
    }
    // Steps: the client area in the control's colour; the text (an editable combo's edit
    // draws its own); the button face; the frame: two rings in the parent's colour and one in
    // the window colour, or a sunken edge for a focus frame; the button edge raised or etched
    // while hot, pushed flat while the list is open, in the button face colour otherwise.
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, palette().color(QPalette::Base));
    // The chosen item's text uses the whole room left of the button (the style's label would
    // leave room for a second button inside it).
    if (!isEditable())
        style()->drawItemText(&painter, flatTextRect().adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              palette(), isEnabled(), currentText(), QPalette::Text);

    const bool hot = Hot();
    const QColor parentColour =
        parentWidget() ? parentWidget()->palette().color(QPalette::Window) : vcl::ColorToQColor(vcl::clBtnFace);
    const QColor windowColour = vcl::ColorToQColor(vcl::clWindow);
    const QColor face = vcl::ColorToQColor(vcl::clBtnFace);
    QRect ring = client.adjusted(0, 0, -1, -1);
    if (hot && focusBorder_ && hasFocus()) {
        qDrawShadeRect(&painter, ring, palette(), true, 1);
        ring.adjust(1, 1, -1, -1);
        painter.setPen(face);
        painter.drawRect(ring);
    } else {
        painter.setPen(parentColour);
        painter.drawRect(ring);
        ring.adjust(1, 1, -1, -1);
        painter.drawRect(ring);
    }
    ring.adjust(1, 1, -1, -1);
    painter.setPen(windowColour);
    painter.drawRect(ring);

    if (style_ == csSimple)
        return;
    const QRect button(client.width() - buttonWidth_, 2, buttonWidth_ - 2, client.height() - 4);
    if (hot && !droppedDown_) {
        if (etched_)
            qDrawShadeRect(&painter, button, palette(), true, 1, 0, &palette().brush(QPalette::Button));
        else
            qDrawShadePanel(&painter, button, palette(), false, 1, &palette().brush(QPalette::Button));
    } else {
        painter.fillRect(button.adjusted(0, 1, -1, -1), face);
    }
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = button.adjusted(3, 3, -3, -3).translated(droppedDown_ ? 1 : 0, droppedDown_ ? 1 : 0);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}

void TZebCustomCombo::resizeEvent(QResizeEvent* e)
{
    QComboBox::resizeEvent(e);
    // The edit ends where the flat button begins.
    if (flat_ && lineEdit())
        lineEdit()->setGeometry(flatTextRect());
}

QRect TZebCustomCombo::flatTextRect() const { return rect().adjusted(3, 3, -buttonWidth_ - 3, -3); }

int TZebCustomCombo::WidthForText(const QString& text) const
{
    const int textWidth = fontMetrics().horizontalAdvance(text);
    if (flat_) {
        // The chosen item's text sits one pixel in; an edit keeps margins of 2 and room for the caret.
        const int inner = textWidth + (isEditable() ? 5 : 2);
        return inner + 6 + buttonWidth_;  // the frame, 3 pixels each side, and the button
    }
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(textWidth, fontMetrics().height()), this)
        .width();
}

}  // namespace zebgrid

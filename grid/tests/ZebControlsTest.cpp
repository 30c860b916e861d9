// The general controls on their own: spin edit rules and layout, the edit-with-button
// controls' guards, the flat combo's button width and colours, the arrow window's shapes.
#include "grid/QELEdit.h"
#include "grid/ZebCombo.h"
#include "grid/ZebObjArrow.h"
#include "grid/ZebSpin.h"

#include "platform/vcl/AppServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace zebgrid;

namespace {

// One row of limits and text. The control is read first and written second, so value is what the
// raw text gives and written is what remains after the limits have been applied.
struct SpinCase {
    int min, max;
    const char* text;
    int value;    // Value read from the text
    int written;  // what writing 150 shows
};

TEST(ZebSpinEdit, LimitsAndUnreadableTexts)
{
    const SpinCase cases[] = {
        {0, 0, "-42", -42, 150},  // equal limits: any value
        {0, 100, "abc", 0, 100},  // no integer reads as the minimum
        {5, 100, "", 5, 100},
        {0, 100, "150", 150, 100},  // the text is only clamped when written or left
    };
    for (const SpinCase& c : cases) {
        // A fresh control for each row keeps the limits and text of one case out of the next.
        TZebSpinEdit spin;
        spin.SetMinValue(c.min);
        spin.SetMaxValue(c.max);
        spin.setText(c.text);
        EXPECT_EQ(spin.Value(), c.value) << c.text;
        spin.SetValue(150);
        // In the last row the text is already "150" and Value reads 150, yet writing 150 must
        // still change the text to "100". A shortcut in SetValue that skips equal values would
        // break this.
        EXPECT_EQ(spin.text(), QString::number(c.written));
    }
}

TEST(ZebSpinEdit, LeavingClampsAndDisabledEditingStillSteps)
{
    // Declared before the form, so the recorder outlives the controls that beep through it.
    vcl::RecordingAppServices services;
    vcl::ScopedAppServices scoped(services);
    QWidget form;
    auto* spin = new TZebSpinEdit(&form);
    auto* other = new TZebSpinEdit(&form);
    other->move(0, 40);
    form.show();
    // Focus events reach a widget only in the active window, and the clamp below depends on losing
    // focus.
    QApplication::setActiveWindow(&form);
    spin->SetMaxValue(100);
    spin->setFocus();
    // With everything selected, the typed digits replace the old text instead of being added to
    // it.
    spin->selectAll();
    QTest::keyClicks(spin, "150");
    EXPECT_EQ(spin->text(), "150");
    // Nothing is written here: the focus change alone turns the typed 150 into 100.
    other->setFocus();
    EXPECT_EQ(spin->text(), "100");

    spin->setFocus();
    spin->SetEditorEnabled(false);
    QTest::keyClick(spin, Qt::Key_5);
    QTest::keyClick(spin, Qt::Key_Backspace);
    EXPECT_EQ(services.Of(vcl::RecordingAppServices::Event::Beep).size(), 2u);
    // The step starts from 100, so reaching 99 also shows that the refused 5 and Backspace left
    // the text alone.
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(spin->Value(), 99);
    QApplication::clipboard()->setText("7");
    QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(spin->Value(), 99) << "no paste while editing is off";
    spin->setReadOnly(true);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 99);
    // The count runs over the whole test: two refused keys, then one more for the read-only step.
    // The Down step and the refused paste add none.
    EXPECT_EQ(services.Of(vcl::RecordingAppServices::Event::Beep).size(), 3u) << "read-only steps beep";
}

TEST(ZebSpinButton, LayoutOfBothDirections)
{
    QWidget parent;
    TZebSpinButton button(&parent);
    button.SetBounds(0, 0, 20, 20);
    // With a height of 20 the upper half covers rows 0 to 9 and the lower one rows 9 to 19, so row
    // 9 belongs to both.
    EXPECT_EQ(button.UpButton()->geometry(), QRect(0, 0, 20, 10));
    EXPECT_EQ(button.DownButton()->geometry(), QRect(0, 9, 20, 11)) << "the halves share a pixel";
    button.SetDirection(spHorizontal);
    button.SetBounds(0, 0, 20, 20);
    EXPECT_EQ(button.DownButton()->geometry(), QRect(0, 0, 10, 20)) << "left arrow";
    EXPECT_EQ(button.UpButton()->geometry(), QRect(11, 0, 10, 20)) << "right arrow";
    EXPECT_EQ(button.UpButton()->DrawKind(), 1);
    EXPECT_EQ(button.DownButton()->DrawKind(), 0);
    button.SetBounds(0, 0, 8, 20);
    EXPECT_EQ(button.width(), 20) << "never narrower than its arrows";
}

TEST(EditWithButton, PasteAndCutOnlyWhileEditingIsOn)
{
    QWidget form;
    auto* edit = new TEditBtn(&form);
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    edit->setText("abc");
    edit->SetEditorEnabled(false);
    QApplication::clipboard()->setText("pasted");
    // The caret goes to the end with nothing selected, so a paste that got through would show as
    // "abcpasted".
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // Cut needs a selection to act on; without one the text would stay "abc" whether or not the
    // guard worked.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "abc");
    // The selection made for the cut is still there, so "d" replaces "abc" rather than following
    // it.
    QTest::keyClicks(edit, "d");
    EXPECT_EQ(edit->text(), "d") << "typing still works";
    edit->SetEditorEnabled(true);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "dpasted");

    int clicks = 0;
    QObject* sender = nullptr;
    edit->OnClickBtn = [&](QObject* s) {
        ++clicks;
        sender = s;
    };
    // The click lands on the innermost button and is passed outwards, yet the handler is given the
    // object between that button and the edit.
    QTest::mouseClick(edit->Button()->SpeedButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, edit->Button()) << "the sender is the inner button";
}

TEST(ZebCombo, ButtonWidthRangeAndColoursWhileDisabled)
{
    QWidget parent;
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor(10, 20, 30));
    parent.setPalette(pal);
    // The combo lives on the stack but has a parent, so it must be declared after it. It is then
    // destroyed first and detaches itself; in the other order the parent would try to delete it.
    TZebComboBox combo;
    combo.setParent(&parent);
    struct WidthCase {
        int asked, kept;
    };
    // A width out of range is ignored, not clamped: 13 and 33 both leave this 20 in place. The
    // refused widths come first because 14 and 32 replace it.
    combo.SetButtonWidth(20);
    for (const WidthCase c : {WidthCase{13, 20}, WidthCase{33, 20}, WidthCase{14, 14}, WidthCase{32, 32}}) {
        combo.SetButtonWidth(c.asked);
        EXPECT_EQ(combo.ButtonWidth(), c.kept) << c.asked;
    }
    combo.SetColor(vcl::clYellow);
    combo.setEnabled(false);
    EXPECT_EQ(combo.palette().color(QPalette::Base), QColor(10, 20, 30)) << "the parent's colour";
    // A colour set while disabled is dropped: enabling brings back yellow, not red.
    combo.SetColor(vcl::clRed);
    combo.setEnabled(true);
    EXPECT_EQ(combo.Color(), vcl::clYellow) << "the colour set before disabling";
    EXPECT_EQ(combo.palette().color(QPalette::Base), vcl::ColorToQColor(vcl::clYellow));
}

// The frame keeps the parent's colour unless a focus frame is asked for; the button edge is
// raised (lighter at its top left) or etched (darker there) while the combo is hot, and flat
// in the face colour while cold or while its list is open.
TEST(ZebCombo, FrameAndButtonEdgeFollowTheHotState)
{
    const QColor parentColour(10, 20, 30);
    const QRgb face = vcl::ColorToQColor(vcl::clBtnFace).rgb();
    enum Edge { Flat, Raised, Etched };
    struct Case {
        // Names the row in failure messages through SCOPED_TRACE.
        const char* what;
        bool focusBorder, etched, focused, mouseInside, dropped;
        bool focusFrame;  // the outer ring is a sunken edge, not the parent's colour
        Edge edge;
    };
    const Case cases[] = {
        {"cold", false, false, false, false, false, false, Flat},
        {"focused, no focus frame", false, false, true, false, false, false, Raised},
        {"focused with focus frame", true, false, true, false, false, true, Raised},
        {"mouse over, etched", false, true, false, true, false, false, Etched},
        {"etched with its list open", false, true, true, false, true, false, Flat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget parent;
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, parentColour);
        parent.setPalette(pal);
        // Gives the focus somewhere else to go, so that rows without focus start with a cold
        // combo.
        auto* other = new QLineEdit(&parent);
        other->setGeometry(5, 40, 60, 20);
        auto* combo = new TZebComboBox(&parent);
        combo->addItem("one");
        combo->setGeometry(5, 5, 120, 24);
        combo->SetButtonWidth(20);
        combo->SetFocusBorder(c.focusBorder);
        combo->SetEtched(c.etched);
        parent.show();
        QApplication::setActiveWindow(&parent);
        if (c.focused)
            combo->setFocus();
        else
            other->setFocus();
        if (c.mouseInside) {
            // Sent by hand, so the hot state does not depend on where the real pointer is.
            QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(8, 8));
            QApplication::sendEvent(combo, &enter);
        }
        if (c.dropped)
            combo->showPopup();
        // Focus or the mouse alone is enough. The row with the open list is hot and still expects
        // a flat edge, so the edge depends on more than Hot.
        EXPECT_EQ(combo->Hot(), c.focused || c.mouseInside) << "the open list keeps the combo hot";
        const QImage drawn = combo->grab().toImage();
        const QRgb ring = drawn.pixel(0, 0);
        const QRgb expectedRing = c.focusFrame ? combo->palette().color(QPalette::Dark).rgb() : parentColour.rgb();
        EXPECT_EQ(ring, expectedRing) << "a sunken edge for a focus frame, else the parent's colour";
        // The button's left and bottom edges, beside the arrow.
        const QRgb topLeft = drawn.pixel(combo->width() - 20, 4);
        // For the 120 by 24 combo with a 20 pixel button, the two samples are at (100, 4) and
        // (108, 21).
        const QRgb bottomRight = drawn.pixel(combo->width() - 20 + 8, combo->height() - 3);
        switch (c.edge) {
        case Flat: EXPECT_EQ(topLeft, face); break;
        // Only the order of brightness is compared, so the test does not depend on the exact edge
        // colours.
        case Raised: EXPECT_GT(qGray(topLeft), qGray(bottomRight)); break;
        case Etched: EXPECT_LT(qGray(topLeft), qGray(bottomRight)); break;
        }
        if (c.dropped)
            combo->hidePopup();
    }
}

TEST(ArrowWindow, FourShapesOfSevenPoints)
{
    struct Case {
        std::uint8_t direction;
        QPoint inside;
        QPoint outside;
    };
    const Case cases[] = {{0, {5, 3}, {1, 8}}, {1, {5, 6}, {1, 1}}, {2, {7, 5}, {1, 1}}, {3, {1, 5}, {7, 1}}};
    QWidget owner;
    for (const Case& c : cases) {
        // The same two points are tried on the polygon and then on the window's mask, so the mask
        // must use the polygon's coordinates without an offset.
        const QPolygon shape = TArrowWindow::ArrowShape(c.direction);
        EXPECT_EQ(shape.size(), 7);
        // The cast makes a failure print the direction as a number; a std::uint8_t would be
        // streamed as a character.
        EXPECT_TRUE(shape.containsPoint(c.inside, Qt::WindingFill)) << int(c.direction);
        EXPECT_FALSE(shape.containsPoint(c.outside, Qt::WindingFill)) << int(c.direction);
        TArrowWindow arrow(&owner, c.direction);
        EXPECT_TRUE(arrow.mask().contains(c.inside));
        EXPECT_FALSE(arrow.mask().contains(c.outside));
        EXPECT_TRUE(arrow.windowFlags() & Qt::FramelessWindowHint);
    }
}

}  // namespace

// Forms: the ordered resize listeners and the hint window.
#include "platform/vcl/Forms.h"

#include <QFrame>
#include <QWindow>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Checks how a form reports a size change to its listeners, how a child widget finds its form, and
// how a hint window is sized, placed and coloured. The resize callbacks append a name to a string
// list local to the test, so comparing that list shows both who ran and in what order. The list
// has to be cleared between steps, or names from an earlier resize would still be in it.
TEST(FormResize, ListenersRunLatestFirstThenTheFormsOwnHandler)
{
    TForm form;
    QStringList order;
    form.OnResize = [&](QObject* sender) {
        EXPECT_EQ(sender, &form);
        order << "form";
    };
    auto a = form.AddResizeListener([&](QObject*) { order << "first grid"; });
    auto b = form.AddResizeListener([&](QObject*) { order << "second grid"; });
    auto c = form.AddResizeListener([&](QObject*) { order << "third grid"; });
    form.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(order, QStringList({"third grid", "second grid", "first grid", "form"}));
    order.clear();
    form.RemoveResizeListener(b);
    // The second removal of b and the id 12345, which was never handed out, must both be ignored
    // and leave a and c registered.
    form.RemoveResizeListener(b);
    form.RemoveResizeListener(12345);
    form.SetWidth(320);
    EXPECT_EQ(order, QStringList({"third grid", "first grid", "form"})) << "removing one breaks no other";
    order.clear();
    form.RemoveResizeListener(c);
    form.RemoveResizeListener(a);
    form.SetHeight(220);
    EXPECT_EQ(order, QStringList({"form"}));
    order.clear();
    // Width 320 and height 220 were set in the steps above, so only the position changes here.
    form.SetBounds(5, 5, 320, 220);
    EXPECT_TRUE(order.isEmpty()) << "a move without a size change is no resize";
}

TEST(FormResize, AListenerMayRemoveItselfOrALaterOneWhileTheListRuns)
{
    TForm form;
    QStringList order;
    // Declared ahead of the lambdas because the second one captures both by reference and reads
    // its own id, which is known only once AddResizeListener has returned.
    TForm::ListenerId first = 0, second = 0;
    first = form.AddResizeListener([&](QObject*) { order << "first"; });
    second = form.AddResizeListener([&](QObject*) {
        order << "second";
        form.RemoveResizeListener(second);
        form.RemoveResizeListener(first);
    });
    form.SetWidth(300);
    EXPECT_EQ(order, QStringList({"second"})) << "a removed listener does not run any more";
    EXPECT_EQ(form.ResizeListenerCount(), 0);
}

TEST(FormResize, OwnerFormIsTheNearestFormAncestor)
{
    TForm form;
    auto* panel = new QFrame(&form);
    auto* inner = new QWidget(panel);
    EXPECT_EQ(OwnerForm(inner), &form);
    // It has no parent, so there is no ancestor to find.
    QWidget loose;
    EXPECT_EQ(OwnerForm(&loose), nullptr);
}

TEST(HintWindow, IsPlacedAndColouredByItsCaller)
{
    THintWindow hint;
    hint.SetColor(clYellow);
    TRect r = hint.CalcHintRect(100, "Row : 81");
    EXPECT_GT(r.Width(), 10);
    // The text may use up to 100 pixels, and the window gets at most 12 more.
    EXPECT_LE(r.Width(), 100 + 12);
    OffsetRect(r, 40, 50);
    hint.ActivateHint(r, "Row : 81");
    EXPECT_TRUE(hint.IsHintVisible());
    EXPECT_EQ(hint.HintText(), "Row : 81");
    EXPECT_EQ(hint.BoundsRect(), r);
    EXPECT_EQ(hint.palette().color(QPalette::Window), ColorToQColor(clYellow));
    // A hint never takes the mouse nor the focus from the control it explains.
    ASSERT_TRUE(hint.windowHandle());
    EXPECT_TRUE(hint.windowHandle()->flags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(hint.windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(hint.testAttribute(Qt::WA_TransparentForMouseEvents));
    hint.ReleaseHandle();
    EXPECT_FALSE(hint.IsHintVisible());
}

}  // namespace

// The Lumo controls report the pointer entering and leaving them, with real mouse moves.
#include "packages/glivkit/LumoButton.h"
#include "packages/glivkit/LumoEdit.h"
#include "packages/glivkit/LumoLabel.h"
#include "packages/glivkit/LumoMemo.h"
#include "packages/glivkit/LumoRichEdit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/AppServices.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <utility>
#include <gtest/gtest.h>

namespace {

// What the handlers saw, in order: "over Name" / "out Name".
struct Recorder {
    QStringList seen;
    std::function<void(QObject*)> over()
    {
        return [this](QObject* sender) { seen.append("over " + sender->objectName()); };
    }
    std::function<void(QObject*)> out()
    {
        return [this](QObject* sender) { seen.append("out " + sender->objectName()); };
    }
};

// A form with one of each control in a row, shown and exposed, the pointer parked in its
// top-left corner, away from every control.
class HoverTest : public testing::Test {
protected:
    void SetUp() override
    {
        form_.resize(640, 220);
        button_ = add(new TLumoButton(&form_), "button", 10);
        richEdit_ = add(new TLumoRichEdit(&form_), "richEdit", 130);
        label_ = add(new TLumoLabel(&form_), "label", 250);
        edit_ = add(new TLumoEdit(&form_), "edit", 370);
        memo_ = add(new TLumoMemo(&form_), "memo", 490);
        button_->setText("Ação");
        label_->setText("Etiqueta");
        form_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
        park();
    }

    template <class T>
    T* add(T* control, const QString& name, int left)
    {
        control->setObjectName(name);
        control->setGeometry(left, 40, 110, 120);
        return control;
    }

    void park() { QTest::mouseMove(&form_, QPoint(2, 2)); }
    void moveOnto(QWidget* w) { QTest::mouseMove(w, w->rect().center()); }

    template <class F>
    void forEachControl(F f)
    {
        f(button_, button_->OnMouseOver, button_->OnMouseOut);
        f(richEdit_, richEdit_->OnMouseOver, richEdit_->OnMouseOut);
        f(label_, label_->OnMouseOver, label_->OnMouseOut);
        f(edit_, edit_->OnMouseOver, edit_->OnMouseOut);
        f(memo_, memo_->OnMouseOver, memo_->OnMouseOut);
    }

    QWidget form_;
    TLumoButton* button_ = nullptr;
    TLumoRichEdit* richEdit_ = nullptr;
    TLumoLabel* label_ = nullptr;
    TLumoEdit* edit_ = nullptr;
    TLumoMemo* memo_ = nullptr;
    Recorder recorder_;
};

TEST_F(HoverTest, EveryControlReportsEnterAndLeaveWithItselfAsSender)
{
    forEachControl([&](QWidget*, auto& over, auto& out) {
        over = recorder_.over();
        out = recorder_.out();
    });
    forEachControl([&](QWidget* control, auto&, auto&) {
        SCOPED_TRACE(control->objectName().toStdString());
        recorder_.seen.clear();
        moveOnto(control);
        EXPECT_EQ(recorder_.seen, QStringList({"over " + control->objectName()}));
        park();
        EXPECT_EQ(recorder_.seen, QStringList({"over " + control->objectName(), "out " + control->objectName()}));
    });
}

TEST_F(HoverTest, OneHandlerServesSeveralControlsAndTellsThemApart)
{
    QList<QObject*> senders;
    const auto shared = [&](QObject* sender) { senders.append(sender); };
    button_->OnMouseOver = shared;
    memo_->OnMouseOver = shared;
    moveOnto(button_);
    moveOnto(memo_);
    EXPECT_EQ(senders, QList<QObject*>({button_, memo_}));
}

TEST_F(HoverTest, WithoutHandlersOnlyTheBaseBehaviourRemains)
{
    // Only the label has handlers; the others must not report anything.
    label_->OnMouseOver = recorder_.over();
    label_->OnMouseOut = recorder_.out();
    QSignalSpy clicks(button_, &QAbstractButton::clicked);
    forEachControl([&](QWidget* control, auto&, auto&) {
        moveOnto(control);
        EXPECT_TRUE(control->underMouse()) << control->objectName().toStdString();
    });
    park();
    EXPECT_EQ(recorder_.seen, QStringList({"over label", "out label"}));
    // The button still is a button.
    QTest::mouseClick(button_, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

// The hover events are also the signals mouseOver() and mouseOut(), found by their names as a
// form designer's signal editor finds them; each comes after the handler, and without one.
TEST_F(HoverTest, SignalsFollowTheHandlers)
{
    forEachControl([&](QWidget* control, auto& over, auto&) {
        SCOPED_TRACE(control->objectName().toStdString());
        QSignalSpy overs(control, SIGNAL(mouseOver()));
        QSignalSpy outs(control, SIGNAL(mouseOut()));
        ASSERT_TRUE(overs.isValid());
        ASSERT_TRUE(outs.isValid());
        qsizetype oversInHandler = -1;
        over = [&](QObject*) { oversInHandler = overs.count(); };
        moveOnto(control);
        EXPECT_EQ(oversInHandler, 0);
        EXPECT_EQ(overs.count(), 1);
        EXPECT_EQ(outs.count(), 0);
        park();
        EXPECT_EQ(outs.count(), 1);
        over = nullptr;
        moveOnto(control);
        park();
        EXPECT_EQ(overs.count(), 2);
        EXPECT_EQ(outs.count(), 2);
    });
}

// What a program's handler throws inside a package's control reaches the program's own
// exception sink, once per throw. A box shown by anything else is closed, so a failure here
// cannot hang the run.
TEST_F(HoverTest, HandlerExceptionsReachTheProgramsExceptionSink)
{
    vcl::RecordingAppServices services;
    vcl::ScopedAppServices scope(services);
    QTimer closeBoxes;
    QObject::connect(&closeBoxes, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closeBoxes.start(50);
    QSignalSpy overs(button_, &TLumoButton::mouseOver);
    QStringList expected;
    forEachControl([&](QWidget* control, auto& over, auto& out) {
        // Once each: a box closing under the pointer enters the control again.
        const auto throwOnce = [](const char* text) {
            return [text, thrown = false](QObject* sender) mutable {
                if (!std::exchange(thrown, true))
                    throw rtl::Exception(text + sender->objectName().toStdString());
            };
        };
        over = throwOnce("Sobre ");
        out = throwOnce("Fora ");
        moveOnto(control);
        park();
        expected << "Sobre " + control->objectName() + "."
                 << "Fora " + control->objectName() + ".";
    });
    EXPECT_EQ(services.Messages(), expected);
    // The signals went out all the same.
    EXPECT_EQ(overs.count(), 1);
}

// A user's session across the form: pointing, clicking and typing, moving inside a control
// over its parts, handlers changed on the way.
TEST_F(HoverTest, ScenarioOfAUserSession)
{
    forEachControl([&](QWidget*, auto& over, auto& out) {
        over = recorder_.over();
        out = recorder_.out();
    });
    QSignalSpy clicks(button_, &QAbstractButton::clicked);

    // Onto the button and click it: no extra enter or leave for the press and release.
    moveOnto(button_);
    QTest::mouseClick(button_, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    // Straight from the button onto the edit: the button is left before the edit is entered.
    moveOnto(edit_);
    QTest::mouseClick(edit_, Qt::LeftButton);
    QTest::keyClicks(edit_, "Ola");
    EXPECT_EQ(edit_->text(), "Ola");
    EXPECT_EQ(recorder_.seen, QStringList({"over button", "out button", "over edit"}));

    // Inside the memo, from its text area onto its scroll bar: the memo is never left.
    recorder_.seen.clear();
    for (int i = 0; i < 40; ++i)
        memo_->appendPlainText(QString("linha %1").arg(i));
    QScrollBar* bar = memo_->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }));
    moveOnto(memo_->viewport());
    QTest::mouseMove(bar, bar->rect().center());
    moveOnto(memo_->viewport());
    EXPECT_EQ(recorder_.seen, QStringList({"out edit", "over memo"}));

    // Handlers cleared on the rich edit, changed on the label.
    recorder_.seen.clear();
    richEdit_->OnMouseOver = nullptr;
    richEdit_->OnMouseOut = nullptr;
    QStringList labelSeen;
    label_->OnMouseOver = [&](QObject* sender) { labelSeen.append(sender->objectName()); };
    moveOnto(richEdit_);
    QTest::keyClicks(richEdit_, "x");
    moveOnto(label_);
    park();
    EXPECT_EQ(recorder_.seen, QStringList({"out memo", "out label"}));
    EXPECT_EQ(labelSeen, QStringList({"label"}));

    // A control hidden under the pointer is left; shown again under it, entered.
    moveOnto(button_);
    button_->hide();
    QTest::mouseMove(&form_, button_->geometry().center());
    button_->show();
    QTest::mouseMove(&form_, button_->geometry().center() + QPoint(1, 1));
    EXPECT_EQ(recorder_.seen.mid(2), QStringList({"over button", "out button", "over button"}));
}

}  // namespace

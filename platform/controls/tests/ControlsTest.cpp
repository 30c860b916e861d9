// The stand-ins for third-party controls: banner, meter, tabbed notebook, balloon hints,
// animation, system information, caption bar and label effect.
#include "platform/controls/BalloonHint.h"
#include "platform/controls/Banner.h"
#include "platform/controls/GifAnimator.h"
#include "platform/controls/LabelEffect.h"
#include "platform/controls/NeatoMeter.h"
#include "platform/controls/OfficeCaption.h"
#include "platform/controls/SysInfo.h"
#include "platform/controls/TabbedNotebook.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

using namespace controls;

TEST(Banner, ScrollsFivePixelsPerTickAndComesBackFromTheRight)
{
    TBanner banner;
    banner.resize(100, 18);
    EXPECT_EQ(banner.Interval(), 130);
    EXPECT_EQ(banner.Step(), 5);
    EXPECT_TRUE(banner.Active());
    banner.SetCaption("Made in Brazil");
    // Setting the caption leaves the text at the right edge, an offset equal to the banner's width
    // of 100. The two ticks that follow take off 5 each.
    EXPECT_EQ(banner.Offset(), 100);
    banner.Scroll();
    banner.Scroll();
    EXPECT_EQ(banner.Offset(), 90);
    const int textWidth = banner.fontMetrics().horizontalAdvance("Made in Brazil");
    // Once the text has left on the left, it comes in again at the right edge.
    int ticks = 0;
    // The offset falls with each tick until the text wraps, so a rise marks the return. The limit
    // of 1000 ends the loop if that never happens.
    for (int previous = banner.Offset(); ticks < 1000; ++ticks) {
        banner.Scroll();
        if (banner.Offset() > previous)
            break;
        previous = banner.Offset();
    }
    EXPECT_EQ(banner.Offset(), 100);
    // The tick that wraps is not counted, because the break skips the increment. With a text 83
    // wide, 173 / 5 gives 34 ticks from 90 down to -80; the next would reach -85, past the text's
    // end, and wraps instead.
    EXPECT_EQ(ticks, (90 + textWidth) / 5);
}

TEST(NeatoMeter, CountsAndPercentage)
{
    struct Case {
        int total, completed, percentage;
    };
    // A total of 0 becomes 1, so 5 completed is cut to 1 and gives 100. For 2 of 3, 200 / 3 is cut
    // to 66, not rounded to 67. Counts above the total or below 0 end at 100 and 0.
    const Case cases[] = {{4, 1, 25}, {0, 0, 0}, {0, 5, 100}, {3, 2, 66}, {3, 9, 100}, {10, -2, 0}};
    for (const auto& c : cases) {
        TNeatoMeter meter;
        // The total must come first: a new meter's total of 1 would cut 2 completed to 1, and the
        // case 2 of 3 would give 33.
        meter.SetTotal(c.total);
        meter.SetCompleted(c.completed);
        EXPECT_EQ(meter.Percentage(), c.percentage) << c.total << "/" << c.completed;
        EXPECT_GE(meter.Total(), 1);
    }
}

TEST(TabbedNotebook, ChangeCanBeRefused)
{
    TTabbedNotebook book;
    // QTabWidget makes the first page added the current one, so the test starts on index 0 without
    // a call to OnChange.
    book.AddPage("Directórios");
    book.AddPage("Aliases");
    std::vector<int> asked;
    bool allow = false;
    book.OnChange = [&](QObject*, int newTab, bool& allowChange) {
        asked.push_back(newTab);
        // allow is captured by reference, so changing it between the two calls turns the same
        // handler from refusing to accepting.
        allowChange = allow;
    };
    book.SetPageIndex(1);
    EXPECT_EQ(book.PageIndex(), 0);
    allow = true;
    book.SetPageIndex(1);
    EXPECT_EQ(book.PageIndex(), 1);
    // The handler is asked on both tries, the refused one included, and gets the page wanted
    // rather than the current one.
    EXPECT_EQ(asked, std::vector<int>({1, 1}));
}

TEST(TabbedNotebook, NoEnterWhenAModalWindowGivesTheFocusBack)
{
    QWidget window;
    auto* outside = new QLineEdit(&window);
    auto* book = new TTabbedNotebook(&window);
    auto* inside = new QLineEdit(book->AddPage("Aliases"));
    int entered = 0;
    book->OnEnter = [&](QObject*) { ++entered; };
    window.show();
    // Focus changes are reported only for the active window, so the window is activated before the
    // controls are focused.
    QApplication::setActiveWindow(&window);
    outside->setFocus();
    inside->setFocus();
    EXPECT_EQ(entered, 1);
    // Another window takes the focus and gives it back: modal (a message box), nothing is
    // entered; not modal, the notebook is entered again.
    for (bool modal : {true, false}) {
        QWidget box;
        // The modality has to be set before the box is shown to take effect.
        if (modal)
            box.setWindowModality(Qt::ApplicationModal);
        auto* button = new QLineEdit(&box);
        box.show();
        QApplication::setActiveWindow(&box);
        button->setFocus();
        box.hide();
        QApplication::setActiveWindow(&window);
        inside->setFocus();
        // In the modal pass the notebook remembers that a modal window took the focus, so its
        // return leaves the count at 1. In the second pass no modal window is active, and the
        // return raises it to 2.
        EXPECT_EQ(entered, modal ? 1 : 2) << "modal " << modal;
    }
    // A move between two controls of the same window is an ordinary entry, and counts again after
    // both boxes.
    outside->setFocus();
    inside->setFocus();
    EXPECT_EQ(entered, 3);
}

TEST(BalloonHint, ShowsHintsInItsColourAndHidesOnMouseDown)
{
    TBalloonHint balloon;
    balloon.SetColor(vcl::TColor(16744448));
    // A TColor holds red in its lowest byte: 16744448 is 0xFF8000, so red is 0x00, green 0x80
    // (128) and blue 0xFF (255).
    EXPECT_EQ(vcl::ColorToQColor(balloon.Color()), QColor(0, 128, 255));
    QWidget widget;
    widget.setToolTip("Encerra o Tavirexo");
    widget.show();
    // The tooltip event is sent directly, so this test needs no pointer movement and no waiting.
    // The widget is never handed to the balloon; the event alone has to reach it.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&widget, &help);
    ASSERT_NE(balloon.Balloon(), nullptr);
    EXPECT_EQ(balloon.Text(), "Encerra o Tavirexo");
    QTest::mousePress(&widget, Qt::LeftButton);
    EXPECT_EQ(balloon.Balloon(), nullptr);
    QTest::mouseRelease(&widget, Qt::LeftButton);  // no button left held for the next test
}

TEST(BalloonHint, ShowsAfterThePauseOverEveryControlWithAHintAndNeverTakesTheMouse)
{
    // A pause of 100 ms keeps the test short; the waits of 250 and 300 ms below are chosen to
    // outlast it.
    TBalloonHint::SetHintPause(100);
    TBalloonHint balloon;
    QWidget form;
    auto* layout = new QHBoxLayout(&form);
    auto* button = new QPushButton("&Gerar");
    auto* disabled = new QPushButton("&Cancelar");
    // A disabled button takes no clicks but must still show its hint.
    disabled->setEnabled(false);
    auto* list = new QListWidget;
    list->addItems({"CLIENTES.DB", "ITENS.DB"});
    auto* label = new QLabel("/home/ana/tabelas");
    auto* combo = new QComboBox;
    combo->addItem("/");
    auto* none = new QLabel("Path:");
    const std::pair<QWidget*, QString> controls[] = {
        {button, "Click aqui para gerar o código "},
        {disabled, "Encerra o Tavirexo"},
        {list, QString::fromUtf8("Todas as tabelas aqui listadas, terão seus códigos gerados.")},
        {label, "/home/ana/tabelas"},
        {combo, "drive"}};
    for (auto& [control, hint] : controls) {
        control->setToolTip(hint);
        layout->addWidget(control);
    }
    layout->addWidget(none);
    form.show();
    // The pointer is moved over real windows below, so the form has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();

    for (auto& entry : controls) {
        QWidget* control = entry.first;
        const QString hint = entry.second;
        SCOPED_TRACE(hint.toStdString());
        QTest::mouseMove(control, control->rect().center());
        // The hints all differ, so a matching text proves that the balloon has moved on from the
        // previous control.
        ASSERT_TRUE(QTest::qWaitFor([&] { return balloon.Text() == hint; }, 3000));
        QWidget* window = balloon.Balloon();
        // The flags below are read from the native window, which must exist before they can be
        // checked.
        ASSERT_TRUE(window->windowHandle());
        // A hint must never take the mouse (nor the focus): else the control sees the pointer
        // leave and the hint closes at once.
        EXPECT_TRUE(window->windowHandle()->flags() & Qt::WindowTransparentForInput);
        EXPECT_TRUE(window->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
        EXPECT_TRUE(window->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Above and to the right of the pointer, without covering it.
        const QPoint pointer = control->mapToGlobal(control->rect().center());
        EXPECT_FALSE(window->geometry().contains(pointer));
        EXPECT_LT(window->geometry().bottom(), pointer.y());
        EXPECT_LT(window->geometry().left(), pointer.x());
        EXPECT_GT(window->geometry().right(), pointer.x());
        // Showing the balloon must leave the form active, or typing would stop reaching it.
        EXPECT_EQ(QApplication::activeWindow(), &form);
        // Resting there longer keeps the same balloon.
        QTest::mouseMove(control, control->rect().center() + QPoint(1, 0));
        // Waits well past the pause after a move of one pixel, so a balloon that was closed and
        // built anew would have had time to appear.
        QTest::qWait(250);
        EXPECT_EQ(balloon.Balloon(), window);
    }
    // A control without a hint shows none.
    QTest::mouseMove(none, none->rect().center());
    QTest::qWait(300);
    QTest::mouseClick(none, Qt::LeftButton);
    EXPECT_EQ(balloon.Balloon(), nullptr);
}

TEST(GifAnimator, LoopsItsFrames)
{
    TRxGIFAnimator gif;
    // The path starts from a source directory fixed at build time, so the test does not depend on
    // the directory it is run from.
    gif.LoadFromFile(QString(SUITE_SOURCE_DIR) + "/generator/app/resources/tavirexo.gif");
    EXPECT_EQ(gif.FrameCount(), 8);
    EXPECT_TRUE(gif.Loop());
    EXPECT_GE(gif.FrameIndex(), 0);
}

TEST(SysInfo, ShowsThisMachinesFacts)
{
    const auto facts = TSysInfo::Facts();
    QStringList names;
    for (const auto& [name, value] : facts) {
        names << name;
        // The values differ from machine to machine, so only their presence is checked.
        EXPECT_FALSE(value.isEmpty()) << name.toStdString();
    }
    EXPECT_TRUE(names.contains("Kernel"));
    EXPECT_TRUE(names.contains("Memory"));
    TSysInfo info;
    // Without a parent nothing else would delete the dialog, so the test owns it.
    std::unique_ptr<QDialog> dialog(info.CreateDialog(nullptr));
    // Each form row holds two labels, one that addRow() makes for the name and one for the value:
    // nine facts give 18.
    EXPECT_EQ(dialog->findChildren<QLabel*>().size(), 2 * facts.size());
}

TEST(OfficeCaption, TitleCarriesTheThreeTexts)
{
    QWidget window;
    // The bar must be a child of the window, since the setters write the title to the window that
    // contains it.
    auto* bar = new TMSOfficeCaption(&window);
    bar->SetAppName("Gerador");
    bar->SetCaption("-");
    bar->SetCompanyText("Tavirexo v1.2");
    EXPECT_EQ(window.windowTitle(), "Gerador - Tavirexo v1.2");
    EXPECT_TRUE(bar->CompanyFont().bold());
    EXPECT_TRUE(bar->CompanyFont().italic());
    TLabelEffect label;
    label.setText("Produzido no Brasil");
    // The effect needs two more pixels each way than a plain label with the same text.
    EXPECT_EQ(label.sizeHint(), QLabel("Produzido no Brasil").sizeHint() + QSize(2, 2));
}

// The Portuguese message box: layout rules as a table, then the real box built from them.
#include "generator/app/PtMsgDlg.h"

#include "platform/vcl/AppServices.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavirexo;

namespace {

// Checks the Portuguese message box in two stages: PtMessageLayout as plain arithmetic on text
// measures, then dialogs made by PtMessageDlg and CreatePtMessageDialog. The layout tests need no
// window, because oneLine hands in fixed measures, 13 pixels a line, so the expected rectangles
// can be worked out by hand. The dialog tests find widgets by object name, such as Message, Help
// or OK, and drive them with clicks or Escape. PtMessageDlg runs under a hook that does the
// pressing, so that test does not wait for a user.
TPtTextMetrics oneLine(int width, int wrappedHeight = 0)
{
    TPtTextMetrics m;
    m.OneLineWidth = width;
    m.LineHeight = 13;
    // Zero leaves WrappedHeight as TPtTextMetrics sets it up. A given height is returned whatever
    // width the layout asks for, so 65 means five lines of 13 at 390 wide too.
    if (wrappedHeight > 0)
        m.WrappedHeight = [wrappedHeight](int) { return wrappedHeight; };
    return m;
}

}  // namespace

TEST(PtMessageLayout, WidthsWrapAndButtonRow)
{
    struct Case {
        const char* what;
        TPtTextMetrics text;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        int formWidth, formHeight;
        bool wrap;
        QRect label;
        std::vector<int> buttonLefts;
    };
    // The label's width follows the text, not the button row: with nine buttons 55 + 50 + 15 = 120
    // still fits in 230, so the label stays 230 - 55 - 15 = 160 wide though the box grows to 949.
    // A height of 125 has room for three lines, 39 pixels; 65 needs 26 more, hence 151.
    const Case cases[] = {
        // 55 + 100 + 15 = 170 fits in 230: one line, buttons centred (row 2 x 89 + 16 = 194).
        {"short error",
         oneLine(100),
         TMsgDlgType::mtError,
         Buttons({mbOK, mbHelp}),
         230,
         125,
         false,
         QRect(55, 23, 160, 13),
         {18, 121}},
        // Needed 300: the box is 315 wide and the label wraps to 315 - 55 - 15 = 245.
        {"needed 300",
         oneLine(230),
         TMsgDlgType::mtInformation,
         Buttons({mbOK}),
         315,
         125,
         true,
         QRect(55, 23, 245, 13),
         {113}},
        // Needed more than 380: 390 wide, three lines.
        {"needed 400",
         oneLine(400),
         TMsgDlgType::mtWarning,
         Buttons({mbOK}),
         390,
         125,
         true,
         QRect(55, 10, 320, 39),
         {150}},
        // A text that needs five lines at 390 makes the box taller by two lines, not cut.
        {"five lines",
         oneLine(900, 65),
         TMsgDlgType::mtError,
         Buttons({mbOK}),
         390,
         151,
         true,
         QRect(55, 10, 320, 65),
         {150}},
        // Nine buttons: 9 x 89 + 8 x 16 = 929, so 949 wide.
        {"nine buttons",
         oneLine(50),
         TMsgDlgType::mtConfirmation,
         TMsgDlgButtons::FromBits(0x1FF),
         949,
         125,
         false,
         QRect(55, 23, 160, 13),
         {10, 113, 216, 319, 422, 525, 628, 731, 834}},
        // Custom: no icon, text from 10.
        {"custom",
         oneLine(100),
         TMsgDlgType::mtCustom,
         Buttons({mbYes, mbNo}),
         230,
         125,
         false,
         QRect(10, 23, 205, 13),
         {18, 121}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TPtMessageLayout l = PtMessageLayout(c.text, c.type, c.buttons, "Tavirexo");
        EXPECT_EQ(l.FormWidth, c.formWidth);
        EXPECT_EQ(l.FormHeight, c.formHeight);
        EXPECT_EQ(l.WordWrap, c.wrap);
        EXPECT_EQ(l.LabelBounds, c.label);
        // Has to stop the test on a mismatch, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(l.Buttons.size(), c.buttonLefts.size());
        for (std::size_t i = 0; i < l.Buttons.size(); ++i) {
            // The row hangs from the bottom edge: its top is 125 - 60 = 65, and 151 - 60 = 91 in
            // the five-line box. Neighbours are 87 + 16 = 103 apart, as in 18 and 121.
            EXPECT_EQ(l.Buttons[i].Bounds, QRect(c.buttonLefts[i], c.formHeight - 60, 87, 27)) << i;
        }
    }
}

TEST(PtMessageLayout, CaptionsIconsAndButtonTextsArePortuguese)
{
    // Icon 0 means no icon; the icon's rectangle must then be empty and the text starts at 10
    // instead of 55.
    struct Case {
        TMsgDlgType type;
        const char* caption;
        int icon;
        int textLeft;
    };
    const Case cases[] = {
        {TMsgDlgType::mtWarning, "Cuidado", 500, 55},        {TMsgDlgType::mtError, "Erro", 501, 55},
        {TMsgDlgType::mtInformation, "Informação", 502, 55}, {TMsgDlgType::mtConfirmation, "Confirmação", 503, 55},
        {TMsgDlgType::mtCustom, "Tavirexo", 0, 10},
    };
    for (const auto& c : cases) {
        // The title passed last becomes the caption for mtCustom only; the other types bring their
        // own.
        const TPtMessageLayout l = PtMessageLayout(oneLine(10), c.type, Buttons({mbOK}), "Tavirexo");
        EXPECT_EQ(l.Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(l.IconId, c.icon);
        EXPECT_EQ(l.TextLeft, c.textLeft);
        EXPECT_EQ(l.IconBounds.isEmpty(), c.icon == 0);
    }
    // 0x1FF has the nine lowest bits set, so a single layout yields all the button texts compared
    // below.
    const TPtMessageLayout all =
        PtMessageLayout(oneLine(10), TMsgDlgType::mtError, TMsgDlgButtons::FromBits(0x1FF), "");
    QStringList captions;
    for (const auto& b : all.Buttons)
        captions << b.Caption;
    // Comparing whole lists also fixes the order from left to right and the place of each & access
    // key.
    EXPECT_EQ(captions,
              QString::fromUtf8("&Sim|&Não|&Ok|&Cancelar|A&bortar|&Repetir|&Ignorar|&Todos|&Ajuda").split('|'));
}

TEST(PtMessageDlg, BoxIsBuiltFromTheLayoutAndReturnsTheButtonsResult)
{
    // The name to press is the button's object name, which is English while its caption is
    // Portuguese.
    struct Case {
        const char* press;
        int result;
    };
    const Case cases[] = {{"Yes", vcl::mrYes}, {"No", vcl::mrNo}, {"Cancel", vcl::mrCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        QString caption, text;
        bool helpDoesNothing = false;
        // The hook gets the finished box, and what it returns comes back from PtMessageDlg.
        // Caption and text are copied out here, while the box surely exists.
        ScopedPtMessageDlgHook hook([&](QDialog& box) {
            caption = box.windowTitle();
            text = box.findChild<QLabel*>("Message")->text();
            EXPECT_NE(box.findChild<QLabel*>("Image"), nullptr);
            box.findChild<QPushButton*>("Help")->click();
            // A new QDialog has result 0, so 0 after the click shows that Help did not end the box
            // with a result.
            helpDoesNothing = box.result() == 0;
            box.findChild<QPushButton*>(c.press)->click();
            return box.result();
        });
        const int result = PtMessageDlg(QString::fromUtf8("Confirma a geração?"), TMsgDlgType::mtConfirmation,
                                        Buttons({mbYes, mbNo, mbCancel, mbHelp}), 0);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(caption, QString::fromUtf8("Confirmação"));
        EXPECT_EQ(text, QString::fromUtf8("Confirma a geração?"));
        EXPECT_TRUE(helpDoesNothing);
    }
}

TEST(PtMessageDlg, EscapePressesTheCancelOrNoButtonOnly)
{
    struct Case {
        TMsgDlgButtons buttons;
        bool closes;
        int result;
    };
    // Escape counts as Cancel or No when the box has such a button. With OK alone, or OK and Help,
    // it must leave the box open with result 0.
    const Case cases[] = {
        {Buttons({mbOK}), false, 0},
        {Buttons({mbOK, mbHelp}), false, 0},
        {Buttons({mbYes, mbNo}), true, vcl::mrNo},
        {Buttons({mbOK, mbCancel}), true, vcl::mrCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // The function returns a plain pointer and the test deletes the box through unique_ptr.
        std::unique_ptr<QDialog> box(
            CreatePtMessageDialog("Seu idioma", TMsgDlgType::mtInformation, c.buttons, 0, 5, 5));
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        QTest::keyClick(box.get(), Qt::Key_Escape);
        EXPECT_EQ(box->isVisible(), !c.closes);
        EXPECT_EQ(box->result(), c.result);
    }
}

TEST(PtMessageDlg, LongEngineMessageIsShownWhole)
{
    // Twelve repeats of 15 characters add 180 to the opening sentence, which forces the text to
    // wrap.
    const QString message =
        QString::fromUtf8("Não consigo acessar os índices,  Verifique no Database Desktop o seguinte erro é ") +
        QString("Table is busy. ").repeated(12);
    std::unique_ptr<QDialog> box(
        CreatePtMessageDialog(message, TMsgDlgType::mtError, Buttons({mbOK, mbHelp}), 0, 5, 5));
    auto* label = box->findChild<QLabel*>("Message");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->wordWrap());
    // The label is as tall as its wrapped text, and the buttons sit below it.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    auto* ok = box->findChild<QPushButton*>("OK");
    // QRect's bottom is the last row inside the label, so a greater y means that the button does
    // not overlap it.
    EXPECT_GT(ok->y(), label->geometry().bottom());
    EXPECT_EQ(box->pos(), QPoint(5, 5));
}

// A form designed in Qt Designer with every control of the packages, built with uic: the
// notebook drives its linked buttons and labels and the hover signals connected in the form
// work without a line of code; and the notebook's properties a form designer's property sheet
// shows.
#include "packages/testsupport/PropertySheetTestSupport.h"
#include "packages/stepwise/Stepwisebook.h"
#include "ui_EveryControl.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class EveryControlFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui_.setupUi(&form_);
        form_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
        park();
    }

    void park() { QTest::mouseMove(&form_, QPoint(2, 2)); }

    // Page, header, information, Next's caption and whether Back shows, in one line.
    QString state() const
    {
        return QString("%1|%2|%3|%4|%5")
            .arg(ui_.book->PageIndex())
            .arg(ui_.headerLabel->text(), ui_.infoLabel->text(), ui_.nextButton->text(),
                 ui_.backButton->isVisible() ? "back" : "no back");
    }

    QWidget form_;
    Ui::EveryControlForm ui_;
};

TEST_F(EveryControlFormTest, TheNotebookDrivesItsLinksWithoutCode)
{
    EXPECT_EQ(ui_.book->btnNext(), ui_.nextButton);
    EXPECT_EQ(ui_.book->btnBack(), ui_.backButton);
    EXPECT_EQ(ui_.book->lblHeader(), ui_.headerLabel);
    EXPECT_EQ(ui_.book->lblInfo(), ui_.infoLabel);
    EXPECT_EQ(state(), "0|Passo 1|Seu nome|&Next >>|no back");

    QTest::mouseClick(ui_.nameEdit, Qt::LeftButton);
    QTest::keyClicks(ui_.nameEdit, "Jose");
    QTest::mouseClick(ui_.nextButton, Qt::LeftButton);
    EXPECT_EQ(state(), "1|Passo 2|Notas|&Next >>|back");
    QTest::mouseClick(ui_.notesMemo->viewport(), Qt::LeftButton);
    QTest::keyClicks(ui_.notesMemo, "linha");
    // By keyboard: Next has the focus after its click, Space presses it.
    ui_.nextButton->setFocus();
    QTest::keyClick(ui_.nextButton, Qt::Key_Space);
    // The information list has no third line: its label keeps its text.
    EXPECT_EQ(state(), "2|Último passo|Notas|&Finish|back");
    QTest::mouseClick(ui_.nextButton, Qt::LeftButton);
    EXPECT_EQ(state(), "2|Último passo|Notas|&Finish|back");
    QTest::mouseClick(ui_.backButton, Qt::LeftButton);
    EXPECT_EQ(state(), "1|Passo 2|Notas|&Next >>|back");
    QTest::mouseClick(ui_.backButton, Qt::LeftButton);
    EXPECT_EQ(state(), "0|Passo 1|Seu nome|&Next >>|no back");
    EXPECT_EQ(ui_.nameEdit->text(), "Jose");
    EXPECT_EQ(ui_.notesMemo->toPlainText(), "linha");

    // Retranslating the form (texts back to the designed ones) sets the same links again:
    // the page and the buttons stay as they were.
    ui_.nextButton->click();
    ui_.retranslateUi(&form_);
    EXPECT_EQ(ui_.book->PageIndex(), 1);
    EXPECT_TRUE(ui_.backButton->isVisible());
    EXPECT_EQ(ui_.book->btnNext(), ui_.nextButton);
    EXPECT_EQ(ui_.book->btnBack(), ui_.backButton);
}

// The form connects the Next button's hover signals to the tip's show() and hide().
TEST_F(EveryControlFormTest, HoverSignalsConnectedInTheFormShowTheTip)
{
    EXPECT_FALSE(ui_.tipLabel->isVisible());
    QTest::mouseMove(ui_.nextButton, ui_.nextButton->rect().center());
    EXPECT_TRUE(ui_.tipLabel->isVisible());
    QTest::mouseMove(ui_.backButton, ui_.backButton->rect().center());
    EXPECT_FALSE(ui_.tipLabel->isVisible());
}

TEST(PropertySheetTest, TheNotebooksPublishedProperties)
{
    TStepwisebook book;
    const packagetest::PublishedProperty properties[] = {
        {&book, "btnNext", QString(), QString("botãoSeguinte")},
        {&book, "btnBack", QString(), QString("backButton")},
        {&book, "lblHeader", QString(), QString("headerLabel")},
        {&book, "lblInfo", QString(), QString("infoLabel")},
        {&book, "HeaderCaption", QStringList(), QStringList({"Início", "Fim"})},
        {&book, "InfoCaption", QStringList(), QStringList({"Bem-vindo"})},
    };
    for (const packagetest::PublishedProperty& p : properties)
        packagetest::expectPublished(p);
}

}  // namespace

// The step-by-step notebook: paging, labels, the Back and Next buttons and the click events.
#include "packages/stepwise/Stepwisebook.h"
#include "platform/ide/Design.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A form with a notebook of `pages` pages, Next and Back buttons and the two labels, shown.
class StepwiseForm {
public:
    explicit StepwiseForm(int pages, QStringList headers = {"Início", "Dados", "Fim"},
                          QStringList infos = {"Bem-vindo", "Preencha", "Pronto"})
    {
        form.resize(420, 260);
        book = new TStepwisebook(&form);
        book->setGeometry(10, 60, 400, 140);
        for (int i = 0; i < pages; ++i)
            book->AddPage(QString("Page%1").arg(i));
        book->PHeaderCaption(headers);
        book->PInfoCaption(infos);
        next = new QPushButton("Next", &form);
        next->setObjectName("next");
        next->setGeometry(320, 220, 90, 30);
        back = new QPushButton("Back", &form);
        back->setObjectName("back");
        back->setGeometry(220, 220, 90, 30);
        header = new QLabel("header", &form);
        header->setGeometry(10, 5, 400, 20);
        info = new QLabel("info", &form);
        info->setGeometry(10, 30, 400, 20);
        book->OnButtonNextClick = [this](QObject* sender, bool finalState) {
            events.append(QString("next %1 %2").arg(sender ? sender->objectName() : "-").arg(finalState));
        };
        book->OnButtonBackClick = [this](QObject* sender) {
            events.append(QString("back %1").arg(sender ? sender->objectName() : "-"));
        };
        form.show();
    }

    void linkAll()
    {
        book->PbtnNext(next);
        book->PbtnBack(back);
        book->PlblHeader(header);
        book->PlblInfo(info);
    }

    // Page, label texts, Next's caption and whether Back shows, in one line.
    QString state() const
    {
        return QString("%1|%2|%3|%4|%5")
            .arg(book->PageIndex())
            .arg(header->text(), info->text(), next ? next->text() : "-",
                 back ? (back->isVisibleTo(&form) ? "back" : "no back") : "-");
    }

    QWidget form;
    TStepwisebook* book = nullptr;
    QPushButton* next = nullptr;
    QPushButton* back = nullptr;
    QLabel* header = nullptr;
    QLabel* info = nullptr;
    QStringList events;
};

TEST(StepwisebookTest, NextToTheLastPageAndBackAgain)
{
    StepwiseForm f(3);
    f.linkAll();
    EXPECT_EQ(f.state(), "0|Início|Bem-vindo|Next|no back");

    struct Step {
        QPushButton* StepwiseForm::*button;
        QString state;
        QString event;
    };
    const Step steps[] = {
        {&StepwiseForm::next, "1|Dados|Preencha|Next|back", "next next 0"},
        {&StepwiseForm::next, "2|Fim|Pronto|&Finish|back", "next next 0"},
        // Next on the last page does not move and reports the final state.
        {&StepwiseForm::next, "2|Fim|Pronto|&Finish|back", "next next 1"},
        {&StepwiseForm::back, "1|Dados|Preencha|&Next >>|back", "back back"},
        // Back to the first page hides Back again.
        {&StepwiseForm::back, "0|Início|Bem-vindo|&Next >>|no back", "back back"},
        {&StepwiseForm::next, "1|Dados|Preencha|&Next >>|back", "next next 0"},
    };
    for (const Step& s : steps) {
        f.events.clear();
        (f.*s.button)->click();
        EXPECT_EQ(f.state(), s.state);
        EXPECT_EQ(f.events, QStringList({s.event}));
    }
    // Back clicked on the first page (from code: the button is hidden) stays and still reports.
    f.book->SetPageIndex(0);
    f.events.clear();
    f.book->btnBackClick(f.back);
    EXPECT_EQ(f.book->PageIndex(), 0);
    EXPECT_FALSE(f.back->isVisibleTo(&f.form));
    EXPECT_EQ(f.events, QStringList({"back back"}));
}

TEST(StepwisebookTest, OnePageNotebookOnlyFinishes)
{
    StepwiseForm f(1);
    f.linkAll();
    EXPECT_EQ(f.state(), "0|Início|Bem-vindo|&Finish|no back");
    f.next->click();
    f.next->click();
    EXPECT_EQ(f.state(), "0|Início|Bem-vindo|&Finish|no back");
    EXPECT_EQ(f.events, QStringList({"next next 1", "next next 1"}));
    f.book->btnBackClick(f.back);
    EXPECT_EQ(f.state(), "0|Início|Bem-vindo|&Finish|no back");
}

TEST(StepwisebookTest, ShortListsLeaveTheLabelsAsTheyWere)
{
    StepwiseForm f(3, {"Só um"}, {"Um", "Dois"});
    f.linkAll();
    EXPECT_EQ(f.state(), "0|Só um|Um|Next|no back");
    f.next->click();
    EXPECT_EQ(f.state(), "1|Só um|Dois|Next|back");
    f.next->click();
    EXPECT_EQ(f.state(), "2|Só um|Dois|&Finish|back");
    f.back->click();
    EXPECT_EQ(f.state(), "1|Só um|Dois|&Next >>|back");

    // Empty lists: labels linked at run time keep their own text.
    StepwiseForm empty(2, {}, {});
    empty.linkAll();
    EXPECT_EQ(empty.state(), "0|header|info|Next|no back");
}

TEST(StepwisebookTest, WithoutHandlersClicksStillMoveAndUpdate)
{
    StepwiseForm f(3);
    f.book->OnButtonNextClick = nullptr;
    f.book->OnButtonBackClick = nullptr;
    f.linkAll();
    f.next->click();
    f.next->click();
    EXPECT_EQ(f.state(), "2|Fim|Pronto|&Finish|back");
    f.back->click();
    EXPECT_EQ(f.state(), "1|Dados|Preencha|&Next >>|back");
}

TEST(StepwisebookTest, FreedLinkedControlsAreNoLongerLinked)
{
    StepwiseForm f(3);
    f.linkAll();
    f.next->click();
    delete f.back;
    f.back = nullptr;
    delete f.header;
    f.header = new QLabel("new header", &f.form);
    EXPECT_EQ(f.book->btnBack(), nullptr);
    EXPECT_EQ(f.book->lblHeader(), nullptr);
    f.next->click();
    EXPECT_EQ(f.state(), "2|new header|Pronto|&Finish|-");
    f.book->btnBackClick(nullptr);
    EXPECT_EQ(f.state(), "1|new header|Preencha|&Next >>|-");
    EXPECT_EQ(f.events.last(), "back -");

    delete f.next;
    f.next = nullptr;
    f.book->btnNextClick(nullptr);
    EXPECT_EQ(f.state(), "2|new header|Pronto|-|-");
}

TEST(StepwisebookTest, RelinkingMovesTheWiringToTheNewButton)
{
    StepwiseForm f(3);
    f.linkAll();
    auto* other = new QPushButton("Other", &f.form);
    other->setObjectName("other");
    f.book->PbtnNext(other);
    f.next->click();
    EXPECT_EQ(f.book->PageIndex(), 0);
    other->click();
    EXPECT_EQ(f.book->PageIndex(), 1);
    EXPECT_EQ(f.events, QStringList({"next other 0"}));
    // Unlinking leaves the button alone.
    f.book->PbtnNext(nullptr);
    other->click();
    EXPECT_EQ(f.book->PageIndex(), 1);
}

TEST(StepwisebookTest, NotebookWithoutPagesDoesNothing)
{
    StepwiseForm f(0);
    f.linkAll();
    f.next->click();
    f.back->click();
    EXPECT_EQ(f.book->PageIndex(), -1);
    EXPECT_EQ(f.next->text(), "Next");
    EXPECT_TRUE(f.events.isEmpty());
}

TEST(StepwisebookTest, WhileDesignedLinkingOnlyStoresTheControls)
{
    StepwiseForm f(1);
    ide::SetDesigning(f.book, true);
    f.linkAll();
    EXPECT_EQ(f.book->btnNext(), f.next);
    EXPECT_EQ(f.book->lblInfo(), f.info);
    EXPECT_EQ(f.state(), "0|header|info|Next|back");
    f.next->click();
    EXPECT_TRUE(f.events.isEmpty());
}

// A user's session with the mouse and the keyboard: through the steps, a final click, back
// again, the Back button removed by the program, and on.
// Links given by name, as a form designer sets them. Before the notebook is first shown the
// names wait for the whole form (the widgets they name may come later); after, they resolve at once.
// A name of no widget, or of a widget of another kind, links nothing and reads back as set; an
// empty name unlinks.
TEST(StepwisebookTest, LinksByName)
{
    QWidget form;
    auto* book = new TStepwisebook(&form);
    book->AddPage("Page0");
    book->AddPage("Page1");
    book->setBtnNext("próximo");
    book->setBtnBack("voltar");
    book->setLblHeader("título");
    book->setLblInfo("nada");
    book->setHeaderCaption({"Início", "Fim"});
    EXPECT_EQ(book->btnNext(), nullptr);
    auto* next = new QPushButton("Next", &form);
    next->setObjectName("próximo");
    auto* back = new QPushButton("Back", &form);
    back->setObjectName("voltar");
    auto* header = new QLabel(&form);
    header->setObjectName("título");
    form.show();
    EXPECT_EQ(book->btnNext(), next);
    EXPECT_EQ(book->btnBack(), back);
    EXPECT_EQ(book->lblHeader(), header);
    EXPECT_EQ(header->text(), "Início");
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(book->lblInfo(), nullptr);
    EXPECT_EQ(book->lblInfoName(), "nada");
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(header->text(), "Fim");

    struct Case {
        void (TStepwisebook::*set)(const QString&);
        QString (TStepwisebook::*get)() const;
        QString name;
        QObject* (*linked)(const TStepwisebook*);
        QObject* expected;
    };
    const auto nextOf = [](const TStepwisebook* b) -> QObject* { return b->btnNext(); };
    const auto headerOf = [](const TStepwisebook* b) -> QObject* { return b->lblHeader(); };
    const Case cases[] = {
        // Once polished, at once.
        {&TStepwisebook::setBtnNext, &TStepwisebook::btnNextName, "voltar", nextOf, back},
        // A label's name for a button, a name nobody has: no link, the name stays.
        {&TStepwisebook::setBtnNext, &TStepwisebook::btnNextName, "título", nextOf, nullptr},
        {&TStepwisebook::setLblHeader, &TStepwisebook::lblHeaderName, "ninguém", headerOf, nullptr},
        {&TStepwisebook::setLblHeader, &TStepwisebook::lblHeaderName, "título", headerOf, header},
        {&TStepwisebook::setLblHeader, &TStepwisebook::lblHeaderName, "", headerOf, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        book->PbtnNext(next);
        book->PlblHeader(header);
        (book->*c.set)(c.name);
        EXPECT_EQ(c.linked(book), c.expected);
        EXPECT_EQ((book->*c.get)(), c.name);
    }
    // A link made in code reads back as the control's name.
    book->PbtnNext(next);
    EXPECT_EQ(book->btnNextName(), "próximo");
}

// While designed, the names are only kept: a form designer reads them back as set.
TEST(StepwisebookTest, WhileDesignedNamesAreOnlyKept)
{
    StepwiseForm f(2);
    ide::SetDesigning(f.book, true);
    f.book->setBtnNext("next");
    f.book->setBtnBack("back");
    EXPECT_EQ(f.book->btnNext(), nullptr);
    EXPECT_EQ(f.book->btnNextName(), "next");
    EXPECT_EQ(f.book->btnBackName(), "back");
    EXPECT_TRUE(f.back->isVisible());
}

// The clicks as Qt signals, each after its event: a page change only when a click moved, and
// the final state of a Next click.
TEST(StepwisebookTest, ClicksAreAlsoSignals)
{
    StepwiseForm f(2);
    f.linkAll();
    QObject::connect(f.book, &TStepwisebook::pageChanged,
                     [&f](int page) { f.events.append(QString("page %1").arg(page)); });
    QObject::connect(f.book, &TStepwisebook::nextClicked,
                     [&f](bool finalState) { f.events.append(QString("signal next %1").arg(finalState)); });
    QObject::connect(f.book, &TStepwisebook::backClicked, [&f] { f.events.append("signal back"); });
    QTest::mouseClick(f.next, Qt::LeftButton);
    QTest::mouseClick(f.next, Qt::LeftButton);
    QTest::mouseClick(f.back, Qt::LeftButton);
    f.back->show();
    QTest::mouseClick(f.back, Qt::LeftButton);
    EXPECT_EQ(f.events, QStringList({"next next 0", "page 1", "signal next 0", "next next 1", "signal next 1",
                                     "back back", "page 0", "signal back", "back back", "signal back"}));
}

TEST(StepwisebookTest, ScenarioOfAUserSession)
{
    StepwiseForm f(3);
    f.linkAll();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.form));

    // Back is hidden: clicking where it was does nothing.
    QTest::mouseClick(&f.form, Qt::LeftButton, {}, f.back->geometry().center());
    EXPECT_TRUE(f.events.isEmpty());
    QTest::mouseClick(f.next, Qt::LeftButton);
    QTest::mouseClick(f.next, Qt::LeftButton);
    EXPECT_EQ(f.state(), "2|Fim|Pronto|&Finish|back");
    // The keyboard: Space on the focused Finish button, twice; the page stays.
    f.next->setFocus();
    QTest::keyClick(f.next, Qt::Key_Space);
    QTest::keyClick(f.next, Qt::Key_Space);
    EXPECT_EQ(f.events, QStringList({"next next 0", "next next 0", "next next 1", "next next 1"}));
    // A press that is dragged off the button before release is no click.
    QTest::mousePress(f.back, Qt::LeftButton);
    QTest::mouseMove(&f.form, QPoint(5, 250));
    QTest::mouseRelease(&f.form, Qt::LeftButton, {}, QPoint(5, 250));
    EXPECT_EQ(f.book->PageIndex(), 2);
    QTest::mouseClick(f.back, Qt::LeftButton);
    EXPECT_EQ(f.state(), "1|Dados|Preencha|&Next >>|back");

    // The program frees the Back button; Next goes on working.
    delete f.back;
    f.back = nullptr;
    f.events.clear();
    QTest::mouseClick(f.next, Qt::LeftButton);
    EXPECT_EQ(f.state(), "2|Fim|Pronto|&Finish|-");
    EXPECT_EQ(f.events, QStringList({"next next 0"}));
}

}  // namespace

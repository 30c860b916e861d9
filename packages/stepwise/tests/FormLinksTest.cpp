// The notebook's links by name in designed forms: they resolve once the whole form exists,
// wherever the notebook sits and whenever uic sets the names, and a name that finds nothing
// says so once.
#include "packages/stepwise/Stepwisebook.h"
#include "ui_PlainLinksForm.h"
#include "ui_TranslatableLinksForm.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The warnings printed while it lives.
class Warnings {
public:
    Warnings()
    {
        seen().clear();
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                seen().append(text);
        });
    }
    ~Warnings() { qInstallMessageHandler(previous_); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;

    QStringList about(const QString& word) const { return seen().filter(word); }

private:
    static QStringList& seen()
    {
        static QStringList warnings;
        return warnings;
    }
    QtMessageHandler previous_ = nullptr;
};

template <class Ui>
std::unique_ptr<QWidget> built()
{
    auto form = std::make_unique<QWidget>();
    Ui ui;
    ui.setupUi(form.get());
    return form;
}

std::string state(const QWidget& form, const QString& which)
{
    const auto* book = form.findChild<TStepwisebook*>("book" + which);
    return QString("%1|%2|%3|%4")
        .arg(book->PageIndex())
        .arg(form.findChild<QLabel*>("header" + which)->text(), form.findChild<QLabel*>("info" + which)->text(),
             form.findChild<QPushButton*>("back" + which)->isVisible() ? "back" : "no back")
        .toStdString();
}

// Top level, group box, scroll area and tab page; names set at once by uic and set in its
// retranslation at the end: every link resolves, page 1's captions show, Next and Back step.
TEST(FormLinksTest, EveryContainerAndEitherKindOfName)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> build;
    } forms[] = {{"names not translatable", built<Ui::PlainLinksForm>},
                 {"names translatable", built<Ui::TranslatableLinksForm>}};
    for (const auto& f : forms) {
        Warnings warnings;
        const std::unique_ptr<QWidget> form = f.build();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        for (const QString which : {"Top", "Group", "Scroll", "Tab"}) {
            SCOPED_TRACE(std::string(f.name) + ", " + which.toStdString());
            const auto* book = form->findChild<TStepwisebook*>("book" + which);
            ASSERT_NE(book, nullptr);
            EXPECT_EQ(book->btnNext(), form->findChild<QPushButton*>("next" + which));
            EXPECT_EQ(book->btnBack(), form->findChild<QPushButton*>("back" + which));
            EXPECT_EQ(book->lblHeader(), form->findChild<QLabel*>("header" + which));
            EXPECT_EQ(book->lblInfo(), form->findChild<QLabel*>("info" + which));
            EXPECT_EQ(state(*form, which), "0|Step one|Your name|no back");
            QPushButton* next = form->findChild<QPushButton*>("next" + which);
            ASSERT_NE(next, nullptr);
            QTest::mouseClick(next, Qt::LeftButton);
            EXPECT_EQ(state(*form, which), "1|Step two|Your notes|back");
            QTest::mouseClick(form->findChild<QPushButton*>("back" + which), Qt::LeftButton);
            EXPECT_EQ(state(*form, which), "0|Step one|Your name|no back");
        }
        EXPECT_EQ(warnings.about("TStepwisebook"), QStringList()) << f.name;
    }
}

// A name no widget has, or a widget of the wrong kind: one warning naming the notebook, the
// property and the name, however often the form sets it again; the property keeps the name.
// A name changed at run time links at once.
TEST(FormLinksTest, ANameThatFindsNothingSaysSoOnce)
{
    Warnings warnings;
    QWidget form;
    auto* book = new TStepwisebook(&form);
    book->setObjectName("wizard");
    book->addWidget(new QWidget);
    book->addWidget(new QWidget);
    book->setBtnNext("nirgends");
    book->setBtnBack("titel");     // a label
    book->setLblHeader("weiter");  // a button
    book->setLblInfo("titel");
    auto* title = new QLabel("LumoLabel", &form);
    title->setObjectName("titel");
    auto* forward = new QPushButton("Next", &form);
    forward->setObjectName("weiter");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(book->lblInfo(), title);
    EXPECT_EQ(book->btnNext(), nullptr);
    const struct {
        const char* property;
        const char* name;
    } bad[] = {{"btnNext", "nirgends"}, {"btnBack", "titel"}, {"lblHeader", "weiter"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.property);
        const QStringList said = warnings.about(QString("\"%1\"").arg(b.name)).filter(b.property);
        ASSERT_EQ(said.size(), 1) << warnings.about("wizard").join('\n').toStdString();
        EXPECT_TRUE(said[0].contains("wizard")) << said[0].toStdString();
        EXPECT_EQ(book->property(b.property).toString(), b.name);
    }
    EXPECT_EQ(warnings.about("wizard").size(), 3);

    // Set again, as a retranslated form does: nothing new is said.
    book->setBtnNext("nirgends");
    book->setLblHeader("weiter");
    QCoreApplication::processEvents();
    EXPECT_EQ(warnings.about("wizard").size(), 3);

    // A name that finds its widget now, at run time: linked at once, and it steps.
    book->setBtnNext("weiter");
    book->setLblHeader("titel");
    EXPECT_EQ(book->btnNext(), forward);
    EXPECT_EQ(book->lblHeader(), title);
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(book->PageIndex(), 1);
    EXPECT_EQ(warnings.about("wizard").size(), 3);
}

}  // namespace

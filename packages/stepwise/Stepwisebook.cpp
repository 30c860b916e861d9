// The step-by-step notebook.
#include "packages/stepwise/Stepwisebook.h"

#include "platform/ide/Design.h"
#include "platform/ide/Palette.h"
#include "platform/vcl/EventGuard.h"

namespace {

const QString kNext = QStringLiteral("&Next >>");
const QString kFinish = QStringLiteral("&Finish");

// Sets a linked label to line index of its list, when the list has that line.
void showLine(QLabel* label, const QStringList& lines, int index)
{
    if (label && index >= 0 && index < lines.size())
        label->setText(lines[index]);
}

// Wires a button's clicks to handler, dropping the previous button's wiring.
void link(QMetaObject::Connection& connection, QPushButton* button, TStepwisebook* book,
          void (TStepwisebook::*handler)(QObject*))
{
    QObject::disconnect(connection);
    connection = {};
    if (button)
        connection = QObject::connect(button, &QAbstractButton::clicked, book, [book, button, handler] {
            vcl::GuardEvent([&] { (book->*handler)(button); });
        });
}

}  // namespace

TStepwisebook::TStepwisebook(QWidget* parent) : vcl::TNotebook(parent) {}

TStepwisebook::~TStepwisebook()
{
    QObject::disconnect(nextConnection_);
    QObject::disconnect(backConnection_);
}

void TStepwisebook::PbtnNext(QPushButton* button)
{
    btnNext_ = button;
    if (ide::IsDesigning(this))
        return;
    link(nextConnection_, button, this, &TStepwisebook::btnNextClick);
    if (singlePage() && btnNext_)
        btnNext_->setText(kFinish);
}

void TStepwisebook::PbtnBack(QPushButton* button)
{
    btnBack_ = button;
    if (ide::IsDesigning(this))
        return;
    link(backConnection_, button, this, &TStepwisebook::btnBackClick);
    if (btnBack_)
        btnBack_->hide();
}

void TStepwisebook::PlblHeader(QLabel* label)
{
    lblHeader_ = label;
    if (!ide::IsDesigning(this))
        showLine(lblHeader_, headerCaption_, PageIndex());
}

void TStepwisebook::PlblInfo(QLabel* label)
{
    lblInfo_ = label;
    if (!ide::IsDesigning(this))
        showLine(lblInfo_, infoCaption_, PageIndex());
}

void TStepwisebook::showTexts()
{
    showLine(lblHeader_, headerCaption_, PageIndex());
    showLine(lblInfo_, infoCaption_, PageIndex());
}

void TStepwisebook::btnBackClick(QObject* Sender)
{
    if (PageCount() == 0)
        return;
    if (singlePage() || PageIndex() == 0) {
        if (btnBack_)
            btnBack_->hide();
    } else {
        SetPageIndex(PageIndex() - 1);
        showTexts();
        if (btnNext_)
            btnNext_->setText(kNext);
    }
    if (PageIndex() == 0 && PageCount() > 1 && btnBack_)
        btnBack_->hide();
    if (OnButtonBackClick)
        OnButtonBackClick(Sender);
}

void TStepwisebook::btnNextClick(QObject* Sender)
{
    if (PageCount() == 0)
        return;
    const bool finalState = singlePage() || PageIndex() == PageCount() - 1;
    if (!finalState) {
        SetPageIndex(PageIndex() + 1);
        showTexts();
        if (btnBack_)
            btnBack_->show();
    }
    if (PageIndex() == PageCount() - 1 && btnNext_)
        btnNext_->setText(kFinish);
    if (OnButtonNextClick)
        OnButtonNextClick(Sender, finalState);
}

namespace Stepwisebook {

void Register()
{
    ide::RegisterComponents(QStringLiteral("Custom"),
                            {ide::ComponentClass<TStepwisebook>("TStepwisebook", ":/stepwise/TSTEPWISEBOOK.xpm")});
}

}  // namespace Stepwisebook

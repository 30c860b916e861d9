// The step-by-step notebook.
#include "packages/stepwise/Stepwisebook.h"

#include "platform/ide/Design.h"
#include "platform/ide/Palette.h"
#include "platform/vcl/EventGuard.h"

#include <QDebug>
#include <QEvent>

namespace {

// Steps through a notebook's pages with two linked buttons and shows the current page's line of
// text in two linked labels. A link is given either as a widget, through the Pbtn and Plbl
// setters, or as an object name through setLinkName; names wait in pendingNames_ until the form is
// built, then are looked up and handed to the same setters. Clicks move the page first, then
// update labels and buttons, and last call the handler and emit the signals. In a form being
// designed, names stay unresolved and buttons unwired.
const QString kNext = QStringLiteral("&Next >>");
const QString kFinish = QStringLiteral("&Finish");

// Sets a linked label to line index of its list, when the list has that line.
void showLine(QLabel* label, const QStringList& lines, int index)
{
    // A page without a line of its own leaves the label's present text standing.
    if (label && index >= 0 && index < lines.size())
        label->setText(lines[index]);
}

// Wires a button's clicks to handler, dropping the previous button's wiring.
void link(QMetaObject::Connection& connection, QPushButton* button, TStepwisebook* book,
          void (TStepwisebook::*handler)(QObject*))
{
    // Without this, linking the same button twice would run the handler twice for one click.
    QObject::disconnect(connection);
    connection = {};
    if (button)
        connection = QObject::connect(button, &QAbstractButton::clicked, book,
                                      [book, button, handler] { vcl::GuardEvent([&] { (book->*handler)(button); }); });
}

// The widget of class T named name on the form; null for an empty name or none.
template <class T>
T* named(const QWidget* form, const QString& name)
{
    return name.isEmpty() ? nullptr : form->findChild<T*>(name);
}

}  // namespace

TStepwisebook::TStepwisebook(QWidget* parent) : vcl::TNotebook(parent) {}

TStepwisebook::~TStepwisebook()
{
    // Qt would drop these connections only in QObject's destructor, when this class's members are
    // already gone.
    QObject::disconnect(nextConnection_);
    QObject::disconnect(backConnection_);
}

QString TStepwisebook::linkName(Link link, const QWidget* linked) const
{
    // A pending name wins, so a name that found no widget still reads back as it was set.
    if (!pendingNames_[link].isEmpty())
        return pendingNames_[link];
    return linked ? linked->objectName() : QString();
}

void TStepwisebook::setLinkName(Link link, const QString& name)
{
    // The same name again (a form retranslated) leaves a resolved link as it is.
    const QWidget* linked[] = {btnNext_, btnBack_, lblHeader_, lblInfo_};
    // Linking anew would go through PbtnBack, which would hide a Back button already shown on a
    // later page.
    if (pendingNames_[link].isEmpty() && linked[link] && linked[link]->objectName() == name)
        return;
    // The control linked so far is no longer, whether or not the name resolves.
    switch (link) {
    case kNextLink: PbtnNext(nullptr); break;
    case kBackLink: PbtnBack(nullptr); break;
    case kHeaderLink: PlblHeader(nullptr); break;
    case kInfoLink: PlblInfo(nullptr); break;
    }
    // Stored only after the switch, because each setter there clears the pending name of its link.
    pendingNames_[link] = name;
    if (formBuilt_) {
        resolveLinks();
    } else if (!resolutionQueued_) {
        // Code that builds a form (uic's setupUi) runs to its end before the event loop
        // delivers this, so every widget exists and every property is set by then.
        resolutionQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                resolutionQueued_ = false;
                formBuilt();
            },
            Qt::QueuedConnection);
    }
}

void TStepwisebook::formBuilt()
{
    // Both the Show event and the queued call end up here; whichever comes first does the work.
    if (formBuilt_)
        return;
    formBuilt_ = true;
    resolveLinks();
}

void TStepwisebook::resolveLinks()
{
    // A form being designed keeps the names as set.
    if (ide::IsDesigning(this))
        return;
    // The search covers the whole top-level window, so the controls need not share the notebook's
    // parent.
    const QWidget* form = window();
    // Each setter clears its pending name, so a name still left after these four steps found no
    // widget of the right class.
    if (auto* next = named<QPushButton>(form, pendingNames_[kNextLink]))
        PbtnNext(next);
    if (auto* back = named<QPushButton>(form, pendingNames_[kBackLink]))
        PbtnBack(back);
    if (auto* header = named<QLabel>(form, pendingNames_[kHeaderLink]))
        PlblHeader(header);
    if (auto* info = named<QLabel>(form, pendingNames_[kInfoLink]))
        PlblInfo(info);
    // Both arrays are indexed by link, so their order must match the Link constants.
    static const char* const kProperties[] = {"btnNext", "btnBack", "lblHeader", "lblInfo"};
    static const char* const kKinds[] = {"push button", "push button", "label", "label"};
    for (int link = kNextLink; link <= kInfoLink; ++link) {
        const QString& name = pendingNames_[link];
        // Each unresolved name is reported once per link, however often the links are resolved
        // again.
        if (name.isEmpty() || warnedNames_[link].contains(name))
            continue;
        warnedNames_[link].insert(name);
        // Searching for any widget tells a wrong class from a missing name: btnNext naming a
        // QLabel gives "is a QLabel, not a push button".
        const QWidget* other = form->findChild<QWidget*>(name);
        const QString found =
            other ? QStringLiteral("is a %1, not a %2").arg(other->metaObject()->className(), kKinds[link])
                  : QStringLiteral("is no widget's name on the form");
        qWarning().noquote() << QStringLiteral("%1 \"%2\": %3 \"%4\" %5; nothing is linked")
                                    .arg(metaObject()->className(), objectName(), kProperties[link], name, found);
    }
}

bool TStepwisebook::event(QEvent* event)
{
    if (event->type() == QEvent::Show)
        formBuilt();
    return vcl::TNotebook::event(event);
}

void TStepwisebook::PbtnNext(QPushButton* button)
{
    // A name left waiting here would be resolved later and replace this button.
    pendingNames_[kNextLink].clear();
    btnNext_ = button;
    if (ide::IsDesigning(this))
        return;
    link(nextConnection_, button, this, &TStepwisebook::btnNextClick);
    if (singlePage() && btnNext_)
        btnNext_->setText(kFinish);
}

void TStepwisebook::PbtnBack(QPushButton* button)
{
    pendingNames_[kBackLink].clear();
    btnBack_ = button;
    if (ide::IsDesigning(this))
        return;
    link(backConnection_, button, this, &TStepwisebook::btnBackClick);
    // Hidden whatever the current page is; btnNextClick shows it again with the next step forward.
    if (btnBack_)
        btnBack_->hide();
}

void TStepwisebook::PlblHeader(QLabel* label)
{
    pendingNames_[kHeaderLink].clear();
    lblHeader_ = label;
    if (!ide::IsDesigning(this))
        showLine(lblHeader_, headerCaption_, PageIndex());
}

void TStepwisebook::PlblInfo(QLabel* label)
{
    pendingNames_[kInfoLink].clear();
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
    bool moved = false;
    if (singlePage() || PageIndex() == 0) {
        if (btnBack_)
            btnBack_->hide();
    } else {
        SetPageIndex(PageIndex() - 1);
        showTexts();
        // After a step back the page can't be the last one, so a Finish caption has to go.
        if (btnNext_)
            btnNext_->setText(kNext);
        moved = true;
    }
    if (PageIndex() == 0 && PageCount() > 1 && btnBack_)
        btnBack_->hide();
    // Called even when the page did not move, and after page, texts and buttons are up to date.
    if (OnButtonBackClick)
        OnButtonBackClick(Sender);
    if (moved)
        emit pageChanged(PageIndex());
    emit backClicked();
}

void TStepwisebook::btnNextClick(QObject* Sender)
{
    if (PageCount() == 0)
        return;
    // Taken before the move, so the click that arrives on the last page still reports false. With
    // three pages, clicks from page 0 report false, false, true.
    const bool finalState = singlePage() || PageIndex() == PageCount() - 1;
    if (!finalState) {
        SetPageIndex(PageIndex() + 1);
        showTexts();
        if (btnBack_)
            btnBack_->show();
    }
    // Checked after the move, so the caption changes on arrival at the last page, one click before
    // finalState is true.
    if (PageIndex() == PageCount() - 1 && btnNext_)
        btnNext_->setText(kFinish);
    if (OnButtonNextClick)
        OnButtonNextClick(Sender, finalState);
    if (!finalState)
        emit pageChanged(PageIndex());
    emit nextClicked(finalState);
}

namespace Stepwisebook {

void Register()
{
    ide::RegisterComponents(QStringLiteral("Custom"),
                            {ide::ComponentClass<TStepwisebook>("TStepwisebook", ":/stepwise/TSTEPWISEBOOK.xpm")});
}

}  // namespace Stepwisebook

// Unit Stepwisebook: a page notebook turned into a step-by-step assistant.
//
// The form links a Next button, a Back button and two labels to the notebook and gives one
// header and one information text per page. At run time the notebook takes the buttons'
// clicks: Next and Back move between pages and set the labels to the new page's texts, Back
// hides on the first page, Next reads "&Finish" on the last one. Each click is reported after
// it is handled; a Next click on the last page does not move and reports FinalState true.
//
// The linked controls belong to the form: a linked control that is freed is simply no longer
// linked. While the notebook is being designed (ide::IsDesigning), linking only stores the
// control. A notebook without pages does nothing on clicks.
//
// In a form designer the links are properties naming the form's widgets (btnNext names a push
// button, lblHeader a label). Like the form's references to its other components, a name is
// resolved once the whole form is built, whatever container holds the notebook and in whatever
// order the properties come: when the notebook is first shown or when the event loop next
// runs, whichever is first, and at once for a name set after that. A name no widget of the
// form has, or one of a widget of the wrong kind, links nothing and says so in one warning.
//
// The click events are also signals, for connections a form designer or connect() makes.
#pragma once

#include "platform/vcl/Notebook.h"

#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class TStepwisebook : public vcl::TNotebook {
    Q_OBJECT
    Q_PROPERTY(QString btnNext READ btnNextName WRITE setBtnNext)
    Q_PROPERTY(QString btnBack READ btnBackName WRITE setBtnBack)
    Q_PROPERTY(QString lblHeader READ lblHeaderName WRITE setLblHeader)
    Q_PROPERTY(QString lblInfo READ lblInfoName WRITE setLblInfo)
    Q_PROPERTY(QStringList HeaderCaption READ HeaderCaption WRITE setHeaderCaption)
    Q_PROPERTY(QStringList InfoCaption READ InfoCaption WRITE setInfoCaption)
public:
    explicit TStepwisebook(QWidget* parent = nullptr);
    ~TStepwisebook() override;

    QPushButton* btnNext() const { return btnNext_; }
    void PbtnNext(QPushButton* button);
    QPushButton* btnBack() const { return btnBack_; }
    void PbtnBack(QPushButton* button);
    QLabel* lblHeader() const { return lblHeader_; }
    void PlblHeader(QLabel* label);
    QLabel* lblInfo() const { return lblInfo_; }
    void PlblInfo(QLabel* label);
    // Line i is the text of page i.
    const QStringList& HeaderCaption() const { return headerCaption_; }
    QStringList& HeaderCaption() { return headerCaption_; }
    void PHeaderCaption(const QStringList& lines) { headerCaption_ = lines; }
    const QStringList& InfoCaption() const { return infoCaption_; }
    QStringList& InfoCaption() { return infoCaption_; }
    void PInfoCaption(const QStringList& lines) { infoCaption_ = lines; }

    // The links by name, as a form designer sets them (uic calls the set... functions).
    QString btnNextName() const { return linkName(kNextLink, btnNext_); }
    void setBtnNext(const QString& name) { setLinkName(kNextLink, name); }
    QString btnBackName() const { return linkName(kBackLink, btnBack_); }
    void setBtnBack(const QString& name) { setLinkName(kBackLink, name); }
    QString lblHeaderName() const { return linkName(kHeaderLink, lblHeader_); }
    void setLblHeader(const QString& name) { setLinkName(kHeaderLink, name); }
    QString lblInfoName() const { return linkName(kInfoLink, lblInfo_); }
    void setLblInfo(const QString& name) { setLinkName(kInfoLink, name); }
    void setHeaderCaption(const QStringList& lines) { PHeaderCaption(lines); }
    void setInfoCaption(const QStringList& lines) { PInfoCaption(lines); }

    // After a Back click: (Sender).
    std::function<void(QObject* Sender)> OnButtonBackClick;
    // After a Next click: (Sender, FinalState); FinalState is false whenever the click moved.
    std::function<void(QObject* Sender, bool FinalState)> OnButtonNextClick;

    // What the linked buttons' clicks run; Sender is the button.
    void btnNextClick(QObject* Sender);
    void btnBackClick(QObject* Sender);

signals:
    // A Next or Back click moved to page PageIndex (after its event).
    void pageChanged(int PageIndex);
    // After OnButtonNextClick, with the same FinalState.
    void nextClicked(bool FinalState);
    // After OnButtonBackClick.
    void backClicked();

protected:
    bool event(QEvent* event) override;

private:
    enum Link { kNextLink, kBackLink, kHeaderLink, kInfoLink };
    QString linkName(Link link, const QWidget* linked) const;
    void setLinkName(Link link, const QString& name);
    // The form exists: links what is named, once.
    void formBuilt();
    // Links the widgets named and not linked yet; warns once per name that finds nothing.
    void resolveLinks();
    bool singlePage() const { return PageCount() == 1; }
    void showTexts();
    QPointer<QPushButton> btnNext_;
    QPointer<QPushButton> btnBack_;
    QPointer<QLabel> lblHeader_;
    QPointer<QLabel> lblInfo_;
    QMetaObject::Connection nextConnection_;
    QMetaObject::Connection backConnection_;
    QStringList headerCaption_;
    QStringList infoCaption_;
    // Names waiting to be resolved, by Link.
    std::array<QString, 4> pendingNames_;
    std::array<QSet<QString>, 4> warnedNames_;
    bool formBuilt_ = false;
    bool resolutionQueued_ = false;
};

namespace Stepwisebook {
// Puts TStepwisebook on the palette page "Custom".
void Register();
}  // namespace Stepwisebook

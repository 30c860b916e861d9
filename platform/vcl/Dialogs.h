// TOpenDialog and TSaveDialog: the class library's file dialogs on Qt's own file dialog.
//
// Replaces TOpenDialog/TSaveDialog over GetOpenFileName/GetSaveFileName. The dialog is Qt's
// non-native QFileDialog, because a desktop's native dialog reports no type change and lets
// nobody set its name box. Filter keeps the class library's form, description and pattern
// pairs separated by "|" with patterns separated by ";" ("Text|*.txt|All|*.*"); FilterIndex
// counts from 1. The description is shown as given.
//
// While Execute runs, Handle() is the dialog, and the calls the class library made with
// common-dialog messages work on it: FileName() gives the folder shown plus the text of the
// name box (CDM_GETFILEPATH; empty while the box is empty), ShownFolder() the folder shown
// (CDM_GETFOLDERPATH) and SetNameBoxText() writes the name box (CDM_SETCONTROLTEXT). When the
// user picks another type, FilterIndex follows and DoTypeChange runs (CDN_TYPECHANGE); the
// name box keeps what the user typed (Qt's save dialog would swap its extension itself).
//
// As with the class library's default options, the open dialog accepts names of files that do
// not exist and the save dialog does not ask before overwriting; a name without an extension
// gets DefaultExt when the user confirms, and a name ending in a dot stays as typed. DefaultExt
// may be given with or without its dot.
#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace vcl {

class TOpenDialog : public QObject {
    Q_OBJECT
public:
    explicit TOpenDialog(QObject* owner = nullptr);
    ~TOpenDialog() override;

    QString Filter() const { return filter_; }
    void SetFilter(const QString& filter) { filter_ = filter; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    QString DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const QString& ext) { defaultExt_ = ext; }
    // DefaultExt with one leading dot (".dat" for "dat" or ".dat"); empty when there is none.
    QString DottedDefaultExt() const;
    QString InitialDir() const { return initialDir_; }
    void SetInitialDir(const QString& dir) { initialDir_ = dir; }
    QString Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    QString FileName() const;
    void SetFileName(const QString& name) { fileName_ = name; }

    // Shows the dialog; true when the user confirmed a file (FileName and FilterIndex then
    // hold the choice).
    virtual bool Execute();
    // The dialog while Execute runs, else null.
    QFileDialog* Handle() const { return dialog_; }

    std::function<void(QObject* Sender)> OnTypeChange;

protected:
    // The type-change notification; the base calls OnTypeChange.
    virtual void DoTypeChange();
    // Execute for either kind of dialog.
    bool RunDialog(bool save);
    // The folder the open dialog shows (empty when it is not open).
    QString ShownFolder() const;
    // Writes the open dialog's name box (nothing when it is not open).
    void SetNameBoxText(const QString& text);

private:
    void typeChanged(const QString& nameFilter);
    QString filter_;
    int filterIndex_ = 1;
    QString defaultExt_;
    QString initialDir_;
    QString title_;
    QString fileName_;
    // The name box as it was when the type list's choice changed, before Qt's dialog touched it.
    std::optional<QString> nameBeforeTypeChange_;
    QPointer<QFileDialog> dialog_;
};

class TSaveDialog : public TOpenDialog {
    Q_OBJECT
public:
    explicit TSaveDialog(QObject* owner = nullptr);
    ~TSaveDialog() override;
    bool Execute() override;
};

// The Qt name filters of a class-library filter: "Text|*.txt;*.doc" gives "Text (*.txt *.doc)".
QStringList NameFiltersOf(const QString& filter);

}  // namespace vcl

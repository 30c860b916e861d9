// The file dialogs on QFileDialog.
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/EventGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>

namespace vcl {

namespace {

// QFileDialog's own name box.
QLineEdit* nameBox(QFileDialog* dialog)
{
    // Finds the box by its object name among the dialog's children; callers must handle null.
    return dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
}

}  // namespace

QStringList NameFiltersOf(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Steps through description and pattern pairs; an unpaired last part is dropped.
    // "Text|*.txt|All" has three parts, so i = 2 fails the test and only "Text (*.txt)" results.
    // An empty filter gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        result.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return result;
}

TOpenDialog::TOpenDialog(QObject* owner) : QObject(owner) {}

TOpenDialog::~TOpenDialog() = default;

QString TOpenDialog::DottedDefaultExt() const
{
    QString ext = defaultExt_;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return ext.isEmpty() ? QString() : QLatin1Char('.') + ext;
}

QString TOpenDialog::FileName() const
{
    // Outside RunDialog this is the stored name; while the dialog runs, the stored name is ignored
    // and "a.txt" typed in /data gives "/data/a.txt".
    if (!dialog_)
        return fileName_;
    QLineEdit* box = nameBox(dialog_);
    const QString typed = box ? box->text() : QString();
    if (typed.isEmpty())
        return {};
    if (QDir::isAbsolutePath(typed))
        return typed;
    return QDir(ShownFolder()).filePath(typed);
}

QString TOpenDialog::ShownFolder() const { return dialog_ ? dialog_->directory().absolutePath() : QString(); }

void TOpenDialog::SetNameBoxText(const QString& text)
{
    if (!dialog_)
        return;
    if (QLineEdit* box = nameBox(dialog_))
        box->setText(text);
    else
        dialog_->selectFile(text);
}

bool TOpenDialog::Execute() { return RunDialog(false); }

void TOpenDialog::DoTypeChange()
{
    if (OnTypeChange)
        OnTypeChange(this);
}

bool TOpenDialog::RunDialog(bool save)
{
    QWidget* owner = qobject_cast<QWidget*>(parent());
    QFileDialog dialog(owner ? owner->window() : QApplication::activeWindow(), title_);
    // The name box and type list are looked up as child widgets, which exist only in Qt's own
    // dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    dialog.setDefaultSuffix(defaultExt_);
    const QStringList filters = NameFiltersOf(filter_);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1, so 2 selects filters[1]; 0 or a number past the end falls
        // back to the first filter.
        dialog.selectNameFilter(filters.value(filterIndex_ - 1, filters.first()));
    }
    if (!initialDir_.isEmpty())
        dialog.setDirectory(initialDir_);
    // Done after setting the folder: an absolute preset name moves the dialog to that name's
    // folder, overriding initialDir_.
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);

    // The type list changes its choice before Qt's save dialog swaps the name's extension, so
    // the name as typed can be put back.
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        connect(types, &QComboBox::currentIndexChanged, this, [this, &dialog] {
            const QLineEdit* box = nameBox(&dialog);
            nameBeforeTypeChange_ = box ? box->text() : QString();
        });
    }
    // Connected after the filter is preselected, so the setup above cannot reach typeChanged and
    // raise a type-change event.
    connect(&dialog, &QFileDialog::filterSelected, this, [this](const QString& f) { typeChanged(f); });
    dialog_ = &dialog;
    nameBeforeTypeChange_.reset();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The name box is what the user confirmed. The list's selection can lag behind it: a folder
    // that finishes loading late selects the preset file again, over a name typed meanwhile.
    QString typed = FileName();
    // Must follow the FileName() call above, which reads the name box only while dialog_ is set.
    dialog_ = nullptr;
    // Cancelling keeps the old fileName_, but filterIndex_ keeps a type picked while the dialog
    // was open.
    if (!accepted)
        return false;
    // With DefaultExt "dat", "/d/report" becomes "/d/report.dat", unless a file or folder called
    // "/d/report" already exists.
    if (!typed.isEmpty() && !typed.endsWith(QLatin1Char('.')) && QFileInfo(typed).suffix().isEmpty() &&
        !QFileInfo::exists(typed))
        typed += DottedDefaultExt();
    fileName_ = typed.isEmpty() ? dialog.selectedFiles().value(0) : typed;
    // Without a match, as with an empty filter, filterIndex_ stays as it was.
    if (const int chosen = int(filters.indexOf(dialog.selectedNameFilter())); chosen >= 0)
        filterIndex_ = chosen + 1;
    return true;
}

void TOpenDialog::typeChanged(const QString& nameFilter)
{
    // The signal carries the type list's text, which is only the description here: the
    // list's own position tells types with equal descriptions apart.
    const auto* types = dialog_ ? dialog_->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
    int index = types ? types->currentIndex() : -1;
    if (index < 0)
        index = int(NameFiltersOf(filter_).indexOf(nameFilter));
    if (index >= 0)
        filterIndex_ = index + 1;
    // Undoes Qt's extension swap, for instance "a.dat" back to "a.txt". This comes before
    // DoTypeChange, so a handler reading FileName() sees what the user typed.
    if (QLineEdit* box = nameBox(dialog_); box && nameBeforeTypeChange_ && box->text() != *nameBeforeTypeChange_)
        box->setText(*nameBeforeTypeChange_);
    nameBeforeTypeChange_.reset();
    // Runs inside a Qt signal, so a handler's exception is reported here instead of passing
    // through Qt. filterIndex_ is already updated by now.
    GuardEvent([this] { DoTypeChange(); });
}

TSaveDialog::TSaveDialog(QObject* owner) : TOpenDialog(owner) {}

TSaveDialog::~TSaveDialog() = default;

// Passing true selects save mode and turns off the overwrite question; the rest of the run is
// shared with the open dialog.
bool TSaveDialog::Execute() { return RunDialog(true); }

}  // namespace vcl

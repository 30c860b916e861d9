// Unit ExtComDlg: open and save dialogs whose file name follows the chosen file type.
//
// TEOpenDialog is the class library's open dialog with AutoExtention: when it is on and the
// user picks another type in the dialog's type list, the name in the name box takes that
// type's extension at once (x.txt becomes x.dat). TESaveDialog is the same as a save dialog,
// with AutoExtention on from the start.
#pragma once

#include "platform/vcl/Dialogs.h"

class TEOpenDialog : public vcl::TOpenDialog {
    Q_OBJECT
    Q_PROPERTY(bool AutoExtention READ AutoExtention WRITE SetAutoExtention)
    Q_PROPERTY(QString FileName READ GetFName WRITE SetFileName)
public:
    explicit TEOpenDialog(QObject* owner = nullptr);
    ~TEOpenDialog() override;

    bool AutoExtention() const { return autoExtention_; }
    void SetAutoExtention(bool value) { autoExtention_ = value; }

    QString FileName() const { return GetFName(); }
    // Stores the name and, while the dialog is open, writes it into the name box.
    void SetFileName(const QString& value);
    QString GetFName() const;

    // The folder the open dialog shows; empty while it is not open.
    QString GetCurPath() const;
    // The extension of the selected type's pattern with its dot (".dat"); empty for patterns
    // that name no single short extension (*.*, *.html, *.txt;*.doc), then "." + DefaultExt
    // when there is one.
    QString CurSelectedExt() const;

    // Applies the selected type's extension to the preset name, then shows the dialog.
    bool Execute() override;

protected:
    void DoTypeChange() override;

private:
    bool autoExtention_ = false;
};

class TESaveDialog : public TEOpenDialog {
    Q_OBJECT
public:
    explicit TESaveDialog(QObject* owner = nullptr);
    ~TESaveDialog() override;
    // The save dialog, without applying the extension first.
    bool Execute() override;
};

namespace ExtComDlg {
// Puts both dialogs on the palette page "Dialogs".
void Register();
}  // namespace ExtComDlg

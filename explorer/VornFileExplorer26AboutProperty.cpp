// TAboutProperty: the (About) row and its message.
#include "explorer/VornFileExplorer26AboutProperty.h"

#include "platform/vcl/AppServices.h"

namespace vorn {

void TAboutProperty::Edit() { vcl::MessageDlg(AboutText(), vcl::mtInformation, {vcl::mbOK}); }

ide::TPropertyAttributes TAboutProperty::GetAttributes() const
{
    ide::TPropertyAttributes attributes = ide::TPropertyEditor::GetAttributes() | ide::paDialog | ide::paReadOnly;
    attributes &= ~ide::TPropertyAttributes(ide::paSubProperties);
    return attributes;
}

QString TAboutProperty::GetValue() const { return QStringLiteral("(About)"); }

// Three lines (line breaks as the platform's).
QString TAboutProperty::AboutText()
{
    return QStringLiteral("TVornDirTree10, TVornDirTreeCombo26 and\n") + QString(15, u' ') + "TVornFileListView26\n" +
           QString(19, u' ') + "Version 2.60 ";
}

void TAboutProperty::Register()
{
    // The inspector looks the editor up by the property's type name, which is the metatype's.
    ide::RegisterPropertyEditor<TAboutProperty>(QString::fromLatin1(QMetaType::fromType<TAboutProperty*>().name()),
                                                QString(), QStringLiteral("About"));
}

}  // namespace vorn

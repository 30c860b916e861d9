// The extension-following dialogs.
#include "packages/openpick/ExtComDlg.h"

#include "platform/ide/Palette.h"

namespace {

// The run-time library's ChangeFileExt: the extension starts at the last dot of the last
// path element; a name without one gets ext appended.
QString ChangeFileExt(const QString& name, const QString& ext)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype stem = dot > slash ? dot : name.size();
    return name.left(stem) + ext;
}

// Removes everything up to and including the next "|"; false when there is none.
bool deleteThroughBar(QString& text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return false;
    text.remove(0, bar + 1);
    return true;
}

}  // namespace

TEOpenDialog::TEOpenDialog(QObject* owner) : vcl::TOpenDialog(owner) {}

TEOpenDialog::~TEOpenDialog() = default;

void TEOpenDialog::SetFileName(const QString& value)
{
    vcl::TOpenDialog::SetFileName(value);
    SetNameBoxText(value);
}

QString TEOpenDialog::GetFName() const { return vcl::TOpenDialog::FileName(); }

QString TEOpenDialog::GetCurPath() const { return ShownFolder(); }

QString TEOpenDialog::CurSelectedExt() const
{
    // 1. The pattern of the selected pair (a missing separator leaves no pattern).
    QString pattern = Filter();
    bool found = true;
    for (int pair = 1; found && pair < FilterIndex(); ++pair)
        found = deleteThroughBar(pattern) && deleteThroughBar(pattern);
    found = found && deleteThroughBar(pattern);
    if (!found)
        pattern.clear();
    else if (const qsizetype bar = pattern.indexOf(QLatin1Char('|')); bar >= 0)
        pattern.truncate(bar);
    // 2. Down to the extension: *.txt becomes .txt.
    while (pattern.size() >= 2 && !pattern.startsWith(QLatin1Char('.')))
        pattern.remove(0, 1);
    // 3. Only a single short extension counts. A pattern without a dot (README) would
    //    otherwise leave its last letter as the "extension".
    if (pattern.size() > 4 || pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?')) ||
        !pattern.startsWith(QLatin1Char('.')))
        pattern.clear();
    if (pattern.isEmpty())
        pattern = DottedDefaultExt();
    return pattern;
}

void TEOpenDialog::DoTypeChange()
{
    if (autoExtention_) {
        const QString folder = GetCurPath();
        QString name = FileName();
        // Only a leading folder and its separator are taken off.
        if (!folder.isEmpty()) {
            const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
            if (name.startsWith(prefix))
                name.remove(0, prefix.size());
        }
        if (!name.isEmpty())
            SetFileName(ChangeFileExt(name, CurSelectedExt()));
    }
    vcl::TOpenDialog::DoTypeChange();
}

bool TEOpenDialog::Execute()
{
    DoTypeChange();
    return vcl::TOpenDialog::Execute();
}

TESaveDialog::TESaveDialog(QObject* owner) : TEOpenDialog(owner) { SetAutoExtention(true); }

TESaveDialog::~TESaveDialog() = default;

bool TESaveDialog::Execute() { return RunDialog(true); }

namespace ExtComDlg {

void Register()
{
    ide::RegisterComponents(QStringLiteral("Dialogs"),
                            {ide::ComponentClass<TEOpenDialog>("TEOpenDialog", ":/openpick/TEOPENDIALOG.xpm"),
                             ide::ComponentClass<TESaveDialog>("TESaveDialog", ":/openpick/TESAVEDIALOG.xpm")});
}

}  // namespace ExtComDlg

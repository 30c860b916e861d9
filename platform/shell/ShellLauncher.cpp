// Documents through QDesktopServices, programs through QProcess with argument lists, folders
// through QFileDialog.
#include "platform/shell/ShellLauncher.h"

#include "platform/shell/ShellNames.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QProcess>
#include <QUrl>

#include <sys/stat.h>

namespace shell {

namespace {

std::shared_ptr<Launcher>& installedLauncher()
{
    static std::shared_ptr<Launcher> instance = std::make_shared<Launcher>();
    return instance;
}

std::shared_ptr<FolderBrowser>& installedBrowser()
{
    static std::shared_ptr<FolderBrowser> instance = std::make_shared<FolderBrowser>();
    return instance;
}

}  // namespace

Launcher::~Launcher() = default;

namespace {

// A file URL built from the path's bytes, so a name that is not UTF-8 reaches the desktop intact.
QUrl fileUrl(const QString& path)
{
    return QUrl::fromEncoded("file://" + EncodeName(path).toPercentEncoding("/"), QUrl::StrictMode);
}

bool statPath(const QString& path, bool folderOnly)
{
    struct stat st {};
    return ::stat(EncodeName(path).constData(), &st) == 0 && (!folderOnly || S_ISDIR(st.st_mode));
}

}  // namespace

bool Launcher::OpenDocument(const QString& path)
{
    if (!statPath(path, false))
        return false;
    return QDesktopServices::openUrl(fileUrl(path));
}

bool Launcher::StartProgram(const QString& program, const QStringList& arguments, const QString& folder)
{
    return QProcess::startDetached(program, arguments, folder);
}

bool Launcher::FindIn(const QString& folder)
{
    if (!statPath(folder, true))
        return false;
    return QDesktopServices::openUrl(fileUrl(folder));
}

FolderBrowser::~FolderBrowser() = default;

QString FolderBrowser::Browse(QWidget* owner, const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
}

Launcher& launcher() { return *installedLauncher(); }
FolderBrowser& folderBrowser() { return *installedBrowser(); }

ScopedLauncher::ScopedLauncher(std::shared_ptr<Launcher> replacement) : saved_(installedLauncher())
{
    installedLauncher() = std::move(replacement);
}
ScopedLauncher::~ScopedLauncher() { installedLauncher() = std::move(saved_); }

ScopedFolderBrowser::ScopedFolderBrowser(std::shared_ptr<FolderBrowser> replacement) : saved_(installedBrowser())
{
    installedBrowser() = std::move(replacement);
}
ScopedFolderBrowser::~ScopedFolderBrowser() { installedBrowser() = std::move(saved_); }

}  // namespace shell

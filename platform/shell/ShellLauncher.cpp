// Documents through QDesktopServices, programs through QProcess with argument lists, folders
// through QFileDialog.
#include "platform/shell/ShellLauncher.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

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

bool Launcher::OpenDocument(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool Launcher::StartProgram(const QString& program, const QStringList& arguments, const QString& folder)
{
    return QProcess::startDetached(program, arguments, folder);
}

bool Launcher::FindIn(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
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

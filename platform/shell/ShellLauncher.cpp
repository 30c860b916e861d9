// Documents through QDesktopServices, programs (and xdg-open for a folder) by fork and exec with
// the arguments' bytes, folders through QFileDialog.
#include "platform/shell/ShellLauncher.h"

#include "platform/shell/ShellNames.h"
#include "platform/rtl/SysCalls.h"
#include "platform/vcl/FileNames.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QProcess>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

bool statPath(const QString& path, bool folderOnly)
{
    struct stat st {};
    return rtl::Sys().stat(vcl::EncodeName(path).constData(), &st) == 0 && (!folderOnly || S_ISDIR(st.st_mode));
}

// The places to try for a program: itself when it names a path, else each folder of PATH.
std::vector<QByteArray> programCandidates(const QByteArray& program)
{
    if (program.contains('/'))
        return {program};
    QByteArray search = qgetenv("PATH");
    if (search.isNull())
        search = "/usr/local/bin:/usr/bin:/bin";
    std::vector<QByteArray> candidates;
    for (const QByteArray& folder : search.split(':'))
        candidates.push_back((folder.isEmpty() ? QByteArray(".") : folder) + '/' + program);
    return candidates;
}

// Starts a program that outlives us, its arguments exactly these bytes (QProcess would encode
// them again and turn bytes that are not UTF-8 into U+FFFD). Steps:
// 1. everything the child needs is built before the fork (the child of a threaded process may
//    only make async-signal-safe calls);
// 2. the child starts a session of its own and forks the program's process, then exits, so the
//    program is never left as our zombie;
// 3. the grandchild resets the signal mask, enters the folder and tries each candidate;
// 4. a failure travels back as its errno through a close-on-exec pipe; an empty pipe means the
//    exec succeeded.
bool spawnDetached(const QByteArray& program, const std::vector<QByteArray>& arguments, const QByteArray& folder)
{
    std::vector<QByteArray> candidates = programCandidates(program);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.constData()));
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild != 0) {
            if (grandchild < 0) {
                int error = errno;
                (void)!::write(report[1], &error, sizeof error);
            }
            ::_exit(0);
        }
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        int error = 0;
        if (!folder.isEmpty() && ::chdir(folder.constData()) != 0) {
            error = errno;
        } else {
            error = ENOENT;
            for (const QByteArray& candidate : candidates) {
                ::execve(candidate.constData(), argv.data(), environ);
                if (errno != ENOENT)
                    error = errno;
            }
        }
        (void)!::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    rtl::WaitForChild(child, &status);
    // The pipe closes unread when the program started; else the child reported why not.
    int error = 0;
    const rtl::UniqueFd report0(report[0]);
    return rtl::ReadAll(report0.Get(), &error, sizeof error) == 0;
}

}  // namespace

bool Launcher::OpenDocument(const QString& path)
{
    if (!statPath(path, false))
        return false;
    return QDesktopServices::openUrl(FileUrl(path));
}

bool Launcher::StartProgram(const QString& program, const QStringList& arguments, const QString& folder)
{
    if (program.isEmpty())
        return false;
    std::vector<QByteArray> argv;
    for (const QString& argument : arguments)
        argv.push_back(vcl::EncodeName(argument));
    return spawnDetached(vcl::EncodeName(program), argv, vcl::EncodeName(folder));
}

// xdg-open reports a missing application only on its standard error, after we have let it go:
// the desktop's default application for folders is asked for first, and no answer is a failure.
bool Launcher::FindIn(const QString& folder)
{
    if (!statPath(folder, true))
        return false;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("inode/directory")});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0 ||
        query.readAllStandardOutput().trimmed().isEmpty())
        return false;
    return spawnDetached("xdg-open", {vcl::EncodeName(folder)}, QByteArray());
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

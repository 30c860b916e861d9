// How long the shell's copy of a folder takes, durable on the disk at its end, beside `cp -r`
// followed by `sync` on the same folder in the same run.
//
//   shell_copy_bench [folder]       (default: a fresh folder under the system's temporary folder)
//
// Two sets: 5 000 small files, and 1 GB in 40 files. Each set is copied three times by each side
// in turns, every run starting with nothing dirty in the page cache; one line per figure (the
// median of the runs) and the ratio.
#include "platform/shell/ShellFileOperation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 3;

bool run(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// `count` files of `size` bytes each in a fresh folder, in sub-folders of 500.
void makeSet(const QString& folder, int count, qint64 size)
{
    std::string bytes(std::size_t(size), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char('a' + (i * 7 + i / 4096) % 26);
    for (int i = 0; i < count; ++i) {
        QString sub = folder + QString("/part%1").arg(i / 500, 2, 10, QChar('0'));
        QDir().mkpath(sub);
        QFile file(sub + QString("/file%1.dat").arg(i, 5, 10, QChar('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    }
}

void measure(const char* what, const QString& root, int count, qint64 size)
{
    const QString source = root + "/source", target = root + "/target";
    makeSet(source, count, size);
    std::vector<double> system, ours;
    for (int i = 0; i < kRuns; ++i) {
        sync();
        QElapsedTimer clock;
        clock.start();
        bool ok = run({"cp", "-r", source.toStdString(), target.toStdString()}) && run({"sync"});
        system.push_back(clock.nsecsElapsed() / 1e9);
        QDir(target).removeRecursively();
        if (!ok)
            std::fprintf(stderr, "cp -r or sync failed\n");

        sync();
        clock.restart();
        shell::OperationPrompts prompts;
        prompts.error = [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); };
        shell::FileOperation(shell::FO_COPY, source, target, prompts);
        ours.push_back(clock.nsecsElapsed() / 1e9);
        QDir(target).removeRecursively();
    }
    const double a = median(system), b = median(ours);
    std::printf("%s: cp -r + sync %.2f s\n", what, a);
    std::printf("%s: shell copy   %.2f s\n", what, b);
    std::printf("%s: ratio        %.2f (goal <= 1.5)\n", what, b / a);
    std::fflush(stdout);
    QDir(source).removeRecursively();
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir temporary;
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    measure("5000 files of 28 KB", root, 5000, 28 * 1024);
    measure("40 files of 25 MB", root, 40, 25 * 1024 * 1024);
    return 0;
}

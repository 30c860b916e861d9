// How long a big folder takes to appear in the file list, beside `ls -l` and QFileSystemModel on
// the same folder in the same run, and how long the window's event loop waits meanwhile.
//
//   explorer_list_bench [folder]       (default: a fresh folder of 100 000 empty files)
//
// One line per figure. Runs headless unless QT_QPA_PLATFORM says otherwise.
#include "explorer/VornFileExplorer26ListView.h"

#include "explorer/bench/BenchSupport.h"
#include "platform/vcl/FileNames.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace vorn;

extern char** environ;

using explorerbench::median;

namespace {

constexpr int kRuns = 3;

// `ls -l <folder>` with its output thrown away, as a person would run it.
double lsSeconds(const QByteArray& folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char ls[] = "ls", dashL[] = "-l";
    QByteArray path = folder;
    char* argv[] = {ls, dashL, path.data(), nullptr};
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return clock.nsecsElapsed() / 1e9;
}

// A QFileSystemModel with nothing watched, until every row of the folder is there.
double fileSystemModelSeconds(const QString& folder, int entries)
{
    QElapsedTimer clock;
    clock.start();
    QFileSystemModel model;
    model.setOption(QFileSystemModel::DontWatchForChanges);
    model.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QModelIndex root = model.setRootPath(folder);
    while (model.rowCount(root) < entries && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    model.sort(0);
    return clock.nsecsElapsed() / 1e9;
}

// The list shown in a window: from setting Directory until the rows are there and painted.
explorerbench::Figures listSeconds(const QString& folder)
{
    TVornFileListView26 list;
    list.resize(800, 600);
    list.show();
    return explorerbench::Measure(
        [&] {
            list.SetDirectory(folder);
            while (list.Filling())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        },
        [&] {
            list.repaint();
            return list.ItemCount();
        });
}

}  // namespace

int main(int argc, char** argv)
{
    explorerbench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    QTemporaryDir made;
    QString folder = argc > 1 ? vcl::DecodeName(QByteArray(argv[1])) : made.path() + "/big";
    int entries = 0;
    if (argc > 1) {
        entries =
            int(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size());
    } else {
        entries = 100000;
        QDir().mkpath(folder);
        const char* extensions[] = {".txt", ".c", ".png", ".pdf", ".tar.gz", "", ".html", ".py"};
        for (int i = 0; i < entries; ++i) {
            QByteArray name = vcl::EncodeName(folder) + "/f" + QByteArray::number(i) + extensions[i % 8];
            int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
    std::printf("folder: %s, %d entries\n", qPrintable(folder), entries);
    std::vector<double> ls, model, fill, pause;
    int rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        ls.push_back(lsSeconds(vcl::EncodeName(folder)));
        model.push_back(fileSystemModelSeconds(folder, entries));
        explorerbench::Figures figures = listSeconds(folder);
        fill.push_back(figures.seconds);
        pause.push_back(figures.longestPauseMs);
        rows = figures.rows;
    }
    std::printf("ls -l: %.2f s (median of %d)\n", median(ls), kRuns);
    std::printf("QFileSystemModel, all rows, sorted: %.2f s\n", median(model));
    std::printf("TVornFileListView26, %d rows sorted and painted: %.2f s = %.2f x ls -l\n", rows, median(fill),
                median(fill) / median(ls));
    std::printf("longest wait of the event loop while the list fills: %.0f ms\n", median(pause));
    return 0;
}

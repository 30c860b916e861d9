// How long a key pressed while a big folder loads waits before the control sees it: real key
// events from the X server (xdotool, 100, 300 and 500 ms into the load, so that a key also comes
// while the rows are made on the window's own thread), for the file list opening a folder of
// 100 000 files and the folder tree opening a folder of 10 000 folders, beside QFileSystemModel
// with QTreeView doing the same in the same run.
//
//   DISPLAY=:63 explorer_key_latency_bench     (needs an X server with a window manager, and xdotool)
//
// One line per figure: the median and the worst of the runs, in milliseconds. A figure is from
// the start of xdotool to the control's key press, so it includes xdotool's own start.
#include "explorer/VornFileExplorer26ListView.h"
#include "explorer/VornFileExplorer26Tree.h"

#include "explorer/bench/BenchSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace vorn;

extern char** environ;

namespace {

constexpr int kRuns = 5;
constexpr int kFiles = 100000;
constexpr int kFolders = 10000;
constexpr int kKeyAfterMs[] = {100, 300, 500};

// Notes when the watched widget (or a child of it) first gets the Down key.
class KeyClock : public QObject {
public:
    QElapsedTimer clock;
    qint64 sentNs = -1;
    qint64 seenNs = -1;
    pid_t tool = 0;

    void Arm(QWidget* focus, int afterMs)
    {
        sentNs = seenNs = -1;
        focus->activateWindow();
        focus->setFocus();
        QCoreApplication::processEvents();
        clock.start();
        QTimer::singleShot(afterMs, this, [this] { Send(); });
    }
    void Send()
    {
        char xdotool[] = "xdotool", key[] = "key", down[] = "Down";
        char* argv[] = {xdotool, key, down, nullptr};
        sentNs = clock.nsecsElapsed();
        if (posix_spawnp(&tool, "xdotool", nullptr, nullptr, argv, environ) != 0)
            tool = 0;
    }
    // Waits for the key (ten seconds at most) and the tool; the latency in ms, or -1.
    double Wait()
    {
        QElapsedTimer waited;
        waited.start();
        while (seenNs < 0 && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        if (tool > 0) {
            int status = 0;
            waitpid(tool, &status, 0);
        }
        return seenNs < 0 || sentNs < 0 ? -1 : (seenNs - sentNs) / 1e6;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && event->spontaneous() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && seenNs < 0 && sentNs >= 0)
            seenNs = clock.nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }
};

void printFigure(const char* what, int afterMs, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    bool lost = !ms.empty() && ms.front() < 0;
    std::printf("%s, key %d ms in: median %.0f ms, worst %.0f ms%s\n", what, afterMs, explorerbench::median(ms),
                ms.back(), lost ? " (a key never arrived)" : "");
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("needs an X display (DISPLAY) with a window manager, and xdotool\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    KeyClock keys;
    app.installEventFilter(&keys);
    QTemporaryDir made;
    QString files = made.path() + "/files", small = made.path() + "/small", folders = made.path() + "/folders";
    QDir().mkpath(files);
    QDir().mkpath(small + "/one");
    for (int i = 0; i < kFiles; ++i) {
        QByteArray name = QFile::encodeName(files) + "/f" + QByteArray::number(i) + ".txt";
        int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            ::close(fd);
    }
    for (int i = 0; i < kFolders; ++i)
        QDir().mkpath(folders + QString("/d%1").arg(i, 5, 10, QChar('0')));
    std::printf("%d files in %s, %d folders in %s; a Down key into each load\n", kFiles, qPrintable(files), kFolders,
                qPrintable(folders));

    for (int after : kKeyAfterMs) {
        std::vector<double> list, listAnchor, tree, treeAnchor;
        for (int run = 0; run < kRuns; ++run) {
            {
                TVornFileListView26 view;
                view.resize(800, 600);
                view.show();
                view.SetDirectory(small);
                keys.Arm(view.View(), after);
                view.SetDirectory(files);
                list.push_back(keys.Wait());
            }
            {
                QFileSystemModel model;
                model.setOption(QFileSystemModel::DontWatchForChanges);
                QTreeView view;
                view.setModel(&model);
                view.setSortingEnabled(true);
                view.resize(800, 600);
                view.show();
                view.setRootIndex(model.setRootPath(small));
                keys.Arm(&view, after);
                view.setRootIndex(model.setRootPath(files));
                listAnchor.push_back(keys.Wait());
            }
            {
                TVornDirTree10 view;
                view.resize(400, 600);
                view.show();
                view.OpenPath(made.path());
                QTreeWidgetItem* node = nullptr;
                for (int i = 0; view.currentItem() && i < view.currentItem()->childCount(); ++i)
                    if (view.currentItem()->child(i)->text(0) == "folders")
                        node = view.currentItem()->child(i);
                if (!node)
                    return 1;
                keys.Arm(&view, after);
                node->setExpanded(true);
                tree.push_back(keys.Wait());
            }
            {
                QFileSystemModel model;
                model.setOption(QFileSystemModel::DontWatchForChanges);
                model.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
                QTreeView view;
                view.setModel(&model);
                view.setSortingEnabled(true);
                view.resize(400, 600);
                view.show();
                model.setRootPath("/");
                QModelIndex parent = model.index(made.path());
                for (QModelIndex at = parent; at.isValid(); at = at.parent())
                    view.expand(at);
                keys.Arm(&view, after);
                view.expand(model.index(folders));
                treeAnchor.push_back(keys.Wait());
            }
        }
        printFigure("TVornFileListView26, 100 000 files", after, list);
        printFigure("QFileSystemModel + QTreeView, 100 000 files", after, listAnchor);
        printFigure("TVornDirTree10, a folder of 10 000 folders", after, tree);
        printFigure("QFileSystemModel + QTreeView, a folder of 10 000 folders", after, treeAnchor);
        std::fflush(stdout);
    }
    return 0;
}

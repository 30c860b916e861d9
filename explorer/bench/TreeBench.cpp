// How long the folder tree takes to open a folder of 10 000 folders and a path five levels deep,
// beside QFileSystemModel + QTreeView on the same folders in the same run, and how long the
// window's event loop waits while the big folder opens.
//
//   explorer_tree_bench            (a fresh temporary tree)
//
// One line per figure. Runs headless unless QT_QPA_PLATFORM says otherwise.
#include "explorer/VornFileExplorer26Tree.h"

#include "explorer/bench/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vorn;

using explorerbench::median;

namespace {

constexpr int kRuns = 3;
constexpr int kWide = 10000;
constexpr int kSiblings = 100;  // beside each folder of the deep path

double seconds(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e9; }

// Waits in the event loop until `done`, for two minutes at most.
template <class Done>
void waitFor(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// A view over a QFileSystemModel sorted by name, as a file manager's tree would be.
struct Anchor {
    QFileSystemModel model;
    QTreeView view;
    Anchor()
    {
        model.setOption(QFileSystemModel::DontWatchForChanges);
        model.setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot);
        model.setRootPath("/");
        view.setModel(&model);
        view.setSortingEnabled(true);
        view.sortByColumn(0, Qt::AscendingOrder);
        view.resize(400, 600);
        view.show();
        QCoreApplication::processEvents();
    }
    // Expands every folder along the path, the last one too, until the last one's rows are there.
    void open(const QString& path, int rows)
    {
        QModelIndex index = model.index(path);
        for (QModelIndex at = index; at.isValid(); at = at.parent())
            view.expand(at);
        view.setCurrentIndex(index);
        waitFor([&] { return model.rowCount(index) >= rows && !model.canFetchMore(index); });
        view.scrollTo(index);
        view.repaint();
    }
};

double anchorExpandSeconds(const QString& wide)
{
    Anchor anchor;
    anchor.open(QFileInfo(wide).path(), 1);
    QElapsedTimer clock;
    clock.start();
    anchor.open(wide, kWide);
    return seconds(clock);
}

double anchorOpenPathSeconds(const QString& deep)
{
    QElapsedTimer clock;
    clock.start();
    Anchor anchor;
    anchor.open(deep, kSiblings);
    return seconds(clock);
}

// From the press that opens the big folder until its rows are there and painted.
explorerbench::Figures treeExpand(const QString& wide)
{
    TVornDirTree10 tree;
    tree.resize(400, 600);
    tree.show();
    tree.OpenPath(QFileInfo(wide).path());
    waitFor([&] { return !tree.Loading(); });
    QTreeWidgetItem* parent = tree.currentItem();
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == QFileInfo(wide).fileName())
            node = parent->child(i);
    }
    if (!node)
        return {};
    return explorerbench::Measure(
        [&] {
            node->setExpanded(true);
            waitFor([&] { return !tree.Loading(); });
        },
        [&] {
            tree.repaint();
            return node->childCount();
        });
}

double treeOpenPathSeconds(const QString& deep)
{
    QElapsedTimer clock;
    clock.start();
    TVornDirTree10 tree;
    tree.resize(400, 600);
    tree.show();
    tree.OpenPath(deep);
    waitFor([&] { return !tree.Loading(); });
    tree.repaint();
    return tree.SelectedPath() == AddBackslash(deep) ? seconds(clock) : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    explorerbench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    QTemporaryDir made;
    QString wide = made.path() + "/wide";
    QString deep = made.path();
    for (int i = 0; i < kWide; ++i)
        QDir().mkpath(wide + QString("/w%1").arg(i, 5, 10, QChar('0')));
    for (int level = 1; level <= 5; ++level) {
        for (int i = 0; i < kSiblings; ++i)
            QDir().mkpath(deep + QString("/s%1").arg(i, 3, 10, QChar('0')));
        deep += QString("/level%1").arg(level);
    }
    for (int i = 0; i < kSiblings; ++i)
        QDir().mkpath(deep + QString("/s%1").arg(i, 3, 10, QChar('0')));
    std::printf("tree: %s (%d folders in one, a path five levels deep with %d folders at each level)\n",
                qPrintable(made.path()), kWide, kSiblings);

    std::vector<double> anchorExpand, ourExpand, pause, anchorOpen, ourOpen;
    int rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        anchorExpand.push_back(anchorExpandSeconds(wide));
        explorerbench::Figures figures = treeExpand(wide);
        ourExpand.push_back(figures.seconds);
        pause.push_back(figures.longestPauseMs);
        rows = figures.rows;
        anchorOpen.push_back(anchorOpenPathSeconds(deep));
        ourOpen.push_back(treeOpenPathSeconds(deep));
    }
    std::printf("QFileSystemModel + QTreeView, open the folder of %d folders: %.3f s (median of %d)\n", kWide,
                median(anchorExpand), kRuns);
    std::printf("TVornDirTree10, open it (%d nodes, sorted, painted): %.3f s = %.2f x the anchor\n", rows,
                median(ourExpand), median(ourExpand) / median(anchorExpand));
    std::printf("longest wait of the event loop while the tree opens it: %.0f ms\n", median(pause));
    std::printf("QFileSystemModel + QTreeView, open a path five levels deep: %.3f s\n", median(anchorOpen));
    std::printf("TVornDirTree10, OpenPath five levels deep: %.3f s = %.2f x the anchor\n", median(ourOpen),
                median(ourOpen) / median(anchorOpen));
    return 0;
}

// How long keys pressed while a big folder loads wait before the window takes them: a thread of
// its own queues a Down key every 50 ms through QWindowSystemInterface, as the window system
// would (a timer on the window's thread could not fire while that thread is busy, and would miss
// the very waits it should measure), from the start of the load until half a second after its
// end. For the file list opening a folder of 100 000 files and the folder tree opening a folder
// of 10 000 folders, beside QFileSystemModel with QTreeView doing the same in the same run.
//
//   explorer_key_latency_bench     (headless unless QT_QPA_PLATFORM says otherwise)
//
// One line per control: over all keys of all runs, the median and the worst wait from the key's
// queueing to the window taking it, in milliseconds, how many keys waited over 200 ms, and the
// worst as a ratio of QFileSystemModel's.
#include "explorer/VornFileExplorer26ListView.h"
#include "explorer/VornFileExplorer26Tree.h"

#include "explorer/bench/BenchSupport.h"
#include "platform/vcl/FileNames.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QInputDevice>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vorn;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;
constexpr int kFiles = 100000;
constexpr int kFolders = 10000;
constexpr auto kKeyEvery = std::chrono::milliseconds(50);
constexpr auto kAfterLoad = std::chrono::milliseconds(500);
constexpr double kGoalMs = 200;

double msSince(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Queues Down keys for one window from a thread of its own, and notes when the window takes each
// (its key presses arrive in the order they were queued).
class OutsideKeys : public QObject {
public:
    explicit OutsideKeys(QWindow* window) : window_(window)
    {
        QInputDevice::primaryKeyboard();  // made here: the sending thread would make it as a child of the application
        QCoreApplication::instance()->installEventFilter(this);
        sender_ = std::thread([this] { Send(); });
    }
    ~OutsideKeys() override { Stop(); }

    // Stops sending and waits (ten seconds at most) until the window has taken every key sent.
    void Stop()
    {
        if (!sender_.joinable())
            return;
        stop_ = true;
        sender_.join();
        auto until = Clock::now() + std::chrono::seconds(10);
        while (taken_.size() < sentCount() && Clock::now() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::instance()->removeEventFilter(this);
    }
    // The wait of every key, in ms; a key never taken counts as a wait of ten seconds.
    std::vector<double> Waits() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<double> waits;
        for (size_t i = 0; i < sent_.size(); ++i)
            waits.push_back(i < taken_.size() ? msSince(sent_[i], taken_[i]) : 10000.0);
        return waits;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down)
            taken_.push_back(Clock::now());
        return QObject::eventFilter(watched, event);
    }

private:
    size_t sentCount() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return sent_.size();
    }
    void Send()
    {
        using Queue = QWindowSystemInterface;
        for (auto next = Clock::now(); !stop_; next += kKeyEvery) {
            std::this_thread::sleep_until(next);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                sent_.push_back(Clock::now());
            }
            Queue::handleKeyEvent<Queue::AsynchronousDelivery>(window_, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            Queue::handleKeyEvent<Queue::AsynchronousDelivery>(window_, QEvent::KeyRelease, Qt::Key_Down,
                                                               Qt::NoModifier);
        }
    }

    QWindow* window_;
    std::thread sender_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Clock::time_point> sent_;
    std::vector<Clock::time_point> taken_;  // the window's thread only
};

// Shows `widget`, gives `focus` the focus, then keys from outside while `load` runs and until
// `loaded` says the rows are all there (two minutes at most), and half a second longer.
void measureLoad(QWidget& widget, QWidget* focus, const std::function<void()>& load,
                 const std::function<bool()>& loaded, std::vector<double>& waits)
{
    widget.show();
    QApplication::setActiveWindow(&widget);
    focus->setFocus();
    QCoreApplication::processEvents();
    OutsideKeys keys(widget.windowHandle());
    load();
    auto until = Clock::now() + std::chrono::minutes(2);
    while (!loaded() && Clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    until = Clock::now() + kAfterLoad;
    while (Clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    keys.Stop();
    std::vector<double> these = keys.Waits();
    waits.insert(waits.end(), these.begin(), these.end());
}

double printFigure(const char* what, std::vector<double> waits, double anchorWorst)
{
    std::sort(waits.begin(), waits.end());
    double worst = waits.empty() ? 0 : waits.back();
    auto late = std::count_if(waits.begin(), waits.end(), [](double ms) { return ms > kGoalMs; });
    std::printf("%s: %zu keys, median %.1f ms, worst %.0f ms, %ld over %.0f ms", what, waits.size(),
                waits.empty() ? 0 : explorerbench::median(waits), worst, long(late), kGoalMs);
    if (anchorWorst > 0)
        std::printf(", worst = %.2f x QFileSystemModel's", worst / anchorWorst);
    std::printf("\n");
    std::fflush(stdout);
    return worst;
}

}  // namespace

int main(int argc, char** argv)
{
    explorerbench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    QTemporaryDir made;
    QString files = made.path() + "/files", small = made.path() + "/small", folders = made.path() + "/folders";
    QDir().mkpath(files);
    QDir().mkpath(small + "/one");
    for (int i = 0; i < kFiles; ++i) {
        QByteArray name = vcl::EncodeName(files) + "/f" + QByteArray::number(i) + ".txt";
        int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            ::close(fd);
    }
    for (int i = 0; i < kFolders; ++i)
        QDir().mkpath(folders + QString("/d%1").arg(i, 5, 10, QChar('0')));
    std::printf("%d files in %s, %d folders in %s; a Down key every 50 ms from another thread, %d runs\n", kFiles,
                qPrintable(files), kFolders, qPrintable(folders), kRuns);

    std::vector<double> list, listAnchor, tree, treeAnchor;
    for (int run = 0; run < kRuns; ++run) {
        {
            TVornFileListView26 view;
            view.resize(800, 600);
            view.SetDirectory(small);
            bool refilled = false;
            QObject::connect(&view, &TVornFileListView26::Refilled, [&] { refilled = view.ItemCount() == kFiles; });
            measureLoad(
                view, view.View(), [&] { view.SetDirectory(files); }, [&] { return refilled; }, list);
        }
        {
            QFileSystemModel model;
            model.setOption(QFileSystemModel::DontWatchForChanges);
            QTreeView view;
            view.setModel(&model);
            view.setSortingEnabled(true);
            view.resize(800, 600);
            view.setRootIndex(model.setRootPath(small));
            measureLoad(
                view, &view, [&] { view.setRootIndex(model.setRootPath(files)); },
                [&] { return model.rowCount(model.index(files)) == kFiles; }, listAnchor);
        }
        {
            TVornDirTree10 view;
            view.resize(400, 600);
            view.show();
            view.OpenPath(made.path());
            while (view.Loading())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            QTreeWidgetItem* node = nullptr;
            for (int i = 0; view.currentItem() && i < view.currentItem()->childCount(); ++i)
                if (view.currentItem()->child(i)->text(0) == "folders")
                    node = view.currentItem()->child(i);
            if (!node)
                return 1;
            measureLoad(
                view, &view, [&] { node->setExpanded(true); }, [&] { return node->childCount() == kFolders; }, tree);
        }
        {
            QFileSystemModel model;
            model.setOption(QFileSystemModel::DontWatchForChanges);
            model.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
            QTreeView view;
            view.setModel(&model);
            view.setSortingEnabled(true);
            view.resize(400, 600);
            model.setRootPath("/");
            for (QModelIndex at = model.index(made.path()); at.isValid(); at = at.parent())
                view.expand(at);
            measureLoad(
                view, &view, [&] { view.expand(model.index(folders)); },
                [&] { return model.rowCount(model.index(folders)) == kFolders; }, treeAnchor);
        }
    }
    double anchor = printFigure("QFileSystemModel + QTreeView, 100 000 files", listAnchor, 0);
    printFigure("TVornFileListView26, 100 000 files", list, anchor);
    anchor = printFigure("QFileSystemModel + QTreeView, a folder of 10 000 folders", treeAnchor, 0);
    printFigure("TVornDirTree10, a folder of 10 000 folders", tree, anchor);
    return 0;
}

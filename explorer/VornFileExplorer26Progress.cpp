// File operations off the GUI thread, with a progress dialog and Cancel.
//
// A pooled worker (QtConcurrent::run, its end seen by a QFutureWatcher) runs the shell's
// operation over all the sources; this thread goes on painting and answers the operation's
// questions and error boxes (each one asked on this thread while the worker waits). The user's
// input is held back for the first half second; a longer operation then shows an
// application-modal QProgressDialog with the files and bytes done, the current name and Cancel,
// which stops the operation between two files. The callers want the result, so this thread
// waits in a local event loop; an exception escaping the worker is shown, never rethrown.
#include "explorer/VornFileExplorer26.h"

#include "platform/shell/ShellFileOperation.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/AppServices.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

namespace vorn {

namespace {

constexpr int kDialogDelayMs = 500;
constexpr int kRefreshMs = 100;

// What the worker has done so far; read by the dialog.
struct Progress {
    std::mutex lock;
    QString current;
    qint64 files = 0;
    qint64 bytes = 0;
    qint64 totalFiles = 0;
    qint64 totalBytes = 0;
    bool measured = false;
    // The job under way, and the counts when it began.
    int job = -1;
    qint64 filesBefore = 0;
    qint64 bytesBefore = 0;
};

struct Snapshot {
    QString current;
    qint64 files, bytes, totalFiles, totalBytes;
    bool measured;
};

Snapshot snapshotOf(Progress& progress)
{
    std::lock_guard<std::mutex> guard(progress.lock);
    return {progress.current,
            std::min(progress.files, progress.totalFiles),
            std::min(progress.bytes, progress.totalBytes),
            progress.totalFiles,
            progress.totalBytes,
            progress.measured};
}

QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + " bytes";
    if (bytes < 1024 * 1024)
        return QString::number(double(bytes) / 1024.0, 'f', 1) + " KB";
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + " MB";
}

// The progress and the end of a cancelled operation as text, for the three operations that take time.
QString titleOf(int operation)
{
    switch (operation) {
    case FO_COPY: return QStringLiteral("Copying");
    case FO_MOVE: return QStringLiteral("Moving");
    default: return QStringLiteral("Moving to the Trash");
    }
}

QString countText(const Snapshot& s)
{
    if (!s.measured)
        return QStringLiteral("Counting the files ...");
    return QString::number(s.files) + " of " + QString::number(s.totalFiles) + " files, " + sizeText(s.bytes) + " of " +
           sizeText(s.totalBytes);
}

// What a cancelled or failed operation did, as the disk has it at its end.
QString outcomeText(int operation, const shell::OperationOutcome& outcome, qint64 totalFiles, qint64 totalBytes)
{
    QString noun = operation == FO_COPY ? "Copy" : operation == FO_MOVE ? "Move" : "Delete";
    QString done = operation == FO_COPY ? "copied" : operation == FO_MOVE ? "moved" : "moved to the Trash";
    QString text = noun + (outcome.cancelled ? " cancelled: " : " failed: ") + QString::number(outcome.files) + " of " +
                   QString::number(totalFiles) + " files (" + sizeText(outcome.bytes) + " of " + sizeText(totalBytes) +
                   ") were " + done;
    if (outcome.copiesKept > 0)
        text +=
            ", and " + QString::number(outcome.copiesKept) + " more were copied whose originals could not be removed";
    return text + "; no file was left half " + (operation == FO_COPY ? "copied." : "done.");
}

// The dialog: title, the counts over the current name, a bar and Cancel; closing it or Esc is
// Cancel too.
class ProgressDialog : public QProgressDialog {
public:
    ProgressDialog(QWidget* owner, int operation) : QProgressDialog(owner)
    {
        setObjectName("FileOperationProgress");
        setWindowTitle(titleOf(operation));
        setWindowModality(Qt::ApplicationModal);
        setAutoClose(false);
        setAutoReset(false);
        // The bar is set directly: QProgressDialog::setValue on a modal dialog processes events.
        bar_ = new QProgressBar(this);
        bar_->setRange(0, 1000);
        setBar(bar_);
        label_ = new QLabel(this);
        label_->setObjectName("Counts");
        label_->setMinimumWidth(360);
        setLabel(label_);
        button_ = new QPushButton("Cancel", this);
        button_->setObjectName("Cancel");
        setCancelButton(button_);
    }
    void Show(const Snapshot& s)
    {
        QString name = label_->fontMetrics().elidedText(vcl::DisplayName(s.current), Qt::ElideMiddle, 360);
        label_->setText(countText(s) + "\n" + name);
        double part = s.totalBytes > 0 ? double(s.bytes) / double(s.totalBytes)
                                       : (s.totalFiles > 0 ? double(s.files) / double(s.totalFiles) : 0.0);
        bar_->setValue(int(part * 1000));
    }

private:
    QProgressBar* bar_;
    QLabel* label_;
    QPushButton* button_;
};

}  // namespace

// Steps: 1. the worker measures every source, then runs the operation over them, its questions
// and errors asked on this thread; 2. this thread paints, holding input back, for half a second;
// 3. still running: the dialog, refreshed ten times a second, until the worker is done (after
// Cancel, input is held back again until it stopped); 4. a cancelled or failed operation says
// what it did.
int DoFileOperations(QWidget* owner, int operation, const QList<QPair<QString, QString>>& jobs)
{
    Progress progress;
    std::atomic<bool> cancel{false};
    // Each job's files and bytes, measured by the worker before it starts.
    std::vector<std::pair<qint64, qint64>> sizes;
    qint64 totalFiles = 0, totalBytes = 0;
    QEventLoop loop;
    // The half second counts from the last box the operation showed, not from its start.
    QTimer delay;
    delay.setSingleShot(true);
    delay.setInterval(kDialogDelayMs);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A box asked for by the worker is shown on this thread; what it throws goes back to the worker.
    auto onThisThread = [&delay](const std::function<void()>& call) {
        std::exception_ptr thrown;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                try {
                    call();
                } catch (...) {
                    thrown = std::current_exception();
                }
                if (delay.isActive())
                    delay.start();
            },
            Qt::BlockingQueuedConnection);
        if (thrown)
            std::rethrow_exception(thrown);
    };
    shell::OperationPrompts prompts{
        [&](const QString& question) {
            bool yes = false;
            onThisThread([&] { yes = vcl::Confirm(question); });
            return yes;
        },
        [&](const QString& message) { onThisThread([&] { vcl::MessageDlg(message, vcl::mtError, {vcl::mbOK}); }); },
        [&](const shell::OperationStep& step) {
            std::lock_guard<std::mutex> guard(progress.lock);
            if (step.job != progress.job) {
                progress.job = step.job;
                progress.filesBefore = progress.files;
                progress.bytesBefore = progress.bytes;
            }
            const auto& size = sizes[size_t(step.job)];
            if (step.done && step.path == jobs[step.job].first) {
                // A source done whole (a rename within a volume), however many files it carries.
                progress.files = std::max(progress.files + 1, progress.filesBefore + size.first);
                progress.bytes = std::max(progress.bytes + step.bytes, progress.bytesBefore + size.second);
            } else if (step.done) {
                ++progress.files;
                progress.bytes += step.bytes;
            } else {
                progress.current = step.path;
            }
            return !cancel;
        }};
    std::exception_ptr failure;
    QFutureWatcher<shell::OperationOutcome> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([&]() -> shell::OperationOutcome {
        try {
            for (const auto& job : jobs) {
                qint64 jobFiles = 0, jobBytes = 0;
                if (operation != FO_RENAME)
                    shell::MeasureTree(job.first, jobFiles, jobBytes);
                sizes.emplace_back(jobFiles, jobBytes);
                totalFiles += jobFiles;
                totalBytes += jobBytes;
            }
            {
                std::lock_guard<std::mutex> guard(progress.lock);
                progress.totalFiles = totalFiles;
                progress.totalBytes = totalBytes;
                progress.measured = true;
            }
            return shell::FileOperations(operation, jobs, prompts);
        } catch (...) {
            failure = std::current_exception();
            return {};
        }
    }));
    delay.start();
    while (!watcher.isFinished() && delay.isActive())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!watcher.isFinished()) {
        ProgressDialog dialog(owner ? owner->window() : nullptr, operation);
        QTimer refresh;
        QObject::connect(&refresh, &QTimer::timeout, &dialog, [&] { dialog.Show(snapshotOf(progress)); });
        // The dialog hides itself on Cancel; the loop starts again holding input back.
        QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&] {
            cancel = true;
            refresh.stop();
            loop.quit();
        });
        refresh.start(kRefreshMs);
        dialog.Show(snapshotOf(progress));
        dialog.show();
        while (!watcher.isFinished())
            loop.exec(cancel ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    }
    watcher.waitForFinished();
    if (failure) {
        vcl::HandleException(failure);
        return 0;
    }
    const shell::OperationOutcome outcome = watcher.result();
    // A failure of the only file says all in its own message.
    if (outcome.cancelled || (outcome.failed && (totalFiles > 1 || outcome.copiesKept > 0)))
        vcl::MessageDlg(outcomeText(operation, outcome, totalFiles, totalBytes), vcl::mtInformation, {vcl::mbOK});
    return outcome.jobsDone;
}
}  // namespace vorn

// File operations off the GUI thread, with a progress dialog and Cancel.
//
// A pooled worker (QtConcurrent::run, its end seen by a QFutureWatcher) runs the shell's
// operation over all the sources; this thread goes on painting and answers the operation's
// questions and error boxes (each one asked on this thread while the worker waits). While it
// runs the user's input goes only to its own boxes, as to a modal window's; after half a second a longer operation
// shows an application-modal QProgressDialog with the files and bytes done, the current name and Cancel, which stops
// the operation between two files. This thread never waits for the worker: the caller goes on in a continuation when
// the watcher says finished. An exception escaping the worker is shown, never rethrown.
#include "explorer/VornFileExplorer26.h"

#include "platform/shell/ShellFileOperation.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/AppServices.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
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

class FileOperationRun;

// The operations asked for while one runs, started in turn; the one running is the first.
std::deque<FileOperationRun*>& runs()
{
    static std::deque<FileOperationRun*> queue;
    return queue;
}

// One operation from its start to its end. It belongs to the application (so it is waited for
// when the application goes), not to its owner, which may go first.
class FileOperationRun : public QObject {
public:
    FileOperationRun(QWidget* owner, int operation, QList<QPair<QString, QString>> jobs, std::function<void(int)> then)
        : QObject(qApp), owner_(owner), hasOwner_(owner != nullptr), operation_(operation), jobs_(std::move(jobs)),
          then_(std::move(then))
    {}
    ~FileOperationRun() override
    {
        // Only when the application goes while the operation runs: stop it, answer a question
        // waiting for its box, and wait for the worker (it uses this object's members). The
        // application is half gone then: its cursor and filters are left alone.
        if (!qApp)
            (void)wait_.release();
        cancel_ = true;
        {
            std::lock_guard<std::mutex> guard(asking_);
            closed_ = true;
            if (question_)
                question_->answer.set_value(false);
            question_.reset();
        }
        if (qApp)
            qApp->removeEventFilter(this);
        watcher_.waitForFinished();
        delete dialog_;
        std::erase(runs(), this);
    }
    void Start();
    bool Started() const { return started_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    // A box the worker waits for: asked on this thread, answered through the promise.
    struct Question {
        std::function<bool()> box;
        std::promise<bool> answer;
    };
    bool Ask(std::function<bool()> box);
    void Answer();
    void ShowDialog();
    void Finish();
    shell::OperationOutcome Work();
    bool Step(const shell::OperationStep& step);

    QPointer<QWidget> owner_;
    bool hasOwner_;
    int operation_;
    QList<QPair<QString, QString>> jobs_;
    std::function<void(int)> then_;
    bool started_ = false;
    std::unique_ptr<vcl::TWaitCursor> wait_;
    Progress progress_;
    std::atomic<bool> cancel_{false};
    // Each job's files and bytes, measured by the worker before it starts.
    std::vector<std::pair<qint64, qint64>> sizes_;
    qint64 totalFiles_ = 0, totalBytes_ = 0;
    std::exception_ptr failure_;
    std::mutex asking_;
    bool closed_ = false;
    std::shared_ptr<Question> question_;
    QTimer delay_;
    QTimer refresh_;
    QPointer<ProgressDialog> dialog_;
    QFutureWatcher<shell::OperationOutcome> watcher_;
};

// Steps: 1. the worker measures every source, then runs the operation over them, its questions
// and errors asked on this thread; 2. this thread goes on, the user's input held back, for half a
// second; 3. still running: the dialog, refreshed ten times a second, until the worker is done
// (after Cancel, input is held back again until it stopped); 4. a cancelled or failed operation
// says what it did, and the caller goes on with the number of sources done.
void FileOperationRun::Start()
{
    started_ = true;
    wait_ = std::make_unique<vcl::TWaitCursor>(vcl::TWaitCursor::Restore::Previous);
    qApp->installEventFilter(this);
    // The half second counts from the last box the operation showed, not from its start.
    delay_.setSingleShot(true);
    delay_.setInterval(kDialogDelayMs);
    connect(&delay_, &QTimer::timeout, this, [this] { vcl::GuardEvent([this] { ShowDialog(); }); });
    connect(&watcher_, &QFutureWatcherBase::finished, this, [this] { vcl::GuardEvent([this] { Finish(); }); });
    watcher_.setFuture(QtConcurrent::run([this] { return Work(); }));
    delay_.start();
}

shell::OperationOutcome FileOperationRun::Work()
{
    try {
        for (const auto& job : jobs_) {
            qint64 jobFiles = 0, jobBytes = 0;
            if (operation_ != FO_RENAME)
                shell::MeasureTree(job.first, jobFiles, jobBytes);
            sizes_.emplace_back(jobFiles, jobBytes);
            totalFiles_ += jobFiles;
            totalBytes_ += jobBytes;
        }
        {
            std::lock_guard<std::mutex> guard(progress_.lock);
            progress_.totalFiles = totalFiles_;
            progress_.totalBytes = totalBytes_;
            progress_.measured = true;
        }
        shell::OperationPrompts prompts{
            [this](const QString& question) { return Ask([question] { return vcl::Confirm(question); }); },
            [this](const QString& message) {
                Ask([message] {
                    vcl::MessageDlg(message, vcl::mtError, {vcl::mbOK});
                    return true;
                });
            },
            [this](const shell::OperationStep& step) { return Step(step); }};
        return shell::FileOperations(operation_, jobs_, prompts);
    } catch (...) {
        failure_ = std::current_exception();
        return {};
    }
}

bool FileOperationRun::Step(const shell::OperationStep& step)
{
    std::lock_guard<std::mutex> guard(progress_.lock);
    if (step.job != progress_.job) {
        progress_.job = step.job;
        progress_.filesBefore = progress_.files;
        progress_.bytesBefore = progress_.bytes;
    }
    const auto& size = sizes_[size_t(step.job)];
    if (step.done && step.path == jobs_[step.job].first) {
        // A source done whole (a rename within a volume), however many files it carries.
        progress_.files = std::max(progress_.files + 1, progress_.filesBefore + size.first);
        progress_.bytes = std::max(progress_.bytes + step.bytes, progress_.bytesBefore + size.second);
    } else if (step.done) {
        ++progress_.files;
        progress_.bytes += step.bytes;
    } else {
        progress_.current = step.path;
    }
    return !cancel_;
}

// On the worker: the box is queued for this thread and the worker waits for its answer; this
// thread spins no loop of its own for it. What the box throws goes back to the worker.
bool FileOperationRun::Ask(std::function<bool()> box)
{
    std::future<bool> answer;
    {
        std::lock_guard<std::mutex> guard(asking_);
        if (closed_)
            return false;
        question_ = std::make_shared<Question>();
        question_->box = std::move(box);
        answer = question_->answer.get_future();
        QMetaObject::invokeMethod(
            this, [this] { Answer(); }, Qt::QueuedConnection);
    }
    return answer.get();
}

void FileOperationRun::Answer()
{
    std::shared_ptr<Question> question;
    {
        std::lock_guard<std::mutex> guard(asking_);
        question = std::move(question_);
    }
    if (!question)
        return;
    const bool counting = delay_.isActive();
    delay_.stop();
    try {
        question->answer.set_value(question->box());
    } catch (...) {
        question->answer.set_exception(std::current_exception());
    }
    if (counting && !watcher_.isFinished())
        delay_.start();
}

void FileOperationRun::ShowDialog()
{
    if (watcher_.isFinished())
        return;
    dialog_ = new ProgressDialog(owner_ ? owner_->window() : nullptr, operation_);
    connect(&refresh_, &QTimer::timeout, dialog_, [this] { dialog_->Show(snapshotOf(progress_)); });
    // The dialog hides itself on Cancel; input is held back until the worker stopped.
    connect(dialog_, &QProgressDialog::canceled, this, [this] {
        cancel_ = true;
        refresh_.stop();
    });
    refresh_.start(kRefreshMs);
    dialog_->Show(snapshotOf(progress_));
    dialog_->show();
}

// The user's input, held back while the operation runs unless it goes to a box the operation
// shows (its dialog, its questions): the operation is modal, as the shell's is.
bool FileOperationRun::eventFilter(QObject* receiver, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: break;
    default: return false;
    }
    if (qobject_cast<QWindow*>(receiver))
        return false;
    QObject* object = receiver;
    while (object && !object->isWidgetType())
        object = object->parent();
    if (!object)
        return true;
    QWidget* modal = QApplication::activeModalWidget();
    auto* widget = static_cast<QWidget*>(object);
    return !(modal && (widget == modal || modal->isAncestorOf(widget)));
}

void FileOperationRun::Finish()
{
    delay_.stop();
    refresh_.stop();
    delete dialog_;
    qApp->removeEventFilter(this);
    int done = 0;
    if (failure_) {
        vcl::HandleException(failure_);
    } else {
        const shell::OperationOutcome outcome = watcher_.result();
        // A failure of the only file says all in its own message.
        if (outcome.cancelled || (outcome.failed && (totalFiles_ > 1 || outcome.copiesKept > 0)))
            vcl::MessageDlg(outcomeText(operation_, outcome, totalFiles_, totalBytes_), vcl::mtInformation,
                            {vcl::mbOK});
        done = outcome.jobsDone;
    }
    wait_.reset();
    runs().pop_front();
    deleteLater();
    if (then_ && (owner_ || !hasOwner_))
        vcl::GuardEvent([&] { then_(done); });
    if (!runs().empty() && !runs().front()->Started())
        runs().front()->Start();
}

}  // namespace

void DoFileOperations(QWidget* owner, int operation, const QList<QPair<QString, QString>>& jobs,
                      std::function<void(int)> then)
{
    runs().push_back(new FileOperationRun(owner, operation, jobs, std::move(then)));
    if (runs().size() == 1)
        runs().front()->Start();
}

bool FileOperationsRunning() { return !runs().empty(); }
}  // namespace vorn

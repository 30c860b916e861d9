// The progress dialog of a print.
#include "grid/ZebGridPrintProgress.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/AppServices.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>

namespace zebgrid {

namespace {

// Row() may be called very often, so it runs the event loop only once this many milliseconds have
// passed.
constexpr int kInputEveryMs = 50;

}  // namespace

PrintProgress::PrintProgress(QWidget* owner, const QString& title, int from, int to, int total)
    : from_(from), total_(total), savedCursor_(vcl::ScreenCursor())
{
    dialog_ = std::make_unique<QProgressDialog>(owner && owner->isVisible() ? owner->window() : nullptr);
    dialog_->setObjectName(QStringLiteral("PrintProgress"));
    dialog_->setWindowTitle(title.isEmpty() ? QStringLiteral("Print") : title);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    // Pages 3 to 5 give 0..3. The floor of 1 avoids a 0..0 range, which Qt shows as a busy
    // indicator.
    dialog_->setRange(0, std::max(1, to - from + 1));
    dialog_->setLabelText(QStringLiteral("Printing page %1 of %2").arg(from).arg(total));
    dialog_->setValue(0);
    dialog_->show();
    // The arrow says that Cancel can still be clicked.
    vcl::SetScreenCursor(vcl::crAppStart);
    sinceInput_.start();
}

PrintProgress::~PrintProgress()
{
    // Nothing may escape a destructor, which also runs while the EAbort from takeInput() unwinds.
    try {
        vcl::SetScreenCursor(savedCursor_);
    } catch (...) {
    }
}

void PrintProgress::Page(int page)
{
    dialog_->setLabelText(QStringLiteral("Printing page %1 of %2").arg(page).arg(total_));
    // Counts the pages finished before this one: with from_ 3, page 5 sets 2.
    dialog_->setValue(page - from_);
    takeInput();
}

void PrintProgress::Row()
{
    if (sinceInput_.elapsed() >= kInputEveryMs)
        takeInput();
}

void PrintProgress::takeInput()
{
    sinceInput_.restart();
    QCoreApplication::processEvents();
    // Checked after the events have run, because a click on Cancel is only registered while they
    // are processed.
    if (dialog_->wasCanceled())
        rtl::Abort();
}

}  // namespace zebgrid

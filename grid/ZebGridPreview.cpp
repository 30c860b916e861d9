// TPagePreview: one page of a grid's print-out in a window.
#include "grid/ZebGridPreview.h"

#include "grid/ZebGrid.h"

#include "platform/vcl/AppServices.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/EventGuard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zebgrid {

namespace {

// Draws a grid's printed page in a dialog and steps through the pages by button or key. The
// current page number is the grid's print-from page, and the label, the paint and the page limits
// read it there. A page change goes to the grid first, then pageChanged refreshes the label and
// queues a paint. Showing the form runs the grid's preview once without a painter, so the first
// paint can use a finished layout. With a null grid the box stays white and paging does nothing.
constexpr int kMargin = 12;

// The paint box: its paint event is the form's PaintBox1Paint.
class PreviewPaintBox : public QWidget {
public:
    PreviewPaintBox(QWidget* parent, TPagePreview* form) : QWidget(parent), form_(form)
    {
        setObjectName(QStringLiteral("PaintBox1"));
        setMinimumSize(200, 200);
    }

protected:
    // The form paints from inside this event because Qt lets a QPainter open on a widget only
    // during that widget's own paint event.
    void paintEvent(QPaintEvent*) override { form_->PaintBox1Paint(); }

private:
    TPagePreview* form_;
};

}  // namespace

TPagePreview::TPagePreview(QWidget* owner, TZebStringGrid* grid) : QDialog(owner), grid_(grid)
{
    setWindowTitle(QStringLiteral("Print preview"));
    setObjectName(QStringLiteral("PagePreview"));
    resize(620, 820);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QHBoxLayout(Panel1);
    Button1 = new QPushButton(QStringLiteral("Prev"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Next"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Label1 = new QLabel(QStringLiteral("Page : 1"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press Prev or Next.
    for (QPushButton* button : {Button1, Button2})
        button->setAutoDefault(false);
    top->addWidget(Button1);
    top->addWidget(Button2);
    top->addSpacing(12);
    top->addWidget(Label1);
    top->addStretch();

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    QPalette white = Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel2->setPalette(white);
    auto* pageArea = new QVBoxLayout(Panel2);
    pageArea->setContentsMargins(0, 0, 0, 0);
    PaintBox1 = new PreviewPaintBox(Panel2, this);
    pageArea->addWidget(PaintBox1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2, 1);

    connect(Button1, &QPushButton::clicked, this, [this] { vcl::GuardEvent([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { vcl::GuardEvent([this] { Button2Click(); }); });
    if (grid_)
        Label1->setText(QStringLiteral("Page : %1").arg(grid_->PrintFromPage()));
}

TPagePreview::~TPagePreview() = default;

void TPagePreview::PaintBox1Paint()
{
    QPainter painter(PaintBox1);
    vcl::TQtCanvas canvas(&painter, PaintBox1->logicalDpiX());
    canvas.Brush().SetColor(vcl::clWhite);
    canvas.FillRect({0, 0, PaintBox1->width(), PaintBox1->height()});
    if (!grid_)
        return;
    const int page = grid_->PrintFromPage();
    try {
        // The paper scaled into the box, with a frame around it.
        const vcl::TRect paper = grid_->PrinterPaperRect();
        // The smaller ratio wins, so the whole paper fits inside the margins. A 524 x 624 box and
        // 1600 x 2400 paper give 500/1600 = 0.3125 and 600/2400 = 0.25; the sheet is then 400 x
        // 600 with its left edge at 62. The max calls prevent a division by zero for empty paper.
        const double scale = std::min(double(PaintBox1->width() - 2 * kMargin) / std::max(1, paper.Right),
                                      double(PaintBox1->height() - 2 * kMargin) / std::max(1, paper.Bottom));
        const int w = std::max(1, int(paper.Right * scale)), h = std::max(1, int(paper.Bottom * scale));
        const vcl::TRect sheet = vcl::Bounds((PaintBox1->width() - w) / 2, kMargin, w, h);
        canvas.Brush().SetColor(vcl::clGray);
        // The shadow goes first, so the white sheet covers all of it but a strip 3 wide at the
        // right and bottom.
        canvas.FillRect({sheet.Left + 3, sheet.Top + 3, sheet.Right + 3, sheet.Bottom + 3});
        canvas.Brush().SetColor(vcl::clWhite);
        canvas.FillRect(sheet);
        canvas.Brush().SetColor(vcl::clBlack);
        // The frame lies one pixel outside the sheet, so the page content does not draw over it.
        canvas.FrameRect({sheet.Left - 1, sheet.Top - 1, sheet.Right + 1, sheet.Bottom + 1});
        canvas.Brush().SetColor(vcl::clWhite);
        preview(canvas, sheet);
    } catch (...) {
        // Shown once per page, after the paint (a message box inside it would paint again).
        if (reportedPage_ != page) {
            // Only the last failing page is remembered: repainting it stays quiet, but failing on
            // another page and then coming back reports it again.
            reportedPage_ = page;
            // The exception_ptr keeps the exception alive after the catch block ends, and having
            // the form as context drops the call if the form is destroyed first.
            QTimer::singleShot(0, this, [error = std::current_exception()] { vcl::HandleException(error); });
        }
    }
}

// Both the measuring run and the paint come through here, so they use the same header size.
// Callers must have checked grid_ for null.
void TPagePreview::preview(vcl::TCanvas& canvas, const vcl::TRect& sheet)
{
    grid_->PrintSettings().SetHeaderSize(150);
    grid_->PrintPreview(canvas, sheet);
}

void TPagePreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!grid_)
        return;
    // Before the window appears: the pages are laid out (and kept) under a busy cursor, and
    // no page is drawn (page 0), so the first paint draws one page at once.
    vcl::TWaitCursor wait(vcl::TWaitCursor::Restore::Previous);
    // Saved because choosing page 0 below changes the grid's page range.
    const int from = grid_->PrintFromPage(), to = grid_->PrintToPage();
    try {
        grid_->SetPreviewPage(0);
        // Uses the same DPI as PaintBox1Paint, so measurements match those of the real paint.
        vcl::TQtCanvas measuring(static_cast<QPainter*>(nullptr), PaintBox1->logicalDpiX());
        preview(measuring, {0, 0, PaintBox1->width(), PaintBox1->height()});
    } catch (...) {
        // The paint lays out again and reports what failed.
    }
    // Placed after the catch so that the range is restored even when the layout fails.
    grid_->SetPrintFromPage(from);
    grid_->SetPrintToPage(to);
}

void TPagePreview::pageChanged()
{
    Label1->setText(QStringLiteral("Page : %1").arg(grid_->PrintFromPage()));
    PaintBox1->update();
}

void TPagePreview::Button1Click()
{
    if (!grid_ || grid_->PrintFromPage() <= 1)
        return;
    grid_->SetPreviewPage(grid_->PrintFromPage() - 1);
    pageChanged();
}

void TPagePreview::Button2Click()
{
    // An empty print-out stops here too, since page 1 is not below a count of 0.
    if (!grid_ || grid_->PrintFromPage() >= grid_->PrintPageCount())
        return;
    grid_->SetPreviewPage(grid_->PrintFromPage() + 1);
    pageChanged();
}

void TPagePreview::keyPressEvent(QKeyEvent* event)
{
    vcl::GuardEvent([&] {
        switch (event->key()) {
        case Qt::Key_PageUp: Button1Click(); break;
        case Qt::Key_PageDown: Button2Click(); break;
        case Qt::Key_Home:
            if (grid_) {
                grid_->SetPreviewPage(1);
                pageChanged();
            }
            break;
        case Qt::Key_End:
            if (grid_) {
                // With a page count of 0, End goes to page 1 instead of page 0, which draws
                // nothing.
                grid_->SetPreviewPage(std::max(1, grid_->PrintPageCount()));
                pageChanged();
            }
            break;
        // Other keys keep the dialog's own handling, such as Escape closing the form.
        default: QDialog::keyPressEvent(event); break;
        }
    });
}

}  // namespace zebgrid

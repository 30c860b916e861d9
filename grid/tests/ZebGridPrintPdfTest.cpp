// Printing through the program's printer into PDF files, read back with poppler's pdftotext.
#include "grid/testsupport/ZebGridTestSupport.h"
#include "grid/testsupport/ZebGridPrintRows.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/Printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <map>
#include <set>

using namespace zebtest;

namespace {

// The text of each page of a PDF file (pdftotext ends every page with a form feed).
QStringList PdfPages(const QString& file)
{
    // Runs the tool synchronously with "-" as its output file, so the text arrives on standard
    // output. A run that exceeds two minutes or exits with an error yields an empty list, which
    // the page count checks in the tests then reject.
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\f'));
    // The text "A\fB\f" splits into "A", "B" and an empty tail, and this drops the tail. One entry
    // at most is removed, so a blank page before the tail still counts as a page.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Whole words are compared because a plain substring search for "R1C1" would also succeed on
// "R1C10" or "R1C11".
std::set<QString> Words(const QString& text)
{
    std::set<QString> words;
    for (const QString& w : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        words.insert(w);
    return words;
}

class PdfPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here keeps the test body from running, but TearDown still runs.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("grid.pdf"));
        vcl::Printer().SetOutputFileName(file);
    }
    // The printer is not owned by the fixture, so the path into the temporary directory is taken
    // out of it before the directory goes away.
    void TearDown() override { vcl::Printer().SetOutputFileName(QString()); }

    void Fill(int cols, int rows) { FillPrintRows(grid, cols, rows); }

    // The page each row was printed on, as the engine saw it.
    void TrackRows()
    {
        // Both values are shared with the callbacks stored in the grid, so they outlive this call.
        // Each call starts a fresh map, which keeps rows of an earlier print out of the next one's
        // results.
        auto rowPage = std::make_shared<std::map<int, int>>();
        auto page = std::make_shared<int>(0);
        grid.OnPrintPage = [page](QObject*, vcl::TCanvas&, int number, int, int) { *page = number; };
        grid.OnPrintNewPage = [this, page, rowPage](QObject*, int next, bool&) {
            // The callback names the row that comes next, so the row just finished is next - 1:
            // with next at 5 on page 2, row 4 is noted for page 2. Page 0 means that no page has
            // begun, next at 1 would note header row 0, and the column test limits the record to
            // sheets that start at the first column.
            if (*page > 0 && grid.PrintedFirstCol() == 0 && next > 1)
                (*rowPage)[next - 1] = *page;
        };
        rowPages_ = rowPage;
    }

public:
    QTemporaryDir dir;
    QString file;
    TestGrid grid;
    std::shared_ptr<std::map<int, int>> rowPages_;
};

}  // namespace

TEST_F(PdfPrintTest, EveryCellOnItsPageOfTwoThousandRows)
{
    Fill(12, 2000);
    SetPrintLook(grid.PrintSettings(), QStringLiteral("Two thousand rows"));
    int counted = 0;
    // The range arrives preset to the whole document, and leaving both references untouched prints
    // all of it.
    grid.OnPrintStart = [&](QObject*, int pages, int& from, int& to) {
        counted = pages;
        EXPECT_EQ(from, 1);
        EXPECT_EQ(to, pages);
    };
    TrackRows();
    grid.Print();
    const QStringList pages = PdfPages(file);
    ASSERT_GT(counted, 10);
    ASSERT_EQ(pages.size(), counted) << "the PDF has the pages the count said";
    // The map is keyed by row, so its size counts distinct rows: a row left out of the print makes
    // it smaller than 2000.
    ASSERT_EQ(int(rowPages_->size()), 2000);
    std::vector<std::set<QString>> words;
    for (const QString& page : pages)
        words.push_back(Words(page));
    for (const auto& [row, page] : *rowPages_) {
        ASSERT_GE(page, 1);
        ASSERT_LE(page, counted);
        // Page numbers start at 1 and the vector at 0, so page 7 is found in words[6].
        const std::set<QString>& on = words[std::size_t(page) - 1];
        for (int c = 0; c < 12; ++c)
            ASSERT_TRUE(on.count(QStringLiteral("R%1C%2").arg(row).arg(c))) << row << "," << c << " on page " << page;
    }
    for (int p = 0; p < counted; ++p) {
        EXPECT_TRUE(words[std::size_t(p)].count(QStringLiteral("Column0")))
            << "the header row repeats on page " << p + 1;
        // The raw page text is searched here because these strings contain spaces, and Words would
        // have split them.
        EXPECT_TRUE(pages[p].contains(QStringLiteral("page %1/%2").arg(p + 1).arg(counted)));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Two thousand rows")));
    }
}

TEST_F(PdfPrintTest, PrintStartChoosesTheRange)
{
    Fill(2, 400);
    struct Case {
        int from, to;
        int sheets;  // -1: nothing printed
    };
    // The first two ranges are empty, one with both ends at zero and one with its end before its
    // start. For the others the sheet count is to - from + 1, so 3..4 gives two sheets.
    const Case cases[] = {{0, 0, -1}, {3, 2, -1}, {1, 2, 2}, {3, 4, 2}, {2, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
        // Without this, a file from the previous case would make the check for an unprinted range
        // fail.
        QFile::remove(file);
        int total = 0;
        grid.OnPrintStart = [&](QObject*, int pages, int& from, int& to) {
            total = pages;
            from = c.from;
            to = c.to;
        };
        TrackRows();
        grid.Print();
        // Five pages guarantee that the highest page asked for, 4, exists and that every range
        // leaves something out.
        ASSERT_GE(total, 5);
        if (c.sheets < 0) {
            EXPECT_FALSE(QFile::exists(file));
            continue;
        }
        // The count is the last page's number and not the number of sheets: the range 3..4 gives 4
        // here but two sheets in the file.
        EXPECT_EQ(grid.PrintPageCount(), c.to);
        const QStringList pages = PdfPages(file);
        ASSERT_EQ(pages.size(), c.sheets);
        // The first sheet carries the range's first page: no empty sheet before it.
        int firstRow = 0;
        // Finds the lowest row noted for the first page of the range. Rows start at 1, so 0 can
        // stand for none found.
        for (const auto& [row, page] : *rowPages_)
            if (page == c.from && (firstRow == 0 || row < firstRow))
                firstRow = row;
        ASSERT_GT(firstRow, 0);
        EXPECT_TRUE(Words(pages[0]).count(QStringLiteral("R%1C0").arg(firstRow)));
    }
}

TEST_F(PdfPrintTest, AnExceptionAbortsTheJobAndLeavesTheGridAsItWas)
{
    Fill(2, 400);
    grid.OnPrintPage = [&](QObject*, vcl::TCanvas&, int page, int, int) {
        EXPECT_NE(grid.PrintFontHeight(10), 0);
        if (page == 2)
            throw EZebGridError("out of paper");
    };
    EXPECT_THROW(grid.Print(), EZebGridError);
    EXPECT_FALSE(vcl::Printer().Printing());
    EXPECT_DOUBLE_EQ(grid.PrintScale(), 1.0);
    // The next print runs as usual.
    grid.OnPrintPage = nullptr;
    // The throwing handler has to be cleared first, or this print would end at page 2 as well.
    grid.Print();
    EXPECT_GE(PdfPages(file).size(), 5);
}

namespace {

// Looks through the top-level windows because the tests hold no pointer to the dialog. Null means
// that none is visible, which the cancel test expects once a print is over.
QProgressDialog* ShownProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// A click on a button as the window system queues it: taken when the program takes input.
void QueueClick(QPushButton* button)
{
    QWindow* window = button->window()->windowHandle();
    const QPoint at = button->rect().center();
    // The event needs the position both relative to the window and on the screen, so the button's
    // centre is mapped twice.
    const QPointF local = button->mapTo(button->window(), at), global = button->mapToGlobal(at);
    using Queue = QWindowSystemInterface;
    // Asynchronous delivery puts the event in a queue and returns at once, so the click is not
    // handled inside the print callback that calls this. The press reports the left button as
    // held, the release reports none.
    Queue::handleMouseEvent<Queue::AsynchronousDelivery>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                         QEvent::MouseButtonPress);
    Queue::handleMouseEvent<Queue::AsynchronousDelivery>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                         QEvent::MouseButtonRelease);
}

}  // namespace

// Cancel clicked in the progress dialog while the pages go out: the print ends there, nothing
// is printed, an earlier file of the name is left as it was, and the caller learns it through
// EAbort. The next print runs as usual.
TEST_F(PdfPrintTest, CancelInTheProgressDialogThrowsThePrintAway)
{
    vcl::RecordingAppServices services;
    // Declared after the services it installs, so it is destroyed before them.
    vcl::ScopedAppServices scope(services);
    Fill(2, 400);
    grid.PrintSettings().SetJobName(QStringLiteral("Liste Größe"));
    {
        // The inner block closes the file, which flushes its content to disk before the print
        // starts.
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    int total = 0, lastPage = 0;
    QStringList labels;
    QString title;
    vcl::TCursor cursor = vcl::crDefault;
    grid.OnPrintStart = [&](QObject*, int pages, int&, int&) { total = pages; };
    grid.OnPrintPage = [&](QObject*, vcl::TCanvas&, int page, int, int) {
        lastPage = page;
        QProgressDialog* progress = ShownProgress();
        // A failed ASSERT returns from this callback alone, and the print itself carries on.
        ASSERT_NE(progress, nullptr) << "a dialog shows the print's progress";
        // The texts are copied while the dialog is up, since it is gone by the time they are
        // compared. One label is added per page, so labels[2] belongs to page 3.
        labels << progress->labelText();
        title = progress->windowTitle();
        cursor = vcl::ScreenCursor();
        if (page == 3) {
            auto* cancel = progress->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            QueueClick(cancel);
        }
    };
    EXPECT_THROW(grid.Print(), rtl::EAbort);
    ASSERT_GT(total, 5);
    EXPECT_GE(lastPage, 3);
    // The click is queued during page 3 and takes effect when input is next processed, which may
    // be after page 4 has begun.
    EXPECT_LE(lastPage, 4) << "the print stops at the next row or page";
    ASSERT_GE(labels.size(), 3);
    EXPECT_EQ(labels[2], QStringLiteral("Printing page 3 of %1").arg(total));
    EXPECT_EQ(title, QStringLiteral("Liste Größe"));
    EXPECT_EQ(cursor, vcl::crAppStart);
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
    EXPECT_EQ(ShownProgress(), nullptr);
    EXPECT_FALSE(vcl::Printer().Printing());
    EXPECT_TRUE(vcl::Printer().Aborted());
    EXPECT_DOUBLE_EQ(grid.PrintScale(), 1.0);
    // No half document: the earlier file as it was, and nothing beside it.
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
    // Hidden files are listed too, so a leftover temporary file would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("grid.pdf")});

    grid.OnPrintPage = nullptr;
    grid.Print();
    // The full page count shows that the earlier content was replaced by a complete document.
    EXPECT_EQ(PdfPages(file).size(), total);
    EXPECT_EQ(ShownProgress(), nullptr);
}

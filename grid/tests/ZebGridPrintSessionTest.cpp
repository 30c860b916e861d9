// A user's printing session with real keys and clicks: previewing an empty grid and a grid of
// 2 000 rows page by page, a page whose drawing fails, cancelling a print and printing to PDF.
#include "grid/testsupport/ZebGridTestSupport.h"

#include "grid/ZebGridPreview.h"

#include "platform/vcl/AppServices.h"
#include "platform/vcl/Printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <optional>

using namespace zebtest;

namespace {

struct PreviewSession {
    explicit PreviewSession(TZebStringGrid& grid) : form(nullptr, &grid)
    {
        grid.SetPreviewPage(1);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
    }
    QString Label() const { return form.Label1->text(); }
    void Click(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void Key(Qt::Key key)
    {
        QTest::keyClick(&form, key);
        QCoreApplication::processEvents();
    }
    TPagePreview form;
};

}  // namespace

TEST(PrintSession, PreviewPagingPrintingAndCancelling)
{
    vcl::RecordingAppServices services;
    vcl::ScopedAppServices scope(services);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("Prüfung 東京.pdf"));
    vcl::Printer().SetOutputFileName(pdf);

    TestGrid grid;
    // An empty grid: one empty page, and neither button moves.
    grid.SetRowCount(1);
    grid.SetColCount(1);
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    {
        PreviewSession s(grid);
        EXPECT_EQ(grid.PrintPageCount(), 1);
        s.Click(s.form.Button2);
        s.Key(Qt::Key_PageDown);
        EXPECT_EQ(s.Label(), QStringLiteral("Page : 1"));
        s.Click(s.form.Button1);
        EXPECT_EQ(s.Label(), QStringLiteral("Page : 1"));
        s.Key(Qt::Key_Escape);
        EXPECT_FALSE(s.form.isVisible());
    }

    // 2 000 rows of odd texts.
    grid.SetColCount(6);
    grid.SetRowCount(2001);
    grid.SetFixedRows(1);
    for (int c = 0; c < 6; ++c) {
        grid.SetCells(c, 0, QStringLiteral("Spalte %1 ä").arg(c));
        for (int r = 1; r <= 2000; ++r)
            grid.SetCells(c, r, QStringLiteral("%1·%2 東").arg(r).arg(c));
    }
    grid.PrintSettings().SetRepeatFixedRows(true);
    grid.PrintSettings().SetPageNr(ppBottomCenter);
    {
        PreviewSession s(grid);
        const int pages = grid.PrintPageCount();
        ASSERT_GT(pages, 5);
        s.Click(s.form.Button2);
        EXPECT_EQ(s.Label(), QStringLiteral("Page : 2"));
        s.Key(Qt::Key_PageDown);
        EXPECT_EQ(s.Label(), QStringLiteral("Page : 3"));
        s.Click(s.form.Button1);
        s.Key(Qt::Key_PageUp);
        s.Key(Qt::Key_PageUp);
        EXPECT_EQ(s.Label(), QStringLiteral("Page : 1"));
        s.Key(Qt::Key_End);
        EXPECT_EQ(s.Label(), QStringLiteral("Page : %1").arg(pages));
        s.Click(s.form.Button2);  // no page after the last
        EXPECT_EQ(s.Label(), QStringLiteral("Page : %1").arg(pages));
        // The window grows: the same pages, drawn larger.
        s.form.resize(900, 1100);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.PrintPageCount(), pages);
        s.Key(Qt::Key_Home);
        EXPECT_EQ(s.Label(), QStringLiteral("Page : 1"));

        // A page that cannot be drawn is reported once, however often it is painted.
        grid.OnPrintPage = [](QObject*, vcl::TCanvas&, int page, int, int) {
            if (page == 2)
                throw EZebGridError("The page cannot be drawn");
        };
        s.Click(s.form.Button2);
        s.form.PaintBox1->repaint();
        s.form.PaintBox1->repaint();
        QTest::qWait(20);
        EXPECT_EQ(services.Messages(), QStringList{QStringLiteral("The page cannot be drawn.")});
        grid.OnPrintPage = nullptr;
        QTest::mouseClick(s.form.Button1, Qt::LeftButton);
        EXPECT_EQ(s.Label(), QStringLiteral("Page : 1"));
        s.form.close();
    }

    // Cancelling the print prints nothing; then the whole grid goes into the PDF file.
    int offered = 0;
    grid.OnPrintStart = [&](QObject*, int pages, int& from, int& to) {
        offered = pages;
        from = to = 0;
    };
    grid.Print();
    EXPECT_GT(offered, 5);
    EXPECT_FALSE(QFile::exists(pdf));
    grid.OnPrintStart = nullptr;
    grid.Print();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(grid.PrintPageCount(), offered);
    vcl::Printer().SetOutputFileName(QString());
}

// Opening the preview of a long grid: a busy cursor at once while the pages are laid out,
// before the window appears; then the window shows its first page.
TEST(PrintSession, ThePreviewLaysOutUnderABusyCursorBeforeItsWindowAppears)
{
    vcl::RecordingAppServices services;
    vcl::ScopedAppServices scope(services);
    TestGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(3000);
    FillNamed(grid);
    std::optional<vcl::TCursor> cursor;
    bool onScreen = false;
    TPagePreview* shown = nullptr;
    grid.OnPrintNewPage = [&](QObject*, int, bool&) {
        if (cursor)
            return;  // the first row laid out
        cursor = vcl::ScreenCursor();
        onScreen = shown && shown->windowHandle() && shown->windowHandle()->isExposed();
    };
    grid.SetPreviewPage(1);
    TPagePreview form(nullptr, &grid);
    shown = &form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.PaintBox1->repaint();
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(*cursor, vcl::crHourGlass);
    EXPECT_FALSE(onScreen) << "laid out before the window appears";
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
    EXPECT_GT(grid.PrintPageCount(), 10);
    EXPECT_EQ(grid.PrintFromPage(), 1);
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Page : 1"));
}

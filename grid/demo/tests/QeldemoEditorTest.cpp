// Qeldemo's editors under input delivered as the window system delivers it: with the editor
// open on a car, a click on a header or the "Full sort" button keeps every record whole; the
// editor follows its cell; editors opened by a click show the cell's colour and their whole text.
#include "grid/demo/tests/QeldemoFixture.h"

#include "grid/ZebGridEditors.h"
#include "grid/testsupport/ComboInk.h"

#include "platform/testsupport/QtPrinters.h"
#include "platform/testsupport/QueuedInput.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

using namespace qeldemotest;

namespace {

// Every record as its cells over the data columns (the fixed numbering column left out), sorted.
QStringList Records(const TZebStringGrid& g)
{
    QStringList records;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < g.RealColCount(); ++c)
            cells << g.Cells(c, r);
        records << cells.join(" | ");
    }
    records.sort();
    return records;
}

vcl::TGridCoord Find(const TZebStringGrid& g, const QString& text)
{
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            if (g.Cells(g.ColToReal(c), r) == text)
                return {c, r};
    ADD_FAILURE() << "no cell reads " << text.toStdString();
    return {-1, -1};
}

QPoint Middle(const TZebStringGrid& g, vcl::TGridCoord cell)
{
    const vcl::TRect r = g.CellRect(cell.X, cell.Y);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

using QeldemoEditor = DemoFixture;

TEST_F(QeldemoEditor, AnOpenEditorAndASortByHeaderOrButtonKeepEveryRecord)
{
    auto demo = start();
    TZebStringGrid& g = *demo->ZebStringGrid1;
    const QStringList before = Records(g);
    ASSERT_GT(before.size(), 5);
    struct Case {
        const char* name;
        bool typed;
        std::function<void()> sort;
    };
    const Case cases[] = {
        {"Cylinders header", false, [&] { testsupport::queueClick(g.viewport(), Middle(g, Find(g, "Cylinders"))); }},
        {"Full sort", false,
         [&] {
             QPushButton* full = demo->Button6;
             testsupport::queueClick(full, full->rect().center());
         }},
        {"Cylinders header after typing", true,
         [&] { testsupport::queueClick(g.viewport(), Middle(g, Find(g, "Cylinders"))); }},
    };
    QStringList expected = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vcl::TGridCoord porsche = Find(g, "Porsche");
        testsupport::queueClick(g.viewport(), Middle(g, porsche));
        testsupport::takeQueuedInput();
        ASSERT_TRUE(g.InplaceEditor() && g.InplaceEditor()->isVisible()) << "the click opens the editor";
        if (c.typed) {
            testsupport::queueKey(&g, Qt::Key_End);
            testsupport::queueKey(&g, Qt::Key_S, Qt::NoModifier, "s");
            testsupport::takeQueuedInput();
            // The record as the typing left it.
            expected = Records(g);
            ASSERT_NE(expected, before) << "nothing was typed";
        }
        c.sort();
        testsupport::takeQueuedInput();
        QTest::qWait(20);
        EXPECT_EQ(Records(g), expected);
    }
    EXPECT_TRUE(boxes.Messages().isEmpty()) << boxes.Messages().join('\n').toStdString();
}

// "Multiline" off makes every row lower while the editor is open on "Astra" and the check box
// has the focus: the editor follows its cell.
TEST_F(QeldemoEditor, TheEditorFollowsItsCellWhenMultilineIsToggled)
{
    auto demo = start();
    TZebStringGrid& g = *demo->ZebStringGrid1;
    for (bool multiline : {false, true}) {
        SCOPED_TRACE(multiline ? "Multiline on" : "Multiline off");
        testsupport::queueClick(g.viewport(), Middle(g, Find(g, "Astra")));
        testsupport::takeQueuedInput();
        QWidget* editor = g.InplaceEditor();
        ASSERT_TRUE(editor && editor->isVisible());
        testsupport::queueClick(demo->multiline, QPoint(8, demo->multiline->height() / 2));
        testsupport::takeQueuedInput();
        ASSERT_EQ(demo->multiline->isChecked(), multiline);
        ASSERT_EQ(g.RowHeights(g.Row()), multiline ? 28 : 16);
        const vcl::TRect cell = g.CellRect(g.Col(), g.Row());
        if (editor->isVisible()) {
            EXPECT_EQ(editor->geometry(), QRect(cell.Left, cell.Top, cell.Width(), cell.Height()));
        }
    }
}

// The editors as a user meets them, opened by clicks the window system delivers: a yellow car
// opens the text editor in yellow; on the controls page the pick list over "Lamborghini" and
// the date editor over its date each show their whole text.
TEST_F(QeldemoEditor, EditorsOpenedByAClickShowTheCellColourAndTheirWholeText)
{
    auto demo = start();
    TZebStringGrid& g = *demo->ZebStringGrid1;
    testsupport::queueClick(g.viewport(), Middle(g, Find(g, "Porsche")));
    testsupport::takeQueuedInput();
    ASSERT_TRUE(g.InplaceEditor() && g.InplaceEditor()->isVisible());
    EXPECT_EQ(g.InplaceEditor()->palette().color(QPalette::Base), vcl::ColorToQColor(vcl::clYellow));

    QTabBar* tabs = demo->PageControl1->tabBar();
    testsupport::queueClick(tabs, tabs->tabRect(demo->PageControl1->indexOf(demo->TabSheet3)).center());
    testsupport::takeQueuedInput();
    ASSERT_TRUE(demo->TabSheet3->isVisible());
    TZebStringGrid& e = *demo->editgrid;
    const vcl::TGridCoord lamborghini = Find(e, "Lamborghini");
    testsupport::queueClick(e.viewport(), Middle(e, lamborghini));
    testsupport::takeQueuedInput();
    zebgrid::TGridCombo* combo = e.ComboEditor();
    ASSERT_TRUE(combo && combo->isVisible()) << "the click opens the pick list";
    EXPECT_EQ(combo->currentText(), "Lamborghini");
    EXPECT_GE(zebtest::ComboTextInk(*combo), zebtest::WholeTextInk(*combo, "Lamborghini"));

    testsupport::queueClick(e.viewport(), Middle(e, {4, lamborghini.Y}));
    testsupport::takeQueuedInput();
    QDateTimeEdit* date = e.GetDateEditor();
    ASSERT_TRUE(date && date->isVisible()) << "the click opens the date editor";
    QLineEdit* line = date->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().contains("1990")) << line->text().toStdString();
    // The line edit's margins (2 on each side) and the caret beside the text.
    EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->text()) + 5) << line->text().toStdString();
    EXPECT_TRUE(boxes.Messages().isEmpty()) << boxes.Messages().join('\n').toStdString();
}

}  // namespace

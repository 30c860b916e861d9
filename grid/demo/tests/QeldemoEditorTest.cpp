// Qeldemo's grid with its editor open while the rows move under real input: a click on a car,
// then a click on a header or the "Full sort" button, each delivered as the window system
// delivers it. Every record must come through whole.
#include "grid/demo/tests/QeldemoFixture.h"

#include "platform/testsupport/QtPrinters.h"
#include "platform/testsupport/QueuedInput.h"

#include <QCheckBox>
#include <QPushButton>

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

}  // namespace

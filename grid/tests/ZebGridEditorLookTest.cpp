// What the editors look like when opened by input as the window system delivers it: the cell's
// colour reaches the text editor whatever the path, and each editor shows its whole text.
#include "grid/testsupport/ZebGridEditTestSupport.h"

#include "grid/ZebGridEditors.h"
#include "grid/testsupport/ComboInk.h"

#include "platform/testsupport/QueuedInput.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include <functional>

using namespace edittest;

namespace {

struct EditorLook : EditGrid {
    TEditorType kind = etText;
    void SetUp() override
    {
        EditGrid::SetUp();
        grid->OnGetCellColor = [](QObject*, int row, int col, vcl::TGridDrawState, vcl::TBrush& brush, vcl::TFont&) {
            if (row == 3 && col == 2)
                brush.SetColor(vcl::clYellow);
        };
        grid->OnGetEditorType = [this](QObject*, int, int, TEditorType& editor) { editor = kind; };
    }
    // The grid outlives this part of the fixture: its handlers go first.
    void TearDown() override
    {
        grid->OnGetEditorType = nullptr;
        grid->OnGetCellColor = nullptr;
        EditGrid::TearDown();
    }
    QPoint middle(int col, int row) const
    {
        const vcl::TRect r = grid->CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
};

// The same yellow cell opened by a click and by F2, sent at once (QTest) or queued as the
// window system queues input; the editor comes up in the cell's colour every time.
TEST_F(EditorLook, TheCellColourReachesTheEditorWhateverTheInputPath)
{
    struct Path {
        const char* name;
        std::function<void(EditorLook&)> open;
        bool alwaysShownOnly = false;  // the editor opens without the focus only then
    };
    const Path paths[] = {
        {"QTest click",
         [](EditorLook& t) { QTest::mouseClick(t.grid->viewport(), Qt::LeftButton, {}, t.middle(2, 3)); }},
        {"queued click",
         [](EditorLook& t) {
             testsupport::queueClick(t.grid->viewport(), t.middle(2, 3));
             testsupport::takeQueuedInput();
         }},
        {"QTest F2", [](EditorLook& t) { QTest::keyClick(t.grid, Qt::Key_F2); }},
        {"queued F2",
         [](EditorLook& t) {
             testsupport::queueKey(t.grid, Qt::Key_F2);
             testsupport::takeQueuedInput();
         }},
        // The editor opens without the focus: another control holds it.
        {"cursor moved by code, focus elsewhere",
         [](EditorLook& t) {
             t.other->setFocus();
             QApplication::processEvents();
             t.grid->SetRow(2);
             t.grid->SetRow(3);
             t.grid->SetEditorMode(true);
         },
         true},
    };
    for (const Path& path : paths) {
        for (bool alwaysShow : {false, true}) {
            if (path.alwaysShownOnly && !alwaysShow)
                continue;
            SCOPED_TRACE(std::string(path.name) + (alwaysShow ? ", always shown" : ""));
            // The cursor waits on the cell: one click opens the editor there.
            grid->SetEditorMode(false);
            grid->SetRow(3);
            grid->SetCol(2);
            vcl::TGridOptions options = grid->Options();
            if (alwaysShow)
                options.Include(vcl::goAlwaysShowEditor);
            else
                options.Exclude(vcl::goAlwaysShowEditor);
            grid->SetOptions(options);
            grid->setFocus();
            QApplication::processEvents();
            path.open(*this);
            ASSERT_TRUE(editorOpen());
            QApplication::processEvents();
            EXPECT_EQ(editor()->palette().color(QPalette::Base), vcl::ColorToQColor(vcl::clYellow));
            EXPECT_EQ(editor()->geometry().topLeft(), QPoint(grid->CellRect(2, 3).Left, grid->CellRect(2, 3).Top));
        }
    }
}

// A date in a narrow column and a pick list whose items are longer than the column: the
// control and the list's items are read whole.
TEST_F(EditorLook, EachEditorShowsItsWholeText)
{
    grid->SetColWidths(1, 30);
    grid->AddEditorListItem("BMW");
    grid->AddEditorListItem("Lamborghini");
    grid->Navigation().SetAutoComboDropSize(true);
    for (TEditorType k : {etDate, etDateUpDown, etDropDownList}) {
        SCOPED_TRACE(int(k));
        kind = k;
        grid->SetCells(1, 2, k == etDropDownList ? "Lamborghini" : "15/06/1995");
        grid->SetRow(2);
        grid->SetCol(1);
        testsupport::queueKey(grid, Qt::Key_F2);
        testsupport::takeQueuedInput();
        ASSERT_TRUE(grid->EditorControlShown());
        if (k == etDropDownList) {
            TGridCombo* combo = grid->ComboEditor();
            ASSERT_EQ(combo->currentText(), "Lamborghini");
            // The closed list shows its item whole, and so do the items of the open one.
            EXPECT_GE(zebtest::ComboTextInk(*combo), zebtest::WholeTextInk(*combo, combo->currentText()))
                << "a combo " << combo->width() << " wide";
            QAbstractItemView* list = combo->view();
            combo->showPopup();
            QApplication::processEvents();
            const int widest = list->sizeHintForColumn(0);
            EXPECT_GE(list->viewport()->width(), widest);
            combo->hidePopup();
        } else {
            QLineEdit* line = grid->GetDateEditor()->findChild<QLineEdit*>();
            ASSERT_NE(line, nullptr);
            const QString text = line->text();
            EXPECT_TRUE(text.contains("1995")) << text.toStdString();
            // The line edit's own margins (2 on each side) and the caret beside the text.
            EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(text) + 5) << text.toStdString();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

}  // namespace

// The grid's life cycle and shared queries: fixed and editable cells, the column-width file,
// stretching, update counting and the form-resize chain.
#include "grid/testsupport/ZebGridTestSupport.h"

#include "grid/ZebRichEdit.h"

#include "platform/testsupport/TempDir.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Forms.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

using namespace zebgrid;

namespace {

using namespace zebtest;

// Footer rows and right fixed columns are settled before the handler is asked, so the call counter
// is still 0 after the first two checks. Only a cell outside those areas reaches OnIsFixedCell.
TEST_F(GridTest, FooterRowsAndRightFixedColumnsAreFixedWithoutAsking)
{
    TestGrid grid;
    grid.SetColCount(6);
    grid.SetRowCount(6);
    grid.SetFixedFooters(1);
    grid.SetFixedRightCols(1);
    grid.HideColumn(2);  // display 2 is real 3 from here on
    int asked = 0;
    int askedCol = -1;
    // While this is empty the handler leaves isfixed as it came in, so one handler serves both the
    // default answer and the override.
    std::optional<bool> answer;
    grid.OnIsFixedCell = [&](QObject*, int, int col, bool& isfixed) {
        ++asked;
        askedCol = col;
        EXPECT_FALSE(isfixed);
        if (answer)
            isfixed = *answer;
    };
    // Five columns and six rows remain: the footer is row 5, the right fixed column display 4.
    EXPECT_TRUE(grid.IsFixedCell(1, 5));
    EXPECT_TRUE(grid.IsFixedCell(4, 1));
    EXPECT_EQ(asked, 0);
    // With real column 2 hidden, display columns 0 to 4 stand for real 0, 1, 3, 4 and 5. The
    // caller passes display 2 and the handler is told 3.
    EXPECT_FALSE(grid.IsFixedCell(2, 2));  // handler leaves the start value
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(askedCol, 3);  // the handler hears the real column
    answer = true;
    EXPECT_TRUE(grid.IsFixedCell(2, 2));
    // Without a handler the same cell is not fixed again, so the earlier true was asked for afresh
    // and not remembered.
    grid.OnIsFixedCell = nullptr;
    EXPECT_FALSE(grid.IsFixedCell(2, 2));
}

TEST_F(GridTest, CanChangeCellCombinesBothAnswers)
{
    // canEdit and isFixed count only when the matching Assigned flag is set; otherwise no handler
    // is installed. The result is false as soon as the edit handler says no or the fixed handler
    // says yes, and true in the remaining rows, also with no handler at all.
    struct Case {
        bool canEditAssigned;
        bool canEdit;
        bool isFixedAssigned;
        bool isFixed;
        bool result;
    } cases[] = {
        {false, false, false, false, true}, {true, true, false, false, true},  {true, false, false, false, false},
        {false, false, true, false, true},  {false, false, true, true, false}, {true, true, true, false, true},
        {true, true, true, true, false},    {true, false, true, false, false}, {true, false, true, true, false},
    };
    for (const Case& c : cases) {
        TestGrid grid;
        // With real column 1 hidden, display column 1 is real column 2, which makes a mix-up of
        // the two numberings visible in the handlers.
        grid.HideColumn(1);
        int canEditCol = -1, isFixedCol = -1;
        if (c.canEditAssigned)
            grid.OnCanEditCell = [&](QObject*, int, int col, bool& canedit) {
                // The two flags start at opposite values, canedit at true and isfixed at false, so
                // a handler that changes nothing leaves the cell open to change.
                EXPECT_TRUE(canedit);
                canEditCol = col;
                canedit = c.canEdit;
            };
        if (c.isFixedAssigned)
            grid.OnIsFixedCell = [&](QObject*, int, int col, bool& isfixed) {
                EXPECT_FALSE(isfixed);
                isFixedCol = col;
                isfixed = c.isFixed;
            };
        EXPECT_EQ(grid.CanChangeCell(1, 2), c.result)
            << c.canEditAssigned << c.canEdit << c.isFixedAssigned << c.isFixed;
        // The recorded column is checked only for an installed handler; without one it stays at
        // -1.
        if (c.canEditAssigned) {
            EXPECT_EQ(canEditCol, 2);
        }
        if (c.isFixedAssigned) {
            EXPECT_EQ(isFixedCol, 2);
        }
    }
}

// The file is found by its name's bytes, also when they are not UTF-8 (Latin-1 "é").
TEST_F(GridTest, ColumnWidthFileAcrossColumnCounts)
{
    for (const std::string name : {"widths.ini", "larguras \xe9.ini"}) {
        SCOPED_TRACE(name);
        testsupport::TempDir dir;
        // DecodeName turns the raw name bytes into a QString, and the grid must get back to the
        // same bytes from it. If the \xe9 were replaced on the way, the file would appear under
        // another name and the exists check below would fail.
        const QString file = vcl::DecodeName(QByteArray::fromStdString((dir / name).string()));
        {
            // The inner block ends this grid's life before the file is looked for. It writes the
            // widths 10, 20, 30 and 40 under a section name that is not ASCII either.
            TestGrid grid;
            grid.SetColCount(4);
            for (int c = 0; c < 4; ++c)
                grid.SetColWidths(c, 10 * (c + 1));
            grid.ColumnSize().SetSave(true);
            grid.ColumnSize().SetKey(file);
            grid.ColumnSize().SetSection(QStringLiteral("Größen"));
        }  // saved at destruction
        // The two grids below read this file, so the test stops here if it is missing.
        ASSERT_TRUE(std::filesystem::exists(dir / name));
        {
            // Loading works on an explicit call even though this grid does not switch saving on.
            // The file keeps its four widths through this block, since the next grid still reads
            // 40 for column 3.
            TestGrid grid;  // fewer columns: only those are set
            grid.SetColCount(3);
            grid.ColumnSize().SetKey(file);
            grid.ColumnSize().SetSection(QStringLiteral("Größen"));
            grid.LoadColumnWidths();
            EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 20, 30}));
        }
        {
            TestGrid grid;  // more columns: the others keep their widths
            grid.SetColCount(6);
            grid.ColumnSize().SetSave(true);
            grid.ColumnSize().SetKey(file);
            grid.ColumnSize().SetSection(QStringLiteral("Größen"));
            grid.CreateWnd();  // loading happens when the window is made
            // Columns 4 and 5 have no entry in the file and stay at the default width of 64.
            EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 20, 30, 40, 64, 64}));
            // Destruction saves while the flag is on; switching it off first keeps this grid's six
            // widths out of the file.
            grid.ColumnSize().SetSave(false);
        }
    }
}

TEST_F(GridTest, ColumnWidthFileIgnoresGarbageAndEmptyNames)
{
    testsupport::TempDir dir;
    // One bad value of each kind: no number, negative and far too large, followed by two good
    // ones, so a bad line must not stop the reading of later ones.
    dir.write("w.ini", "[grid]\r\ncol0=abc\r\ncol1=-5\r\ncol2=99999999\r\ncol3=40\r\ncol4=0\r\n");
    TestGrid grid;
    grid.SetColCount(5);
    grid.ColumnSize().SetKey(QString::fromStdString((dir / "w.ini").string()));
    grid.ColumnSize().SetSection(QStringLiteral("grid"));
    grid.LoadColumnWidths();
    // Each refused value leaves its own column at 64. Zero is accepted as a width, so the lower
    // limit includes it.
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{64, 64, 64, 40, 0}));

    // An empty key or section neither reads nor writes.
    for (const auto& [key, section] : {std::pair<QString, QString>{QString(), QStringLiteral("grid")},
                                       {QString::fromStdString((dir / "none.ini").string()), QString()}}) {
        // Saving is on, so besides the two explicit calls each of these grids also goes through
        // the save at destruction when the loop body ends.
        TestGrid other;
        other.ColumnSize().SetSave(true);
        other.ColumnSize().SetKey(key);
        other.ColumnSize().SetSection(section);
        other.SaveColumnWidths();
        other.LoadColumnWidths();
        EXPECT_EQ(other.ColWidths(0), 64);
    }
    // Checked after the loop, when both grids are gone, so a file written at destruction would be
    // noticed too.
    EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));
}

TEST_F(GridTest, AFailedColumnWidthWriteIsQuiet)
{
    testsupport::TempDir dir;
    // A plain file stands where the path below needs a folder, so w.ini can be neither created nor
    // opened.
    dir.write("plain", "a file, not a folder");
    // Held by pointer so that the test chooses the moment of destruction and can go through the
    // second failing save as a step of its own.
    auto grid = std::make_unique<TestGrid>();
    grid->ColumnSize().SetSave(true);
    grid->ColumnSize().SetKey(QString::fromStdString((dir / "plain" / "w.ini").string()));
    grid->ColumnSize().SetSection(QStringLiteral("s"));
    EXPECT_NO_THROW(grid->SaveColumnWidths());
    EXPECT_NO_THROW(grid.reset());  // saved again at destruction
}

TEST_F(GridTest, DesignModeTouchesNoFile)
{
    testsupport::TempDir dir;
    {
        // The second argument puts the grid in design mode. Saving is switched on with a complete
        // key and section, so the mode alone must hold back both the explicit save and the one at
        // destruction.
        TestGrid grid(nullptr, true);
        grid.ColumnSize().SetSave(true);
        grid.ColumnSize().SetKey(QString::fromStdString((dir / "d.ini").string()));
        grid.ColumnSize().SetSection(QStringLiteral("s"));
        grid.SaveColumnWidths();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "d.ini"));
}

TEST_F(GridTest, StretchColumnsFillsTheClientWidth)
{
    TestGrid grid;
    grid.resize(400, 200);
    grid.SetColCount(3);
    grid.SetColWidths(0, 50);
    grid.SetColWidths(1, 60);
    const int client = grid.ClientWidth();
    grid.ColumnSize().SetStretch(true);
    // Columns 0 and 1 each take their width and one pixel of grid line, and the last column gives
    // up one pixel for its own. With a client width of 400 that leaves 400 - 51 - 61 - 1 = 287.
    EXPECT_EQ(grid.ColWidths(2), client - (50 + 1) - (60 + 1) - 1);

    grid.ColumnSize().SetStretch(false);
    // Column 0 alone now fills the client area, so the room left for the last column is below
    // zero. It must keep its 33 pixels and not take a negative width.
    grid.SetColWidths(0, client);
    grid.SetColWidths(2, 33);
    grid.ColumnSize().SetStretch(true);  // wider already: the last column stays
    EXPECT_EQ(grid.ColWidths(2), 33);

    grid.ColumnSize().SetStretch(false);
    grid.SetColCount(1);
    grid.ColumnSize().SetStretch(true);
    // A single column gets the whole client width, without the pixel taken off for a line in the
    // three-column case.
    EXPECT_EQ(grid.ColWidths(0), client);
}

TEST_F(GridTest, UpdateCountingNestsAndHoldsPaintingOff)
{
    TestGrid grid;
    grid.resize(200, 100);
    // Each call paints on a fresh canvas, so the number is that of one painting and nothing
    // carries over from an earlier one.
    const auto paintOps = [&] {
        vcl::TRecordingCanvas canvas;
        grid.PaintTo(canvas);
        return canvas.Ops().size();
    };
    // Shows that this grid does draw something; without it the zeros below would prove nothing.
    ASSERT_GT(paintOps(), 0u);
    grid.BeginUpdate();
    grid.BeginUpdate();
    EXPECT_EQ(paintOps(), 0u);
    grid.EndUpdate();
    // One of the two BeginUpdate calls is still open, so painting stays held off until the
    // matching EndUpdate.
    EXPECT_EQ(grid.UpdateCount(), 1);
    EXPECT_EQ(paintOps(), 0u);
    grid.EndUpdate();
    // One EndUpdate more than there were BeginUpdate calls. If the count fell to -1, the next
    // BeginUpdate would only bring it back to 0 and would not hold painting off.
    grid.EndUpdate();  // never below 0
    EXPECT_EQ(grid.UpdateCount(), 0);
    EXPECT_GT(paintOps(), 0u);
}

TEST_F(GridTest, GridsOnOneFormFollowItInAnyOrderOfDestruction)
{
    // Both orders are run because taking the first listener out of the chain and taking out the
    // last are different cases.
    for (bool firstGoesFirst : {true, false}) {
        vcl::TForm form;
        form.SetBounds(0, 0, 400, 300);
        int formHandlerRuns = 0;
        // The form's own handler must go on running once per resize, next to the grids that
        // listen, and also after one of them is gone.
        form.OnResize = [&](QObject*) { ++formHandlerRuns; };
        // The form is the parent of both grids, but the test deletes them itself before the form
        // goes out of scope.
        auto* first = new TestGrid(&form);
        auto* second = new TestGrid(&form);
        first->resize(200, 100);
        second->resize(100, 50);
        first->SetSizeWithForm(true);
        second->SetSizeWithForm(true);
        EXPECT_EQ(form.ResizeListenerCount(), 2);

        // The form grows by 50 and 20, and each grid takes over the difference, not the form's
        // size: 200 x 100 becomes 250 x 120, and the second width goes from 100 to 150.
        form.SetBounds(0, 0, 450, 320);
        EXPECT_EQ(first->width(), 250);
        EXPECT_EQ(first->height(), 120);
        EXPECT_EQ(second->width(), 150);
        EXPECT_EQ(formHandlerRuns, 1);

        TestGrid* gone = firstGoesFirst ? first : second;
        TestGrid* stays = firstGoesFirst ? second : first;
        const int staysWidth = stays->width();
        delete gone;
        // A grid must leave the listener list when it is destroyed, or the next resize would call
        // into a deleted object.
        EXPECT_EQ(form.ResizeListenerCount(), 1);
        form.SetBounds(0, 0, 470, 320);
        EXPECT_EQ(stays->width(), staysWidth + 20);
        EXPECT_EQ(formHandlerRuns, 2);
        delete stays;
        EXPECT_EQ(form.ResizeListenerCount(), 0);
    }
}

// Two grids that do not join the form's listeners: one whose parent is a panel on the form, and
// one placed on the form itself but built in design mode.
TEST_F(GridTest, OnlyAGridDirectlyOnAFormFollowsIt)
{
    vcl::TForm form;
    QWidget panel(&form);
    TestGrid onPanel(&panel);
    TestGrid designed(&form, true);
    EXPECT_EQ(form.ResizeListenerCount(), 0);
}

TEST_F(GridTest, EllipsisClickEditsTheCursorCellAtItsRealColumn)
{
    TestGrid grid;
    FillNamed(grid);
    grid.HideColumn(1);
    grid.SetCol(1);  // real column 2
    grid.SetRow(3);
    grid.OnEllipsClick = [](QObject*, int col, int row, QString& s) {
        // The handler is told the cursor's display column 1, although the text it gets and changes
        // belongs to real column 2. The text comes by reference and is written back after the
        // handler returns.
        EXPECT_EQ(col, 1);
        EXPECT_EQ(row, 3);
        s += QStringLiteral(" ✓");
    };
    grid.EllipsisButtonClick();
    EXPECT_EQ(grid.Cells(2, 3), QStringLiteral("2,3 ✓"));
    // Cells counts real columns, hidden ones included, so the hidden neighbour can be read to show
    // that the change did not land there.
    EXPECT_EQ(grid.Cells(1, 3), QStringLiteral("1,3"));
}

TEST_F(GridTest, DropRtfIsEachGridsPropertyAndOneSharedFlag)
{
    // The property starts False on every grid while dropped rich text is taken until a grid
    // writes the property; the last write of any grid sets the shared flag.
    TestGrid a, b;
    EXPECT_FALSE(a.OleDropRTF());
    // The shared flag belongs to the class and is read without a grid. It already differs here
    // from the property that each grid reports.
    EXPECT_TRUE(TZebStringGrid::SharedOleDropRTF());
    a.SetOleDropRTF(false);
    EXPECT_FALSE(TZebStringGrid::SharedOleDropRTF());
    b.SetOleDropRTF(true);
    EXPECT_TRUE(b.OleDropRTF());
    // The write through b moves the shared flag back to true while a still reports its own false.
    EXPECT_FALSE(a.OleDropRTF());
    EXPECT_TRUE(TZebStringGrid::SharedOleDropRTF());
}

}  // namespace

namespace {

using namespace zebtest;

// A grid with fixed rows and columns, a footer, a hidden column, a folded node and graphics:
// painted, it shows the real columns of the shown rows only. With ZEBGRID_PNG set, the
// picture is also saved there for a person to look at.
TEST_F(GridTest, PaintingShowsTheModel)
{
    TestGrid grid;
    grid.resize(420, 260);
    grid.SetEnableGraphics(true);
    grid.SetColCount(6);
    grid.SetRowCount(9);
    grid.SetFixedFooters(1);
    grid.SetColumnHeaders({QStringLiteral("Nr"), QStringLiteral("Name"), QStringLiteral("Geheim"),
                           QStringLiteral("Stadt"), QStringLiteral("Menge"), QStringLiteral("✓")});
    const char* names[] = {"Anna", "Bernd", "Cäcilie", "Dörte", "Emil", "Frida", "Gustav"};
    // Rows 1 to 7 are data, between the header in row 0 and the footer in row 8.
    for (int r = 1; r < 8; ++r) {
        grid.SetCells(0, r, QString::number(r));
        grid.SetCells(1, r, QString::fromUtf8(names[r - 1]));
        grid.SetCells(2, r, QStringLiteral("hidden %1").arg(r));
        grid.SetCells(3, r, r % 2 ? QStringLiteral("Köln") : QStringLiteral("Zürich"));
        // The amounts run from 12 to 84 and add up to 12 * 28 = 336, the figure put into the
        // footer below as a fixed number.
        grid.SetInts(4, r, r * 12);
        grid.SetCells(5, r, r % 3 ? QStringLiteral("Y") : QStringLiteral("N"));
        grid.AddCellCheckBox(5, r, false, true);
    }
    grid.SetCells(1, 8, QStringLiteral("Summe"));
    grid.SetInts(4, 8, 336);
    vcl::TBitmap bitmap(12, 12);
    grid.AddCellBitmap(3, 1, &bitmap, false, 1, 2);
    grid.AddRotatedText(1, 7, 90, QStringLiteral("Gustav"));
    grid.AddNodeRow(3, 3);
    grid.ContractNodeRow(3);  // rows 4 and 5 fold away
    // Hidden last, so that up to here display and real column numbers are the same and the calls
    // above need no conversion.
    grid.HideColumn(2);

    vcl::TRecordingCanvas canvas;
    grid.PaintTo(canvas);
    const auto texts = canvas.Texts();
    QStringList drawn;
    for (const auto& op : texts)
        drawn << op.text;
    EXPECT_TRUE(drawn.contains(QStringLiteral("Stadt")));
    EXPECT_TRUE(drawn.contains(QStringLiteral("Summe")));
    // Cäcilie is in row 3, the node row itself, which stays in sight when the node is folded.
    // Dörte and Emil are in rows 4 and 5 and must be missing.
    EXPECT_TRUE(drawn.contains(QStringLiteral("Cäcilie")));
    EXPECT_FALSE(drawn.contains(QStringLiteral("Geheim")));
    // Row 1 is shown, so this text can only be missing because its column is hidden.
    EXPECT_FALSE(drawn.contains(QStringLiteral("hidden 1")));
    EXPECT_FALSE(drawn.contains(QStringLiteral("Dörte")));
    EXPECT_FALSE(drawn.contains(QStringLiteral("Emil")));
    // The header of real column 3 is drawn where display column 2 stands.
    const auto stadt =
        std::find_if(texts.begin(), texts.end(), [](const auto& op) { return op.text == QStringLiteral("Stadt"); });
    // Must stop the test, because the next check reads through the iterator.
    ASSERT_NE(stadt, texts.end());
    // Cell text starts two pixels in from the cell's left edge.
    EXPECT_EQ(stadt->rect.Left, grid.CellRect(2, 0).Left + 2);

    // Runs whether or not a file is wanted, so the grid is also painted through Qt and not only on
    // the recording canvas.
    const QImage picture = grid.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    if (const QByteArray file = qgetenv("ZEBGRID_PNG"); !file.isEmpty()) {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(file)));
    }
}

}  // namespace

namespace {

using namespace zebtest;

TEST_F(GridTest, RichTextRoundTripThroughACell)
{
    TestGrid grid;
    // The edit control comes from the grid, which keeps it; the test neither shows nor deletes it.
    TZebRichEdit* edit = grid.CellRichEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isVisible());
    edit->SetText(QStringLiteral("Grüne Wörter"));
    // Characters 0 to 4 are the word "Grüne". Only this part gets the bold, red and superscript
    // attributes, so the second word can show that they do not spread.
    edit->SetSelStart(0);
    edit->SetSelLength(5);
    edit->SelAttributes().SetStyle({vcl::fsBold});
    edit->SelAttributes().SetColor(vcl::clRed);
    EXPECT_TRUE(edit->SelSuperscript());
    grid.SetCellRichText(1, 1, edit);
    EXPECT_TRUE(grid.Cells(1, 1).startsWith(QStringLiteral("{\\rtf")));

    TZebRichEdit other;
    grid.CellToRichEdit(1, 1, &other);
    EXPECT_EQ(other.Text(), QStringLiteral("Grüne Wörter"));
    // Positions 1 and 2 lie inside the first word. Position 7, used further down, lies inside
    // "Wörter", which starts at 6.
    other.SetSelStart(1);
    other.SetSelLength(2);
    EXPECT_TRUE(other.SelAttributes().Style().Contains(vcl::fsBold));
    EXPECT_EQ(other.SelAttributes().Color(), vcl::clRed);
    other.SetSelStart(7);
    other.SetSelLength(2);
    EXPECT_FALSE(other.SelAttributes().Style().Contains(vcl::fsBold));

    grid.CellToRichEdit(2, 2, &other);  // an empty cell clears the control
    EXPECT_EQ(other.Text(), QString());

    // The rich text is measured by its plain text.
    int rich = 0, plain = 0, h = 0;
    grid.GetCellTextSize(1, 1, rich, h);
    // Cell 2,2 was needed empty above and is reused now. The cell's stored text starts with RTF
    // codes, so measuring it as it stands would give a much larger width than these twelve
    // characters.
    grid.SetCells(2, 2, QStringLiteral("Grüne Wörter"));
    grid.GetCellTextSize(2, 2, plain, h);
    EXPECT_EQ(rich, plain);
}

}  // namespace

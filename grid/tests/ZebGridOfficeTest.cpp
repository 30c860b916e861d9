// Reading spreadsheets into the grid and writing its cells to spreadsheets and documents: the
// servers' calls on the recording servers (every call made to fail in turn), then real files.
#include "grid/testsupport/ZebGridTestSupport.h"

#include "platform/office/Automation.h"
#include "platform/office/OfficeFiles.h"  // MakeZip: archives that are no workbook
#include "platform/office/RecordingServers.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/testsupport/TempDir.h"
#include "platform/vcl/AppServices.h"

#include <QFile>

using namespace zebgrid;

using office::TCellValue;
using office::TRecordingServers;
namespace fs = std::filesystem;

namespace {

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Every cell of the grid's real columns, by row ("a|b;c|d").
QString cellsOf(const TZebStringGrid& grid)
{
    QStringList rows;
    // Looping to RealColCount takes in hidden columns as well, so a change in a column that is not
    // shown still alters the text that the failure checks compare.
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.RealColCount(); ++c)
            cells << grid.Cells(c, r);
        rows << cells.join('|');
    }
    return rows.join(';');
}

// Each inner list becomes one row, and rows may differ in length because nothing here pads them. A
// bare {} inside a row is a default TCellValue, which the load case below expects to arrive in the
// grid as an empty text.
office::TValueArray sheet(std::initializer_list<std::initializer_list<TCellValue>> rows)
{
    office::TValueArray values;
    for (const auto& row : rows)
        values.emplace_back(row);
    return values;
}

// The bytes are read as UTF-8, so a literal such as "São" keeps its accented letter whatever the
// system code page is.
TCellValue t(const char* text) { return TCellValue::FromText(QString::fromUtf8(text)); }

// The hourglass came and went.
void expectCursorRestored(const vcl::RecordingAppServices& app)
{
    const auto cursors = app.Of(vcl::RecordingAppServices::Event::Cursor);
    // This assertion has to come before front() and back(), which are undefined on an empty
    // vector. On failure it leaves this helper, not the test that called it.
    ASSERT_GE(cursors.size(), 2u);
    EXPECT_EQ(cursors.front().cursor, vcl::crHourGlass);
    EXPECT_EQ(cursors.back().cursor, vcl::crDefault);
}

// Runs `operation` once without failures (its log must be `calls`), then once with each call
// failing in turn: the log stops at the failing call and ends with `cleanUp(failing call)`, the
// error is the server's (or "... OLE server not found" for the first call), the grid is as it
// was and the cursor is back.
template <typename Operation, typename CleanUp>
void eachCallFails(TRecordingServers& servers, TZebStringGrid& grid, const QStringList& calls, Operation operation,
                   CleanUp cleanUp, const char* notFound)
{
    // The callers have already run the operation successfully, so this is the state of a grid that
    // has been loaded or saved once. Each failing run below must leave exactly these cells.
    const QString before = cellsOf(grid);
    for (int failing = 1; failing <= int(calls.size()); ++failing) {
        SCOPED_TRACE(calls[failing - 1].toStdString());
        // A fresh recorder for each round means that expectCursorRestored sees the cursor changes
        // of this failing run and none from earlier ones.
        vcl::RecordingAppServices app;
        vcl::ScopedAppServices scope(app);
        servers.Log.clear();
        // Calls are numbered from 1, in step with calls[failing - 1]. The log is emptied first so
        // that it holds this run alone.
        servers.FailAt = failing;
        try {
            operation();
            ADD_FAILURE() << "no error";
        } catch (const EZebGridError& e) {
            // The grid's own error type is accepted for the first call, where the server could not
            // be created. A server error from any later call has to pass through with its own type
            // and text.
            EXPECT_EQ(failing, 1) << e.Message();
            EXPECT_EQ(e.Message(), notFound);
        } catch (const office::EOleException& e) {
            EXPECT_EQ(QString::fromStdString(e.Message()), calls[failing - 1] + " failed");
        }
        // mid(0, failing) includes the failing call, since a call is logged even when it fails.
        // With failing = 5 in the load test, the log is the first five calls followed by Close and
        // Quit.
        EXPECT_EQ(servers.Log, calls.mid(0, failing) + cleanUp(failing));
        EXPECT_EQ(cellsOf(grid), before);
        expectCursorRestored(app);
    }
    // Zero makes no call fail, which leaves the servers usable for whatever the caller does next.
    servers.FailAt = 0;
}

// Member order matters. servers_ and app_ come before the scopes that install them, and members
// are destroyed in reverse, so each scope ends while the object it refers to still exists.
class GridOffice : public ::testing::Test {
protected:
    TRecordingServers servers_;
    office::ScopedServers use_{servers_};
    zebtest::TestGrid grid_;
    vcl::RecordingAppServices app_;
    vcl::ScopedAppServices scope_{app_};
};

}  // namespace

TEST_F(GridOffice, LoadCallsTheServerInTheOrderTheOriginalDid)
{
    // The address has the $ signs of an absolute reference, while the range read further down is
    // A1:C4, so the grid must strip them. The sheet has the same four rows and three columns, with
    // texts, a number, a boolean, a date and empty cells.
    servers_.UsedRange = "$A$1:$C$4";
    servers_.Sheet = sheet({{t("a"), TCellValue::FromNumber(1.5), t("c")},
                            {t("São"), {}, TCellValue::FromBoolean(true)},
                            {t("x"), t("y"), t("z")},
                            {{}, {}, TCellValue::FromDate(46373)}});
    // With the fixed cells included, the sheet's first cell lands in grid cell (0, 0) and the grid
    // becomes exactly 3 by 4.
    grid_.SetIncludeFixedCells(true);
    grid_.LoadFromXLS("/data/notas.xlsx");
    const QStringList calls = {"CreateOleObject(excel.application)",
                               "WorkBooks.Open(/data/notas.xlsx)",
                               "Workbook.ActiveSheet",
                               "Sheet.UsedRange.Address",
                               "Sheet.Range(A1:C4).Value",
                               "Workbook.Close(SaveChanges=False)",
                               "Excel.Quit"};
    EXPECT_EQ(servers_.Log, calls);
    EXPECT_EQ(grid_.ColCount(), 3);
    EXPECT_EQ(grid_.RowCount(), 4);
    // The expected number and date are formatted by the same runtime functions instead of being
    // written out, because their separators and order depend on the locale settings.
    const QString one = QString::fromStdString(rtl::FloatToStr(1.5));
    const QString date = QString::fromStdString(rtl::DateTimeToStr(46373));
    EXPECT_EQ(cellsOf(grid_), "a|" + one + "|c;São||True;x|y|z;||" + date);
    expectCursorRestored(app_);

    // Each call failing: the workbook (once open) is closed without saving, the server quits.
    eachCallFails(
        servers_, grid_, calls, [&] { grid_.LoadFromXLS("/data/notas.xlsx"); },
        [&](int failing) {
            // Open is call 2, Close is call 6 and Quit is call 7. If call 6 fails, Close is
            // already in the log and Quit alone follows; if call 7 fails, nothing follows. If call
            // 2 fails there is no workbook to close, so again Quit alone follows.
            QStringList tail;
            if (failing > 2 && failing < 6)
                tail << "Workbook.Close(SaveChanges=False)";
            if (failing > 1 && failing < 7)
                tail << "Excel.Quit";
            return tail;
        },
        "Excel OLE server not found");
}

TEST_F(GridOffice, LoadSizesTheGridFromTheUsedRangeAndReadsFromWhereItStarts)
{
    // Each case gives the used range that the server reports, the range the grid should ask for
    // and the resulting size. With one fixed row and column kept, A1:C4 needs 3 + 1 columns and 4
    // + 1 rows. A single cell or an unreadable address gives no size, so the grid's own 2 by 2 is
    // read from B2 or from A1.
    const struct {
        const char* what;
        bool includeFixed;
        const char* used;
        const char* range;  // read
        int cols, rows;
        const char* cells;
    } cases[] = {
        {"fixed cells included", true, "$A$1:$C$4", "A1:C4", 3, 4, "A1|B1|C1;A2|B2|C2;A3|B3|C3;A4|B4|C4"},
        {"one fixed row and column kept", false, "$A$1:$C$4", "A1:C4", 4, 5,
         "|||;|A1|B1|C1;|A2|B2|C2;|A3|B3|C3;|A4|B4|C4"},
        {"a range that starts at B2", true, "$B$2:$C$3", "B2:C3", 2, 2, "B2|C2;B3|C3"},
        {"one cell: the grid keeps its size", true, "$B$2", "B2:C3", 2, 2, "B2|C2;B3|C3"},
        {"an address that is none: from A1", true, "Sheet1!R1C1", "A1:B2", 2, 2, "A1|B1;A2|B2"},
    };
    // Every sheet cell holds its own address, for example "B2" in row 2 and column 2, so the
    // loaded texts show where reading began. Five rows by four columns cover the largest range in
    // the table.
    office::TValueArray named;
    for (int r = 1; r <= 5; ++r) {
        named.emplace_back();
        for (int c = 1; c <= 4; ++c)
            named.back().push_back(t((office::ColumnLetters(c) + QString::number(r)).toUtf8()));
    }
    servers_.Sheet = named;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zebtest::TestGrid g;
        g.SetColCount(2);
        g.SetRowCount(2);
        g.SetFixedCols(c.includeFixed ? 0 : 1);
        g.SetFixedRows(c.includeFixed ? 0 : 1);
        // The grid with fixed cells starts at 3 by 3, so the expected 4 by 5 can come only from
        // the used range.
        if (!c.includeFixed) {
            g.SetColCount(3);
            g.SetRowCount(3);
        }
        g.SetIncludeFixedCells(c.includeFixed);
        servers_.UsedRange = c.used;
        servers_.Log.clear();
        g.LoadFromXLS("f.xlsx");
        // Index 4 is the fifth call, the one that reads the values. value() gives an empty string
        // when the log is shorter, so an early stop shows up as a mismatch and not as a crash.
        EXPECT_EQ(servers_.Log.value(4), QStringLiteral("Sheet.Range(%1).Value").arg(c.range));
        EXPECT_EQ(g.ColCount(), c.cols);
        EXPECT_EQ(g.RowCount(), c.rows);
        EXPECT_EQ(cellsOf(g), QString::fromUtf8(c.cells));
    }
}

TEST_F(GridOffice, SaveAsXlsWritesTheShownCellsWithoutTheirCRs)
{
    grid_.SetColCount(4);
    grid_.SetRowCount(3);
    grid_.SetFixedCols(1);
    grid_.SetFixedRows(1);
    // FillNamed writes "column,row" into the cells, which makes the logged values show which cells
    // were taken.
    zebtest::FillNamed(grid_);
    grid_.SetCells(2, 2, "two\r\nlines");
    // Hiding column 3 and leaving out the fixed cells leaves columns 1 and 2 of rows 1 and 2,
    // hence the range A1:B2.
    grid_.HideColumn(3);
    grid_.SetIncludeFixedCells(false);
    grid_.SaveAsXLS("/out/a.xlsx");
    const QStringList calls = {"CreateOleObject(excel.application)",
                               "WorkBooks.Add",
                               "Workbook.WorkSheets.Add",
                               "Sheet.Range(A1:B2).Value := 1,1|2,1;1,2|two\nlines",
                               "Workbook.SaveAs(/out/a.xlsx)",
                               "Excel.Quit"};
    EXPECT_EQ(servers_.Log, calls);
    expectCursorRestored(app_);

    servers_.Log.clear();
    // Now the fixed row and column count as well, giving columns 0 to 2 and rows 0 to 2, which is
    // A1:C3. The setting is put back afterwards because the failure rounds compare against the
    // first list of calls.
    grid_.SetIncludeFixedCells(true);
    grid_.SaveAsXLS("/out/a.xlsx");
    EXPECT_EQ(servers_.Log.value(3), "Sheet.Range(A1:C3).Value := 0,0|1,0|2,0;0,1|1,1|2,1;0,2|1,2|two\nlines");
    grid_.SetIncludeFixedCells(false);

    eachCallFails(
        servers_, grid_, calls, [&] { grid_.SaveAsXLS("/out/a.xlsx"); },
        [&](int failing) {
            // A successful save has no Close call; it appears when something fails once the
            // workbook exists, from call 3 onwards. That includes a failing Quit, call 6, after
            // which Close follows but Quit is not tried again.
            QStringList tail;
            if (failing > 2)
                tail << "Workbook.Close(SaveChanges=False)";
            if (failing > 1 && failing < 6)
                tail << "Excel.Quit";
            return tail;
        },
        "Excel OLE server not found");
}

TEST_F(GridOffice, SaveToDocWritesEveryShownCellWithItsAlignment)
{
    grid_.SetColCount(3);
    grid_.SetRowCount(2);
    grid_.SetFixedCols(0);
    grid_.SetFixedRows(1);
    grid_.SetAutoNumAlign(true);
    const char* texts[2][3] = {{"Nome", "Valor", "x"}, {"Ana", "12,5", "mid"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            grid_.SetCells(c, r, texts[r][c]);
    // The event passes the row before the column and names the real column. Real column 2 is the
    // second one shown once column 0 is hidden, so "mid" ends up in Cell(2,2) with alignment 1,
    // centred. "12,5" gets 2, right-aligned, from AutoNumAlign. Left-aligned cells have no
    // alignment call.
    grid_.OnGetAlignment = [](QObject*, int ARow, int ACol, vcl::TAlignment& a) {
        if (ARow == 1 && ACol == 2)
            a = vcl::taCenter;
    };
    grid_.HideColumn(0);
    grid_.SaveToDOC("/out/t.docx");
    const QStringList calls = {"CreateOleObject(word.application)",
                               "Documents.Add",
                               "Document.Tables.Add(Range(start=0, end=0), numrows=2, numcolumns=2)",
                               "Cell(1,1).Range.InsertAfter(Valor)",
                               "Cell(1,2).Range.InsertAfter(x)",
                               "Cell(2,1).Range.InsertAfter(12,5)",
                               "Cell(2,1).Range.ParagraphFormat.Alignment := 2",
                               "Cell(2,2).Range.InsertAfter(mid)",
                               "Cell(2,2).Range.ParagraphFormat.Alignment := 1",
                               "Document.SaveAs(/out/t.docx)",
                               "Word.Quit"};
    EXPECT_EQ(servers_.Log, calls);
    expectCursorRestored(app_);

    eachCallFails(
        servers_, grid_, calls, [&] { grid_.SaveToDOC("/out/t.docx"); },
        [&](int failing) {
            // Word has no separate call to close the document, so Quit is the whole clean-up. It
            // follows a failure in calls 2 to 10; call 11 is Quit itself.
            return failing > 1 && failing < int(calls.size()) ? QStringList{"Word.Quit"} : QStringList{};
        },
        "Word OLE server not found");
}

// The file servers behind the same calls.
TEST(GridOfficeFiles, WhatTheGridSavesAsXlsxLoadsBackEqual)
{
    testsupport::TempDir dir;
    // No recording servers are installed here, so the calls reach the servers that read and write
    // real files.
    zebtest::TestGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    zebtest::FillNamed(grid);
    grid.SetCells(1, 1, "São Paulo, € 1,5");
    grid.SetCells(2, 2, "");
    // A bare line feed is used because saving drops carriage returns, and a text with one would
    // not compare equal after loading.
    grid.SetCells(3, 3, "two\nlines");
    grid.SetCells(0, 0, QChar(0xFEFF) + QStringLiteral("first"));  // a mark only at a file's start
    grid.SetCells(2, 1, QChar(0xFEFF) + QStringLiteral("mark"));
    grid.SetIncludeFixedCells(true);
    grid.SaveAsXLS(q(dir / "grade.xlsx"));

    zebtest::TestGrid back;
    // Both grids must include the fixed cells, otherwise the loaded block would begin beside the
    // fixed row and column and the comparison would be shifted.
    back.SetIncludeFixedCells(true);
    back.LoadFromXLS(q(dir / "grade.xlsx"));
    EXPECT_EQ(cellsOf(back), cellsOf(grid));
}

TEST(GridOfficeFiles, FilesThatAreNoWorkbookSayWhatIsWrongAndLeaveTheGrid)
{
    testsupport::TempDir dir;
    zebtest::TestGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(2);
    zebtest::FillNamed(grid);
    const QString before = cellsOf(grid);
    using office::files::MakeZip;
    // Two of the byte strings are given with an explicit length because they contain zero bytes,
    // at which a plain C string would end. The contents count and not just the extension:
    // archive.xls is reported as a zip archive without a workbook.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty.xlsx", "", "not a spreadsheet file (an empty file)"},
        {"notes.xls", "plain text\n", "not a spreadsheet file"},
        {"cut.xlsx", std::string("PK\x03\x04\x14\0", 6), "damaged: the zip archive cannot be read (Not a zip archive)"},
        {"cut.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10),
         "damaged: the compound file container cannot be read (No OLE2 signature)"},
        {"book.xlsb", MakeZip({{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.bin", "\x83\x01"}}),
         "this format is not supported: Excel binary workbook (.xlsb)"},
        {"book.ods", MakeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", "<x/>"}}),
         "this format is not supported: OpenDocument spreadsheet (.ods)"},
        {"archive.xls", MakeZip({{"readme.txt", "hello"}}),
         "not a spreadsheet file (a zip archive without a workbook)"},
    };
    // One grid goes through all the cases, so damage done by one rejected file would still be
    // visible at the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.write(c.name, c.bytes);
        try {
            grid.LoadFromXLS(q(file));
            ADD_FAILURE() << "loaded";
        } catch (const EZebGridError& e) {
            EXPECT_EQ(e.Message(), q(file).toStdString() + ": " + c.message);
        }
        EXPECT_EQ(cellsOf(grid), before);
    }
    fs::create_directory(dir / "folder.xls");
    try {
        grid.LoadFromXLS(q(dir / "folder.xls"));
        ADD_FAILURE() << "loaded";
    } catch (const EZebGridError& e) {
        EXPECT_EQ(e.Message(), q(dir / "folder.xls").toStdString() + ": not a spreadsheet file (a folder)");
    }
    EXPECT_EQ(cellsOf(grid), before);
    // A missing file is the server's own error, naming the file.
    try {
        grid.LoadFromXLS(q(dir / "gone.xlsx"));
        ADD_FAILURE() << "loaded";
    } catch (const office::EOleException& e) {
        // Only the file name is looked for, so the rest of the server's wording is left open. The
        // type matters too: this error is not turned into an EZebGridError.
        EXPECT_NE(e.Message().find("gone.xlsx"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(cellsOf(grid), before);
}

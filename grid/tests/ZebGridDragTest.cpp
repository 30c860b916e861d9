// Drag and drop: drops fed to the grid as Qt's own drag events (text, rich text, files, keys,
// places), the data a drag from the grid offers, and a user's session with both.
#include "grid/testsupport/ZebGridFileTestSupport.h"

#include "grid/ZebGridText.h"

#include "platform/vcl/AppServices.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

namespace {

using namespace zebgrid;
using namespace zebtest;
using testsupport::TempDir;
using Cells = std::vector<QString>;

const QString kRtf = QStringLiteral("{\\rtf1\\ansi caf\\'e9}");

QMimeData* TextData(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

QMimeData* RtfData(const QString& text, const QString& rtf)
{
    QMimeData* data = TextData(text);
    data->setData(QStringLiteral("text/rtf"), rtf.toLatin1());
    return data;
}

QMimeData* FileData(const QStringList& files)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data->setUrls(urls);
    return data;
}

// What the grid answered to one drag: entering, moving over the point, dropping there.
struct Answer {
    bool entered = false;
    Qt::DropAction enterAction = Qt::IgnoreAction;
    bool moved = false;
    bool dropped = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
};

// Drags the data over the grid's viewport to the point and drops it there, with the keys held,
// through the events Qt sends a widget during a drag.
Answer DragAndDrop(TZebStringGrid& grid, std::unique_ptr<QMimeData> data, QPoint at,
                   Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    Answer a;
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, offered, data.get(), Qt::LeftButton, keys);
    QCoreApplication::sendEvent(grid.viewport(), &enter);
    a.entered = enter.isAccepted();
    a.enterAction = enter.dropAction();
    if (!a.entered)
        return a;  // Qt sends nothing more to a widget that refused the drag
    QDragMoveEvent move(at, offered, data.get(), Qt::LeftButton, keys);
    QCoreApplication::sendEvent(grid.viewport(), &move);
    a.moved = move.isAccepted();
    QDropEvent drop(at, offered, data.get(), Qt::NoButton, keys);
    QCoreApplication::sendEvent(grid.viewport(), &drop);
    a.dropped = drop.isAccepted();
    a.dropAction = drop.dropAction();
    return a;
}

QPoint Inside(const TZebStringGrid& grid, int col, int row)
{
    const vcl::TRect r = grid.CellRect(col, row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

Cells Row(const TZebStringGrid& grid, int row, int from, int to)
{
    Cells cells;
    for (int c = from; c <= to; ++c)
        cells.push_back(grid.Cells(grid.ColToReal(c), row));
    return cells;
}

class DropGrid : public TestGrid {
public:
    DropGrid()
    {
        resize(400, 300);
        SetFixedCols(1);
        SetFixedRows(1);
        SetColCount(4);
        SetRowCount(5);
        for (int c = 0; c < 4; ++c)
            SetColWidths(c, 60);
        SetOleDropTarget(true);
    }
};

struct RtfFlag {  // the shared flag starts True; every test leaves it so
    ~RtfFlag() { TZebStringGrid().SetOleDropRTF(true); }
};

TEST_F(GridTest, DropsOfTextAndRichTextLandAtTheCellUnderThePoint)
{
    RtfFlag restore;
    struct Case {
        const char* name;
        std::function<QMimeData*()> data;
        bool rtfAccepted;
        Qt::KeyboardModifiers keys;
        int col, row;  // the drop point's cell; -1: right of the last column
        bool entered;
        Qt::DropAction action;
        std::vector<Cells> rows;  // rows 3 and 4, columns 1 to 3, afterwards
    } cases[] = {
        {"two lines of text, moved",
         [] { return TextData("a\tb\r\nc\td"); },
         true,
         Qt::NoModifier,
         2,
         3,
         true,
         Qt::MoveAction,
         {{"", "a", "b"}, {"", "c", "d"}}},
        {"two lines of text, copied with Ctrl",
         [] { return TextData("a\tb\nc\td\n"); },
         true,
         Qt::ControlModifier,
         2,
         3,
         true,
         Qt::CopyAction,
         {{"", "a", "b"}, {"", "c", "d"}}},
        {"rich text taken",
         [] { return RtfData("plain\ttext", kRtf); },
         true,
         Qt::NoModifier,
         1,
         4,
         true,
         Qt::MoveAction,
         {{"", "", ""}, {kRtf, "", ""}}},
        {"rich text refused: its plain text",
         [] { return RtfData("plain\ttext", kRtf); },
         false,
         Qt::NoModifier,
         1,
         4,
         true,
         Qt::MoveAction,
         {{"", "", ""}, {"plain", "text", ""}}},
        {"rich text alone refused",
         [] {
             auto* d = new QMimeData;
             d->setData("text/rtf", kRtf.toLatin1());
             return d;
         },
         false,
         Qt::NoModifier,
         1,
         4,
         false,
         Qt::IgnoreAction,
         {{"", "", ""}, {"", "", ""}}},
        {"outside the cells",
         [] { return TextData("x"); },
         true,
         Qt::NoModifier,
         -1,
         3,
         true,
         Qt::MoveAction,
         {{"", "", ""}, {"", "", ""}}},
        {"a fixed cell takes nothing",
         [] { return TextData("x"); },
         true,
         Qt::NoModifier,
         0,
         3,
         true,
         Qt::MoveAction,
         {{"", "", ""}, {"", "", ""}}},
        {"a web link is its text",
         [] {
             auto* d = new QMimeData;
             d->setUrls({QUrl("https://example.org/data.csv")});
             return d;
         },
         true,
         Qt::NoModifier,
         1,
         3,
         true,
         Qt::MoveAction,
         {{"https://example.org/data.csv", "", ""}, {"", "", ""}}},
        {"nothing usable",
         [] {
             auto* d = new QMimeData;
             d->setData("application/octet-stream", "xyz");
             return d;
         },
         true,
         Qt::NoModifier,
         1,
         3,
         false,
         Qt::IgnoreAction,
         {{"", "", ""}, {"", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropGrid grid;
        grid.OnIsFixedCell = [](QObject*, int, int acol, bool& isfixed) { isfixed = acol == 0; };
        grid.SetOleDropRTF(c.rtfAccepted);
        const QPoint at = c.col < 0 ? QPoint(grid.CellRect(3, c.row).Right + 20, Inside(grid, 1, c.row).y())
                                    : Inside(grid, c.col, c.row);
        const Answer a = DragAndDrop(grid, std::unique_ptr<QMimeData>(c.data()), at, c.keys);
        EXPECT_EQ(a.entered, c.entered);
        if (c.entered) {
            EXPECT_EQ(a.enterAction, c.action);
            EXPECT_TRUE(a.moved);
            EXPECT_TRUE(a.dropped);
            EXPECT_EQ(a.dropAction, c.action);
        }
        EXPECT_EQ(Row(grid, 3, 1, 3), c.rows[0]);
        EXPECT_EQ(Row(grid, 4, 1, 3), c.rows[1]);
        grid.checkConsistency();
    }
}

// One dropped file loads by its extension, in any case; other names, two files and a file that
// went away leave the grid (the names Qt also offers as text are not pasted). A file drop is
// answered with copy: the grid only reads the file, and a "move" would tell a file manager to
// delete it.
TEST_F(GridTest, DroppedFilesLoadByTheirExtension)
{
    TempDir dir;
    const std::string csv = "x,y\r\n1,2\r\n3,4\r\n";
    const auto spreadsheet = [&] {
        TZebStringGrid source;
        source.SetColCount(2);
        source.SetRowCount(3);
        source.SetCells(0, 0, "h");
        source.SetCells(0, 1, "s");
        source.SetCells(1, 1, "t");
        source.SetCells(1, 2, "z");
        const QString file = Q(dir / "book.XLSX");
        source.SaveAsXLS(file);
        return file;
    };
    struct Case {
        const char* name;
        std::function<QStringList()> files;
        Qt::KeyboardModifiers keys;
        Cells first;  // row 1, real columns 0 and 1, afterwards ("" "" when nothing loaded)
        int rows;
        const char* error;  // the message shown, if any
    } cases[] = {
        {"data.csv", [&] { return QStringList{Q(dir.write("data.csv", csv))}; }, Qt::NoModifier, {"1", "2"}, 3, ""},
        {"odd name, extension in mixed case",
         [&] { return QStringList{Q(dir.write("données ä.Csv", csv))}; },
         Qt::ControlModifier,
         {"1", "2"},
         3,
         ""},
        {"csv.bak", [&] { return QStringList{Q(dir.write("a.csv.bak", csv))}; }, Qt::NoModifier, {"", ""}, 4, ""},
        {"no extension", [&] { return QStringList{Q(dir.write("csv", csv))}; }, Qt::NoModifier, {"", ""}, 4, ""},
        {"two files",
         [&] {
             return QStringList{Q(dir.write("a.csv", csv)), Q(dir.write("b.csv", csv))};
         },
         Qt::NoModifier,
         {"", ""},
         4,
         ""},
        {"a spreadsheet", [&] { return QStringList{spreadsheet()}; }, Qt::NoModifier, {"s", "t"}, 3, ""},
        {"a file that went away",
         [&] { return QStringList{Q(dir / "gone.csv")}; },
         Qt::NoModifier,
         {"", ""},
         4,
         "not found"},
        {"an empty file", [&] { return QStringList{Q(dir.write("empty.csv", ""))}; }, Qt::NoModifier, {"", ""}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vcl::RecordingAppServices app;
        vcl::ScopedAppServices scope(app);
        TestGrid grid;
        grid.resize(300, 200);
        MakePlain(grid, 2, 4);
        grid.SetOleDropTarget(true);
        const Answer a = DragAndDrop(grid, std::unique_ptr<QMimeData>(FileData(c.files())), Inside(grid, 1, 1), c.keys);
        EXPECT_TRUE(a.entered);
        EXPECT_EQ(a.enterAction, Qt::CopyAction);
        EXPECT_EQ(Row(grid, 1, 0, 1), c.first);
        EXPECT_EQ(grid.RowCount(), c.rows);
        const QStringList shown = app.Messages();
        if (*c.error) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].contains(c.error)) << shown[0].toStdString();
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
        }
    }
}

// Registering and revoking: a grid takes drops only while OleDropTarget is on.
TEST_F(GridTest, OnlyARegisteredGridTakesDrops)
{
    TestGrid grid;
    grid.resize(300, 200);
    MakePlain(grid, 2, 2);
    EXPECT_FALSE(DragAndDrop(grid, std::unique_ptr<QMimeData>(TextData("x")), Inside(grid, 0, 0)).entered);
    grid.SetOleDropTarget(true);
    EXPECT_TRUE(grid.viewport()->acceptDrops());
    EXPECT_TRUE(DragAndDrop(grid, std::unique_ptr<QMimeData>(TextData("x")), Inside(grid, 0, 0)).dropped);
    EXPECT_EQ(grid.Cells(0, 0), "x");
    grid.SetOleDropTarget(false);
    EXPECT_FALSE(grid.viewport()->acceptDrops());
    EXPECT_FALSE(DragAndDrop(grid, std::unique_ptr<QMimeData>(TextData("y")), Inside(grid, 0, 0)).entered);
    EXPECT_EQ(grid.Cells(0, 0), "x");
    TestGrid designed(nullptr, true);
    designed.SetOleDropTarget(true);
    EXPECT_FALSE(designed.viewport()->acceptDrops());
}

// The drag a press starts, or none: the data of the drag that the grid handed to Qt.
const QMimeData* DragData(const TZebStringGrid& grid)
{
    const auto drags = grid.viewport()->findChildren<QDrag*>();
    return drags.isEmpty() ? nullptr : drags.back()->mimeData();
}

// A press within a pixel of a selected cell's edge starts a drag of the selection (text as the
// copy writes it); the pressed cell's rich text goes along when it has some.
TEST_F(GridTest, APressOnTheEdgeOfTheSelectionDragsItsCells)
{
    struct Case {
        const char* name;
        bool source;
        int col, row;
        int dx, dy;  // from the cell's top-left; negative: from its bottom-right
        bool drags;
    } cases[] = {
        {"left edge", true, 1, 1, 0, 5, true},
        {"top edge, one pixel in", true, 2, 2, 5, 1, true},
        {"right edge", true, 2, 1, -2, 5, true},
        {"bottom edge", true, 1, 2, 5, -2, true},
        {"inside the cell", true, 1, 1, 6, 6, false},
        {"edge of a cell outside the selection", true, 3, 1, 0, 5, false},
        {"not a drag source", false, 1, 1, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGrid grid;
        grid.resize(400, 300);
        MakePlain(grid, 4, 4);
        for (int col = 0; col < 4; ++col)
            grid.SetColWidths(col, 60);
        grid.SetCells(1, 1, "a");
        grid.SetCells(2, 1, QString::fromUtf8("b\xC3\xA9"));
        grid.SetCells(1, 2, "c");
        grid.SetCells(2, 2, "line\r\nbreak");
        grid.SetMultilinecells(true);
        grid.SetQuoteMultilineClipboard(true);
        grid.SetSelection(vcl::TGridRect{1, 1, 2, 2});
        grid.SetOleDropSource(c.source);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        const vcl::TRect r = grid.CellRect(c.col, c.row);
        const QPoint at(c.dx >= 0 ? r.Left + c.dx : r.Right + c.dx, c.dy >= 0 ? r.Top + c.dy : r.Bottom + c.dy);
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
        const QMimeData* data = DragData(grid);
        ASSERT_EQ(data != nullptr, c.drags);
        if (!c.drags)
            continue;
        EXPECT_EQ(data->text(), QString::fromUtf8("a\tb\xC3\xA9\r\nc\t\"line\nbreak\""));
        EXPECT_EQ(data->data("text/plain;charset=utf-8"), data->text().toUtf8());
        EXPECT_FALSE(data->hasFormat("text/rtf"));  // no cell holds rich text
        EXPECT_EQ(grid.Selection(), (vcl::TGridRect{1, 1, 2, 2}));
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
    }

    // The pressed cell's rich text, as the clipboard has it.
    TestGrid grid;
    grid.resize(400, 300);
    MakePlain(grid, 3, 3);
    grid.SetCells(1, 1, kRtf);
    grid.SetSelection(vcl::TGridRect{1, 1, 1, 1});
    grid.SetOleDropSource(true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {},
                      QPoint(grid.CellRect(1, 1).Left, grid.CellRect(1, 1).Top + 4));
    const QMimeData* data = DragData(grid);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data("text/rtf"), kRtf.toLatin1());
    EXPECT_EQ(data->text(), QString::fromUtf8("caf\xC3\xA9"));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton);
}

// A user's session: cells of one grid selected with the mouse and dragged (from the edge of
// the selection) onto another with Ctrl held; then a huge block of text, an empty one, a file
// with an odd name, a folder named like a file and a file that vanished before the drop.
TEST_F(GridTest, DraggingBetweenGridsAndDroppingFilesAsAUserDoes)
{
    vcl::RecordingAppServices app;
    vcl::ScopedAppServices scope(app);
    TempDir dir;
    QWidget window;
    window.resize(820, 320);
    TestGrid from(&window);
    TestGrid to(&window);
    from.setGeometry(0, 0, 400, 300);
    to.setGeometry(410, 0, 400, 300);
    for (TestGrid* g : {&from, &to}) {
        g->SetColCount(4);
        g->SetRowCount(5);
        for (int c = 0; c < 4; ++c)
            g->SetColWidths(c, 80);
    }
    const char* names[3][2] = {{"\xC3\x84ngel", ""}, {"x,y", "say \"hi\""}, {"\xCE\xA9mega", "z\xC3\xB6\x65"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            from.SetCells(c + 1, r + 1, QString::fromUtf8(names[r][c]));
    from.SetOleDropSource(true);
    to.SetOleDropTarget(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Click the first cell, Shift+click the last: the block is selected; a press on the edge of
    // a selected cell starts the drag.
    QTest::mouseClick(from.viewport(), Qt::LeftButton, {}, Inside(from, 1, 1));
    QTest::mouseClick(from.viewport(), Qt::LeftButton, Qt::ShiftModifier, Inside(from, 2, 3));
    ASSERT_EQ(from.Selection(), (vcl::TGridRect{1, 1, 2, 3}));
    const vcl::TRect edge = from.CellRect(2, 2);
    QTest::mousePress(from.viewport(), Qt::LeftButton, {}, QPoint(edge.Right - 1, edge.Top + 5));
    const QMimeData* dragged = DragData(from);
    ASSERT_NE(dragged, nullptr);
    auto carried = std::make_unique<QMimeData>();
    for (const QString& format : dragged->formats())
        carried->setData(format, dragged->data(format));
    QTest::mouseRelease(from.viewport(), Qt::LeftButton, {}, QPoint(edge.Right - 1, edge.Top + 5));
    EXPECT_EQ(from.Selection(), (vcl::TGridRect{1, 1, 2, 3}));

    // Dropped on the other grid's cell (2, 2) with Ctrl: copied there.
    const Answer copied = DragAndDrop(to, std::move(carried), Inside(to, 2, 2), Qt::ControlModifier);
    EXPECT_EQ(copied.dropAction, Qt::CopyAction);
    EXPECT_EQ(to.ColCount(), 4);
    EXPECT_EQ(to.RowCount(), 5);
    EXPECT_EQ(Row(to, 2, 2, 3), (Cells{QString::fromUtf8("\xC3\x84ngel"), ""}));
    EXPECT_EQ(Row(to, 3, 2, 3), (Cells{"x,y", "say \"hi\""}));
    EXPECT_EQ(Row(to, 4, 2, 3), (Cells{QString::fromUtf8("\xCE\xA9mega"), QString::fromUtf8("z\xC3\xB6\x65")}));
    EXPECT_EQ(from.Cells(1, 1), QString::fromUtf8("\xC3\x84ngel"));  // the source keeps its cells

    // A huge block grows the grid; an empty one changes nothing.
    QString huge;
    for (int r = 0; r < 20000; ++r)
        huge += QStringLiteral("r%1\tv%1\tw\r\n").arg(r);
    EXPECT_TRUE(DragAndDrop(to, std::unique_ptr<QMimeData>(TextData(huge)), Inside(to, 1, 1)).dropped);
    EXPECT_EQ(to.RowCount(), 20001);
    EXPECT_EQ(Row(to, 20000, 1, 3), (Cells{"r19999", "v19999", "w"}));
    to.checkConsistency();
    EXPECT_TRUE(DragAndDrop(to, std::unique_ptr<QMimeData>(TextData("")), Inside(to, 1, 1)).dropped);
    EXPECT_EQ(to.RowCount(), 20001);
    EXPECT_EQ(to.Cells(1, 1), "r0");

    // A file with an odd name loads; a folder named like a file and a file that vanished are
    // reported and leave the grid as it was.
    const QString odd = Q(dir.write("Donn\xC3\xA9\x65s ,x #1.Csv", "\"a,b\",\xC3\xA9\r\n,\r\n"));
    EXPECT_EQ(DragAndDrop(to, std::unique_ptr<QMimeData>(FileData({odd})), Inside(to, 1, 1)).dropAction,
              Qt::CopyAction);
    EXPECT_EQ(to.RowCount(), 2);
    EXPECT_EQ(Row(to, 0, 0, 1), (Cells{"a,b", QString::fromUtf8("\xC3\xA9")}));
    EXPECT_EQ(Row(to, 1, 0, 1), (Cells{"", ""}));
    EXPECT_TRUE(app.Messages().isEmpty());
    const GridState loaded = StateOf(to);
    std::filesystem::create_directory(dir / "folder.csv");
    DragAndDrop(to, std::unique_ptr<QMimeData>(FileData({Q(dir / "folder.csv")})), Inside(to, 1, 1));
    const QString vanished = Q(dir.write("vanished.csv", "1,2\r\n"));
    auto data = std::unique_ptr<QMimeData>(FileData({vanished}));
    std::filesystem::remove(dir / "vanished.csv");
    DragAndDrop(to, std::move(data), Inside(to, 1, 1));
    const QStringList shown = app.Messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains("folder.csv"));
    EXPECT_TRUE(shown[1].contains("vanished.csv not found"));
    EXPECT_EQ(StateOf(to), loaded);
    to.checkConsistency();
    from.checkConsistency();
}

}  // namespace

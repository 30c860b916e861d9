// The HTML table and the XML records: golden files of the awkward grid, the table's pieces,
// links, colours and styles, field names, escaping, and files that cannot be written.
#include "grid/testsupport/ZebGridFileTestSupport.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"

using namespace zebgrid;

namespace {

using namespace zebtest;
using testsupport::readFile;
using testsupport::TempDir;
using Grid = TZebStringGrid;

// These eight names go to the columns right of the fixed one. The test grid has nine such columns,
// so the ninth shows what the writer calls a field without a name.
const QStringList kCarFields = {"Nr", "Car", "Type", "Cylinders", "Intro", "Power", "Price", "Web"};

// The red brush on (real column 2, row 1); a blue, bold, italic and underlined font on (1, 2).
void ColourSomeCells(Grid& grid)
{
    // The handler gets the row before the column, the reverse of the order in Cells and SetCells.
    // It changes brush and font only for its two cells, so the others are written with what the
    // grid passed in.
    grid.OnGetCellColor = [](QObject*, int ARow, int ACol, vcl::TGridDrawState, vcl::TBrush& brush, vcl::TFont& font) {
        if (ACol == 2 && ARow == 1)
            brush.SetColor(vcl::clRed);
        if (ACol == 1 && ARow == 2) {
            font.SetColor(vcl::clBlue);
            font.SetStyle({vcl::fsBold, vcl::fsItalic, vcl::fsUnderline});
        }
    };
}

// Saves with fixed list and record tags, so the expected texts in the tests depend only on the
// cells and on the field names. The file is read back before the folder object goes out of scope,
// and each call has a folder object of its own.
std::string SaveXml(Grid& grid, const QStringList& names)
{
    TempDir dir;
    grid.SaveToXML(Q(dir / "x.xml"), "CARLIST", "CAR", names);
    return readFile(dir / "x.xml");
}

// Returns the whole file as bytes, with its CR LF line ends kept. The tests call it again after
// changing a setting, and each call writes the grid anew.
std::string SaveHtml(Grid& grid)
{
    TempDir dir;
    grid.SaveToHTML(Q(dir / "x.html"));
    return readFile(dir / "x.html");
}

TEST_F(GridTest, HtmlAndXmlOfTheAwkwardCellsMatchTheirGoldenFiles)
{
    // SaveToXML takes more arguments than the table's save function allows, so the lambda binds
    // the tags and the field names. The second name holds a blank, which an XML element name
    // cannot have.
    const auto xml = [](Grid& g, const QString& file) { g.SaveToXML(file, "CARLIST", "CAR", {"Name", "my note"}); };
    struct Case {
        const char* golden;
        std::function<void(Grid&, const QString&)> save;
        // Left empty where the grid is saved without an adjustment.
        std::function<void(Grid&)> adjust;
    } cases[] = {
        {"awkward.html", &Grid::SaveToHTML, {}},
        {"awkward-colours.html", &Grid::SaveToHTML, ColourSomeCells},
        {"awkward.xml", xml, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        ExpectGolden(AwkwardFile(c.save, c.adjust), c.golden);
    }
}

// The expected texts are whole files, so an extra blank, tag or line end fails the test as well.
// The same grid is saved twice, first with the default settings and then with the changed ones.
TEST_F(GridTest, HtmlTableHasAHeaderRowOnlyWithTheFixedCells)
{
    TestGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(2);
    // With no fixed column, row 0 alone is fixed. The grey background and the bold tags therefore
    // appear in the header row, and "a" in row 1 is a plain cell.
    grid.SetFixedCols(0);
    grid.SetCells(0, 0, "h1");
    grid.SetCells(1, 0, "h2");
    grid.SetCells(0, 1, "a");
    // Cell (1, 1) was never set and is written as a <br>, not as an empty cell.
    EXPECT_EQ(SaveHtml(grid), "<table border=\"1\" cellspacing=\"0\" width=\"100%\">\r\n"
                              "<tr>\r\n"
                              "<td nowrap BGCOLOR=\"#C0C0C0\"><B>h1</B></td>\r\n"
                              "<td nowrap BGCOLOR=\"#C0C0C0\"><B>h2</B></td>\r\n"
                              "</tr>\r\n"
                              "<tr>\r\n"
                              "<td nowrap>a</td>\r\n"
                              "<td nowrap><br></td>\r\n"
                              "</tr>\r\n"
                              "</table><p>\r\n");
    // Leaving the fixed cells out drops row 0 altogether, so the table starts with the row of "a".
    // The prefix and suffix tags stand outside the table, each on its own line, and the width is a
    // percentage.
    grid.SetIncludeFixedCells(false);
    grid.HTMLSettings().SetBorderSize(0);
    grid.HTMLSettings().SetCellSpacing(2);
    grid.HTMLSettings().SetWidth(50);
    grid.HTMLSettings().SetPrefixTag("<div>");
    grid.HTMLSettings().SetSuffixTag("</div>");
    EXPECT_EQ(SaveHtml(grid), "<div>\r\n"
                              "<table border=\"0\" cellspacing=\"2\" width=\"50%\">\r\n"
                              "<tr>\r\n"
                              "<td nowrap>a</td>\r\n"
                              "<td nowrap><br></td>\r\n"
                              "</tr>\r\n"
                              "</table><p>\r\n"
                              "</div>\r\n");
}

// The settings build on each other: each save keeps what the earlier steps switched off, so the
// order of the steps decides what is expected.
TEST_F(GridTest, HtmlCellsCarryTheColoursAndStylesTheApplicationGives)
{
    TestGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetFixedCols(0);
    // Without fixed cells no cell gets the header's grey and bold, so the colours and tags found
    // come from the handler.
    grid.SetFixedRows(0);
    grid.SetCells(2, 1, "red");
    grid.SetCells(1, 2, "styled");
    ColourSomeCells(grid);
    const std::string red = "<td nowrap BGCOLOR=\"#FF0000\">red</td>";
    // The font colour is the outermost tag, then bold, italic and underline, closed in the reverse
    // order.
    const std::string styled = "<td nowrap><font color=\"#0000FF\"><B><I><U>styled</U></I></B></font></td>";
    std::string html = SaveHtml(grid);
    EXPECT_NE(html.find(red), std::string::npos) << html;
    EXPECT_NE(html.find(styled), std::string::npos) << html;

    // Switching colours off removes both the background and the font's colour tag, but the bold,
    // italic and underline tags stay until SetSaveFonts(false) takes them away too.
    grid.HTMLSettings().SetSaveColor(false);
    html = SaveHtml(grid);
    EXPECT_NE(html.find("<td nowrap>red</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td nowrap><B><I><U>styled</U></I></B></td>"), std::string::npos) << html;
    grid.HTMLSettings().SetSaveFonts(false);
    EXPECT_NE(SaveHtml(grid).find("<td nowrap>styled</td>"), std::string::npos);

    // A system colour is written as the colour it stands for.
    grid.HTMLSettings().SetSaveColor(true);
    // Replaces the earlier handler, so the cell with "red" in it now gets the button face colour
    // like every other cell.
    grid.OnGetCellColor = [](QObject*, int, int, vcl::TGridDrawState, vcl::TBrush& brush, vcl::TFont&) {
        brush.SetColor(vcl::clBtnFace);
    };
    EXPECT_NE(SaveHtml(grid).find("<td nowrap BGCOLOR=\"#C0C0C0\">red</td>"), std::string::npos);
}

TEST_F(GridTest, HtmlEscapesTextsAndWritesLinksWithQuotedTargets)
{
    struct Case {
        bool show, full;
        const char* text;
        // What must stand between the cell's tags. The search below includes both tags, so text
        // before or after it in the cell is a failure.
        const char* html;
    } cases[] = {
        {false, false, "<&> \"q\"", "&lt;&amp;&gt; &quot;q&quot;"},
        {false, false, "line\r\nnext", "line<br>\nnext"},
        {false, false, "Easy <B>HTML</B>", "Easy <B>HTML</B>"},  // Tessmark is markup
        {false, false, "http://host/x", "http://host/x"},
        {true, false, "http://host/x", "<A HREF=\"http://host/x\">host/x</A>"},
        {true, true, "http://host/x", "<A HREF=\"http://host/x\">http://host/x</A>"},
        {true, false, "mailto:me@host", "<A HREF=\"mailto:me@host\">me@host</A>"},
        {true, false, "http://a?b=1&c=\"2\"",
         "<A HREF=\"http://a?b=1&amp;c=&quot;2&quot;\">a?b=1&amp;c=&quot;2&quot;</A>"},
        {true, false, "x mailto:y http://z", "<A HREF=\"x mailto:y http://z\">y http://z</A>"},
        {true, false, "see <B>http://b</B>", "see <B>http://b</B>"},
    };
    // A new grid for each case, with a single cell that is not fixed, so neither header formatting
    // nor an earlier case's settings reach the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestGrid grid;
        grid.SetColCount(1);
        grid.SetRowCount(1);
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.SetURLShow(c.show);
        grid.SetURLFull(c.full);
        grid.SetCells(0, 0, c.text);
        EXPECT_NE(SaveHtml(grid).find(std::string("<td nowrap>") + c.html + "</td>\r\n"), std::string::npos)
            << SaveHtml(grid);
    }
    // The colour's lowest byte is red and HTML wants red first, so the bytes are written from the
    // low end: 78, 56, 34. The top byte, 12, is dropped.
    EXPECT_EQ(Grid::ColorToHTMLHex(0x12345678), "785634");
    // The CR becomes the tag and a following LF is kept, so CR LF gives "<br>" and a line feed,
    // while a lone CR gives just "<br>".
    EXPECT_EQ(Grid::CRToBR("a\r\nb\rc"), "a<br>\nb<br>c");
}

TEST_F(GridTest, HtmlHeaderAndFooterFilesFrameTheTable)
{
    TestGrid grid;
    grid.SetColCount(1);
    grid.SetRowCount(1);
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetCells(0, 0, "x");
    TempDir dir;
    // The file's text is copied as it is, tags included. It has no line end of its own, yet the
    // table starts on a new line.
    grid.HTMLSettings().SetHeaderFile(Q(dir.write("head.htm", "<html>\r\n<body>")));
    // A footer file that does not exist raises no error: the save goes through and the output ends
    // with the table.
    grid.HTMLSettings().SetFooterFile(Q(dir / "missing.htm"));
    grid.SaveToHTML(Q(dir / "t.html"));
    EXPECT_EQ(readFile(dir / "t.html"), "<html>\r\n<body>\r\n<table border=\"1\" cellspacing=\"0\" width=\"100%\">\r\n"
                                        "<tr>\r\n<td nowrap>x</td>\r\n</tr>\r\n</table><p>\r\n");
}

// Row 0 and column 0 are fixed and give no record and no field. The first name therefore belongs
// to column 1, and row 1 is the only record.
TEST_F(GridTest, XmlNamesTheFieldsAndLeavesTheFixedCellsOut)
{
    TestGrid grid;
    grid.SetColCount(10);
    grid.SetRowCount(2);
    FillNamed(grid);
    const std::string all = SaveXml(grid, kCarFields);
    EXPECT_EQ(all.substr(0, all.find("<CAR>")), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<CARLIST>\r\n");
    EXPECT_NE(all.find("<CAR>\r\n<Nr>1,1</Nr>\r\n<Car>2,1</Car>\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find("<Web>8,1</Web>\r\n<FIELD8>9,1</FIELD8>\r\n</CAR>\r\n</CARLIST>\r\n"), std::string::npos) << all;

    // An empty name and a missing one both become FIELD with the position counted from 0, hence
    // FIELD1 and FIELD4. A name starting with a digit gets an underscore in front, and characters
    // not allowed in a name are replaced by underscores.
    const std::string few = SaveXml(grid, {"Nr", "", "2nd", "a b<c"});
    EXPECT_NE(few.find("<Nr>1,1</Nr>\r\n<FIELD1>2,1</FIELD1>\r\n<_2nd>3,1</_2nd>\r\n<a_b_c>4,1</a_b_c>\r\n<FIELD4>"),
              std::string::npos)
        << few;

    // Texts are escaped; a text Windows-1252 cannot hold makes the file UTF-8, and says so.
    grid.SetCells(1, 1, "<B>x</B> & \"y\"\r\nz");
    // The two bytes are the Greek capital omega in UTF-8. They must come out unchanged once the
    // file is UTF-8.
    grid.SetCells(2, 1, QString::fromUtf8("\xCE\xA9"));
    const std::string escaped = SaveXml(grid, {"A", "B"});
    EXPECT_EQ(escaped.substr(0, escaped.find("\r\n")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // Unlike in the HTML table, the tags in the text are escaped here. The line break is written
    // as character references, because an XML parser would turn a plain CR LF into a single LF.
    EXPECT_NE(escaped.find("<A>&lt;B&gt;x&lt;/B&gt; &amp; &quot;y&quot;&#13;&#10;z</A>\r\n<B>\xCE\xA9</B>"),
              std::string::npos)
        << escaped;
}

// A path that cannot be created gives the grid's own error, with a slightly different wording for
// each format. A write that fails later gives the platform's error class instead.
TEST_F(GridTest, ExportsThatCannotBeWrittenRaiseTheirErrors)
{
    TestGrid grid;
    FillAwkward(grid);
    TempDir dir;
    const QString nowhere = Q(dir / "no-such-folder" / "t.out");
    try {
        grid.SaveToHTML(nowhere);
        // Reached only if the save did not raise. An exception of another class is not caught here
        // and fails the test too.
        ADD_FAILURE() << "written";
    } catch (const EZebGridError& e) {
        EXPECT_EQ(QString::fromStdString(e.Message()), "Cannot create " + nowhere);
    }
    try {
        grid.SaveToXML(nowhere, "L", "R", {});
        ADD_FAILURE() << "written";
    } catch (const EZebGridError& e) {
        EXPECT_EQ(QString::fromStdString(e.Message()), "Cannot create file " + nowhere);
    }

    // A failing write is the platform's error, and the old file stays.
    const auto file = dir.write("old.html", "old");
    rtl::SysCalls calls;
    // Only write is replaced, so the failure comes while the contents are being written and not
    // when the path is opened.
    calls.write = [](int, const void*, std::size_t) -> long {
        errno = EIO;
        return -1;
    };
    // Must come after the old file is written, since that file has to exist with its contents
    // before writing starts to fail.
    rtl::ScopedSysCalls inject(calls);
    EXPECT_THROW(grid.SaveToHTML(Q(file)), rtl::EInOutError);
    EXPECT_THROW(grid.SaveToXML(Q(file), "L", "R", {}), rtl::EInOutError);
    EXPECT_EQ(readFile(file), "old");
}

}  // namespace

// The grid's CSV, XML and HTML against real readers and writers: Python's csv module both ways,
// xml.etree and xmllint for XML, html.parser for HTML. Skipped where python3 is missing.
#include "grid/testsupport/ZebGridFileTestSupport.h"

#include "platform/testsupport/RunProgram.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace zebgrid;

namespace {

using namespace zebtest;
using testsupport::TempDir;
using Rows = std::vector<std::vector<QString>>;

// Python's text rule for our files: UTF-8 when it decodes, else Windows-1252.
const char* const kDecode = R"(
import sys, json
def text(path):
    data = open(path, 'rb').read()
    try:
        return data.decode('utf-8')
    except UnicodeDecodeError:
        return data.decode('cp1252')
)";

// Runs a Python script with arguments; its standard output is a JSON array of rows of strings.
Rows RunPython(const std::string& script, const std::vector<std::string>& args)
{
    std::vector<std::string> command = {"python3", "-c", std::string(kDecode) + script};
    command.insert(command.end(), args.begin(), args.end());
    const testsupport::RunResult run = testsupport::RunProgram(command, {}, testsupport::ErrorStream::Apart);
    EXPECT_EQ(run.exitCode, 0) << "python3 failed: " << run.err;
    Rows rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array()) {
        rows.emplace_back();
        for (const QJsonValue& cell : row.toArray())
            rows.back().push_back(cell.toString());
    }
    return rows;
}

class Interop : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        if (testsupport::FindProgram("python3").empty())
            GTEST_SKIP() << "python3 is not installed: the interoperability checks need it";
    }
};

// The shown cells from (c0, r0), with each CR LF made `lineBreak`.
Rows ShownCells(TZebStringGrid& grid, int c0, int r0, const QString& lineBreak)
{
    Rows rows;
    for (int r = r0; r < grid.RowCount(); ++r) {
        rows.emplace_back();
        for (int c = c0; c < grid.ColCount(); ++c)
            rows.back().push_back(grid.Cells(grid.ColToReal(c), r).replace(QLatin1String("\r\n"), lineBreak));
    }
    return rows;
}

TEST_F(Interop, CsvWrittenByPythonLoadsIntoTheSameCells)
{
    // Quotes, delimiters, CR LF and lone LF inside cells, empty cells, a ragged last row.
    const char* const script = R"(
import csv
rows = [['plain', 'a,b', 'say "hi"', ''],
        ['multi\r\nline', 'lf\nonly', '"quoted"', ' spaced '],
        ['caf\u00e9', sys.argv[2] == 'utf-8' and '\u03a9' or 'x', '', 'last']]
with open(sys.argv[1], 'w', newline='', encoding=sys.argv[2]) as f:
    csv.writer(f).writerows(rows)
print(json.dumps([[c.replace('\r\n', '\n').replace('\n', '\r\n') for c in r] for r in rows]))
)";
    TempDir dir;
    for (const char* encoding : {"utf-8", "cp1252"}) {
        SCOPED_TRACE(encoding);
        const std::string file = (dir / "py.csv").string();
        const Rows expected = RunPython(script, {file, encoding});
        ASSERT_EQ(expected.size(), 3u);
        TestGrid grid;
        MakePlain(grid, 1, 1);
        grid.LoadFromCSV(QString::fromStdString(file));
        EXPECT_EQ(ShownCells(grid, 0, 0, "\r\n"), expected);
    }
}

// Python's csv module reads our CSV back, a line break inside a field as the LF we write; its
// html.parser reads our HTML table, each <br> standing for a CR (a cell of one <br> is empty).
TEST_F(Interop, OurCsvAndHtmlReadBackThroughPython)
{
    const char* const csvScript = R"(
import csv, io
print(json.dumps(list(csv.reader(io.StringIO(text(sys.argv[1]), newline='')))))
)";
    const char* const htmlScript = R"(
from html.parser import HTMLParser
class Cells(HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.cell = [], None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows.append([])
        elif tag == 'td': self.cell = []
        elif tag == 'br' and self.cell is not None: self.cell.append(None)
    def handle_endtag(self, tag):
        if tag == 'td':
            self.rows[-1].append('' if self.cell == [None] else ''.join('\r' if p is None else p for p in self.cell))
            self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell.append(data)
p = Cells()
p.feed(text(sys.argv[1]))
p.close()
print(json.dumps(p.rows))
)";
    struct Case {
        const char* file;
        void (TZebStringGrid::*save)(const QString&);
        const char* script;
        const char* lineBreak;
    } cases[] = {
        {"ours.csv", &TZebStringGrid::SaveToCSV, csvScript, "\n"},
        {"ours.html", &TZebStringGrid::SaveToHTML, htmlScript, "\r\n"},
    };
    TestGrid grid;  // the cells expected back
    FillAwkward(grid);
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = dir.write(c.file, AwkwardFile(c.save)).string();
        EXPECT_EQ(RunPython(c.script, {file}), ShownCells(grid, 0, 0, c.lineBreak));
    }
}

TEST_F(Interop, OurXmlParsesWithXmlEtreeAndXmllint)
{
    TestGrid grid;
    FillAwkward(grid);
    TempDir dir;
    struct Case {
        const char* name;
        const char* cell;  // UTF-8 when Windows-1252 cannot hold it
    } cases[] = {{"1252.xml", "caf\xC3\xA9"}, {"utf8.xml", "\xCE\xA9 <B>tags</B> & 'apostrophes'"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetCells(1, 1, QString::fromUtf8(c.cell));
        const std::string file = (dir / c.name).string();
        grid.SaveToXML(QString::fromStdString(file), "CARLIST", "CAR", {"Name", "Note", "Amount"});
        const char* const script = R"(
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == 'CARLIST'
print(json.dumps([[f.text or '' for f in car] for car in root]))
)";
        EXPECT_EQ(RunPython(script, {file}), ShownCells(grid, 1, 1, "\r\n"));
        if (!testsupport::FindProgram("xmllint").empty()) {
            const testsupport::RunResult lint = testsupport::RunProgram({"xmllint", "--noout", file});
            EXPECT_EQ(lint.exitCode, 0) << lint.out;
        }
    }
}

}  // namespace

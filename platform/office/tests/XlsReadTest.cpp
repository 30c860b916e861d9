// The legacy .xls reader over a corpus: workbooks xlwt writes, formulas whose results LibreOffice
// computed (tests/data, made by make_formula_books.py), BIFF5 and bare BIFF2/BIFF4 streams built
// record by record, and damaged copies of them all (every prefix, single-byte changes).
#include "platform/office/Automation.h"
#include "platform/office/OfficeFiles.h"
#include "platform/testsupport/QtPrinters.h"
#include "platform/testsupport/RunProgram.h"
#include "platform/testsupport/TempDir.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <gtest/gtest.h>

using namespace office;
namespace fs = std::filesystem;

namespace {

// "B3=kind:text" for every cell of a sheet, by row.
QStringList cells(const files::TSheet& sheet)
{
    // Indexed by the integer value of the cell's kind, so this array must keep the order of the
    // TKind enumerators. An enumerator added in the middle would shift the names and make correct
    // reads look wrong.
    static const char* kinds[] = {"empty", "number", "bool", "text", "date", "error"};
    QStringList out;
    for (const auto& c : sheet.Cells)
        out << QStringLiteral("%1%2=%3:%4")
                   .arg(ColumnLetters(c.Column))
                   .arg(c.Row)
                   .arg(QLatin1String(kinds[int(c.Value.Kind)]))
                   .arg(VarToStr(c.Value, rtl::TFormatSettings::Classic()));
    return out;
}

// Loads a prepared workbook whole, as bytes, so that a test can also cut or change it in memory.
std::string dataFile(const char* name) { return testsupport::readFile(fs::path(SUITE_TEST_DATA_DIR) / name); }

// A message that names the file and says what is wrong with it, in one of the three forms.
void ExpectFileProblem(const std::string& message, const std::string& file)
{
    // A fatal check, because the substr below relies on the prefix being there: a message shorter
    // than the prefix would make it throw. ASSERT leaves only this helper, and the calling test
    // goes on.
    ASSERT_EQ(message.rfind(file + ": ", 0), 0u) << message;
    const std::string what = message.substr(file.size() + 2);
    // Each rfind with position 0 is a prefix test, so details may follow the three fixed openings
    // freely.
    EXPECT_TRUE(what.rfind("not a spreadsheet file", 0) == 0 || what.rfind("damaged: ", 0) == 0 ||
                what.rfind("this format is not supported: ", 0) == 0)
        << message;
}

// Reads bytes that may be damaged: a sheet, or EOleException with a message of the three forms.
void ReadDamaged(const std::string& bytes)
{
    // Either outcome passes: a sheet, whose contents are not looked at, or an EOleException. An
    // exception of another type is not caught here and fails the running test, as does a crash.
    try {
        files::ReadXlsBytes(QStringLiteral("book.xls"), bytes);
    } catch (const EOleException& e) {
        ExpectFileProblem(e.Message(), "book.xls");
    }
}

// BIFF records built by hand.
std::string u16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// Low word first, to match the little-endian u16: 0x3FF00000 becomes the bytes 00 00 F0 3F.
std::string u32(std::uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }
// Goes through an integer of the same bits, so the bytes come out little-endian whatever the order
// on the host.
std::string f64(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return u32(std::uint32_t(bits)) + u32(std::uint32_t(bits >> 32));
}
// The length field is taken from the data, so a record is well formed unless a test damages it
// later. It has 16 bits: data over 65535 bytes would wrap.
std::string record(unsigned id, const std::string& data) { return u16(id) + u16(unsigned(data.size())) + data; }
// The head shared by the cell records from BIFF3 on. Row and column count from zero, so cell(4, 0)
// is A5 in the expected lists.
std::string cell(unsigned row, unsigned col, unsigned xf = 15) { return u16(row) + u16(col) + u16(xf); }
// The BIFF2 head has three attribute bytes in place of the two-byte style index, and the format
// number sits in the middle one. The braces matter: they build a string of exactly three bytes,
// zeros included.
std::string cell2(unsigned row, unsigned col, unsigned format = 0)
{
    return u16(row) + u16(col) + std::string{0, char(format), 0};
}

// A compound file holding one stream, written by libgsf.
std::string compoundFile(const char* streamName, const std::string& stream)
{
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* container = gsf_outfile_msole_new(memory);
    GsfOutput* child = gsf_outfile_new_child(container, streamName, FALSE);
    // The length is passed explicitly, so zero bytes inside the stream are kept and an empty
    // stream is possible.
    gsf_output_write(child, stream.size(), reinterpret_cast<const guint8*>(stream.data()));
    // The child has to be closed before its container, since closing the container is what
    // completes the compound file in memory.
    gsf_output_close(child);
    g_object_unref(child);
    gsf_output_close(GSF_OUTPUT(container));
    g_object_unref(container);
    // Copies the bytes while the memory output is still held. The pointer belongs to that object
    // and would dangle after the unref below.
    const std::string bytes(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory))),
                            std::size_t(gsf_output_size(memory)));
    g_object_unref(memory);
    return bytes;
}

// A BIFF5 workbook of two worksheets, the second active: 8-bit strings of the code page, every
// kind of cell record, a formula with a string result, an embedded chart's substream.
std::string Biff5Book()
{
    // Holds a cell that must not turn up in the result, because the globals name the other sheet
    // as active. Throughout these builders std::string{1, 0} is two bytes, 1 and 0, while
    // std::string(1, 0) is a single zero byte.
    std::string sheet1 = record(0x0809, u16(0x0500) + u16(0x0010) + u32(0)) +
                         record(0x0204, cell(0, 0) + u16(5) + "first") + record(0x000A, "");
    // The RK values use bit 1 for "integer" and bit 0 for "divide by 100": 12345 with both set is
    // 123.45, 7 with bit 1 is 7, and 0x3FF00000 with neither is the top half of the double 1.0.
    // The formula's result ends in FF FF, which means its text follows in the 0x0207 record. The
    // chart's cell J10 must be skipped up to the chart's own EOF, after which the sheet goes on
    // with C6.
    std::string sheet2 =
        record(0x0809, u16(0x0500) + u16(0x0010) + u32(0)) + record(0x0204, cell(0, 0) + u16(3) + "Ol\xE1") +
        record(0x0203, cell(0, 1) + f64(2.5)) +
        record(0x027E, cell(1, 0) + u32((12345u << 2) | 0x02 | 0x01)) +  // 123.45 as an integer RK / 100
        record(0x00BD, u16(2) + u16(1) + u16(15) + u32((7u << 2) | 0x02) + u16(15) + u32(0x3FF00000u) + u16(2)) +
        record(0x0205, cell(3, 0) + std::string{1, 0}) + record(0x0205, cell(3, 1) + std::string{0x07, 1}) +
        record(0x0006, cell(4, 0) + std::string{0, 0, 0, 0, 0, 0, char(0xFF), char(0xFF)} + u16(0) + u32(0) + u16(0)) +
        record(0x0207, u16(4) + "\x80 ok") + record(0x0809, u16(0x0500) + u16(0x0020) + u32(0)) +
        record(0x0204, cell(9, 9) + u16(1) + "c") + record(0x000A, "") +  // the chart's substream ends
        record(0x00D6, cell(5, 2) + u16(4) + "rich" + std::string(1, 0)) + record(0x000A, "");
    // Each 0x0085 record carries the absolute stream offset of its sheet's BOF. The u16(1) inside
    // the 0x003D record is the zero-based index of the active sheet, here B.
    auto globals = [&](std::size_t first, std::size_t second) {
        return record(0x0809, u16(0x0500) + u16(0x0005) + u32(0)) + record(0x0042, u16(1252)) +
               record(0x003D, std::string(10, 0) + u16(1) + std::string(6, 0)) +
               record(0x0085, u32(std::uint32_t(first)) + u16(0) + std::string(1, 1) + "A") +
               record(0x0085, u32(std::uint32_t(second)) + u16(0) + std::string(1, 1) + "B") + record(0x000A, "");
    };
    // The offsets have a fixed width, so a trial run with zeros gives the final size. That is 68
    // bytes; the first sheet is 33 bytes long, so the sheets start at 68 and 101.
    const std::size_t size = globals(0, 0).size();
    return globals(size, size + sheet1.size()) + sheet1 + sheet2;
}

// A workbook of one sheet holding `cells`: a bare BIFF2 stream, or a BIFF5 or BIFF8 compound file.
std::string OneSheetBook(int biff, const std::string& cells)
{
    // BIFF2 has neither globals nor a container: the sheet's records are the entire file.
    if (biff == 2)
        return record(0x0009, u16(0x0200) + u16(0x0010)) + cells + record(0x000A, "");
    const unsigned version = biff == 8 ? 0x0600 : 0x0500;
    // A BIFF8 BOF record is eight bytes longer than a BIFF5 one, 16 bytes of data against 8.
    const std::string bofTail = biff == 8 ? u32(0) + u32(0) + u32(0) : u32(0);
    // In BIFF8 a flags byte stands between the length and the characters, and zero there means one
    // byte per character. BIFF5 has the length alone.
    const std::string name = biff == 8 ? std::string{1, 0} + "S" : std::string(1, 1) + "S";
    const std::string sheet = record(0x0809, u16(version) + u16(0x0010) + bofTail) + cells + record(0x000A, "");
    auto globals = [&](std::size_t at) {
        return record(0x0809, u16(version) + u16(0x0005) + bofTail) +
               record(0x0085, u32(std::uint32_t(at)) + u16(0) + name) + record(0x000A, "");
    };
    // Measures the globals with offset 0 first, as Biff5Book does. The stream is called "Book" for
    // BIFF8 too, so the 65536-row limit expected for it has to come from the version in the BOF
    // record, not from the stream's name.
    return compoundFile("Book", globals(globals(0).size()) + sheet);
}

TEST(XlsLimits, CellsBeyondTheSheetOfTheVersionAreDamage)
{
    // BIFF2 has its own number record with the three-byte attributes; the later versions share
    // 0x0203.
    const auto number = [](int biff, unsigned row, unsigned column) {
        return biff == 2 ? record(0x0003, cell2(row, column) + f64(1)) : record(0x0203, cell(row, column) + f64(1));
    };
    // Six RK numbers from column 250 on: the last runs past IV.
    const std::string mulrk = record(
        0x00BD, u16(0) + u16(250) + [] {
            std::string values;
            // Seven values fill columns 250 to 256. The first six end at IV (255), and the seventh
            // falls on IW, so the limit has to be checked for each value and not just for the
            // first column.
            for (int i = 0; i < 7; ++i)
                values += u16(15) + u32((1u << 2) | 0x02);
            return values;
        }() + u16(256));
    // The records count from zero and the messages from one: row 16384 is reported as A16385, and
    // column 6912 is the 6913th, JEW. For each version the last valid corner is paired with a step
    // beyond it.
    const struct {
        int biff;
        std::string cells;
        const char* result;  // the cells read, or the message
    } cases[] = {
        {2, number(2, 16383, 255), "IV16384=number:1"},
        {2, number(2, 16384, 0), "book.xls: damaged: cell A16385 lies outside the sheet of 256 columns and 16384 rows"},
        {2, number(2, 0, 256), "book.xls: damaged: cell IW1 lies outside the sheet of 256 columns and 16384 rows"},
        {5, number(5, 16383, 255), "IV16384=number:1"},
        {5, number(5, 16384, 0), "book.xls: damaged: cell A16385 lies outside the sheet of 256 columns and 16384 rows"},
        {5, number(5, 0, 6912), "book.xls: damaged: cell JEW1 lies outside the sheet of 256 columns and 16384 rows"},
        {8, number(8, 65535, 255), "IV65536=number:1"},
        {8, number(8, 0, 256), "book.xls: damaged: cell IW1 lies outside the sheet of 256 columns and 65536 rows"},
        {8, mulrk, "book.xls: damaged: cell IW1 lies outside the sheet of 256 columns and 65536 rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.biff);
        // One expected string serves both outcomes. A sheet read where a message was due, or the
        // reverse, fails the comparison and shows what came instead.
        try {
            EXPECT_EQ(cells(files::ReadXlsBytes(QStringLiteral("book.xls"), OneSheetBook(c.biff, c.cells))).join(u';'),
                      QString::fromUtf8(c.result));
        } catch (const EOleException& e) {
            EXPECT_EQ(e.Message(), c.result);
        }
    }
}

TEST(XlsCorpus, FormulasKeepTheResultsLibreOfficeComputed)
{
    // The second of three sheets is active; formulas of every result kind.
    const files::TSheet sheet =
        files::ReadXlsBytes(QStringLiteral("formulas-biff8.xls"), dataFile("formulas-biff8.xls"));
    // The whole list is compared, so an extra cell, a missing one or a changed order fails as
    // well. A4 has no entry.
    EXPECT_EQ(cells(sheet), QStringList({
                                "A1=number:2",
                                "B1=number:40",
                                "A2=number:42",
                                "B2=text:Olá, mundo",
                                "A3=bool:True",
                                "B3=error:#DIV/0!",
                                "B4=error:#N/A",
                                "A5=number:60",
                                "B5=number:13.3333333333333",
                                "A6=text:" + QString(300, QLatin1Char('x')) + QStringLiteral("€"),
                                "B6=number:-0.25",
                                "A7=number:1234567.89",
                                "B7=number:-1",
                                "A8=date:17/12/2026 10:30:00",
                                "B8=date:13:45:30",  // a time alone
                                "A9=date:27/02/1900",
                                "B9=bool:True",
                                "A10=text:two\nlines",
                                "B10=text:ção€",
                            }));
}

TEST(XlsCorpus, WorkbooksOfXlwtReadAsWritten)
{
    // Three sheets, the third active; shared strings past one record (CONTINUE, some wide, one
    // long string split across records), RK and NUMBER numbers, booleans, errors, dates.
    testsupport::TempDir dir;
    const fs::path file = dir / "corpus.xls";
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // A machine without xlwt skips the test instead of failing it; the other tests here do not
    // need Python.
    if (testsupport::RunProgram({python, "-c", "import xlwt"}).exitCode != 0)
        GTEST_SKIP() << "python3 with xlwt is not installed";
    // The script saves the workbook to the path in argv[1] and prints one [row, column, kind,
    // value] entry per cell, with xlwt's zero-based positions raised by one. Stderr is kept apart
    // so that warnings cannot spoil the JSON. Among the numbers, 536870911 and -536870912 are the
    // ends of the 30-bit RK integer, and 536870912 is just past it. 01/01/1900 is serial 1;
    // counting from 30/12/1899, which is right from March 1900 on, would give 31/12/1899.
    const testsupport::RunResult r = testsupport::RunProgram({python, "-c", R"(
import datetime, json, sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
for name in ("Um", "Dois"):
    wb.add_sheet(name).write(0, 0, "not active " + name)
ws = wb.add_sheet("Três")
expected = []
def put(r, c, value, kind, text=None, style=None):
    if style is None:
        ws.write(r, c, value)
    else:
        ws.write(r, c, value, style)
    expected.append([r + 1, c + 1, kind, text if text is not None else value])
put(0, 0, "x" * 9000 + "ç", "text")
for i in range(1500):
    put(1 + i // 10, 1 + i % 10, ("é%d€" if i % 3 == 0 else "s%d") % i, "text")
numbers = [0, 1, -1, 7, 536870911, -536870912, 536870912, 1.25, -0.01, 123.45, 1e-300, 1.7976931348623157e308, 0.1 + 0.2]
for i, n in enumerate(numbers):
    put(200 + i, 0, n, "number", float(n))
put(300, 0, True, "bool", "True")
put(300, 1, False, "bool", "False")
put(301, 0, datetime.datetime(2026, 12, 17, 10, 30), "date", "17/12/2026 10:30:00", xlwt.easyxf(num_format_str="dd/mm/yyyy hh:mm"))
put(301, 1, datetime.date(1900, 1, 1), "date", "01/01/1900", xlwt.easyxf(num_format_str="yyyy-mm-dd"))
put(301, 2, datetime.time(6, 15), "date", "06:15:00", xlwt.easyxf(num_format_str="hh:mm"))
ws.row(302).set_cell_error(0, "#DIV/0!")
expected.append([303, 1, "error", "#DIV/0!"])
ws.row(302).set_cell_error(1, 0x2A)
expected.append([303, 2, "error", "#N/A"])
wb.active_sheet = 2
wb.save(sys.argv[1])
print(json.dumps(expected))
)",
                                                              file.string()},
                                                             {}, testsupport::ErrorStream::Apart);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QJsonArray expected = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array();
    // Output that is not valid JSON gives an empty array, so this stops the test before it
    // compares against nothing.
    ASSERT_FALSE(expected.isEmpty());

    // Reads through the path, where the other tests hand over bytes.
    const files::TSheet sheet = files::ReadXls(QString::fromStdString(file.string()));
    // Keyed by position because the script lists cells in the order it wrote them, which need not
    // be the order of the sheet.
    std::map<std::pair<int, int>, TCellValue> read;
    for (const auto& c : sheet.Cells)
        read[{c.Row, c.Column}] = c.Value;
    // Has to come before the loop: operator[] below inserts a default value for a position that
    // was not read, which would change the size.
    ASSERT_EQ(read.size(), std::size_t(expected.size()));
    for (const QJsonValue& e : expected) {
        const QJsonArray x = e.toArray();
        const int row = x[0].toInt(), column = x[1].toInt();
        const QString kind = x[2].toString();
        SCOPED_TRACE(QStringLiteral("%1%2").arg(ColumnLetters(column)).arg(row).toStdString());
        const TCellValue& v = read[{row, column}];
        if (kind == u"number") {
            ASSERT_EQ(v.Kind, TCellValue::TKind::Number);
            // Exact equality is intended. Python prints doubles so that they parse back to the
            // same value, so 0.1 + 0.2 or 1e-300 must survive without any rounding.
            EXPECT_EQ(v.Number, x[3].toDouble());
        } else if (kind == u"text") {
            ASSERT_EQ(v.Kind, TCellValue::TKind::Text);
            EXPECT_EQ(v.Text, x[3].toString());
        } else {
            // Booleans, dates and errors are compared by their text under fixed settings, which
            // gives dates day first. The kind is checked as well, since a text cell could hold the
            // same characters.
            EXPECT_EQ(VarToStr(v, rtl::TFormatSettings::Classic()), x[3].toString());
            EXPECT_EQ(v.Kind, kind == u"bool"   ? TCellValue::TKind::Boolean
                              : kind == u"date" ? TCellValue::TKind::Date
                                                : TCellValue::TKind::Error);
        }
    }

    // Damaged copies of a smaller book of the same writer are read or refused with a message.
    const std::string bytes = testsupport::readFile(file);
    // Steps of 61 bytes keep the number of reads down on a large file. As 61 is odd, the cuts fall
    // at different places within the 512-byte sectors.
    for (std::size_t length = 0; length < bytes.size(); length += 61)
        ReadDamaged(bytes.substr(0, length));
}

TEST(XlsCorpus, Biff5AndBareBiff2AndBiff4)
{
    // Neither "first" from the inactive sheet nor the chart's "c" may appear. Code page 1252 turns
    // the byte E1 into á and 80 into €.
    EXPECT_EQ(cells(files::ReadXlsBytes(QStringLiteral("b5.xls"), compoundFile("Book", Biff5Book()))),
              QStringList({"A1=text:Olá", "B1=number:2.5", "A2=number:123.45", "B3=number:7", "C3=number:1",
                           "A4=bool:True", "B4=error:#DIV/0!", "A5=text:€ ok", "C6=text:rich"}));

    // A bare BIFF2 worksheet: its own formats name the date cells; a string formula result.
    const std::string biff2 =
        record(0x0009, u16(0x0200) + u16(0x0010)) + record(0x001E, std::string(1, 7) + "General") +
        record(0x001E, std::string(1, 10) + "dd/mm/yyyy") + record(0x0004, cell2(0, 0) + std::string(1, 3) + "Ol\xE1") +
        record(0x0002, cell2(0, 1) + u16(65535)) + record(0x0003, cell2(1, 0, 1) + f64(46373)) +
        record(0x0003, cell2(1, 1) + f64(-2.5)) + record(0x0005, cell2(2, 0) + std::string{1, 0}) +
        record(0x0006, cell2(2, 1) + std::string{0, 0, 0, 0, 0, 0, char(0xFF), char(0xFF)} + std::string(3, 0)) +
        record(0x0007, std::string(1, 2) + "ok") + record(0x000A, "");
    // A2 and B2 come from the same kind of record. A2 names format 1, the second one listed, so
    // 46373 becomes a date, while B2 keeps format 0 and stays a number. B1 shows that the two-byte
    // integer is unsigned.
    EXPECT_EQ(cells(files::ReadXlsBytes(QStringLiteral("b2.xls"), biff2)),
              QStringList({"A1=text:Olá", "B1=number:65535", "A2=date:17/12/2026", "B2=number:-2.5", "A3=bool:True",
                           "B3=text:ok"}));

    // A bare BIFF4 workbook: globals, then its worksheet; the cell style names a date format.
    const std::string biff4 =
        record(0x0409, u16(0x0400) + u16(0x0100) + u16(0)) + record(0x000A, "") +
        record(0x0409, u16(0x0400) + u16(0x0010) + u16(0)) + record(0x041E, u16(0) + std::string(1, 7) + "General") +
        record(0x041E, u16(0) + std::string(1, 8) + "d/m/yyyy") +
        record(0x0443, std::string{0, 0} + std::string(10, 0)) +
        record(0x0443, std::string{0, 1} + std::string(10, 0)) + record(0x0204, cell(0, 0, 0) + u16(2) + "ab") +
        record(0x0203, cell(0, 1, 1) + f64(46373.5)) + record(0x027E, cell(1, 0, 0) + u32((5u << 2) | 0x02)) +
        record(0x0406, cell(1, 1, 0) + f64(0.75) + std::string(6, 0)) + record(0x000A, "");
    // B1 goes through two steps: its style index 1 picks the second 0x0443 record, whose second
    // byte names format 1, d/m/yyyy. The half in 46373.5 is noon. No record gives the sheet's
    // offset here; it simply follows the globals' EOF.
    EXPECT_EQ(cells(files::ReadXlsBytes(QStringLiteral("b4.xls"), biff4)),
              QStringList({"A1=text:ab", "B1=date:17/12/2026 12:00:00", "A2=number:5", "B2=number:0.75"}));

    for (const std::string& bytes : {biff2, biff4}) {
        for (std::size_t length = 0; length < bytes.size(); ++length)
            ReadDamaged(bytes.substr(0, length));
        // These streams are only a few hundred bytes long, so each position can be tried with each
        // value.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            for (const char change : {char(0x00), char(0xFF), char(0x7F)}) {
                std::string copy = bytes;
                copy[i] = change;
                ReadDamaged(copy);
            }
    }
}

TEST(XlsCorpus, DamagedCopiesAreRefusedWithAMessage)
{
    // The container's own structures are part of these bytes, so the damage also reaches its
    // header, sector tables and directory.
    for (const std::string& bytes : {dataFile("formulas-biff8.xls"), compoundFile("Book", Biff5Book())}) {
        for (std::size_t length = 0; length < bytes.size(); ++length)
            ReadDamaged(bytes.substr(0, length));
        for (std::size_t i = 0; i < bytes.size(); ++i)
            for (const char change : {char(0x00), char(0xFF), char(0x80)}) {
                std::string copy = bytes;
                // A byte that already has this value would give an undamaged copy, so the read is
                // saved.
                if (copy[i] == change)
                    continue;
                copy[i] = change;
                ReadDamaged(copy);
            }
    }
    // The BIFF stream itself damaged (the container intact): records cut, lengths and offsets
    // pointing outside, a string running past its record.
    const std::string stream = Biff5Book();
    // The stream is cut first and then wrapped again, so the container stays consistent and the
    // damage is met by the code that reads the records.
    for (std::size_t length = 0; length < stream.size(); ++length)
        ReadDamaged(compoundFile("Book", stream.substr(0, length)));
    for (std::size_t i = 0; i < stream.size(); ++i) {
        std::string copy = stream;
        // Flipping all eight bits changes any byte, so no copy equals the original and no check
        // for that is needed.
        copy[i] = char(copy[i] ^ 0xFF);
        ReadDamaged(compoundFile("Book", copy));
    }
}

TEST(XlsCorpus, WhatIsWrongWithAFileIsSaid)
{
    // The messages leave out the file name, which the loop puts in front. In the last case the
    // sheet's offset 5000 lies far past the end of the short stream and is reported in hex,
    // 0x1388.
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "not a spreadsheet file"},
        {"text", "name;value\r\n", "not a spreadsheet file"},
        {"a compound file without a workbook", compoundFile("WordDocument", std::string(600, 'x')),
         "not a spreadsheet file (a compound file without a workbook stream)"},
        {"password",
         compoundFile("Workbook", record(0x0809, u16(0x0600) + u16(0x0005) + u32(0) + u32(0) + u32(0)) +
                                      record(0x002F, std::string(54, 0))),
         "this format is not supported: a workbook protected by a password"},
        {"no end", compoundFile("Workbook", record(0x0809, u16(0x0600) + u16(0x0005) + u32(0) + u32(0) + u32(0))),
         "damaged: the workbook's global records end without their EOF record"},
        {"sheet outside",
         compoundFile("Book", record(0x0809, u16(0x0500) + u16(0x0005) + u32(0)) +
                                  record(0x0085, u32(5000) + u16(0) + std::string(1, 1) + "A") + record(0x000A, "")),
         "damaged: the active sheet's records do not start at offset 0x1388"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The name holds a folder, a space and an accented letter, and the message must repeat
            // it unchanged in UTF-8.
            files::ReadXlsBytes(QStringLiteral("Pasta/livro é.xls"), c.bytes);
            // Reached only if nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const EOleException& e) {
            EXPECT_EQ(e.Message(), std::string("Pasta/livro é.xls: ") + c.message);
            // The reason is the same for damaged and for unsupported files; only the message tells
            // them apart.
            EXPECT_EQ(int(e.Reason()), int(EOleException::TReason::NotADocument));
        }
    }
}

}  // namespace

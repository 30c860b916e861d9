// The file servers on real files: our .xlsx read back, files other programs wrote (Python's
// openpyxl and xlwt), our files read by those programs, and damaged inputs.
#include "platform/office/Automation.h"
#include "platform/office/OfficeFiles.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextFile.h"
#include "platform/testsupport/QtPrinters.h"
#include "platform/testsupport/RunProgram.h"
#include "platform/testsupport/TempDir.h"
#include "platform/vcl/FileNames.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

using namespace office;
namespace fs = std::filesystem;

namespace office {
// Googletest finds this function through the namespace of TCellValue. The kind is printed before
// the text because a number 42 and a text "42" differ as values yet would look the same in a
// failure message.
void PrintTo(const TCellValue& v, std::ostream* os)
{
    *os << int(v.Kind) << ":" << VarToStr(v, rtl::TFormatSettings::Classic()).toStdString();
}
}  // namespace office

namespace {

// QString::fromStdString decodes UTF-8, so this suits only paths that are valid UTF-8. The test of
// names in other encodings appends such a name through vcl::DecodeName instead.
QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Debian's Python, whose packages the tests use (another python3 may come first on PATH).
std::string pythonProgram() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// Runs a Python script with arguments; empty optional when Python or the module is missing.
std::optional<QString> python(const QString& module, const QString& script, const QStringList& args = {})
{
    using testsupport::RunProgram;
    // The import is tried alone first. That separates a missing module, which lets the caller skip
    // its test, from a script that fails, which is a test failure.
    if (RunProgram({pythonProgram(), "-c", "import " + module.toStdString()}).exitCode != 0)
        return std::nullopt;
    std::vector<std::string> argv{pythonProgram(), "-c", script.toStdString()};
    for (const QString& a : args)
        argv.push_back(a.toStdString());
    // The error stream is kept apart so that a Python warning cannot mix with the output the tests
    // compare line by line.
    const testsupport::RunResult r = RunProgram(argv, {}, testsupport::ErrorStream::Apart);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return QString::fromStdString(r.out);
}

// Reads a workbook the way a caller does: its used range, then the values of that range.
struct Read {
    // The address as the server gives it, with dollar signs, such as "$A$1:$C$4".
    QString used;
    QStringList cells;  // "B2=text" for each non-empty cell, by row
};

// Goes through the automation interface from opening to quitting. Exceptions pass through to the
// caller, which the tests of damaged inputs rely on. Values are turned into text with the classic
// settings, so the expectations do not depend on the settings the program has at the time.
Read readBook(const QString& file)
{
    auto excel = FileServers().CreateSpreadsheetServer("excel.application");
    TWorkbook& book = excel->WorkBooksOpen(file);
    TWorksheet& sheet = book.ActiveSheet();
    Read r;
    r.used = sheet.UsedRangeAddress();
    TRangeAddress range;
    EXPECT_TRUE(ParseRangeAddress(r.used, range));
    const TValueArray values = sheet.RangeValue(r.used);
    // The array counts from the corner of the used range, not from A1: with "$B$2:$D$5",
    // values[0][0] is B2, so the first column and row are added back to name the cell.
    for (int i = 0; i < int(values.size()); ++i)
        for (int j = 0; j < int(values[i].size()); ++j)
            if (values[i][j].Kind != TCellValue::TKind::Empty)
                r.cells << QStringLiteral("%1%2=%3")
                               .arg(ColumnLetters(range.FirstColumn + j))
                               .arg(range.FirstRow + i)
                               .arg(VarToStr(values[i][j], rtl::TFormatSettings::Classic()));
    book.Close(false);
    excel->Quit();
    return r;
}

// Builds the same row-by-row array that SetRangeValue takes and RangeValue returns, so one table
// can be saved and then compared with what was read.
TValueArray texts(std::initializer_list<std::initializer_list<const char*>> rows)
{
    TValueArray values;
    for (const auto& row : rows) {
        values.emplace_back();
        for (const char* text : row)  // an empty text is an empty cell, as a sheet holds it
            values.back().push_back(*text ? TCellValue::FromText(QString::fromUtf8(text)) : TCellValue());
    }
    return values;
}

// The range has to fit the table: callers pass "A1:C4" for four rows of three values. The target
// file is written in SaveAs, so a failed save reaches the test as the exception from there.
void saveBook(const QString& file, const QString& range, const TValueArray& values)
{
    auto excel = FileServers().CreateSpreadsheetServer("excel.application");
    TWorkbook& book = excel->WorkBooksAdd();
    book.WorkSheetsAdd().SetRangeValue(range, values);
    book.SaveAs(file);
    excel->Quit();
}

// The awkward texts every writer gets: empty, non-ASCII, two lines, a control character, markup
// and a formula look-alike, a long text.
const TValueArray& awkward()
{
    // Four rows of three. "_x000D_" would come back as a carriage return if the writer did not
    // escape its underscore, and "0012" would lose its zeros if it were saved as a number. In
    // "ctl\x01x" the hex escape ends before the x, which is no hex digit.
    static const TValueArray values = texts({{"Name", "", "São Paulo"},
                                             {"two\nlines", "tab\there", "ctl\x01x"},
                                             {"<&>\"'", "=SUM(A1)", "_x000D_"},
                                             {"0012", "1,5", "ĀĒĪ €"}});
    return values;
}

// The least a workbook needs: one sheet (xl/worksheets/s.xml) and shared strings (xl/ss.xml).
const std::string kMinimalWorkbook = R"(<workbook><sheets><sheet r:id="rId1" xmlns:r="r"/></sheets></workbook>)";
// Targets are relative to the xl folder, so "worksheets/s.xml" means xl/worksheets/s.xml. Some
// tests leave out xl/ss.xml on purpose: a workbook whose cells use no shared string still reads.
const std::string kMinimalRelationships =
    R"(<Relationships><Relationship Id="rId1" Target="worksheets/s.xml"/>)"
    R"(<Relationship Id="rId2" Type="x/sharedStrings" Target="ss.xml"/></Relationships>)";

}  // namespace

TEST(Xlsx, WhatWeSaveReadsBackEqual)
{
    testsupport::TempDir dir;
    const QString file = q(dir / "grade.xlsx");
    saveBook(file, "A1:C4", awkward());
    auto excel = FileServers().CreateSpreadsheetServer("excel.application");
    TWorksheet& sheet = excel->WorkBooksOpen(file).ActiveSheet();
    EXPECT_EQ(sheet.UsedRangeAddress(), QStringLiteral("$A$1:$C$4"));
    // Compares values with their kinds, not their shown text, so a text that came back as a number
    // would fail here. B1 was given as empty and must come back as an empty cell.
    EXPECT_EQ(sheet.RangeValue("A1:C4"), awkward());
    // Beyond the used range the values are empty.
    EXPECT_EQ(sheet.RangeValue("D5:D5"), TValueArray(1, std::vector<TCellValue>(1)));
}

TEST(Xlsx, SavingReplacesTheFileOnlyWhenComplete)
{
    testsupport::TempDir dir;
    const QString file = q(dir / "keep.xlsx");
    saveBook(file, "A1:A1", texts({{"old"}}));
    {
        rtl::SysCalls calls;
        // Renaming is the step that puts the finished file in place. Failing it leaves a complete
        // temporary workbook beside an untouched target, the latest point at which a save can go
        // wrong.
        calls.rename = [](const char*, const char*) {
            errno = EIO;
            return -1;
        };
        rtl::ScopedSysCalls inject(calls);
        EXPECT_THROW(saveBook(file, "A1:A1", texts({{"new"}})), EOleException);
    }
    // Read after the injected calls have gone out of scope, so the real system calls are back.
    EXPECT_EQ(readBook(file).cells, QStringList{"A1=old"});
    // One entry means that only keep.xlsx is left: the failed save has removed its temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    // A text longer than a cell holds, or a folder that is not there: an error, no file.
    const QString tooLong = QString(40000, QLatin1Char('x'));
    // An .xlsx cell holds at most 32767 characters, so the library refuses these 40000 when the
    // cell is written. The writer then closes the workbook and throws before anything is put in
    // place.
    EXPECT_THROW(saveBook(q(dir / "long.xlsx"), "A1:A1", {{TCellValue::FromText(tooLong)}}), EOleException);
    EXPECT_THROW(saveBook(q(dir / "missing" / "a.xlsx"), "A1:A1", texts({{"a"}})), EOleException);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A saved workbook replaces a file as every writer does: the old file's mode stays (a new one
// follows the umask), a symbolic link stays and its file is written (created when the link
// dangles), a read-only file is refused, and what a killed save left goes with the next save.
TEST(Xlsx, SavingKeepsModeAndLinksAndCleansUp)
{
    testsupport::TempDir dir;
    // The umask belongs to the whole process and decides the mode of a new file. Fixing it makes
    // the result known: 0666 without the bits of 022 is 0644. The old mask is kept to be put back.
    const mode_t mask = ::umask(022);
    const QString fresh = q(dir / "neu.xlsx");
    saveBook(fresh, "A1:A1", texts({{"a"}}));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "neu.xlsx").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ::umask(mask);

    ::chmod((dir / "neu.xlsx").c_str(), 0664);
    saveBook(fresh, "A1:A1", texts({{"b"}}));
    ASSERT_EQ(::stat((dir / "neu.xlsx").c_str(), &st), 0);
    // 0664 differs from the 0644 the file was created with, so the mode must have been taken over
    // from the file being replaced.
    EXPECT_EQ(st.st_mode & 0777, 0664u);
    EXPECT_EQ(readBook(fresh).cells, QStringList{"A1=b"});

    fs::create_symlink("neu.xlsx", dir / "link.xlsx");
    // The link is made before its folder exists. By the time of the save the folder is there and
    // only da.xlsx is missing, so the save has to create the file the link points to.
    fs::create_symlink("sub/da.xlsx", dir / "dangling.xlsx");
    fs::create_directory(dir / "sub");
    saveBook(q(dir / "link.xlsx"), "A1:A1", texts({{"c"}}));
    saveBook(q(dir / "dangling.xlsx"), "A1:A1", texts({{"d"}}));
    EXPECT_TRUE(fs::is_symlink(dir / "link.xlsx"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.xlsx"));
    // Read under the file's own name, which shows that saving through the link wrote the file
    // behind it.
    EXPECT_EQ(readBook(fresh).cells, QStringList{"A1=c"});
    EXPECT_EQ(readBook(q(dir / "sub" / "da.xlsx")).cells, QStringList{"A1=d"});

    // Write protection: refused through the seam (root may write anything), the file unchanged.
    {
        rtl::SysCalls calls;
        const std::string target = (dir / "neu.xlsx").string();
        calls.open = [target](const char* path, int flags, mode_t mode) {
            // Refuses only an open of the target itself for writing. O_ACCMODE picks the access
            // mode out of the other flags, and every other path goes to the real call, so the
            // temporary file can still be made.
            if (target == path && (flags & O_ACCMODE) != O_RDONLY) {
                errno = EACCES;
                return -1;
            }
            return rtl::RealSysCalls().open(path, flags, mode);
        };
        rtl::ScopedSysCalls inject(calls);
        try {
            saveBook(fresh, "A1:A1", texts({{"e"}}));
            ADD_FAILURE() << "a read-only file was replaced";
        } catch (const EOleException& e) {
            // The message has to name both the file and the system's reason, since it is all that
            // a user gets to see.
            EXPECT_NE(e.Message().find("neu.xlsx"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(std::strerror(EACCES)), std::string::npos) << e.Message();
        }
    }
    EXPECT_EQ(readBook(fresh).cells, QStringList{"A1=c"});

    // A save killed while the workbook was written left its temporary file: the next one removes it.
    const fs::path stale = rtl::TemporaryNameBeside(dir / "neu.xlsx");
    std::ofstream(stale) << "half a workbook";
    saveBook(fresh, "A1:A1", texts({{"f"}}));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(readBook(fresh).cells, QStringList{"A1=f"});
    std::vector<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        entries.push_back(e.path().lexically_relative(dir.path()).string());
    // Directory order is unspecified, hence the sort. The full list, with sub included, proves
    // that none of the saves above left a temporary file in either folder, not even the refused
    // one.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"dangling.xlsx", "link.xlsx", "neu.xlsx", "sub", "sub/da.xlsx"}));
}

TEST(Xlsx, TextsThatReadBackAsNumbersAreSavedAsNumbers)
{
    // A spreadsheet can sum what is a number; a text that would come back changed stays a text.
    // Numbers are read in the program's format settings, here the classic ones.
    struct ClassicSettings {
        // Initialised before the constructor's body runs, so it holds the settings from before the
        // change. The destructor puts them back on every way out, including the early return of
        // GTEST_SKIP; otherwise later tests would run with the classic settings.
        rtl::TFormatSettings saved = rtl::FormatSettings();
        ClassicSettings() { rtl::SetFormatSettings(rtl::TFormatSettings::Classic()); }
        ~ClassicSettings() { rtl::SetFormatSettings(saved); }
    } classic;
    testsupport::TempDir dir;
    const QString file = q(dir / "numbers.xlsx");
    // A text becomes a number only if formatting the parsed value gives the same text again.
    // "3.10" would return as "3.1" and "1e5" as "100000", so both stay texts. 123456789012345 has
    // fifteen digits and survives, while the sixteen of 1234567890123456 do not.
    saveBook(file, "A1:A10",
             texts({{"42"},
                    {"-1.5"},
                    {"0.1"},
                    {"123456789012345"},
                    {"0012"},
                    {"1,234"},
                    {"3.10"},
                    {"1e5"},
                    {"1234567890123456"},
                    {"-0"}}));
    const auto out = python(QStringLiteral("openpyxl"), QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(" ".join(type(c.value).__name__ for c in ws["A"]))
)"),
                            {file});
    if (!out)
        GTEST_SKIP() << "python3 with openpyxl is not installed";
    // Openpyxl gives whole numbers as int and others as float, so the type names show how each
    // cell was stored, in the order of the rows.
    EXPECT_EQ(out->trimmed(), "int float float int str str str str str str");
    // Every cell shows its original text, whether it was stored as a number or as a text. That is
    // what the user must see, but it could not tell the two apart, so the check by type above is
    // needed too.
    EXPECT_EQ(readBook(file).cells, QStringList({"A1=42", "A2=-1.5", "A3=0.1", "A4=123456789012345", "A5=0012",
                                                 "A6=1,234", "A7=3.10", "A8=1e5", "A9=1234567890123456", "A10=-0"}));
}

TEST(Xlsx, OurFileOpensInOpenpyxlWithTheSameCells)
{
    testsupport::TempDir dir;
    const QString file = q(dir / "ours.xlsx");
    // The table starts at B2, not A1, so a writer that ignored the range's corner would be
    // noticed.
    saveBook(file, "B2:D5", awkward());
    const auto out = python(QStringLiteral("openpyxl"), QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            print(repr((c.coordinate, c.value)))
)"),
                            {file});
    if (!out)
        GTEST_SKIP() << "python3 with openpyxl is not installed";
    // openpyxl hands out "_xHHHH_" escapes (a control character, an underscore) as they are
    // stored, where the office application decodes them: those cells are compared by our reader only.
    auto escaped = [](const QString& text) {
        // True for a text that holds "_x" or a control character other than tab and newline, which
        // are the cells that carry an escape in the file. In this table these are D3, with the
        // \x01, and D4, with "_x000D_".
        return text.contains(QLatin1String("_x")) ||
               std::any_of(text.begin(), text.end(), [](QChar c) { return c < u' ' && c != u'\t' && c != u'\n'; });
    };
    // The script prints the repr of each cell, in which a line break shows as \n, so a text of two
    // lines still takes one line of output and splitting at newlines is right.
    QStringList expected, got = out->trimmed().split('\n');
    const TValueArray& values = awkward();
    for (int i = 0; i < int(values.size()); ++i)
        for (int j = 0; j < int(values[i].size()); ++j)
            if (escaped(values[i][j].Text)) {
                const QString cell = ColumnLetters(2 + j) + QString::number(2 + i);
                // The closing quote belongs to the prefix: "('D3'" cannot match a cell such as
                // D30.
                got.removeIf([&](const QString& line) { return line.startsWith("('" + cell + "'"); });
            } else if (!values[i][j].Text.isEmpty()) {
                // Python's repr of the text, as the script prints it.
                const testsupport::RunResult r = testsupport::RunProgram(
                    {pythonProgram(), "-c", "import sys; print(repr((sys.argv[1], sys.argv[2])))",
                     (ColumnLetters(2 + j) + QString::number(2 + i)).toStdString(), values[i][j].Text.toStdString()},
                    {}, testsupport::ErrorStream::Apart);
                expected << QString::fromStdString(r.out).trimmed();
            }
    EXPECT_EQ(got, expected);
}

TEST(Xlsx, FileOfOpenpyxlLoadsTheRightCells)
{
    testsupport::TempDir dir;
    const QString file = q(dir / "theirs.xlsx");
    // Two sheets, the second active; its cells start at B2 and hold every kind of value.
    const auto out = python(QStringLiteral("openpyxl"), QStringLiteral(R"(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
wb.active["A1"] = "first sheet"
ws = wb.create_sheet("Dados")
ws["B2"] = "Olá"
ws["C2"] = 1.5
ws["D2"] = 42
ws["B3"] = True
ws["C3"] = datetime.datetime(2026, 12, 17, 10, 30)
ws["D3"] = datetime.date(2026, 12, 17)
ws["B4"] = "=C2*2"
ws["D4"] = "two\nlines"
ws["B5"] = datetime.date(1900, 1, 1)
ws["C5"] = datetime.date(1900, 3, 1)
ws["D5"] = datetime.time(13, 45, 30)
wb.active = 1
wb.save(sys.argv[1])
)"),
                            {file});
    if (!out)
        GTEST_SKIP() << "python3 with openpyxl is not installed";
    // Openpyxl counts sheets from 0, so active = 1 chooses "Dados". A reader that took the first
    // sheet would return "A1=first sheet" instead.
    const Read r = readBook(file);
    EXPECT_EQ(r.used, QStringLiteral("$B$2:$D$5"));
    // A formula without a cached value (openpyxl computes none) reads as its missing value; days
    // before 1 March 1900 are counted past the 29 February 1900 that never was; a time of day
    // alone shows as a time.
    EXPECT_EQ(r.cells, QStringList({"B2=Olá", "C2=1.5", "D2=42", "B3=True", "C3=17/12/2026 10:30:00", "D3=17/12/2026",
                                    "D4=two\nlines", "B5=01/01/1900", "C5=01/03/1900", "D5=13:45:30"}));
}

TEST(Xls, BiffWorkbookOfXlwtLoadsTheRightCells)
{
    testsupport::TempDir dir;
    const QString file = q(dir / "legacy.xls");
    const auto out = python(QStringLiteral("xlwt"), QStringLiteral(R"(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Folha")
ws.write(0, 0, "Código")
ws.write(0, 1, 2.25)
ws.write(1, 0, 7)
ws.write(1, 2, datetime.datetime(2026, 12, 17), xlwt.easyxf(num_format_str="dd/mm/yyyy"))
ws.write(2, 1, "€ and ç")
wb.save(sys.argv[1])
)"),
                            {file});
    if (!out)
        GTEST_SKIP() << "python3 with xlwt is not installed";
    // xlwt counts rows and columns from 0: write(1, 2) is C2 and write(2, 1) is B3. The used range
    // spans the outermost row and column in use, so it ends at C3 although that cell is empty.
    const Read r = readBook(file);
    EXPECT_EQ(r.used, QStringLiteral("$A$1:$C$3"));
    EXPECT_EQ(r.cells, QStringList({"A1=Código", "B1=2.25", "A2=7", "C2=17/12/2026", "B3=€ and ç"}));
}

TEST(DateFormats, NumbersNoDateCanShowKeepTheirNumberInBothReaders)
{
    // A number column formatted as a date by mistake: what has no day of years 1 to 9999 (and
    // a negative number, which a spreadsheet shows as no date) reads as the number it is.
    const struct {
        // Kept as Python source because the script evaluates the list; NaN and the infinities have
        // no plain literal there and are written as float('...').
        const char* number;  // as Python reads it
        const char* text;
        bool inXlsx = true;  // openpyxl writes no value for NaN and infinities
    } cases[] = {
        {"1e20", "1E20"},
        {"-1e20", "-1E20"},
        {"700000", "13/07/3816"},
        {"-700000", "-700000"},
        {"3e6", "3000000"},
        {"2958465", "31/12/9999"},
        {"2958465.9999999", "31/12/9999 23:59:59"},
        {"2958466", "2958466"},
        {"-0.5", "-0.5"},
        {"0.5", "12:00:00"},
        {"60", "28/02/1900"},
        {"61", "01/03/1900"},
        {"float('nan')", "NAN", false},
        {"float('inf')", "INF", false},
        {"float('-inf')", "-INF", false},
    };
    QStringList numbers, inXls, inXlsx;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        numbers << QString::fromUtf8(cases[i].number);
        // The row is part of the expected text. Values that openpyxl leaves out are dropped from
        // its list without renumbering the others, as both writers get the whole list of numbers.
        inXls << QStringLiteral("A%1=%2").arg(i + 1).arg(QString::fromUtf8(cases[i].text));
        if (cases[i].inXlsx)
            inXlsx << inXls.back();
    }
    testsupport::TempDir dir;
    // One list of numbers goes through both file formats. The cells are formatted as yyyy-mm-dd,
    // yet dates are expected as dd/mm/yyyy: the cell's format only decides whether a number is a
    // date, and the format settings decide how it looks.
    const struct {
        const char* module;
        const char* file;
        const char* script;
        const QStringList& expected;
    } writers[] = {
        {"openpyxl", "dates.xlsx", R"(
import sys, openpyxl
wb = openpyxl.Workbook()
for i, n in enumerate(eval("[" + sys.argv[2] + "]")):
    wb.active.cell(row=i + 1, column=1, value=float(n)).number_format = "yyyy-mm-dd"
wb.save(sys.argv[1])
)",
         inXlsx},
        {"xlwt", "dates.xls", R"(
import sys, xlwt
wb = xlwt.Workbook()
ws = wb.add_sheet("S")
style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
for i, n in enumerate(eval("[" + sys.argv[2] + "]")):
    ws.write(i, 0, float(n), style)
wb.save(sys.argv[1])
)",
         inXls},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.file);
        const QString file = q(dir / w.file);
        if (!python(QString::fromUtf8(w.module), QString::fromUtf8(w.script), {file, numbers.join(u',')}))
            GTEST_SKIP() << "python3 with " << w.module << " is not installed";
        EXPECT_EQ(readBook(file).cells, w.expected);
    }
}

TEST(Xlsx, InlineStringsRichRunsAndOddCellsOfHandWrittenParts)
{
    // Parts as other writers make them: inline strings, rich runs with phonetic text, escaped
    // characters, a cell without a reference, a 1904 date system, an error value.
    testsupport::TempDir dir;
    // With date1904 set, day 0 is 1 January 1904. A2 holds 0 and must therefore show 01/01/1904.
    const std::string workbook =
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<workbookPr date1904="1"/><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    // The sheet's target is absolute, starting at the root of the archive, while the other two are
    // relative to xl; both forms must lead to the right part.
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/s.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        "</Relationships>";
    // The runs "Ri" and "ch " join to "Rich ", with the trailing blank kept, and the phonetic text
    // must not be added. In the second string _x000D_ stands for a carriage return.
    const std::string strings = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                                R"(<si><r><t>Ri</t></r><r><rPr><b/></rPr><t xml:space="preserve">ch </t></r>)"
                                R"(<rPh><t>phonetic</t></rPh></si><si><t>a_x000D_b</t></si></sst>)";
    // A cell's s attribute is an index into cellXfs, which leads to the format. Format 164 has
    // date codes beside a quoted word, so A2 is a date. In 165 the only d is inside quotes, so B2
    // must stay the number 2.5.
    const std::string styles =
        R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<numFmts><numFmt numFmtId="164" formatCode="&quot;Day&quot; d/m/yy"/>)"
        R"(<numFmt numFmtId="165" formatCode="0.00&quot;d&quot;"/></numFmts>)"
        R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs></styleSheet>)";
    // Cells without a reference follow the one before, which makes them B1 and C1, and a row
    // without a number is the next row, here 2. C3 is a formula whose stored result is a text.
    const std::string sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>inline</t></is></c><c t="s"><v>0</v></c><c t="s"><v>1</v></c></row>)"
        R"(<row><c r="A2" s="1"><v>0</v></c><c r="B2" s="2"><v>2.5</v></c><c r="C2" t="e"><v>#N/A</v></c></row>)"
        R"(<row r="3"><c r="C3" t="str"><f>A1</f><v>inline</v></c></row>)"
        "</sheetData></worksheet>";
    const std::string zip = files::MakeZip({{"xl/workbook.xml", workbook},
                                            {"xl/_rels/workbook.xml.rels", rels},
                                            {"xl/strings.xml", strings},
                                            {"xl/styles.xml", styles},
                                            {"xl/worksheets/s.xml", sheet}});
    const fs::path file = dir.write("hand.xlsx", zip);
    const Read r = readBook(q(file));
    EXPECT_EQ(r.used, QStringLiteral("$A$1:$C$3"));
    EXPECT_EQ(r.cells,
              QStringList({"A1=inline", "B1=Rich ", "C1=a\rb", "A2=01/01/1904", "B2=2.5", "C2=#N/A", "C3=inline"}));
}

TEST(Docx, OurDocumentOpensInPythonDocxWithItsTextsAndAlignments)
{
    testsupport::TempDir dir;
    const QString file = q(dir / "tabela.docx");
    auto word = FileServers().CreateWordServer("word.application");
    TWordDocument& doc = word->DocumentsAdd();
    TWordTable& table = doc.TablesAdd(0, 0, 2, 3);
    // The last text has a line break, a tab and a control character. The break has to become a
    // second paragraph, and the control character is missing from what is read back.
    const char* cells[2][3] = {{"Nome", "Valor", "Centro"}, {"São Paulo", "1.234,50", "two\r\nlines\tand tab\x02"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            table.CellInsertAfter(r, c, QString::fromUtf8(cells[r - 1][c - 1]));
    // Rows and columns count from 1 in these calls. Cells that get no alignment must come back as
    // None, not as an explicit left.
    table.CellSetAlignment(2, 2, wdAlignParagraphRight);
    table.CellSetAlignment(1, 3, wdAlignParagraphCenter);
    table.CellSetAlignment(2, 3, wdAlignParagraphCenter);
    doc.SaveAs(file);
    word->Quit();
    const auto out = python(QStringLiteral("docx"), QStringLiteral(R"(
import sys, docx
t = docx.Document(sys.argv[1]).tables[0]
for row in t.rows:
    for c in row.cells:
        print(repr((c.text, [str(p.alignment) for p in c.paragraphs])))
)"),
                            {file});
    if (!out)
        GTEST_SKIP() << "python3 with python-docx is not installed";
    // The last cell lists two alignments because its text became two paragraphs: the setting
    // applies to each paragraph of the cell, not just the first.
    EXPECT_EQ(out->trimmed().split('\n'),
              QStringList({"('Nome', ['None'])", "('Valor', ['None'])", "('Centro', ['CENTER (1)'])",
                           "('São Paulo', ['None'])", "('1.234,50', ['RIGHT (2)'])",
                           "('two\\nlines\\tand tab', ['CENTER (1)', 'CENTER (1)'])"}));
}

TEST(DamagedInputs, EachIsAnErrorNeverACrash)
{
    testsupport::TempDir dir;
    // A good workbook to cut and break.
    const QString good = q(dir / "good.xlsx");
    saveBook(good, "A1:C4", awkward());
    const std::string bytes = testsupport::readFile(dir / "good.xlsx");
    const std::string oleMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    const std::string wb = kMinimalWorkbook, rels = kMinimalRelationships;
    // The files break at different depths: no archive at all, an archive cut short, a missing
    // part, XML that does not end, and a cell that points nowhere. Shared string 7 is asked for
    // where only one exists, and A1048577 is one row past the last. All give the same reason, so a
    // caller can treat them alike.
    const struct {
        const char* name;
        std::string content;
        EOleException::TReason reason;
    } cases[] = {
        {"empty.xlsx", "", EOleException::TReason::NotADocument},
        {"text.xlsx", "Nome;Valor\n", EOleException::TReason::NotADocument},
        {"cut-at-100.xlsx", bytes.substr(0, 100), EOleException::TReason::NotADocument},
        {"cut-in-half.xlsx", bytes.substr(0, bytes.size() / 2), EOleException::TReason::NotADocument},
        {"cut-by-one.xlsx", bytes.substr(0, bytes.size() - 1), EOleException::TReason::NotADocument},
        {"no-workbook.xlsx", files::MakeZip({{"word/document.xml", "<w/>"}}), EOleException::TReason::NotADocument},
        {"bad-xml.xlsx", files::MakeZip({{"xl/workbook.xml", "<workbook><sheets>"}}),
         EOleException::TReason::NotADocument},
        {"no-sheet-part.xlsx", files::MakeZip({{"xl/workbook.xml", wb}, {"xl/_rels/workbook.xml.rels", rels}}),
         EOleException::TReason::NotADocument},
        {"string-out-of-range.xlsx",
         files::MakeZip({{"xl/workbook.xml", wb},
                         {"xl/_rels/workbook.xml.rels", rels},
                         {"xl/ss.xml", "<sst><si><t>a</t></si></sst>"},
                         {"xl/worksheets/s.xml",
                          R"(<worksheet><sheetData><row><c r="A1" t="s"><v>7</v></c></row></sheetData></worksheet>)"}}),
         EOleException::TReason::NotADocument},
        {"far-cell.xlsx",
         files::MakeZip({{"xl/workbook.xml", wb},
                         {"xl/_rels/workbook.xml.rels", rels},
                         {"xl/worksheets/s.xml",
                          R"(<worksheet><sheetData><row><c r="A1048577"><v>1</v></c></row></sheetData></worksheet>)"}}),
         EOleException::TReason::NotADocument},
        {"ole-magic-only.xls", oleMagic, EOleException::TReason::NotADocument},
        {"ole-garbage.xls", oleMagic + std::string(4096, '\x55'), EOleException::TReason::NotADocument},
        {"docx-as-workbook.xlsx", files::MakeZip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w/>"}}),
         EOleException::TReason::NotADocument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.write(c.name, c.content);
        try {
            readBook(q(file));
            // Reached only when the damaged file was read without an exception, which is a failure
            // too. Another type of exception is not caught here and fails the test.
            ADD_FAILURE() << "read";
        } catch (const EOleException& e) {
            EXPECT_EQ(int(e.Reason()), int(c.reason)) << e.Message();
        }
    }
    try {
        // A file that is not there has its own reason, so a caller can tell it from a damaged one.
        readBook(q(dir / "missing.xlsx"));
        ADD_FAILURE() << "read";
    } catch (const EOleException& e) {
        EXPECT_EQ(int(e.Reason()), int(EOleException::TReason::FileNotFound)) << e.Message();
    }
}

TEST(DamagedInputs, CellsBeyondTheSheetAreDamageNamingTheCell)
{
    testsupport::TempDir dir;
    // One cell more than the 16384 columns of a sheet. None has a reference, so the reader has to
    // count, and the last one would fall in column XFE.
    const QString many = QStringLiteral("<c><v>1</v></c>").repeated(16385);
    // The limits are tried by given reference, by row number and by counting on. After row 1048576
    // a row without a number is 1048577, and its first cell is named A1048577. Row 99999999999
    // does not fit in 32 bits and must be reported as written, not as a wrapped value. The first
    // case is the last valid cell and must be read.
    const struct {
        QString rows;
        const char* result;  // the cells read, or the message after the file's name
    } cases[] = {
        {QStringLiteral(R"(<row><c r="XFD1048576"><v>1</v></c></row>)"), "XFD1048576=1"},
        {QStringLiteral(R"(<row><c r="XFE1"><v>1</v></c></row>)"),
         "damaged: cell reference XFE1 lies outside the sheet"},
        {QStringLiteral(R"(<row r="1048577"><c><v>1</v></c></row>)"),
         "damaged: row 1048577 lies outside the sheet of 16384 columns and 1048576 rows"},
        {QStringLiteral(R"(<row r="99999999999"/>)"),
         "damaged: row 99999999999 lies outside the sheet of 16384 columns and 1048576 rows"},
        {QStringLiteral(R"(<row r="1048576"/><row><c><v>1</v></c></row>)"),
         "damaged: cell A1048577 lies outside the sheet of 16384 columns and 1048576 rows"},
        {QStringLiteral("<row>") + many + QStringLiteral("</row>"),
         "damaged: cell XFE1 lies outside the sheet of 16384 columns and 1048576 rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const std::string sheet = "<worksheet><sheetData>" + c.rows.toStdString() + "</sheetData></worksheet>";
        const fs::path file =
            dir.write("far.xlsx", files::MakeZip({{"xl/workbook.xml", kMinimalWorkbook},
                                                  {"xl/_rels/workbook.xml.rels", kMinimalRelationships},
                                                  {"xl/worksheets/s.xml", sheet}}));
        try {
            // Both outcomes are compared with the same field, so a case that should fail but is
            // read does not pass unnoticed: its cells differ from the expected message.
            EXPECT_EQ(readBook(q(file)).cells.join(u';'), QString::fromUtf8(c.result));
        } catch (const EOleException& e) {
            EXPECT_EQ(e.Message(), file.string() + ": " + c.result);
        }
    }
}

TEST(DamagedInputs, TruncatedBiffAtManyLengths)
{
    testsupport::TempDir dir;
    const QString file = q(dir / "legacy.xls");
    const auto out = python(QStringLiteral("xlwt"), QStringLiteral(R"(
import sys, xlwt
wb = xlwt.Workbook()
ws = wb.add_sheet("S")
for r in range(40):
    ws.write(r, 0, "row %d" % r)
    ws.write(r, 1, r * 1.5)
wb.save(sys.argv[1])
)"),
                            {file});
    if (!out)
        GTEST_SKIP() << "python3 with xlwt is not installed";
    const std::string bytes = testsupport::readFile(dir / "legacy.xls");
    // 97 has no factor in common with the 512-byte sectors of a compound file, so the cuts fall at
    // changing places within a sector. Length 0 is included and the whole file, which would be
    // readable, is not.
    for (std::size_t length = 0; length < bytes.size(); length += 97) {
        SCOPED_TRACE(length);
        const fs::path cut = dir.write("cut.xls", bytes.substr(0, length));
        EXPECT_THROW(readBook(q(cut)), EOleException);
    }
}

TEST(Ranges, TooManyCellsAreRefusedBeforeAnythingIsAllocated)
{
    testsupport::TempDir dir;
    const QString file = q(dir / "big.xlsx");
    saveBook(file, "XFD1048576:XFD1048576", texts({{"far"}}));
    auto excel = FileServers().CreateSpreadsheetServer("excel.application");
    TWorksheet& sheet = excel->WorkBooksOpen(file).ActiveSheet();
    // One cell in the far corner makes a used range of just that cell, written without a colon. It
    // is not stretched back to A1, which would make any read of the used range enormous.
    EXPECT_EQ(sheet.UsedRangeAddress(), QStringLiteral("$XFD$1048576"));
    // The range has 16384 * 1048576 cells, over 17 thousand million. The refusal has to be the
    // server's own exception: a std::bad_alloc from trying to make the array would fail the test.
    EXPECT_THROW(sheet.RangeValue("A1:XFD1048576"), EOleException);
    // The refusal leaves the sheet usable, and a small range at the same far corner still reads.
    EXPECT_EQ(sheet.RangeValue("XFD1048576"), texts({{"far"}}));
}

// A name whose bytes are not UTF-8 (a Latin-1 "é" from another system) is held as
// vcl::DecodeName gives it; every reader and writer reaches the file of exactly those bytes.
TEST(FileNames, ReadersAndWritersUseTheNamesBytes)
{
    const std::string xls = testsupport::readFile(fs::path(SUITE_TEST_DATA_DIR) / "formulas-biff8.xls");
    // Three kinds of bytes that are not UTF-8: a single Latin-1 letter at the end, nothing valid
    // at all, and a valid two-byte letter followed by an invalid byte, where a decoder must keep
    // the first and still preserve the second.
    const char* bases[] = {"caf\xe9", "\xff\xfe", "S\xc3\xa3o \xe9"};
    for (const std::string base : bases) {
        // Shown in hex because the raw bytes are no valid text for a test report.
        SCOPED_TRACE(QByteArray::fromStdString(base).toHex().toStdString());
        testsupport::TempDir dir;
        auto at = [&](const char* suffix) {
            // Only the name passes through DecodeName. The folder is plain UTF-8 and comes from q,
            // which could not hold these bytes without loss.
            return q(dir.path()) + '/' + vcl::DecodeName(QByteArray::fromStdString(base + suffix));
        };
        saveBook(at(".xlsx"), "A1:A1", texts({{"x"}}));
        // Here the path is built from the raw bytes, which the file system library passes on
        // unchanged on Linux, so the check does not depend on the decoding it is meant to test.
        EXPECT_TRUE(fs::is_regular_file(dir / (base + ".xlsx")));
        EXPECT_EQ(readBook(at(".xlsx")).cells, QStringList{"A1=x"});

        dir.write(base + ".xls", xls);
        EXPECT_NO_THROW(files::CheckReadable(at(".xls")));
        EXPECT_FALSE(readBook(at(".xls")).cells.isEmpty());

        auto word = FileServers().CreateWordServer("word.application");
        TWordDocument& doc = word->DocumentsAdd();
        doc.TablesAdd(0, 0, 1, 1);
        doc.SaveAs(at(".docx"));
        word->Quit();
        EXPECT_TRUE(fs::is_regular_file(dir / (base + ".docx")));

        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        // The complete list also catches a writer that made a second file under an altered name. A
        // name sorts before a longer one that begins with it, so .xls comes before .xlsx.
        EXPECT_EQ(names, (std::vector<std::string>{base + ".docx", base + ".xls", base + ".xlsx"}));
    }
}

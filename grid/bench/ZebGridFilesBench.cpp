// Loading and saving a large CSV: the grid beside a QTableWidget filled from the same file in the
// same run. Prints one line per figure.
//
//   QT_QPA_PLATFORM=offscreen build/grid/zebgrid_files_bench [rows]      (default 100 000 x 10)
//
// The file (about 12 MB at 100 000 rows) has short words and numbers, and every so often a
// field with a comma or a quote, so that both readers meet quoting. Each side runs in a process
// of its own (this program started again with "grid" or "table"), so that its peak memory is its
// own: the figure is the peak resident size above what the process held before loading. The
// QTableWidget side parses with Qt (QTextStream lines, quotes honoured), fills items, and saves
// with QSaveFile, which like the grid's save writes a temporary file, syncs it and renames it.
#include "grid/ZebGrid.h"

#include "platform/vcl/FileNames.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QTableWidget>
#include <QTextStream>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zebgrid;

// Compares CSV loading and saving in two child processes and prints the ratios. main has two
// roles, chosen by the argument count: the parent writes the sample, starts itself once per side
// through Spawn and compares the saved files, while a child runs RunSide and prints one line of
// four numbers. Spawn catches that line through a pipe, so the printf at the end of RunSide and
// the sscanf in Spawn must keep the same fields in the same order. The children run one after the
// other and do not compete for the machine.
extern char** environ;

namespace {

constexpr int kCols = 10;

// Uses steady_clock because it is monotonic: a change of the system time during the run cannot
// distort the result.
double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The second field of statm is the resident size in pages. With 4096-byte pages the factor is 4,
// so 2500 pages are 10000 kB. The unit has to match PeakKb, as RunSide subtracts one from the
// other.
long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Linux gives ru_maxrss in kB. It is a high-water mark and does not fall when memory is freed.
long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void WriteSample(const std::filesystem::path& file, int rows)
{
    // A fixed seed gives the same sample for the same row count, so runs can be compared.
    std::mt19937 random(26);
    static const char* const kWords[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};
    std::ofstream out(file, std::ios::binary);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (c > 0)
                out << ',';
            const unsigned pick = random() % 100;
            // Of 100 picks, 0 and 1 give a field with a comma and 2 gives one with doubled quotes,
            // about 3 percent quoted in all. The rest depends on the column: words in even ones,
            // numbers in odd ones.
            if (pick < 2)
                out << "\"" << kWords[random() % 8] << ", " << r << "\"";
            else if (pick < 3)
                out << "\"say \"\"" << kWords[random() % 8] << "\"\"\"";
            else if (c % 2 == 0)
                out << kWords[random() % 8] << "-" << r;
            else
                out << (random() % 1000000) << "." << (random() % 100);
        }
        // The line end matters for the final comparison: the QTableWidget side writes CR LF as
        // well, and the files are compared byte by byte.
        out << "\r\n";
    }
}

// RFC 4180 fields of one line (quoted fields here never hold line breaks).
QStringList SplitCsvLine(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one and both are consumed; a single one
                // closes the quoted part. So "say ""golf""" reads as say "golf".
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += ch;
        }
    }
    // The last field has no comma behind it. An empty line therefore gives one empty field, and
    // "a," gives two.
    fields << field;
    return fields;
}

QString CsvField(const QString& text)
{
    // Quotes are added just where WriteSample adds them, at a comma or a quote; quoting every
    // field would make the saved file differ from the sample.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// One side's run: "<load s> <save s> <peak kB above the start>".
int RunSide(const std::string& side, const QString& file, const QString& saved)
{
    // Taken before either view exists, so that the view itself counts towards the memory figure.
    const long before = ResidentKb();
    double load = 0, save = 0;
    std::size_t check = 0;
    if (side == "grid") {
        TZebStringGrid grid;
        load = Seconds([&] { grid.LoadFromCSV(file); });
        check = std::size_t(grid.RowCount()) * std::size_t(grid.ColCount());
        save = Seconds([&] { grid.SaveToCSV(saved); });
    } else {
        QTableWidget table;
        load = Seconds([&] {
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly))
                std::exit(2);
            QTextStream stream(&in);
            // The lines are collected first because the row count must be known before the table
            // is sized. This list is part of the measured time and peak.
            QList<QStringList> rows;
            while (!stream.atEnd())
                rows << SplitCsvLine(stream.readLine());
            table.setColumnCount(kCols);
            table.setRowCount(int(rows.size()));
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size() && c < kCols; ++c)
                    table.setItem(r, c, new QTableWidgetItem(rows[r][c]));
        });
        check = std::size_t(table.rowCount()) * std::size_t(table.columnCount());
        save = Seconds([&] {
            QSaveFile out(saved);
            if (!out.open(QIODevice::WriteOnly))
                std::exit(2);
            QTextStream stream(&out);
            for (int r = 0; r < table.rowCount(); ++r) {
                for (int c = 0; c < table.columnCount(); ++c) {
                    if (c > 0)
                        stream << ',';
                    const QTableWidgetItem* item = table.item(r, c);
                    // A row with fewer than kCols fields leaves cells without an item; they are
                    // written as empty fields.
                    stream << CsvField(item ? item->text() : QString());
                }
                stream << "\r\n";
            }
            // The stream buffers its text, so it must be flushed before commit puts the file in
            // place, or the end would be missing.
            stream.flush();
            out.commit();
        });
    }
    // The view is already destroyed here, but the peak still includes it. The cell count lets the
    // parent show that both sides read the same amount.
    std::printf("%.3f %.3f %ld %zu\n", load, save, PeakKb() - before, check);
    return 0;
}

// The four numbers of a child's line, in the order RunSide prints them.
struct Side {
    double load = 0, save = 0;
    long peakKb = 0;
    std::size_t cells = 0;
};

Side Spawn(const char* self, const char* side, const std::string& file, const std::string& saved)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end of the pipe becomes the child's standard output, so RunSide can simply use
    // printf.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> args = {self, side, file, saved};
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay alive and unchanged until posix_spawn
    // has returned. The list has to end with a null pointer.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ) != 0)
        std::exit(1);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end before reading; while it stays open, read would
    // wait for ever instead of reporting the end.
    close(pipeFds[1]);
    std::string out;
    char buffer[256];
    // One read may return just part of the output, so pieces are gathered until the child closes
    // its end. Reading before waitpid also keeps a child from blocking on a full pipe.
    for (long n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, std::size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Side s;
    // Success is judged by the output: a child that stopped early, for example with exit code 2 on
    // a file it could not open, has not printed four numbers.
    if (std::sscanf(out.c_str(), "%lf %lf %ld %zu", &s.load, &s.save, &s.peakKb, &s.cells) != 4) {
        std::fprintf(stderr, "%s side failed: %s\n", side, out.c_str());
        std::exit(1);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    // Program name, side, input file and output file: the call made by Spawn. The QApplication
    // exists in this role alone, since the parent creates no widgets.
    if (argc == 4) {
        QApplication app(argc, argv);
        return RunSide(argv[1], vcl::DecodeName(QByteArray(argv[2])), vcl::DecodeName(QByteArray(argv[3])));
    }
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    // The process id keeps the directories of simultaneous runs apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zebgrid-files-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "sample.csv").string();
    WriteSample(file, rows);
    const double megabytes = double(std::filesystem::file_size(file)) / 1e6;
    // /proc/self/exe names the running program whatever the current directory or the path it was
    // started with.
    const Side grid = Spawn("/proc/self/exe", "grid", file, (dir / "grid.csv").string());
    const Side table = Spawn("/proc/self/exe", "table", file, (dir / "table.csv").string());
    std::printf("file: %d x %d, %.1f MB; cells read: grid %zu, QTableWidget %zu\n", rows, kCols, megabytes, grid.cells,
                table.cells);
    // Table time divided by grid time: 2.0 means the grid took half as long. The memory ratio
    // further down is the other way round, grid over table, so there a value below 1 favours the
    // grid.
    std::printf("load: grid %.3f s, QTableWidget %.3f s (%.1fx faster)\n", grid.load, table.load,
                table.load / grid.load);
    std::printf("save: grid %.3f s, QTableWidget %.3f s (%.1fx faster)\n", grid.save, table.save,
                table.save / grid.save);
    std::printf("peak memory above start: grid %.1f MB, QTableWidget %.1f MB (%.2f of it)\n", grid.peakKb / 1024.0,
                table.peakKb / 1024.0, double(grid.peakKb) / double(table.peakKb));
    // Reads the whole file as raw bytes. A file that cannot be opened gives an empty string and so
    // compares as "no" against a sample with content.
    const auto contents = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string original = contents(file);
    std::printf("saved files equal to the loaded one: grid %s, QTableWidget %s\n",
                contents(dir / "grid.csv") == original ? "yes" : "no",
                contents(dir / "table.csv") == original ? "yes" : "no");
    std::filesystem::remove_all(dir);
    return 0;
}

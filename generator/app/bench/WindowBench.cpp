// Figures of Tavirexo's window beside its command-line driver, one line each. Run it with
// QT_QPA_PLATFORM=offscreen.
//
//   tavirexo_window_bench [TAVIREXO-GEN]
//
// - generation over 10 000 tables (each keyed, with a secondary index): tavirexo-gen in its own
//   process, then the window's "&Gerar" clicked as the window system delivers a click (progress,
//   viewer and all): the first generation of a fresh window and the later ones, in fresh
//   processes, and their ratios;
// - start-up: from creating the main window to its first paint, with no aliases and with
//   100 000 and 200 000 of them, each in a fresh process (the engine keeps a parsed alias file),
//   the median of nine taken in turns, and the ratio to the bare window.
#include "generator/app/U_Index.h"
#include "generator/app/U_IndexV.h"
#include "platform/dbengine/ParadoxFixture.h"
#include "platform/testsupport/QueuedInput.h"
#include "platform/vcl/FileCtrls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace tavirexo;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs a program to its end, its standard output into `output` when given; its exit code, or -1.
int run(const std::vector<std::string>& args, const fs::path& output = {})
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!output.empty())
        ::posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a fresh process: three generations over `tables` in a new window, each started by a click on
// "&Gerar" queued as the window system delivers it; prints their seconds and the viewer's lines.
int generationChild(const fs::path& tables)
{
    TFrm_Indexar form;
    TFrm_Visualizar viewer;
    form.Viewer = &viewer;
    form.show();
    form.DirectoryListBox1->SetDirectory(QString::fromStdString(tables.string()));
    QApplication::processEvents();
    const QPoint centre = form.BitBtn_Gerar->rect().center();
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        testsupport::queueClick(form.BitBtn_Gerar, centre);
        testsupport::takeQueuedInput();
        std::printf("%.6f ", secondsSince(start));
    }
    std::printf("%d\n", viewer.ListBox1->count());
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void generation(const fs::path& work, const std::string& driver, const std::string& self)
{
    const fs::path tables = work / "tables";
    paradoxfixture::WriteNumberedTables(tables, 10000);
    fs::create_directories(work / "out");
    ::setenv("TAVIREXO_ALIASES", (work / "none.ini").c_str(), 1);

    // The driver, best of three (its files go elsewhere, so the folder's listing stays the same).
    double driverSeconds = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        const int rc = run({driver, "--dir", tables.string(), "--lang", "pt", "--out", (work / "out").string()});
        driverSeconds = std::min(driverSeconds, secondsSince(start));
        if (rc != 0) {
            std::printf("generation: tavirexo-gen exited with %d\n", rc);
            return;
        }
    }

    // The window, each run in a fresh process: its first generation, and the better of the two
    // after it; the median of five processes of each.
    constexpr int kProcesses = 5;
    std::vector<double> first, later;
    int lines = 0;
    for (int i = 0; i < kProcesses; ++i) {
        const fs::path result = work / "generation.txt";
        if (run({self, "--generation", tables.string()}, result) != 0) {
            std::printf("generation: the window's process failed\n");
            return;
        }
        std::ifstream in(result);
        double seconds[3] = {};
        in >> seconds[0] >> seconds[1] >> seconds[2] >> lines;
        first.push_back(seconds[0]);
        later.push_back(std::min(seconds[1], seconds[2]));
    }
    const double firstSeconds = median(first), laterSeconds = median(later);
    std::printf("generation of 10000 tables: tavirexo-gen %.3f s; window's first generation %.3f s (fastest %.3f, "
                "slowest %.3f), window / tavirexo-gen %.2f; later generations %.3f s, window / tavirexo-gen %.2f "
                "(%d viewer lines)\n",
                driverSeconds, firstSeconds, *std::min_element(first.begin(), first.end()),
                *std::max_element(first.begin(), first.end()), firstSeconds / driverSeconds, laterSeconds,
                laterSeconds / driverSeconds, lines);
}

// In a fresh process: from creating the main window to its first paint, in milliseconds.
int startupChild()
{
    QElapsedTimer clock;
    clock.start();
    TFrm_Indexar form;
    form.show();
    QApplication::processEvents();
    std::printf("%.3f %d\n", static_cast<double>(clock.nsecsElapsed()) / 1e6, form.ListBox1->count());
    return 0;
}

// One fresh process's start-up with `aliases`, in milliseconds; -1 when it failed.
double startupOnce(const std::string& self, const fs::path& aliases, int& listed)
{
    const fs::path result = aliases.parent_path() / "startup.txt";
    ::setenv("TAVIREXO_ALIASES", aliases.c_str(), 1);
    if (run({self, "--startup"}, result) != 0)
        return -1;
    std::ifstream in(result);
    double ms = -1;
    in >> ms >> listed;
    return ms;
}

void startup(const fs::path& work, const std::string& self)
{
    // Rounds of one process per file, so that a slow spell of the machine weighs on all of them.
    constexpr int kRounds = 9;
    const int counts[] = {0, 100000, 200000};
    std::vector<fs::path> files;
    for (int count : counts) {
        files.push_back(work / ("aliases-" + std::to_string(count) + ".ini"));
        std::ofstream out(files.back(), std::ios::binary);
        for (int i = 0; i < count; ++i)
            out << "[ALIAS" << i << "]\r\nTYPE=STANDARD\r\nPATH=/data/alias/" << i << "\r\n";
    }
    std::vector<std::vector<double>> times(files.size());
    std::vector<int> listed(files.size());
    for (int round = 0; round < kRounds; ++round)
        for (std::size_t f = 0; f < files.size(); ++f)
            times[f].push_back(startupOnce(self, files[f], listed[f]));
    double bare = 0;
    for (std::size_t f = 0; f < files.size(); ++f) {
        std::sort(times[f].begin(), times[f].end());
        const double ms = times[f][kRounds / 2];
        if (f == 0)
            bare = ms;
        std::printf("start-up with %d aliases: %.1f ms (%d listed; fastest %.1f, slowest %.1f), %.2f times the bare "
                    "window\n",
                    counts[f], ms, listed[f], times[f].front(), times[f].back(), ms / bare);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const fs::path work = fs::temp_directory_path() / ("tavirexo-window-bench-" + std::to_string(::getpid()));
    fs::create_directories(work / "bin");
    SetProgramFile(QString::fromStdString((work / "bin" / "tavirexo").string()));
    if (argc > 1 && std::string(argv[1]) == "--startup") {
        const int rc = startupChild();
        fs::remove_all(work);
        return rc;
    }
    if (argc > 2 && std::string(argv[1]) == "--generation") {
        const int rc = generationChild(argv[2]);
        fs::remove_all(work);
        return rc;
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    const std::string driver = argc > 1 ? argv[1] : TAVIREXO_GEN;
    generation(work, driver, self);
    startup(work, self);
    fs::remove_all(work);
    return 0;
}

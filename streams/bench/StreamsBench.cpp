// Speed of the stream routines beside the real tools, on the same 8 MB inputs in one run:
// our -lh5- encoder and decoder against `jlha ao5`, `jlha x` and `lhasa x`, and our Blowfish
// against `openssl speed -evp bf-ecb`. Prints one line per figure; tools that are missing are
// reported as such. MB is 10^6 bytes throughout.
//
// A tool's run includes its start-up (for jlha a Java virtual machine) and reading and writing
// the files, which our in-process figures do not. So each tool is also timed on a stored
// archive of the same file (`jlha az`: no compression; `x` of that archive), and the net
// figure is the difference: the time the tool spends on the method itself.
#include "streams/Lh5.h"
#include "streams/QuabStreamRoutines.h"
#include "platform/testsupport/RunProgram.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::size_t kSize = 8'000'000;
constexpr double kMB = 1e6;

// C headers: every *.h below /usr/include in path order, to 8 MB (what the system's users
// compress: source code).
Bytes headers()
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator("/usr/include", fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        if (it->is_regular_file(ec) && it->path().extension() == ".h")
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    Bytes out;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (out.size() >= kSize)
            break;
    }
    if (out.size() < kSize)
        return {};
    out.resize(kSize);
    return out;
}

// Real prose: Debian's licence texts (present on every Debian system) repeated to 8 MB; the
// repeats lie far beyond the 8 KiB window, so they do not make the text easier to compress.
Bytes licenceText()
{
    const fs::path dir = "/usr/share/common-licenses";
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file())
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    Bytes all;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        all.insert(all.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (all.size() < 65536)
        return {};
    Bytes out;
    while (out.size() < kSize)
        out.insert(out.end(), all.begin(), all.end());
    out.resize(kSize);
    return out;
}

// Prose-like text when the licence texts are missing: words of a vocabulary with a skewed
// frequency, punctuation, line ends.
Bytes makeText()
{
    if (Bytes real = licenceText(); !real.empty())
        return real;
    std::mt19937 rng(7);
    std::vector<std::string> vocabulary;
    const std::string letters = "etaoinshrdlucmfwypvbgkjqxz";
    for (int i = 0; i < 3000; ++i) {
        std::string w;
        const int len = 2 + static_cast<int>(rng() % 9);
        for (int k = 0; k < len; ++k)
            w += letters[std::min<std::size_t>(rng() % 12 + rng() % 15, letters.size() - 1)];
        vocabulary.push_back(w);
    }
    Bytes out;
    int column = 0;
    while (out.size() < kSize) {
        const double u = std::uniform_real_distribution<double>(0, 1)(rng);
        const std::string& w = vocabulary[static_cast<std::size_t>(std::pow(u, 3.0) * vocabulary.size())];
        out.insert(out.end(), w.begin(), w.end());
        column += static_cast<int>(w.size()) + 1;
        const unsigned r = rng() % 20;
        if (r == 0)
            out.push_back('.');
        else if (r == 1)
            out.push_back(',');
        if (column > 70) {
            out.push_back('\r');
            out.push_back('\n');
            column = 0;
        } else {
            out.push_back(' ');
        }
    }
    out.resize(kSize);
    return out;
}

// Binary data: records of counters and small values, tables of floats, and random stretches.
Bytes makeBinary()
{
    std::mt19937 rng(8);
    Bytes out;
    std::uint32_t counter = 1000;
    while (out.size() < kSize) {
        const unsigned kind = rng() % 3;
        if (kind == 0) {
            for (int i = 0; i < 200; ++i) {
                const std::uint32_t rec[4] = {counter++, static_cast<std::uint32_t>(rng() % 16),
                                              static_cast<std::uint32_t>(0x00400000u + (rng() % 64) * 16), 0};
                const auto* p = reinterpret_cast<const std::uint8_t*>(rec);
                out.insert(out.end(), p, p + sizeof rec);
            }
        } else if (kind == 1) {
            for (int i = 0; i < 300; ++i) {
                const float f = static_cast<float>(i % 50) * 0.25f + static_cast<float>(rng() % 4);
                const auto* p = reinterpret_cast<const std::uint8_t*>(&f);
                out.insert(out.end(), p, p + sizeof f);
            }
        } else {
            for (int i = 0; i < 1500; ++i)
                out.push_back(static_cast<std::uint8_t>(rng()));
        }
    }
    out.resize(kSize);
    return out;
}

double seconds(const std::function<void()>& work, int runs = 3)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void line(const char* what, const std::string& input, double mbPerSecond, const std::string& note = {})
{
    std::printf("%-28s %-8s %9.1f MB/s%s\n", what, input.c_str(), mbPerSecond, note.c_str());
}

void writeFile(const fs::path& path, const Bytes& data)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Wall seconds of the best of three runs of a tool, with the CPU seconds of that run.
struct ToolTime {
    double wall = 1e30;
    double cpu = 0;
};

ToolTime timeTool(const std::vector<std::string>& args, const fs::path& dir, const std::function<void()>& before = {})
{
    ToolTime best;
    for (int i = 0; i < 3; ++i) {
        if (before)
            before();
        rusage r0{}, r1{};
        ::getrusage(RUSAGE_CHILDREN, &r0);
        const auto t0 = std::chrono::steady_clock::now();
        testsupport::RunProgram(args, dir);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ::getrusage(RUSAGE_CHILDREN, &r1);
        auto cpu = [](const rusage& r) {
            return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                   static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
        };
        if (wall < best.wall)
            best = {wall, cpu(r1) - cpu(r0)};
    }
    return best;
}

void toolLine(const char* what, const std::string& input, const ToolTime& t)
{
    std::printf("%-28s %-8s %9.1f MB/s  (%.3f s wall, %.3f s CPU)\n", what, input.c_str(), kSize / kMB / t.wall, t.wall,
                t.cpu);
}

void netLine(const char* what, const std::string& input, double seconds, double ours)
{
    if (seconds <= 0.0) {
        std::printf("%-28s %-8s too fast to tell from its start-up\n", what, input.c_str());
        return;
    }
    std::printf("%-28s %-8s %9.1f MB/s  (%.3f s); ours is %.2fx\n", what, input.c_str(), kSize / kMB / seconds, seconds,
                ours / (kSize / kMB / seconds));
}

void codec(const std::string& name, const Bytes& input, const fs::path& work)
{
    Bytes packed;
    const double enc = seconds([&] {
        packed.clear();
        quab::lh5::Encode(input.data(), input.size(), packed);
    });
    Bytes out;
    const double dec = seconds([&] {
        out.clear();
        quab::lh5::Decode(packed.data(), packed.size(), input.size(), out);
    });
    if (out != input)
        std::printf("ROUND TRIP FAILED on %s\n", name.c_str());
    char note[96];
    std::snprintf(note, sizeof note, "  (%zu bytes, %.2f%% of input)", packed.size(),
                  100.0 * static_cast<double>(packed.size()) / kSize);
    const double oursEnc = kSize / kMB / enc, oursDec = kSize / kMB / dec;
    line("ours encode", name, oursEnc, note);
    line("ours decode", name, oursDec);

    const fs::path dir = work / name;
    fs::create_directories(dir);
    writeFile(dir / "input.dat", input);
    const std::string jlha = testsupport::FindProgram("jlha").string();
    const std::string lhasa = testsupport::FindProgram("lhasa").string();
    if (jlha.empty()) {
        std::printf("%-28s %-8s not installed\n", "jlha", name.c_str());
    } else {
        const ToolTime stored = timeTool({jlha, "azq", "z.lzh", "input.dat"}, dir, [&] { fs::remove(dir / "z.lzh"); });
        const ToolTime packs = timeTool({jlha, "ao5q", "a.lzh", "input.dat"}, dir, [&] { fs::remove(dir / "a.lzh"); });
        toolLine("jlha az (stored)", name, stored);
        // The archive's own bytes (header, name) are what the stored archive adds to the input.
        const auto overhead =
            static_cast<std::int64_t>(fs::file_size(dir / "z.lzh")) - static_cast<std::int64_t>(kSize);
        const auto theirs = static_cast<std::int64_t>(fs::file_size(dir / "a.lzh")) - overhead;
        std::snprintf(note, sizeof note, "  (%lld bytes, %.2f%% of input; ours %+.2f%%)",
                      static_cast<long long>(theirs), 100.0 * static_cast<double>(theirs) / kSize,
                      100.0 * (static_cast<double>(packed.size()) / static_cast<double>(theirs) - 1.0));
        toolLine("jlha ao5", name, packs);
        std::printf("%-28s %-8s %s\n", "", "", note);
        netLine("jlha ao5 net of az", name, packs.wall - stored.wall, oursEnc);

        fs::create_directories(dir / "x");
        const ToolTime xs = timeTool({jlha, "xqf", "../z.lzh"}, dir / "x");
        const ToolTime x5 = timeTool({jlha, "xqf", "../a.lzh"}, dir / "x");
        toolLine("jlha x (lh5)", name, x5);
        netLine("jlha x net of stored", name, x5.wall - xs.wall, oursDec);
        if (!lhasa.empty()) {
            const ToolTime ys = timeTool({lhasa, "xqf", "../z.lzh"}, dir / "x");
            const ToolTime y5 = timeTool({lhasa, "xqf", "../a.lzh"}, dir / "x");
            toolLine("lhasa x (lh5)", name, y5);
            netLine("lhasa x net of stored", name, y5.wall - ys.wall, oursDec);
        }
    }
    if (lhasa.empty())
        std::printf("%-28s %-8s not installed\n", "lhasa", name.c_str());
}

void cipher()
{
    Bytes data(kSize);
    std::mt19937 rng(9);
    for (auto& b : data)
        b = static_cast<std::uint8_t>(rng());
    quab::SetCipherKey("KLOT");
    const double t = seconds([&] { quab::EncryptBuffer(data.data(), data.size()); }, 5);
    line("ours Blowfish encipher", "random", kSize / kMB / t);
    const double d = seconds([&] { quab::DecryptBuffer(data.data(), data.size()); }, 5);
    line("ours Blowfish decipher", "random", kSize / kMB / d);

    const std::string openssl = testsupport::FindProgram("openssl").string();
    if (openssl.empty()) {
        std::printf("openssl not installed\n");
        return;
    }
    const auto r = testsupport::RunProgram({openssl, "speed", "-evp", "bf-ecb", "-provider", "legacy", "-provider",
                                            "default", "-bytes", "16384", "-seconds", "2"},
                                           fs::temp_directory_path());
    // Last line: "bf-ecb   <thousands of bytes per second>k"
    std::istringstream in(r.out);
    std::string row, last;
    while (std::getline(in, row))
        if (row.rfind("bf-ecb", 0) == 0 || row.rfind("BF-ECB", 0) == 0)
            last = row;
    double kbPerSecond = 0;
    if (std::sscanf(last.c_str(), "%*s %lfk", &kbPerSecond) == 1) {
        const double mb = kbPerSecond * 1000.0 / kMB;
        line("openssl speed bf-ecb", "16 KiB", mb);
        std::printf("%-28s %-7s %9.2f\n", "ours / openssl", "", kSize / kMB / t / mb);
    } else {
        std::printf("openssl speed gave no figure: %s\n", r.out.c_str());
    }
}

}  // namespace

int main()
{
    const fs::path work = fs::temp_directory_path() / ("quabbench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    std::printf("input: 8 MB each (MB = 10^6 bytes; text: %s); best of 3 runs; ours in-process on one "
                "thread, tools as whole runs and net of the same run on a stored archive\n",
                licenceText().empty() ? "generated words" : "Debian's licence texts repeated");
    if (Bytes h = headers(); !h.empty())
        codec("headers", h, work);
    else
        std::printf("%-28s %-8s fewer than 8 MB of C headers here\n", "", "headers");
    codec("text", makeText(), work);
    codec("binary", makeBinary(), work);
    cipher();
    fs::remove_all(work);
    return 0;
}

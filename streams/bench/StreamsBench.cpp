// Speed of the stream routines beside the real tools, on the same 8 MB inputs in one run:
// our -lh5- encoder and decoder against `jlha ao5`, `jlha x` and `lhasa x`, and our Blowfish
// against `openssl speed -evp bf-ecb`. Prints one line per figure; tools that are missing are
// reported as such. The tools' times are wall times of whole runs (start-up included).
#include "streams/Lh5.h"
#include "streams/QuabStreamRoutines.h"
#include "streams/tests/ToolRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::size_t kSize = 8u << 20;
constexpr double kMB = 1024.0 * 1024.0;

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
                const std::uint32_t rec[4] = {counter++, static_cast<std::uint32_t>(rng() % 16), static_cast<std::uint32_t>(0x00400000u + (rng() % 64) * 16), 0};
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
    std::printf("%-28s %-7s %9.1f MB/s%s\n", what, input.c_str(), mbPerSecond, note.c_str());
}

void writeFile(const fs::path& path, const Bytes& data)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                static_cast<std::streamsize>(data.size()));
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
    char ratio[64];
    std::snprintf(ratio, sizeof ratio, "  (%.1f%% of input)", 100.0 * static_cast<double>(packed.size()) / kSize);
    line("ours encode", name, kSize / kMB / enc, ratio);
    line("ours decode", name, kSize / kMB / dec);

    const fs::path dir = work / name;
    fs::create_directories(dir);
    writeFile(dir / "input.dat", input);
    const std::string jlha = tooltest::findProgram("jlha");
    const std::string lhasa = tooltest::findProgram("lhasa");
    if (jlha.empty()) {
        std::printf("%-28s %-7s not installed\n", "jlha", name.c_str());
    } else {
        const double a = seconds([&] {
            fs::remove(dir / "a.lzh");
            tooltest::run({jlha, "ao5q", "a.lzh", "input.dat"}, dir);
        });
        const auto packedSize = fs::file_size(dir / "a.lzh");
        std::snprintf(ratio, sizeof ratio, "  (%.1f%% of input)", 100.0 * static_cast<double>(packedSize) / kSize);
        line("jlha ao5", name, kSize / kMB / a, ratio);
        fs::create_directories(dir / "x");
        const double x = seconds([&] { tooltest::run({jlha, "xqf", "../a.lzh"}, dir / "x"); });
        line("jlha x", name, kSize / kMB / x);
        if (!lhasa.empty()) {
            fs::create_directories(dir / "y");
            const double y = seconds([&] { tooltest::run({lhasa, "xqf", "../a.lzh"}, dir / "y"); });
            line("lhasa x", name, kSize / kMB / y);
        }
    }
    if (lhasa.empty())
        std::printf("%-28s %-7s not installed\n", "lhasa", name.c_str());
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

    const std::string openssl = tooltest::findProgram("openssl");
    if (openssl.empty()) {
        std::printf("openssl not installed\n");
        return;
    }
    const auto r = tooltest::run({openssl, "speed", "-evp", "bf-ecb", "-provider", "legacy", "-provider", "default",
                                  "-bytes", "16384", "-seconds", "2"},
                                 fs::temp_directory_path());
    // Last line: "bf-ecb   <thousands of bytes per second>k"
    std::istringstream in(r.output);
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
        std::printf("openssl speed gave no figure: %s\n", r.output.c_str());
    }
}

}  // namespace

int main()
{
    const fs::path work = fs::temp_directory_path() / ("quabbench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    std::printf("input: 8 MB each (text: %s); best of 3 runs; tool times are whole runs\n",
                licenceText().empty() ? "generated words" : "Debian's licence texts repeated");
    codec("text", makeText(), work);
    codec("binary", makeBinary(), work);
    cipher();
    fs::remove_all(work);
    return 0;
}

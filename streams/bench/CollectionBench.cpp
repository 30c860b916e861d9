// Loading a stream collection: time against the entries' order, and peak memory against the
// largest entry and the file. One line per figure.
//
//   quabstreams_collection_bench [entries] [MiB]
//
// Order: `entries` (default 1 000 000) small entries in name order, in reverse order and
// shuffled, loaded from a plain file and added one by one; the goal is reverse within 2x of in
// order. Memory: each load runs in a child process whose peak resident set (VmHWM, its growth
// from the start of the load) is set against the largest entry plus the file's size; the goal
// is 1.1x. Cases: a compressed file of a few KB announcing one entry of `MiB` (default 2048),
// a small entry followed by `MiB` of zeros, and a plain file holding one entry of `MiB` / 4.
#include "platform/rtl/Streams.h"
#include "streams/QuabStreamCol.h"
#include "streams/QuabStreamRoutines.h"
#include "streams/testsupport/MemoryTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using quab::TQuabStreams;
using rtl::TMemoryStream;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void put(TMemoryStream& s, std::uint32_t v, int bytes)
{
    const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    s.WriteBuffer(b, static_cast<std::size_t>(bytes));
}

void header(TMemoryStream& body, std::uint32_t count)
{
    const std::uint8_t signature[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    body.WriteBuffer(signature, 8);
    put(body, count, 4);
}

std::string nameOf(std::size_t i)
{
    char name[16];
    std::snprintf(name, sizeof name, "n%08zu", i);
    return name;
}

// A plain file of the entries in the given order, each holding 8 bytes.
TMemoryStream plainFile(const std::vector<std::size_t>& order)
{
    TMemoryStream file;
    file.WriteBuffer("  ", 2);
    header(file, static_cast<std::uint32_t>(order.size()));
    for (std::size_t i : order) {
        const std::string name = nameOf(i);
        put(file, static_cast<std::uint32_t>(name.size()), 2);
        file.WriteBuffer(name.data(), name.size());
        put(file, 8, 4);
        file.WriteBuffer("payload!", 8);
    }
    return file;
}

void orders(std::size_t count)
{
    std::vector<std::size_t> inOrder(count);
    std::iota(inOrder.begin(), inOrder.end(), std::size_t{0});
    std::vector<std::size_t> reverse(inOrder.rbegin(), inOrder.rend());
    std::vector<std::size_t> shuffled = inOrder;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(1));
    const struct {
        const char* name;
        const std::vector<std::size_t>* order;
    } cases[] = {{"in order", &inOrder}, {"reverse", &reverse}, {"shuffled", &shuffled}};
    double loadBase = 0, addBase = 0;
    for (const auto& c : cases) {
        TMemoryStream file = plainFile(*c.order);
        double load = 1e30, add = 1e30;
        for (int run = 0; run < 3; ++run) {
            TQuabStreams q;
            load = std::min(load, seconds([&] { q.LoadFromStream(file); }));
            TQuabStreams added;
            TMemoryStream data;
            data.WriteBuffer("payload!", 8);
            add = std::min(add, seconds([&] {
                               for (std::size_t i : *c.order)
                                   added.AddStream(nameOf(i), &data);
                           }));
        }
        if (loadBase == 0)
            loadBase = load, addBase = add;
        std::printf("load %zu entries %-9s %8.3f s  (%.2fx in order)\n", count, c.name, load, load / loadBase);
        std::printf("add  %zu entries %-9s %8.3f s  (%.2fx in order)\n", count, c.name, add, add / addBase);
    }
}

// The peak of one load in a child process against the largest entry plus the file.
void memory(const char* what, const TMemoryStream& image, double largestEntry)
{
    const double fileSize = static_cast<double>(image.Size());
    const auto growth = testdata::peakGrowth([&] {
        TMemoryStream file;
        file.WriteBuffer(image.Memory(), static_cast<std::size_t>(image.Size()));
        TQuabStreams q;
        q.LoadFromStream(file);
    });
    if (!growth) {
        std::printf("%-36s load failed\n", what);
        return;
    }
    std::printf("%-36s file %10.3f MiB, largest entry %9.1f MiB, peak %9.1f MiB = %.3fx\n", what, fileSize / kMiB,
                largestEntry / kMiB, static_cast<double>(*growth) / kMiB,
                static_cast<double>(*growth) / (largestEntry + fileSize));
}

TMemoryStream compressedFile(std::size_t entry, std::size_t trailing)
{
    TMemoryStream body;
    header(body, 1);
    put(body, 1, 2);
    body.WriteBuffer("x", 1);
    put(body, static_cast<std::uint32_t>(entry), 4);
    body.SetSize(body.Size() + static_cast<std::int64_t>(entry + trailing));  // zeros
    TMemoryStream file;
    file.WriteBuffer("& ", 2);
    body.SetPosition(0);
    quab::CompressStream(body, file);
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
    const std::size_t mib = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 2048;
    orders(count);
    // The body's length travels as a signed 32-bit number.
    const std::size_t big = std::min<std::size_t>(mib << 20, 0x7FFFFFFF - 64);
    memory("compressed, one big entry", compressedFile(big, 0), static_cast<double>(big));
    memory("compressed, small entry + zeros", compressedFile(1, big), 1);
    TMemoryStream plain;
    plain.WriteBuffer("  ", 2);
    header(plain, 1);
    put(plain, 1, 2);
    plain.WriteBuffer("x", 1);
    put(plain, static_cast<std::uint32_t>(big / 4), 4);
    plain.SetSize(plain.Size() + static_cast<std::int64_t>(big / 4));
    memory("plain, one big entry", plain, static_cast<double>(big / 4));
    return 0;
}

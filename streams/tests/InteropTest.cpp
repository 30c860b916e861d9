// Our bytes checked by real tools: lhasa and jlha extract our -lh5- data from an LHA archive,
// our decoder reads the -lh5- data of archives jlha makes, and openssl enciphers as we do.
#include "streams/Lh5.h"
#include "streams/QuabStreamRoutines.h"
#include "streams/testsupport/CodecTestSupport.h"
#include "platform/testsupport/RunProgram.h"

#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace quab;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes toBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::string toString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// CRC-16 of LHA archives (reflected polynomial 0xA001, start 0).
std::uint16_t crc16(const Bytes& data)
{
    // Bits are taken lowest first, so the register shifts right and the polynomial is XORed in
    // whenever a 1 falls out. Empty data gives 0.
    std::uint16_t crc = 0;
    for (auto byte : data) {
        crc ^= byte;
        for (int i = 0; i < 8; ++i)
            crc = static_cast<std::uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

// Appends the low n bytes of v, least significant first: put(h, 0x1234, 2) adds 34 12. As v has 32
// bits, n must not exceed 4.
void put(Bytes& b, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A one-member LHA archive with a level-0 header around our -lh5- bit stream.
Bytes lhaArchive(const std::string& name, const Bytes& original)
{
    Bytes packed;
    lh5::Encode(original.data(), original.size(), packed);
    Bytes h;
    const std::string method = "-lh5-";
    h.insert(h.end(), method.begin(), method.end());
    put(h, static_cast<std::uint32_t>(packed.size()), 4);
    put(h, static_cast<std::uint32_t>(original.size()), 4);
    put(h, 0x5A2B6000, 4);  // DOS time and date
    h.push_back(0x20);      // attribute
    h.push_back(0);         // header level
    // The length is one byte, so a name must stay below 256 characters.
    h.push_back(static_cast<std::uint8_t>(name.size()));
    h.insert(h.end(), name.begin(), name.end());
    // The CRC covers the original bytes, not the packed ones, so an extractor can check it only
    // against what it has decoded.
    put(h, crc16(original), 2);
    // The checksum is the sum modulo 256 of the header without its two leading bytes, so it has to
    // wait until every other field is in h.
    std::uint8_t sum = 0;
    for (auto c : h)
        sum = static_cast<std::uint8_t>(sum + c);
    // The size byte leaves out itself and the checksum. For "data.bin", h has 5 + 4 + 4 + 4 + 1 +
    // 1 + 1 + 8 + 2 = 30 bytes, so the packed data starts at offset 32.
    Bytes archive = {static_cast<std::uint8_t>(h.size()), sum};
    archive.insert(archive.end(), h.begin(), h.end());
    archive.insert(archive.end(), packed.begin(), packed.end());
    archive.push_back(0);  // end of archive
    return archive;
}

// What firstMember takes from an archive; packed holds only the bit stream, without any extended
// headers.
struct Member {
    std::string method;
    std::uint32_t originalSize = 0;
    Bytes packed;
};

// Reverse of put: starts at the highest byte, so 34 12 reads as 0x1234. The at() calls throw when
// a field runs past the end of the archive.
std::uint32_t le(const Bytes& b, std::size_t at, int n)
{
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | b.at(at + static_cast<std::size_t>(i));
    return v;
}

// The first member of an archive with a level-0, 1 or 2 header.
Member firstMember(const Bytes& a)
{
    Member m;
    m.method.assign(a.begin() + 2, a.begin() + 7);
    std::uint32_t packedSize = le(a, 7, 4);
    m.originalSize = le(a, 11, 4);
    // The level byte sits at offset 20 in all three layouts: 2 leading bytes, 5 of method, 8 of
    // sizes, 4 of time and 1 of attribute come before it.
    const int level = a.at(20);
    std::size_t dataAt;
    if (level == 2) {
        // At level 2 the first two bytes are the size of the whole header, extended headers
        // included, so they give the data offset directly.
        dataAt = le(a, 0, 2);
    } else {
        dataAt = static_cast<std::size_t>(a.at(0)) + 2;
        if (level == 1) {
            // Extended headers follow the base header and count in the packed size.
            std::size_t ext = le(a, dataAt - 2, 2);
            // Each header ends with the two-byte size of the next, and 0 ends the chain. With
            // dataAt 32 and a next size of 5, dataAt becomes 37, the packed size drops by 5 and
            // the following size is read at 35.
            while (ext != 0) {
                dataAt += ext;
                packedSize -= static_cast<std::uint32_t>(ext);
                ext = le(a, dataAt - 2, 2);
            }
        }
    }
    m.packed.assign(a.begin() + static_cast<std::ptrdiff_t>(dataAt),
                    a.begin() + static_cast<std::ptrdiff_t>(dataAt + packedSize));
    return m;
}

const struct {
    const char* name;
    Bytes data;
} kInputs[] = {
    {"empty", {}},
    {"one byte", {'q'}},
    {"text 8193", testdata::text(8193)},
    {"text 60000", testdata::text(60000)},
    {"random", testdata::random(20000, 11)},
    {"repetitive", Bytes(100000, 'r')},
    {"mixed, many blocks", testdata::mixed(400000, 12)},
};

}  // namespace

TEST(Interop, LhasaAndJlhaExtractOurArchives)
{
    // An empty path means the program was not found. One of the two tools is enough to run the
    // test; each is used only if present.
    const std::string lhasa = testsupport::FindProgram("lhasa").string();
    const std::string jlha = testsupport::FindProgram("jlha").string();
    if (lhasa.empty() && jlha.empty())
        GTEST_SKIP() << "neither lhasa nor jlha is installed (scripts/install-deps.sh installs them)";
    for (const auto& input : kInputs) {
        SCOPED_TRACE(input.name);
        testsupport::TempDir dir;
        dir.write("our.lzh", toString(lhaArchive("data.bin", input.data)));
        if (!lhasa.empty()) {
            // Each tool extracts into its own directory, so neither can pass on a file the other
            // left behind.
            std::filesystem::create_directory(dir / "lhasa");
            const auto r = testsupport::RunProgram({lhasa, "x", (dir / "our.lzh").string()}, dir / "lhasa");
            EXPECT_EQ(r.exitCode, 0) << r.out;
            // A checksum complaint in the output fails the test even if the exit code is 0.
            EXPECT_EQ(r.out.find("CRC"), std::string::npos) << r.out;
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing both contents, up to
            // 400000 bytes each.
            EXPECT_TRUE(testsupport::readFile(dir / "lhasa" / "data.bin") == toString(input.data));
        }
        if (!jlha.empty()) {
            std::filesystem::create_directory(dir / "jlha");
            const auto r = testsupport::RunProgram({jlha, "xq", (dir / "our.lzh").string()}, dir / "jlha");
            EXPECT_EQ(r.exitCode, 0) << r.out;
            // Stops here if nothing was extracted, before the file is read.
            ASSERT_TRUE(std::filesystem::exists(dir / "jlha" / "data.bin")) << r.out;
            EXPECT_TRUE(testsupport::readFile(dir / "jlha" / "data.bin") == toString(input.data));
        }
    }
}

TEST(Interop, WeDecodeWhatJlhaCompresses)
{
    const std::string jlha = testsupport::FindProgram("jlha").string();
    if (jlha.empty())
        GTEST_SKIP() << "jlha is not installed (scripts/install-deps.sh installs jlha-utils)";
    // jlha stores what does not shrink as -lh0-: only compressible inputs.
    const struct {
        const char* name;
        Bytes data;
    } inputs[] = {
        {"text", testdata::text(60000)},
        {"mixed", testdata::mixed(400000, 13)},
        {"period 8192", testdata::periodic(50000, 8192)},
        {"repetitive", Bytes(70000, 'j')},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        testsupport::TempDir dir;
        dir.write("input.dat", toString(input.data));
        const auto r = testsupport::RunProgram({jlha, "ao5q", "their.lzh", "input.dat"}, dir.path());
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const Member m = firstMember(toBytes(testsupport::readFile(dir / "their.lzh")));
        // The decoder understands only -lh5- data, so any other method has to stop the test before
        // Decode.
        ASSERT_EQ(m.method, "-lh5-");
        // This size is handed to Decode as the length to produce, so it is checked first.
        ASSERT_EQ(m.originalSize, input.data.size());
        Bytes out;
        lh5::Decode(m.packed.data(), m.packed.size(), m.originalSize, out);
        EXPECT_TRUE(out == input.data);
    }
}

// openssl reads each half most significant byte first; we read it little-endian.
TEST(Interop, OpensslEnciphersAsWeDo)
{
    const std::string openssl = testsupport::FindProgram("openssl").string();
    if (openssl.empty())
        GTEST_SKIP() << "openssl is not installed";
    // Reverses every group of four bytes, 01 02 03 04 becoming 04 03 02 01. Applying it twice
    // restores the data, so the same function prepares openssl's input and converts its output
    // back.
    auto swapHalves = [](Bytes b) {
        for (std::size_t i = 0; i + 4 <= b.size(); i += 4)
            std::reverse(b.begin() + static_cast<std::ptrdiff_t>(i), b.begin() + static_cast<std::ptrdiff_t>(i + 4));
        return b;
    };
    const struct {
        const char* name;
        std::string key;     // as we key the cipher
        std::string hexKey;  // 16 bytes for openssl: a shorter key repeated, which mixes in alike
    } cases[] = {
        {"16-byte key", "0123456789abcdef", "30313233343536373839616263646566"},
        {"KLOT", "KLOT", "4b4c4f544b4c4f544b4c4f544b4c4f54"},
    };
    // 4096 is a multiple of the 8-byte block, which -nopad requires; no padding then enters the
    // comparison.
    const Bytes plain = testdata::random(4096, 21);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        dir.write("plain.bin", toString(swapHalves(plain)));
        const auto r = testsupport::RunProgram({openssl, "enc", "-bf-ecb", "-nopad", "-provider", "legacy", "-provider",
                                                "default", "-K", c.hexKey, "-in", "plain.bin", "-out", "cipher.bin"},
                                               dir.path());
        // Only a failure that mentions the legacy provider skips the test; any other one reaches
        // the assertion below.
        if (r.exitCode != 0 && r.out.find("legacy") != std::string::npos)
            GTEST_SKIP() << "openssl has no legacy provider: " << r.out;
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const Bytes theirs = swapHalves(toBytes(testsupport::readFile(dir / "cipher.bin")));

        // EncryptBuffer takes no key and works with the one set last, so this has to come first.
        ASSERT_TRUE(SetCipherKey(c.key));
        // Enciphering happens in place, so it works on a copy; the next case needs plain
        // unchanged.
        Bytes ours = plain;
        EncryptBuffer(ours.data(), ours.size());
        EXPECT_TRUE(ours == theirs);
    }
}

// Blowfish: the published vectors under the collection's block byte order, key handling,
// rounds and the padding of enciphered streams.
#include "streams/QuabStreamRoutines.h"

#include "platform/rtl/Streams.h"
#include "streams/testsupport/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace quab;

namespace {

std::vector<std::uint8_t> hexBytes(const std::string& hex)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

using testdata::bytesOf;
using testdata::streamOf;

}  // namespace

TEST(Blowfish, BuiltInTablesAreTheDigitsOfPi)
{
    const TBlowfishTables& t = BuiltInTables();
    EXPECT_EQ(t.P[0], 0x243F6A88u);
    EXPECT_EQ(t.P[17], 0x8979FB1Bu);
    EXPECT_EQ(t.S[0][0], 0xD1310BA6u);
    EXPECT_EQ(t.S[3][255], 0x3AC372E6u);
}

// Published vectors write each half most significant byte first; the halves as numbers are
// what our little-endian block halves must equal.
TEST(Blowfish, PublishedVectorsHoldOnTheHalves)
{
    struct Case {
        const char* key;
        std::uint32_t pl, pr, cl, cr;
    };
    const Case cases[] = {
        {"0000000000000000", 0x00000000, 0x00000000, 0x4EF99745, 0x6198DD78},
        {"FFFFFFFFFFFFFFFF", 0xFFFFFFFF, 0xFFFFFFFF, 0x51866FD5, 0xB85ECB8A},
        {"3000000000000000", 0x10000000, 0x00000001, 0x7D856F9A, 0x613063F2},
        {"1111111111111111", 0x11111111, 0x11111111, 0x2466DD87, 0x8B963C9D},
        {"0123456789ABCDEF", 0x11111111, 0x11111111, 0x61F9C380, 0x2281B096},
        {"FEDCBA9876543210", 0x01234567, 0x89ABCDEF, 0x0ACEAB0F, 0xC6A0A28D},
        {"7CA110454A1A6E57", 0x01A1D6D0, 0x39776742, 0x59C68245, 0xEB05282B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto key = hexBytes(c.key);
        ASSERT_TRUE(InitCipher(key.data(), static_cast<std::uint8_t>(key.size()), nullptr, 16));
        std::uint32_t L = c.pl, R = c.pr;
        EncryptBlock(L, R);
        EXPECT_EQ(L, c.cl);
        EXPECT_EQ(R, c.cr);
        DecryptBlock(L, R);
        EXPECT_EQ(L, c.pl);
        EXPECT_EQ(R, c.pr);

        // The same through a buffer: each half is stored little-endian.
        std::uint8_t block[8] = {std::uint8_t(c.pl),       std::uint8_t(c.pl >> 8), std::uint8_t(c.pl >> 16),
                                 std::uint8_t(c.pl >> 24), std::uint8_t(c.pr),      std::uint8_t(c.pr >> 8),
                                 std::uint8_t(c.pr >> 16), std::uint8_t(c.pr >> 24)};
        // Three copies: buffers are enciphered two blocks at a time, then one.
        std::uint8_t buffer[24];
        for (int k = 0; k < 3; ++k)
            std::memcpy(buffer + 8 * k, block, 8);
        EncryptBuffer(buffer, sizeof buffer);
        for (int k = 0; k < 3; ++k) {
            const std::uint8_t* b = buffer + 8 * k;
            EXPECT_EQ(b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24, c.cl) << k;
            EXPECT_EQ(b[4] | b[5] << 8 | b[6] << 16 | std::uint32_t(b[7]) << 24, c.cr) << k;
        }
        DecryptBuffer(buffer, sizeof buffer);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(std::memcmp(buffer + 8 * k, block, 8), 0) << k;
    }
}

TEST(Blowfish, RoundsAreClampedAndMadeEven)
{
    const std::uint8_t key[] = {'K', 'L', 'O', 'T'};
    const struct {
        int asked, runs;
    } cases[] = {{0, 16}, {1, 16}, {33, 16}, {255, 16}, {256 + 4, 4}, {2, 2}, {3, 4}, {5, 6}, {31, 32}, {32, 32}};
    for (const auto& c : cases) {
        InitCipher(key, sizeof key, nullptr, c.asked);
        EXPECT_EQ(CipherRounds(), c.runs) << c.asked;
    }
    // More rounds still decipher what they encipher.
    ASSERT_TRUE(InitCipher(key, sizeof key, nullptr, 32));
    std::uint32_t L = 1, R = 2;
    EncryptBlock(L, R);
    DecryptBlock(L, R);
    EXPECT_EQ(L, 1u);
    EXPECT_EQ(R, 2u);
    ResetCipher();
    EXPECT_EQ(CipherRounds(), 16);
}

// The key's length travels as one byte: a key keys with its first (length mod 256) bytes, so a
// key of 256, 512, ... bytes has none and is refused, and one of 300 bytes is its first 44.
TEST(Blowfish, KeysUseTheirFirstLengthModTwoHundredFiftySixBytes)
{
    EXPECT_FALSE(SetCipherKey(""));
    EXPECT_FALSE(InitCipher(nullptr, 0, nullptr, 16));
    EXPECT_TRUE(SetCipherKey(std::string(255, 'k')));
    EXPECT_FALSE(SetCipherKey(std::string(256, 'k')));
    EXPECT_FALSE(SetCipherKey(std::string(512, 'k')));
    std::string longKey;
    for (int i = 0; i < 300; ++i)
        longKey += char('a' + i % 26);
    TMemoryStream withLong = streamOf("same text"), withStart = streamOf("same text");
    EncryptStream(withLong, longKey);
    EncryptStream(withStart, longKey.substr(0, 44));
    EXPECT_NE(bytesOf(withLong), bytesOf(streamOf("same text")));
    EXPECT_EQ(bytesOf(withLong), bytesOf(withStart));
    // Bytes beyond the 72nd take no part.
    const std::string base(72, 'a');
    TMemoryStream a = streamOf("same text"), b = streamOf("same text");
    EncryptStream(a, base + "x");
    EncryptStream(b, base + "y");
    EXPECT_EQ(bytesOf(a), bytesOf(b));
}

TEST(Blowfish, WeakKeysAreRefusedAndLeaveTheStreamAlone)
{
    for (const char* key : {"key2031", "key4129", "key82064"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(SetCipherKey(key));
        TMemoryStream s = streamOf("plain");
        EncryptStream(s, key);
        EXPECT_EQ(bytesOf(s), "plain");
    }
    EXPECT_TRUE(SetCipherKey("KLOT"));
}

TEST(Blowfish, PaddingFillsTheLastBlock)
{
    const struct {
        std::size_t size, padded;
    } cases[] = {{0, 8}, {1, 8}, {6, 8}, {7, 16}, {8, 16}, {15, 24}, {16, 24}};
    for (const auto& c : cases) {
        TMemoryStream s = streamOf(std::string(c.size, 'x'));
        AddPadding(s);
        ASSERT_EQ(static_cast<std::size_t>(s.Size()), c.padded) << c.size;
        const std::size_t n = c.padded - c.size - 1;
        EXPECT_EQ(s.Memory()[c.padded - 1], n);
        for (std::size_t i = c.size; i < c.padded - 1; ++i)
            EXPECT_EQ(s.Memory()[i], 0x01);
    }
}

// "Test 1" under the key KLOT, as the collection's files carry it.
TEST(Blowfish, EncryptStreamWorkedExample)
{
    TMemoryStream s = streamOf("Test 1");
    EncryptStream(s, "KLOT");
    EXPECT_EQ(s.Bytes(), hexBytes("95AD81109ABAA511"));
    DecryptStream(s, "KLOT");
    EXPECT_EQ(bytesOf(s), "Test 1");
}

TEST(Blowfish, StreamRoundTripsAndEmptyStreamsStayEmpty)
{
    for (std::size_t size : {1u, 7u, 8u, 9u, 1000u}) {
        std::string text;
        for (std::size_t i = 0; i < size; ++i)
            text += static_cast<char>(i * 7 + 3);
        TMemoryStream s = streamOf(text);
        EncryptStream(s, "Schlüssel");
        EXPECT_EQ(s.Size() % 8, 0);
        EXPECT_NE(bytesOf(s).substr(0, std::min<std::size_t>(size, 8)), text.substr(0, 8));
        DecryptStream(s, "Schlüssel");
        EXPECT_EQ(bytesOf(s), text);
    }
    TMemoryStream empty;
    EncryptStream(empty, "KLOT");
    EXPECT_EQ(empty.Size(), 0);
    DecryptStream(empty, "KLOT");
    EXPECT_EQ(empty.Size(), 0);
}

// Deciphered padding must be n bytes 0x01 and the count n of 1 to 8.
TEST(Blowfish, BadPaddingIsAnError)
{
    const std::string tails[] = {
        std::string("abcdefg") + '\x00',           // count 0
        std::string("abcdefg") + '\x09',           // count above 8
        std::string("abcd\x01\x02\x01") + '\x03',  // a pad byte that is not 0x01
        std::string(15, '\x01') + '\x10',          // count beyond the data
    };
    for (const std::string& plain : tails) {
        ASSERT_TRUE(SetCipherKey("KLOT"));
        TMemoryStream s = streamOf(plain);
        EncryptBuffer(s.Memory(), static_cast<std::size_t>(s.Size()));
        EXPECT_THROW(DecryptStream(s, "KLOT"), ECipherPadding);
    }
    TMemoryStream ragged = streamOf("123456789");
    EXPECT_THROW(DecryptStream(ragged, "KLOT"), ECipherPadding);
}

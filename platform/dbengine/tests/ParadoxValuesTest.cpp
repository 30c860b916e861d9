// Check values: from the record format the .VAL stores to the logical values the engine returns.
#include "platform/dbengine/DbEngine.h"
#include "platform/dbengine/ParadoxValues.h"
#include "platform/testsupport/TempDir.h"

#include <bit>
#include <cstring>
#include <gtest/gtest.h>

using namespace dbengine;
using namespace dbengine::paradox;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

std::string be(std::uint64_t value, int width)
{
    std::string s;
    for (int i = width - 1; i >= 0; --i)
        s += static_cast<char>(value >> (8 * i));
    return s;
}

// The record format of a number: big-endian, positive values with the sign bit set, negative ones complemented.
std::string storedDouble(double value)
{
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    bits = value >= 0 ? bits ^ (std::uint64_t{1} << 63) : ~bits;
    return be(bits, 8);
}

template <typename T>
Bytes le(T value)
{
    Bytes b(sizeof(T));
    std::memcpy(b.data(), &value, sizeof(T));
    return b;
}

}  // namespace

TEST(CheckValues, RecordFormatToLogicalValue)
{
    const DBIDATE day = EncodeEngineDate(1998, 6, 9);
    struct Case {
        Field field;
        std::string stored;
        Bytes logical;
    } cases[] = {
        {{fldShort, 2, ""}, be(0x8005, 2), le<std::int16_t>(5)},
        {{fldShort, 2, ""}, be(0x7FFE, 2), le<std::int16_t>(-2)},
        {{fldLong, 4, ""}, be(0x800186A0, 4), le<std::int32_t>(100000)},
        {{fldAutoInc, 4, ""}, be(0x80000001, 4), le<std::int32_t>(1)},
        {{fldLong, 4, ""}, be(0x7FFFFFFF, 4), le<std::int32_t>(-1)},
        {{fldDate, 4, ""}, be(0x80000000u | day, 4), le<std::int32_t>(static_cast<std::int32_t>(day))},
        {{fldTime, 4, ""}, be(0x80000000u | 43200000u, 4), le<std::int32_t>(43200000)},
        {{fldNumber, 8, ""}, storedDouble(1.5), le(1.5)},
        {{fldNumber, 8, ""}, storedDouble(-1.5), le(-1.5)},
        {{fldMoney, 8, ""}, storedDouble(1234.25), le(1234.25)},
        {{fldTimestamp, 8, ""}, storedDouble(63e12), le(63e12)},
        {{fldLogical, 1, ""}, "\x81", le<std::int16_t>(1)},
        {{fldLogical, 1, ""}, "\x80", le<std::int16_t>(0)},
        {{fldAlpha, 5, ""}, std::string("S\xe3o\0\0", 5), Bytes{'S', 0xE3, 'o', 0}},  // the table's code page, kept
        {{fldAlpha, 3, ""}, "abc", Bytes{'a', 'b', 'c', 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.field.type));
        EXPECT_EQ(LogicalValue(c.field, c.stored), c.logical);
    }
}

TEST(CheckValues, ValuesThatCannotBeRead)
{
    struct Case {
        Field field;
        std::string stored;
        DBIResult code;
    } cases[] = {
        {{fldLong, 4, ""}, be(1, 2), DBIERR_FILECORRUPT},   // width does not fit the field
        {{fldShort, 4, ""}, be(1, 4), DBIERR_FILECORRUPT},  // field size does not fit the type
        {{fldLogical, 1, ""}, "\x05", DBIERR_FILECORRUPT},
        {{fldAlpha, 4, ""}, "ab", DBIERR_FILECORRUPT},
        {{fldBcd, 2, ""}, std::string(17, '\x80'), DBIERR_NOTSUPPORTED},
        {{fldBytes, 4, ""}, "abcd", DBIERR_NOTSUPPORTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.field.type));
        try {
            LogicalValue(c.field, c.stored);
            ADD_FAILURE() << "read";
        } catch (const FormatError& e) {
            EXPECT_EQ(e.Code(), c.code) << e.what();
        }
    }
}

// A .VAL written the way Paradox lays it out, with minimum and maximum of a Long field, read
// through the engine: values arrive as logical numbers.
TEST(CheckValues, MinimumAndMaximumThroughTheEngine)
{
    const fs::path sample = testsupport::sharedDir() / "paradox" / "samples" / "fields" / "long.db";
    if (!fs::exists(sample))
        GTEST_SKIP() << "sample tables not found";
    testsupport::TempDir dir;
    fs::copy_file(sample, dir / "long.db");
    const char changeCount = testsupport::readFile(sample)[0x2E];

    std::string val(0x35, '\0');
    val[0] = changeCount;
    val[1] = 0x0B;
    val[2] = 1;  // one field check
    std::string check(0x1C, '\0');
    check[0] = 1;                                                       // the footer's second field, LONG
    check[2] = 1;                                                       // required
    check[0x0C] = 1;                                                    // minimum present
    check[0x10] = 1;                                                    // maximum present
    val += check + be(0x80000000u | 10u, 4) + be(0x7FFFFFFFu - 4u, 4);  // 10 and -5
    const std::size_t footer = val.size();
    // Two fields, one key field, a name area of the path's 79 bytes and "Id", "LONG".
    val += std::string("\x02\x00\x01\x00\x57\x00\x01\x00\x02\x00\x16\x04\x04\x04", 14) + std::string(79, '\0') +
           std::string("Id\0LONG\0", 8);
    for (int i = 0; i < 4; ++i)
        val[0x09 + i] = static_cast<char>(footer >> (8 * i));
    dir.write("long.val", val);

    ParadoxEngine engine(dir / "no-aliases.ini");
    hDBICur cursor{};
    ASSERT_EQ(engine.OpenTable(dir.path().string(), "long.db", false, cursor), DBIERR_NONE)
        << engine.ErrorMessage(DBIERR_FILECORRUPT);
    CURProps props{};
    ASSERT_EQ(engine.GetCursorProps(cursor, props), DBIERR_NONE);
    ASSERT_EQ(+props.ValCheckCount, 1);
    VCHKDesc d{};
    ASSERT_EQ(engine.ReadVChkDesc(cursor, 1, d), DBIERR_NONE);
    EXPECT_EQ(+d.iFldNum, 2);
    EXPECT_TRUE(d.bRequired && d.bHasMinVal && d.bHasMaxVal && !d.bHasDefVal);
    std::int32_t min = 0, max = 0;
    std::memcpy(&min, d.aMinVal, 4);
    std::memcpy(&max, d.aMaxVal, 4);
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, -5);
    EXPECT_EQ(d.aMinVal[4], 0);
    engine.CloseCursor(cursor);
}

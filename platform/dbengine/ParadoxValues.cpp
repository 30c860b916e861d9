// Record-format values to logical values.
#include "platform/dbengine/ParadoxValues.h"

#include <bit>
#include <cstring>

namespace dbengine::paradox {

namespace {

// Big-endian bytes with the top bit flipped back: the stored integer.
std::uint64_t storedInteger(std::string_view record)
{
    // Callers check the width first: the shift below needs one to eight bytes.
    std::uint64_t value = 0;
    for (char c : record)
        value = value << 8 | static_cast<unsigned char>(c);
    // For two bytes the mask is 0x8000, so 80 05 gives 5 and 7F FF gives 0xFFFF, which the
    // caller's cast to int16_t turns into -1.
    return value ^ (std::uint64_t{1} << (record.size() * 8 - 1));
}

// Doubles: positive values have the top bit set, negative ones are stored complemented.
double storedDouble(std::string_view record)
{
    std::uint64_t bits = 0;
    // The sign must be known before the loop, as it decides whether each byte is complemented.
    const bool positive = static_cast<unsigned char>(record[0]) & 0x80;
    for (char c : record)
        bits = bits << 8 | static_cast<unsigned char>(positive ? c : ~c);
    // Complementing has already restored a negative value's sign bit. BF F0 and six zero bytes
    // become 0x3FF0000000000000, which is 1.0.
    if (positive)
        bits ^= std::uint64_t{1} << 63;
    return std::bit_cast<double>(bits);
}

template <typename T>
std::vector<std::uint8_t> littleEndian(T value)
{
    std::vector<std::uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));  // the host is little-endian, as the records are
    return bytes;
}

static_assert(std::endian::native == std::endian::little, "engine records are little-endian");

}  // namespace

std::vector<std::uint8_t> LogicalValue(const Field& field, std::string_view record)
{
    // Runs before each fixed-width decode, so the helpers never index an empty record or shift out
    // of range.
    auto width = [&](std::size_t expected) {
        if (record.size() != expected || field.size != expected)
            throw FormatError(DBIERR_FILECORRUPT, "value of " + std::to_string(record.size()) +
                                                      " bytes for a field of type " + std::to_string(field.type));
    };
    switch (field.type) {
    case fldAlpha: {
        if (record.size() != field.size || record.empty())
            throw FormatError(DBIERR_FILECORRUPT, "text value does not fit its field");
        // Without a NUL, find returns npos and the whole record is kept, so a full field yields
        // one byte more than its size.
        std::string_view text = record.substr(0, record.find('\0'));
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        bytes.push_back(0);
        return bytes;
    }
    case fldShort: width(2); return littleEndian(static_cast<std::int16_t>(storedInteger(record)));
    case fldLong:
    case fldAutoInc:
    case fldDate:
    case fldTime: width(4); return littleEndian(static_cast<std::int32_t>(storedInteger(record)));
    case fldNumber:
    case fldMoney:
    case fldTimestamp: width(8); return littleEndian(storedDouble(record));
    case fldLogical: {
        width(1);
        // Unsigned, because a signed char holding 0x80 would compare as -128.
        const auto stored = static_cast<unsigned char>(record[0]);
        if (stored != 0x80 && stored != 0x81)
            throw FormatError(DBIERR_FILECORRUPT, "logical value " + std::to_string(stored));
        // The one stored byte widens to two: 0x81 gives 01 00, 0x80 gives 00 00.
        return littleEndian(static_cast<std::int16_t>(stored == 0x81));
    }
    default:
        throw FormatError(DBIERR_NOTSUPPORTED,
                          "check values of field type " + std::to_string(field.type) + " cannot be read");
    }
}

}  // namespace dbengine::paradox

// Bounds-checked parsers of Paradox headers and .VAL files.
#include "platform/dbengine/ParadoxFormat.h"

#include <algorithm>

namespace dbengine::paradox {

namespace {

// Reads little-endian values and strings at absolute offsets; anything past the end is damage.
class Reader {
public:
    // The damage code is fixed per reader, so the same class raises DBIERR_HEADERCORRUPT for
    // headers and DBIERR_FILECORRUPT for .VAL files. It keeps a view of the buffer, which must
    // outlive the reader.
    Reader(std::string_view bytes, DBIResult damage) : bytes_(bytes), damage_(damage) {}

    std::size_t size() const { return bytes_.size(); }
    [[noreturn]] void fail(const std::string& what) const { throw FormatError(damage_, what); }

    void need(std::size_t offset, std::size_t count) const
    {
        // Compares by subtraction because offset + count could wrap around; the first test keeps
        // the subtraction itself from wrapping. In a 100-byte buffer, 4 bytes at 98 fail because
        // only 2 remain. An offset equal to the size passes when count is 0.
        if (offset > bytes_.size() || count > bytes_.size() - offset)
            fail("file ends at " + std::to_string(bytes_.size()) + ", needed " + std::to_string(count) + " bytes at " +
                 std::to_string(offset));
    }
    std::uint8_t u8(std::size_t at) const
    {
        need(at, 1);
        return static_cast<std::uint8_t>(bytes_[at]);
    }
    std::uint16_t u16(std::size_t at) const
    {
        need(at, 2);
        return static_cast<std::uint16_t>(u8(at) | u8(at + 1) << 8);
    }
    std::uint32_t u32(std::size_t at) const
    {
        need(at, 4);
        // The high half is widened before the shift; as a promoted int, a value from 0x8000 up
        // would be shifted into the sign bit.
        return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    }
    std::string_view bytes(std::size_t at, std::size_t count) const
    {
        need(at, count);
        // The result points into the caller's buffer, so whoever keeps it past the parse has to
        // copy it.
        return bytes_.substr(at, count);
    }
    // Zero-terminated string starting at `at`; `at` moves past the zero.
    std::string cstr(std::size_t& at) const
    {
        need(at, 0);
        std::size_t end = bytes_.find('\0', at);
        if (end == std::string_view::npos)
            fail("unterminated string at " + std::to_string(at));
        std::string s(bytes_.substr(at, end - at));
        // Stepping over the zero lets repeated calls read strings stored back to back. After a
        // string that ends the buffer, `at` equals its size.
        at = end + 1;
        return s;
    }
    // String in a fixed field of `width` bytes: up to the first zero (one must be there).
    std::string fixed(std::size_t at, std::size_t width) const
    {
        // The search is confined to the field, so a missing zero is reported instead of the name
        // running on into the next field. Bytes after the first zero are ignored.
        std::string_view field = bytes(at, width);
        std::size_t end = field.find('\0');
        if (end == std::string_view::npos)
            fail("unterminated name at " + std::to_string(at));
        return std::string(field.substr(0, end));
    }

private:
    std::string_view bytes_;
    DBIResult damage_;
};

bool isIndexFile(std::uint8_t type)
{
    // The .Ynn and .YGn level files are left out, so ParseHeader refuses them as secondary
    // indexes.
    return type == ftSecondaryStale || type == ftSecondary || type == ftCompositeStale || type == ftComposite;
}

// Bytes a value of a field takes in record format (BCD fields take 17 whatever their size byte).
std::size_t recordWidth(const Field& field) { return field.type == fldBcd ? 17 : field.size; }

// The sizes each field type can have; any other type or size is no Paradox field.
bool validField(const Field& field)
{
    switch (field.type) {
    case fldAlpha:
    case fldBytes: return field.size >= 1;
    case fldDate:
    case fldLong:
    case fldTime:
    case fldAutoInc: return field.size == 4;
    case fldShort: return field.size == 2;
    case fldMoney:
    case fldNumber:
    case fldTimestamp: return field.size == 8;
    case fldLogical: return field.size == 1;
    case fldMemo:
    case fldBlob:
    case fldFmtMemo:
    case fldOle:
    case fldGraphic: return field.size >= 10 && field.size <= 250;
    case fldBcd: return field.size <= 32;  // the size byte holds the decimals
    default: return false;
    }
}

}  // namespace

// Relies on the memo and binary type codes being contiguous, from 0x0C to 0x10.
bool IsBlobField(std::uint8_t type) { return type >= fldMemo && type <= fldGraphic; }

// Works in two passes: the fixed part is read and checked first, because the file type, version
// and field count decide where the variable part starts and how long it is. The variable part is
// then walked with one running offset, so each skip has to be exact for what follows to be read
// from the right place.
Header ParseHeader(std::string_view bytes, FileKind kind)
{
    Reader r(bytes, DBIERR_HEADERCORRUPT);
    Header h;
    h.recordSize = r.u16(0x00);
    h.headerSize = r.u16(0x02);
    h.fileType = r.u8(0x04);
    const std::uint8_t blockSizeK = r.u8(0x05);
    // The raw byte is kept for the range check below; a value of 4 gives blocks of 4096 bytes.
    h.blockSize = blockSizeK * 1024u;
    h.recordCount = r.u32(0x06);
    h.fileBlocks = r.u16(0x0C);
    const std::uint16_t fieldCount = r.u16(0x21);
    h.keyCount = r.u16(0x23);
    h.version = r.u8(0x39);
    h.changeCount = r.u8(0x2E);

    switch (kind) {
    case FileKind::Table:
        if (h.fileType != ftKeyedTable && h.fileType != ftUnkeyedTable)
            r.fail("not a table (file type " + std::to_string(h.fileType) + ")");
        break;
    case FileKind::PrimaryIndex:
        if (h.fileType != ftPrimaryIndex)
            r.fail("not a primary index (file type " + std::to_string(h.fileType) + ")");
        break;
    case FileKind::SecondaryIndex:
        if (!isIndexFile(h.fileType))
            r.fail("not a secondary index (file type " + std::to_string(h.fileType) + ")");
        break;
    }
    if (h.version < 3 || h.version > 0x0C)
        r.fail("unknown file version " + std::to_string(h.version));
    if (fieldCount == 0 || fieldCount > 255)
        r.fail("field count " + std::to_string(fieldCount));
    if (h.keyCount > fieldCount)
        r.fail("key count " + std::to_string(h.keyCount) + " above field count");
    // Applied to tables alone; for index files the key count is bounded just by the field count
    // above.
    if (kind == FileKind::Table && h.keyCount > kMaxKeyFields)
        r.fail("key of " + std::to_string(h.keyCount) + " fields (at most " + std::to_string(kMaxKeyFields) + ")");
    if (blockSizeK < 1 || blockSizeK > 32)
        r.fail("block size " + std::to_string(blockSizeK));
    // Must come before the second reader is built: substr would quietly shorten an oversized
    // header instead of reporting it.
    if (h.headerSize > bytes.size())
        r.fail("header size " + std::to_string(h.headerSize) + " beyond the file");

    // A primary index has neither field names nor the longer fixed part, so whatever its version
    // its field list is read from 0x58.
    const bool withNames = kind != FileKind::PrimaryIndex;
    const bool modern = h.version >= 5 && withNames;
    const std::uint32_t encryption = r.u32(0x25);
    if (modern) {
        // In the newer layout the value 0xFF00FF00 at 0x25 means the word at 0x5C decides; any
        // other non-zero value there counts as encrypted by itself.
        h.encrypted = encryption == 0xFF00FF00u ? r.u32(0x5C) != 0 : encryption != 0;
        h.codePage = r.u16(0x6A);
    } else {
        h.encrypted = encryption != 0;
    }
    if (kind == FileKind::SecondaryIndex) {
        h.firstIndexField = r.u8(0x15);
        h.indexFlags = r.u8(0x55);
    }

    // The variable part, everything bounded by the header size.
    Reader v(bytes.substr(0, h.headerSize), DBIERR_HEADERCORRUPT);
    // Worked offsets for a version 4 table of two fields: the type and size pairs start at 0x58
    // (88) and end at 92, 4 bytes more give 96, 4 per field give 104, and the 79-byte area puts
    // the first name at 183.
    std::size_t at = modern ? 0x78 : 0x58;
    h.fields.resize(fieldCount);
    for (std::size_t i = 0; i < h.fields.size(); ++i) {
        Field& field = h.fields[i];
        field.type = v.u8(at);
        field.size = v.u8(at + 1);
        at += 2;
        // The size is checked against the type here because the record size computed at the end
        // trusts both.
        if (!validField(field))
            r.fail("field " + std::to_string(i + 1) + " has type " + std::to_string(field.type) + " and size " +
                   std::to_string(field.size));
        if (kind == FileKind::Table && i < h.keyCount && IsBlobField(field.type))
            r.fail("field " + std::to_string(i + 1) + " of the key is a memo or binary field");
    }
    at += 4;
    // This block of 4 bytes per field exists only in files that store names; skipping it for a
    // primary index would shift the end offset.
    if (withNames)
        at += 4u * fieldCount;
    at += h.version >= 0x0C ? 261 : 79;
    if (withNames) {
        for (std::size_t i = 0; i < h.fields.size(); ++i) {
            h.fields[i].name = v.cstr(at);
            // A control byte in a name: a terminator changed, two names run together.
            for (char c : h.fields[i].name)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                    r.fail("the name of field " + std::to_string(i + 1) + " has the control character " +
                           std::to_string(static_cast<unsigned char>(c)));
        }
        // Ids, sort order and index name follow the field names in this order, and each read moves
        // `at` to the next. The index name is read for both kinds of secondary index file, so its
        // zero must be present even when the name is empty.
        if (modern) {
            h.fieldIds.resize(fieldCount);
            for (auto& id : h.fieldIds) {
                id = v.u16(at);
                at += 2;
            }
            h.sortOrder = v.cstr(at);
            if (kind == FileKind::SecondaryIndex)
                h.indexName = v.cstr(at);
        }
    } else {
        // Nothing is read after the last skip in a primary index, so this is what proves that the
        // skipped area lies inside the header.
        v.need(at, 0);
    }

    // A record holds its fields; a primary index's entries hold a block number (long) and two
    // shorts more.
    std::size_t record = 0;
    // Cross-checks the field list against the stored size: a long and a 10-byte alpha give 14 in a
    // table, and a primary index on the long alone gives 4 + 6 = 10. This catches a changed type
    // or size that is valid by itself.
    for (const auto& field : h.fields)
        record += recordWidth(field);
    if (kind == FileKind::PrimaryIndex)
        record += 6;
    if (record != h.recordSize)
        r.fail("record size " + std::to_string(h.recordSize) + " does not match the fields (" + std::to_string(record) +
               ")");
    return h;
}

namespace {

std::vector<std::uint16_t> positionList(const Reader& r, std::size_t from, std::uint16_t count)
{
    std::vector<std::uint16_t> list;
    for (std::uint16_t i = 0; i < count; ++i)
        list.push_back(r.u16(from + 2u * i));
    return list;
}

std::uint16_t ruleKeyCount(const Reader& r, std::uint16_t count)
{
    // Each position list has room for 0x20 bytes, that is 16 shorts; a larger count would read on
    // into the data behind it.
    if (count < 1 || count > 16)
        r.fail("key field count " + std::to_string(count));
    return count;
}

// An empty name is blank too, since find_first_not_of then finds nothing.
bool blank(const std::string& name) { return name.find_first_not_of(' ') == std::string::npos; }

// Names and pictures hold characters: a control byte means the bytes are something else.
void checkPrintable(const Reader& r, const std::string& text, const std::string& what)
{
    for (char c : text) {
        // Bytes above 0x7F are legitimate code page characters; where char is signed they would be
        // negative and pass for control codes without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            r.fail(what + " has the control character " + std::to_string(byte));
    }
}

// A rule must name itself and the other table, list each field once and have a known update rule.
void checkRule(const Reader& r, const ValRule& rule, std::uint32_t updateRule)
{
    // Comes first because the later messages quote the rule's name.
    if (blank(rule.name))
        r.fail("a referential-integrity rule has no name");
    if (blank(rule.otherTable))
        r.fail("rule " + rule.name + " names no table");
    checkPrintable(r, rule.name, "a rule name");
    checkPrintable(r, rule.otherTable, "the table of rule " + rule.name);
    checkPrintable(r, rule.index, "the index of rule " + rule.name);
    // Tested on the raw value, since the cascade flag has already reduced it to a bool and a 2
    // would pass for restrict.
    if (updateRule > 1)
        r.fail("rule " + rule.name + " has the unknown update rule " + std::to_string(updateRule));
    for (const auto* list : {&rule.thisFields, &rule.otherFields}) {
        // Sorts a copy, because entry i of one list pairs with entry i of the other and the rule
        // must keep that order. A list 3, 1, 3 sorts to 1, 3, 3, and the equal neighbours reveal
        // the repeat.
        std::vector<std::uint16_t> sorted = *list;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            r.fail("rule " + rule.name + " lists a field twice in its key");
    }
}

// Footer: the table's fields as the checks know them. Returns the offset after it.
std::size_t parseFooter(const Reader& r, std::size_t footer, ValFile& val)
{
    // Starts with three shorts: field count, key count and size of the name area. The ids, the
    // type and size pairs, a skipped area of 79 bytes and the names follow.
    const std::uint16_t fieldCount = r.u16(footer);
    if (fieldCount == 0 || fieldCount > 255)
        r.fail("field count " + std::to_string(fieldCount));
    val.keyCount = r.u16(footer + 2);
    std::size_t at = footer + 6;
    val.fields.resize(fieldCount);
    val.fieldIds.resize(fieldCount);
    for (auto& id : val.fieldIds) {
        id = r.u16(at);
        at += 2;
    }
    for (std::size_t i = 0; i < val.fields.size(); ++i) {
        Field& field = val.fields[i];
        field.type = r.u8(at);
        field.size = r.u8(at + 1);
        at += 2;
        if (!validField(field))
            r.fail("field " + std::to_string(i + 1) + " has type " + std::to_string(field.type) + " and size " +
                   std::to_string(field.size));
    }
    at += 79;
    const std::size_t names = at;
    for (auto& field : val.fields) {
        field.name = r.cstr(at);
        checkPrintable(r, field.name, "a field name");
    }
    // The stored size covers the 79 skipped bytes as well as the names with their zeros: for ID
    // and NAME it must be 3 + 5 + 79 = 87.
    if (r.u16(footer + 4) != at - names + 79)
        r.fail("the name area is " + std::to_string(r.u16(footer + 4)) + " bytes, its names take " +
               std::to_string(at - names + 79));
    return at;
}

// Field checks from 0x35: a fixed part, then only the items present. Returns the offset after them.
std::size_t parseChecks(const Reader& r, std::uint8_t checkCount, ValFile& val)
{
    // Checks have no stored length: each one's size follows from its flags and its field's width,
    // so a misread item shifts all later checks. A check on a long field with just a minimum takes
    // 0x1C + 4 = 32 bytes, and the next one starts at 0x55.
    std::size_t at = 0x35;
    std::vector<bool> checked(val.fields.size());
    for (int i = 0; i < checkCount; ++i) {
        ValCheck check;
        check.fieldIndex = r.u8(at);
        const std::uint8_t pictureLength = r.u8(at + 1);
        check.required = r.u8(at + 2) != 0;
        check.lookupFlags = r.u8(at + 3);
        // This word and the four like it below serve purely as presence flags; their values are
        // not used as offsets.
        const bool lookup = r.u32(at + 0x04) != 0;
        check.hasMin = r.u32(at + 0x0C) != 0;
        check.hasMax = r.u32(at + 0x10) != 0;
        check.hasDefault = r.u32(at + 0x14) != 0;
        const bool picture = r.u32(at + 0x18) != 0;
        // Has to precede the lookup in `checked`, which is indexed by this byte without a bounds
        // check of its own.
        if (check.fieldIndex >= val.fields.size())
            r.fail("check of field " + std::to_string(check.fieldIndex) + " beyond the field list");
        if (checked[check.fieldIndex])
            r.fail("two checks of field " + std::to_string(check.fieldIndex + 1));
        checked[check.fieldIndex] = true;
        at += 0x1C;
        if (lookup) {
            check.lookupTable = r.fixed(at, 26);
            if (blank(check.lookupTable))
                r.fail("table lookup without a table name");
            checkPrintable(r, check.lookupTable, "a lookup table name");
            // The lookup item takes 80 bytes: the 26 of the table name and 54 that are skipped.
            at += 26 + 54;
        }
        // The width comes from the footer's field list, which is why ParseVal parses the footer
        // before the checks.
        const std::size_t width = recordWidth(val.fields[check.fieldIndex]);
        // The order of this list is the order of the values in the file: minimum, maximum,
        // default. An absent value takes no bytes.
        for (auto [present, value] :
             {std::pair{check.hasMin, &check.minValue}, std::pair{check.hasMax, &check.maxValue},
              std::pair{check.hasDefault, &check.defaultValue}}) {
            if (present) {
                *value = std::string(r.bytes(at, width));
                at += width;
            }
        }
        if (picture) {
            if (pictureLength == 0)
                r.fail("picture of length 0");
            check.picture = r.fixed(at, pictureLength);
            // The stored length counts the zero, so a picture of 3 characters has length 4. A zero
            // found earlier means the length or the text is damaged.
            if (check.picture.size() + 1 != pictureLength)
                r.fail("picture length does not match");
            checkPrintable(r, check.picture, "a picture");
            at += pictureLength;
        }
        val.checks.push_back(std::move(check));
    }
    return at;
}

// This table's foreign keys (entries of 0x1E0 bytes); returns the offset after them.
std::size_t parseChildRules(const Reader& r, std::size_t at, ValFile& val)
{
    const std::uint16_t childCount = r.u16(at);
    at += 2;
    for (std::uint16_t i = 0; i < childCount; ++i, at += 0x1E0) {
        // Demands the whole entry at once. With a short key, the unused tail of the position lists
        // is not read, so a cut-off entry could otherwise go unnoticed here.
        r.need(at, 0x1E0);
        ValRule rule;
        rule.name = r.fixed(at, 64);
        rule.index = r.fixed(at + 0x40, 64);
        rule.otherTable = r.fixed(at + 0xD4, 114);
        const std::uint32_t update = r.u32(at + 0x19A);
        rule.cascade = update == 1;
        const std::uint16_t count = ruleKeyCount(r, r.u16(at + 0x19E));
        rule.thisFields = positionList(r, at + 0x1A0, count);
        rule.otherFields = positionList(r, at + 0x1C0, count);
        checkRule(r, rule, update);
        val.rules.push_back(std::move(rule));
    }
    return at;
}

// The tables whose foreign keys point at this one, after the has-dependents word at d. Returns
// the offset after them.
std::size_t parseParentRules(const Reader& r, std::size_t d, ValFile& val)
{
    // The word alone makes up the section when it is 0; otherwise one key shared by all dependents
    // follows, then their count and entries of 0x12A bytes.
    const std::uint16_t hasDependents = r.u16(d);
    if (hasDependents == 0)
        return d + 2;
    if (hasDependents != 1)
        r.fail("dependents marker " + std::to_string(hasDependents));
    const std::uint16_t count = ruleKeyCount(r, r.u16(d + 0x96));
    const std::vector<std::uint16_t> key = positionList(r, d + 0x98, count);
    const std::uint16_t dependents = r.u16(d + 0xB8);
    std::size_t at = d + 0xBA;
    for (std::uint16_t i = 0; i < dependents; ++i, at += 0x12A) {
        r.need(at, 0x12A);
        ValRule rule;
        // ValRule defaults to the child side, so the parent side has to be set explicitly.
        rule.dependent = false;
        rule.name = r.fixed(at, 64);
        rule.otherTable = r.fixed(at + 0x40, 82);
        rule.index = r.fixed(at + 0x92, 114);
        // The update rule is a single byte in these entries, unlike the four-byte value in the
        // child-side ones.
        const std::uint8_t update = r.u8(at + 0x106);
        rule.cascade = update == 1;
        rule.thisFields = key;
        // The child's list has no count of its own: it pairs field by field with the shared key
        // and so takes the key's count.
        rule.otherFields = positionList(r, at + 0x10A, count);
        checkRule(r, rule, update);
        val.rules.push_back(std::move(rule));
    }
    return at;
}

// Each section must end exactly where the next begins: a count or offset that does not add up
// would take entries from the wrong bytes.
void sectionEnds(const Reader& r, const char* section, std::size_t end, std::size_t next, const char* what)
{
    // Tests for equality, so a gap between sections is refused just like an overlap.
    if (end != next)
        r.fail(std::string(section) + " end at " + std::to_string(end) + ", " + what + " begins at " +
               std::to_string(next));
}

}  // namespace

// Sections are parsed out of file order: the footer at the end comes first, since it holds the
// field types and sizes that the checks are decoded with. Each section parser returns the offset
// where it stopped, which is compared with the start of the next section, so the file must be
// accounted for up to its last byte.
ValFile ParseVal(std::string_view bytes)
{
    Reader r(bytes, DBIERR_FILECORRUPT);
    ValFile val;
    val.changeCount = r.u8(0);
    val.version = r.u8(1);
    // Thrown directly rather than through the reader, whose code would report an unsupported
    // version as damage. It precedes the reads whose layout depends on the version.
    if (val.version < 0x09 || val.version > 0x0B)
        throw FormatError(DBIERR_NOTSUPPORTED,
                          "validity checks of file version " + std::to_string(val.version) + " cannot be read");
    const std::uint8_t checkCount = r.u8(2);
    const std::uint32_t footer = r.u32(0x09);
    const std::uint32_t rules = r.u32(0x0D);
    // Checks from 0x35, then the rules (when there are any), then the footer to the end.
    if (footer < 0x35 || footer >= r.size())
        r.fail("footer offset " + std::to_string(footer) + " outside the file");
    // Zero means there is no rule section, and the checks must then run right up to the footer.
    if (rules != 0 && (rules < 0x35 || rules >= footer))
        r.fail("rule section offset " + std::to_string(rules) + " not between the checks and the footer");
    sectionEnds(r, "the footer's fields", parseFooter(r, footer, val), r.size(), "the end of the file");
    sectionEnds(r, "the checks", parseChecks(r, checkCount, val), rules != 0 ? rules : footer,
                rules != 0 ? "the rule section" : "the footer");
    // The inner call runs first and yields the offset where the parent side begins; this also puts
    // child-side rules ahead of parent-side ones in the list.
    if (rules != 0)
        sectionEnds(r, "the rules", parseParentRules(r, parseChildRules(r, rules, val), val), footer, "the footer");
    return val;
}

}  // namespace dbengine::paradox

// Parsers of the Paradox file layouts: table and index headers (.DB, .PX, .Xnn, .XGn) and .VAL files.
//
// Pure functions over bytes already in memory. Every offset, count and string is checked against
// the buffer: a file that is too short or inconsistent raises FormatError, never reads outside it.
// Names are returned as the file's bytes; the caller decodes them with the table's code page.
// DESIGN.md lists the layouts and which facts come only from sample files.
#pragma once

#include "platform/dbengine/DbiTypes.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dbengine::paradox {

class FormatError : public std::runtime_error {
public:
    FormatError(DBIResult code, const std::string& what) : std::runtime_error(what), code_(code) {}
    DBIResult Code() const noexcept { return code_; }

private:
    DBIResult code_;
};

// File types at header byte 0x04.
enum FileType : std::uint8_t {
    ftKeyedTable = 0,
    ftPrimaryIndex = 1,
    ftUnkeyedTable = 2,
    ftSecondaryStale = 3,  // .Xnn, not maintained
    ftSecondaryLevel = 4,  // .Ynn
    ftSecondary = 5,       // .Xnn, maintained
    ftCompositeStale = 6,  // .XGn, not maintained
    ftCompositeLevel = 7,  // .YGn
    ftComposite = 8,       // .XGn, maintained
};

// Field type codes.
enum FieldType : std::uint8_t {
    fldAlpha = 0x01,
    fldDate = 0x02,
    fldShort = 0x03,
    fldLong = 0x04,
    fldMoney = 0x05,
    fldNumber = 0x06,
    fldLogical = 0x09,
    fldMemo = 0x0C,
    fldBlob = 0x0D,
    fldFmtMemo = 0x0E,
    fldOle = 0x0F,
    fldGraphic = 0x10,
    fldTime = 0x14,
    fldTimestamp = 0x15,
    fldAutoInc = 0x16,
    fldBcd = 0x17,
    fldBytes = 0x18,
};

struct Field {
    std::uint8_t type = 0;
    std::uint8_t size = 0;
    std::string name;  // file bytes (empty in .PX files)
};

// A .DB, .PX, .Xnn or .XGn header.
struct Header {
    std::uint16_t recordSize = 0;
    std::uint16_t headerSize = 0;
    std::uint8_t fileType = 0;
    std::uint32_t blockSize = 0;  // bytes
    std::uint32_t recordCount = 0;
    std::uint16_t fileBlocks = 0;  // data blocks the file holds
    std::uint16_t keyCount = 0;    // .DB: the first keyCount fields form the primary key
    std::uint8_t version = 0;      // 3 = 3.0, 4 = 3.5, 5..9 = 4.x, 10/11 = 5.x, 12 = 7
    std::uint8_t changeCount = 0;  // must equal byte 0 of the table's .VAL
    bool encrypted = false;
    std::uint16_t codePage = 0;        // version >= 5 only; 0 when unknown
    std::uint8_t firstIndexField = 0;  // .Xnn/.XGn: 1-based table position of the first index field
    std::uint8_t indexFlags = 0;       // .Xnn/.XGn: 0x01 case-insensitive, 0x10 descending, 0x20 unique
    std::vector<Field> fields;
    std::vector<std::uint16_t> fieldIds;  // version >= 5: .DB persistent ids; .X positions (+0x8000 descending)
    std::string sortOrder;
    std::string indexName;  // .XGn only (bytes)
};

enum class FileKind { Table, PrimaryIndex, SecondaryIndex };

// Fields an index (the primary key too) can hold.
inline constexpr std::size_t kMaxKeyFields = 16;

// Memo, binary, formatted memo, OLE and graphic fields: never part of an index.
bool IsBlobField(std::uint8_t type);

// Parses a header; raises FormatError (DBIERR_HEADERCORRUPT) when the bytes are not one of kind,
// or name a field type or size that does not exist, or key a table on more than kMaxKeyFields
// fields or on a memo or binary field.
Header ParseHeader(std::string_view bytes, FileKind kind);

// One validity check of a .VAL file, values still in the file's record encoding.
struct ValCheck {
    std::uint16_t fieldIndex = 0;  // 0-based into ValFile::fields
    bool required = false;
    bool hasMin = false, hasMax = false, hasDefault = false;
    std::string minValue, maxValue, defaultValue;  // record-format bytes of the field's width
    std::string picture;                           // bytes, without the zero
    std::uint8_t lookupFlags = 0;
    std::string lookupTable;  // bytes; empty: no table lookup
};

// One referential-integrity rule of a .VAL file.
struct ValRule {
    bool dependent = true;                   // true: this table holds the foreign key (child side)
    std::string name;                        // bytes
    std::string otherTable;                  // file name of the other table (bytes)
    std::string index;                       // child side: this table's supporting index; parent side: the child's
    bool cascade = false;                    // update rule
    std::vector<std::uint16_t> thisFields;   // 1-based positions in this table
    std::vector<std::uint16_t> otherFields;  // 1-based positions in the other table
};

struct ValFile {
    std::uint8_t changeCount = 0;
    std::uint8_t version = 0;
    std::vector<Field> fields;            // the table's fields when the file was written
    std::vector<std::uint16_t> fieldIds;  // their persistent ids
    std::uint16_t keyCount = 0;           // the table's key fields then
    std::vector<ValCheck> checks;
    std::vector<ValRule> rules;  // child side first, then parent side
};

// Parses a .VAL of versions 0x09..0x0B (field types and sizes come from its own footer).
// Raises FormatError: DBIERR_FILECORRUPT for damage (also two checks of one field, a rule without
// a name or a table, a key listing a field twice, an update rule other than cascade or restrict),
// DBIERR_NOTSUPPORTED for another version.
ValFile ParseVal(std::string_view bytes);

}  // namespace dbengine::paradox

// The database engine's records, handles and result codes, laid out byte for byte as callers expect.
//
// The records are packed little-endian structures of the engine's published sizes: callers zero
// them, pass them to an engine call and read fields by name. Only the fields callers rely on are
// named; the rest is reserved and left zero. Result codes and their texts are this engine's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dbengine {

// Result of every engine call: 0 for success, else one of the codes below.
using DBIResult = std::uint16_t;

// Result codes, grouped by kind like the engine's (high byte = kind).
inline constexpr DBIResult DBIERR_NONE = 0;
inline constexpr DBIResult DBIERR_NOTINITIALIZED = 0x2101;      // "Engine not initialized."
inline constexpr DBIResult DBIERR_INVALIDHNDL = 0x2102;         // "Invalid handle to the function."
inline constexpr DBIResult DBIERR_INVALIDPARAM = 0x2103;        // "Invalid parameter."
inline constexpr DBIResult DBIERR_INVALIDCONFIG = 0x2104;       // "Invalid configuration file."
inline constexpr DBIResult DBIERR_NOSUCHTABLE = 0x2201;         // "Table does not exist."
inline constexpr DBIResult DBIERR_UNKNOWNDB = 0x2202;           // "Unknown database."
inline constexpr DBIResult DBIERR_OUTOFRANGE = 0x2203;          // "Number is out of range."
inline constexpr DBIResult DBIERR_NOLINKEDTABLE = 0x2204;       // "A table named by a rule or lookup does not exist."
inline constexpr DBIResult DBIERR_HEADERCORRUPT = 0x2301;       // "Corrupt table/index header."
inline constexpr DBIResult DBIERR_FILECORRUPT = 0x2302;         // "Corrupt file - other than header."
inline constexpr DBIResult DBIERR_OLDVERSION = 0x2303;          // "Validity check file is out of date."
inline constexpr DBIResult DBIERR_NOTSUPPORTED = 0x2304;        // "File version not supported."
inline constexpr DBIResult DBIERR_INDEXOUTOFDATE = 0x2305;      // "Index is out of date."
inline constexpr DBIResult DBIERR_INVALIDFIELDNAME = 0x2306;    // "Invalid field name."
inline constexpr DBIResult DBIERR_OSACCESS = 0x2401;            // "Operating system access denied."
inline constexpr DBIResult DBIERR_READERR = 0x2402;             // "Read failure."
inline constexpr DBIResult DBIERR_FILEBUSY = 0x2801;            // "Table is busy."
inline constexpr DBIResult DBIERR_NOTSUFFTABLERIGHTS = 0x2901;  // "Insufficient table rights ... Password is required."

// The engine's generic text for a result code (the first line of an error message).
std::string DbiErrorText(DBIResult code);

// Handles: opaque numbers, 0 is no object. A cursor and a database are both objects.
enum class hDBIObj : std::uintptr_t { Null = 0 };
using hDBICur = hDBIObj;
using hDBIDb = hDBIObj;

// Object kinds for DbiGetObjFromObj.
enum DBIOBJType : std::uint32_t {
    objSYSTEM = 1,
    objSESSION = 2,
    objDRIVER = 3,
    objDATABASE = 4,
    objCURSOR = 5,
};

// Referential-integrity roles and update rules (RINTDesc.eType, eModOp/eDelOp).
enum RINTType : std::uint32_t { rintMASTER = 0, rintDEPENDENT = 1 };
enum RINTQual : std::uint32_t { rintRESTRICT = 0, rintCASCADE = 1 };

// Table lookups of a validity check (VCHKDesc.elkupType): whether the other fields of the lookup
// table fill this table's fields of the same names, and whether the user is offered the table.
enum LKUPType : std::uint32_t {
    lkupNONE = 0,
    lkupPRIVATE = 1,
    lkupALLCORRESP = 2,
    lkupHELP = 3,
    lkupALLCORRESPHELP = 4,
};

// Index options as the database layer reports them: a set, one bit per option.
enum TIndexOption : unsigned {
    ixPrimary = 1,
    ixUnique = 2,
    ixDescending = 4,
    ixCaseInsensitive = 8,
    ixExpression = 16,
};
using TIndexOptions = unsigned;

// An engine date: day number, 1 = 1 January of year 1 (proleptic Gregorian).
using DBIDATE = std::uint32_t;

#pragma pack(push, 1)

// Cursor properties (427 bytes). Only the two counts are filled. Names in all records are UTF-8.
struct CURProps {
    std::uint8_t reserved0[305];
    std::uint16_t ValCheckCount;  // validity checks of the table
    std::uint16_t RefIntCount;    // referential-integrity rules, both roles
    std::uint8_t reserved1[118];
};

// One referential-integrity rule seen from this table (373 bytes).
struct RINTDesc {
    std::uint16_t iRintNum;          // 1-based rule number
    char szRintName[32];             // rule name, zero-terminated
    std::uint32_t eType;             // RINTType: rintDEPENDENT when this table holds the foreign key
    char szTblName[261];             // the other table's file name, zero-terminated
    std::uint32_t eModOp;            // RINTQual: update rule
    std::uint32_t eDelOp;            // RINTQual: delete rule (the files keep none: always rintRESTRICT)
    std::uint16_t iFldCount;         // key fields, at most 16
    std::uint16_t aiThisTabFld[16];  // 1-based field numbers in this table
    std::uint16_t aiOthTabFld[16];   // 1-based field numbers in the other table
};

// A check value in the engine's logical form (native little-endian numbers, zero-terminated text).
using DBIVCHK = std::uint8_t[256];

// One validity check (1219 bytes).
struct VCHKDesc {
    std::uint16_t iFldNum;    // 1-based field number
    std::uint16_t bRequired;  // each flag: true when not 0
    std::uint16_t bHasMinVal;
    std::uint16_t bHasMaxVal;
    std::uint16_t bHasDefVal;
    DBIVCHK aMinVal;
    DBIVCHK aMaxVal;
    DBIVCHK aDefVal;
    char szPict[176];         // picture, zero-terminated
    std::uint32_t elkupType;  // LKUPType; lkupNONE: no table lookup
    char szLkupTblName[261];  // the lookup table's file name, zero-terminated
};

// The engine's version (8 bytes).
struct EngineVersionInfo {
    std::uint16_t Version;  // version times 100
    std::uint16_t reserved;
    DBIDATE BuildDate;
};

#pragma pack(pop)

static_assert(sizeof(CURProps) == 427);
static_assert(offsetof(CURProps, ValCheckCount) == 305 && offsetof(CURProps, RefIntCount) == 307);
static_assert(sizeof(RINTDesc) == 373);
static_assert(offsetof(RINTDesc, eType) == 34 && offsetof(RINTDesc, szTblName) == 38);
static_assert(offsetof(RINTDesc, eModOp) == 299 && offsetof(RINTDesc, eDelOp) == 303);
static_assert(offsetof(RINTDesc, iFldCount) == 307 && offsetof(RINTDesc, aiThisTabFld) == 309);
static_assert(offsetof(RINTDesc, aiOthTabFld) == 341);
static_assert(sizeof(VCHKDesc) == 1219);
static_assert(offsetof(VCHKDesc, aMinVal) == 10 && offsetof(VCHKDesc, aMaxVal) == 266);
static_assert(offsetof(VCHKDesc, aDefVal) == 522 && offsetof(VCHKDesc, szPict) == 778);
static_assert(offsetof(EngineVersionInfo, BuildDate) == 4);

// One index definition as the engine describes it to the database layer.
struct IndexDesc {
    std::string Name;    // "" for the primary index
    std::string Fields;  // field names joined by ';' (empty for an expression index)
    TIndexOptions Options = 0;
    friend bool operator==(const IndexDesc&, const IndexDesc&) = default;
};

}  // namespace dbengine

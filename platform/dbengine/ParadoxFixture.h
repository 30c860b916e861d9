// Writes small Paradox tables of our own: the .DB header, its primary index (.PX), single-field
// secondary indexes (.Xnn) and a .VAL with validity checks and referential-integrity rules (of
// either side).
//
// The files hold no records: they carry exactly the metadata the index generator reads (fields,
// keys, indexes, checks, rules), in the Paradox 3.5 layout (file version 4) that the database
// engine stand-in parses. The program's sample folder and the tests are made with it, so nothing
// is copied from elsewhere. Standard C++ only.
#pragma once

#include "platform/dbengine/ParadoxFormat.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace paradoxfixture {

// Field type codes of the table header: the reader's own.
using dbengine::paradox::FieldType;
using enum dbengine::paradox::FieldType;

struct FieldDef {
    std::string name;  // bytes of code page 437
    std::uint8_t type = fldAlpha;
    std::uint8_t size = 10;  // bytes in a record (fixed by the type except for alpha fields)
};

// A single-field secondary index (file .Xnn, nn the field's position in hex).
struct SecondaryIndexDef {
    std::uint16_t field = 0;  // 1-based position
    bool caseInsensitive = false;
    bool descending = false;
    bool unique = false;
};

// A validity check; values are given as the field's logical value.
struct CheckDef {
    std::uint16_t field = 0;  // 1-based position
    bool required = false;
    bool hasMin = false;
    std::int32_t minValue = 0;  // long, short and autoinc fields only
    std::string defaultText;    // alpha fields only; empty: no default
    std::string picture;        // empty: no picture
};

// A referential-integrity rule of which this table is the child (dependent) side.
struct RuleDef {
    std::string name;
    std::string parentTable;                 // file name, e.g. "CLIENTES.DB"
    bool cascade = false;                    // update rule: cascade, else restrict
    std::vector<std::uint16_t> thisFields;   // 1-based positions in this table
    std::vector<std::uint16_t> otherFields;  // 1-based positions in the parent
};

// The parent's own record of a rule that another table (the child) holds on it. The parent's
// key fields are the rule's fields on this side.
struct DependentDef {
    std::string name;
    std::string childTable;  // file name, e.g. "PEDIDOS.DB"
    bool cascade = false;
    std::vector<std::uint16_t> childFields;  // 1-based positions in the child, one per key field
};

// A composite (or case-insensitive) secondary index (file .XGn, n its place in the list). Files
// of this version keep no index name.
struct CompositeIndexDef {
    std::vector<std::uint16_t> fields;  // 1-based positions
    bool caseInsensitive = false;
    bool unique = false;
};

struct TableDef {
    std::string fileName;  // e.g. "CLIENTES.DB"
    std::vector<FieldDef> fields;
    std::uint16_t keyCount = 0;  // the first keyCount fields are the primary key; 0: unkeyed
    std::vector<SecondaryIndexDef> secondaryIndexes{};
    std::vector<CompositeIndexDef> compositeIndexes{};
    std::vector<CheckDef> checks{};
    std::vector<RuleDef> rules{};
    std::vector<DependentDef> dependents{};
};

// The bytes of each file (exposed for tests that damage them).
std::string TableBytes(const TableDef& table);
std::string PrimaryIndexBytes(const TableDef& table);
std::string SecondaryIndexBytes(const TableDef& table, const SecondaryIndexDef& index);
std::string CompositeIndexBytes(const TableDef& table, const CompositeIndexDef& index);
std::string ValBytes(const TableDef& table);

// Writes the table and its companions into folder (created when missing). Raises
// std::runtime_error when a file cannot be written or the description is inconsistent.
void WriteTable(const std::filesystem::path& folder, const TableDef& table);

// `count` tables T0.DB, T1.DB, ... keyed on a long CODE, with a secondary index on NAME: the
// large folders of benchmarks and long-running tests.
void WriteNumberedTables(const std::filesystem::path& folder, int count);

// The program's sample tables: a small order book with keys, secondary indexes, checks and rules.
std::vector<TableDef> SampleTables();
void WriteSamples(const std::filesystem::path& folder);

}  // namespace paradoxfixture

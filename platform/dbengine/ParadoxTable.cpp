// Loading one table's metadata from its .DB header and companion files.
//
// Steps of LoadTableMeta:
//   1. parse the .DB header; refuse an encrypted table (no password is ever supplied) and a file
//      shorter than the blocks its header counts;
//   2. decode the field names from the table's code page; refuse blank and duplicate names;
//   3. validity checks and referential integrity from the .VAL, refused when it is stale.
// LoadTableIndexes reads the indexes later (ParadoxIndexes.cpp); a failure there is kept as the
// table's index error.
#include "platform/dbengine/ParadoxTable.h"

#include "platform/dbengine/AliasFile.h"
#include "platform/dbengine/ParadoxFormat.h"
#include "platform/dbengine/ParadoxIndexes.h"
#include "platform/dbengine/ParadoxValues.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextCodec.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <tuple>

namespace dbengine::paradox {

namespace fs = std::filesystem;

namespace {

// .VAL files are small; anything huge is not one.
constexpr std::size_t kValLimit = 1 << 20;

// Copies UTF-8 text into a zero-terminated engine field; text that does not fit is refused, since
// a name or picture cut short would be re-created wrong.
template <std::size_t N>
void copyText(char (&target)[N], const std::string& text, const std::string& what)
{
    if (text.size() > N - 1)
        throw FormatError(DBIERR_FILECORRUPT, what + " is longer than " + std::to_string(N - 1) + " bytes");
    std::memset(target, 0, N);
    std::memcpy(target, text.data(), text.size());
}

// The file-name part of a name stored by Windows programs (after the last \, / or :).
std::string baseName(const std::string& name)
{
    std::size_t cut = name.find_last_of("\\/:");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// A rule as the other side records it: a child's foreign key naming its parent (dependent), or a parent's record
// of a table that depends on it, naming that child. Names are compared without regard to case; a stored table name
// is compared by its file-name part.
const ValRule* recordOf(const ValFile& val, bool dependent, const std::string& ruleName, const std::string& table)
{
    for (const auto& rule : val.rules) {
        if (rule.dependent == dependent && UpperAscii(rule.name) == UpperAscii(ruleName) &&
            UpperAscii(baseName(rule.otherTable)) == UpperAscii(table))
            return &rule;
    }
    return nullptr;
}

// The .VAL of a table a rule names: none when it is not there (file stays empty) or cannot be read (that table's
// own opening says what is wrong with it).
std::optional<ValFile> otherVal(const Folder& folder, const std::string& table, fs::path& file)
{
    file = folder.Find(fs::path(table).stem().string() + ".VAL");
    if (file.empty())
        return std::nullopt;
    try {
        return ParseVal(ReadHead(file, kValLimit));
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

// Both tables of a rule record it, each naming the other: the child its parent, the parent each child that depends
// on it. A .VAL of another table (whose change count happens to agree) or one older than the rule shows as a
// record the other side does not hold: the stale-companion error. Returns the record the rule is taken from, the
// child's own where it can be read; `kept` holds the other table's .VAL it may point into.
const ValRule& matchedRecord(const Folder& folder, const ValRule& stored, const std::string& ruleName,
                             const std::string& otherTable, const fs::path& dbFile, std::optional<ValFile>& kept)
{
    fs::path file;
    kept = otherVal(folder, otherTable, file);
    const std::string thisTable = dbFile.filename().string();
    if (stored.dependent) {
        // A parent's .VAL lists its dependent tables once it has any; one that lists none records nothing to
        // compare (tables written by other programs may leave the list out).
        const bool listsDependents =
            kept && std::any_of(kept->rules.begin(), kept->rules.end(), [](const ValRule& r) { return !r.dependent; });
        if (listsDependents && !recordOf(*kept, false, stored.name, thisTable))
            throw FormatError(DBIERR_OLDVERSION, "rule " + ruleName + " names the parent table " + otherTable +
                                                     ", whose validity checks (" + file.filename().string() +
                                                     ") record no such rule of " + thisTable);
        return stored;
    }
    if (file.empty())
        throw FormatError(DBIERR_OLDVERSION, "rule " + ruleName + " names the dependent table " + otherTable +
                                                 ", whose validity check file " + fs::path(otherTable).stem().string() +
                                                 ".VAL is missing: the rules it held are not generated");
    if (!kept)
        return stored;  // unreadable: the parent's own record stands in for it
    if (const ValRule* own = recordOf(*kept, true, stored.name, thisTable))
        return *own;
    throw FormatError(DBIERR_OLDVERSION, "rule " + ruleName + " names the dependent table " + otherTable +
                                             ", whose validity checks (" + file.filename().string() +
                                             ") hold no such rule on " + thisTable);
}

// The .VAL's footer lists the table's fields as they were when it was written, and the engine
// rewrites it with every change of the table: count, types, sizes, ids and key must be the
// table's. Names may differ (a renamed field keeps its old name there).
void checkValFields(const ValFile& val, const Header& table)
{
    bool same = val.fields.size() == table.fields.size() && val.keyCount == table.keyCount;
    for (std::size_t i = 0; same && i < val.fields.size(); ++i)
        same = val.fields[i].type == table.fields[i].type && val.fields[i].size == table.fields[i].size;
    if (same && !table.fieldIds.empty())
        same = val.fieldIds == table.fieldIds;
    if (!same)
        throw FormatError(DBIERR_OLDVERSION, "the validity checks describe other fields than the table's");
}

// The header of a table another one names (a rule's other table, a lookup table), which must be a plain file name
// of the folder: the generated program looks it up there, and a name that runs on into an old path
// (its terminator lost) or names a table that is not there fails only when that program runs.
Header namedTable(const Folder& folder, const std::string& what, const std::string& table)
{
    if (table.empty() || table == "." || table == ".." || table.find_first_of("\\/:") != std::string::npos)
        throw FormatError(DBIERR_FILECORRUPT,
                          what + " names the table " + table + ", which is not a table name of the folder");
    const fs::path file = folder.Find(table);
    if (file.empty())
        throw FormatError(DBIERR_NOLINKEDTABLE, what + " names the table " + table + ", which is not in the folder");
    try {
        return ParseHeader(ReadHeader(file), FileKind::Table);
    } catch (const FormatError& e) {
        throw FormatError(e.Code(), what + " names the table " + table + ", which cannot be read: " + e.what());
    }
}

// Whether a field can refer to a key field (or to a lookup table's first field): the same type and size, or a long
// integer against an autoincrement (the samples link to autoincrement keys this way).
bool fitsKeyField(const Field& field, const Field& key)
{
    if (field.type == fldLong && key.type == fldAutoInc)
        return field.size == key.size;
    return field.type == key.type && field.size == key.size;
}

// A rule the engine can re-create: field numbers within both tables, the parent's side the leading
// fields of its primary key in order, and each child field fitting the key field it refers to.
void checkRuleFields(const std::string& ruleName, const std::string& childName, const Header& child,
                     const std::vector<std::uint16_t>& childFields, const std::string& parentName, const Header& parent,
                     const std::vector<std::uint16_t>& parentFields)
{
    for (std::size_t i = 0; i < childFields.size(); ++i) {
        for (auto [number, name, header] :
             {std::tuple{childFields[i], &childName, &child}, std::tuple{parentFields[i], &parentName, &parent}}) {
            if (number < 1 || number > header->fields.size())
                throw FormatError(DBIERR_FILECORRUPT, "rule " + ruleName + " names field " + std::to_string(number) +
                                                          " of " + *name + "'s " +
                                                          std::to_string(header->fields.size()));
        }
        if (childFields.size() > parent.keyCount)
            throw FormatError(DBIERR_FILECORRUPT, "rule " + ruleName + " refers to " +
                                                      std::to_string(childFields.size()) + " fields of " + parentName +
                                                      ", whose primary key has " + std::to_string(parent.keyCount));
        if (parentFields[i] != i + 1)
            throw FormatError(DBIERR_FILECORRUPT,
                              "rule " + ruleName + " refers to field " + std::to_string(parentFields[i]) + " of " +
                                  parentName + " where field " + std::to_string(i + 1) + " of its primary key belongs");
        if (!fitsKeyField(child.fields[childFields[i] - 1], parent.fields[parentFields[i] - 1]))
            throw FormatError(DBIERR_FILECORRUPT, "rule " + ruleName + " links field " +
                                                      std::to_string(childFields[i]) + " of " + childName +
                                                      " to field " + std::to_string(parentFields[i]) + " of " +
                                                      parentName + ", whose type or size differs");
    }
}

void buildDescriptors(const ValFile& val, const Header& table, const Folder& folder, const fs::path& dbFile,
                      TableMeta& meta)
{
    // Checks name fields by the footer's list; its persistent ids lead to today's positions.
    for (const auto& check : val.checks) {
        const Field& field = val.fields[check.fieldIndex];
        std::size_t position = 0;
        if (!table.fieldIds.empty()) {
            auto it = std::find(table.fieldIds.begin(), table.fieldIds.end(), val.fieldIds[check.fieldIndex]);
            position = it == table.fieldIds.end() ? 0 : static_cast<std::size_t>(it - table.fieldIds.begin()) + 1;
        } else {
            position = check.fieldIndex + 1u;
        }
        if (position < 1 || position > table.fields.size() || table.fields[position - 1].type != field.type ||
            table.fields[position - 1].size != field.size)
            throw FormatError(DBIERR_OLDVERSION, "a validity check names a field the table no longer has");

        VCHKDesc desc{};
        desc.iFldNum = static_cast<std::uint16_t>(position);
        desc.bRequired = check.required;
        desc.bHasMinVal = check.hasMin;
        desc.bHasMaxVal = check.hasMax;
        desc.bHasDefVal = check.hasDefault;
        for (auto [present, stored, target] : {std::tuple{check.hasMin, &check.minValue, &desc.aMinVal},
                                               std::tuple{check.hasMax, &check.maxValue, &desc.aMaxVal},
                                               std::tuple{check.hasDefault, &check.defaultValue, &desc.aDefVal}}) {
            if (!present)
                continue;
            std::vector<std::uint8_t> logical = LogicalValue(field, *stored);
            std::memcpy(*target, logical.data(), std::min(logical.size(), sizeof(DBIVCHK)));
        }
        const std::string fieldName = "field " + std::to_string(position);
        copyText(desc.szPict, DecodeName(check.picture, table.codePage), "the picture of " + fieldName);
        if (!check.lookupTable.empty()) {
            // The kind byte holds the engine's lookup kinds (inferred: both samples hold 2).
            if (check.lookupFlags < lkupPRIVATE || check.lookupFlags > lkupALLCORRESPHELP)
                throw FormatError(DBIERR_FILECORRUPT, "the table lookup of " + fieldName + " is of the unknown kind " +
                                                          std::to_string(check.lookupFlags));
            const std::string lookupName = DecodeName(check.lookupTable, table.codePage);
            const Header lookup = namedTable(folder, "the table lookup of " + fieldName, lookupName);
            // A lookup table's first field holds the values this field takes.
            if (lookup.fields.empty() || !fitsKeyField(field, lookup.fields[0]))
                throw FormatError(DBIERR_FILECORRUPT, "the table lookup of " + fieldName + " refers to " + lookupName +
                                                          ", whose first field is of another type or size");
            desc.elkupType = check.lookupFlags;
            copyText(desc.szLkupTblName, lookupName, "the lookup table of " + fieldName);
        }
        meta.valChecks.push_back(desc);
    }

    // Rules: this table's foreign keys, then the tables that depend on it (as the child records them).
    std::uint16_t number = 0;
    for (const auto& stored : val.rules) {
        RINTDesc desc{};
        desc.iRintNum = ++number;
        const std::string ruleName = DecodeName(stored.name, table.codePage);
        copyText(desc.szRintName, ruleName, "the name of rule " + ruleName);
        desc.eType = stored.dependent ? rintDEPENDENT : rintMASTER;
        const std::string otherTable = DecodeName(stored.otherTable, table.codePage);
        copyText(desc.szTblName, otherTable, "the table name of rule " + ruleName);
        const Header other = namedTable(folder, "rule " + ruleName, otherTable);
        std::optional<ValFile> otherFile;
        const ValRule& rule = matchedRecord(folder, stored, ruleName, otherTable, dbFile, otherFile);
        // A child's record lists the child's fields first; seen from the parent they swap.
        const bool swap = !stored.dependent && rule.dependent;
        const auto& thisFields = swap ? rule.otherFields : rule.thisFields;
        const auto& otherFields = swap ? rule.thisFields : rule.otherFields;
        if (thisFields.size() != otherFields.size())
            throw FormatError(DBIERR_FILECORRUPT, "rule " + ruleName + " has key lists of different lengths");
        const std::string thisName = dbFile.filename().string();
        if (stored.dependent)
            checkRuleFields(ruleName, thisName, table, thisFields, otherTable, other, otherFields);
        else
            checkRuleFields(ruleName, otherTable, other, otherFields, thisName, table, thisFields);
        desc.eModOp = rule.cascade ? rintCASCADE : rintRESTRICT;
        desc.eDelOp = rintRESTRICT;
        desc.iFldCount = static_cast<std::uint16_t>(thisFields.size());
        for (std::size_t i = 0; i < thisFields.size(); ++i) {
            desc.aiThisTabFld[i] = thisFields[i];
            desc.aiOthTabFld[i] = otherFields[i];
        }
        meta.refInts.push_back(desc);
    }
}

}  // namespace

std::string DecodeName(std::string_view bytes, std::uint16_t codePage)
{
    // Version 3 tables name no code page: they are DOS 437.
    const int page = codePage == 0 ? 437 : codePage;
    if (!rtl::KnowsCodePage(page)) {
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return std::string(bytes);
        throw FormatError(DBIERR_NOTSUPPORTED, "code page " + std::to_string(page) + " is not supported");
    }
    try {
        return rtl::CodePageToUtf8(bytes, page);
    } catch (const rtl::EConvertError&) {
        throw FormatError(DBIERR_HEADERCORRUPT, "a name is not valid in code page " + std::to_string(page));
    }
}

Folder::Folder(fs::path path) : path_(std::move(path))
{
    names_ = rtl::RegularFilesIn(path_.c_str());
    std::sort(names_.begin(), names_.end());
    for (std::size_t i = 0; i < names_.size(); ++i) {
        byUpperName_.emplace(UpperAscii(names_[i]), i);
        byUpperStem_[UpperAscii(fs::path(names_[i]).stem().string())].push_back(i);
    }
}

fs::path Folder::Find(const std::string& fileName) const
{
    if (std::binary_search(names_.begin(), names_.end(), fileName))
        return path_ / fileName;
    auto it = byUpperName_.find(UpperAscii(fileName));
    return it == byUpperName_.end() ? fs::path() : path_ / names_[it->second];
}

std::vector<std::string> Folder::WithStem(const std::string& stem) const
{
    std::vector<std::string> names;
    if (auto it = byUpperStem_.find(UpperAscii(stem)); it != byUpperStem_.end())
        for (std::size_t i : it->second)
            names.push_back(names_[i]);
    return names;
}

TableMeta LoadTableMeta(const Folder& folder, const fs::path& dbFile, std::string_view dbBytes, std::uint64_t fileSize)
{
    const Header table = ParseHeader(dbBytes, FileKind::Table);
    if (table.encrypted)
        throw FormatError(DBIERR_NOTSUFFTABLERIGHTS, "the table is encrypted");
    if ((table.fileType == ftKeyedTable) != (table.keyCount > 0))
        throw FormatError(DBIERR_HEADERCORRUPT, "key field count does not fit the table type");
    // Every block the header counts but the last must be there, and one when there are records:
    // real tables are found with their last block not yet written.
    const std::uint64_t blocks =
        std::max<std::uint64_t>(table.fileBlocks > 0 ? table.fileBlocks - 1u : 0u, table.recordCount > 0 ? 1u : 0u);
    if (fileSize < table.headerSize + blocks * table.blockSize)
        throw FormatError(DBIERR_FILECORRUPT, "the file ends at " + std::to_string(fileSize) +
                                                  " bytes, its header counts " + std::to_string(table.fileBlocks) +
                                                  " blocks of " + std::to_string(table.blockSize) + " bytes and " +
                                                  std::to_string(table.recordCount) + " records");

    TableMeta meta;
    std::vector<std::string> folded;
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const std::string name = DecodeName(table.fields[i].name, table.codePage);
        if (name.find_first_not_of(' ') == std::string::npos)
            throw FormatError(DBIERR_INVALIDFIELDNAME, "field " + std::to_string(i + 1) + " has no name");
        folded.push_back(FoldName(name));
        if (std::find(folded.begin(), folded.end() - 1, folded.back()) != folded.end() - 1)
            throw FormatError(DBIERR_INVALIDFIELDNAME, "two fields are named '" + name + "'");
        meta.fieldNames.push_back(name);
    }

    meta.table = table;

    if (fs::path valPath = folder.Find(dbFile.stem().string() + ".VAL"); !valPath.empty()) {
        try {
            const std::string bytes = ReadHead(valPath, kValLimit);
            if (bytes.empty())
                throw FormatError(DBIERR_FILECORRUPT, "the file is empty");
            if (static_cast<std::uint8_t>(bytes[0]) != table.changeCount)
                throw FormatError(DBIERR_OLDVERSION, "the validity checks are older than the table");
            ValFile val = ParseVal(bytes);
            checkValFields(val, table);
            buildDescriptors(val, table, folder, dbFile, meta);
        } catch (const FormatError& e) {
            RethrowWithFile(valPath, e);
        }
    }
    return meta;
}

void LoadTableIndexes(const Folder& folder, const fs::path& dbFile, TableMeta& meta)
{
    if (meta.indexesRead)
        return;
    meta.indexesRead = true;
    try {
        meta.indexes = LoadIndexes(folder, dbFile, meta.table, meta.fieldNames);
    } catch (const FormatError& e) {
        meta.indexes.clear();
        meta.indexError = e.Code();
        meta.indexMessage = e.what();
    } catch (const std::bad_alloc&) {
        meta.indexes.clear();
        meta.indexError = DBIERR_FILECORRUPT;
        meta.indexMessage = "the index files cannot be held in memory";
    }
}

}  // namespace dbengine::paradox

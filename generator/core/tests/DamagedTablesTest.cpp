// The generated program must never delete what it does not re-create. Each folder of the shared
// sample tables, and one of our own fixture tables, is damaged one way at a time (files cut
// short, header and .VAL bytes changed, companions swapped with another table's, a .VAL made
// stale), and the generator runs over the whole folder. For every variant, every table the
// unit's Del_IDX_RI deletes gets an AddIndex line for each index file it has and all the checks
// and rules it had, each rule one the engine can re-create between the two tables as they are; a
// table that is not deleted is named in the failure message, appears in no block, and the run
// reports failure. A parent's record of each table that depends on it is re-created by that
// table's rule, so that table must be written with it.
#include "generator/core/Generator.h"
#include "generator/core/PascalText.h"
#include "generator/core/TableFiles.h"
#include "generator/core/tests/UnitContents.h"
#include "platform/dbengine/ParadoxFixture.h"
#include "platform/dbengine/ParadoxFormat.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextFile.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

namespace tavirexo::testing {
namespace {

namespace fs = std::filesystem;

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string Stem(const std::string& file) { return Upper(fs::path(file).stem().string()); }
std::string Ext(const fs::path& file) { return Upper(file.extension().string()); }

bool IsIndexFile(const fs::path& file)
{
    const std::string ext = Ext(file);
    if (ext == ".PX")
        return true;
    return ext.size() == 4 && ext[1] == 'X' && (ext[2] == 'G' || std::isxdigit(static_cast<unsigned char>(ext[2]))) &&
           std::isalnum(static_cast<unsigned char>(ext[3]));
}

// The files the engine reads: tables, their indexes and their checks.
bool ReadByTheEngine(const fs::path& file) { return Ext(file) == ".DB" || Ext(file) == ".VAL" || IsIndexFile(file); }

// Index files of each table stem in the folder.
std::map<std::string, int> IndexFileCounts(const fs::path& dir)
{
    std::map<std::string, int> counts;
    for (const auto& entry : fs::directory_iterator(dir))
        if (IsIndexFile(entry.path()))
            ++counts[Stem(entry.path().filename().string())];
    return counts;
}

namespace px = dbengine::paradox;

// The fields and key of a table as its .DB header gives them; nullopt when it cannot be read.
std::optional<px::Header> TableHeader(const fs::path& file)
{
    try {
        return px::ParseHeader(testsupport::readFile(file), px::FileKind::Table);
    } catch (const px::FormatError&) {
        return std::nullopt;
    }
}

// The header of the table a rule or lookup names, found in `dir` ignoring case.
std::optional<px::Header> NamedTableHeader(const fs::path& dir, const std::string& name)
{
    for (const auto& entry : fs::directory_iterator(dir))
        if (Upper(entry.path().filename().string()) == Upper(name))
            return TableHeader(entry.path());
    return std::nullopt;
}

// A field may refer to a field of one type and size; a long to an autoincrement counts as one.
bool Fits(const px::Field& field, const px::Field& key)
{
    const bool sameType = field.type == key.type || (field.type == px::fldLong && key.type == px::fldAutoInc);
    return sameType && field.size == key.size;
}

// Why a rule line of the unit ("1 dependent name -> other cascade 2>1 4>2") could not be re-created
// between the two tables in `dir`; empty when it can: the other table a plain name of the folder,
// every field within its table, the parent's side the leading fields of its key in order, and each
// pair of fields of one type and size.
std::string InvalidRule(const fs::path& dir, const std::string& table, const std::string& rule)
{
    const std::size_t arrow = rule.find(" -> ");
    std::size_t end = rule.rfind(" cascade");
    if (end == std::string::npos || end < arrow)
        end = rule.rfind(" restrict");
    if (arrow == std::string::npos || end == std::string::npos || end < arrow)
        return "unreadable rule line";
    const std::string other = rule.substr(arrow + 4, end - arrow - 4);
    if (other.find_first_of("\\/:") != std::string::npos)
        return "the other table is not a plain name";
    const auto parent = NamedTableHeader(dir, other), child = TableHeader(dir / table);
    if (!parent || !child)
        return "a table of the rule cannot be read";
    std::istringstream pairs(rule.substr(rule.find(' ', end + 1) + 1));
    std::size_t position = 0;
    for (std::string pair; pairs >> pair; ++position) {
        const int c = std::stoi(pair.substr(0, pair.find('>'))), p = std::stoi(pair.substr(pair.find('>') + 1));
        if (c < 1 || static_cast<std::size_t>(c) > child->fields.size() || p < 1 ||
            static_cast<std::size_t>(p) > parent->fields.size())
            return "a field beyond its table";
        if (static_cast<std::size_t>(p) != position + 1 || position >= parent->keyCount)
            return "a parent field outside the leading fields of its key";
        if (!Fits(child->fields[c - 1], parent->fields[p - 1]))
            return "fields of another type or size";
    }
    return position == 0 ? "no fields" : "";
}

// Why the lookup of a check line of the unit ("1 required lookup lkupHELP joina.db") could not be
// re-created in `dir`; empty when it can (or there is none): the lookup table a plain name of the
// folder whose first field is of the checked field's type and size.
std::string InvalidLookup(const fs::path& dir, const std::string& table, const std::string& check)
{
    const std::size_t at = check.rfind(" lookup ");
    if (at == std::string::npos)
        return "";
    const std::string rest = check.substr(at + 8);
    const std::string other = rest.substr(rest.find(' ') + 1);
    if (other.find_first_of("\\/:") != std::string::npos)
        return "the lookup table is not a plain name";
    const auto lookup = NamedTableHeader(dir, other), checked = TableHeader(dir / table);
    const std::size_t field = std::stoul(check.substr(0, check.find(' ')));
    if (!lookup || !checked || lookup->fields.empty() || field < 1 || field > checked->fields.size())
        return "a table of the lookup cannot be read";
    return Fits(checked->fields[field - 1], lookup->fields[0])
               ? ""
               : "a field of another type or size than the lookup table's first";
}

// The rule name and the other table of a rule line of the unit.
std::pair<std::string, std::string> RuleNameAndOther(const std::string& line)
{
    const std::size_t name = line.find(" dependent ") + 11, arrow = line.find(" -> ");
    std::string other = line.substr(arrow + 4);
    other = other.substr(0, std::min(other.find(" cascade"), other.find(" restrict")));
    return {line.substr(name, arrow - name), other};
}

// The first record of a dependent table in the .VAL of `table` (in `dir`) whose rule the unit does not re-create
// from that table's side, as "rule -> child"; empty when each is re-created (or there is no .VAL that reads).
// The generated program deletes the .VAL; only the child's CreateRI writes the record again.
std::string LostDependentRecord(const fs::path& dir, const std::string& table, const TUnitContents& unit)
{
    std::optional<px::ValFile> val;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (Stem(entry.path().filename().string()) == Stem(table) && Ext(entry.path()) == ".VAL") {
            try {
                val = px::ParseVal(testsupport::readFile(entry.path()));
            } catch (const px::FormatError&) {
            }
        }
    }
    for (const auto& record : val ? val->rules : std::vector<px::ValRule>{}) {
        if (record.dependent)
            continue;
        std::string child = record.otherTable.substr(record.otherTable.find_last_of("\\/:") + 1);
        bool recreated = false;
        for (const auto& [written, lines] : unit.rules) {
            for (const auto& line : lines) {
                const auto [name, other] = RuleNameAndOther(line);
                recreated |=
                    Upper(written) == Upper(child) && Upper(name) == Upper(record.name) && Upper(other) == Upper(table);
            }
        }
        if (!recreated)
            return record.name + " -> " + child;
    }
    return "";
}

std::size_t LookupCount(const Lines& checks)
{
    return static_cast<std::size_t>(std::count_if(checks.begin(), checks.end(), [](const std::string& check) {
        return check.find(" lookup ") != std::string::npos;
    }));
}

struct TRun {
    bool ok = false;
    std::string error;
    bool written = false;
    TUnitContents unit;
};

TRun Generate(const fs::path& dir, const fs::path& out)
{
    fs::remove(out / "Indexar.Pas");
    TGenerationInput input;
    input.Directory = dir.string();
    input.Tables = TableFiles(dir);
    input.IsPortuguese = 0;
    input.OutputDirectory = out;
    TGeneratorServices services;
    TRun run;
    services.ShowError = [&run](const std::string& message) { run.error += message + "\n"; };
    run.ok = TIndexarGenerator(input, services).Generate();
    run.written = fs::exists(out / "Indexar.Pas");
    if (run.written)
        run.unit = ParseUnit(rtl::ReadAnsiLines(out / "Indexar.Pas"));
    return run;
}

// One way of damaging the folder: the file it changes and its new bytes (a swap copies another
// table's file over it), or the file taken away. A companion of another table in a file's place
// must leave its table out or give exactly the table's own definitions.
struct TVariant {
    std::string what;
    std::string file;
    std::string bytes;
    bool anothers = false;
    bool removed = false;
};

class DamagedTables : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        const std::string folder = GetParam();
        if (folder == "fixture") {
            paradoxfixture::WriteSamples(dir_.path());
        } else {
            const fs::path source = testsupport::sharedSamples() / folder;
            if (!fs::is_directory(source))
                GTEST_SKIP() << "sample tables not found at " << source;
            for (const auto& entry : fs::directory_iterator(source))
                if (entry.is_regular_file() && ReadByTheEngine(entry.path()))
                    fs::copy_file(entry.path(), dir_ / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            files_.push_back(entry.path().filename().string());
        std::sort(files_.begin(), files_.end());
        tables_ = TableFiles(dir_.path());
        baseline_ = Generate(dir_.path(), out_.path());
        ASSERT_TRUE(baseline_.ok) << baseline_.error;
        // The samples' table lookups are re-created: the variants below must keep or refuse them.
        if (folder == "joins") {
            for (const char* table : {"joinb.db", "origin.db"})
                ASSERT_EQ(LookupCount(baseline_.unit.checks[table]), 1u) << table;
        }
        // Tables that share a rule: damage to one may change what is read of the other.
        for (const auto& [table, rules] : baseline_.unit.rules) {
            for (const auto& rule : rules)
                linked_[Stem(table)].insert(Stem(RuleNameAndOther(rule).second));
        }
        for (const auto& [a, others] : std::map(linked_)) {
            for (const auto& b : others)
                linked_[b].insert(a);
        }
    }

    std::vector<TVariant> Variants()
    {
        std::vector<TVariant> variants;
        std::mt19937 random(std::hash<std::string>{}(GetParam()));
        for (const auto& file : files_) {
            const std::string bytes = testsupport::readFile(dir_ / file);
            const bool val = Ext(file) == ".VAL";
            std::size_t region = bytes.size();
            if (!val && bytes.size() >= 4)
                region = std::min<std::size_t>(bytes.size(), static_cast<std::uint8_t>(bytes[2]) |
                                                                 static_cast<std::uint8_t>(bytes[3]) << 8);
            // Cut short: nothing left, inside the fixed header, inside the names, one byte short.
            std::vector<std::size_t> cuts = {0, 1, 0x20, 0x58, 0x78, region / 2, region - 1, bytes.size() - 1};
            for (std::size_t at = 3; at < region; at += 211)
                cuts.push_back(at);
            for (std::size_t cut : cuts)
                if (cut < bytes.size())
                    variants.push_back({"cut at " + std::to_string(cut), file, bytes.substr(0, cut)});
            // Bytes changed where the engine reads them.
            for (int trial = 0; trial < (val ? 60 : 16) && region > 0; ++trial) {
                std::string damaged = bytes;
                const std::size_t at = random() % region;
                damaged[at] = static_cast<char>(damaged[at] ^ (1 + random() % 255));
                variants.push_back({"byte " + std::to_string(at) + " changed", file, damaged});
            }
            // Another table's companion of the same kind in its place.
            const bool px = Ext(file) == ".PX";
            for (const auto& other : files_) {
                if (Stem(other) == Stem(file) || Ext(other) == ".DB" || Ext(file) == ".DB")
                    continue;
                const bool sameKind = px    ? Ext(other) == ".PX"
                                      : val ? Ext(other) == ".VAL"
                                            : IsIndexFile(other) && Ext(other) != ".PX";
                if (sameKind) {
                    variants.push_back({"swapped with " + other, file, testsupport::readFile(dir_ / other), true});
                    break;
                }
            }
            if (val)
                variants.push_back({"missing", file, "", false, true});
            // A .VAL older than its table: the table's change count moved on.
            if (Ext(file) == ".DB" && bytes.size() > 0x2E) {
                std::string newer = bytes;
                newer[0x2E] = static_cast<char>(newer[0x2E] + 1);
                variants.push_back({"change count moved on", file, newer});
            }
        }
        if (GetParam() == "joins") {
            for (auto& variant : RuleShapes())
                variants.push_back(std::move(variant));
            for (auto& variant : OtherTablesVals())
                variants.push_back(std::move(variant));
        }
        return variants;
    }

    // A .VAL of another table of the same fields, its change count made to agree with the table's: only the
    // records of its rules can tell. fk1, fk2 and to_multiple have the same fields, and so have A and B.
    std::vector<TVariant> OtherTablesVals()
    {
        auto asOf = [this](const std::string& val, const std::string& table) {
            std::string bytes = testsupport::readFile(dir_ / val);
            bytes[0] = testsupport::readFile(dir_ / table).at(0x2E);
            return bytes;
        };
        return {
            {"a child's .VAL of another child of another parent", "fk1.val", asOf("to_multiple.val", "fk1.db"), true},
            {"a child's .VAL of another child of the same parent", "to_multiple.val", asOf("fk1.val", "to_multiple.db"),
             true},
            {"a parent's .VAL of another parent of the same child", "B.VAL", asOf("A.VAL", "B.db"), true}};
    }

    // Rules and lookups whose bytes are all well formed, but which could not be re-created as they stand.
    std::vector<TVariant> RuleShapes()
    {
        auto ruleFields = [](const std::string& val) {
            const std::size_t rules = static_cast<std::uint8_t>(val[0x0D]) | static_cast<std::uint8_t>(val[0x0E]) << 8;
            return rules + 2;  // the first entry
        };
        std::string fk2 = testsupport::readFile(dir_ / "fk2.val");
        fk2[ruleFields(fk2) + 0x1C0] = 2;  // the parent's second field, which is not its key
        std::string fk4 = testsupport::readFile(dir_ / "fk4.val");
        fk4[ruleFields(fk4) + 0x1A0] = 3;  // an alpha field against a long key field
        std::string fk1 = testsupport::readFile(dir_ / "fk1.val");
        fk1.replace(fk1.find(std::string("primary.db\0", 11)), 11, "primary.dbe");
        // Table lookups: of a kind that does not exist, on a table whose first field is of another type.
        std::string joinb = testsupport::readFile(dir_ / "joinb.val");
        std::string unknownKind = joinb;
        unknownKind[0x35 + 3] = 9;
        std::string otherType = joinb;
        otherType.replace(otherType.find("joina.db"), 8, std::string("fk1.db\0\0", 8));
        return {{"lookup of an unknown kind", "joinb.val", unknownKind},
                {"lookup on a table whose first field is of another type", "joinb.val", otherType},
                {"parent field outside its key", "fk2.val", fk2},
                {"child field of another type", "fk4.val", fk4},
                {"parent name without its terminator", "fk1.val", fk1}};
    }

    void Check(const TVariant& variant, const TRun& run)
    {
        SCOPED_TRACE(GetParam() + "/" + variant.file + " " + variant.what);
        const auto indexFiles = IndexFileCounts(dir_.path());
        std::set<std::string> deleted;
        for (const auto& base : run.unit.deleted)
            deleted.insert(Upper(base));
        const std::string damaged = Stem(variant.file);
        if (!run.written) {
            // Nothing written, nothing the user's program could delete; the run must still fail.
            EXPECT_FALSE(run.ok);
            EXPECT_FALSE(run.error.empty());
            return;
        }
        for (const auto& table : tables_) {
            const std::string stem = Stem(table);
            if (!deleted.count(stem)) {
                // Left out: named in the failure, in no block of the unit.
                EXPECT_FALSE(run.ok) << table;
                EXPECT_NE(run.error.find(table + ": "), std::string::npos) << table << "\n" << run.error;
                EXPECT_FALSE(run.unit.named.count(table)) << table;
                continue;
            }
            const auto files = indexFiles.find(stem);
            EXPECT_GE(run.unit.indexes.count(table) ? run.unit.indexes.at(table).size() : 0u,
                      files == indexFiles.end() ? 0u : static_cast<std::size_t>(files->second))
                << table << ": an index file it deletes is not re-created";
            auto entries = [](const std::map<std::string, Lines>& map, const std::string& key) {
                auto it = map.find(key);
                return it == map.end() ? Lines{} : it->second;
            };
            for (const auto& rule : entries(run.unit.rules, table))
                EXPECT_EQ(InvalidRule(dir_.path(), table, rule), "") << table << ": " << rule;
            for (const auto& check : entries(run.unit.checks, table))
                EXPECT_EQ(InvalidLookup(dir_.path(), table, check), "") << table << ": " << check;
            EXPECT_EQ(LostDependentRecord(dir_.path(), table, run.unit), "")
                << table << ": its record of a rule on it is deleted and not re-created";
            const bool touched = stem == damaged || (linked_.count(damaged) && linked_.at(damaged).count(stem));
            if (variant.removed && stem == damaged) {
                // Its files hold no checks and no rules now: there is nothing of them to delete.
                EXPECT_TRUE(entries(run.unit.rules, table).empty()) << table;
                EXPECT_TRUE(entries(run.unit.checks, table).empty()) << table;
                continue;
            }
            EXPECT_EQ(LookupCount(entries(run.unit.checks, table)), LookupCount(entries(baseline_.unit.checks, table)))
                << table << ": a table lookup it deletes is not re-created";
            if (!touched || variant.anothers) {
                EXPECT_EQ(entries(run.unit.indexes, table), entries(baseline_.unit.indexes, table)) << table;
                EXPECT_EQ(entries(run.unit.rules, table), entries(baseline_.unit.rules, table)) << table;
                EXPECT_EQ(entries(run.unit.checks, table), entries(baseline_.unit.checks, table)) << table;
            } else {
                EXPECT_EQ(entries(run.unit.rules, table).size(), entries(baseline_.unit.rules, table).size()) << table;
                EXPECT_EQ(entries(run.unit.checks, table).size(), entries(baseline_.unit.checks, table).size())
                    << table;
            }
        }
    }

    testsupport::TempDir dir_{"damaged"};
    testsupport::TempDir out_{"out"};
    std::vector<std::string> files_;
    std::vector<std::string> tables_;
    TRun baseline_;
    std::map<std::string, std::set<std::string>> linked_;  // table stem -> stems it shares a rule with
};

TEST_P(DamagedTables, EveryTableDeletedIsRecreatedInFull)
{
    // The files written are thrown away: thousands of runs need not wait for the disk.
    rtl::SysCalls calls;
    calls.fsync = [](int) { return 0; };
    rtl::ScopedSysCalls noSync(calls);
    for (const auto& variant : Variants()) {
        const fs::path file = dir_ / variant.file;
        const std::string original = testsupport::readFile(file);
        if (variant.removed)
            fs::remove(file);
        else
            dir_.write(variant.file, variant.bytes);
        Check(variant, Generate(dir_.path(), out_.path()));
        dir_.write(variant.file, original);
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, DamagedTables, ::testing::Values("fixture", "areas", "db", "fields", "joins"));

}  // namespace
}  // namespace tavirexo::testing

// Tables whose files cannot be what they claim: each is refused with the engine's error naming
// the file, never read into wrong index definitions, rules or checks. The cases are copies of
// the shared sample tables with one thing changed, and tables our fixture writer makes.
//
// An index file that does not fit its table fails only the index definitions (the table opens,
// so its rules and checks are still read); anything else fails the opening.
#include "platform/dbengine/DbEngine.h"
#include "platform/dbengine/ParadoxFixture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/testsupport/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

using namespace dbengine;
namespace fs = std::filesystem;
namespace px = paradoxfixture;

namespace {

// Runs a list of table files through the database engine and checks how each is refused or read.
// Each case's maker fills a fresh temporary folder by copying samples, overwriting some of their
// bytes or writing a small table with the fixture writer. The outcome helper then opens the table
// and reads its index definitions, in that order, and reports the first error with the step that
// raised it. The first test compares that step, the code and the message with the case; the other
// two compare index definitions that must come out right. Cases share no folder, so their order
// does not matter.
fs::path fixtureSamples() { return testsupport::privateSamples(); }

// The target name is free, which is how one table's companion file is passed off as another's.
// With its default options copy_file throws if the target exists, so a maker cannot silently
// overwrite a file it has already placed.
void copy(const fs::path& dir, const std::string& from, const std::string& to)
{
    fs::copy_file(fixtureSamples() / from, dir / to);
}

std::string bytesOf(const fs::path& file) { return testsupport::readFile(file); }

// Replaces the whole file by the given bytes. The ASSERT macros return from this function alone: a
// failure is recorded, but the calling helper and the case's maker carry on.
void rewrite(const fs::path& file, const std::string& bytes)
{
    // A copied file takes over the permissions of its source, so a copy of a read-only sample
    // could not be opened for writing. On POSIX systems removing it needs write access to the
    // folder only.
    fs::remove(file);
    // Binary mode keeps bytes of value 10 or 13 as they are on platforms that translate line ends.
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

// Replaces the first occurrence of `from` (after `start`) by `to` of the same length.
void patch(const fs::path& file, const std::string& from, const std::string& to, std::size_t start = 0)
{
    std::string bytes = bytesOf(file);
    const std::size_t at = bytes.find(from, start);
    // A pattern that is not found would leave the file unchanged, and the case would then test an
    // intact table; the failure shows both the file and the pattern.
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    // With equal lengths the following bytes keep their positions, so offsets and counts stored in
    // the file still hold and the patched bytes are the one thing wrong.
    ASSERT_EQ(from.size(), to.size());
    bytes.replace(at, from.size(), to);
    rewrite(file, bytes);
}

// Overwrites consecutive bytes from position at: values {0x03, 200} at 0x78 set 0x78 to 3 and 0x79
// to 200. A position past the end makes string::at throw before anything is written, so a poke
// never lengthens a file.
void poke(const fs::path& file, std::size_t at, std::initializer_list<std::uint8_t> values)
{
    std::string bytes = bytesOf(file);
    for (std::uint8_t v : values)
        bytes.at(at++) = static_cast<char>(v);
    rewrite(file, bytes);
}

// Takes the length explicitly because the patterns contain zero bytes, at which a plain C string
// would end. The count leaves out the literal's own terminator: a zero, three letters and a zero
// make 5.
std::string s(const char* bytes, std::size_t n) { return std::string(bytes, n); }

// The starting point of the written cases, returned by value so that each can change its own copy.
// The key is the first field alone.
px::TableDef fixtureTable()
{
    // Rules, checks and indexes refer to fields by number from 1, so here 1 is CODE, 2 is NAME and
    // 3 is CITY.
    return {"T.DB", {{"CODE", px::fldLong, 4}, {"NAME", px::fldAlpha, 20}, {"CITY", px::fldAlpha, 20}}, 1};
}

// Open means that opening the table throws; Indexes means that the table opens and reading its
// index definitions throws.
enum class Fails { Open, Indexes };

struct Case {
    const char* what;
    bool sample;  // needs the shared samples
    // Receives the case's empty temporary folder and must leave in it the table and whatever
    // companion files the case needs.
    std::function<void(const fs::path&)> make;
    // The name given to the engine, and also the file name expected at the end of the path in the
    // error message.
    const char* table;
    Fails fails;
    DBIResult code;
    const char* says;  // part of the message after the file's name
};

// The error of the first step that fails: opening, or reading the index definitions.
std::pair<DBIResult, std::string> outcome(const fs::path& dir, const std::string& table, Fails& where)
{
    // The database name set below is the folder itself, so no alias has to be resolved and the
    // alias file need not exist. The engine is declared before the table because the table holds a
    // pointer to it and must be destroyed first.
    ParadoxEngine engine{fs::path("/nonexistent/aliases.ini")};
    TTable t(&engine);
    t.SetDatabaseName(dir.string());
    t.SetTableName(table);
    where = Fails::Open;
    // The step is noted before it is run, so when an exception arrives it names the step that
    // threw. Exceptions other than database errors are not caught here and fail the test.
    try {
        t.Open();
        where = Fails::Indexes;
        t.IndexDefs().Update();
    } catch (const rtl::EDatabaseError& e) {
        return {static_cast<DBIResult>(e.ErrorCode()), e.Message()};
    }
    // Reached when both steps succeed. The step then reads Indexes, but the code is DBIERR_NONE,
    // so a case that expects an error still fails on the code.
    return {DBIERR_NONE, ""};
}

const std::vector<Case>& cases()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid while the test loops over it.
    static const std::vector<Case> list = {
        // Index files that do not belong to their table.
        {"an .X02 of another table, on a field of the same type", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             // The copy takes fk1's name and keeps the number 02 in its extension, so the engine
             // picks it up as an index of fk1. What gives it away is the description of the key
             // fields that it carries.
             copy(d, "joins/C.X02", "fk1.x02");
         },
         "fk1.db", Fails::Indexes, DBIERR_INDEXOUTOFDATE, "fk1.x02: the index's copy of key field 1 is 'C' (type 4"},
        {"an .XG0 of another table whose fields have the same types", true,
         [](const fs::path& d) {
             copy(d, "joins/multiple.db", "multiple.db");
             copy(d, "joins/fk4.XG0", "multiple.XG0");
         },
         "multiple.db", Fails::Indexes, DBIERR_INDEXOUTOFDATE,
         "multiple.XG0: the index's copy of key field 1 is 'ID' (type 4"},
        {"a .PX of another table with another key type", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             copy(d, "db/ORDERS.PX", "fk1.px");
         },
         "fk1.db", Fails::Indexes, DBIERR_INDEXOUTOFDATE, "fk1.px: field 1 of the primary index has type 6"},
        {"a .DB cut short after its header", true,
         [](const fs::path& d) {
             copy(d, "db/ORDERS.DB", "ORDERS.DB");
             // At 2048 bytes the header is complete and no data block follows, so the header has
             // to be checked against the length of the file.
             fs::resize_file(d / "ORDERS.DB", 2048);
         },
         "ORDERS.DB", Fails::Open, DBIERR_FILECORRUPT, "the file ends at 2048 bytes"},
        {"a .DB cut short in its data blocks", true,
         [](const fs::path& d) {
             copy(d, "areas/ZIPCODES.DB", "ZIPCODES.DB");
             // Keeps the header and 600 blocks of 2048 bytes, 1230848 bytes in all. The header
             // still counts 686 blocks, so 86 are missing although the cut falls exactly between
             // two blocks.
             fs::resize_file(d / "ZIPCODES.DB", 2048 + 600 * 2048);
         },
         "ZIPCODES.DB", Fails::Open, DBIERR_FILECORRUPT, "its header counts 686 blocks"},

        // Index names.
        {"an .XGn in a slot past F", true,
         [](const fs::path& d) {
             copy(d, "db/AREACODES.DB", "AREACODES.DB");
             // The last character of the extension is the slot, one hexadecimal digit from 0 to F.
             // Z is reported as an error, since ignoring the file would lose an index without
             // notice.
             copy(d, "db/AREACODES.XG0", "AREACODES.XGZ");
         },
         "AREACODES.DB", Fails::Indexes, DBIERR_NOTSUPPORTED,
         "AREACODES.XGZ: composite index slot Z is outside 0 to F"},
        {"an .XG0 with a blank name", true,
         [](const fs::path& d) {
             copy(d, "db/AREACODES.DB", "AREACODES.DB");
             copy(d, "db/AREACODES.XG0", "AREACODES.XG0");
             // The zero bytes on both sides tie the match to the whole name and not to part of a
             // longer text. Three spaces must count as no name.
             patch(d / "AREACODES.XG0", s("\0ste\0", 5), s("\0   \0", 5));
         },
         "AREACODES.DB", Fails::Indexes, DBIERR_HEADERCORRUPT, "AREACODES.XG0: the index has no name"},
        {"two indexes of one name", true,
         [](const fs::path& d) {
             copy(d, "db/AREACODES.DB", "AREACODES.DB");
             copy(d, "db/AREACODES.XG0", "AREACODES.XG0");
             // One file under two slots gives two indexes that are each valid alone. The error
             // names XG1, the second to claim the name.
             copy(d, "db/AREACODES.XG0", "AREACODES.XG1");
         },
         "AREACODES.DB", Fails::Indexes, DBIERR_HEADERCORRUPT, "AREACODES.XG1: the index name 'ste' is also"},
        {"an index listing a field twice", true,
         [](const fs::path& d) {
             copy(d, "joins/fk4.db", "fk4.db");
             copy(d, "joins/fk4.XG0", "fk4.XG0");
             // Read as two-byte numbers, low byte first, the pattern goes from 2, 4, 3, 4 to 2, 2,
             // 3, 4. The surrounding numbers make the match specific enough to hit the field list.
             patch(d / "fk4.XG0", s("\x02\0\x04\0\x03\0\x04\0", 8), s("\x02\0\x02\0\x03\0\x04\0", 8));
         },
         "fk4.db", Fails::Indexes, DBIERR_HEADERCORRUPT, "fk4.XG0: the index lists field 2 twice"},

        // Field names.
        {"two field names differing only in case", true,
         [](const fs::path& d) {
             copy(d, "joins/C.DB", "C.DB");
             // Field names are compared without regard to case, so 'a' clashes with the 'A' before
             // it. The message gives the second spelling.
             patch(d / "C.DB", s("\0A\0B\0", 5), s("\0A\0a\0", 5));
         },
         "C.DB", Fails::Open, DBIERR_INVALIDFIELDNAME, "two fields are named 'a'"},
        {"an indexed field whose name has a ';'", true,
         [](const fs::path& d) {
             copy(d, "joins/C.DB", "C.DB");
             copy(d, "joins/C.X03", "C.X03");
             // The table and the index are renamed alike, which leaves the semicolon as the one
             // fault. It matters because an index's fields are given as one text joined by
             // semicolons, as in CITY;NAME, where such a name could not be told from two fields.
             patch(d / "C.DB", s("\0A\0B\0", 5), s("\0A\0;\0", 5));
             patch(d / "C.X03", s("\0B\0C\0", 5), s("\0;\0C\0", 5));
         },
         "C.DB", Fails::Indexes, DBIERR_INVALIDFIELDNAME, "C.X03: the indexed field ';' has a ';'"},
        {"a blank field name", false,
         [](const fs::path& d) {
             auto t = fixtureTable();
             t.fields[1].name = "  ";
             px::WriteTable(d, t);
         },
         "T.DB", Fails::Open, DBIERR_INVALIDFIELDNAME, "field 2 has no name"},

        // Field types and sizes that do not exist.
        {"field type 0x00", true,
         [](const fs::path& d) { copy(d, "joins/C.DB", "C.DB"), poke(d / "C.DB", 0x7A, {0x00}); }, "C.DB", Fails::Open,
         DBIERR_HEADERCORRUPT, "field 2 has type 0 and size 4"},
        {"field type 0x07", true,
         [](const fs::path& d) { copy(d, "joins/C.DB", "C.DB"), poke(d / "C.DB", 0x7A, {0x07}); }, "C.DB", Fails::Open,
         DBIERR_HEADERCORRUPT, "field 2 has type 7"},
        {"field type 0xFF", true,
         [](const fs::path& d) { copy(d, "joins/C.DB", "C.DB"), poke(d / "C.DB", 0x7A, {0xFF}); }, "C.DB", Fails::Open,
         DBIERR_HEADERCORRUPT, "field 2 has type 255"},
        {"a short of size 200", true,
         [](const fs::path& d) {
             // Each field has two bytes from 0x78 on, its type and then its size, so field n
             // starts at 0x78 + 2 * (n - 1). Field 1 is thus at 0x78 and 0x79, the type of field 2
             // at 0x7A and the size of field 3 at 0x7D, which are the positions used by the
             // neighbouring cases.
             copy(d, "joins/joina.db", "joina.db"), poke(d / "joina.db", 0x78, {0x03, 200});
         },
         "joina.db", Fails::Open, DBIERR_HEADERCORRUPT, "field 1 has type 3 and size 200"},
        {"an alpha of size 0", true,
         [](const fs::path& d) { copy(d, "joins/fk4.db", "fk4.db"), poke(d / "fk4.db", 0x7D, {0}); }, "fk4.db",
         Fails::Open, DBIERR_HEADERCORRUPT, "field 3 has type 1 and size 0"},
        {"a BCD with 255 decimals", true,
         [](const fs::path& d) { copy(d, "fields/bcd.db", "bcd.db"), poke(d / "bcd.db", 0x7D, {255}); }, "bcd.db",
         Fails::Open, DBIERR_HEADERCORRUPT, "field 3 has type 23 and size 255"},
        {"a memo in the key", true,
         [](const fs::path& d) { copy(d, "fields/memo.db", "memo.db"), poke(d / "memo.db", 0x23, {2}); }, "memo.db",
         Fails::Open, DBIERR_HEADERCORRUPT, "field 2 of the key is a memo or binary field"},
        {"a key of 17 fields", false,
         [](const fs::path& d) {
             px::TableDef t{"WIDE.DB", {}, 17};
             // Eighteen fields for a key of 17: the fixture writer throws when the key has more
             // fields than the table, and this way the limit of 16 is the one rule broken.
             for (int i = 1; i <= 18; ++i)
                 t.fields.push_back({"F" + std::to_string(i), px::fldShort, 2});
             px::WriteTable(d, t);
         },
         "WIDE.DB", Fails::Open, DBIERR_HEADERCORRUPT, "key of 17 fields (at most 16)"},

        // Validity checks and referential integrity.
        {"a rule without a name", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             copy(d, "joins/fk1.val", "fk1.val");
             // A zero in the first byte makes the stored text read as empty, while the bytes after
             // it keep their places.
             patch(d / "fk1.val", "reference", s("\0eference", 9));
         },
         "fk1.db", Fails::Open, DBIERR_FILECORRUPT, "fk1.val: a referential-integrity rule has no name"},
        {"a rule without a table", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             copy(d, "joins/fk1.val", "fk1.val");
             // The same trick on the table name. The rule's own name is intact, so the message can
             // say which rule it is.
             patch(d / "fk1.val", "primary.db", s("\0rimary.db", 10));
         },
         "fk1.db", Fails::Open, DBIERR_FILECORRUPT, "fk1.val: rule reference names no table"},
        {"an unknown update rule", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             copy(d, "joins/fk1.val", "fk1.val");
             // The position comes to 53 + 2 + 410 = 465. The message repeats the 7 as it was read.
             poke(d / "fk1.val", 53 + 2 + 0x19A, {7});
         },
         "fk1.db", Fails::Open, DBIERR_FILECORRUPT, "fk1.val: rule reference has the unknown update rule 7"},
        {"a key listing a field twice", false,
         [](const fs::path& d) {
             auto parent = fixtureTable();
             parent.fileName = "P.DB";
             // The parent gets a key of two fields so that its side of the rule, {1, 2}, is in
             // order. The fault is then the child's side, {1, 1}, alone.
             parent.keyCount = 2;
             px::WriteTable(d, parent);
             auto t = fixtureTable();
             t.rules = {{"Twice", "P.DB", false, {1, 1}, {1, 2}}};
             px::WriteTable(d, t);
         },
         "T.DB", Fails::Open, DBIERR_FILECORRUPT, "T.VAL: rule Twice lists a field twice in its key"},
        {"two checks of one field", false,
         [](const fs::path& d) {
             auto t = fixtureTable();
             // The two checks differ in content, one making the field required and the other
             // giving a picture, yet both are for field 2. They must be refused, not merged.
             t.checks = {{2, true, false, 0, "", ""}, {2, false, false, 0, "", "&&"}};
             px::WriteTable(d, t);
         },
         "T.DB", Fails::Open, DBIERR_FILECORRUPT, "T.VAL: two checks of field 2"},
        {"a picture of 176 characters", false,
         [](const fs::path& d) {
             auto t = fixtureTable();
             // One character more than the 175 that are allowed.
             t.checks = {{2, false, false, 0, "", std::string(176, '&')}};
             px::WriteTable(d, t);
         },
         "T.DB", Fails::Open, DBIERR_FILECORRUPT, "T.VAL: the picture of field 2 is longer than 175 bytes"},
        // .VAL layout: sections in order, each ending where the next begins.
        {"a check count one higher", true,
         [](const fs::path& d) {
             copy(d, "joins/multiple.db", "multiple.db");
             copy(d, "joins/multiple.val", "multiple.val");
             copy(d, "joins/primary.db", "primary.db");
             // Byte 2 holds the number of checks, which is 2 in the sample. With 3 the reader
             // takes the bytes after the last check for another one, and the case asks just that
             // the message name the file.
             poke(d / "multiple.val", 2, {3});
         },
         "multiple.db", Fails::Open, DBIERR_FILECORRUPT, "multiple.val: "},
        {"a check count one lower", true,
         [](const fs::path& d) {
             copy(d, "joins/multiple.db", "multiple.db");
             copy(d, "joins/multiple.val", "multiple.val");
             copy(d, "joins/primary.db", "primary.db");
             // With one check counted, reading stops at 81 while the rules start at 131. The 50
             // bytes between are the check that the count leaves out, and the gap is what reveals
             // it.
             poke(d / "multiple.val", 2, {1});
         },
         "multiple.db", Fails::Open, DBIERR_FILECORRUPT,
         "multiple.val: the checks end at 81, the rule section begins at 131"},
        {"the rule section moved", true,
         [](const fs::path& d) {
             copy(d, "joins/fk2.db", "fk2.db");
             copy(d, "joins/fk2.val", "fk2.val");
             copy(d, "joins/primary.db", "primary.db");
             // The checks of this file end at 53 and the rule section begins there. Setting its
             // offset to 0x36, which is 54, opens a gap of one byte.
             poke(d / "fk2.val", 0x0D, {0x36});
         },
         "fk2.db", Fails::Open, DBIERR_FILECORRUPT, "fk2.val: "},
        {"the rule section gone", true,
         [](const fs::path& d) {
             copy(d, "joins/fk2.db", "fk2.db");
             copy(d, "joins/fk2.val", "fk2.val");
             // An offset of 0 stands for no rule section, so the checks must then reach up to the
             // footer. They end at 53 and the footer begins at 537, which leaves 484 bytes
             // unaccounted for. The parent table is not needed, as the layout is refused before
             // the rules are followed.
             poke(d / "fk2.val", 0x0D, {0});
         },
         "fk2.db", Fails::Open, DBIERR_FILECORRUPT, "fk2.val: the checks end at 53, the footer begins at 537"},
        {"the footer beyond the file", true,
         [](const fs::path& d) {
             copy(d, "areas/ZIPCODES.DB", "ZIPCODES.DB");
             copy(d, "areas/ZIPCODES.VAL", "ZIPCODES.VAL");
             // This byte is the second lowest of the footer offset. The lowest stays 0x76, so 0x10
             // gives 0x1076, or 4214, which lies past the end of the file.
             poke(d / "ZIPCODES.VAL", 0x0A, {0x10});
         },
         "ZIPCODES.DB", Fails::Open, DBIERR_FILECORRUPT, "ZIPCODES.VAL: footer offset 4214 outside the file"},
        {"a rule name with a control character", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             copy(d, "joins/fk1.val", "fk1.val");
             copy(d, "joins/primary.db", "primary.db");
             // The sixth letter becomes the byte 1. The escape ends before the n, which is not a
             // hexadecimal digit, so the text keeps its nine bytes.
             patch(d / "fk1.val", "reference", "refer\x01nce");
         },
         "fk1.db", Fails::Open, DBIERR_FILECORRUPT, "fk1.val: a rule name has the control character 1"},
        {"a .VAL of another table whose change count agrees", true,
         [](const fs::path& d) {
             copy(d, "joins/origin.db", "origin.db");
             copy(d, "joins/A.VAL", "origin.val");
             // The rule in the borrowed file names C.DB as its dependent table. With that table
             // present, the mismatch of the fields is reported and not a missing table.
             copy(d, "joins/C.DB", "C.DB");
         },
         "origin.db", Fails::Open, DBIERR_OLDVERSION, "origin.val: the validity checks describe other fields"},
        // Another table's .VAL of the same fields, its change count made to agree: each side of a rule names the
        // other, and the other side's record is not there.
        {"a child's .VAL of another table, whose parent records the rule for that table", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             copy(d, "joins/to_multiple.val", "fk1.val");
             // Byte 0 holds the change count that is compared with the table's. Setting it to 77
             // gets the borrowed file past that comparison, so the rule itself has to be followed
             // to its other side.
             poke(d / "fk1.val", 0, {77});
             copy(d, "joins/multiple.db", "multiple.db");
             // The parent's own validity checks must be there, because the refusal rests on their
             // not recording such a rule for fk1.db.
             copy(d, "joins/multiple.val", "multiple.val");
         },
         "fk1.db", Fails::Open, DBIERR_OLDVERSION,
         "fk1.val: rule to_multiple names the parent table multiple.DB, whose validity checks (multiple.val) record "
         "no such rule of fk1.db"},
        {"a parent's .VAL of another table, whose dependent records the rule on that table", true,
         [](const fs::path& d) {
             copy(d, "joins/B.db", "B.db");
             copy(d, "joins/A.VAL", "B.VAL");
             // Makes the change count agree with that of B.db, as in the case before but seen from
             // the parent's side.
             poke(d / "B.VAL", 0, {79});
             copy(d, "joins/C.DB", "C.DB");
             // C's rule refers to another parent, so a search in this file for a rule on B.db
             // finds nothing.
             copy(d, "joins/C.VAL", "C.VAL");
         },
         "B.db", Fails::Open, DBIERR_OLDVERSION,
         "B.VAL: rule Reference A names the dependent table C.DB, whose validity checks (C.VAL) hold no such rule on "
         "B.db"},
        {"a dependent table without its .VAL", true,
         [](const fs::path& d) {
             for (const char* table : {"primary", "fk1", "fk2", "fk3"}) {
                 copy(d, std::string("joins/") + table + ".db", std::string(table) + ".db");
                 copy(d, std::string("joins/") + table + ".val", std::string(table) + ".val");
             }
             // This table comes without its .VAL while the tables copied in the loop have theirs,
             // so the message can be about this file alone. A rule that only the parent still
             // records would otherwise vanish unnoticed.
             copy(d, "joins/multiple.db", "multiple.db");
         },
         "primary.db", Fails::Open, DBIERR_OLDVERSION,
         "primary.val: rule fk_multiple_primary names the dependent table multiple.DB, whose validity check file "
         "multiple.VAL is missing: the rules it held are not generated"},

        {"an empty .VAL", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             copy(d, "joins/fk1.val", "fk1.val");
             // A file of length zero is an error, unlike a missing one, which other cases here
             // leave out for tables without checks.
             fs::resize_file(d / "fk1.val", 0);
         },
         "fk1.db", Fails::Open, DBIERR_FILECORRUPT, "fk1.val: the file is empty"},

        // Rules on tables that are not there, or on fields they do not have.
        {"a rule whose parent table is not in the folder", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             // The parent table is left out on purpose. The code says that a linked table is
             // absent, not that the file is damaged.
             copy(d, "joins/fk1.val", "fk1.val");
         },
         "fk1.db", Fails::Open, DBIERR_NOLINKEDTABLE,
         "fk1.val: rule reference names the table primary.db, which is not in the folder"},
        {"a rule field beyond the parent's fields", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             copy(d, "joins/fk1.val", "fk1.val");
             copy(d, "joins/primary.db", "primary.db");
             // The position is 53 + 2 + 448 = 503, the parent's field number in two bytes with the
             // low byte first. 254 is beyond the 2 fields that primary.db has.
             poke(d / "fk1.val", 0x35 + 2 + 0x1C0, {254, 0});
         },
         "fk1.db", Fails::Open, DBIERR_FILECORRUPT, "fk1.val: rule reference names field 254 of primary.db's 2"},

        // Rules the engine could not re-create between the two tables as they are.
        {"a rule on a parent field outside its key", true,
         [](const fs::path& d) {
             copy(d, "joins/fk2.db", "fk2.db");
             copy(d, "joins/fk2.val", "fk2.val");
             copy(d, "joins/primary.db", "primary.db");
             // 0x1F7 is 503 again, the parent's field number. Field 2 does exist in primary.db, so
             // a range check would let it through; the rule fails because the key consists of
             // field 1.
             poke(d / "fk2.val", 0x1F7, {2});
         },
         "fk2.db", Fails::Open, DBIERR_FILECORRUPT,
         "fk2.val: rule reference refers to field 2 of primary.db where field 1 of its primary key belongs"},
        {"a rule on more fields than the parent's key", false,
         [](const fs::path& d) {
             // The parent's two fields match the child's first two in type and size, so the number
             // of key fields, 1 against 2 in the rule, is the one thing that does not fit.
             px::WriteTable(d, {"P.DB", {{"CODE", px::fldLong, 4}, {"NAME", px::fldAlpha, 20}}, 1});
             auto t = fixtureTable();
             t.rules = {{"Both", "P.DB", false, {1, 2}, {1, 2}}};
             px::WriteTable(d, t);
         },
         "T.DB", Fails::Open, DBIERR_FILECORRUPT, "rule Both refers to 2 fields of P.DB, whose primary key has 1"},
        {"a rule linking a timestamp to a numeric key", false,
         [](const fs::path& d) {
             // Both fields are 8 bytes long, so comparing sizes would accept the link; the types
             // have to be compared too.
             px::WriteTable(d, {"P.DB", {{"CODE", px::fldNumber, 8}}, 1});
             px::TableDef t{"T.DB", {{"CODE", px::fldLong, 4}, {"WHEN", px::fldTimestamp, 8}}, 1};
             t.rules = {{"When", "P.DB", false, {2}, {1}}};
             px::WriteTable(d, t);
         },
         "T.DB", Fails::Open, DBIERR_FILECORRUPT,
         "rule When links field 2 of T.DB to field 1 of P.DB, whose type or size differs"},
        {"a rule linking alpha fields of different sizes", false,
         [](const fs::path& d) {
             // The opposite case: both are alpha fields, and only the sizes differ, 10 against 20.
             px::WriteTable(d, {"P.DB", {{"NAME", px::fldAlpha, 10}}, 1});
             auto t = fixtureTable();
             t.rules = {{"Name", "P.DB", false, {2}, {1}}};
             px::WriteTable(d, t);
         },
         "T.DB", Fails::Open, DBIERR_FILECORRUPT,
         "rule Name links field 2 of T.DB to field 1 of P.DB, whose type or size differs"},
        {"a rule whose parent name lost its terminator", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             copy(d, "joins/fk1.val", "fk1.val");
             copy(d, "joins/primary.db", "primary.db");
             // The eleventh byte, the terminator, becomes a letter. Reading then runs on into the
             // bytes left behind the name and stops at the next zero, which yields a text with
             // path separators that cannot be a file of the folder.
             patch(d / "fk1.val", s("primary.db\0", 11), "primary.dbe");
         },
         "fk1.db", Fails::Open, DBIERR_FILECORRUPT,
         "fk1.val: rule reference names the table primary.dbe\\Paradox\\primary.db, which is not a table name of the "
         "folder"},

        // Table lookups the engine could not re-create.
        {"a lookup on a table that is not in the folder", true,
         [](const fs::path& d) {
             copy(d, "joins/joinb.db", "joinb.db");
             // The lookup table joina.db is left out on purpose, so the missing table is reported
             // before its fields could be compared.
             copy(d, "joins/joinb.val", "joinb.val");
         },
         "joinb.db", Fails::Open, DBIERR_NOLINKEDTABLE,
         "joinb.val: the table lookup of field 1 names the table joina.db, which is not in the folder"},
        {"a lookup of an unknown kind", true,
         [](const fs::path& d) {
             copy(d, "joins/joinb.db", "joinb.db");
             copy(d, "joins/joinb.val", "joinb.val");
             copy(d, "joins/joina.db", "joina.db");
             // The lookup table is supplied here, so the unknown kind is the one fault. The
             // position is 53 + 3 = 56.
             poke(d / "joinb.val", 0x35 + 3, {7});
         },
         "joinb.db", Fails::Open, DBIERR_FILECORRUPT,
         "joinb.val: the table lookup of field 1 is of the unknown kind 7"},
        {"a lookup on a table whose first field is of another type", true,
         [](const fs::path& d) {
             copy(d, "joins/joinb.db", "joinb.db");
             copy(d, "joins/joinb.val", "joinb.val");
             // Another table is put in under the expected name: the lookup finds a file, but its
             // first field does not match.
             copy(d, "joins/destination.db", "joina.db");
         },
         "joinb.db", Fails::Open, DBIERR_FILECORRUPT,
         "joinb.val: the table lookup of field 1 refers to joina.db, whose first field is of another type or size"},

        // Headers that do not add up.
        {"two field names run together", true,
         [](const fs::path& d) {
             copy(d, "joins/C.DB", "C.DB");
             // The zero between the names becomes 1, so both read as one name. The literal is
             // split because B is a hexadecimal digit: joined to the escape it would turn into the
             // single byte 0x1B.
             patch(d / "C.DB", s("\0A\0B\0", 5),
                   s("\0A\x01"
                     "B\0",
                     5));
         },
         "C.DB", Fails::Open, DBIERR_HEADERCORRUPT, "the name of field 2 has the control character 1"},
        {"index flags with a bit that means nothing", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             copy(d, "joins/fk1.x02", "fk1.x02");
             poke(d / "fk1.x02", 0x55, {0x02});
         },
         "fk1.db", Fails::Indexes, DBIERR_HEADERCORRUPT, "fk1.x02: index flags 2 hold bits that mean nothing"},
        {"a .PX of record size 0", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             copy(d, "joins/fk1.px", "fk1.px");
             // The first two bytes are the record size. It is checked against the size worked out
             // from the fields, 10 here, before it can be used to walk through records.
             poke(d / "fk1.px", 0, {0, 0});
         },
         "fk1.db", Fails::Indexes, DBIERR_HEADERCORRUPT, "fk1.px: record size 0 does not match the fields (10)"},
        {"an .X02 of record size 0", true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             copy(d, "joins/fk1.x02", "fk1.x02");
             poke(d / "fk1.x02", 0, {0, 0});
         },
         "fk1.db", Fails::Indexes, DBIERR_HEADERCORRUPT, "fk1.x02: record size 0 does not match the fields (10)"},
        {"a rule name of 32 characters", false,
         [](const fs::path& d) {
             px::WriteTable(d, {"P.DB", {{"CODE", px::fldLong, 4}}, 1});
             auto t = fixtureTable();
             // One character more than the 31 that a rule name may have. The rule itself is valid,
             // so the length alone is at fault.
             t.rules = {{std::string(32, 'R'), "P.DB", false, {1}, {1}}};
             px::WriteTable(d, t);
         },
         "T.DB", Fails::Open, DBIERR_FILECORRUPT, "is longer than 31 bytes"},
    };
    return list;
}

}  // namespace

TEST(OddFiles, EachIsRefusedNamingTheFile)
{
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.what);
        // Missing samples count as a failure, not as a skip, so a run without them cannot pass.
        // The cases that write their own tables still run.
        if (c.sample && fixtureSamples().empty()) {
            ADD_FAILURE() << "sample tables not found at " << testsupport::sharedSamples();
            continue;
        }
        // Made anew in each round, so companion files of one case are never picked up by the next.
        testsupport::TempDir dir;
        c.make(dir.path());
        // Set by outcome before its first step, so it has a value whether or not an error is
        // raised.
        Fails where;
        const auto [code, message] = outcome(dir.path(), c.table, where);
        EXPECT_EQ(code, c.code) << message;
        EXPECT_EQ(where, c.fails) << message;
        // A substring is enough, so a case can quote the part that matters and leave out the rest
        // of the message.
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // The message must also give the table's full path, even when the faulty file is an index
        // or a .VAL beside it.
        EXPECT_NE(message.find("Table: " + (dir / c.table).string()), std::string::npos) << message;
    }
}

// What the file format allows is read right rather than refused.
TEST(OddFiles, WhatTheFormatAllowsIsReadRight)
{
    // A composite index of a 3.x table keeps no name: its file's extension stands in for it, so
    // the generated code does not make it a second primary key.
    testsupport::TempDir dir;
    auto t = fixtureTable();
    // The first index is on CITY and then NAME and ignores case; the second is on NAME and is
    // unique. Different options show that each file's flags end up with its own index.
    t.compositeIndexes = {{{3, 2}, true, false}, {{2}, false, true}};
    px::WriteTable(dir.path(), t);
    ParadoxEngine engine{fs::path("/nonexistent/aliases.ini")};
    TTable table(&engine);
    table.SetDatabaseName(dir.path().string());
    table.SetTableName("T.DB");
    table.Open();
    table.IndexDefs().Update();
    // The primary key comes first, at position 0, followed by the two composite indexes in slot
    // order.
    ASSERT_EQ(table.IndexDefs().Count(), 3);
    EXPECT_EQ(table.IndexDefs()[1].Name(), "XG0");
    // Fields are listed in the order of the index, 3 then 2, not in that of the table.
    EXPECT_EQ(table.IndexDefs()[1].Fields(), "CITY;NAME");
    // The comparison is for equality, so a primary flag set by mistake would fail here.
    EXPECT_EQ(table.IndexDefs()[1].Options(), unsigned{ixCaseInsensitive});
    EXPECT_EQ(table.IndexDefs()[2].Name(), "XG1");
    EXPECT_EQ(table.IndexDefs()[2].Options(), unsigned{ixUnique});

    // A field named like an index's record locator is no problem, nor a ';' in a field no index holds.
    testsupport::TempDir other;
    // The key is the first field alone, so the field with the semicolon is in no index. The list
    // of odd files has the counterpart, where such a field is indexed and refused.
    px::WriteTable(other.path(), {"U.DB", {{"Blk Num", px::fldShort, 2}, {"A;B", px::fldAlpha, 5}}, 1, {}, {}});
    TTable u(&engine);
    u.SetDatabaseName(other.path().string());
    u.SetTableName("U.DB");
    u.Open();
    u.IndexDefs().Update();
    EXPECT_EQ(u.IndexDefs()[0].Fields(), "Blk Num");
}

// A field renamed after its indexes were built: the index files keep the old name, and as long
// as position, type and size agree the index is the table's, named as the table names the field.
TEST(OddFiles, RenamedFieldKeepsItsIndexes)
{
    struct Case {
        const char* what;
        bool sample;
        std::function<void(const fs::path&)> make;
        const char* table;
        // The expected definitions in the order the engine lists them, with the primary key first
        // and under an empty name.
        std::vector<IndexDesc> indexes;
    };
    const Case cases[] = {
        {"an indexed field, version 7 files",
         true,
         [](const fs::path& d) {
             copy(d, "joins/fk1.db", "fk1.db");
             copy(d, "joins/fk1.x02", "fk1.x02");
             // The table alone is patched, so fk1.x02 still says FK. The index is expected as FL
             // in both name and field, since a secondary index on one field is called after that
             // field.
             patch(d / "fk1.db", s("\0FK\0", 4), s("\0FL\0", 4));
         },
         "fk1.db",
         {{"", "ID", ixPrimary | ixUnique}, {"FL", "FL", 0}}},
        {"the key field copied into every secondary index, version 3.5 files",
         false,
         [](const fs::path& d) {
             px::TableDef t = fixtureTable();
             t.secondaryIndexes = {{2}};
             t.compositeIndexes = {{{3, 2}, true, false}};
             px::WriteTable(d, t);
             // The patch must come after the table is written: the index files then hold CODE and
             // the table CODA. The renamed field is in neither index's own list, but its copy in
             // both files has to be accepted as well.
             patch(d / "T.DB", s("CODE\0", 5), s("CODA\0", 5));
         },
         "T.DB",
         {{"", "CODA", ixPrimary | ixUnique}, {"NAME", "NAME", 0}, {"XG0", "CITY;NAME", ixCaseInsensitive}}},
        {"an indexed field, version 3.5 files",
         false,
         [](const fs::path& d) {
             px::TableDef t = fixtureTable();
             t.secondaryIndexes = {{2}};
             px::WriteTable(d, t);
             // Here the renamed field is the indexed one itself, so the secondary index must
             // appear under the new name, NOME.
             patch(d / "T.DB", s("NAME\0", 5), s("NOME\0", 5));
         },
         "T.DB",
         {{"", "CODE", ixPrimary | ixUnique}, {"NOME", "NOME", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.sample && fixtureSamples().empty()) {
            ADD_FAILURE() << "sample tables not found at " << testsupport::sharedSamples();
            continue;
        }
        testsupport::TempDir dir;
        c.make(dir.path());
        ParadoxEngine engine{fs::path("/nonexistent/aliases.ini")};
        TTable table(&engine);
        table.SetDatabaseName(dir.path().string());
        table.SetTableName(c.table);
        table.Open();
        table.IndexDefs().Update();
        std::vector<IndexDesc> read;
        for (int i = 0; i < table.IndexDefs().Count(); ++i)
            read.push_back(
                {table.IndexDefs()[i].Name(), table.IndexDefs()[i].Fields(), table.IndexDefs()[i].Options()});
        // Compares whole lists, so an index that is missing, extra or out of order fails as well
        // as a wrong name, field list or option.
        EXPECT_EQ(read, c.indexes);
    }
}

// The database engine stand-in: everything a caller includes to read Paradox tables.
//
// Usage, as the index generator needs it:
//
//     #include "platform/dbengine/DbEngine.h"
//     using namespace dbengine;
//
//     // Aliases (from $TAVIREXO_ALIASES or ~/.config/tavirexo/aliases.ini).
//     std::vector<std::string> names, params;
//     Session().GetAliasNames(names);
//     Session().GetAliasParams("DBDEMOS", params);   // params[0] == "PATH=/data/demos"
//
//     // A table and its index definitions.
//     TTable table;                                  // talks to CurrentEngine()
//     table.SetDatabaseName("/data/demos");          // a directory
//     table.SetTableName("ORDERS.DB");               // found without regard to case
//     table.SetExclusive(true);
//     table.Open();                                  // rtl::EDatabaseError: missing, encrypted, damaged, busy
//     table.IndexDefs().Update();
//     for (int i = 0; i < table.IndexDefs().Count(); ++i) {
//         const TIndexDef& def = table.IndexDefs().Items(i);
//         def.Name(); def.Fields(); def.Options();   // primary: "", "A;B", ixPrimary | ixUnique
//     }
//
//     // Engine calls on the cursor: result codes, 0 for success; Check raises EDatabaseError.
//     CURProps props{};
//     DbiGetCursorProps(table.Handle(), props);
//     for (std::uint16_t n = 1; n <= props.RefIntCount; ++n) {
//         RINTDesc rule{};
//         if (ReadRIntDesc(table.Handle(), n, rule) == DBIERR_NONE && rule.eType == rintDEPENDENT) { ... }
//     }
//     VCHKDesc check{};
//     ReadVChkDesc(table.Handle(), 1, check);
//     hDBIDb db;
//     Check(DbiGetObjFromObj(table.Handle(), objDATABASE, db));
//     table.Close();                                 // also done by the destructor
//
//     // Engine version.
//     Check(DbiInit());
//     EngineVersionInfo info{};
//     Check(ReadSysVersion(info));
//     std::uint16_t month, day; std::int16_t year;
//     Check(DecodeEngineDate(info.BuildDate, month, day, year));
//     DbiExit();
//
// Opening locks the .DB file (flock: exclusive or shared) for every process on the machine, so
// tests that open shared sample tables exclusively must work on a copy: test programs run in
// parallel and a reader of the same file would see "Table is busy.".
//
// Tests of callers install an in-memory engine instead (see platform/testsupport/FakeEngine.h):
//
//     auto fake = std::make_shared<FakeEngine>();
//     fake->AddTable("/data", "ORDERS.DB", {...});
//     ScopedEngine use(fake);
//
// Records (DbiTypes.h) are packed to the engine's sizes: CURProps 427, RINTDesc 373,
// VCHKDesc 1219 bytes. Their 16- and 32-bit fields are unaligned: read them by value (copy to
// a local, or write +rule.iFldCount) rather than binding a reference, as test macros do.
// Names in the records (szRintName, szTblName, szPict...) are UTF-8. Check values in VCHKDesc are logical values:
// little-endian native numbers (Short int16, Long/AutoInc int32, Number/Money float64, Logical int16 0/1, Date int32
// day number from 0001-01-01 = 1, Time int32 milliseconds, Timestamp float64 milliseconds), text zero-terminated in the
// table's code page.
#pragma once

#include "platform/dbengine/DBTables.h"
#include "platform/dbengine/DbiTypes.h"
#include "platform/dbengine/Engine.h"
#include "platform/dbengine/ParadoxEngine.h"

// Reading each table once, and leaving out what could not be read completely.
#include "generator/core/TableDefinitions.h"

#include "generator/core/Descriptors.h"
#include "generator/core/Messages.h"
#include "platform/dbengine/DBTables.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCodec.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace tavirexo {

namespace {

// Collects the rules, checks and indexes of each table and decides whether the table can enter the
// generated unit. ReadTableDefinitions handles one table: a database error goes into Failure, and
// Complete is settled only at its end. LeaveOutLinkedTables must run after all tables are read,
// because one incomplete table also rules out those whose rules name it. UpperFileName makes names
// comparable there by dropping the folder and the case: "C:\DATA\orders.db" becomes "ORDERS.DB".
std::string UpperFileName(const std::string& name)
{
    const auto cut = name.find_last_of("\\/:");
    std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
    std::transform(file.begin(), file.end(), file.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return file;
}

// The first name the unit would hold that Windows-1252 cannot, with what it names; empty when none.
std::string UnwritableName(const TTableDefinitions& defs, bool portuguese)
{
    // Returns an empty string for a name that fits. The first reason found is kept, since later
    // checks run only while `why` is empty.
    auto check = [&](const std::string& name, const std::string& what) -> std::string {
        return rtl::FitsWindows1252(name) ? std::string() : UnwritableNameText(portuguese, what, name);
    };
    std::string why = check(defs.Table, portuguese ? "o nome da tabela" : "the table's name");
    for (std::size_t i = 0; i < defs.Indexes.size() && why.empty(); ++i) {
        // Indexes are counted from 1 for the reader, so Indexes[0] is "index 1". Rules and checks
        // below use the numbers held in their descriptors.
        const std::string n = std::to_string(i + 1);
        why = check(defs.Indexes[i].Name, (portuguese ? "o nome do índice " : "the name of index ") + n);
        if (why.empty())
            why = check(defs.Indexes[i].Fields, (portuguese ? "os campos do índice " : "the fields of index ") + n);
    }
    for (const auto& rule : defs.Rules) {
        const std::string n = std::to_string(rule.iRintNum);
        if (why.empty())
            why = check(FieldText(rule.szRintName), (portuguese ? "o nome da regra " : "the name of rule ") + n);
        if (why.empty())
            why = check(FieldText(rule.szTblName), (portuguese ? "a tabela da regra " : "the table of rule ") + n);
    }
    for (const auto& desc : defs.Checks) {
        const std::string field = std::to_string(desc.iFldNum);
        if (why.empty())
            why = check(FieldText(desc.szPict), (portuguese ? "a máscara do campo " : "the picture of field ") + field);
        if (why.empty())
            why = check(FieldText(desc.szLkupTblName),
                        (portuguese ? "a tabela de consulta do campo " : "the lookup table of field ") + field);
    }
    return why;
}

}  // namespace

TTableDefinitions ReadTableDefinitions(const std::string& directory, const std::string& table, bool portuguese)
{
    TTableDefinitions defs;
    defs.Table = table;
    dbengine::TTable oTable;
    oTable.SetDatabaseName(directory);
    oTable.SetTableName(table);
    // Set before Open, so a table that cannot be had exclusively fails there and is left out with
    // the engine's message.
    oTable.SetExclusive(true);
    try {
        oTable.Open();
        const auto props = ReadCursorProps(oTable.Handle(), table);
        defs.RefIntCount = props.RefIntCount;
        // Descriptor numbers start at 1, and the cursor properties give the last one.
        for (int n = 1; n <= props.RefIntCount; ++n)
            defs.Rules.push_back(ReadRule(oTable.Handle(), n, props.RefIntCount, table));
        for (int n = 1; n <= props.ValCheckCount; ++n)
            defs.Checks.push_back(ReadCheck(oTable.Handle(), n, table));
    } catch (const rtl::EDatabaseError& e) {
        // Rules and checks read before the error stay in the result, so callers must look at
        // Complete before using them.
        defs.Failure = e.Message();
        return defs;
    }
    // A separate try, so that IndexReadFailed tells an index failure from a descriptor failure.
    // The partly filled index list is dropped.
    try {
        auto& indexDefs = oTable.IndexDefs();
        indexDefs.Update();
        for (int i = 0; i < indexDefs.Count(); ++i)
            defs.Indexes.push_back({indexDefs[i].Name(), indexDefs[i].Fields(), indexDefs[i].Options()});
    } catch (const rtl::EDatabaseError& e) {
        defs.Indexes.clear();
        defs.Failure = e.Message();
        defs.IndexReadFailed = true;
        return defs;
    }
    // Comes last because it examines every name collected above; an empty reason is what makes the
    // table complete.
    defs.Failure = UnwritableName(defs, portuguese);
    defs.Complete = defs.Failure.empty();
    return defs;
}

void LeaveOutLinkedTables(std::vector<TTableDefinitions>& tables, bool portuguese)
{
    std::unordered_map<std::string, std::size_t> byName;
    // emplace keeps the first entry when two tables have the same upper-case file name.
    for (std::size_t i = 0; i < tables.size(); ++i)
        byName.emplace(UpperFileName(tables[i].Table), i);
    // Repeats until a pass changes nothing, because leaving out one table can affect one already
    // passed. With A linked to B, B to C, and C incomplete, the first pass drops B, the second
    // drops A and the third ends the loop. Complete only goes from true to false here, so it must
    // end.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto& defs : tables) {
            if (!defs.Complete)
                continue;
            for (const auto& rule : defs.Rules) {
                const auto other = byName.find(UpperFileName(FieldText(rule.szTblName)));
                // A rule that names a table outside the list does not count against this one. Nor
                // does a rule that points to its own table, which is still complete at this point.
                if (other == byName.end() || tables[other->second].Complete)
                    continue;
                defs.Complete = false;
                defs.Failure = LinkedToLeftOutText(portuguese, FieldText(rule.szRintName), tables[other->second].Table);
                changed = true;
                break;
            }
        }
    }
}

}  // namespace tavirexo

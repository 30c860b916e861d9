// The database layer: session, tables and index definitions over the engine calls.
#include "platform/dbengine/DBTables.h"

#include "platform/dbengine/Engine.h"
#include "platform/rtl/Exceptions.h"

#include <utility>

namespace dbengine {

namespace {

// Engine result codes become exceptions here: check throws EDatabaseError with the message of the
// engine that returned the code. The session methods look up the current engine on each call,
// while a TTable keeps the engine it was constructed with. The table's names and exclusive flag
// change only while it is closed; Open then obtains the cursor that Update reads through and Close
// gives back.
void check(Engine& engine, DBIResult result)
{
    if (result != DBIERR_NONE)
        throw rtl::EDatabaseError(engine.ErrorMessage(result), result);
}

}  // namespace

void TSession::GetAliasNames(std::vector<std::string>& names) const
{
    Engine& engine = CurrentEngine();
    std::vector<std::string> result;
    // Filled in a local first, so a failing call leaves the caller's vector as it was.
    check(engine, engine.GetAliasNames(result));
    names = std::move(result);
}

void TSession::GetAliasParams(const std::string& alias, std::vector<std::string>& params) const
{
    Engine& engine = CurrentEngine();
    std::vector<std::string> result;
    check(engine, engine.GetAliasParams(alias, result));
    params = std::move(result);
}

std::uint64_t TSession::AliasesVersion() const { return CurrentEngine().AliasesVersion(); }

std::shared_ptr<const AliasNames> TSession::AliasNameList(std::uint64_t& version) const
{
    Engine& engine = CurrentEngine();
    std::shared_ptr<const AliasNames> names;
    check(engine, engine.GetAliasNameList(names, version));
    return names;
}

TSession& Session()
{
    static TSession session;
    return session;
}

void TIndexDefs::Update()
{
    if (!table_.Active())
        throw rtl::EDatabaseError("Cannot perform this operation on a closed dataset");
    std::vector<IndexDesc> descs;
    // Throws before items_ is cleared, so a failed read keeps the previous definitions.
    check(table_.engine_, table_.engine_.GetIndexDescs(table_.cursor_, descs));
    items_.clear();
    for (auto& desc : descs)
        items_.emplace_back(std::move(desc));
}

const TIndexDef& TIndexDefs::Items(int i) const
{
    if (i < 0 || i >= Count())
        throw rtl::EListError("List index out of bounds (" + std::to_string(i) + ")");
    return items_[static_cast<std::size_t>(i)];
}

// Only a reference is kept, so the engine must outlive the table.
TTable::TTable(Engine* engine) : engine_(engine ? *engine : CurrentEngine()) {}

TTable::~TTable()
{
    // The result is dropped because an exception leaving a destructor would end the program.
    if (Active())
        engine_.CloseCursor(std::exchange(cursor_, hDBICur::Null));
}

namespace {

void requireClosed(const TTable& table)
{
    if (table.Active())
        throw rtl::EDatabaseError("Cannot perform this operation on an open dataset");
}

}  // namespace

void TTable::SetDatabaseName(const std::string& name)
{
    requireClosed(*this);
    databaseName_ = name;
}

void TTable::SetTableName(const std::string& name)
{
    requireClosed(*this);
    tableName_ = name;
}

void TTable::SetExclusive(bool exclusive)
{
    requireClosed(*this);
    exclusive_ = exclusive;
}

void TTable::Open()
{
    if (Active())
        return;
    if (tableName_.empty())
        throw rtl::EDatabaseError("Missing TableName property");
    hDBICur cursor = hDBICur::Null;
    check(engine_, engine_.OpenTable(databaseName_, tableName_, exclusive_, cursor));
    // Set only after check passes, so a failed open leaves the table closed.
    cursor_ = cursor;
}

void TTable::Close()
{
    if (!Active())
        return;
    // Cleared before check can throw, so the table counts as closed even on failure and the
    // destructor does not close the cursor again.
    hDBICur cursor = std::exchange(cursor_, hDBICur::Null);
    indexDefs_.items_.clear();
    check(engine_, engine_.CloseCursor(cursor));
}

}  // namespace dbengine

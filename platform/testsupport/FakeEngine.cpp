// The in-memory engine for tests.
#include "platform/testsupport/FakeEngine.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace dbengine {

namespace {

// Answers engine calls from tables, aliases and a version kept in memory. Each DBIResult call
// first passes through State::enter, which counts it and may return an injected failure before any
// output is written; only then is the stored data consulted. Errors go through State::fail, which
// remembers the code and text that ErrorMessage later hands out. A cursor is a number mapped to a
// table key, so OpenTable must come before the descriptor calls, and these look the table up
// afresh each time. The two builders at the end make zero-filled descriptors for fixtures.
std::string lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can give for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string tableKey(const std::string& directory, const std::string& fileName)
{
    // Different spellings of one directory must give one key: "/Data/x/../" becomes "/Data/",
    // loses its slash, and with "ORDERS.DB" yields "/data/orders.db". The work is purely textual,
    // so the directory need not exist.
    std::string dir = std::filesystem::path(directory).lexically_normal().string();
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return lower(dir) + "/" + lower(fileName);
}

void copyName(char* target, std::size_t size, const std::string& source)
{
    std::memset(target, 0, size);
    // At most size - 1 bytes are copied, so the last zero from the memset always ends the name.
    // size must be at least 1, or the subtraction wraps round.
    std::memcpy(target, source.data(), std::min(size - 1, source.size()));
}

void copyValue(DBIVCHK& target, const std::vector<std::uint8_t>& source)
{
    // target is a reference to the whole array type, so sizeof gives its full size. Unlike
    // copyName, no byte is kept for a terminator, as values are raw bytes.
    std::memset(target, 0, sizeof target);
    if (!source.empty())  // an empty vector's data() may be null
        std::memcpy(target, source.data(), std::min(sizeof target, source.size()));
}

}  // namespace

struct FakeEngine::State {
    struct Cursor {
        std::string key;
        std::string fileName;
        bool exclusive;
    };
    std::map<std::string, FakeTable> tables;
    // A vector rather than a map keeps the order in which aliases were added; of two with the same
    // name, GetAliasParams finds the first.
    std::vector<std::pair<std::string, std::vector<std::string>>> aliases;
    std::map<std::uintptr_t, Cursor> cursors;
    // Starts at 1 and only grows, so 0 is never handed out and a closed handle is not reused for a
    // later cursor.
    std::uintptr_t nextHandle = 1;
    std::vector<FakeFailure> failures;
    std::map<FakeCall, int> calls;
    EngineVersionInfo version{};
    DBIResult lastCode = DBIERR_NONE;
    std::string lastMessage;

    // Counts the call and answers an injected failure for it, or DBIERR_NONE.
    DBIResult enter(FakeCall call, const std::string& table)
    {
        ++calls[call];
        for (auto it = failures.begin(); it != failures.end(); ++it) {
            if (it->Call != call || (!it->Table.empty() && lower(it->Table) != lower(table)))
                continue;
            // Occurrence counts down in place: with 3, two matching calls pass (3 to 2, 2 to 1)
            // and the third reaches 0 and fails. Always is tested first, so such an entry ignores
            // Occurrence. Entries are tried in the order injected, and one that fires returns at
            // once, leaving later entries' counts untouched.
            if (!it->Always && --it->Occurrence > 0)
                continue;
            DBIResult code = it->Code;
            std::string message = it->Message;
            // A one-time failure is used up here. Code and message were copied above because erase
            // invalidates the iterator; the return that follows keeps the loop from using it
            // again.
            if (!it->Always)
                failures.erase(it);
            return fail(code,
                        message.empty() ? DbiErrorText(code) + (table.empty() ? "" : "\nTable: " + table) : message);
        }
        return DBIERR_NONE;
    }

    DBIResult fail(DBIResult code, std::string message)
    {
        // Returns the code it was given, so a caller can record and return an error in one
        // statement.
        lastCode = code;
        lastMessage = std::move(message);
        return code;
    }

    const Cursor* cursor(hDBICur handle) const
    {
        // The pointer refers into the map and is valid until that cursor is erased; null means the
        // handle is not open.
        auto it = cursors.find(static_cast<std::uintptr_t>(handle));
        return it == cursors.end() ? nullptr : &it->second;
    }
};

FakeEngine::FakeEngine() : state_(std::make_unique<State>()) { SetSysVersion(500, 1998, 6, 9); }

FakeEngine::~FakeEngine() = default;

void FakeEngine::AddTable(const std::string& directory, const std::string& fileName, FakeTable table)
{
    // Adding the same table again replaces it, and cursors already open see the new content
    // because they hold only the key.
    state_->tables[tableKey(directory, fileName)] = std::move(table);
}

void FakeEngine::AddAlias(const std::string& name, std::vector<std::string> params)
{
    state_->aliases.emplace_back(name, std::move(params));
}

void FakeEngine::SetSysVersion(std::uint16_t version, int year, int month, int day)
{
    // Clears the whole structure first, so fields not set here are zero.
    state_->version = {};
    state_->version.Version = version;
    state_->version.BuildDate = EncodeEngineDate(year, month, day);
}

void FakeEngine::InjectFailure(FakeFailure failure) { state_->failures.push_back(std::move(failure)); }
void FakeEngine::ClearFailures() { state_->failures.clear(); }

int FakeEngine::CallCount(FakeCall call) const
{
    auto it = state_->calls.find(call);
    return it == state_->calls.end() ? 0 : it->second;
}

int FakeEngine::OpenCursorCount() const { return static_cast<int>(state_->cursors.size()); }

DBIResult FakeEngine::Init() { return state_->enter(FakeCall::Init, ""); }
DBIResult FakeEngine::Exit() { return state_->enter(FakeCall::Exit, ""); }

DBIResult FakeEngine::ReadSysVersion(EngineVersionInfo& info)
{
    // A non-zero result is an error, so DBIERR_NONE falls through to the normal path.
    if (DBIResult r = state_->enter(FakeCall::ReadSysVersion, ""))
        return r;
    info = state_->version;
    return DBIERR_NONE;
}

DBIResult FakeEngine::DecodeEngineDate(DBIDATE date, std::uint16_t& month, std::uint16_t& day, std::int16_t& year)
{
    if (DBIResult r = state_->enter(FakeCall::DecodeEngineDate, ""))
        return r;
    int y, m, d;
    if (!SplitEngineDate(date, y, m, d))
        return state_->fail(DBIERR_INVALIDPARAM, DbiErrorText(DBIERR_INVALIDPARAM));
    month = static_cast<std::uint16_t>(m);
    day = static_cast<std::uint16_t>(d);
    year = static_cast<std::int16_t>(y);
    return DBIERR_NONE;
}

DBIResult FakeEngine::GetAliasNames(std::vector<std::string>& names)
{
    if (DBIResult r = state_->enter(FakeCall::GetAliasNames, ""))
        return r;
    names.clear();
    for (const auto& alias : state_->aliases)
        names.push_back(alias.first);
    return DBIERR_NONE;
}

DBIResult FakeEngine::GetAliasParams(const std::string& alias, std::vector<std::string>& params)
{
    if (DBIResult r = state_->enter(FakeCall::GetAliasParams, ""))
        return r;
    for (const auto& [name, values] : state_->aliases) {
        if (lower(name) == lower(alias)) {
            params = values;
            return DBIERR_NONE;
        }
    }
    return state_->fail(DBIERR_UNKNOWNDB, DbiErrorText(DBIERR_UNKNOWNDB) + "\nAlias: " + alias);
}

DBIResult FakeEngine::OpenTable(const std::string& databaseName, const std::string& tableName, bool exclusive,
                                hDBICur& cursor)
{
    // Injected failures match the bare table name as passed, without its directory, and fire even
    // if no such table was added.
    if (DBIResult r = state_->enter(FakeCall::OpenTable, tableName))
        return r;
    const std::string key = tableKey(databaseName, tableName);
    const std::string path = (std::filesystem::path(databaseName) / tableName).string();
    if (!state_->tables.count(key))
        return state_->fail(DBIERR_NOSUCHTABLE, DbiErrorText(DBIERR_NOSUCHTABLE) + "\nTable: " + path);
    for (const auto& [handle, open] : state_->cursors) {
        // Two shared opens of one table can coexist; if either side is exclusive, the second open
        // is refused.
        if (open.key == key && (exclusive || open.exclusive))
            return state_->fail(DBIERR_FILEBUSY, DbiErrorText(DBIERR_FILEBUSY) + "\nTable: " + path);
    }
    const std::uintptr_t handle = state_->nextHandle++;
    state_->cursors[handle] = {key, tableName, exclusive};
    cursor = static_cast<hDBICur>(handle);
    return DBIERR_NONE;
}

DBIResult FakeEngine::CloseCursor(hDBICur cursor)
{
    // Looked up before enter so that a failure limited to one table can match by file name. An
    // unknown handle passes an empty name, which only failures without a table match.
    const auto* open = state_->cursor(cursor);
    // An injected failure returns before the erase, so the cursor stays open and still counts in
    // OpenCursorCount.
    if (DBIResult r = state_->enter(FakeCall::CloseCursor, open ? open->fileName : ""))
        return r;
    if (!state_->cursors.erase(static_cast<std::uintptr_t>(cursor)))
        return state_->fail(DBIERR_INVALIDHNDL, DbiErrorText(DBIERR_INVALIDHNDL));
    return DBIERR_NONE;
}

DBIResult FakeEngine::GetIndexDescs(hDBICur cursor, std::vector<IndexDesc>& indexes)
{
    const auto* open = state_->cursor(cursor);
    if (DBIResult r = state_->enter(FakeCall::GetIndexDescs, open ? open->fileName : ""))
        return r;
    if (!open)
        return state_->fail(DBIERR_INVALIDHNDL, DbiErrorText(DBIERR_INVALIDHNDL));
    // at() finds the key because OpenTable checked it and tables are never removed.
    indexes = state_->tables.at(open->key).Indexes;
    return DBIERR_NONE;
}

DBIResult FakeEngine::GetCursorProps(hDBICur cursor, CURProps& props)
{
    const auto* open = state_->cursor(cursor);
    if (DBIResult r = state_->enter(FakeCall::GetCursorProps, open ? open->fileName : ""))
        return r;
    if (!open)
        return state_->fail(DBIERR_INVALIDHNDL, DbiErrorText(DBIERR_INVALIDHNDL));
    const FakeTable& table = state_->tables.at(open->key);
    props = {};
    props.ValCheckCount = static_cast<std::uint16_t>(table.ValChecks.size());
    props.RefIntCount = static_cast<std::uint16_t>(table.RefInts.size());
    return DBIERR_NONE;
}

DBIResult FakeEngine::ReadRIntDesc(hDBICur cursor, std::uint16_t seqNo, RINTDesc& desc)
{
    const auto* open = state_->cursor(cursor);
    if (DBIResult r = state_->enter(FakeCall::ReadRIntDesc, open ? open->fileName : ""))
        return r;
    if (!open)
        return state_->fail(DBIERR_INVALIDHNDL, DbiErrorText(DBIERR_INVALIDHNDL));
    const auto& list = state_->tables.at(open->key).RefInts;
    // Sequence numbers start at 1: with two entries, 1 and 2 read indexes 0 and 1, while 0 and 3
    // are refused. An empty list refuses every number.
    if (seqNo < 1 || seqNo > list.size())
        return state_->fail(DBIERR_OUTOFRANGE, DbiErrorText(DBIERR_OUTOFRANGE));
    desc = list[seqNo - 1u];
    return DBIERR_NONE;
}

DBIResult FakeEngine::ReadVChkDesc(hDBICur cursor, std::uint16_t seqNo, VCHKDesc& desc)
{
    const auto* open = state_->cursor(cursor);
    if (DBIResult r = state_->enter(FakeCall::ReadVChkDesc, open ? open->fileName : ""))
        return r;
    if (!open)
        return state_->fail(DBIERR_INVALIDHNDL, DbiErrorText(DBIERR_INVALIDHNDL));
    const auto& list = state_->tables.at(open->key).ValChecks;
    if (seqNo < 1 || seqNo > list.size())
        return state_->fail(DBIERR_OUTOFRANGE, DbiErrorText(DBIERR_OUTOFRANGE));
    desc = list[seqNo - 1u];
    return DBIERR_NONE;
}

DBIResult FakeEngine::GetObjFromObj(hDBIObj object, DBIOBJType type, hDBIObj& result)
{
    const auto* open = state_->cursor(object);
    if (DBIResult r = state_->enter(FakeCall::GetObjFromObj, open ? open->fileName : ""))
        return r;
    if (!open)
        return state_->fail(DBIERR_INVALIDHNDL, DbiErrorText(DBIERR_INVALIDHNDL));
    // Asking a cursor for its cursor gives back the same handle; nothing new is opened, so there
    // is nothing extra to close.
    if (type == objCURSOR) {
        result = object;
        return DBIERR_NONE;
    }
    if (type != objDATABASE)
        return state_->fail(DBIERR_INVALIDPARAM, DbiErrorText(DBIERR_INVALIDPARAM));
    // One database object per directory; a fixed number above any cursor is enough for callers.
    result = static_cast<hDBIObj>(std::uintptr_t{1} << 40);
    return DBIERR_NONE;
}

std::string FakeEngine::ErrorMessage(DBIResult code) const
{
    // Successful calls do not reset the last code, so the detailed text stays available until
    // another failure replaces it. Any other code gets the generic text.
    return code == state_->lastCode ? state_->lastMessage : DbiErrorText(code);
}

RINTDesc MakeRIntDesc(std::uint16_t number, const std::string& name, RINTType type, const std::string& otherTable,
                      RINTQual updateRule, std::initializer_list<std::uint16_t> thisFields,
                      std::initializer_list<std::uint16_t> otherFields)
{
    RINTDesc desc{};
    desc.iRintNum = number;
    copyName(desc.szRintName, sizeof desc.szRintName, name);
    desc.eType = type;
    copyName(desc.szTblName, sizeof desc.szTblName, otherTable);
    desc.eModOp = updateRule;
    desc.eDelOp = rintRESTRICT;
    // The field lists are paired by position, so the shorter one sets the count, capped at 16: {2,
    // 3} with {1} gives one pair, 2 and 1.
    std::size_t count = std::min<std::size_t>({thisFields.size(), otherFields.size(), 16});
    desc.iFldCount = static_cast<std::uint16_t>(count);
    std::size_t i = 0;
    for (auto it = thisFields.begin(); i < count; ++it, ++i)
        desc.aiThisTabFld[i] = *it;
    i = 0;
    for (auto it = otherFields.begin(); i < count; ++it, ++i)
        desc.aiOthTabFld[i] = *it;
    return desc;
}

VCHKDesc MakeVChkDesc(std::uint16_t fieldNumber, bool required, std::vector<std::uint8_t> minValue,
                      std::vector<std::uint8_t> maxValue, std::vector<std::uint8_t> defaultValue,
                      const std::string& picture)
{
    VCHKDesc desc{};
    desc.iFldNum = fieldNumber;
    desc.bRequired = required;
    // Presence follows from the vector's length, not its content: a single zero byte counts as a
    // value, although the buffer then looks the same as for an absent one.
    desc.bHasMinVal = !minValue.empty();
    desc.bHasMaxVal = !maxValue.empty();
    desc.bHasDefVal = !defaultValue.empty();
    copyValue(desc.aMinVal, minValue);
    copyValue(desc.aMaxVal, maxValue);
    copyValue(desc.aDefVal, defaultValue);
    copyName(desc.szPict, sizeof desc.szPict, picture);
    return desc;
}

}  // namespace dbengine

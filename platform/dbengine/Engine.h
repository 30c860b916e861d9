// The abstract database engine, the process's current engine, and the engine calls by their names.
//
// Stands in for the engine library's entry points (DbiGetCursorProps, ReadRIntDesc, ...). Two
// engines implement it: ParadoxEngine reads real Paradox files, FakeEngine (in the tests' support
// library, never in a program) serves in-memory tables to tests. The free functions below and the
// database layer (DBTables.h) talk to the current engine, a ParadoxEngine unless a test installs
// another (ScopedEngine).
#pragma once

#include "platform/dbengine/DbiTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace dbengine {

class AliasNames;

class Engine {
public:
    virtual ~Engine();

    // Client lifetime. Calls work without DbiInit; Init/Exit exist for the callers that use them.
    virtual DBIResult Init() = 0;
    virtual DBIResult Exit() = 0;
    virtual DBIResult ReadSysVersion(EngineVersionInfo& info) = 0;
    virtual DBIResult DecodeEngineDate(DBIDATE date, std::uint16_t& month, std::uint16_t& day, std::int16_t& year) = 0;

    // Aliases: names in the configuration's order; parameters as "NAME=value" lines, the PATH first.
    virtual DBIResult GetAliasNames(std::vector<std::string>& names) = 0;
    virtual DBIResult GetAliasParams(const std::string& alias, std::vector<std::string>& params) = 0;
    // A number that changes whenever the aliases may have changed since it was given, so a
    // caller need not read 100 000 names again to learn that they did not; 0: read them.
    virtual std::uint64_t AliasesVersion() { return 0; }
    // The names as GetAliasNames gives them, shared read-only, and the AliasesVersion they are of.
    virtual DBIResult GetAliasNameList(std::shared_ptr<const AliasNames>& names, std::uint64_t& version);

    // Tables. databaseName is a directory; tableName a file name such as ORDERS.DB.
    virtual DBIResult OpenTable(const std::string& databaseName, const std::string& tableName, bool exclusive,
                                hDBICur& cursor) = 0;
    virtual DBIResult CloseCursor(hDBICur cursor) = 0;
    virtual DBIResult GetIndexDescs(hDBICur cursor, std::vector<IndexDesc>& indexes) = 0;
    virtual DBIResult GetCursorProps(hDBICur cursor, CURProps& props) = 0;
    virtual DBIResult ReadRIntDesc(hDBICur cursor, std::uint16_t seqNo, RINTDesc& desc) = 0;
    virtual DBIResult ReadVChkDesc(hDBICur cursor, std::uint16_t seqNo, VCHKDesc& desc) = 0;
    virtual DBIResult GetObjFromObj(hDBIObj object, DBIOBJType type, hDBIObj& result) = 0;

    // The full message of the last failure with this code ("Table is busy.\nTable: /x/ORDERS.DB"),
    // or the generic text when the engine has no context for it.
    virtual std::string ErrorMessage(DBIResult code) const = 0;
};

// The engine the calls below and the database layer use.
Engine& CurrentEngine();

// Installs another engine for the scope's lifetime (tests); nests.
class ScopedEngine {
public:
    explicit ScopedEngine(std::shared_ptr<Engine> engine);
    ~ScopedEngine();
    ScopedEngine(const ScopedEngine&) = delete;
    ScopedEngine& operator=(const ScopedEngine&) = delete;

private:
    std::shared_ptr<Engine> previous_;
};

// The engine calls. None raises: each returns its result code.
DBIResult DbiInit(const void* environment = nullptr);
DBIResult DbiExit();
DBIResult DbiGetCursorProps(hDBICur cursor, CURProps& props);
DBIResult ReadRIntDesc(hDBICur cursor, std::uint16_t seqNo, RINTDesc& desc);
DBIResult ReadVChkDesc(hDBICur cursor, std::uint16_t seqNo, VCHKDesc& desc);
DBIResult DbiGetObjFromObj(hDBIObj object, DBIOBJType type, hDBIObj& result);
DBIResult ReadSysVersion(EngineVersionInfo& info);
DBIResult DecodeEngineDate(DBIDATE date, std::uint16_t& month, std::uint16_t& day, std::int16_t& year);

// Raises rtl::EDatabaseError (code and the current engine's message) when result is not 0.
void Check(DBIResult result);

// Day numbers of engine dates (1 = 0001-01-01); both engines encode build dates this way.
DBIDATE EncodeEngineDate(int year, int month, int day);
bool SplitEngineDate(DBIDATE date, int& year, int& month, int& day);

}  // namespace dbengine

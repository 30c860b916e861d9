// The class library's database layer over the engine: the session's aliases, tables and index definitions.
//
// Stands in for Session (GetAliasNames, GetAliasParams), TTable and TIndexDefs. Every failure is
// raised as rtl::EDatabaseError with the engine's message. A TTable talks to the engine current
// when it was created, unless given one.
#pragma once

#include "platform/dbengine/DbiTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dbengine {

class AliasNames;
class Engine;

// The process's database session.
class TSession {
public:
    // Fills names with the alias names (cleared first).
    void GetAliasNames(std::vector<std::string>& names) const;
    // Fills params with the alias's "NAME=value" lines (cleared first); a standard alias's PATH comes first.
    void GetAliasParams(const std::string& alias, std::vector<std::string>& params) const;
    // The engine's AliasesVersion: equal non-zero numbers, equal aliases.
    std::uint64_t AliasesVersion() const;
    // The alias names, shared read-only, and the AliasesVersion they are of.
    std::shared_ptr<const AliasNames> AliasNameList(std::uint64_t& version) const;
};

// The session, bound to the current engine.
TSession& Session();

class TIndexDef {
public:
    explicit TIndexDef(IndexDesc desc) : desc_(std::move(desc)) {}
    const std::string& Name() const { return desc_.Name; }
    const std::string& Fields() const { return desc_.Fields; }
    TIndexOptions Options() const { return desc_.Options; }

private:
    IndexDesc desc_;
};

class TTable;

// The index definitions of a table, read by Update: primary first, then the secondary indexes.
class TIndexDefs {
public:
    void Update();  // reads them from the open table; raises when the table is closed
    int Count() const { return static_cast<int>(items_.size()); }
    const TIndexDef& Items(int i) const;  // raises rtl::EListError when out of range
    const TIndexDef& operator[](int i) const { return Items(i); }

private:
    friend class TTable;
    explicit TIndexDefs(TTable& table) : table_(table) {}
    TTable& table_;
    std::vector<TIndexDef> items_;
};

class TTable {
public:
    explicit TTable(Engine* engine = nullptr);  // nullptr: the current engine
    ~TTable();                                  // closes the table; never throws
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& name);  // a directory; raises while open
    const std::string& TableName() const { return tableName_; }
    void SetTableName(const std::string& name);  // e.g. ORDERS.DB; raises while open
    bool Exclusive() const { return exclusive_; }
    void SetExclusive(bool exclusive);  // raises while open

    void Open();   // raises EDatabaseError: missing, encrypted, damaged or busy table
    void Close();  // no-op when closed
    bool Active() const { return cursor_ != hDBICur::Null; }
    hDBICur Handle() const { return cursor_; }  // the engine cursor; Null when closed

    TIndexDefs& IndexDefs() { return indexDefs_; }

private:
    friend class TIndexDefs;
    Engine& engine_;
    std::string databaseName_;
    std::string tableName_;
    bool exclusive_ = false;
    hDBICur cursor_ = hDBICur::Null;
    TIndexDefs indexDefs_{*this};
};

}  // namespace dbengine

// An in-memory engine for tests of the engine's callers: tables, descriptors, aliases and injected failures.
//
//     auto fake = std::make_shared<dbengine::FakeEngine>();
//     dbengine::FakeTable orders;
//     orders.Indexes = {{"", "ORDERNO", dbengine::ixPrimary | dbengine::ixUnique}};
//     orders.RefInts = {dbengine::MakeRIntDesc(1, "rule", dbengine::rintDEPENDENT, "CUSTOMER.DB",
//                                              dbengine::rintCASCADE, {2}, {1})};
//     fake->AddTable("/data", "ORDERS.DB", orders);
//     fake->AddAlias("DBDEMOS", {"PATH=/data", "DEFAULT DRIVER=PARADOX"});
//     fake->InjectFailure({dbengine::FakeCall::ReadVChkDesc, dbengine::DBIERR_OUTOFRANGE});
//     dbengine::ScopedEngine use(fake);   // TTable, Session() and the Dbi calls now use it
//
// Tables are found by directory and file name ignoring case, like the real engine. An exclusive
// open conflicts with any other open of the same table (DBIERR_FILEBUSY), as the real one does.
#pragma once

#include "platform/dbengine/Engine.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace dbengine {

struct FakeTable {
    std::vector<IndexDesc> Indexes;
    std::vector<RINTDesc> RefInts;  // returned in order for sequence numbers 1..n
    std::vector<VCHKDesc> ValChecks;
};

// The calls a failure can be injected into.
enum class FakeCall {
    Init,
    Exit,
    ReadSysVersion,
    DecodeEngineDate,
    GetAliasNames,
    GetAliasParams,
    OpenTable,
    CloseCursor,
    GetIndexDescs,
    GetCursorProps,
    ReadRIntDesc,
    ReadVChkDesc,
    GetObjFromObj,
};

struct FakeFailure {
    FakeCall Call;
    DBIResult Code;
    std::string Table{};    // only calls about this table (file name, any case); empty: any
    int Occurrence = 1;     // fail the n-th matching call (1 = the next one) ...
    bool Always = false;    // ... or every matching call from then on
    std::string Message{};  // message for Check; empty: "<generic text>\nTable: <table>"
};

class FakeEngine : public Engine {
public:
    FakeEngine();
    ~FakeEngine() override;

    void AddTable(const std::string& directory, const std::string& fileName, FakeTable table);
    void AddAlias(const std::string& name, std::vector<std::string> params);
    void SetSysVersion(std::uint16_t version, int year, int month, int day);
    void InjectFailure(FakeFailure failure);
    void ClearFailures();

    // How often a call was made (including failed ones), and how many cursors are open now.
    int CallCount(FakeCall call) const;
    int OpenCursorCount() const;

    DBIResult Init() override;
    DBIResult Exit() override;
    DBIResult ReadSysVersion(EngineVersionInfo& info) override;
    DBIResult DecodeEngineDate(DBIDATE date, std::uint16_t& month, std::uint16_t& day, std::int16_t& year) override;
    DBIResult GetAliasNames(std::vector<std::string>& names) override;
    DBIResult GetAliasParams(const std::string& alias, std::vector<std::string>& params) override;
    DBIResult OpenTable(const std::string& databaseName, const std::string& tableName, bool exclusive,
                        hDBICur& cursor) override;
    DBIResult CloseCursor(hDBICur cursor) override;
    DBIResult GetIndexDescs(hDBICur cursor, std::vector<IndexDesc>& indexes) override;
    DBIResult GetCursorProps(hDBICur cursor, CURProps& props) override;
    DBIResult ReadRIntDesc(hDBICur cursor, std::uint16_t seqNo, RINTDesc& desc) override;
    DBIResult ReadVChkDesc(hDBICur cursor, std::uint16_t seqNo, VCHKDesc& desc) override;
    DBIResult GetObjFromObj(hDBIObj object, DBIOBJType type, hDBIObj& result) override;
    std::string ErrorMessage(DBIResult code) const override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Descriptor builders for fixtures (names are cut to fit their fields).
RINTDesc MakeRIntDesc(std::uint16_t number, const std::string& name, RINTType type, const std::string& otherTable,
                      RINTQual updateRule, std::initializer_list<std::uint16_t> thisFields,
                      std::initializer_list<std::uint16_t> otherFields);
// Check values are given in their logical bytes (see DbiTypes.h); empty means "not present".
VCHKDesc MakeVChkDesc(std::uint16_t fieldNumber, bool required, std::vector<std::uint8_t> minValue,
                      std::vector<std::uint8_t> maxValue, std::vector<std::uint8_t> defaultValue,
                      const std::string& picture);

}  // namespace dbengine

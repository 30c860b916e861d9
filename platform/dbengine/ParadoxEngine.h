// The engine over real Paradox files: table metadata, indexes, validity checks and referential integrity.
//
// Replaces the Borland Database Engine's Paradox driver for what callers read: it opens a .DB file,
// reads its header and its companions (.PX, .Xnn/.XGn, .VAL) found without regard to case, and
// answers the engine calls from them. It reads metadata only: no records, no passwords (an
// encrypted table cannot be opened), no writes. Opening locks the .DB with an advisory lock
// (exclusive or shared), which only other users of this engine see, not Windows programs on a share.
// Aliases come from an INI file: $TAVIREXO_ALIASES if set, else ~/.config/tavirexo/aliases.ini.
#pragma once

#include "platform/dbengine/Engine.h"

#include <filesystem>
#include <memory>

namespace dbengine {

class AliasFile;
namespace paradox {
class Folder;
}

class ParadoxEngine : public Engine {
public:
    ParadoxEngine();  // aliases from DefaultAliasFile()
    explicit ParadoxEngine(std::filesystem::path aliasFile);
    ~ParadoxEngine() override;

    // $TAVIREXO_ALIASES, else $HOME/.config/tavirexo/aliases.ini.
    static std::filesystem::path DefaultAliasFile();

    // This engine's version (Version 100 times the version, BuildDate an engine date).
    static constexpr std::uint16_t kVersion = 100;

    DBIResult Init() override;
    DBIResult Exit() override;
    DBIResult ReadSysVersion(EngineVersionInfo& info) override;
    DBIResult DecodeEngineDate(DBIDATE date, std::uint16_t& month, std::uint16_t& day, std::int16_t& year) override;
    DBIResult GetAliasNames(std::vector<std::string>& names) override;
    DBIResult GetAliasNameList(std::shared_ptr<const AliasNames>& names, std::uint64_t& version) override;
    DBIResult GetAliasParams(const std::string& alias, std::vector<std::string>& params) override;
    std::uint64_t AliasesVersion() override;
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
    DBIResult LoadAliases(std::shared_ptr<const AliasFile>& aliases);
    std::shared_ptr<const paradox::Folder> ListFolder(const std::filesystem::path& folder);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace dbengine

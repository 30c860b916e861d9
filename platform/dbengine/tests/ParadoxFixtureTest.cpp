// The fixture builder's tables read back through the database engine's Paradox reader.
#include "platform/dbengine/ParadoxFixture.h"

#include "platform/dbengine/DbEngine.h"
#include "platform/rtl/Exceptions.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace paradoxfixture;

namespace {

// Checks the fixture builder against the engine's reader, so tests that build tables with it can
// rely on both agreeing. The first two tests write the sample tables to a temporary folder, open
// them through the engine and compare indexes, rules and validity checks with the values expected.
// The third cuts a built table short and expects opening to fail, and the last gives the builder
// contradictory definitions that it must reject itself. A row holds one index definition in plain
// values, which stay usable after the table is gone.
struct IndexRow {
    std::string name, fields;
    unsigned options;
};

std::vector<IndexRow> indexesOf(const std::filesystem::path& folder, const std::string& table)
{
    dbengine::TTable t;
    t.SetDatabaseName(folder.string());
    t.SetTableName(table);
    t.Open();
    // The definitions are read from the files by this call, so it has to come after opening and
    // before the count is used.
    t.IndexDefs().Update();
    std::vector<IndexRow> rows;
    for (int i = 0; i < t.IndexDefs().Count(); ++i) {
        const auto& def = t.IndexDefs().Items(i);
        rows.push_back({def.Name(), def.Fields(), static_cast<unsigned>(def.Options())});
    }
    return rows;
}

// A copy of a member of a packed engine record (gtest binds references, which packing misaligns).
template <class T>
T value(T v)
{
    return v;
}

}  // namespace

TEST(ParadoxFixture, SampleIndexesReadBackAsWritten)
{
    testsupport::TempDir dir;
    WriteSamples(dir.path());
    using namespace dbengine;
    struct Case {
        std::string table;
        std::vector<IndexRow> expected;
    };
    const Case cases[] = {
        {"CLIENTES.DB",
         {{"", "CODIGO", ixPrimary | ixUnique}, {"NOME", "NOME", ixCaseInsensitive}, {"CIDADE", "CIDADE", 0}}},
        {"PRODUTOS.DB", {{"", "CODIGO", ixPrimary | ixUnique}, {"DESCRICAO", "DESCRICAO", ixCaseInsensitive}}},
        {"PEDIDOS.DB",
         {{"", "NUMERO", ixPrimary | ixUnique}, {"CLIENTE", "CLIENTE", 0}, {"DATA", "DATA", ixDescending}}},
        {"ITENS.DB", {{"", "PEDIDO;ITEM", ixPrimary | ixUnique}, {"PRODUTO", "PRODUTO", 0}}},
        {"NOTAS.DB", {}},  // the file is notas.db: found without regard to case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const auto rows = indexesOf(dir.path(), c.table);
        // Stops this test if the counts differ, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(rows.size(), c.expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, c.expected[i].name);
            EXPECT_EQ(rows[i].fields, c.expected[i].fields);
            EXPECT_EQ(rows[i].options, c.expected[i].options);
        }
    }
}

TEST(ParadoxFixture, ChecksAndRulesReadBackAsWritten)
{
    testsupport::TempDir dir;
    WriteSamples(dir.path());
    using namespace dbengine;
    TTable itens;
    itens.SetDatabaseName(dir.path().string());
    itens.SetTableName("ITENS.DB");
    itens.Open();
    CURProps props{};
    ASSERT_EQ(DbiGetCursorProps(itens.Handle(), props), DBIERR_NONE);
    EXPECT_EQ(value(props.RefIntCount), 2);
    EXPECT_EQ(value(props.ValCheckCount), 1);

    // Rules and checks are numbered from 1. The same record is filled again for the second rule,
    // so what is expected of the first must be tested before that.
    RINTDesc rule{};
    ASSERT_EQ(ReadRIntDesc(itens.Handle(), 1, rule), DBIERR_NONE);
    EXPECT_STREQ(rule.szRintName, "ItemPedido");
    EXPECT_EQ(value(rule.eType), rintDEPENDENT);
    EXPECT_STREQ(rule.szTblName, "PEDIDOS.DB");
    EXPECT_EQ(value(rule.eModOp), rintCASCADE);
    EXPECT_EQ(value(rule.iFldCount), 1);
    // The rule links field 1 of ITENS to field 1 of PEDIDOS. Both numbers count from 1, while the
    // arrays that hold them start at 0.
    EXPECT_EQ(value(rule.aiThisTabFld[0]), 1);
    EXPECT_EQ(value(rule.aiOthTabFld[0]), 1);
    ASSERT_EQ(ReadRIntDesc(itens.Handle(), 2, rule), DBIERR_NONE);
    EXPECT_STREQ(rule.szRintName, "ItemProduto");
    EXPECT_EQ(value(rule.eModOp), rintRESTRICT);
    EXPECT_EQ(value(rule.aiThisTabFld[0]), 3);

    VCHKDesc check{};
    ASSERT_EQ(ReadVChkDesc(itens.Handle(), 1, check), DBIERR_NONE);
    EXPECT_EQ(value(check.iFldNum), 4);
    EXPECT_TRUE(value(check.bRequired));
    EXPECT_TRUE(value(check.bHasMinVal));
    EXPECT_FALSE(value(check.bHasMaxVal));
    // The minimum is kept as raw bytes in the form of the field's type, here a two-byte integer.
    // Copying the bytes avoids reading through a pointer that may be misaligned.
    std::int16_t min = 0;
    std::memcpy(&min, check.aMinVal, sizeof min);
    EXPECT_EQ(min, 1);

    TTable clientes;
    clientes.SetDatabaseName(dir.path().string());
    clientes.SetTableName("CLIENTES.DB");
    clientes.Open();
    ASSERT_EQ(DbiGetCursorProps(clientes.Handle(), props), DBIERR_NONE);
    EXPECT_EQ(value(props.RefIntCount), 0);
    ASSERT_EQ(value(props.ValCheckCount), 2);
    // Asks for the second check, whose number is not the field's: check 2 belongs to field 4.
    ASSERT_EQ(ReadVChkDesc(clientes.Handle(), 2, check), DBIERR_NONE);
    EXPECT_EQ(value(check.iFldNum), 4);
    EXPECT_FALSE(value(check.bRequired));
    EXPECT_TRUE(value(check.bHasDefVal));
    EXPECT_STREQ(reinterpret_cast<const char*>(check.aDefVal), "SP");
    EXPECT_STREQ(check.szPict, "&&");
}

TEST(ParadoxFixture, EveryTruncatedTableIsRefusedNotMisread)
{
    // The builder's bytes are what the reader checks: cut anywhere in the named part, a table is damaged.
    TableDef table = SampleTables()[0];
    const std::string bytes = TableBytes(table);
    testsupport::TempDir dir;
    // The lengths are 0, 32, 88 and 256 bytes, from an empty file to one that breaks off further
    // into the header.
    for (std::size_t size : {std::size_t{0}, std::size_t{0x20}, std::size_t{0x58}, std::size_t{0x100}}) {
        SCOPED_TRACE(size);
        // Writes the first bytes under the same name each time, and the table object is new in
        // each round, so no earlier attempt is carried over.
        dir.write("CUT.DB", bytes.substr(0, size));
        dbengine::TTable t;
        t.SetDatabaseName(dir.path().string());
        t.SetTableName("CUT.DB");
        EXPECT_THROW(t.Open(), rtl::EDatabaseError);
    }
}

TEST(ParadoxFixture, InconsistentDefinitionsAreRefused)
{
    // A key of two fields in a table that has one.
    TableDef tooManyKeys{"X.DB", {{"A", fldLong, 4}}, 2};
    EXPECT_THROW(TableBytes(tooManyKeys), std::runtime_error);
    TableDef badRule{"Y.DB", {{"A", fldLong, 4}}, 1};
    // The rule lists two fields on its own side and one on the other, so they cannot be paired.
    badRule.rules = {{"r", "Z.DB", false, {1, 1}, {1}}};
    EXPECT_THROW(ValBytes(badRule), std::runtime_error);
    TableDef badCheck{"W.DB", {{"A", fldAlpha, 2}}, 0};
    // The default value has 8 characters and the field holds 2. The builder must throw, since a
    // shortened value would read back as something else than was asked for.
    badCheck.checks = {{1, false, false, 0, "TOO LONG", ""}};
    EXPECT_THROW(ValBytes(badCheck), std::runtime_error);
}

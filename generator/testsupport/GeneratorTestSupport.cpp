// Fake tables and recording services shared by the generator's tests.
#include "generator/testsupport/GeneratorTestSupport.h"

#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"

#include <algorithm>

namespace tavirexo::testing {

using namespace dbengine;

// Builds in-memory tables and a set of recording callbacks, so the generator's tests run on known
// data, a set moment and set formats. Each engine builder fills one FakeTable per table and
// registers it under a folder; validity checks go through a helper that copies values into the
// descriptor's fixed-size fields. The recorder hands out callbacks that write into its own members
// through its address, so it must stay in place and outlive the services it returned.
VCHKDesc MakeCheck(std::uint16_t fieldNumber, bool required, std::vector<std::uint8_t> minValue,
                   std::vector<std::uint8_t> maxValue, std::vector<std::uint8_t> defaultValue,
                   const std::string& picture)
{
    VCHKDesc d{};
    d.iFldNum = fieldNumber;
    d.bRequired = required;
    // Packed fields: no references to them.
    auto set = [](DBIVCHK& target, const std::vector<std::uint8_t>& value) -> std::uint16_t {
        // The copy is cut at the field's size. A shorter value leaves the rest at zero, because d
        // was value-initialised, and an empty one copies nothing and returns 0 as the "present"
        // flag.
        std::copy_n(value.begin(), std::min(value.size(), sizeof target), target);
        return !value.empty();
    };
    d.bHasMinVal = set(d.aMinVal, minValue);
    d.bHasMaxVal = set(d.aMaxVal, maxValue);
    d.bHasDefVal = set(d.aDefVal, defaultValue);
    // At most size - 1 characters are copied, so the last byte stays zero and a long picture is
    // still terminated.
    std::copy_n(picture.begin(), std::min(picture.size(), sizeof d.szPict - 1), d.szPict);
    return d;
}

std::shared_ptr<FakeEngine> SalesEngine(const std::string& directory)
{
    auto engine = std::make_shared<FakeEngine>();
    FakeTable clientes;
    clientes.Indexes = {{"", "CODIGO", ixPrimary | ixUnique}, {"PorNome", "NOME", ixCaseInsensitive}};
    // Rule PedCli is described from both sides: field 1 here pairs with field 2 of PEDIDOS.DB, and
    // the entry there has the lists swapped. Change both together.
    clientes.RefInts = {MakeRIntDesc(1, "PedCli", rintMASTER, "PEDIDOS.DB", rintCASCADE, {1}, {2})};
    clientes.ValChecks = {MakeCheck(2, true, {}, {}, {}, "&*?")};
    engine->AddTable(directory, "CLIENTES.DB", clientes);

    FakeTable pedidos;
    pedidos.Indexes = {{"", "NUMERO", ixPrimary | ixUnique}, {"CLIENTE", "CLIENTE", 0}};
    pedidos.RefInts = {MakeRIntDesc(1, "PedCli", rintDEPENDENT, "CLIENTES.DB", rintCASCADE, {2}, {1}),
                       MakeRIntDesc(2, "ItemPed", rintMASTER, "ITENS.DB", rintRESTRICT, {1}, {1})};
    // Minimum, maximum and default are two bytes each; read low byte first they are 1, 100 and 1.
    pedidos.ValChecks = {MakeCheck(3, false, {1, 0}, {100, 0}, {1, 0}, ""),
                         MakeCheck(4, true, {}, {}, {}, "##/##/####")};
    engine->AddTable(directory, "PEDIDOS.DB", pedidos);

    engine->AddTable(directory, "LOG.DB", FakeTable{});
    // The alias path follows the same parameter as the tables, so both name one folder.
    engine->AddAlias("DADOS", {"PATH=" + directory, "DEFAULT DRIVER=PARADOX"});
    return engine;
}

std::shared_ptr<FakeEngine> PlainEngine()
{
    auto engine = std::make_shared<FakeEngine>();
    FakeTable produtos;
    produtos.Indexes = {{"", "CODIGO", ixPrimary | ixUnique},
                        {"PorPreco", "PRECO;DESCRICAO", ixDescending | ixCaseInsensitive}};
    engine->AddTable(kDataDir, "PRODUTOS.DB", produtos);
    engine->AddTable(kDataDir, "LOG.DB", FakeTable{});
    return engine;
}

// A TDateTime counts days with the time as a fraction, so the sum is one moment; 23:59:58 adds
// 86398/86400 of a day.
rtl::TDateTime FixedNow() { return rtl::EncodeDate(2026, 12, 16) + rtl::EncodeTime(23, 59, 58, 0); }

rtl::TFormatSettings FixedFormats()
{
    auto fs = rtl::TFormatSettings::Classic();
    fs.ShortDateFormat = "dd/mm/yyyy";
    // Minutes are nn, since mm stands for the month.
    fs.LongTimeFormat = "hh:nn:ss";
    return fs;
}

TGeneratorServices TRecorder::Services()
{
    TGeneratorServices s;
    s.Now = FixedNow;
    s.FormatSettings = FixedFormats();
    s.ShowProgress = [this](int index, int last, const std::string& table) {
        Progress.push_back(std::to_string(index) + "/" + std::to_string(last) + " " + table);
    };
    s.HideProgress = [this] { ++HideProgressCount; };
    s.SetScreenCursor = [this](int cursor) { Cursors.push_back(cursor); };
    // The answer is 1 whichever buttons were offered.
    s.PtMessageDlg = [this](const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int) {
        Messages.push_back({msg, type, buttons, false});
        return 1;
    };
    // Errors join the same list as message boxes, which keeps their relative order; only the last
    // flag tells them apart.
    s.ShowError = [this](const std::string& msg) { Messages.push_back({msg, TMsgDlgType::mtError, {}, true}); };
    s.RefreshFileList = [this] { ++RefreshCount; };
    s.ShowViewer = [this](const std::string& caption, const std::string& bytes) {
        ViewerCaption = caption;
        // Decoded as the file reads back.
        ViewerLines = rtl::SplitLines(rtl::Windows1252ToUtf8(bytes));
        ViewerShown = true;
    };
    return s;
}

}  // namespace tavirexo::testing

// Fake tables and recording services shared by the generator's tests.
#pragma once

#include "generator/core/Generator.h"
#include "platform/testsupport/FakeEngine.h"

#include <memory>
#include <string>
#include <vector>

namespace tavirexo::testing {

// The folder the fake tables live in, as the generated units name it.
inline const std::string kDataDir = "/srv/dados";

// CLIENTES.DB: primary key and a case-insensitive secondary index; master of one rule; one
// check (required, picture). The alias DADOS names the folder. PEDIDOS.DB: primary key, an index named after its field;
// depends on CLIENTES.DB (cascade) and has two checks with values. LOG.DB: no indexes, rules or checks.
std::shared_ptr<dbengine::FakeEngine> SalesEngine(const std::string& directory = kDataDir);

// PRODUTOS.DB (primary key and a descending composite index) and LOG.DB: no rules, no checks.
std::shared_ptr<dbengine::FakeEngine> PlainEngine();

// A validity check; an empty value is "not present". (Like MakeVChkDesc, which hands memcpy a
// null pointer for an empty value, an error the sanitizer build reports.)
dbengine::VCHKDesc MakeCheck(std::uint16_t fieldNumber, bool required, std::vector<std::uint8_t> minValue,
                             std::vector<std::uint8_t> maxValue, std::vector<std::uint8_t> defaultValue,
                             const std::string& picture);

// A message box or error box as the generator showed it.
struct TShownMessage {
    std::string Text;
    TMsgDlgType DlgType = TMsgDlgType::mtCustom;
    TMsgDlgButtons Buttons;
    bool IsError = false;  // the application's error box (ShowError)
};

// Services that record everything, with the fixed clock and formats below.
struct TRecorder {
    std::vector<TShownMessage> Messages;
    std::vector<std::string> Progress;  // "index/last TABLE"
    std::vector<int> Cursors;
    int HideProgressCount = 0;
    int RefreshCount = 0;
    std::string ViewerCaption;
    std::vector<std::string> ViewerLines;
    bool ViewerShown = false;

    TGeneratorServices Services();
};

// The moment the golden files carry, written with day-first formats as "16/12/2026 23:59:58".
rtl::TDateTime FixedNow();
rtl::TFormatSettings FixedFormats();

}  // namespace tavirexo::testing

// Every message text of the generator, in one place.
#include "generator/core/Messages.h"

#include "platform/rtl/TextCodec.h"

#include <cstdio>

namespace tavirexo {

// Builds the user-facing texts by joining fixed wording with names and engine messages, which go
// in unchanged. A `portuguese` flag picks the language, except in the two descriptor texts, which
// exist in English alone. Nothing is shown or thrown here: the functions return strings. Reasons
// for one table, such as those of UnwritableNameText and LinkedToLeftOutText, are stored as that
// table's Failure, and TablesLeftOutText joins pairs of table and reason into the closing message.
std::string IndexReadErrorText(bool portuguese, const std::string& engineMessage)
{
    if (portuguese)
        return "Não consigo acessar os índices,  Verifique no Database Desktop o seguinte erro é " + engineMessage;
    return "Error " + engineMessage;
}

std::string NoAliasSelectedText(bool portuguese)
{
    return portuguese ? "Selecione um alias antes de gerar o código." : "Select an alias before generating the code.";
}

std::string AliasWithoutPathText(bool portuguese, const std::string& alias)
{
    if (portuguese)
        return "O alias " + alias + " não tem PATH: o código não foi gerado.";
    return "The alias " + alias + " has no PATH: the code was not generated.";
}

std::string DescriptorReadFailedText(const std::string& table, const std::string& what,
                                     const std::string& engineMessage)
{
    return "Cannot read " + what + " of table " + table + ": " + engineMessage;
}

std::string DescriptorDamagedText(const std::string& table, const std::string& what, const std::string& fault)
{
    return "Table " + table + ": " + what + " is damaged (" + fault + ").";
}

// A fragment rather than a sentence: lower-case start and no full stop, because it is read after
// "TABLE: " in the closing list.
std::string LinkedToLeftOutText(bool portuguese, const std::string& rule, const std::string& other)
{
    if (portuguese)
        return "a regra " + rule + " a liga à tabela " + other + ", que ficou de fora";
    return "rule " + rule + " links it to table " + other + ", which was left out";
}

std::string UnwritableNameText(bool portuguese, const std::string& what, const std::string& name)
{
    // A name of bytes that are not UTF-8 (a file name in another encoding) has no character to
    // name: each bad byte would read as U+FFFD.
    if (!rtl::IsValidUtf8(name)) {
        if (portuguese)
            return what + " (" + name + ") não é texto UTF-8 válido";
        return what + " (" + name + ") is not valid UTF-8 text";
    }
    // Stays 0 when every character fits, and the text would then name U+0000. Call this for names
    // that failed rtl::FitsWindows1252, as UnwritableName does.
    char32_t bad = 0;
    for (char32_t c : rtl::Utf8ToUtf32(name)) {
        if (rtl::Windows1252Byte(c) < 0) {
            bad = c;
            break;
        }
    }
    char code[16];
    // %04X pads to four digits and grows when needed: U+0416, but U+1F600. Even eight digits with
    // "U+" and the final zero take 11 of the 16 bytes.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(bad));
    if (portuguese)
        return what + " (" + name + ") tem o caractere " + code + ", que não pode ser escrito em Windows-1252";
    return what + " (" + name + ") has the character " + code + ", which cannot be written in Windows-1252";
}

std::string TablesLeftOutText(bool portuguese, const std::vector<std::pair<std::string, std::string>>& tables)
{
    std::string text = portuguese ? "Tabelas deixadas de fora do código gerado (seus índices, integridades e valid "
                                    "checks não serão apagados nem recriados):"
                                  : "Tables left out of the generated code (their indexes, referential integrity and "
                                    "validity checks are neither deleted nor re-created):";
    // The engine's message has context lines (the table, the damaged file): indented under its table.
    for (const auto& [table, why] : tables) {
        text += "\n" + table + ": ";
        // For table T the reason "a", line feed, "b" becomes "T: a" and, on the next line, "b"
        // after four blanks, so it cannot be taken for another table's entry.
        for (char c : why)
            text += c == '\n' ? std::string("\n    ") : std::string(1, c);
    }
    return text;
}

}  // namespace tavirexo

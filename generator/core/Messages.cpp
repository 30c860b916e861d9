// Every message text of the generator, in one place.
#include "generator/core/Messages.h"

namespace tavirexo {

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
    return "Table " + table + ": " + what + " is damaged (" + fault + "); the code was not generated.";
}

}  // namespace tavirexo

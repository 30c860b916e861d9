// Fuzz target: any bytes as an .xls file. Every failure must be the reader's own exception with
// a message that names the file; nothing may read outside the input or the streams it holds.
#include "platform/office/OfficeFiles.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString name = QStringLiteral("fuzz.xls");
    try {
        const office::files::TSheet sheet =
            office::files::ReadXlsBytes(name, std::string(reinterpret_cast<const char*>(data), size));
        for (std::size_t i = 1; i < sheet.Cells.size(); ++i) {
            const auto& a = sheet.Cells[i - 1];
            const auto& b = sheet.Cells[i];
            if (a.Row > b.Row || (a.Row == b.Row && a.Column >= b.Column))
                std::abort();  // the sheet must stay sorted and free of duplicates
        }
    } catch (const office::EOleException& e) {
        if (e.Message().rfind("fuzz.xls: ", 0) != 0)
            std::abort();
    }
    return 0;
}

// tavirexo-gen: writes Indexar.Pas, u_index.Pas, IndexAll.DPR and u_index.dfm for a folder of
// Paradox tables or a database alias, exactly as Tavirexo's "&Gerar" does, without a window.
//
//   tavirexo-gen (--dir DIRECTORY | --alias NAME) --lang pt|en [--out OUTPUT]
//
// The tables are the folder's *.db files in the order the program lists them. The generated
// unit names the folder (or alias) it was made for; OUTPUT, by default that folder, only says
// where the files are written. Message boxes become lines on standard error. The exit code is 0
// when all four files were written with every table; 1 when nothing was written, or when tables
// that could not be read completely were left out of the files (they are listed, with why).
#include "generator/core/Generator.h"
#include "generator/core/Messages.h"
#include "generator/core/PascalText.h"
#include "generator/core/TableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

int Usage()
{
    std::cerr << "usage: tavirexo-gen (--dir DIRECTORY | --alias NAME) --lang pt|en [--out OUTPUT]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    tavirexo::TGenerationInput input;
    std::string lang;
    bool haveSource = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        if (arg == "--dir" && !haveSource) {
            input.Mode = 0;
            input.Directory = value;
            haveSource = true;
        } else if (arg == "--alias" && !haveSource) {
            input.Mode = 1;
            input.Alias = value;
            haveSource = true;
        } else if (arg == "--lang") {
            lang = value;
        } else if (arg == "--out") {
            input.OutputDirectory = value;
        } else {
            return Usage();
        }
    }
    if (!haveSource || (lang != "pt" && lang != "en"))
        return Usage();
    input.IsPortuguese = lang == "pt" ? 1 : 0;

    tavirexo::TGeneratorServices services;  // the system clock and the user's formats
    services.PtMessageDlg = [](const std::string& msg, tavirexo::TMsgDlgType, tavirexo::TMsgDlgButtons, int) {
        std::cerr << msg << '\n';
        return 1;  // mrOk
    };
    services.ShowError = [](const std::string& msg) { std::cerr << msg << '\n'; };

    try {
        if (input.Mode == 1) {
            input.Directory = tavirexo::Trim(tavirexo::AliasPath(input.Alias));
            if (input.Directory.empty()) {
                std::cerr << tavirexo::AliasWithoutPathText(input.IsPortuguese == 1, input.Alias) << '\n';
                return 1;
            }
        }
        while (input.Directory.size() > 1 && input.Directory.back() == '/')
            input.Directory.pop_back();
        // A folder that is missing, too long a path or unreadable is not a folder without tables.
        if (const int error = rtl::UnusableFolder(input.Directory.c_str())) {
            std::cerr << rtl::IoErrorText("Cannot open directory", input.Directory, error) << '\n';
            return 1;
        }
        for (const auto& name : tavirexo::TableFiles(input.Directory))
            input.Tables.push_back(name);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    if (input.Tables.empty()) {
        std::cerr << "No tables (*.db) in " << input.Directory << '\n';
        return 1;
    }
    tavirexo::TIndexarGenerator generator(std::move(input), std::move(services));
    return generator.Generate() ? 0 : 1;
}

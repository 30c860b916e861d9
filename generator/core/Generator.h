// Tavirexo's generator: reads every listed Paradox table through the database engine and writes
// Indexar.Pas, then the project files around it (u_index.Pas, IndexAll.DPR, u_index.dfm).
//
// The main window of the program makes one generator per press of "&Gerar" and wires the
// services to its windows; the command-line driver and the tests wire them to plain functions.
// Nothing here knows Qt. The method names are those of the main form's writers. Every file is
// built in memory and written through a temporary file renamed into place, so a failure never
// leaves a half file nor destroys the previous one.
#pragma once

#include "generator/core/GeneratedText.h"
#include "generator/core/OutputFiles.h"
#include "generator/core/Services.h"
#include "generator/core/TableDefinitions.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace dbengine {
struct RINTDesc;
struct VCHKDesc;
}  // namespace dbengine

namespace tavirexo {

// Raised between tables when the services' Cancelled answers true; Generate catches it.
struct TGenerationCancelled {};

// What the main window holds at the moment of generation.
struct TGenerationInput {
    int Mode = 0;                     // page of the notebook: 0 directory mode, 1 alias mode
    std::string Directory;            // the file list's directory, no trailing separator
    std::string Alias;                // alias mode: the selected alias; empty when none
    std::vector<std::string> Tables;  // the file list's items ("ORDERS.DB"), in list order
    int IsPortuguese = 1;             // 1 Portuguese texts, 0 English
    // Where the files go; empty: the directory itself, as in the program. Only the command-line
    // driver writes elsewhere.
    std::filesystem::path OutputDirectory;
};

// The directory an alias names (its PATH parameter, found without regard to case), or "" when it
// names none. Raises rtl::EDatabaseError when the alias is unknown.
std::string AliasPath(const std::string& alias);

class TIndexarGenerator {
public:
    TIndexarGenerator(TGenerationInput input, TGeneratorServices services);

    // Writes Indexar.Pas into the directory and shows it in the viewer. Raises rtl::Exception
    // (a database, conversion or input/output error) when the generation cannot be completed;
    // the file is then left as it was. A table that cannot be read completely is left out of
    // the unit; the others are written, then rtl::EDatabaseError names the tables left out.
    void GenerateIndexarUnit();

    // Writes u_index.Pas, IndexAll.DPR and u_index.dfm beside Indexar.Pas. Raises like above.
    void GenerateProjectFiles();

    // The two steps of "&Gerar", the four files written together: all of them, or on a failure
    // none and the previous four as they were. A failure is shown through ShowError; returns
    // whether everything was written. Tables that could not be read completely are left out of
    // the files (which are still written for the others), and the run then fails too: ShowError
    // names them and why. A cancelled generation writes nothing and shows nothing.
    bool Generate();

    // The tables left out of the last generation and why, in list order.
    const std::vector<std::pair<std::string, std::string>>& LeftOut() const { return leftOut_; }

    // Writers of Indexar.Pas, in the order the unit holds their texts.
    void WriteAddIndex(const std::string& Name, const std::string& Fields, const std::string& Options);
    void WritePassarPack();
    void WriteMyTrim();
    void WriteDelIdxRi();
    void WritePackPassWord();
    void WriteCreateRI();
    void WriteRIntEntry(const dbengine::RINTDesc& desc);
    void WriteCreateVC();
    void WriteVChkEntry(const dbengine::VCHKDesc& desc, int n);
    void WriteFcGetAliasPath();

    // Where the files go.
    std::filesystem::path IndexarFile() const;
    std::filesystem::path ProjectDir() const;

    // The text written so far (the whole unit after GenerateIndexarUnit).
    const TGeneratedText& Text() const { return text_; }

private:
    bool AliasMode() const { return input_.Mode == 1; }
    bool Portuguese() const { return input_.IsPortuguese == 1; }
    // The trimmed table names, in list order; after the pre-scan only those the unit rebuilds.
    const std::vector<std::string>& Tables() const { return tables_; }
    // Alias (alias mode) or directory (directory mode), ready to go between apostrophes.
    std::string DataBaseNameBody() const;
    std::string DateText() const;
    void Progress(std::size_t index, const std::string& table);

    // Indexar.Pas's bytes ("" when there are no tables); ShowIndexarUnit shows them, once written.
    std::string BuildIndexarUnit();
    void ShowIndexarUnit(std::string bytes);
    std::vector<TOutputFile> ProjectFiles() const;

    void CheckAlias() const;
    void PreScan();
    void WriteHeaderBox();
    void WriteInterface();
    void WriteIdx();
    void WriteIndexLines(const TTableDefinitions& table);
    // Shows the tables left out through ShowError; true when there were none.
    bool ReportLeftOut();
    void WriteCreateHeading(const std::string& procedure, const std::string& comment, const std::string& pointerLine,
                            const std::string& table);

    TGenerationInput input_;
    TGeneratorServices services_;
    std::vector<std::string> tables_;
    std::vector<TTableDefinitions> definitions_;  // of the tables in tables_, in the same order
    std::vector<std::pair<std::string, std::string>> leftOut_;
    TGeneratedText text_;
    bool referentialIntegrity_ = false;
    bool validityChecks_ = false;
};

}  // namespace tavirexo

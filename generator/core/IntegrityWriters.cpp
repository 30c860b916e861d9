// CreateRI and CreateVC: procedures that re-create the tables' referential-integrity rules and
// validity checks through one DbiDoRestructure call per table.
//
// Both writers walk the tables again over the descriptors the pre-scan read. The procedure
// heading is written at the first entry, a table's block around its entries.
#include "generator/core/Generator.h"

#include "generator/core/Descriptors.h"
#include "generator/core/PascalText.h"

#include <iterator>
#include <span>

namespace tavirexo {

namespace {

// The file name part of a table name as the engine stores it (after the last \, / or :).
std::string FileNamePart(const std::string& name)
{
    // For "C:\DATA\ORDERS.DB" the last separator is at 7 and the result is "ORDERS.DB". A name
    // without any separator comes back whole.
    auto cut = name.find_last_of("\\/:");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The engine's names of its lookup kinds, by value.
const char* LookupKind(std::uint32_t kind)
{
    // The position in the array is the engine's value, so the order must not change: 2 gives
    // lkupALLCORRESP. A value past the end, such as 7, falls back to lkupNONE and does not read
    // outside the array.
    static const char* const kNames[] = {"lkupNONE", "lkupPRIVATE", "lkupALLCORRESP", "lkupHELP", "lkupALLCORRESPHELP"};
    return kind < std::size(kNames) ? kNames[kind] : kNames[0];
}

// The semicolon is part of the result, so callers in WriteVChkEntry add none. Any nonzero flag
// counts as true.
std::string Bool(std::uint16_t flag) { return flag != 0 ? "true;" : "false;"; }

// Hands over the whole fixed-size value, whatever part of it is in use. The text returned goes
// between the square brackets of an EnCodeValueCheck call.
std::string CheckValue(const dbengine::DBIVCHK& value)
{
    return ValCheckBytesToText(std::span<const std::uint8_t>(value, sizeof(dbengine::DBIVCHK)));
}

}  // namespace

// The 28 lines that open CreateRI and CreateVC; `table` is the table being read.
void TIndexarGenerator::WriteCreateHeading(const std::string& procedure, const std::string& comment,
                                           const std::string& pointerLine, const std::string& table)
{
    // Writes everything up to the point where hDb is known, but not the closing "end;" of the
    // procedure. The caller adds the table blocks and that last line.
    auto& t = text_;
    t.Empty();
    if (Portuguese())
        t.Line(comment);
    t.Empty();
    t.Line(procedure);
    t.Line("var");
    t.Line("  TableDesc : pCRTblDesc;");
    t.Line("  hDb : hDbiDb;");
    // The one variable that differs between the two procedures: SingleRi for CreateRI, ValCheck
    // for CreateVC.
    t.Line(pointerLine);
    t.Line("  SingleOp : ^TRIOp;");
    t.Line("  oTable : TTable;");
    t.Line("begin");
    t.Empty();
    t.Line("  {Obter DHandle }");
    t.Empty();
    t.Line("  try");
    t.Line("    oTable := TTable.Create(nil);");
    t.Line("    With oTable do begin");
    t.Line("    DataBaseName := '" + DataBaseNameBody() + "';");
    // The table is opened only to obtain the handle of its database. The tables of one run share a
    // single DataBaseName, so the first table with an entry serves for the blocks of all the
    // others.
    t.Line("      TableName := '" + PascalStringBody(table) + "';");
    t.Line("      Open;");
    t.Empty();
    t.Line("      { Obter o handle do objecto aqui }");
    t.Line("      Check(DbiGetObjFromObj(hDBIObj(oTable.Handle), ");
    t.Line("      objDATABASE, hDBIObj(hDb)));");
    t.Line("    end;");
    t.Line("  finally");
    t.Line("    oTable.Free;");
    t.Line("  end;");
}

// Call it only when referentialIntegrity_ is set. The heading is written at the first dependent
// rule but the final "end;" unconditionally, so without such a rule that line would stand alone in
// the unit.
void TIndexarGenerator::WriteCreateRI()
{
    auto& t = text_;
    bool firstProcedure = true;
    for (std::size_t i = 0; i < Tables().size(); ++i) {
        const std::string& table = Tables()[i];
        Progress(i, table);
        // The arrays are sized by RefIntCount and not by the number of rules written, because
        // WriteRIntEntry places each rule by its own number. With rules 1 and 3 dependent and 2
        // skipped, the entries are [0] and [2], which needs room for three. AllocMem fills with
        // zeros, so the slot between them stays zero.
        const int count = definitions_[i].RefIntCount;
        // newTable asks for the opening lines of the table's block and is cleared once they are
        // written; tableBlock records that a rule was written and so asks for the closing lines. A
        // table with dependent rules must have a RefIntCount above zero for the two to match.
        bool newTable = count > 0;
        bool tableBlock = false;
        for (const auto& desc : definitions_[i].Rules) {
            // Master entries describe the same links from the other table's side, so each rule is
            // re-created from its dependent table only.
            if (desc.eType != dbengine::rintDEPENDENT)
                continue;
            tableBlock = true;
            if (firstProcedure) {
                WriteCreateHeading(
                    "procedure CreateRI;",
                    "{ Rotina para Criar Integridade Referencial / Routine to create Referential Integrety }",
                    "  SingleRi : ^TRIDesc;", table);
                firstProcedure = false;
            }
            if (newTable) {
                t.Empty();
                if (Portuguese()) {
                    t.Line("  { Zerar a estrutura do descritor de tabela / Empty of struture the descriptor of table " +
                           PascalCommentText(table) + "}");
                    t.Line("  { Criar Integridade Referencial da Tabela / To create Referential Integrety " +
                           PascalCommentText(table) + "}");
                }
                t.Empty();
                t.Line("  try");
                t.Line("    TableDesc := nil;");
                t.Line("    TableDesc := AllocMem(sizeof(CRTblDesc));");
                t.Empty();
                t.Line("    FillChar(TableDesc^, sizeOf(CRTblDesc), #0);");
                t.Line("    With TableDesc^ do begin");
                t.Empty();
                t.Line("      StrPCopy(szTblName, '" + PascalStringBody(table) + "');");
                t.Line("      iRintCount := " + std::to_string(count) + ";");
                t.Empty();
                t.Line("      SingleOp := nil;");
                t.Line("      SingleOp := AllocMem( iRintCount * sizeof(CROpType) );");
                t.Empty();
                t.Line("      SingleRi := nil;");
                t.Line("      SingleRi := AllocMem(iRintCount * sizeof(RintDesc) );");
                newTable = false;
            }
            WriteRIntEntry(desc);
        }
        if (tableBlock) {
            t.Line("      pecrRintOp := @singleop^;");
            t.Line("      PrintDesc := @SingleRi^;");
            t.Line("    end;");
            // One restructure call per table, carrying all its rules. It stands inside the
            // generated try, so the memory is released even when Check raises an error.
            t.Line("    Check(DbiDoRestructure(hDb, 1, tabledesc, nil, nil, nil, false));");
            t.Line("  Finally");
            // TableDesc has to be freed last, since the sizes of the other two blocks are computed
            // from its iRintCount.
            t.Line("    FreeMem(SingleRi, (TableDesc^.iRintCount * sizeof(RintDesc)) );");
            t.Line("    FreeMem(SingleOp, TableDesc^.iRintCount * sizeof(CROpType) );");
            t.Line("    FreeMem(TableDesc, sizeof(CRTblDesc));");
            t.Line("  end;");
        }
    }
    t.Line("end; { fim da procedure WriteRi / End of Procedure }");
}

void TIndexarGenerator::WriteRIntEntry(const dbengine::RINTDesc& desc)
{
    auto& t = text_;
    // Rule numbers start at 1 and the Pascal arrays at 0, so rule 3 fills entry [2] while its
    // iRintNum is still written as 3.
    const std::string k = std::to_string(desc.iRintNum - 1);
    const std::string other = FieldText(desc.szTblName);
    t.Empty();
    t.Line("      { Agora vamos montar a integridade / Now we will set up the integrity };");
    t.Line("      singleOp^[" + k + "] := crAdd;");
    t.Line("      FillChar(SingleRI^[" + k + "], sizeOf(RintDesc), #0);");
    t.Line("      With SingleRi^[" + k + "] do");
    t.Line("      begin");
    t.Line("        iRintNum := " + std::to_string(desc.iRintNum) + ";");
    t.Line("        StrPCopy(szRIntName,'" + PascalStringBody(FieldText(desc.szRintName)) + "');");
    // In alias mode the folder stored with the rule is dropped and sPath put in its place:
    // "C:\DATA\CUSTOMER.DB" becomes sPath + 'CUSTOMER.DB', so the unit follows the alias wherever
    // it points. The two parts are joined with nothing between them, so sPath must end in a
    // separator. Directory mode keeps the stored name whole.
    if (AliasMode())
        t.Line("        StrPCopy(szTblName, sPath + '" + PascalStringBody(FileNamePart(other)) + "');");
    else
        t.Line("        StrPCopy(szTblName, '" + PascalStringBody(other) + "');");
    t.Line("        eType := rintDEPENDENT;");
    // Only the low byte is compared, so anything in the higher bits is ignored. Every value other
    // than cascade is written as rintRESTRICT.
    t.Line(std::string("        eModOp := ") +
           ((desc.eModOp & 0xFF) == dbengine::rintCASCADE ? "rintCASCADE" : "rintRESTRICT") + ";");
    t.Line("        eDelOp := rintRESTRICT;");
    t.Line("        iFldCount := " + std::to_string(desc.iFldCount) + ";");
    // The two lists are parallel: entry j of aiThisTabFld is matched with entry j of aiOthTabFld.
    // Both must therefore be written in the same order and with the same iFldCount.
    for (int j = 0; j < desc.iFldCount; ++j)
        t.Line("        aiThisTabFld[" + std::to_string(j) + "] := " + std::to_string(desc.aiThisTabFld[j]) + ";");
    for (int j = 0; j < desc.iFldCount; ++j)
        t.Line("        aiOthTabFld[" + std::to_string(j) + "] := " + std::to_string(desc.aiOthTabFld[j]) + ";");
    t.Line("      end;");
}

// Has the same shape as WriteCreateRI and the same condition: call it only when validityChecks_ is
// set, or the closing "end;" has no heading. Every check is written, so the arrays are sized by
// the plain number of checks.
void TIndexarGenerator::WriteCreateVC()
{
    auto& t = text_;
    bool firstProcedure = true;
    for (std::size_t i = 0; i < Tables().size(); ++i) {
        const std::string& table = Tables()[i];
        Progress(i, table);
        const auto& checks = definitions_[i].Checks;
        const int count = static_cast<int>(checks.size());
        // Skipping here keeps the closing lines below from being written for a table whose block
        // was never opened.
        if (count == 0)
            continue;
        bool newTable = true;
        // n counts from 1 and is passed on to WriteVChkEntry, which turns it back into a
        // zero-based position.
        for (int n = 1; n <= count; ++n) {
            const auto& desc = checks[n - 1];
            if (firstProcedure) {
                WriteCreateHeading("procedure CreateVC;",
                                   "{ Rotina para Criar Valid Checks / Routine to create Valid Checks}",
                                   "  ValCheck : ^TVCDesc;", table);
                t.Empty();
                firstProcedure = false;
            }
            if (newTable) {
                if (Portuguese()) {
                    t.Empty();
                    t.Line("  { Zerar a estrutura do descritor de tabela / Empty of struture the descriptor of table " +
                           PascalCommentText(table) + "}");
                    t.Line("  { Criar os Valids Checks / To create Valid Checks " + PascalCommentText(table) + "}");
                }
                t.Line("  try");
                t.Empty();
                t.Line("    TableDesc := nil;");
                t.Line("    TableDesc := AllocMem(sizeof(CRTblDesc));");
                t.Empty();
                t.Line("    FillChar(TableDesc^, sizeOf(CRTblDesc), #0);");
                t.Line("    With TableDesc^ do begin");
                if (AliasMode())
                    t.Line("      StrPCopy(szTblName, sPath + '" + PascalStringBody(table) + "');");
                else
                    t.Line("      StrPCopy(szTblName, '" + PascalStringBody(table) + "');");
                t.Line("      iValChkCount := " + std::to_string(count) + ";");
                t.Empty();
                t.Line("      SingleOp := nil;");
                t.Line("      SingleOp := AllocMem( iValChkCount * sizeof(CROpType) );");
                t.Empty();
                t.Line("      ValCheck := nil;");
                t.Line("      ValCheck := AllocMem(iValChkCount * sizeof(VCHKDesc) );");
                newTable = false;
            }
            WriteVChkEntry(desc, n);
        }
        t.Line("      pecrValChkOp := @singleop^;");
        t.Line("      pVChkDesc := @ValCheck^");
        t.Line("    end;");
        t.Line("    Check(DbiDoRestructure(hDb, 1, tabledesc, nil, nil, nil, false));");
        t.Line("  Finally");
        // As in CreateRI, the two arrays go first because their sizes are read from TableDesc.
        t.Line("    FreeMem(ValCheck, (TableDesc^.iValChkCount * sizeof(VCHKDesc)) );");
        t.Line("    FreeMem(SingleOp, TableDesc^.iValChkCount * sizeof(CROpType) );");
        t.Line("    FreeMem(TableDesc, sizeof(CRTblDesc));");
        t.Line("  end;");
    }
    t.Line("end; { fim da procedure WriteVC / End of Procedure }");
    t.Empty();
    t.Line("{ Montar valores para o valid checks / To Mount Values for valids checks }");
    // The body can follow CreateVC, which calls it, because the interface section already declares
    // it. It copies only the bytes it is given and leaves the rest of aValue alone, so the caller
    // has to clear the target first.
    t.Line("procedure EnCodeValueCheck(const aValues : array of byte;");
    t.Line("                            var aValue : DBIVCHK);");
    t.Line("var");
    t.Line("  b : Byte;");
    t.Line("begin");
    t.Line("  for b := Low(aValues) to High(aValues) do");
    t.Line("    aValue[b] := aValues[b];");
    t.Line("end;");
}

void TIndexarGenerator::WriteVChkEntry(const dbengine::VCHKDesc& desc, int n)
{
    auto& t = text_;
    // The entry is placed by its position among the table's checks, not by field number: the first
    // check goes to [0] even when its iFldNum is 5.
    const std::string k = std::to_string(n - 1);
    t.Empty();
    t.Line("      { Agora vamos montar os valid Checks / Now we will set up the valid Checks };");
    t.Empty();
    t.Line("      singleOp^[" + k + "] := crAdd;");
    // Clearing the whole entry also gives the lookup fields their resting state. A check without a
    // lookup writes neither elkupType nor szLkupTblName, and zero is lkupNONE.
    t.Line("      FillChar(ValCheck^[" + k + "], sizeOf(VCHKDesc), #0);");
    t.Line("      With ValCheck^[" + k + "] do");
    t.Line("      begin");
    t.Line("        iFldNum := " + std::to_string(desc.iFldNum) + ";");
    t.Line("        bRequired := " + Bool(desc.bRequired));
    t.Line("        bHasMinVal := " + Bool(desc.bHasMinVal));
    t.Line("        bHasMaxVal := " + Bool(desc.bHasMaxVal));
    t.Line("        bHasDefVal := " + Bool(desc.bHasDefVal));
    t.Empty();
    // The three values are cleared before they are filled, since EnCodeValueCheck does not touch
    // the bytes beyond those listed.
    t.Line("        FillChar(aMinVal, sizeof(aMinVal), #0);");
    t.Line("        FillChar(aMaxVal, sizeof(aMaxVal), #0);");
    t.Line("        FillChar(aDefVal, sizeof(aDefVal), #0);");
    t.Empty();
    // All three values are written whatever the flags say; bHasMinVal, bHasMaxVal and bHasDefVal,
    // written above, tell the engine which of them apply.
    t.Line("        EnCodeValueCheck([" + CheckValue(desc.aMinVal) + "], aMinVal) ;");
    t.Line("        EnCodeValueCheck([" + CheckValue(desc.aMaxVal) + "], aMaxVal) ;");
    t.Line("        EnCodeValueCheck([" + CheckValue(desc.aDefVal) + "], aDefVal) ;");
    t.Line("        szPict  := '" + PascalStringBody(FieldText(desc.szPict)) + "';");
    // A table lookup lives in the same descriptor (reading has refused kinds without a name).
    if (const std::string lookup = FieldText(desc.szLkupTblName); !lookup.empty()) {
        t.Line(std::string("        elkupType := ") + LookupKind(desc.elkupType) + ";");
        // Follows the same rule as the other table's name in WriteRIntEntry: the bare file name
        // behind sPath in alias mode, the name as stored in directory mode.
        if (AliasMode())
            t.Line("        StrPCopy(szLkupTblName, sPath + '" + PascalStringBody(FileNamePart(lookup)) + "');");
        else
            t.Line("        StrPCopy(szLkupTblName, '" + PascalStringBody(lookup) + "');");
    }
    t.Line("      end;");
}

}  // namespace tavirexo

// Indexar.Pas: the header box, the interface section, procedure Idx and the generation around them.
//
// GenerateIndexarUnit, step by step:
//   1. hourglass; on every way out the cursor returns and the progress meter hides
//   2. nothing to do without tables; alias mode needs a selected alias that names a PATH
//   3. pre-scan: open every table once, exclusively, and read its index definitions, rules and
//      checks; leave out the tables that could not be read completely and those sharing a rule
//      with one left out; note whether any table kept has a dependent rule or validity checks
//   4. build the unit in memory from what was read: header box, interface, Idx, support
//      routines, CreateRI/CreateVC when needed, fcGetAliasPath in alias mode
//   5. write the file (with the project files when "&Gerar" asks for all four: Generate),
//      let the file list re-read its folder
//   6. show the file's lines in the viewer, from the bytes just written (reading the file back
//      would only give them a second time)
#include "generator/core/Generator.h"

#include "generator/core/Messages.h"
#include "generator/core/OutputFiles.h"
#include "generator/core/PascalText.h"
#include "platform/dbengine/DBTables.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCodec.h"

#include <cctype>
#include <utility>

namespace tavirexo {

namespace {

// Opens and closes the header box and also divides its two halves. The box lines are padded by
// hand to line up with this one, so a change of width here means padding them all again.
const std::string kBoxEdge = "{**********************************************************}";

// Hides the progress meter on every way out of the generation.
class TProgressGuard {
public:
    // Keeps only a reference, so the services must outlive the guard. BuildIndexarUnit passes the
    // generator's own services_ member, which does.
    explicit TProgressGuard(const TGeneratorServices& services) : services_(services) {}
    // Runs on a normal return, an early return and an exception alike. The callback is optional,
    // hence the test. It must not throw, because a destructor is noexcept by default and an
    // escaping exception would end the program.
    ~TProgressGuard()
    {
        if (services_.HideProgress)
            services_.HideProgress();
    }
    // A copy would hide the meter a second time, at the end of its own scope.
    TProgressGuard(const TProgressGuard&) = delete;
    TProgressGuard& operator=(const TProgressGuard&) = delete;

private:
    const TGeneratorServices& services_;
};

// The length test comes first so that the loop can index both strings without running past the
// shorter one. The casts to unsigned char matter for accented letters, since std::toupper is
// undefined for negative char values.
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace

// Takes the first parameter that starts with PATH= in either case and cuts off those five
// characters, so "Path=C:\DATA" gives "C:\DATA". The value is not trimmed here; CheckAlias trims
// it before deciding whether it names a folder.
std::string AliasPath(const std::string& alias)
{
    std::vector<std::string> params;
    dbengine::Session().GetAliasParams(alias, params);
    for (const auto& param : params)
        if (StartsWithNoCase(param, "PATH="))
            return param.substr(5);
    return {};
}

// BuildIndexarUnit does all the reading and text building before anything touches the disk, so an
// exception from it leaves the existing file alone. Its two guards have also ended by the time the
// viewer opens.
void TIndexarGenerator::GenerateIndexarUnit()
{
    std::vector<TOutputFile> files{{IndexarFile(), BuildIndexarUnit()}};
    // Empty bytes mean that the list was empty or that the pre-scan left out every table. Nothing
    // is written or shown then, but the test of leftOut_ below still runs and reports the tables
    // left out.
    if (!files[0].bytes.empty()) {
        WriteAllOrNone(files);
        // The bytes are moved away, which is only possible because WriteAllOrNone has finished
        // with them.
        ShowIndexarUnit(std::move(files[0].bytes));
    }
    if (!leftOut_.empty())
        throw rtl::EDatabaseError(TablesLeftOutText(Portuguese(), leftOut_));
}

std::string TIndexarGenerator::BuildIndexarUnit()
{
    // Both guards stand before the first return, so that even an empty list hides the meter. They
    // are destroyed in reverse order: first the progress guard, then the cursor guard.
    TBusyCursor busy(services_);
    TProgressGuard progress(services_);
    if (Tables().empty())
        return {};
    // Checked before the pre-scan, so that a missing or unusable alias is reported before any
    // table is opened.
    CheckAlias();
    // Has to come before every writer. It sets the two flags and narrows tables_, which is why the
    // list is tested for emptiness a second time below.
    PreScan();
    if (Tables().empty())
        return {};

    // The text is a member, so without this a second generation with the same object would be
    // appended to the first.
    text_.Clear();
    WriteHeaderBox();
    WriteInterface();
    WriteIdx();
    WritePassarPack();
    WriteMyTrim();
    WriteDelIdxRi();
    WritePackPassWord();
    // These conditions must stay the same as those in WriteInterface and WriteIdx. A procedure
    // declared in the interface section without a body, or called without a declaration, would
    // keep the generated unit from compiling.
    if (referentialIntegrity_)
        WriteCreateRI();
    if (validityChecks_)
        WriteCreateVC();
    if (AliasMode())
        WriteFcGetAliasPath();
    text_.Empty();
    text_.Line("end. { Fim da unit / End of the Unit}");
    return text_.FileBytes(IndexarFile());
}

void TIndexarGenerator::ShowIndexarUnit(std::string bytes)
{
    if (services_.RefreshFileList)
        services_.RefreshFileList();
    // The parentheses are needed because + binds tighter than the conditional operator; without
    // them the path would be added to the English caption only.
    const std::string caption =
        (Portuguese() ? "Visualizando o código gerado - " : "View the genereted code - ") + IndexarFile().string();
    if (services_.ShowViewer)
        services_.ShowViewer(caption, std::move(bytes));
}

// Alias mode writes the alias into the unit, which finds its folder through the alias's PATH
// when it runs: without a selected alias, or with one that names no folder, the unit would
// work on the drive root.
void TIndexarGenerator::CheckAlias() const
{
    if (!AliasMode())
        return;
    if (input_.Alias.empty())
        throw rtl::EDatabaseError(NoAliasSelectedText(Portuguese()));
    // A PATH made of blanks counts as no folder. An alias unknown to the engine does not get this
    // far, since AliasPath raises its own error for it.
    if (!Trim(AliasPath(input_.Alias)).empty())
        return;
    throw rtl::EDatabaseError(AliasWithoutPathText(Portuguese(), input_.Alias));
}

// Works in two passes. The first reads every table into a local list; the second keeps the
// complete ones and records the others with their reason. Tables and definitions are pushed
// together, so index i means the same table in tables_ and definitions_, and the writers depend on
// that.
void TIndexarGenerator::PreScan()
{
    referentialIntegrity_ = false;
    validityChecks_ = false;
    leftOut_.clear();
    std::vector<TTableDefinitions> read;
    for (std::size_t i = 0; i < Tables().size(); ++i) {
        Progress(i, Tables()[i]);
        read.push_back(ReadTableDefinitions(input_.Directory, Tables()[i], Portuguese()));
        // Only a failed index read brings up a message at once, and the scan then goes on with the
        // next table. Other failures are just kept in Failure and end up in leftOut_.
        if (read.back().IndexReadFailed && services_.PtMessageDlg) {
            const auto buttons = Portuguese() ? Buttons({mbOK, mbHelp}) : Buttons({mbOK});
            services_.PtMessageDlg(IndexReadErrorText(Portuguese(), read.back().Failure), TMsgDlgType::mtError, buttons,
                                   0);
        }
    }
    // Waits until every table has been read, because a rule may link a table to one that comes
    // later in the list. It must also precede the loop below, which sorts the tables by Complete.
    LeaveOutLinkedTables(read, Portuguese());

    // Cleared only now, since the scan above was still walking tables_ through Tables().
    tables_.clear();
    definitions_.clear();
    for (auto& defs : read) {
        if (!defs.Complete) {
            leftOut_.emplace_back(defs.Table, defs.Failure);
            continue;
        }
        // Only dependent rules count, matching the test in WriteCreateRI. A table that is merely
        // the master side of a rule does not by itself cause a CreateRI procedure.
        for (const auto& rule : defs.Rules)
            referentialIntegrity_ |= rule.eType == dbengine::rintDEPENDENT;
        validityChecks_ |= !defs.Checks.empty();
        // The name is copied before the next line moves defs away; the other way round it would be
        // read from a moved-from object.
        tables_.push_back(defs.Table);
        definitions_.push_back(std::move(defs));
    }
}

void TIndexarGenerator::WriteHeaderBox()
{
    auto& t = text_;
    // The date lands inside a brace comment, where a closing brace would end the comment early.
    // The padding after it is fixed, so the right edge of the box lines up for one length of date
    // text only.
    const std::string date = PascalCommentText(DateText());
    t.Line(kBoxEdge);
    if (Portuguese()) {
        t.Line("{ Programa Gerado pelo utilitário Tavirexo Versão 1.2      }");
        t.Line("{                                                          }");
        t.Line("{ Programa.....: Indexar.Pas                               }");
        t.Line("{ Data.........: " + date + "                       }");
        t.Line("{ Linguagem....: Object Pascal for Delphi                  }");
        t.Line("{ Finalidade...: Criar indices, integridade, valid checks  }");
        t.Line("{                e passar pack em tabela paradox           }");
        t.Line("{ Indealização.: Ovald Tresque                             }");
        t.Line("{ Escrito para.: Delphi 1.0x Delphi 2.0x / Delphi 3.0x     }");
        t.Line("{                Delphi 4.0x C++ Builder.(Em breve)        }");
        t.Line(kBoxEdge);
        t.Line("{ Obs: Delphi 1.0x, preste atenção no erro Line Too Long   }");
        t.Line("{ ocorre por execerder a largura da linha, quebre a linha  }");
        t.Line("{ quanto isto ocorrer.                                     }");
    } else {
        t.Line("{ This unit was generated by Tavirexo version 1.2          }");
        t.Line("{                                                          }");
        t.Line("{ Program......: Indexar.Pas                               }");
        t.Line("{ Date.........: " + date + "                       }");
        t.Line("{ Code Style...: Object Pascal for Delphi                  }");
        t.Line("{ Purpose......: To create indexes of Tables Paradox       }");
        t.Line("{ Idea.........: Ovald Tresque                             }");
        t.Line("{ Written for..: Delphi 1.0x Delphi 2.0x / Delphi 3.0x     }");
        t.Line("{                Delphi 4.0x C++ Builder.(Shortly)         }");
        t.Line(kBoxEdge);
        t.Line("{ Note: Delphi 1.0x, care with the mistake line to loong   }");
        t.Line("{ it happens for exceeding the width of the line, break    }");
        t.Line("{ the line when this happens.                              }");
    }
    t.Line(kBoxEdge);
}

void TIndexarGenerator::WriteInterface()
{
    auto& t = text_;
    t.Line("Unit Indexar;");
    t.Empty();
    // Turns off typed @ in Delphi, making @ yield an untyped pointer. The assignments in CreateRI
    // and CreateVC such as "pecrRintOp := @singleop^" rely on this, as the types of the two sides
    // differ.
    t.Line("{$T-}");
    t.Line("interface");
    t.Empty();
    t.Line("Uses");
    t.Line("   { Directivas de compilação / Directive of the compilation }");
    t.Line("   {$ifdef win32} ");
    t.Line("     BDE, { BDE 32 BITS } ");
    t.Line("   {$else}");
    t.Line("     DBIProcs, DBITypes, DbiErrs, { IDAPI 16 BITS} ");
    t.Line("   {$endif}");
    t.Line("   Winprocs, Wintypes, Classes, SysUtils, Forms, Dialogs,");
    t.Line("   DB, DBTables, Controls;");
    t.Empty();
    t.Line("type");
    // The three array types are declared as large as MaxInt allows but are used only through
    // pointers. CreateRI and CreateVC allocate just the entries they need and index them through
    // these types.
    t.Line("  TRIDesc = array[0..MaxInt div SizeOf(RINTDesc)-1] of RINTDesc;");
    t.Line("  TRIOp   = array[0..MaxInt div SizeOf(CROpType)-1] of CROpType;");
    t.Line("  TVCDesc = array[0..MaxInt div SizeOf(VCHKDesc)-1] of VCHKDesc;");
    t.Empty();
    t.Line("{ Esta procedure é a principal / Main Procedure}");
    t.Line("procedure Idx;");
    t.Line("{ Deletar indices, integridades e valid checks / to delete indexes and integrities, valcheck }");
    t.Line("procedure Del_IDX_RI(sDir : String);");
    t.Line("{ Executar pack nas Tabelas / to execute pack in the tables }");
    t.Line("procedure Pack_PassWord(Table: TTable; Const sPassWord : String);");
    t.Line("{ Executar rotina de acesso ao pack / to execute routine of access to pack }");
    t.Line("procedure PassarPack;");
    if (referentialIntegrity_) {
        t.Line("{ Criar integridade Refêncial / to create the Referential Integrity } ");
        t.Line("procedure CreateRI;");
    }
    if (validityChecks_) {
        t.Line("{ Criar Valid Checks  / To Create the Valids Checks }");
        t.Line("procedure CreateVC;");
        t.Line("procedure EnCodeValueCheck(const aValues : array of byte; var aValue : DBIVCHK);");
    }
    t.Line("{ função para retirar brancos na string / to remove spaces of a string}");
    t.Line("function MyTrim(S : String) : String;");
    if (AliasMode())
        t.Line("function fcGetAliasPath( sAlias : String) : String;");
    t.Empty();
    t.Line("implementation");
    t.Empty();
    // sPath is a unit variable that Idx fills before its first use. The lines written for CreateRI
    // and CreateVC in alias mode read it, so those procedures depend on Idx having set it.
    if (AliasMode()) {
        t.Line("var");
        t.Line("  sPath : String;");
        t.Empty();
    }
}

// The order of the generated steps matters: close all open datasets, delete the old indexes and
// rules, add the indexes table by table, then CreateRI, CreateVC and PassarPack, and finally
// reopen what was closed.
void TIndexarGenerator::WriteIdx()
{
    auto& t = text_;
    t.Line("procedure Idx;");
    t.Line("var");
    t.Line("  oTable : TTable;");
    t.Line("  oTableList : TList;");
    t.Line("  I : Integer;");
    t.Line("begin");
    t.Line("  try");
    t.Line("    Screen.Cursor := crHourglass;");
    t.Empty();
    t.Line("    { Fechar DataSets Abertos / Close all DataSets opened }");
    t.Empty();
    t.Line("    oTableList := TList.Create;");
    t.Line("    for I := Session.DatabaseCount-1 downto 0 do");
    t.Line("      with Session.Databases[I] do");
    t.Line("        while DatasetCount > 0 do");
    t.Line("        begin");
    // The dataset is remembered before it is closed. Closing takes it out of the Datasets list,
    // which is what moves the next one to position 0 and lets the while loop end.
    t.Line("          oTableList.Add(Datasets[0]);");
    t.Line("          DataSets[0].Close;");
    t.Line("        end;");
    t.Empty();
    t.Line("    oTable := TTable.Create(Nil);");
    t.Line("    With oTable do begin");
    t.Line("      DataBaseName := '" + DataBaseNameBody() + "';");
    t.Empty();
    // Written before any table is opened, because Exclusive can only be changed on a closed table.
    // Paradox needs exclusive use of a table to add a maintained index to it.
    t.Line("      Exclusive := true;");
    t.Line("      Application.ProcessMessages;");
    t.Empty();
    if (AliasMode()) {
        t.Empty();
        t.Line("      sPath := fcGetAliasPath('" + PascalStringBody(input_.Alias) + "');");
        t.Empty();
        t.Empty();
        t.Line("      Del_IDX_RI(sPath);");
    } else {
        t.Empty();
        t.Line("      Del_IDX_RI('" + PascalStringBody(input_.Directory) + "');");
    }
    const std::string busy = Portuguese() ? " está em uso!" : " is Busy!";
    for (std::size_t i = 0; i < Tables().size(); ++i) {
        const std::string& table = Tables()[i];
        Progress(i, table);
        t.Empty();
        t.Line("      { Criando Indice da Tabela / creating index of the table " + PascalCommentText(table) + "}");
        t.Line("      TableName := '" + PascalStringBody(table) + "';");
        t.Line("      try ");
        t.Line("        open;");
        WriteIndexLines(definitions_[i]);
        t.Line("        close;");
        t.Line("      except");
        t.Line("        on EDatabaseError do");
        // The two numbers are the characters that share the literal with the name: 7 before it for
        // "Tabela " and, after it, 13 for " está em uso!" or 9 for " is Busy!". Counting in UTF-32
        // matters, since "á" takes two bytes in UTF-8 and size() alone would give 14.
        t.Line("          MessageDlg('Tabela " + PascalStringBody(table, 7, rtl::Utf8ToUtf32(busy).size()) + busy +
               "',mterror, [mbok],0);");
        t.Line("      end;");
        t.Line("      Application.ProcessMessages;");
    }
    t.Line("    end; { With }");
    // Comes after the loop over all tables because a referential rule rests on the key of another
    // table, which may be indexed later in the list than the table holding the rule.
    if (referentialIntegrity_) {
        t.Empty();
        t.Line("    { Criar as integridades Referenciais / to Create Referential Integrity}");
        t.Line("    CreateRI;");
        t.Empty();
    }
    if (validityChecks_) {
        t.Empty();
        t.Line("    { Criar os Valids Checks / To Create Valids Checks }");
        t.Line("    CreateVC;");
        t.Empty();
    }
    t.Line("    { Agora vamos passar o pack nas tabelas / To Pass Pack }");
    t.Line("    PassarPack; { acessando a rotina / Access the routine }");
    t.Empty();
    t.Line("  finally");
    t.Line("    oTable.Free;");
    t.Empty();
    t.Line("    { Abrir todos DataSets do Object List / To Open All DataSets of Object TList }");
    t.Empty();
    t.Line("    for I := oTableList.Count-1 downto 0 do");
    t.Line("      with TDBDataset(oTableList[I]) do");
    t.Line("      begin");
    // Each dataset gets its own try block in the generated code, so one that cannot be reopened
    // shows its message and the others are still opened.
    t.Line("        try");
    t.Line("          Open;");
    t.Line("          EnableControls;");
    t.Line("          Refresh;");
    t.Line("        except");
    t.Line("        on E:EDataBaseError do");
    t.Line("          showmessage(E.Message + ' - ' + TDBDataset(oTableList[I]).Name );");
    t.Line("        end;");
    t.Line("      end;");
    t.Empty();
    t.Line("    Screen.Cursor := crDefault;");
    t.Line("    oTableList.Free");
    t.Line("  end;");
    t.Empty();
    t.Line("end; { Fim da Procedure / End of the Procedure }");
    t.Empty();
}

// One AddIndex line per index definition the pre-scan read.
void TIndexarGenerator::WriteIndexLines(const TTableDefinitions& table)
{
    // Only the name is trimmed, so an all-blank name reaches WriteAddIndex as empty and is handled
    // there as the primary key.
    for (const auto& def : table.Indexes)
        WriteAddIndex(Trim(def.Name), def.Fields, IndexOptionsText(def.Options));
}

// An empty name is written as PrimaryKey: with the fields "OrderNo" and the options "ixPrimary"
// the line reads AddIndex('PrimaryKey','OrderNo', [ixPrimary]). Options goes in as it is, being
// Pascal set elements and not a string literal.
void TIndexarGenerator::WriteAddIndex(const std::string& Name, const std::string& Fields, const std::string& Options)
{
    const std::string name = Name.empty() ? "PrimaryKey" : Name;
    text_.Line("        AddIndex('" + PascalStringBody(name) + "','" + PascalStringBody(Fields) + "', [" + Options +
               "]);");
}

}  // namespace tavirexo

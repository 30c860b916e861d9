// The routines that procedure Idx calls: PassarPack, MyTrim, Del_IDX_RI, Pack_PassWord and,
// in alias mode, fcGetAliasPath. Their texts are the generator's output format.
#include "generator/core/Generator.h"

#include "generator/core/PascalText.h"

namespace tavirexo {

namespace {

// "ORDERS.DB" -> "ORDERS": the name every companion file of the table starts with.
std::string TableBaseName(const std::string& table)
{
    // Only the last dot counts: "A.B.DB" gives "A.B". A name without a dot, or whose only dot
    // comes first, is returned whole.
    auto dot = table.rfind('.');
    return dot == std::string::npos || dot == 0 ? table : table.substr(0, dot);
}

}  // namespace

// Writes the procedure that packs the tables one after another through a single TTable. Each table
// gets its own try/except, so an EDatabaseError in one shows a box and the next is still tried.
// Pascal needs Pack_PassWord declared ahead of this procedure. With no tables nothing is written,
// and the busy cursor is not set either.
void TIndexarGenerator::WritePassarPack()
{
    if (Tables().empty())
        return;
    TBusyCursor busy(services_);
    auto& t = text_;
    t.Line("procedure PassarPack;");
    t.Line("var");
    t.Line("  oTable : TTable;");
    t.Line("begin");
    t.Line("  try");
    t.Line("    Screen.Cursor := crHourglass;");
    t.Line("    oTable := TTable.Create(Nil);");
    t.Line("    With oTable do begin");
    // The body goes between the apostrophes as it stands, so DataBaseNameBody has to return text
    // already fit for a Pascal literal.
    t.Line("      DataBaseName := '" + DataBaseNameBody() + "';");
    // Has to come before open, since a TTable must be closed when Exclusive changes, and
    // Pack_PassWord raises an error for a table that is not exclusive.
    t.Line("      Exclusive := true;");
    t.Line("      Application.ProcessMessages;");
    for (std::size_t i = 0; i < Tables().size(); ++i) {
        const std::string& table = Tables()[i];
        Progress(i, table);
        t.Empty();
        // The same name needs two treatments: here a "}" must not end the comment, while in the
        // literals below an apostrophe must be doubled.
        t.Line("      { Dar Pack na Tabela / To pass Pack in the table " + PascalCommentText(table) + "}");
        t.Line("      TableName := '" + PascalStringBody(table) + "';");
        t.Line("      try ");
        t.Line("        open;");
        // The empty password makes bProtected False in Pack_PassWord, so no password is set. That
        // routine closes the table itself before it restructures it.
        t.Line("        Pack_PassWord(oTable, ''); { Executar Pack na tabela / to execute the pack}");
        t.Line("        close;");
        t.Line("      except");
        t.Line("        on EDatabaseError do");
        // 7 and 20 are the lengths of "Tabela " and " está com problemas!", counted in characters,
        // not UTF-8 bytes. Change them together with the wording, or a long table name could push
        // the literal past kLiteralLimit.
        t.Line("          MessageDlg('Tabela " + PascalStringBody(table, 7, 20) +
               " está com problemas!',mterror, [mbok],0);");
        t.Line("      end;");
        t.Line("      Application.ProcessMessages;");
    }
    t.Line("    end; { With }");
    t.Line("  finally");
    t.Line("    oTable.Free;");
    t.Line("    Screen.Cursor := crDefault;");
    t.Line("  end; { Fim do try }");
    t.Line("end; { Fim da Procedure }");
    t.Empty();
}

// The generated function removes every blank, inner ones included: " A B " becomes "AB". The
// language flag affects only the comments written around it; the Pascal code is the same in both
// cases.
void TIndexarGenerator::WriteMyTrim()
{
    auto& t = text_;
    if (Portuguese()) {
        t.Line("{ Por razão de compatilibidade entre Delphi 1.0x e}");
        t.Line("{ Delphi 2.0x e Delphi 3.0x, criei a função MyTrim }");
        t.Line("{ sendo que no delphi 2.0 em diante já existe a função trim }");
        t.Line("{ English }");
        t.Line("{ Similar the function trim }");
    }
    t.Empty();
    t.Line("function MyTrim(S : String) : String;");
    t.Line("begin");
    if (Portuguese())
        t.Line("{ Converter espacos para vazios / To convert spaces for emptiness }");
    t.Line("  while Pos(' ', S) > 0 do ");
    t.Line("    Delete(S, Pos(' ', S),1);");
    t.Line("  Result := S;");
    t.Line("end; { fim da função / End of function }");
    t.Empty();
}

// Del_IDX_RI deletes only the companion files (.px, .Xnn, .Ynn, .XGn, .YGn, .val) of the tables
// this unit rebuilds: a plain "*.x??" would also take spreadsheets (.xls) and other tables'
// indexes. Each search that finds something is closed.
void TIndexarGenerator::WriteDelIdxRi()
{
    auto& t = text_;
    // In alias mode sDir comes with a closing backslash, which fcGetAliasPath appends; otherwise
    // the generated code must add one itself. The two strings differ only by a blank in the
    // generated text.
    const std::string join = AliasMode() ? "sDir + " : "sDir +  '\\' + ";
    const std::string joinName = AliasMode() ? "sDir + " : "sDir + '\\' + ";
    const std::string count = std::to_string(Tables().size());
    if (Portuguese())
        t.Line("{ Deletar Indices e Integridade / To delete indexes and Integrity }");
    t.Line("procedure Del_IDX_RI(sDir : String);");
    t.Line("var");
    t.Line("  Resultado, I, T : Integer;");
    t.Line("  Pesq : TSearchRec;");
    t.Line("Const");
    t.Line("  Extensao : array[1..4] of String =  ('.px' , '.x?\?' , '.y?\?', '.val' ); ");
    // The upper bound and the number of entries come from the same list and must agree. At least
    // one table is needed, because the closing parenthesis is written with the last entry.
    t.Line("  Tabelas : array[1.." + count + "] of String = (");
    for (std::size_t i = 0; i < Tables().size(); ++i)
        t.Line("    '" + PascalStringBody(TableBaseName(Tables()[i])) + "'" + (i + 1 < Tables().size() ? "," : ");"));
    t.Empty();
    t.Line("  function Companheiro(const sNome, sTabela : String) : Boolean;");
    t.Line("  var");
    t.Line("    sExt : String;");
    t.Line("  begin");
    t.Line("    sExt := UpperCase(ExtractFileExt(sNome));");
    t.Line("    Result := (CompareText(Copy(sNome, 1, Length(sNome) - Length(sExt)), sTabela) = 0) and");
    t.Line("      ((sExt = '.PX') or (sExt = '.VAL') or");
    t.Line("       ((Length(sExt) = 4) and (sExt[2] in ['X', 'Y']) and");
    t.Line("        (sExt[3] in ['0'..'9', 'A'..'G']) and (sExt[4] in ['0'..'9', 'A'..'F'])));");
    t.Line("  end;");
    t.Empty();
    t.Line("begin");
    // Every table is searched with all four patterns, so a companion file is looked for under its
    // own table's name and not across the whole folder.
    t.Line("  for T := 1 to " + count + " do");
    t.Line("    for I := 1 to 4 do begin");
    t.Line("      Resultado := FindFirst(" + join + "Tabelas[T] + Extensao[I], faDirectory, Pesq);");
    t.Line("      if Resultado = 0 then");
    t.Line("      try");
    t.Line("        While Resultado = 0 do begin");
    t.Line("          if Companheiro(Pesq.Name, Tabelas[T]) then");
    t.Line("            DeleteFile(" + joinName + "Pesq.Name);");
    t.Line("          Resultado := FindNext(Pesq);");
    t.Line("        end; { fim do While }");
    t.Line("      finally");
    t.Line("        FindClose(Pesq);");
    t.Line("      end;");
    t.Line("    end; {fim do for} ");
    t.Line("end; { fim da procedure / End of Procedure }");
}

// Writes the routine that packs one Paradox table through the database engine. It demands an open,
// exclusive table, since it needs the table's handle first and sole use of the file afterwards.
void TIndexarGenerator::WritePackPassWord()
{
    auto& t = text_;
    t.Empty();
    if (Portuguese()) {
        t.Line("{ Executar Pack em uma tabela Paradox / To execute pack in a table Paradox }");
        t.Line("{ É obrigatório que a tabela esteja aberta / It is obligatory that the table is open }");
        t.Empty();
    }
    t.Line("procedure Pack_PassWord(Table: TTable; Const sPassWord : String);");
    t.Line("Var");
    t.Line("  Props: CURProps;");
    t.Line("  hDb: hDBIDb;");
    t.Line("  TableDesc: CRTblDesc;");
    t.Line("begin");
    t.Line("  if Table.Active = False then");
    t.Line(
        "    raise EDatabaseError.Create('Tabela é obrigada estar aberta / It is obligatory that the table is open');");
    t.Line("  if Table.Exclusive = False then");
    t.Line("    raise EDatabaseError.Create('Tabela é obrigada estar em modo exclusivo / Table is forced to be in "
           "exclusive way');");
    t.Empty();
    // The cursor properties and the database handle are both taken from Table.Handle, so these
    // calls must stay ahead of Table.Close. The properties supply the table type for the
    // descriptor.
    t.Line("  Check(DbiGetCursorProps(Table.Handle, Props));");
    t.Empty();
    // Clears the whole record first, so fields that are not set below ask for no change to the
    // table's structure.
    t.Line("  FillChar(TableDesc, sizeof(TableDesc), #0);");
    t.Line("  Check(DbiGetObjFromObj(hDBIObj(Table.Handle), objDATABASE, hDBIObj(hDb)));");
    t.Line("  With TableDesc do begin");
    t.Line("    StrPCopy(TableDesc.szTblName, Table.TableName);");
    t.Line("    StrPCopy(TableDesc.szTblType, Props.szTableType);");
    t.Empty();
    t.Line("    { Verificar PassWord e adicionar / To Verify Password and to Add }");
    t.Empty();
    t.Line("    bProtected := (sPassWord <> '');");
    t.Line("    if bProtected then begin");
    t.Line("      StrPCopy(szPassword, sPassWord);");
    // Gives the session the password as well, so that it can open the table once it is protected.
    t.Line("      Session.AddPassword(sPassWord);");
    t.Line("    end;");
    t.Line("    bPack := True;");
    t.Line("  end;");
    // The engine cannot restructure a table that this cursor still holds open. hDb stays usable
    // because it belongs to the database, not to the cursor.
    t.Line("  Table.Close;");
    // One table descriptor is passed. The three nil arguments give no new name, key violation
    // table or problem table, and FALSE means carry the work out, not just analyse it.
    t.Line("  Check(DbiDoRestructure(hDb, 1, @TableDesc, nil, nil, nil, FALSE));");
    t.Line("end; { fim da procedure}");
}

// Writes the function that turns an alias into its folder, using the first line of the alias
// parameters.
void TIndexarGenerator::WriteFcGetAliasPath()
{
    auto& t = text_;
    t.Empty();
    t.Empty();
    if (Portuguese())
        t.Line("{ Esta função tem como objetivo obter o Path do Banco de dados / To obtain the path of the database }");
    t.Empty();
    t.Line("function fcGetAliasPath( sAlias : String) : String;");
    t.Line("var");
    t.Line("  oAliasProp : TStringList;");
    t.Line("  sDir : String;");
    t.Line("begin");
    t.Line("  try");
    t.Line("    oAliasProp := TStringList.Create;");
    t.Line("    Session.GetAliasParams( sAlias, oAliasProp );");
    t.Line("    sDir := oAliasProp.Strings[0];");
    t.Line("    if pos('PATH',sdir) <> 0 then");
    // Five characters are "PATH=": "PATH=C:\DATA" becomes "C:\DATA", and the line below returns it
    // as "C:\DATA\". Del_IDX_RI counts on that last backslash in alias mode.
    t.Line("      System.Delete(sdir,1,5)");
    t.Line("    else ");
    t.Line("      sdir := '';");
    t.Empty();
    t.Line("      Result := sDir + '\\' ;");
    t.Line("  finally");
    t.Line("    oAliasProp.Free;");
    t.Line("  end;");
    t.Line("end; { fim da procedure / End of procedure }");
}

}  // namespace tavirexo

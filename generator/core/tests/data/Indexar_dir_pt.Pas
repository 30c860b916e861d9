{**********************************************************}
{ Programa Gerado pelo utilitário Tavirexo Versão 1.2      }
{                                                          }
{ Programa.....: Indexar.Pas                               }
{ Data.........: 16/12/2026 23:59:58                       }
{ Linguagem....: Object Pascal for Delphi                  }
{ Finalidade...: Criar indices, integridade, valid checks  }
{                e passar pack em tabela paradox           }
{ Indealização.: Ovald Tresque                             }
{ Escrito para.: Delphi 1.0x Delphi 2.0x / Delphi 3.0x     }
{                Delphi 4.0x C++ Builder.(Em breve)        }
{**********************************************************}
{ Obs: Delphi 1.0x, preste atenção no erro Line Too Long   }
{ ocorre por execerder a largura da linha, quebre a linha  }
{ quanto isto ocorrer.                                     }
{**********************************************************}
Unit Indexar;

{$T-}
interface

Uses
   { Directivas de compilação / Directive of the compilation }
   {$ifdef win32} 
     BDE, { BDE 32 BITS } 
   {$else}
     DBIProcs, DBITypes, DbiErrs, { IDAPI 16 BITS} 
   {$endif}
   Winprocs, Wintypes, Classes, SysUtils, Forms, Dialogs,
   DB, DBTables, Controls;

type
  TRIDesc = array[0..MaxInt div SizeOf(RINTDesc)-1] of RINTDesc;
  TRIOp   = array[0..MaxInt div SizeOf(CROpType)-1] of CROpType;
  TVCDesc = array[0..MaxInt div SizeOf(VCHKDesc)-1] of VCHKDesc;

{ Esta procedure é a principal / Main Procedure}
procedure Idx;
{ Deletar indices, integridades e valid checks / to delete indexes and integrities, valcheck }
procedure Del_IDX_RI(sDir : String);
{ Executar pack nas Tabelas / to execute pack in the tables }
procedure Pack_PassWord(Table: TTable; Const sPassWord : String);
{ Executar rotina de acesso ao pack / to execute routine of access to pack }
procedure PassarPack;
{ Criar integridade Refêncial / to create the Referential Integrity } 
procedure CreateRI;
{ Criar Valid Checks  / To Create the Valids Checks }
procedure CreateVC;
procedure EnCodeValueCheck(const aValues : array of byte; var aValue : DBIVCHK);
{ função para retirar brancos na string / to remove spaces of a string}
function MyTrim(S : String) : String;

implementation

procedure Idx;
var
  oTable : TTable;
  oTableList : TList;
  I : Integer;
begin
  try
    Screen.Cursor := crHourglass;

    { Fechar DataSets Abertos / Close all DataSets opened }

    oTableList := TList.Create;
    for I := Session.DatabaseCount-1 downto 0 do
      with Session.Databases[I] do
        while DatasetCount > 0 do
        begin
          oTableList.Add(Datasets[0]);
          DataSets[0].Close;
        end;

    oTable := TTable.Create(Nil);
    With oTable do begin
      DataBaseName := '/srv/dados';

      Exclusive := true;
      Application.ProcessMessages;


      Del_IDX_RI('/srv/dados');

      { Criando Indice da Tabela / creating index of the table CLIENTES.DB}
      TableName := 'CLIENTES.DB';
      try 
        open;
        AddIndex('PrimaryKey','CODIGO', [ixPrimary, ixUnique ]);
        AddIndex('PorNome','NOME', [ixCaseInsensitive ]);
        close;
      except
        on EDatabaseError do
          MessageDlg('Tabela CLIENTES.DB está em uso!',mterror, [mbok],0);
      end;
      Application.ProcessMessages;

      { Criando Indice da Tabela / creating index of the table LOG.DB}
      TableName := 'LOG.DB';
      try 
        open;
        close;
      except
        on EDatabaseError do
          MessageDlg('Tabela LOG.DB está em uso!',mterror, [mbok],0);
      end;
      Application.ProcessMessages;

      { Criando Indice da Tabela / creating index of the table PEDIDOS.DB}
      TableName := 'PEDIDOS.DB';
      try 
        open;
        AddIndex('PrimaryKey','NUMERO', [ixPrimary, ixUnique ]);
        AddIndex('CLIENTE','CLIENTE', []);
        close;
      except
        on EDatabaseError do
          MessageDlg('Tabela PEDIDOS.DB está em uso!',mterror, [mbok],0);
      end;
      Application.ProcessMessages;
    end; { With }

    { Criar as integridades Referenciais / to Create Referential Integrity}
    CreateRI;


    { Criar os Valids Checks / To Create Valids Checks }
    CreateVC;

    { Agora vamos passar o pack nas tabelas / To Pass Pack }
    PassarPack; { acessando a rotina / Access the routine }

  finally
    oTable.Free;

    { Abrir todos DataSets do Object List / To Open All DataSets of Object TList }

    for I := oTableList.Count-1 downto 0 do
      with TDBDataset(oTableList[I]) do
      begin
        try
          Open;
          EnableControls;
          Refresh;
        except
        on E:EDataBaseError do
          showmessage(E.Message + ' - ' + TDBDataset(oTableList[I]).Name );
        end;
      end;

    Screen.Cursor := crDefault;
    oTableList.Free
  end;

end; { Fim da Procedure / End of the Procedure }

procedure PassarPack;
var
  oTable : TTable;
begin
  try
    Screen.Cursor := crHourglass;
    oTable := TTable.Create(Nil);
    With oTable do begin
      DataBaseName := '/srv/dados';
      Exclusive := true;
      Application.ProcessMessages;

      { Dar Pack na Tabela / To pass Pack in the table CLIENTES.DB}
      TableName := 'CLIENTES.DB';
      try 
        open;
        Pack_PassWord(oTable, ''); { Executar Pack na tabela / to execute the pack}
        close;
      except
        on EDatabaseError do
          MessageDlg('Tabela CLIENTES.DB está com problemas!',mterror, [mbok],0);
      end;
      Application.ProcessMessages;

      { Dar Pack na Tabela / To pass Pack in the table LOG.DB}
      TableName := 'LOG.DB';
      try 
        open;
        Pack_PassWord(oTable, ''); { Executar Pack na tabela / to execute the pack}
        close;
      except
        on EDatabaseError do
          MessageDlg('Tabela LOG.DB está com problemas!',mterror, [mbok],0);
      end;
      Application.ProcessMessages;

      { Dar Pack na Tabela / To pass Pack in the table PEDIDOS.DB}
      TableName := 'PEDIDOS.DB';
      try 
        open;
        Pack_PassWord(oTable, ''); { Executar Pack na tabela / to execute the pack}
        close;
      except
        on EDatabaseError do
          MessageDlg('Tabela PEDIDOS.DB está com problemas!',mterror, [mbok],0);
      end;
      Application.ProcessMessages;
    end; { With }
  finally
    oTable.Free;
    Screen.Cursor := crDefault;
  end; { Fim do try }
end; { Fim da Procedure }

{ Por razão de compatilibidade entre Delphi 1.0x e}
{ Delphi 2.0x e Delphi 3.0x, criei a função MyTrim }
{ sendo que no delphi 2.0 em diante já existe a função trim }
{ English }
{ Similar the function trim }

function MyTrim(S : String) : String;
begin
{ Converter espacos para vazios / To convert spaces for emptiness }
  while Pos(' ', S) > 0 do 
    Delete(S, Pos(' ', S),1);
  Result := S;
end; { fim da função / End of function }

{ Deletar Indices e Integridade / To delete indexes and Integrity }
procedure Del_IDX_RI(sDir : String);
var
  Resultado, I, T : Integer;
  Pesq : TSearchRec;
Const
  Extensao : array[1..4] of String =  ('.px' , '.x??' , '.y??', '.val' ); 
  Tabelas : array[1..3] of String = (
    'CLIENTES',
    'LOG',
    'PEDIDOS');

  function Companheiro(const sNome, sTabela : String) : Boolean;
  var
    sExt : String;
  begin
    sExt := UpperCase(ExtractFileExt(sNome));
    Result := (CompareText(Copy(sNome, 1, Length(sNome) - Length(sExt)), sTabela) = 0) and
      ((sExt = '.PX') or (sExt = '.VAL') or
       ((Length(sExt) = 4) and (sExt[2] in ['X', 'Y']) and
        (sExt[3] in ['0'..'9', 'A'..'G']) and (sExt[4] in ['0'..'9', 'A'..'F'])));
  end;

begin
  for T := 1 to 3 do
    for I := 1 to 4 do begin
      Resultado := FindFirst(sDir +  '\' + Tabelas[T] + Extensao[I], faDirectory, Pesq);
      if Resultado = 0 then
      try
        While Resultado = 0 do begin
          if Companheiro(Pesq.Name, Tabelas[T]) then
            DeleteFile(sDir + '\' + Pesq.Name);
          Resultado := FindNext(Pesq);
        end; { fim do While }
      finally
        FindClose(Pesq);
      end;
    end; {fim do for} 
end; { fim da procedure / End of Procedure }

{ Executar Pack em uma tabela Paradox / To execute pack in a table Paradox }
{ É obrigatório que a tabela esteja aberta / It is obligatory that the table is open }

procedure Pack_PassWord(Table: TTable; Const sPassWord : String);
Var
  Props: CURProps;
  hDb: hDBIDb;
  TableDesc: CRTblDesc;
begin
  if Table.Active = False then
    raise EDatabaseError.Create('Tabela é obrigada estar aberta / It is obligatory that the table is open');
  if Table.Exclusive = False then
    raise EDatabaseError.Create('Tabela é obrigada estar em modo exclusivo / Table is forced to be in exclusive way');

  Check(DbiGetCursorProps(Table.Handle, Props));

  FillChar(TableDesc, sizeof(TableDesc), #0);
  Check(DbiGetObjFromObj(hDBIObj(Table.Handle), objDATABASE, hDBIObj(hDb)));
  With TableDesc do begin
    StrPCopy(TableDesc.szTblName, Table.TableName);
    StrPCopy(TableDesc.szTblType, Props.szTableType);

    { Verificar PassWord e adicionar / To Verify Password and to Add }

    bProtected := (sPassWord <> '');
    if bProtected then begin
      StrPCopy(szPassword, sPassWord);
      Session.AddPassword(sPassWord);
    end;
    bPack := True;
  end;
  Table.Close;
  Check(DbiDoRestructure(hDb, 1, @TableDesc, nil, nil, nil, FALSE));
end; { fim da procedure}

{ Rotina para Criar Integridade Referencial / Routine to create Referential Integrety }

procedure CreateRI;
var
  TableDesc : pCRTblDesc;
  hDb : hDbiDb;
  SingleRi : ^TRIDesc;
  SingleOp : ^TRIOp;
  oTable : TTable;
begin

  {Obter DHandle }

  try
    oTable := TTable.Create(nil);
    With oTable do begin
    DataBaseName := '/srv/dados';
      TableName := 'PEDIDOS.DB';
      Open;

      { Obter o handle do objecto aqui }
      Check(DbiGetObjFromObj(hDBIObj(oTable.Handle), 
      objDATABASE, hDBIObj(hDb)));
    end;
  finally
    oTable.Free;
  end;

  { Zerar a estrutura do descritor de tabela / Empty of struture the descriptor of table PEDIDOS.DB}
  { Criar Integridade Referencial da Tabela / To create Referential Integrety PEDIDOS.DB}

  try
    TableDesc := nil;
    TableDesc := AllocMem(sizeof(CRTblDesc));

    FillChar(TableDesc^, sizeOf(CRTblDesc), #0);
    With TableDesc^ do begin

      StrPCopy(szTblName, 'PEDIDOS.DB');
      iRintCount := 2;

      SingleOp := nil;
      SingleOp := AllocMem( iRintCount * sizeof(CROpType) );

      SingleRi := nil;
      SingleRi := AllocMem(iRintCount * sizeof(RintDesc) );

      { Agora vamos montar a integridade / Now we will set up the integrity };
      singleOp^[0] := crAdd;
      FillChar(SingleRI^[0], sizeOf(RintDesc), #0);
      With SingleRi^[0] do
      begin
        iRintNum := 1;
        StrPCopy(szRIntName,'PedCli');
        StrPCopy(szTblName, 'CLIENTES.DB');
        eType := rintDEPENDENT;
        eModOp := rintCASCADE;
        eDelOp := rintRESTRICT;
        iFldCount := 1;
        aiThisTabFld[0] := 2;
        aiOthTabFld[0] := 1;
      end;
      pecrRintOp := @singleop^;
      PrintDesc := @SingleRi^;
    end;
    Check(DbiDoRestructure(hDb, 1, tabledesc, nil, nil, nil, false));
  Finally
    FreeMem(SingleRi, (TableDesc^.iRintCount * sizeof(RintDesc)) );
    FreeMem(SingleOp, TableDesc^.iRintCount * sizeof(CROpType) );
    FreeMem(TableDesc, sizeof(CRTblDesc));
  end;
end; { fim da procedure WriteRi / End of Procedure }

{ Rotina para Criar Valid Checks / Routine to create Valid Checks}

procedure CreateVC;
var
  TableDesc : pCRTblDesc;
  hDb : hDbiDb;
  ValCheck : ^TVCDesc;
  SingleOp : ^TRIOp;
  oTable : TTable;
begin

  {Obter DHandle }

  try
    oTable := TTable.Create(nil);
    With oTable do begin
    DataBaseName := '/srv/dados';
      TableName := 'CLIENTES.DB';
      Open;

      { Obter o handle do objecto aqui }
      Check(DbiGetObjFromObj(hDBIObj(oTable.Handle), 
      objDATABASE, hDBIObj(hDb)));
    end;
  finally
    oTable.Free;
  end;


  { Zerar a estrutura do descritor de tabela / Empty of struture the descriptor of table CLIENTES.DB}
  { Criar os Valids Checks / To create Valid Checks CLIENTES.DB}
  try

    TableDesc := nil;
    TableDesc := AllocMem(sizeof(CRTblDesc));

    FillChar(TableDesc^, sizeOf(CRTblDesc), #0);
    With TableDesc^ do begin
      StrPCopy(szTblName, 'CLIENTES.DB');
      iValChkCount := 1;

      SingleOp := nil;
      SingleOp := AllocMem( iValChkCount * sizeof(CROpType) );

      ValCheck := nil;
      ValCheck := AllocMem(iValChkCount * sizeof(VCHKDesc) );

      { Agora vamos montar os valid Checks / Now we will set up the valid Checks };

      singleOp^[0] := crAdd;
      FillChar(ValCheck^[0], sizeOf(VCHKDesc), #0);
      With ValCheck^[0] do
      begin
        iFldNum := 2;
        bRequired := true;
        bHasMinVal := false;
        bHasMaxVal := false;
        bHasDefVal := false;

        FillChar(aMinVal, sizeof(aMinVal), #0);
        FillChar(aMaxVal, sizeof(aMaxVal), #0);
        FillChar(aDefVal, sizeof(aDefVal), #0);

        EnCodeValueCheck([0], aMinVal) ;
        EnCodeValueCheck([0], aMaxVal) ;
        EnCodeValueCheck([0], aDefVal) ;
        szPict  := '&*?';
      end;
      pecrValChkOp := @singleop^;
      pVChkDesc := @ValCheck^
    end;
    Check(DbiDoRestructure(hDb, 1, tabledesc, nil, nil, nil, false));
  Finally
    FreeMem(ValCheck, (TableDesc^.iValChkCount * sizeof(VCHKDesc)) );
    FreeMem(SingleOp, TableDesc^.iValChkCount * sizeof(CROpType) );
    FreeMem(TableDesc, sizeof(CRTblDesc));
  end;

  { Zerar a estrutura do descritor de tabela / Empty of struture the descriptor of table PEDIDOS.DB}
  { Criar os Valids Checks / To create Valid Checks PEDIDOS.DB}
  try

    TableDesc := nil;
    TableDesc := AllocMem(sizeof(CRTblDesc));

    FillChar(TableDesc^, sizeOf(CRTblDesc), #0);
    With TableDesc^ do begin
      StrPCopy(szTblName, 'PEDIDOS.DB');
      iValChkCount := 2;

      SingleOp := nil;
      SingleOp := AllocMem( iValChkCount * sizeof(CROpType) );

      ValCheck := nil;
      ValCheck := AllocMem(iValChkCount * sizeof(VCHKDesc) );

      { Agora vamos montar os valid Checks / Now we will set up the valid Checks };

      singleOp^[0] := crAdd;
      FillChar(ValCheck^[0], sizeOf(VCHKDesc), #0);
      With ValCheck^[0] do
      begin
        iFldNum := 3;
        bRequired := false;
        bHasMinVal := true;
        bHasMaxVal := true;
        bHasDefVal := true;

        FillChar(aMinVal, sizeof(aMinVal), #0);
        FillChar(aMaxVal, sizeof(aMaxVal), #0);
        FillChar(aDefVal, sizeof(aDefVal), #0);

        EnCodeValueCheck([1], aMinVal) ;
        EnCodeValueCheck([100], aMaxVal) ;
        EnCodeValueCheck([1], aDefVal) ;
        szPict  := '';
      end;

      { Agora vamos montar os valid Checks / Now we will set up the valid Checks };

      singleOp^[1] := crAdd;
      FillChar(ValCheck^[1], sizeOf(VCHKDesc), #0);
      With ValCheck^[1] do
      begin
        iFldNum := 4;
        bRequired := true;
        bHasMinVal := false;
        bHasMaxVal := false;
        bHasDefVal := false;

        FillChar(aMinVal, sizeof(aMinVal), #0);
        FillChar(aMaxVal, sizeof(aMaxVal), #0);
        FillChar(aDefVal, sizeof(aDefVal), #0);

        EnCodeValueCheck([0], aMinVal) ;
        EnCodeValueCheck([0], aMaxVal) ;
        EnCodeValueCheck([0], aDefVal) ;
        szPict  := '##/##/####';
      end;
      pecrValChkOp := @singleop^;
      pVChkDesc := @ValCheck^
    end;
    Check(DbiDoRestructure(hDb, 1, tabledesc, nil, nil, nil, false));
  Finally
    FreeMem(ValCheck, (TableDesc^.iValChkCount * sizeof(VCHKDesc)) );
    FreeMem(SingleOp, TableDesc^.iValChkCount * sizeof(CROpType) );
    FreeMem(TableDesc, sizeof(CRTblDesc));
  end;
end; { fim da procedure WriteVC / End of Procedure }

{ Montar valores para o valid checks / To Mount Values for valids checks }
procedure EnCodeValueCheck(const aValues : array of byte;
                            var aValue : DBIVCHK);
var
  b : Byte;
begin
  for b := Low(aValues) to High(aValues) do
    aValue[b] := aValues[b];
end;

end. { Fim da unit / End of the Unit}

{ Stand-in for the engine's import unit: only what Indexar.Pas uses. }
unit BDE;

{$mode delphi}

interface

type
  DBIResult = Word;
  hDBIObj = Pointer;
  hDBIDb = hDBIObj;
  hDBICur = hDBIObj;
  DBIVCHK = array[0..255] of Byte;
  DBIOBJType = (objNONE, objSYSTEM, objSESSION, objDRIVER, objDATABASE, objCURSOR);
  CROpType = (crNOOP, crADD, crCOPY, crMODIFY, crDROP);
  pCROpType = ^CROpType;
  RINTType = (rintMASTER, rintDEPENDENT);
  RINTQual = (rintRESTRICT, rintCASCADE);
  LKUPType = (lkupNONE, lkupPRIVATE, lkupALLCORRESP, lkupHELP, lkupALLCORRESPHELP);

  CURProps = packed record
    szName: array[0..260] of Char;
    szTableType: array[0..31] of Char;
    iValChecks: Word;
    iRefIntChecks: Word;
  end;

  RINTDesc = packed record
    iRintNum: Word;
    szRintName: array[0..31] of Char;
    eType: RINTType;
    szTblName: array[0..260] of Char;
    eModOp: RINTQual;
    eDelOp: RINTQual;
    iFldCount: Word;
    aiThisTabFld: array[0..15] of Word;
    aiOthTabFld: array[0..15] of Word;
  end;
  pRINTDesc = ^RINTDesc;

  VCHKDesc = packed record
    iFldNum: Word;
    bRequired: WordBool;
    bHasMinVal: WordBool;
    bHasMaxVal: WordBool;
    bHasDefVal: WordBool;
    aMinVal: DBIVCHK;
    aMaxVal: DBIVCHK;
    aDefVal: DBIVCHK;
    szPict: array[0..175] of Char;
    elkupType: LKUPType;
    szLkupTblName: array[0..260] of Char;
  end;
  pVCHKDesc = ^VCHKDesc;

  CRTblDesc = packed record
    szTblName: array[0..260] of Char;
    szTblType: array[0..31] of Char;
    bProtected: WordBool;
    szPassword: array[0..31] of Char;
    bPack: WordBool;
    iValChkCount: Word;
    pecrValChkOp: pCROpType;
    pVChkDesc: pVCHKDesc;
    iRintCount: Word;
    pecrRintOp: pCROpType;
    PrintDesc: pRINTDesc;
  end;
  pCRTblDesc = ^CRTblDesc;

function DbiGetCursorProps(hCursor: hDBICur; var curProps: CURProps): DBIResult;
function DbiGetObjFromObj(hObj: hDBIObj; eObjType: DBIOBJType; var hObjParent: hDBIObj): DBIResult;
function DbiDoRestructure(hDb: hDBIDb; iTblDescCount: Word; pTblDesc: pCRTblDesc;
  szSaveAs, szKeyviolName, szProblemsName: PChar; bAnalyzeOnly: Boolean): DBIResult;

implementation

function DbiGetCursorProps(hCursor: hDBICur; var curProps: CURProps): DBIResult;
begin
  Result := 0;
end;

function DbiGetObjFromObj(hObj: hDBIObj; eObjType: DBIOBJType; var hObjParent: hDBIObj): DBIResult;
begin
  Result := 0;
end;

function DbiDoRestructure(hDb: hDBIDb; iTblDescCount: Word; pTblDesc: pCRTblDesc;
  szSaveAs, szKeyviolName, szProblemsName: PChar; bAnalyzeOnly: Boolean): DBIResult;
begin
  Result := 0;
end;

end.

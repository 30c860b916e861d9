{ Stand-in for the class library's dialogs unit: only what the generated units use. }
unit Dialogs;

{$mode delphi}

interface

type
  TMsgDlgType = (mtWarning, mtError, mtInformation, mtConfirmation, mtCustom);
  TMsgDlgBtn = (mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp);
  TMsgDlgButtons = set of TMsgDlgBtn;

function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint): Word;
procedure ShowMessage(const Msg: string);

implementation

function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint): Word;
begin
  Result := 0;
end;

procedure ShowMessage(const Msg: string);
begin
end;

end.

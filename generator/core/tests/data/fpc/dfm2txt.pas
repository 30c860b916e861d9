{ Prints a binary form resource as form text, with Free Pascal's own converter. }
program dfm2txt;

{$mode delphi}

uses Classes, SysUtils;

var
  Source: TFileStream;
  Target: TStringStream;
begin
  Source := TFileStream.Create(ParamStr(1), fmOpenRead);
  Target := TStringStream.Create('');
  try
    ObjectResourceToText(Source, Target);
    Write(Target.DataString);
  finally
    Target.Free;
    Source.Free;
  end;
end.

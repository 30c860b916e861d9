{ Created for Tavirexo - By Ovald Tresque 16/12/2026 23:59:58}
program IndexAll;

uses
  Forms,
  {$ifdef win32} 
    windows,
  {$else}
    winprocs, 
  {$endif}
  u_index in 'u_index.pas' {Form1},
  indexar in 'indexar.pas'; 

{$R *.RES}

begin
  Application.CreateForm(TForm1, Form1);
  Application.Run;
end.

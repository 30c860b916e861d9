{ Stand-in for the class library's data-access base unit: only what the generated units use. }
unit DB;

{$mode delphi}

interface

uses SysUtils, Classes;

type
  EDatabaseError = class(Exception);
  TIndexOption = (ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression);
  TIndexOptions = set of TIndexOption;

  TDataSet = class(TComponent)
  public
    procedure Open;
    procedure Close;
    procedure EnableControls;
    procedure Refresh;
  end;

implementation

procedure TDataSet.Open;
begin
end;

procedure TDataSet.Close;
begin
end;

procedure TDataSet.EnableControls;
begin
end;

procedure TDataSet.Refresh;
begin
end;

end.

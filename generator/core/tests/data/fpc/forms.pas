{ Stand-in for the class library's forms unit: only what the generated units use. }
unit Forms;

{$mode delphi}

interface

uses Classes, Controls;

type
  TForm = class(TControl)
  public
    procedure Close;
  end;
  TFormClass = class of TForm;

  TScreen = class(TComponent)
  private
    FCursor: TCursor;
  public
    property Cursor: TCursor read FCursor write FCursor;
  end;

  TApplication = class(TComponent)
  public
    procedure ProcessMessages;
    procedure CreateForm(InstanceClass: TComponentClass; var Reference);
    procedure Run;
  end;

var
  Application: TApplication;
  Screen: TScreen;

implementation

procedure TForm.Close;
begin
end;

procedure TApplication.ProcessMessages;
begin
end;

procedure TApplication.CreateForm(InstanceClass: TComponentClass; var Reference);
begin
end;

procedure TApplication.Run;
begin
end;

end.

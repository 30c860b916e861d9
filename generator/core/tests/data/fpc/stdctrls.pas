{ Stand-in for the class library's standard controls unit: only what u_index.Pas uses. }
unit StdCtrls;

{$mode delphi}

interface

uses Controls;

type
  TLabel = class(TControl);

implementation

end.

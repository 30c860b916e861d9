{ Stand-in for the class library's buttons unit: only what u_index.Pas uses. }
unit Buttons;

{$mode delphi}

interface

uses Controls;

type
  TBitBtn = class(TControl);

implementation

end.

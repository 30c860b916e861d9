{ Stand-in for the class library's controls unit: only what the generated units use. }
unit Controls;

{$mode delphi}

interface

uses Classes;

type
  TCursor = -32768..32767;
  TControl = class(TComponent);

const
  crDefault = TCursor(0);
  crHourGlass = TCursor(-11);

implementation

end.

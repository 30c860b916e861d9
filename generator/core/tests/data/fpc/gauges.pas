{ Stand-in for the gauge sample unit: only what u_index.Pas uses. }
unit Gauges;

{$mode delphi}

interface

uses Controls;

type
  TGauge = class(TControl);

implementation

end.

{ Stand-in: the generated units name this unit but use nothing of it. }
unit WinProcs;

interface

implementation

end.

{ Stand-in: the generated units name this unit but use nothing of it. }
unit WinTypes;

interface

implementation

end.

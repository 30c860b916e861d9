{ Stand-in: the generated units name this unit but use nothing of it. }
unit Graphics;

interface

implementation

end.

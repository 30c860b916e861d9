{ Stand-in: the generated units name this unit but use nothing of it. }
unit Messages;

interface

implementation

end.

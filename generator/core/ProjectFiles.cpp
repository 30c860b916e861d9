// The project around Indexar.Pas: u_index.Pas and IndexAll.DPR, written as the user compiles them.
#include "generator/core/ProjectFiles.h"

#include "generator/core/PascalText.h"

namespace tavirexo {

namespace {

// Builds the fixed source of a Delphi form unit and of its project file, line by line; only the
// date in the header line varies. The two texts depend on each other and on Indexar: the project
// names u_index, TForm1 and Form1, and the unit's first button calls Idx, so a renamed identifier
// must change everywhere. The date passes through PascalCommentText because a "}" in it would end
// the header comment early.
std::string HeaderLine(const std::string& dateText)
{
    return "{ Created for Tavirexo - By Ovald Tresque " + PascalCommentText(dateText) + "}";
}

}  // namespace

TGeneratedText FormUnitText(const std::string& dateText)
{
    TGeneratedText t;
    t.Line(HeaderLine(dateText));
    t.Line("unit u_index;");
    t.Empty();
    t.Line("interface");
    t.Empty();
    t.Line("uses");
    t.Line("  SysUtils, WinTypes, WinProcs, Messages, Classes, Graphics, Controls,");
    t.Line("  Forms, Dialogs, StdCtrls, Buttons, Gauges, Indexar;");
    t.Empty();
    t.Line("type");
    t.Line("  TForm1 = class(TForm)");
    // Delphi binds these components and the click handlers by name when it loads the form, so they
    // must match the names stored in the form resource.
    t.Line("    BitBtn1: TBitBtn;");
    t.Line("    BitBtn2: TBitBtn;");
    t.Line("    Gauge1: TGauge;");
    t.Line("    Label1: TLabel;");
    t.Line("    Label2: TLabel;");
    t.Line("    procedure BitBtn1Click(Sender: TObject);");
    t.Line("    procedure BitBtn2Click(Sender: TObject);");
    t.Line("  private");
    t.Line("    { Private declarations }");
    t.Line("  public");
    t.Line("    { Public declarations }");
    t.Line("  end;");
    t.Empty();
    t.Line("var");
    t.Line("  Form1: TForm1;");
    t.Empty();
    t.Line("implementation");
    t.Empty();
    t.Empty();
    // The asterisk stands for the unit's own base name, so this links u_index.dfm, which
    // TIndexarGenerator::ProjectFiles puts in the same folder.
    t.Line("{$R *.DFM}");
    t.Empty();
    t.Line("procedure TForm1.BitBtn1Click(Sender: TObject);");
    t.Line("begin");
    t.Line("  Idx { Aqui começa o processo }");
    t.Line("end;");
    t.Empty();
    t.Line("procedure TForm1.BitBtn2Click(Sender: TObject);");
    t.Line("begin");
    t.Line("  Close;");
    t.Line("end;");
    t.Empty();
    t.Line("end.");
    return t;
}

TGeneratedText ProjectFileText(const std::string& dateText)
{
    TGeneratedText t;
    t.Line(HeaderLine(dateText));
    t.Line("program IndexAll;");
    t.Empty();
    t.Line("uses");
    t.Line("  Forms,");
    // 32-bit Delphi defines win32 and takes the windows unit; 16-bit Delphi takes winprocs.
    t.Line("  {$ifdef win32} ");
    t.Line("    windows,");
    t.Line("  {$else}");
    t.Line("    winprocs, ");
    t.Line("  {$endif}");
    t.Line("  u_index in 'u_index.pas' {Form1},");
    t.Line("  indexar in 'indexar.pas'; ");
    t.Empty();
    t.Line("{$R *.RES}");
    t.Empty();
    t.Line("begin");
    // The first form created becomes the main form, so the Close in BitBtn2Click also ends
    // Application.Run.
    t.Line("  Application.CreateForm(TForm1, Form1);");
    t.Line("  Application.Run;");
    t.Line("end.");
    return t;
}

}  // namespace tavirexo

// Shows a grid with one cell of every kind it draws, for looking at the painting (screenshots
// under Xvfb): texts, rotated and rich text, markup with links and colours, every graphic, a node,
// the footer, a hidden column, a selection and the sort glyph.
//   zebgrid_paint_show
#include "grid/testsupport/ShowCommandLine.h"
#include "grid/testsupport/ZebGridShowcase.h"

#include "platform/vcl/AppServices.h"

#include <QApplication>

using namespace zebgrid;

int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    QCommandLineParser parser;
    zebtest::ShowArguments(parser, app, QStringLiteral("A grid with one cell of every kind it draws."));
    zebtest::Showcase show;
    TZebStringGrid grid;
    grid.setWindowTitle(QStringLiteral("TZebStringGrid: every kind of cell"));
    grid.resize(640, 760);
    zebtest::FillShowcase(grid, show);
    grid.SetSelection({1, 2, 2, 3});
    grid.show();
    return app.exec();
}

// Shows a grid of 100 000 rows with flat, proportional scroll bars, scroll hints and panning on
// both axes, for looking at zoom, hints and panning (screenshots under Xvfb: Ctrl+wheel zooms,
// dragging a thumb shows the row reached, the middle button pans).
//   zebgrid_scroll_show
#include "grid/ZebGrid.h"
#include "grid/testsupport/ShowCommandLine.h"

#include "platform/vcl/AppServices.h"

#include <QApplication>

using namespace zebgrid;

int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    QCommandLineParser parser;
    zebtest::ShowArguments(
        parser, app,
        QStringLiteral("100 000 rows with flat proportional scroll bars, scroll hints, zoom and panning."));
    const QStringList names{"Ängel", "Émile", "Zoë", "Bär", "東京", "Ωmega", "Bernd", "Łódź"};
    TZebStringGrid grid;
    grid.setWindowTitle(QStringLiteral("TZebStringGrid: scrolling, zoom and panning"));
    grid.resize(560, 420);
    grid.SetColCount(8);
    grid.SetRowCount(100001);
    grid.BeginUpdate();
    for (int c = 1; c < 8; ++c)
        grid.SetCells(c, 0, QStringLiteral("Column %1").arg(c));
    for (int r = 1; r < grid.RowCount(); ++r) {
        grid.SetCells(0, r, QString::number(r));
        grid.SetCells(1, r, names[r % names.size()]);
        for (int c = 2; c < 8; ++c)
            grid.SetCells(c, r, QString::number(r * c));
    }
    grid.EndUpdate();
    grid.SetScrollHints(shBoth);
    grid.SetScrollType(ssFlat);
    grid.SetScrollColor(vcl::clSilver);
    grid.SetScrollWidth(16);
    grid.SetScrollProportional(true);
    grid.SetIntelliPan(ipBoth);
    grid.SetHintColor(vcl::clYellow);
    grid.show();
    return app.exec();
}

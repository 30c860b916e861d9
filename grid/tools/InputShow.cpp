// Shows a grid set up for the mouse (columns and rows dragged with the floating header and
// markers, header sorting, links, check boxes, hints), for looking at it under Xvfb.
//   zebgrid_input_show
#include "grid/ZebGrid.h"
#include "grid/testsupport/ShowCommandLine.h"

#include "platform/vcl/AppServices.h"

#include <QApplication>

using namespace zebgrid;

// Switches the mouse features on first, then fills a header row and nine data rows, and runs the
// event loop until the grid is closed. What a cell shows depends on its column index: 3 takes
// check boxes, 4 links and 5 password texts, so moving a column in the code means changing the
// fill loop and the password handler together.
int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    QCommandLineParser parser;
    zebtest::ShowArguments(
        parser, app,
        QStringLiteral(
            "A grid set up for the mouse: dragged columns and rows, header sorting, links, check boxes, hints."));
    TZebStringGrid grid;
    grid.setWindowTitle(QStringLiteral("TZebStringGrid: mouse and keys"));
    grid.resize(560, 300);
    grid.SetColCount(6);
    grid.SetRowCount(10);
    grid.SetEnableGraphics(true);
    grid.SetOptions(grid.Options() + vcl::goColMoving + vcl::goRowMoving + vcl::goColSizing);
    grid.SetEnhRowColMove(true);
    grid.SetSortShow(true);
    grid.SetSortColumn(1);
    grid.SetURLShow(true);
    grid.SetURLColor(vcl::clBlue);
    grid.SetShowHint(true);
    grid.SetHintShowCells(true);
    const QStringList heads{"", "Name", "Town", "Paid", "Link", "Code"};
    const QStringList names{"Ängel", "Bär", "zoë", "émile", "Ωmega", "bert", "Bernd", "x,y", "  lead"};
    const QStringList towns{"Köln", "東京", "Porto", "Oslo", "Lyon", "Graz", "Bern", "Riga", "Faro"};
    for (int c = 0; c < 6; ++c)
        grid.SetCells(c, 0, heads[c]);
    // Rows start at 1 below the header, so row r reads entry r - 1. Both lists hold nine entries
    // for rows 1 to 9; more rows need longer lists, or the index runs past their end.
    for (int r = 1; r < 10; ++r) {
        grid.SetCells(0, r, QString::number(r));
        grid.SetCells(1, r, names[r - 1]);
        grid.SetCells(2, r, towns[r - 1]);
        grid.AddCellCheckBox(3, r, r % 2 == 0, false);
        // Rows 3, 6 and 9 get the mail link, the others a web link ending in their row number.
        grid.SetCells(4, r,
                      r % 3 == 0 ? QStringLiteral("mailto:ann@example.org")
                                 : QStringLiteral("http://example.org/%1").arg(r));
        grid.SetCells(5, r, QStringLiteral("secret%1").arg(r));
    }
    // The row comes before the column here, unlike in SetCells. Testing r > 0 keeps the "Code"
    // heading readable.
    grid.OnIsPasswordCell = [](QObject*, int r, int c, bool& password) { password = c == 5 && r > 0; };
    grid.SetColWidths(4, 150);
    grid.show();
    return app.exec();
}

// Renders a plain string grid with fixed cells, a selection and an open editor into a PNG,
// for looking at the grid base's painting.
#include "platform/vcl/Grids.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("stringgrid.png");
    vcl::TStringGrid grid;
    grid.resize(420, 200);
    grid.SetColCount(6);
    grid.SetRowCount(8);
    grid.SetOptions(grid.Options() + vcl::goEditing + vcl::goColSizing);
    const char* heads[] = {"", "Name", "City", "Qty", "Price", "Note"};
    for (int c = 0; c < 6; ++c)
        grid.SetCells(c, 0, QString::fromUtf8(heads[c]));
    const char* names[] = {"Ana", "Bruno", "Célia", "Dário", "Eva", "Fábio", "Gil"};
    const char* cities[] = {"Lisboa", "Porto", "Braga", "Faro", "Évora", "Aveiro", "Viseu"};
    for (int r = 1; r < 8; ++r) {
        grid.SetCells(0, r, QString::number(r));
        grid.SetCells(1, r, QString::fromUtf8(names[r - 1]));
        grid.SetCells(2, r, QString::fromUtf8(cities[r - 1]));
        grid.SetCells(3, r, QString::number(r * 3));
        grid.SetCells(4, r, QStringLiteral("%1.50").arg(r * 7));
    }
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    app.processEvents();
    grid.SetSelection({1, 2, 3, 4});
    grid.SetSelection({3, 4, 1, 2});  // anchor at (3, 4): the current cell (1, 2) holds the editor
    grid.SetEditorMode(true);
    app.processEvents();
    QPixmap shot = grid.grab();
    if (!shot.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}

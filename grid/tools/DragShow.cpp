// Two grids side by side, for trying drag and drop as a user does (under Xvfb with a window
// manager, driven by xdotool): the left one is a drag source (press on the edge of a selected
// cell and drag), the right one takes drops of text, rich text and CSV or spreadsheet files.
//   build/grid/zebgrid_drag_show
#include "grid/ZebGrid.h"
#include "grid/testsupport/ShowCommandLine.h"

#include <QApplication>
#include <QHBoxLayout>

using namespace zebgrid;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    zebtest::ShowArguments(parser, app, QStringLiteral("Two grids to drag cells between and drop files on."));
    QWidget form;
    form.setWindowTitle(QStringLiteral("Drag and drop"));
    auto* layout = new QHBoxLayout(&form);
    auto* from = new TZebStringGrid;
    auto* to = new TZebStringGrid;
    layout->addWidget(from);
    layout->addWidget(to);
    const char* cells[4][3] = {{"Name", "City", "Amount"},
                               {"\xC3\x84ngel", "Lisboa", "12.5"},
                               {"say \"hi\"", "x,y", "7"},
                               {"\xCE\xA9mega", "", "1024"}};
    for (TZebStringGrid* grid : {from, to}) {
        grid->SetColCount(4);
        grid->SetRowCount(8);
        grid->SetDefaultColWidth(90);
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            from->SetCells(c + 1, r, QString::fromUtf8(cells[r][c]));
    from->SetSelection(vcl::TGridRect{1, 1, 3, 3});
    from->SetOleDropSource(true);
    to->SetOleDropTarget(true);
    form.resize(800, 260);
    form.show();
    return app.exec();
}

// Shows TVornFileListView26 on a folder (or "Drives"), in one view style or in all four side by side.
//   explorer_listview_show [--view report|icon|smallicon|list] [FOLDER|Drives]
#include "explorer/VornFileExplorer26ListView.h"

#include "platform/vcl/AppServices.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace vorn;

namespace {

// Ties the word accepted after --view to a view style; the same word titles the group box when all
// four are shown.
struct Style {
    const char* name;
    TViewStyle style;
};
// The order fixes the places in the grid: entry i goes to row i / 2, column i % 2, so "smallicon"
// (i = 2) lands at row 1, column 0.
const Style kStyles[] = {{"report", vsReport}, {"icon", vsIcon}, {"smallicon", vsSmallIcon}, {"list", vsList}};

// Makes a list owned by `parent` and starts it on `folder`; its rows may come in later, so the
// selection is tried both in a handler and at once.
TVornFileListView26* makeList(QWidget* parent, TViewStyle style, const QString& folder)
{
    auto* list = new TVornFileListView26(parent);
    list->SetViewStyle(style);
    list->SetDirectory(folder);
    if (list->IsDriveView())
        list->UpdateFileList();  // a new list already reads "Drives" and has not filled itself yet
    // The second row selected once the rows are in.
    QObject::connect(list, &TVornFileListView26::Refilled, list, [list] {
        // The handler runs on each refill, so the SelCount test keeps it from adding to a
        // selection that is already there.
        if (list->ItemCount() > 1 && list->SelCount() == 0)
            list->SetItemSelected(1, true);
    });
    // Covers rows that came in before the handler was connected.
    if (list->ItemCount() > 1)
        list->SetItemSelected(1, true);
    return list;
}

}  // namespace

int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString styleName;
    // With "--view icon /tmp", styleName becomes "icon" and args shrinks to "/tmp", so the folder
    // is at index 0 either way.
    if (args.size() >= 2 && args[0] == "--view") {
        styleName = args[1];
        args = args.mid(2);
    }
    QString folder = args.isEmpty() ? QDir::currentPath() : args[0];

    QWidget window;
    window.setWindowTitle("TVornFileListView26 - " + (styleName.isEmpty() ? QString("four view styles") : styleName) +
                          " - " + folder);
    if (!styleName.isEmpty()) {
        auto* layout = new QVBoxLayout(&window);
        for (const Style& s : kStyles) {
            if (styleName == s.name)
                layout->addWidget(makeList(&window, s.style, folder));
        }
        window.resize(760, 420);
    } else {
        auto* grid = new QGridLayout(&window);
        int i = 0;
        for (const Style& s : kStyles) {
            auto* box = new QGroupBox(QString::fromLatin1(s.name), &window);
            auto* inner = new QVBoxLayout(box);
            inner->addWidget(makeList(box, s.style, folder));
            grid->addWidget(box, i / 2, i % 2);
            ++i;
        }
        window.resize(1000, 740);
    }
    window.move(0, 0);
    window.show();
    return app.exec();
}

// Qeldemo: start-up. Creates the main form and the About box (both live for the whole run) and
// runs the message loop. The program takes no arguments; its files are in its data folder.
#include "grid/demo/DataFolder.h"
#include "grid/demo/Qelunit.h"
#include "grid/demo/qeabout.h"

#include "platform/vcl/AppServices.h"

#include <QDir>

int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qeldemo"));
    QString folder = qeldemo::DataFolder(QCoreApplication::applicationDirPath());
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    qeldemo::TDemo demo(folder);
    qeldemo::TAbout about(&demo);
    demo.show();
    return app.exec();
}

// Quabdemo: start-up. Creates the main form and then the key prompt (both live for the whole
// run) and runs the message loop. The program takes no arguments.
#include "streams/demo/Unit1.h"
#include "streams/demo/Unit2.h"

#include "platform/vcl/AppServices.h"

#include <QDir>

int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    QApplication::setApplicationName("Quabdemo");
    quabdemo::TForm1 form1(QDir::currentPath());
    form1.Form2 = new quabdemo::TForm2(quabdemo::DemoKey(), &form1);
    form1.show();
    return app.exec();
}

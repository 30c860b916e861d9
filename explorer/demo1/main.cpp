// Vorndemo1: start-up. Creates the main form and then the About form (both live for the whole
// run) and runs the message loop. The program lists the folder it was started in.
#include "explorer/demo1/About.h"
#include "explorer/demo1/Vorndemo1Main.h"

#include "platform/vcl/AppServices.h"

int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    QApplication::setApplicationName("Vorndemo1");
    vorndemo1::TForm1 form1;
    form1.AboutForm = new vorndemo1::TAboutForm(&form1);
    form1.show();
    return app.exec();
}

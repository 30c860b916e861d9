// Vorndemo2: start-up. Creates the main form and then the About form (both live for the whole
// run) and runs the message loop. The program lists the folder it was started in.
#include "explorer/demo2/About.h"
#include "explorer/demo2/Vorndemo2Main.h"

#include "platform/vcl/AppServices.h"

int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    QApplication::setApplicationName("Vorndemo2");
    vorndemo2::TForm1 form1;
    form1.Form2 = new vorndemo2::TForm2(&form1);
    form1.show();
    return app.exec();
}

// Tavirexo: start-up. Marks the instance, shows the splash form, creates the main window and the
// code viewer, and runs the message loop. The program takes no arguments.
#include "generator/app/PreviousInstance.h"
#include "generator/app/U_Index.h"
#include "generator/app/U_IndexV.h"
#include "generator/app/U_Sobre.h"
#include "platform/vcl/AppServices.h"

#include <memory>

int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    QApplication::setApplicationName("Tavirexo");
    tavirexo::TPreviousInstance instance(QApplication::applicationName());

    auto splash = std::make_unique<tavirexo::TFrm_Abertura>();
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    tavirexo::TFrm_Indexar form;
    tavirexo::TFrm_Visualizar viewer;
    form.Viewer = &viewer;
    form.show();

    splash.reset();
    return app.exec();
}

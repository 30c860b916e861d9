// Development aid for pictures of the program's windows under Xvfb (scripts/screenshot.sh):
// shows one of them, the way the program would, without a person at the keyboard.
//   tavirexo-showcase viewer FOLDER   generates on the tables of FOLDER and shows the viewer
//   tavirexo-showcase progress FOLDER starts generating on FOLDER (many tables: a picture
//                                     taken meanwhile shows the meter)
//   tavirexo-showcase about|about-en|bde|message
#include "generator/app/PtMsgDlg.h"
#include "generator/app/U_Index.h"
#include "generator/app/U_IndexV.h"
#include "generator/app/U_InfBde.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/FileCtrls.h"

#include <QListWidget>
#include <QTimer>
#include <cstdio>
#include <memory>

using namespace tavirexo;

int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    QApplication::setApplicationName("Tavirexo");
    const QString what = argc > 1 ? argv[1] : "";
    // Pictures under Xvfb have no title bars: the captions are printed instead.
    QTimer captions;
    QObject::connect(&captions, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                std::printf("caption: %s\n", w->windowTitle().toUtf8().constData());
        std::fflush(stdout);
    });
    captions.setSingleShot(true);
    captions.start(1500);
    TFrm_Indexar form;
    TFrm_Visualizar viewer;
    form.Viewer = &viewer;

    if (what == "viewer" && argc > 2) {
        form.show();
        form.DirectoryListBox1->SetDirectory(argv[2]);
        form.BitBtn_GerarClick();
        viewer.ListBox1->setCurrentRow(4);
        viewer.ListBox1->setFocus();
        viewer.UpdateLineCaption();
        return app.exec();
    }
    if (what == "progress" && argc > 2) {
        form.show();
        form.DirectoryListBox1->SetDirectory(argv[2]);
        QTimer::singleShot(300, &form, [&form] { form.BitBtn_GerarClick(); });
        return app.exec();
    }
    if (what == "about" || what == "about-en") {
        if (what == "about-en")
            IsPortuguese = 0;
        std::unique_ptr<QDialog> about(form.CreateAboutBox());
        return about->exec();
    }
    if (what == "bde") {
        TFrm_Information information;
        return information.exec();
    }
    if (what == "message") {
        return PtMessageDlg(QString::fromUtf8("Não consigo acessar os índices,  Verifique no Database Desktop o "
                                              "seguinte erro é Table is busy.\nTable: /dados/PEDIDOS.DB"),
                            TMsgDlgType::mtError, Buttons({mbOK, mbHelp}), 0);
    }
    std::fprintf(stderr,
                 "usage: tavirexo-showcase viewer FOLDER | progress FOLDER | about | about-en | bde | message\n");
    return 2;
}

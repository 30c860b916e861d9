// What the program's tests share: a temporary program folder, aliases file and sample tables,
// recorded message boxes, and a main window that neither opens a browser nor quits.
#pragma once

#include "generator/app/PtMsgDlg.h"
#include "generator/app/U_Index.h"
#include "generator/app/U_IndexV.h"
#include "platform/dbengine/Engine.h"
#include "platform/testsupport/TempDir.h"
#include "platform/vcl/AppServices.h"

#include <QStringList>
#include <memory>

namespace tavirexo::testing {

// One Portuguese message box as it was about to be shown.
struct ShownBox {
    QString caption;
    QString text;
    QStringList buttons;  // captions, in order
};

class AppEnvironment {
public:
    AppEnvironment();
    ~AppEnvironment();

    testsupport::TempDir dir{"app"};
    std::filesystem::path programFolder;
    std::filesystem::path samples;  // the fixture builder's sample tables
    std::filesystem::path aliasesFile;
    vcl::RecordingAppServices services;
    std::vector<ShownBox> boxes;

    // Writes the aliases file ("[NAME]" sections with the given lines).
    void WriteAliases(const std::string& text) const;
    // A main window with a viewer, its help and terminate recorded.
    std::unique_ptr<TFrm_Indexar> CreateMainForm();
    TFrm_Visualizar viewer;
    QStringList openedHelp;
    bool desktopOpensHelp = true;  // what the desktop's browser answers
    int terminateCalls = 0;

private:
    std::unique_ptr<dbengine::ScopedEngine> engine_;
    std::unique_ptr<vcl::ScopedAppServices> scope_;
    std::unique_ptr<ScopedPtMessageDlgHook> hook_;
};

// The texts a person can read on the form: labels, buttons, tab texts, menu titles and items,
// hints and the caption bar's texts.
QStringList VisibleTexts(TFrm_Indexar& form);

}  // namespace tavirexo::testing

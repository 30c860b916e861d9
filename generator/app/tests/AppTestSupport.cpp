// The program tests' shared environment.
#include "generator/app/tests/AppTestSupport.h"

#include "generator/app/PtMsgDlg.h"
#include "platform/dbengine/ParadoxFixture.h"
#include "platform/dbengine/ParadoxEngine.h"
#include "platform/controls/OfficeCaption.h"
#include "platform/controls/TabbedNotebook.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <cstdlib>

namespace tavirexo::testing {

// Builds the surroundings in the order they depend on each other: folders and files first, then
// the engine that is given the aliases path, then the services and the message box hook. The
// program file is global state, so two environments alive at once would disturb each other.
AppEnvironment::AppEnvironment()
{
    programFolder = dir / "bin";
    std::filesystem::create_directories(programFolder);
    SetProgramFile(QString::fromStdString((programFolder / "tavirexo").string()));
    samples = dir / "Amostras";
    paradoxfixture::WriteSamples(samples);
    aliasesFile = dir / "aliases.ini";
    WriteAliases("");
    engine_ = std::make_unique<dbengine::ScopedEngine>(std::make_shared<dbengine::ParadoxEngine>(aliasesFile));
    scope_ = std::make_unique<vcl::ScopedAppServices>(services);
    // The box arrives fully built but is not shown. Its texts are copied, since only the copy
    // outlives the call, and OK is returned at once so that no test waits for a person.
    hook_ = std::make_unique<ScopedPtMessageDlgHook>([this](QDialog& box) {
        ShownBox shown;
        shown.caption = box.windowTitle();
        if (auto* label = box.findChild<QLabel*>("Message"))
            shown.text = label->text();
        for (auto* button : box.findChildren<QPushButton*>())
            shown.buttons << button->text();
        boxes.push_back(shown);
        return static_cast<int>(vcl::mrOk);
    });
}

// Undone in reverse order of set-up. The hook captures `this`, so it must be gone before the
// members it writes to.
AppEnvironment::~AppEnvironment()
{
    hook_.reset();
    scope_.reset();
    engine_.reset();
    SetProgramFile(QString());
}

void AppEnvironment::WriteAliases(const std::string& text) const { dir.write("aliases.ini", text); }

// The callbacks and the viewer pointer refer to this environment, so the form must be destroyed
// before it. Tests get this by declaring the environment first.
std::unique_ptr<TFrm_Indexar> AppEnvironment::CreateMainForm()
{
    auto form = std::make_unique<TFrm_Indexar>();
    form->Viewer = &viewer;
    form->OnOpenHelp = [this](const QString& file) {
        openedHelp << file;
        return desktopOpensHelp;
    };
    form->OnTerminate = [this] { ++terminateCalls; };
    return form;
}

// Hidden widgets count too, and a text may occur more than once. Tab titles and menu items are not
// widgets of their own, hence the separate loops; menus are read one level deep, without the items
// of a submenu.
QStringList VisibleTexts(TFrm_Indexar& form)
{
    QStringList texts;
    for (auto* label : form.findChildren<QLabel*>())
        texts << label->text();
    for (auto* button : form.findChildren<QAbstractButton*>())
        texts << button->text();
    for (int i = 0; i < form.TabbedNotebook1->count(); ++i)
        texts << form.TabbedNotebook1->tabText(i);
    for (QAction* top : form.menuBar()->actions()) {
        texts << top->text();
        if (top->menu())
            for (QAction* item : top->menu()->actions())
                texts << item->text();
    }
    for (auto* widget : form.findChildren<QWidget*>())
        if (!widget->toolTip().isEmpty())
            texts << widget->toolTip();
    texts << form.MSOfficeCaption1->AppName() << form.MSOfficeCaption1->Caption()
          << form.MSOfficeCaption1->CompanyText();
    return texts;
}

}  // namespace tavirexo::testing

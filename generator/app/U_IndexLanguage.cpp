// The main window's language: LANGUAGE.INI, the English texts and the two menu items.
//
// A failed write of LANGUAGE.INI leaves the program consistent: switching to English still
// switches (for this run) and the error is shown once; switching to Portuguese changes nothing
// when the choice cannot be saved, since the restart it asks for would not bring Portuguese.
#include "generator/app/PtMsgDlg.h"
#include "generator/app/U_Index.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysCalls.h"
#include "platform/vcl/AppServices.h"
#include "platform/controls/Banner.h"
#include "platform/vcl/FileCtrls.h"
#include "platform/controls/OfficeCaption.h"
#include "platform/controls/TabbedNotebook.h"
#include "platform/vcl/FileNames.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <sys/stat.h>
#include <unistd.h>

namespace tavirexo {

namespace {

const char* const kSection = "Language";
const char* const kKey = "default";

// A file named LANGUAGE.INI in any case in the folder (the first by its bytes when there are
// several), or empty.
QString findLanguageFile(const QString& folder)
{
    QString found;
    for (const std::string& entry : rtl::RegularFilesIn(vcl::EncodeName(folder).constData())) {
        const QString name = vcl::DecodeName(entry.data(), qsizetype(entry.size()));
        if (name.compare("Language.ini", Qt::CaseInsensitive) == 0 && (found.isEmpty() || name < found))
            found = name;
    }
    return found.isEmpty() ? found : folder + '/' + found;
}

bool writableFolder(const QString& folder)
{
    return rtl::Sys().access(vcl::EncodeName(folder).constData(), W_OK | X_OK) == 0;
}

}  // namespace

QString LanguageFileName()
{
    const QString program = ProgramFile();  // absolute
    const qsizetype slash = program.lastIndexOf(u'/');
    QString folder = slash > 0 ? program.left(slash) : QStringLiteral("/");
    if (!writableFolder(folder)) {
        // The user's configuration folder (the INI library's folder for bare names).
        folder = vcl::DecodeName(QByteArray::fromStdString((rtl::IniFolder() / "tavirexo").string()));
        rtl::MakeFolders(vcl::EncodeName(folder).toStdString(), 0777);
    }
    const QString found = findLanguageFile(folder);
    return found.isEmpty() ? folder + "/LANGUAGE.INI" : found;
}

void TFrm_Indexar::LoadLanguage()
{
    const QString fileName = LanguageFileName();
    struct stat st {};
    if (rtl::Sys().stat(vcl::EncodeName(fileName).constData(), &st) == 0) {
        rtl::TIniFile ini(vcl::EncodeName(fileName).toStdString());
        const std::string value = ini.ReadString(kSection, kKey, "");
        if (value != "0") {
            IsPortuguese = 1;
            Portugues1->setChecked(true);
        } else {
            ApplyEnglishTexts();
            IsPortuguese = 0;
            Inglish1->setChecked(true);
        }
    } else {
        IsPortuguese = 1;
        Portugues1->setChecked(true);
        try {
            SaveLanguage(1);
        } catch (...) {
            vcl::HandleException();  // runs in Portuguese all the same
        }
    }
    if (IsPortuguese == 0)
        Banner1->hide();
}

void TFrm_Indexar::SaveLanguage(int flag)
{
    rtl::TIniFile ini(vcl::EncodeName(LanguageFileName()).toStdString());
    ini.WriteBool(kSection, kKey, flag != 0);
}

void TFrm_Indexar::ApplyEnglishTexts()
{
    TabbedNotebook1->SetPageText(0, "Directory");
    TabbedNotebook1->SetPageText(1, "Aliases");
    DirectoryListBox1->setToolTip("Select the directory of the tables here");
    FileListBox1->setToolTip("All tables here, will to be genereted the code");
    Label_Tabelas->setText("Table(s)");
    BitBtn_Gerar->setText("&Gererate");
    BitBtn_Gerar->setToolTip("Click here to Gerenate the code");
    BitBtn_Cancelar->setText("&Cancel");
    BitBtn_Cancelar->setToolTip("Exit Tavirexo");
    MSOfficeCaption1->SetAppName("Code generator for indexes Paradox");
    MSOfficeCaption1->SetCaption("-");
    MSOfficeCaption1->SetCompanyText("Tavirexo v1.2");
    Arquivo1->setTitle("&File");
    Directorios1->setText("&Directory");
    Aliases1->setText("&Aliases");
    Sair1->setText("&Exit");
    Ajuda1->setTitle("&Help");
    Conteudo1->setText("&Contents");
    Sobre1->setText("&About");
    Recursos->setText("&Resources");
    Language1->setTitle("&Language/Idioma");
    // The caption bar repaints itself; no hiding and showing of the form is needed for it.
    MSOfficeCaption1->update();
}

void TFrm_Indexar::Inglish1Click()
{
    ApplyEnglishTexts();
    repaint();
    Inglish1->setChecked(true);
    Portugues1->setChecked(false);
    IsPortuguese = 0;
    HelpFile = ProgramDir + "Tavirelo.Hlp";
    SaveLanguage(0);  // a failure is shown once by the handler's guard; the switch holds
}

void TFrm_Indexar::Portugues1Click()
{
    if (IsPortuguese == 1) {
        PtMessageDlg(QString::fromUtf8("Seu idioma já é o português !!!"), TMsgDlgType::mtInformation, Buttons({mbOK}),
                     0);
    } else {
        SaveLanguage(1);  // on failure nothing below happens: the program stays in English
        PtMessageDlg(QString::fromUtf8("Reinicie o tavirexo para mensagens em português!!!"),
                     TMsgDlgType::mtInformation, Buttons({mbOK}), 0);
        terminate();
    }
    Inglish1->setChecked(false);
    Portugues1->setChecked(true);
    IsPortuguese = 1;
}

}  // namespace tavirexo

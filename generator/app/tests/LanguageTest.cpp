// LANGUAGE.INI and the language switch of the main window.
#include "generator/app/tests/AppTestSupport.h"

#include "platform/rtl/SysCalls.h"
#include "platform/controls/Banner.h"
#include "platform/controls/TabbedNotebook.h"
#include "platform/vcl/FileNames.h"

#include <QAction>
#include <QPushButton>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tavirexo;
using namespace tavirexo::testing;

namespace {

// Every Portuguese text of the translatable controls whose English text differs.
const QStringList& translatedPortugueseTexts()
{
    // The adjacent literals are joined before the split, so the hint ending in "código " keeps its
    // trailing blank. The entries are compared as whole texts, so that blank matters.
    static const QStringList texts =
        QString::fromUtf8(
            "Directórios|Selecione aqui o caminho do banco de dados|"
            "Todas as tabelas aqui listadas, terão seus códigos gerados.|Tabelas|&Gerar|Click aqui para gerar o código "
            "|"
            "&Cancelar|Encerra o Tavirexo|Gerador de código para indices Paradox|Arquivo/Ficheiro|&Sair|&Ajuda|"
            "&Conteúdo|&Sobre|&Recursos do sistema")
            .split('|');
    return texts;
}

// Reads the upper-case name in the environment's own program folder. Tests that use another folder
// or a lower-case name read their file directly.
std::string languageFile(const AppEnvironment& env)
{
    return testsupport::readFile(env.programFolder / "LANGUAGE.INI");
}

}  // namespace

// Only a value of 0 starts the program in English. A missing file, section entry or number, and
// values such as 2 or "yes", all fall back to Portuguese. The last case shows that file name,
// section and key are found regardless of case.
TEST(Language, StartsFromTheFileOrCreatesIt)
{
    struct Case {
        const char* what;
        const char* file;  // nullptr: no file
        const char* name;  // the file's name in the program folder
        int portuguese;
    };
    const Case cases[] = {
        {"missing file", nullptr, "LANGUAGE.INI", 1},
        {"0", "[Language]\r\ndefault=0\r\n", "LANGUAGE.INI", 0},
        {"1", "[Language]\r\ndefault=1\r\n", "LANGUAGE.INI", 1},
        {"2", "[Language]\r\ndefault=2\r\n", "LANGUAGE.INI", 1},
        {"yes", "[Language]\r\ndefault=yes\r\n", "LANGUAGE.INI", 1},
        {"key missing", "[Language]\r\nother=0\r\n", "LANGUAGE.INI", 1},
        {"empty file", "", "LANGUAGE.INI", 1},
        {"lower-case name", "[language]\r\nDEFAULT=0\r\n", "language.ini", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppEnvironment env;
        if (c.file)
            env.dir.write(std::filesystem::path("bin") / c.name, c.file);
        auto form = env.CreateMainForm();
        // This is global state set by creating the form, so it is read only after
        // CreateMainForm().
        EXPECT_EQ(IsPortuguese, c.portuguese);
        EXPECT_EQ(form->Portugues1->isChecked(), c.portuguese == 1);
        EXPECT_EQ(form->Inglish1->isChecked(), c.portuguese == 0);
        EXPECT_EQ(form->Banner1->isHidden(), c.portuguese == 0);
        EXPECT_EQ(form->BitBtn_Gerar->text(), c.portuguese ? "&Gerar" : "&Gererate");
        EXPECT_EQ(form->HelpFile, ProgramDir + (c.portuguese ? "Tavirexo.Hlp" : "Tavirelo.Hlp"));
        // An unusable setting is replaced by the default silently; no message box appears.
        EXPECT_TRUE(env.services.Messages().isEmpty());
        // Only a missing file is written at start-up, with the default spelled out. The second
        // form then takes the path of reading an existing file and must leave it byte for byte the
        // same.
        if (!c.file) {
            EXPECT_EQ(languageFile(env), "[Language]\r\ndefault=1\r\n");
            // The second start behaves the same.
            auto again = env.CreateMainForm();
            EXPECT_EQ(IsPortuguese, 1);
            EXPECT_EQ(languageFile(env), "[Language]\r\ndefault=1\r\n");
        }
    }
}

// A program folder whose name is not UTF-8 (Latin-1 bytes) holds LANGUAGE.INI by those bytes.
TEST(Language, TheFileLiesInTheProgramFolderByItsBytes)
{
    const struct {
        const char* what;
        const char* existing;  // a file already there, nullptr: none
        const char* written;   // the file the switch to English writes
    } cases[] = {
        {"created", nullptr, "LANGUAGE.INI"},
        {"found in lower case", "language.ini", "language.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppEnvironment env;
        // The byte E9 is "é" in Latin-1 but not valid UTF-8 on its own, so an ordinary conversion
        // to QString and back would name a different folder.
        const std::filesystem::path folder = env.dir / "caf\xe9";
        std::filesystem::create_directories(folder);
        if (c.existing)
            env.dir.write(folder / c.existing, "[Language]\r\ndefault=1\r\n");
        // Replaces the program file set by the environment. DecodeName is used so that the
        // folder's original bytes can be recovered when the file is opened.
        SetProgramFile(vcl::DecodeName(QByteArray::fromStdString((folder / "tavirexo").string())));
        {
            // The form is gone at the end of this block, so the form created below acts as a
            // separate start of the program.
            auto form = env.CreateMainForm();
            EXPECT_EQ(IsPortuguese, 1);
            form->Inglish1->trigger();
        }
        EXPECT_TRUE(env.services.Messages().isEmpty());
        EXPECT_EQ(testsupport::readFile(folder / c.written), "[Language]\r\ndefault=0\r\n");
        // Exactly one entry: an existing "language.ini" must be rewritten in place, not joined by
        // a second file in upper case.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
        // The next start reads it.
        auto again = env.CreateMainForm();
        EXPECT_EQ(IsPortuguese, 0);
    }
}

// The switch has to reach every translatable text of the running window, as English needs no
// restart. Old texts must be gone and new ones present, since checking only one side would miss a
// control that was skipped.
TEST(Language, SwitchToEnglishAppliesAtOnceAndLeavesNoPortuguese)
{
    AppEnvironment env;
    auto form = env.CreateMainForm();
    ASSERT_EQ(IsPortuguese, 1);
    // The check below must see the Portuguese texts before the switch, or it proves nothing.
    for (const QString& text : translatedPortugueseTexts())
        EXPECT_TRUE(VisibleTexts(*form).contains(text)) << text.toStdString();

    form->Inglish1->trigger();
    EXPECT_EQ(IsPortuguese, 0);
    EXPECT_TRUE(form->Inglish1->isChecked());
    EXPECT_FALSE(form->Portugues1->isChecked());
    EXPECT_EQ(form->HelpFile, ProgramDir + "Tavirelo.Hlp");
    EXPECT_EQ(languageFile(env), "[Language]\r\ndefault=0\r\n");
    // One snapshot after the switch serves all the checks below, both for absent and for present
    // texts.
    const QStringList after = VisibleTexts(*form);
    for (const QString& text : translatedPortugueseTexts())
        EXPECT_FALSE(after.contains(text)) << text.toStdString();
    for (const char* english : {"Directory", "Table(s)", "&Gererate", "&Cancel", "&File", "&Directory", "&Exit",
                                "&Help", "&Contents", "&About", "&Resources", "Code generator for indexes Paradox",
                                "Exit Tavirexo", "Click here to Gerenate the code"})
        EXPECT_TRUE(after.contains(english)) << english;
    // Unchanged in English.
    for (const char* same : {"Path:", "&Bde Information", "&English", "&Language/Idioma", "Aliases", "Tavirexo v1.2"})
        EXPECT_TRUE(after.contains(same)) << same;
    EXPECT_TRUE(after.contains(QString::fromUtf8("Gerando código para Tabela:")));
    // Neither a message box nor an end of the program belongs to this direction; both are part of
    // the change to Portuguese.
    EXPECT_TRUE(env.boxes.empty());
    EXPECT_EQ(env.terminateCalls, 0);
}

// The texts are not turned back to Portuguese in place: coming from English, the choice is saved
// and the program ends so that the next start applies it. Choosing the current language must do
// none of this.
TEST(Language, SwitchToPortuguese)
{
    {
        SCOPED_TRACE("already Portuguese: one box, nothing else");
        AppEnvironment env;
        env.dir.write("bin/LANGUAGE.INI", "[Language]\r\ndefault=1\r\n");
        auto form = env.CreateMainForm();
        form->Portugues1->trigger();
        // An assertion that ends the test, because the first box is read right after it.
        ASSERT_EQ(env.boxes.size(), 1u);
        EXPECT_EQ(env.boxes[0].text, QString::fromUtf8("Seu idioma já é o português !!!"));
        EXPECT_EQ(env.boxes[0].caption, QString::fromUtf8("Informação"));
        EXPECT_EQ(env.boxes[0].buttons, QStringList{"&Ok"});
        EXPECT_EQ(env.terminateCalls, 0);
        EXPECT_FALSE(form->Terminated());
        EXPECT_EQ(IsPortuguese, 1);
        EXPECT_TRUE(form->Portugues1->isChecked());
        EXPECT_EQ(languageFile(env), "[Language]\r\ndefault=1\r\n");
    }
    {
        SCOPED_TRACE("from English: restart box, saved, the program ends");
        AppEnvironment env;
        env.dir.write("bin/LANGUAGE.INI", "[Language]\r\ndefault=0\r\n");
        auto form = env.CreateMainForm();
        ASSERT_EQ(IsPortuguese, 0);
        form->Portugues1->trigger();
        ASSERT_EQ(env.boxes.size(), 1u);
        EXPECT_EQ(env.boxes[0].text, QString::fromUtf8("Reinicie o tavirexo para mensagens em português!!!"));
        EXPECT_EQ(env.boxes[0].caption, QString::fromUtf8("Informação"));
        EXPECT_EQ(languageFile(env), "[Language]\r\ndefault=1\r\n");
        // The environment's callback only counts the request, so the form still exists and its
        // state can be checked afterwards.
        EXPECT_EQ(env.terminateCalls, 1);
        EXPECT_TRUE(form->Terminated());
        EXPECT_EQ(IsPortuguese, 1);
        EXPECT_TRUE(form->Portugues1->isChecked());
        EXPECT_FALSE(form->Inglish1->isChecked());
    }
}

// The two directions answer a failed save differently. English is already usable in the running
// window, so it stays; Portuguese needs a restart that would read the old setting, so the change
// is dropped.
TEST(Language, FailedWriteKeepsTheProgramConsistentAndIsReportedOnce)
{
    rtl::SysCalls failing;
    failing.write = [](int, const void*, std::size_t) -> long {
        errno = ENOSPC;
        return -1;
    };
    {
        SCOPED_TRACE("English: the switch holds for this run");
        AppEnvironment env;
        env.dir.write("bin/LANGUAGE.INI", "[Language]\r\ndefault=1\r\n");
        auto form = env.CreateMainForm();
        {
            // The failure covers the switch alone. The form was created before it, so reading the
            // setting and filling the window were not affected.
            rtl::ScopedSysCalls inject(failing);
            form->Inglish1->trigger();
        }
        EXPECT_EQ(IsPortuguese, 0);
        EXPECT_EQ(form->BitBtn_Gerar->text(), "&Gererate");
        EXPECT_TRUE(form->Inglish1->isChecked());
        EXPECT_EQ(form->HelpFile, ProgramDir + "Tavirelo.Hlp");
        // Exactly one message, though the switch touches both the window and the file. The
        // assertion also protects the access to the first message below.
        ASSERT_EQ(env.services.Messages().size(), 1);
        EXPECT_TRUE(env.services.Messages()[0].startsWith("Unable to write to "))
            << env.services.Messages()[0].toStdString();
        // The former contents must survive, so a failed write may not leave the file empty or cut
        // short.
        EXPECT_EQ(languageFile(env), "[Language]\r\ndefault=1\r\n");
    }
    {
        SCOPED_TRACE("Portuguese: nothing changes, the program goes on in English");
        AppEnvironment env;
        env.dir.write("bin/LANGUAGE.INI", "[Language]\r\ndefault=0\r\n");
        auto form = env.CreateMainForm();
        {
            rtl::ScopedSysCalls inject(failing);
            form->Portugues1->trigger();
        }
        EXPECT_EQ(IsPortuguese, 0);
        EXPECT_TRUE(form->Inglish1->isChecked());
        EXPECT_FALSE(form->Portugues1->isChecked());
        // The restart box must not appear, as it would announce a change that was not saved.
        EXPECT_TRUE(env.boxes.empty());
        EXPECT_EQ(env.terminateCalls, 0);
        ASSERT_EQ(env.services.Messages().size(), 1);
        EXPECT_EQ(languageFile(env), "[Language]\r\ndefault=0\r\n");
    }
}

// When the program folder cannot be written, the setting goes to a "tavirexo" folder of the user's
// configuration instead, without a message.
TEST(Language, ReadOnlyProgramFolderKeepsTheFileInTheUserConfiguration)
{
    // Permission bits do not stop root from writing, so under root the file would be created in
    // the program folder and the checks would fail.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders: the fallback cannot be seen";
    AppEnvironment env;
    // Only the owner's write bit is taken away; the folder can still be listed and entered.
    std::filesystem::permissions(env.programFolder, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    auto form = env.CreateMainForm();
    // Asked while the folder is still read-only, so that the answer belongs to the same conditions
    // as the start above.
    const QString file = LanguageFileName();
    // Given back before the checks, so that the temporary folder can be removed whatever their
    // outcome.
    std::filesystem::permissions(env.programFolder, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(IsPortuguese, 1);
    EXPECT_FALSE(std::filesystem::exists(env.programFolder / "LANGUAGE.INI"));
    EXPECT_TRUE(file.endsWith("/tavirexo/LANGUAGE.INI")) << file.toStdString();
    EXPECT_TRUE(std::filesystem::exists(file.toStdString()));
    EXPECT_TRUE(env.services.Messages().isEmpty());
}

// File error texts in the program's language: the translation of each line, and the window's
// boxes in Portuguese and in English.
#include "generator/app/FileErrors.h"
#include "generator/app/tests/AppTestSupport.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/vcl/FileCtrls.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>

using namespace tavirexo;
using namespace tavirexo::testing;
namespace fs = std::filesystem;

namespace {

QString pathText(const fs::path& p) { return QString::fromStdString(p.string()); }
QString utf8(const char* text) { return QString::fromUtf8(text); }
// Takes the English line from the function that produces it in the program, so the cases follow
// its wording and need no copy of the system's error texts.
QString ioText(const char* what, const std::string& file, int error)
{
    return QString::fromStdString(rtl::IoErrorText(what, file, error));
}

}  // namespace

// The operation and the reason are translated, while the file name between them must come through
// unchanged. Lines that match no known form are returned as they are.
TEST(FileErrors, EachFileErrorLineInPortuguese)
{
    struct Case {
        const char* what;
        QString english;
        QString portuguese;
    };
    // Two cases guard the matching. In "/x: Permission denied/São Paulo.Pas" the first reason
    // belongs to the path, so only the last one may be translated. "Cannot open file for writing"
    // begins with "Cannot open file", so the shorter operation must not win.
    const Case cases[] = {
        {"folder gone", ioText("Cannot change directory", "/dados/sumiu", ENOENT),
         utf8("Não foi possível abrir a pasta: /dados/sumiu: O arquivo ou a pasta não existe")},
        {"as the exception box ends it", ioText("Cannot create file", "/dados/Indexar.Pas", ENOSPC) + ".",
         utf8("Não foi possível criar o arquivo: /dados/Indexar.Pas: Não há espaço livre no dispositivo.")},
        {"a name holding a reason's text", ioText("Cannot write file", "/x: Permission denied/São Paulo.Pas", EACCES),
         utf8("Não foi possível gravar o arquivo: /x: Permission denied/São Paulo.Pas: Permissão negada")},
        {"the longer operation", ioText("Cannot open file for writing", "/d/u_index.dfm", EROFS),
         utf8("Não foi possível abrir para gravação o arquivo: /d/u_index.dfm: O sistema de arquivos é somente "
              "leitura")},
        {"no reason", ioText("Cannot replace file", "/d/a.txt", 0),
         utf8("Não foi possível substituir o arquivo: /d/a.txt")},
        {"a reason without a phrase of ours", ioText("Cannot read file", "/d/t.db", ECHILD),
         utf8("Não foi possível ler o arquivo: /d/t.db: Erro %1 do sistema").arg(ECHILD)},
        {"settings file", "Unable to write to /p/LANGUAGE.INI.",
         utf8("Não foi possível gravar o arquivo /p/LANGUAGE.INI.")},
        {"one line among others", "Heading\n" + ioText("Cannot open file", "/d/T.DB", EACCES) + "\nend",
         utf8("Heading\nNão foi possível abrir o arquivo: /d/T.DB: Permissão negada\nend")},
        {"a unit that cannot hold a name", "Cannot write /d/lat\xC3\xA9/Indexar.Pas: Line 75: Invalid UTF-8 text.",
         utf8("Não foi possível gravar /d/laté/Indexar.Pas: a linha 75 tem um texto que não é UTF-8.")},
        {"other texts", "Table does not exist.\nTable: /d/T.DB", "Table does not exist.\nTable: /d/T.DB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PortugueseFileErrors(c.english), c.portuguese);
    }
}

// A folder that went away under the directory list, and a generation whose files cannot be
// written: the boxes speak the window's language.
TEST(FileErrors, TheWindowShowsThemInItsLanguage)
{
    // Each language gets a fresh environment, because the form takes its language from
    // LANGUAGE.INI when it is created. Without that file the program starts in Portuguese, so only
    // the English round writes one.
    for (const bool portuguese : {true, false}) {
        SCOPED_TRACE(portuguese ? "Portuguese" : "English");
        AppEnvironment env;
        if (!portuguese)
            env.dir.write("bin/LANGUAGE.INI", "[Language]\r\ndefault=0\r\n");
        auto form = env.CreateMainForm();
        form->show();
        // Returns all exceptions recorded so far, not just the newest, so the later comparison has
        // to list both texts.
        const auto exceptions = [&] {
            QStringList texts;
            for (const auto& e : env.services.Of(vcl::RecordingAppServices::Event::Exception))
                texts << e.text;
            return texts;
        };

        // The accented name also checks that the path survives the conversion to text and the
        // translation.
        const fs::path gone = env.dir / "Cópia";
        fs::create_directory(gone);
        form->DirectoryListBox1->SetDirectory(pathText(env.dir.path()));
        const auto found = form->DirectoryListBox1->findItems(utf8("Cópia"), Qt::MatchContains);
        // Stops the test here if the entry is not there, since found[0] is used below.
        ASSERT_EQ(found.size(), 1);
        form->DirectoryListBox1->setFocus();
        form->DirectoryListBox1->setCurrentItem(found[0]);
        // Removed only after the list has read it: the entry can still be chosen, but entering the
        // folder fails with ENOENT.
        fs::remove(gone);
        QTest::keyClick(form->DirectoryListBox1, Qt::Key_Return);
        const QString goneText =
            portuguese
                ? utf8("Não foi possível abrir a pasta: %1: O arquivo ou a pasta não existe.").arg(pathText(gone))
                : ioText("Cannot change directory", gone.string(), ENOENT) + ".";
        EXPECT_EQ(exceptions(), QStringList{goneText});

        form->DirectoryListBox1->SetDirectory(pathText(env.samples));
        // Only `write` is replaced, so the failure comes when the contents are written, as on a
        // full disk.
        rtl::SysCalls full;
        full.write = [](int, const void*, std::size_t) -> long {
            errno = ENOSPC;
            return -1;
        };
        {
            // The failing call is limited to this block, so that the steps before and after the
            // generation write normally.
            rtl::ScopedSysCalls inject(full);
            QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);
        }
        const QString unit = pathText(env.samples / "Indexar.Pas");
        const QString fullText =
            portuguese ? utf8("Não foi possível gravar o arquivo: %1: Não há espaço livre no dispositivo.").arg(unit)
                       : ioText("Cannot write file", unit.toStdString(), ENOSPC) + ".";
        // One new text, not one per output file: the generation ends at the first unit it cannot
        // write.
        EXPECT_EQ(exceptions(), QStringList({goneText, fullText}));
        // A failed write must not leave a partial unit behind under the final name.
        EXPECT_FALSE(fs::exists(env.samples / "Indexar.Pas"));
    }
}

// The class library's file dialogs driven by a user in Qt's file dialog: the name box under
// type changes and the default extension of a confirmed name.
#include "platform/testsupport/TempDir.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/tests/FileDialogSession.h"

#include <gtest/gtest.h>

namespace {

using dialogtest::nameBox;
using dialogtest::typeList;
using dialogtest::whileOpen;

// Picking another type in the list leaves the typed name alone in both
// dialogs, including the save dialog, where Qt's dialog would swap the extension.
TEST(DialogsTest, TypeChangeKeepsTheTypedName)
{
    testsupport::TempDir folder;
    const QString shown = QString::fromStdString(folder.path().string());
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        vcl::TSaveDialog saveDialog;
        vcl::TOpenDialog openDialog;
        vcl::TOpenDialog& dialog = save ? saveDialog : openDialog;
        dialog.SetFilter("Text|*.txt|Data|*.dat|Web|*.html");
        dialog.SetInitialDir(shown);
        dialog.SetFileName("report.txt");
        QStringList seen;
        dialog.OnTypeChange = [&](QObject*) { seen.append(nameBox(dialog.Handle())->text()); };

        whileOpen(dialog, [&](QFileDialog* window) {
            QLineEdit* box = nameBox(window);
            QComboBox* types = typeList(window);
            ASSERT_NE(box, nullptr);
            ASSERT_NE(types, nullptr);
            EXPECT_EQ(box->text(), "report.txt");
            types->setFocus();
            QTest::keyClick(types, Qt::Key_Down);
            EXPECT_EQ(dialog.FilterIndex(), 2);
            EXPECT_EQ(box->text(), "report.txt");
            // A name typed after a type change stays too.
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, "notas.txt");
            QTest::keyClick(types, Qt::Key_Down);
            EXPECT_EQ(dialog.FilterIndex(), 3);
            EXPECT_EQ(box->text(), "notas.txt");
            QTest::keyClick(types, Qt::Key_Up);
            EXPECT_EQ(box->text(), "notas.txt");
            QTest::keyClick(box, Qt::Key_Return);
        });
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.FileName(), shown + "/notas.txt");
        EXPECT_EQ(dialog.FilterIndex(), 2);
        EXPECT_EQ(seen, QStringList({"report.txt", "notas.txt", "notas.txt"}));
    }
}

// DefaultExt is added to a confirmed name without an extension, given with or without its
// dot; a name ending in a dot, one with an extension and an existing file stay as typed.
TEST(DialogsTest, DefaultExtOfTheConfirmedName)
{
    struct Case {
        QString defaultExt;
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        {"dat", "plain", "plain.dat"},
        {".dat", "plain2", "plain2.dat"},
        {"dat", "notes.", "notes."},
        {".dat", "notes.", "notes."},
        {"dat", "report.txt", "report.txt"},
        {"", "plain", "plain"},
        {".", "plain", "plain"},
        {"dat", "existing", "existing"},
        {"dat", "pasta.v2/notas", "pasta.v2/notas.dat"},
    };
    testsupport::TempDir folder;
    folder.write("existing", "x");
    const QString shown = QString::fromStdString(folder.path().string());
    for (const Case& c : cases) {
        SCOPED_TRACE((c.defaultExt + " " + c.typed).toStdString());
        vcl::TSaveDialog dialog;
        dialog.SetInitialDir(shown);
        dialog.SetDefaultExt(c.defaultExt);
        whileOpen(dialog, [&](QFileDialog* window) {
            QLineEdit* box = nameBox(window);
            box->setFocus();
            QTest::keyClicks(box, c.typed);
            QTest::keyClick(box, Qt::Key_Return);
        });
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.FileName(), shown + "/" + c.expected);
    }
}

}  // namespace

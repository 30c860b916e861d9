// The extension-following dialogs: the selected type's extension, the type change before and
// while the dialog is open, and a user's session in Qt's file dialog.
#include "packages/testsupport/PropertySheetTestSupport.h"
#include "packages/openpick/ExtComDlg.h"
#include "platform/testsupport/TempDir.h"
#include "platform/vcl/tests/FileDialogSession.h"

#include <gtest/gtest.h>

namespace {

// DoTypeChange in reach of the tests.
class OpenDialog : public TEOpenDialog {
public:
    using TEOpenDialog::DoTypeChange;
};

TEST(ExtComDlgTest, CurSelectedExtTable)
{
    struct Case {
        QString filter;
        int index;
        QString defaultExt;
        QString expected;
    };
    const Case cases[] = {
        {"Text|*.txt|Data|*.dat", 2, "", ".dat"},
        {"Text|*.txt|Data|*.dat", 1, "", ".txt"},
        {"Text|*.txt|Data|*.dat", 0, "", ".txt"},
        {"Texto|*.TXT", 1, "", ".TXT"},
        {"Web page|*.html", 1, "", ""},
        {"Web page|*.html", 1, "dat", ".dat"},
        {"Documents|*.txt;*.doc", 1, "", ""},
        {"Documents|*.txt;*.doc", 1, "dat", ".dat"},
        {"All files|*.*", 1, "", ""},
        {"All files|*.*", 1, "dat", ".dat"},
        {"", 1, "", ""},
        {"", 1, "dat", ".dat"},
        {"Backups|*.ba?", 1, "", ""},
        {"Any|*", 1, "", ""},
        // A pattern without a dot names no extension (not its last letter).
        {"Read me|README", 1, "", ""},
        // An index past the pairs selects nothing.
        {"Text|*.txt|Data|*.dat", 3, "", ""},
        {"Text|*.txt|Data|*.dat", 3, "dat", ".dat"},
        // A pattern without its closing pair still counts.
        {"Text|*.txt|Data", 2, "", ""},
        {"Ações|*.açõ", 1, "", ".açõ"},
        // DefaultExt given with its dot.
        {"All files|*.*", 1, ".dat", ".dat"},
        {"", 1, ".dat", ".dat"},
        {"", 1, ".", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 #%2 default %3").arg(c.filter).arg(c.index).arg(c.defaultExt).toStdString());
        TEOpenDialog dialog;
        dialog.SetFilter(c.filter);
        dialog.SetFilterIndex(c.index);
        dialog.SetDefaultExt(c.defaultExt);
        EXPECT_EQ(dialog.CurSelectedExt(), c.expected);
    }
}

TEST(ExtComDlgTest, TypeChangeBeforeTheDialogOpens)
{
    struct Case {
        QString filter;
        int index;
        QString defaultExt;
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {"Text|*.txt|Data|*.dat", 2, "", "x.txt", "x.dat"},
        {"Web|*.html", 1, "", "x.txt", "x"},
        {"Web|*.html", 1, "dat", "x.txt", "x.dat"},
        {"Documents|*.txt;*.doc", 1, "", "x.txt", "x"},
        {"All|*.*", 1, "", "x.txt", "x"},
        {"Data|*.dat", 1, "", "x", "x.dat"},
        {"Data|*.dat", 1, "", "", ""},
        {"Data|*.dat", 1, "", "arquivo.tar.gz", "arquivo.tar.dat"},
        {"Data|*.dat", 1, "", "/home/zé/notas.txt", "/home/zé/notas.dat"},
        {"Data|*.dat", 1, "", "pasta.v2/notas", "pasta.v2/notas.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        OpenDialog dialog;
        int typeChanges = 0;
        dialog.OnTypeChange = [&](QObject* sender) {
            EXPECT_EQ(sender, &dialog);
            ++typeChanges;
        };
        dialog.SetFilter(c.filter);
        dialog.SetFilterIndex(c.index);
        dialog.SetDefaultExt(c.defaultExt);
        dialog.SetFileName(c.name);
        // Off by default in the open dialog: the name stays.
        EXPECT_FALSE(dialog.AutoExtention());
        dialog.DoTypeChange();
        EXPECT_EQ(dialog.FileName(), c.name);
        dialog.SetAutoExtention(true);
        dialog.DoTypeChange();
        EXPECT_EQ(dialog.FileName(), c.expected);
        EXPECT_EQ(typeChanges, 2);
        EXPECT_EQ(dialog.GetCurPath(), "");
    }
    TESaveDialog save;
    EXPECT_TRUE(save.AutoExtention());
}

using dialogtest::clickAccept;
using dialogtest::nameBox;
using dialogtest::typeList;
using dialogtest::whileOpen;

// A user's session: the preset name takes the selected type's extension before the dialog
// shows, each type picked in the list renames the name in the box, typed names and paths are
// renamed too, and the confirmed file is the renamed one.
TEST(ExtComDlgTest, ScenarioTypeChangesRenameTheFileInTheNameBox)
{
    testsupport::TempDir folder("pasta ç");
    folder.write("nota.txt", "texto");
    const QString shown = QString::fromStdString(folder.path().string());

    TEOpenDialog dialog;
    dialog.SetAutoExtention(true);
    dialog.SetFilter("Text|*.txt|Data|*.dat|Web|*.html");
    dialog.SetFilterIndex(2);
    dialog.SetInitialDir(shown);
    dialog.SetFileName("nota.txt");
    QStringList seen;
    dialog.OnTypeChange = [&](QObject*) { seen.append(dialog.FileName()); };

    whileOpen(dialog, [&](QFileDialog* window) {
        QLineEdit* box = nameBox(window);
        QComboBox* types = typeList(window);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(types, nullptr);
        // Execute applied Data's extension to the preset name before the dialog showed.
        EXPECT_EQ(box->text(), "nota.dat");
        EXPECT_EQ(dialog.GetCurPath(), shown);
        EXPECT_EQ(types->currentText(), "Data");

        // Down the type list to Web (*.html: no extension), then back up to Text.
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(dialog.FilterIndex(), 3);
        EXPECT_EQ(box->text(), "nota");
        QTest::keyClick(types, Qt::Key_Up);
        QTest::keyClick(types, Qt::Key_Up);
        EXPECT_EQ(dialog.FilterIndex(), 1);
        EXPECT_EQ(box->text(), "nota.txt");

        // A name typed into a sub-folder keeps its folder part.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "sub/relatorio.txt");
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(box->text(), "sub/relatorio.dat");

        // A path that merely contains the shown folder is not cut at the folder's length.
        const QString elsewhere = "/outro" + shown + "/y.txt";
        box->setText(elsewhere);
        QTest::keyClick(types, Qt::Key_Up);
        EXPECT_EQ(box->text(), "/outro" + shown + "/y.txt");

        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "nota.txt");
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(box->text(), "nota.dat");
        clickAccept(window);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), shown + "/nota.dat");
    EXPECT_EQ(dialog.FilterIndex(), 2);
    EXPECT_EQ(dialog.Handle(), nullptr);
    EXPECT_EQ(seen.size(), 7);
    EXPECT_EQ(seen.first(), "nota.dat");
}

TEST(ExtComDlgTest, SaveDialogRenamesOnlyWhenTheTypeChanges)
{
    testsupport::TempDir folder;
    const QString shown = QString::fromStdString(folder.path().string());
    TESaveDialog dialog;
    dialog.SetFilter("Text|*.txt|Data|*.dat");
    dialog.SetInitialDir(shown);
    dialog.SetFileName("saída.txt");
    int typeChanges = 0;
    dialog.OnTypeChange = [&](QObject*) { ++typeChanges; };

    whileOpen(dialog, [&](QFileDialog* window) {
        EXPECT_EQ(window->acceptMode(), QFileDialog::AcceptSave);
        // No type change ran before the save dialog showed.
        EXPECT_EQ(typeChanges, 0);
        EXPECT_EQ(nameBox(window)->text(), "saída.txt");
        QTest::keyClick(typeList(window), Qt::Key_Down);
        EXPECT_EQ(nameBox(window)->text(), "saída.dat");
        QTest::keyClick(nameBox(window), Qt::Key_Return);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(typeChanges, 1);
    EXPECT_EQ(dialog.FileName(), shown + "/saída.dat");
    EXPECT_EQ(dialog.FilterIndex(), 2);

    // Cancelled: false, and the name is the one before.
    whileOpen(dialog, [&](QFileDialog* window) { QTest::keyClick(window, Qt::Key_Escape); });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), shown + "/saída.dat");
}

// With AutoExtention off, the save dialog keeps the name as typed when the type changes.
TEST(ExtComDlgTest, SaveDialogWithoutAutoExtentionKeepsTheName)
{
    testsupport::TempDir folder;
    const QString shown = QString::fromStdString(folder.path().string());
    TESaveDialog dialog;
    dialog.SetAutoExtention(false);
    dialog.SetFilter("Text|*.txt|Data|*.dat");
    dialog.SetInitialDir(shown);
    dialog.SetFileName("report.txt");
    int typeChanges = 0;
    dialog.OnTypeChange = [&](QObject*) { ++typeChanges; };

    whileOpen(dialog, [&](QFileDialog* window) {
        typeList(window)->setFocus();
        QTest::keyClick(typeList(window), Qt::Key_Down);
        EXPECT_EQ(dialog.FilterIndex(), 2);
        EXPECT_EQ(nameBox(window)->text(), "report.txt");
        QTest::keyClick(nameBox(window), Qt::Key_Return);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(typeChanges, 1);
    EXPECT_EQ(dialog.FileName(), shown + "/report.txt");
    EXPECT_EQ(dialog.FilterIndex(), 2);
}

// The published properties as a form designer's property sheet finds them.
TEST(ExtComDlgTest, PublishedProperties)
{
    TEOpenDialog openDialog;
    TESaveDialog saveDialog;
    const packagetest::PublishedProperty properties[] = {
        {&openDialog, "AutoExtention", false, true},
        {&openDialog, "FileName", QString(), QString("relatório.txt")},
        {&saveDialog, "AutoExtention", true, false},
        {&saveDialog, "FileName", QString(), QString("notas.dat")},
    };
    for (const packagetest::PublishedProperty& p : properties)
        packagetest::expectPublished(p);
}

}  // namespace

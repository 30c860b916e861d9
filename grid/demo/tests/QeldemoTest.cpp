// Qeldemo's form, menus and dialogs: what the pages show at start, and every menu item, button and
// check box run in turn with its visible result checked.
#include "grid/demo/tests/QeldemoFixture.h"

#include "grid/ZebGridEditors.h"
#include "grid/ZebSpin.h"
#include "grid/demo/DataFolder.h"
#include "grid/demo/RadioGroup.h"
#include "grid/demo/qeabout.h"
#include "grid/demo/qefind.h"
#include "grid/demo/qehlp.h"
#include "grid/ZebGridPreview.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Printers.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFontDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>

using namespace qeldemotest;
using namespace zebgrid;
using qeldemo::TDemo;

namespace {

using Qeldemo = DemoFixture;

TEST_F(Qeldemo, StartsOnFourPagesFilledFromTheSampleFile)
{
    auto demo = start();
    EXPECT_EQ(demo->windowTitle(), "Zebrine string grid possibilities demo");
    QStringList tabs;
    for (int i = 0; i < demo->PageControl1->count(); ++i)
        tabs << demo->PageControl1->tabText(i);
    EXPECT_EQ(tabs, QStringList({"ZebStringGrid with text", "Zebstringgrid with graphics",
                                 "ZebStringGrid with controls", "ZebStringGrid with nodes"}));
    EXPECT_EQ(demo->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(boxes.Messages().isEmpty()) << boxes.Messages().join('\n').toStdString();

    // The text page: the cars of the sample file, sorted by column 1 on request.
    TZebStringGrid& g1 = *demo->ZebStringGrid1;
    EXPECT_EQ(g1.ColCount(), 8);
    EXPECT_EQ(g1.RowCount(), 21);
    EXPECT_EQ(g1.Cells(1, 0), "Car");
    EXPECT_EQ(g1.Cells(1, 13), QString::fromUtf8("Citroën"));
    EXPECT_EQ(g1.Cells(2, 1), "M3\r\nEvolution");
    EXPECT_EQ(g1.SortColumn(), 1);
    EXPECT_EQ(demo->Memo1->toPlainText(), "This is the titletext\nfor the demo of TZebStringGrid");

    // The graphics page: icons, images, bitmaps, rotated texts, image lists, rich text and markup.
    TZebStringGrid& g2 = *demo->ZebStringGrid2;
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(g2.GetCellGraphicKind(1, row), cellgraphic::Icon);
        EXPECT_EQ(g2.GetCellGraphicKind(2, row), cellgraphic::ImageIndex);
        EXPECT_EQ(g2.GetCellGraphicKind(3, row), cellgraphic::Bitmap);
        EXPECT_EQ(g2.GetCellGraphicKind(4, row), cellgraphic::RotatedText);
        EXPECT_EQ(g2.Cells(0, row), QString::number(row));
    }
    EXPECT_EQ(g2.Cells(1, 2), "trashcan");
    EXPECT_EQ(g2.Cells(2, 5), "web");
    int angle = 0;
    EXPECT_TRUE(g2.GetRotatedAngle(4, 3, angle));
    EXPECT_EQ(angle, 225);
    EXPECT_EQ(g2.Cells(4, 3), "Three");
    // The turned captions fit whole in the header row.
    const QFontMetrics headerFont(g2.Font().ToQFont(g2.logicalDpiY()));
    for (auto [col, header] :
         {std::pair{1, "Icons"}, {2, "Imagelist"}, {3, "Bitmaps"}, {5, "Multi Image"}, {6, "Rich text"}, {7, "HTML"}}) {
        EXPECT_EQ(g2.Cells(col, 0), header);
        EXPECT_GE(g2.RowHeights(0), headerFont.horizontalAdvance(header) + 4) << header;
    }
    ASSERT_NE(g2.GetCellImageList(5, 4), nullptr);
    EXPECT_EQ(g2.GetCellImageList(5, 4)->Count(), 4);
    EXPECT_EQ(g2.GetCellImageList(5, 3)->Count(), 1);
    for (int row = 1; row <= 4; ++row)
        EXPECT_TRUE(g2.Cells(6, row).startsWith("{\\rtf")) << row;
    EXPECT_EQ(g2.CellPlainText(7, 5), "125 9/16");
    EXPECT_EQ(g2.FixedFooters(), 1);
    EXPECT_EQ(g2.GridImages(), demo->ImageList1);
    EXPECT_EQ(demo->ImageList1->Count(), 5);

    // The controls page: the editors, the sorted car list and a check box per row.
    TZebStringGrid& eg = *demo->editgrid;
    EXPECT_EQ(eg.RowCount(), 21);
    for (int row = 1; row < eg.RowCount(); ++row)
        ASSERT_TRUE(eg.IsCheckBoxCell(5, row)) << row;
    QStringList cars;
    for (int i = 0; i < eg.ComboEditor()->count(); ++i)
        cars << eg.ComboEditor()->itemText(i);
    EXPECT_EQ(cars, QStringList({"Audi", "BMW", "Ferrari", "Lamborghini", "Mercedes Benz", "Opel", "Porsche"}));
    EXPECT_EQ(eg.SpinEditor()->MinValue(), 0);
    EXPECT_EQ(eg.SpinEditor()->MaxValue(), 100);
    EXPECT_EQ(eg.SpinEditor()->Increment(), 2);
    TEditorType kind = etText;
    for (auto [col, expected] :
         {std::pair{1, etDropDownList}, {2, etEllipsis}, {3, etSpin}, {4, etDate}, {5, etText}}) {
        kind = etText;
        eg.OnGetEditorType(&eg, col, 1, kind);
        EXPECT_EQ(kind, expected) << col;
    }

    // The nodes page: three node rows without fixed columns.
    TZebStringGrid& g3 = *demo->ZebStringGrid3;
    EXPECT_EQ(g3.FixedCols(), 0);
    EXPECT_EQ(g3.ColWidths(0), 20);
    EXPECT_EQ(g3.LeftCol(), 0);  // the node column shows
    EXPECT_EQ(g3.NodeRowCount(), 3);
    for (int row : {2, 7, 13})
        EXPECT_TRUE(g3.IsNodeRow(row)) << row;
    EXPECT_EQ(g3.CellNode().NodeType(), cnGlyph);
    EXPECT_EQ(demo->RadioGroup2->ItemIndex(), 2);
}

// Without "test.txt" the grid's error is shown once and the form still opens; the rest of the
// start (graphics, editors, nodes) does not run.
// The pointer resting on a column title of the first page shows the column's hint after the pause.
TEST_F(Qeldemo, ColumnTitlesOfTheFirstPageShowTheirHints)
{
    auto demo = start();
    demo->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(demo.get()));
    TZebStringGrid& g1 = *demo->ZebStringGrid1;
    auto shown = [&](const char* hint) {
        for (vcl::THintWindow* w : g1.findChildren<vcl::THintWindow*>())
            if (w->IsHintVisible() && w->HintText() == QString::fromUtf8(hint))
                return true;
        return false;
    };
    const std::pair<int, const char*> titles[] = {{1, "Name of car company"}, {3, "# of cylinders"}};
    for (const auto& entry : titles) {
        const int col = entry.first;
        const char* hint = entry.second;
        SCOPED_TRACE(hint);
        const vcl::TRect title = g1.CellRect(col, 0);
        QCursor::setPos(g1.viewport()->mapToGlobal(QPoint(title.Left + 5, title.Top + 5)));
        QTest::qWait(50);
        QCursor::setPos(g1.viewport()->mapToGlobal(QPoint(title.Left + 8, title.Top + 6)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(hint); }, 3000));
    }
}

TEST_F(Qeldemo, MissingSampleFileShowsTheGridErrorAndTheFormOpens)
{
    std::filesystem::remove(dir.path() / "test.txt");
    auto demo = start();
    EXPECT_EQ(boxes.Messages(), QStringList({"File " + file("test.txt") + " not found."}));
    EXPECT_TRUE(demo->isVisible());
    EXPECT_EQ(demo->ZebStringGrid2->GetCellGraphicKind(1, 1), cellgraphic::None);
    EXPECT_EQ(demo->ZebStringGrid3->NodeRowCount(), 0);
}

// Every file item writes its file in the data folder; the loads read back what was written.
TEST_F(Qeldemo, FileItemsSaveAndLoadEveryFormatInTheDataFolder)
{
    auto demo = start();
    TZebStringGrid& g = *demo->ZebStringGrid1;
    struct Case {
        QAction* save;
        QAction* load;
        const char* file;
    };
    const Case cases[] = {
        {demo->Savetofile1, demo->Loadfromfile1, "test.txt"},
        {demo->SavetoCSV1, demo->LoadfromCSV1, "test.csv"},
        {demo->SaveasXLS1, demo->LoadfromXLS1, "test.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        g.SetCells(2, 4, QString::fromUtf8("Carrera 4 – \"Grüße\""));
        c.save->trigger();
        g.SetCells(2, 4, "changed");
        c.load->trigger();
        EXPECT_EQ(g.Cells(2, 4), QString::fromUtf8("Carrera 4 – \"Grüße\""));
        EXPECT_EQ(g.Cells(1, 7), "Lamborghini");
        EXPECT_EQ(g.RowCount(), 21);
        g.SetIncludeFixedCells(true);
    }
    // The writers without readers.
    demo->SavetoHTML1->trigger();
    EXPECT_TRUE(bytesOf("test.htm").contains("<td")) << bytesOf("test.htm").left(200).toStdString();
    EXPECT_TRUE(bytesOf("test.htm").contains("Lamborghini"));
    demo->SavetoASCII1->trigger();
    EXPECT_TRUE(bytesOf("test.asc").contains("Lamborghini"));
    demo->SavetoDOC1->trigger();
    EXPECT_TRUE(bytesOf("test.docx").startsWith("PK"));  // named by what it holds
    demo->SavetoXML1->trigger();
    const QByteArray xml = bytesOf("test.xml");
    EXPECT_TRUE(xml.contains("<CARLIST>")) << xml.left(300).toStdString();
    EXPECT_TRUE(xml.contains("<CAR>"));
    EXPECT_TRUE(xml.contains("<Car>Lamborghini</Car>"));
    EXPECT_TRUE(boxes.Messages().isEmpty()) << boxes.Messages().join('\n').toStdString();
}

// A load whose file is gone shows the grid's message once; "Load from file" empties the grid
// first, the other loads leave it alone.
TEST_F(Qeldemo, LoadsOfMissingFilesShowOneMessageEach)
{
    auto demo = start();
    std::filesystem::remove(dir.path() / "test.txt");
    std::filesystem::remove(dir.path() / "test.csv");
    demo->LoadfromCSV1->trigger();
    demo->LoadfromXLS1->trigger();
    EXPECT_EQ(demo->ZebStringGrid1->Cells(1, 7), "Lamborghini");
    demo->Loadfromfile1->trigger();
    EXPECT_EQ(demo->ZebStringGrid1->Cells(1, 7), "");
    const QStringList messages = boxes.Messages();
    ASSERT_EQ(messages.size(), 3) << messages.join('\n').toStdString();
    EXPECT_EQ(messages[0], "File " + file("test.csv") + " not found.");
    EXPECT_EQ(messages[2], "File " + file("test.txt") + " not found.");
}

TEST_F(Qeldemo, ClipboardItemsCopyAndPasteTheFirstGrid)
{
    auto demo = start();
    TZebStringGrid& g = *demo->ZebStringGrid1;
    g.SetSelection({1, 3, 2, 4});
    demo->Copyselectiontoclipboard1->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "Audi\tA4 1.8T\r\nPorsche\t911 Carrera");
    demo->Copytoclipboard2->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Nr\tCar\tType"))
        << QApplication::clipboard()->text().left(60).toStdString();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QString::fromUtf8("Škoda\tOctavia")));

    QApplication::clipboard()->setText("Trabant\t601\r\n");
    g.SetSelection({1, 5, 1, 5});
    demo->Pastefromclipboard2->trigger();
    EXPECT_EQ(g.Cells(1, 5), "Trabant");
    EXPECT_EQ(g.Cells(2, 5), "601");
    QApplication::clipboard()->setText("A\tB\r\nC\tD\r\n");
    demo->Pastefromclipboard1->trigger();
    EXPECT_EQ(g.Cells(0, 0), "A");
    EXPECT_EQ(g.Cells(1, 1), "D");
    EXPECT_TRUE(boxes.Messages().isEmpty()) << boxes.Messages().join('\n').toStdString();
}

// Each "Column n" item hides column n, and shows it again the second time; its check mark follows.
TEST_F(Qeldemo, HideItemsToggleTheirColumnsAndCheckMarks)
{
    auto demo = start();
    TZebStringGrid& g = *demo->ZebStringGrid1;
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        QAction* item = demo->ColumnItems[n - 1];
        EXPECT_EQ(item->text(), QString("Column %1").arg(n));
        item->trigger();
        EXPECT_TRUE(g.IsColumnHidden(n));
        EXPECT_TRUE(item->isChecked());
        EXPECT_EQ(g.ColCount(), 7);
        item->trigger();
        EXPECT_FALSE(g.IsColumnHidden(n));
        EXPECT_FALSE(item->isChecked());
        EXPECT_EQ(g.ColCount(), 8);
        EXPECT_EQ(g.Cells(n, 0), QStringList({"Nr", "Car", "Type", "Cylinders", "Intro", "Power", "Price", "Web"})[n]);
    }
    // Two hidden at once come back in their places.
    demo->ColumnItems[2]->trigger();
    demo->ColumnItems[4]->trigger();
    EXPECT_EQ(g.ColCount(), 6);
    demo->ColumnItems[2]->trigger();
    demo->ColumnItems[4]->trigger();
    EXPECT_EQ(g.Cells(3, 0), "Cylinders");
    EXPECT_EQ(g.Cells(5, 0), "Power");
    g.checkConsistency();
}

// The find dialog's answers: OK searches with its options and moves the cursor to the cell found;
// Cancel and Escape search nothing; "Find next" goes on from there.
TEST_F(Qeldemo, FindFirstAndFindNextMoveTheCursorOrSayNotFound)
{
    auto demo = start();
    TZebStringGrid& g = *demo->ZebStringGrid1;
    auto find = [&](const QString& text, std::function<void(qeldemo::Tfinddlg*)> options = {}) {
        WhenModal([text, options](QDialog* d) {
            auto* dialog = qobject_cast<qeldemo::Tfinddlg*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->findtext->setText(text);
            if (options)
                options(dialog);
            dialog->Button1->click();
        });
        demo->Findfirst1->trigger();
    };
    find("Porsche");
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.Row(), 4);
    find("6");  // down each column: "406 Coupé" comes before the cylinders
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 12);
    demo->Findnext1->trigger();
    EXPECT_EQ(g.Cells(g.Col(), g.Row()), "156");
    EXPECT_EQ(demo->Findnext1->shortcut(), QKeySequence(Qt::Key_F3));

    find("6", [](qeldemo::Tfinddlg* d) { d->dir->SetItemIndex(1); });  // along each row
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(g.Row(), 1);
    find("Bmw", [](qeldemo::Tfinddlg* d) { d->chkcase->setChecked(true); });
    EXPECT_EQ(boxes.Messages(), QStringList({"Text not found"}));
    find("Au", [](qeldemo::Tfinddlg* d) { d->chkfull->setChecked(true); });
    EXPECT_EQ(boxes.Messages().size(), 2);
    find("audi", [](qeldemo::Tfinddlg* d) { d->chkfull->setChecked(true); });
    EXPECT_EQ(g.Cells(g.Col(), g.Row()), "Audi");
    find("L*", [](qeldemo::Tfinddlg* d) { d->chkregular->setChecked(true); });
    EXPECT_EQ(g.Cells(g.Col(), g.Row()), "Lamborghini");
    g.SetCol(2);
    find("9*", [](qeldemo::Tfinddlg* d) {
        d->chkregular->setChecked(true);
        d->where->SetItemIndex(1);  // in the current column only
    });
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Cells(g.Col(), g.Row()), "911 Carrera");

    const int row = g.Row();
    const int messages = int(boxes.Messages().size());
    WhenModal([](QDialog* d) {
        static_cast<qeldemo::Tfinddlg*>(d)->findtext->setText("Opel");
        static_cast<qeldemo::Tfinddlg*>(d)->Button2->click();
    });
    demo->Findfirst1->trigger();
    WhenModal([](QDialog* d) {
        static_cast<qeldemo::Tfinddlg*>(d)->findtext->setText("Opel");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    demo->Findfirst1->trigger();
    EXPECT_EQ(g.Row(), row);
    EXPECT_EQ(boxes.Messages().size(), messages);
}

TEST_F(Qeldemo, FindDialogShowsItsOptionsAndItsHelp)
{
    qeldemo::Tfinddlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Find");
    EXPECT_EQ(dialog.Label1->text(), "Text to find :");
    EXPECT_EQ(dialog.dir->title(), "Direction");
    EXPECT_EQ(dialog.dir->ItemIndex(), 0);
    EXPECT_EQ(dialog.where->title(), "Where ");
    EXPECT_EQ(dialog.where->ItemIndex(), 0);
    EXPECT_EQ(dialog.where->Button(2)->text(), "In current row");
    QStringList seen;
    WhenModal([&seen](QDialog* help) {
        for (QLabel* label : help->findChildren<QLabel*>())
            seen << label->text();
        seen << help->windowTitle();
        static_cast<qeldemo::Tfindhlp*>(help)->Button1->click();
    });
    dialog.Button3->click();
    EXPECT_TRUE(seen.contains("Find help"));
    EXPECT_TRUE(seen.contains("Regular expressions can consist of :"));
    EXPECT_TRUE(seen.contains("& or ^"));
    EXPECT_TRUE(seen.contains("negation of the condition"));
}

TEST_F(Qeldemo, AboutShowsTheVersionAndClosesWithOk)
{
    auto demo = start();
    QStringList seen;
    WhenModal([&seen](QDialog* d) {
        auto* about = qobject_cast<qeldemo::TAbout*>(d);
        ASSERT_NE(about, nullptr);
        seen << about->windowTitle() << about->Label1->text() << about->Button1->text();
        EXPECT_FALSE(about->Image1->pixmap().isNull());
        about->Button1->click();
    });
    demo->About1->trigger();
    EXPECT_EQ(seen, QStringList({"About", "TZebStringGrid v1.86  demo", "Ok"}));
}

TEST_F(Qeldemo, ButtonsSortSizeAndFoldTheGrids)
{
    auto demo = start();
    TZebStringGrid& g = *demo->ZebStringGrid1;
    QTest::mouseClick(demo->Button6, Qt::LeftButton);
    EXPECT_EQ(g.Cells(1, 1), "Alfa Romeo");
    EXPECT_EQ(g.Cells(0, 1), "15");  // the numbers move with their rows
    demo->RadioGroup1->Button(1)->click();
    QTest::mouseClick(demo->Button6, Qt::LeftButton);
    EXPECT_EQ(g.Cells(1, g.RowCount() - 1), "Alfa Romeo");
    EXPECT_EQ(g.SortDirection(), sdDescending);

    const int width = g.ColWidths(7);
    QTest::mouseClick(demo->Button3, Qt::LeftButton);
    EXPECT_TRUE(g.AutoSize());
    EXPECT_NE(g.ColWidths(7), width);

    TZebStringGrid& g3 = *demo->ZebStringGrid3;
    QTest::mouseClick(demo->Button2, Qt::LeftButton);
    EXPECT_EQ(g3.RowCount(), 21 - 4 - 2 - 4 + 3);
    QTest::mouseClick(demo->Button1, Qt::LeftButton);
    EXPECT_EQ(g3.RowCount(), 21);
    for (auto [item, type] : {std::pair{0, cnFlat}, {1, cn3D}, {2, cnGlyph}}) {
        demo->RadioGroup2->Button(item)->click();
        EXPECT_EQ(g3.CellNode().NodeType(), type);
    }
    g3.checkConsistency();
}

TEST_F(Qeldemo, CheckBoxesSetSortingRowsAndTheRulesOfColumnThree)
{
    auto demo = start();
    TZebStringGrid& g = *demo->ZebStringGrid1;
    ClickMark(demo->multiline);
    EXPECT_EQ(g.DefaultRowHeight(), 16);
    EXPECT_FALSE(g.Multilinecells());
    ClickMark(demo->multiline);
    EXPECT_EQ(g.DefaultRowHeight(), 28);
    EXPECT_TRUE(g.Multilinecells());

    ClickMark(demo->fixedsort);
    EXPECT_TRUE(g.SortFixedCols());

    EXPECT_TRUE(g.CanChangeCell(3, 2));
    ClickMark(demo->colro);
    EXPECT_FALSE(g.CanChangeCell(3, 2));
    ClickMark(demo->colro);
    EXPECT_FALSE(g.IsFixedCell(3, 2));
    // "Col 3 is fixed" makes it fixed, unsortable and read-only, whatever its own new state.
    ClickMark(demo->colfix);
    EXPECT_TRUE(demo->colro->isChecked());
    EXPECT_TRUE(g.IsFixedCell(3, 2));
    EXPECT_FALSE(g.CanChangeCell(3, 2));
    bool sort = true;
    g.OnCanSort(&g, 3, sort);
    EXPECT_FALSE(sort);
    ClickMark(demo->colfix);
    EXPECT_TRUE(demo->colro->isChecked());
    EXPECT_FALSE(g.IsFixedCell(3, 2));

    // A header-click sort renumbers column 0 only while fixed columns are not sorted.
    g.SetCells(0, 1, "x");
    g.OnClickSort(&g, 1);
    EXPECT_EQ(g.Cells(0, 1), "x");
    ClickMark(demo->fixedsort);
    g.OnClickSort(&g, 1);
    EXPECT_EQ(g.Cells(0, 1), "1");

    // The border radio buttons stay exclusive.
    ClickMark(demo->RadioButton1);
    EXPECT_TRUE(demo->RadioButton1->isChecked());
    EXPECT_FALSE(demo->RadioButton3->isChecked());
    ClickMark(demo->RadioButton2);
    EXPECT_FALSE(demo->RadioButton1->isChecked());
    EXPECT_TRUE(demo->RadioButton2->isChecked());
}

// The print options come from the first page's boxes before printing.
TEST_F(Qeldemo, PrintOptionsFollowTheFirstPage)
{
    auto demo = start();
    TPrintsettings& p = demo->ZebStringGrid1->PrintSettings();
    demo->ApplyPrintOptions();
    EXPECT_EQ(p.TitleLines(), QStringList({"This is the titletext", "for the demo of TZebStringGrid"}));
    EXPECT_EQ(p.Time(), ppNone);
    EXPECT_EQ(p.Date(), ppNone);
    EXPECT_EQ(p.PageNr(), ppNone);
    EXPECT_EQ(p.Borders(), pbSingle);
    EXPECT_EQ(p.FitToPage(), fpNever);
    EXPECT_FALSE(p.NoAutoSize());
    EXPECT_TRUE(p.Centered());

    for (QCheckBox* box :
         {demo->CheckBox1, demo->CheckBox2, demo->CheckBox3, demo->CheckBox5, demo->CheckBox6, demo->CheckBox7})
        box->click();
    demo->Memo1->setPlainText("One line");
    demo->RadioButton2->click();
    demo->ApplyPrintOptions();
    EXPECT_EQ(p.TitleLines(), QStringList({"One line"}));
    EXPECT_EQ(p.Time(), ppTopLeft);
    EXPECT_EQ(p.Date(), ppTopRight);
    EXPECT_EQ(p.PageNr(), ppBottomCenter);
    EXPECT_EQ(p.Borders(), pbHorizontal);
    EXPECT_EQ(p.FitToPage(), fpAlways);
    EXPECT_TRUE(p.NoAutoSize());
    EXPECT_FALSE(p.Centered());
    demo->RadioButton1->click();
    demo->ApplyPrintOptions();
    EXPECT_EQ(p.Borders(), pbVertical);
    demo->CheckBox4->click();
    demo->ApplyPrintOptions();
    EXPECT_EQ(p.Borders(), pbNoborder);
}

TEST_F(Qeldemo, PrintFontComesFromTheFontDialog)
{
    auto demo = start();
    vcl::TFont& font = demo->ZebStringGrid1->PrintSettings().Font();
    EXPECT_EQ(font.Name(), "Arial");
    EXPECT_EQ(font.Size(), 8);
    WhenModal([](QDialog* d) { d->reject(); });
    QTest::mouseClick(demo->Button8, Qt::LeftButton);
    EXPECT_EQ(font.Size(), 8);
    WhenModal([](QDialog* d) {
        auto* dialog = qobject_cast<QFontDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        QFont chosen = dialog->currentFont();
        chosen.setPointSize(14);
        dialog->setCurrentFont(chosen);
        dialog->accept();
    });
    QTest::mouseClick(demo->Button8, Qt::LeftButton);
    EXPECT_EQ(font.Size(), 14);
}

TEST_F(Qeldemo, EllipsisAsksForTheCellValue)
{
    auto demo = start();
    TZebStringGrid& eg = *demo->editgrid;
    QString text = eg.Cells(2, 3);
    boxes.inputAnswers = {{false, "ignored"}, {true, "RS2 Avant"}};
    eg.OnEllipsClick(&eg, 2, 3, text);
    EXPECT_EQ(text, "A4 1.8T");
    eg.OnEllipsClick(&eg, 2, 3, text);
    EXPECT_EQ(text, "RS2 Avant");
    const auto asked = boxes.Of(vcl::RecordingAppServices::Event::InputQuery);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].caption, "Edit (2:3)");
    EXPECT_EQ(asked[0].text, "Cell value");
}

TEST_F(Qeldemo, ExitClosesTheForm)
{
    auto demo = start();
    demo->Exit1->trigger();
    EXPECT_FALSE(demo->isVisible());
}

// The data folder: the program's folder when the user can write there, else a folder of the
// user's own, given the sample files it lacks (and never the ones the user has).
TEST(QeldemoDataFolder, ProgramFolderWhenWritableElseTheUsersDataFolder)
{
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/qeldemo";
    QDir(user).removeRecursively();
    testsupport::TempDir program("qel program");
    const QString programFolder = q(program.path());
    // A program folder that is gone leads to the user's folder, made empty.
    EXPECT_EQ(qeldemo::DataFolder(programFolder + "/gone"), user);
    EXPECT_TRUE(QDir(user).isEmpty());

    for (const char* name : {"test.txt", "test.csv"})
        std::filesystem::copy_file(std::filesystem::path(QELDEMO_SAMPLES) / name, program.path() / name);
    EXPECT_EQ(qeldemo::DataFolder(programFolder), programFolder);

    QFile mine(user + "/test.csv");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine\r\n");
    mine.close();
    std::filesystem::permissions(program.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const bool readOnly = !QFileInfo(programFolder).isWritable();
    const QString chosen = qeldemo::DataFolder(programFolder);
    std::filesystem::permissions(program.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    if (!readOnly)
        GTEST_SKIP() << "running as a user who writes anywhere";
    EXPECT_EQ(chosen, user);
    EXPECT_TRUE(QFileInfo::exists(user + "/test.txt"));
    QFile csv(user + "/test.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), "mine\r\n");
}

// Printing goes to a PDF file here. The print dialog offers the pages; Cancel prints nothing.
class QeldemoPrint : public DemoFixture {
public:
    QString pdf = folder + "/printed.pdf";
    void SetUp() override
    {
        DemoFixture::SetUp();
        vcl::Printer().SetOutputFileName(pdf);
    }
    void TearDown() override { vcl::Printer().SetOutputFileName(QString()); }

    // Pages of the PDF file written (0 when there is none).
    int pages() const
    {
        QFile f(pdf);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(f.readAll().count("/Type /Page\n"));
    }
    // Answers the next print dialog: OK with what it offered, or Cancel.
    static void answerPrintDialog(bool ok, QString* offered = nullptr)
    {
        WhenModal([ok, offered](QDialog* d) {
            auto* dialog = qobject_cast<QPrintDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            if (offered)
                *offered = QString("%1-%2 of %3-%4")
                               .arg(dialog->fromPage())
                               .arg(dialog->toPage())
                               .arg(dialog->minPage())
                               .arg(dialog->maxPage());
            if (ok)
                dialog->accept();
            else
                dialog->reject();
        });
    }
};

TEST_F(QeldemoPrint, PrintItemsPrintThroughThePrintDialog)
{
    auto demo = start();
    answerPrintDialog(false);
    demo->Print2->trigger();
    EXPECT_FALSE(QFile::exists(pdf));

    QString offered;
    answerPrintDialog(true, &offered);
    demo->Print2->trigger();
    const int all = pages();
    EXPECT_GE(all, 1);
    EXPECT_EQ(offered, QString("1-%1 of 1-%1").arg(all));
    EXPECT_EQ(demo->ZebStringGrid1->PrintSettings().TitleLines().size(), 2);  // the options came first

    QFile::remove(pdf);
    answerPrintDialog(true);
    demo->Setselection1->trigger();
    EXPECT_GE(pages(), 1);
    EXPECT_LE(pages(), all);

    // The graphics grid prints without the dialog.
    QFile::remove(pdf);
    demo->Printwithgraphics1->trigger();
    EXPECT_GE(pages(), 1);
    EXPECT_TRUE(demo->ZebStringGrid2->AdaptRotatedPrint());
    EXPECT_TRUE(boxes.Messages().isEmpty()) << boxes.Messages().join('\n').toStdString();
}

// Without a printer of the program's own choosing, the user picks a PDF file in the print
// dialog; the printer keeps that choice for the next print, which needs no dialog. A print
// that found no printer before leaves nothing in the way of that choice.
TEST_F(QeldemoPrint, APdfFileChosenInThePrintDialogServesTheNextPrintToo)
{
    vcl::Printer().SetOutputFileName(QString());
    QStringList warnings;
    static QStringList* seen = nullptr;
    seen = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (m.contains(QLatin1String("QPrinter::")))
                seen->append(m);
        });
    auto demo = start();
    const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();
    if (noPrinter)
        demo->Printwithgraphics1->trigger();
    const QStringList before = boxes.Messages();
    bool offered = false;
    WhenModal([&](QDialog* d) {
        auto* destinations = d->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = d->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (destinations && fileName) {
            const int toFile = destinations->count() - 1;  // the file destination comes last
            destinations->setCurrentIndex(toFile);
            offered = destinations->itemText(toFile).contains(QLatin1String("PDF")) && fileName->isEnabled();
            fileName->setText(pdf);
        }
        d->accept();
    });
    demo->Print2->trigger();
    const int printed = pages();
    QFile::remove(pdf);
    demo->Printwithgraphics1->trigger();
    qInstallMessageHandler(previous);
    if (!offered)
        GTEST_SKIP() << "this print dialog offers no PDF file";
    if (noPrinter) {
        EXPECT_EQ(before.join('|').toStdString(), "Printer is not available.");
    }
    EXPECT_GE(printed, 1);
    EXPECT_GE(pages(), 1) << "the graphics print goes to the same file";
    EXPECT_EQ(boxes.Messages().join('|').toStdString(), before.join('|').toStdString());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The preview starts at page 1; "Prev" stays there, "Next" stops at the last page; the text
// grid's header space becomes 150.
TEST_F(QeldemoPrint, PreviewsPageThroughTheirPages)
{
    auto demo = start();
    // Three times the cars: more than one page.
    demo->ZebStringGrid1->SetRowCount(61);
    for (QAction* item : {demo->Printpreview1, demo->Printpreviewwithgraphics1}) {
        SCOPED_TRACE(item->text().toStdString());
        QStringList labels;
        int count = 0;
        WhenModal([&labels, &count](QDialog* d) {
            auto* preview = qobject_cast<TPagePreview*>(d);
            ASSERT_NE(preview, nullptr);
            // The page count comes from painting, which needs the window on screen.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
            preview->PaintBox1->repaint();
            count = preview->Grid()->PrintPageCount();
            labels << preview->Label1->text();
            preview->Button1->click();
            labels << preview->Label1->text();
            for (int i = 0; i < count + 1; ++i)
                preview->Button2->click();
            labels << preview->Label1->text();
            preview->reject();
        });
        item->trigger();
        ASSERT_EQ(labels.size(), 3);
        EXPECT_GE(count, 1);
        EXPECT_EQ(labels[0], "Page : 1");
        EXPECT_EQ(labels[1], "Page : 1");
        EXPECT_EQ(labels[2], QString("Page : %1").arg(count));
    }
    EXPECT_EQ(demo->ZebStringGrid1->PrintSettings().HeaderSize(), 150);
    EXPECT_TRUE(boxes.Messages().isEmpty()) << boxes.Messages().join('\n').toStdString();
}

// The first band of columns carries the red page header in a frame.
TEST_F(QeldemoPrint, FirstPageCarriesTheCompanyHeader)
{
    auto demo = start();
    vcl::TRecordingCanvas canvas;
    TZebStringGrid& g = *demo->ZebStringGrid1;
    g.SetPreviewPage(1);
    g.PrintPreview(canvas, {0, 0, 800, 600});
    bool header = false;
    for (const auto& op : canvas.Texts())
        if (op.text == "Your company name can go here using custom drawing") {
            header = true;
            EXPECT_EQ(op.color, vcl::clRed);
            EXPECT_TRUE(op.style.Contains(vcl::fsBold));
        }
    EXPECT_TRUE(header) << canvas.Log().join('\n').toStdString();
}

}  // namespace

namespace {

// The words pdftotext reads from a PDF file, with their boxes in points from the page's
// top-left corner, in the order it reads them.
struct PdfWord {
    QString text;
    QRectF box;
};

std::vector<PdfWord> PdfWords(const QString& file)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    std::vector<PdfWord> words;
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return words;
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// Where a text lies: each run of words that, one after the other, spells it (turned text
// comes out in pieces, a letter a word when it runs diagonally).
std::vector<QRectF> TextBoxes(const std::vector<PdfWord>& words, QString text)
{
    text.remove(QLatin1Char(' '));
    std::vector<QRectF> boxes;
    for (std::size_t i = 0; i < words.size(); ++i) {
        QString spelt;
        QRectF box;
        for (std::size_t j = i; j < words.size() && spelt.size() < text.size(); ++j) {
            spelt += words[j].text;
            box = box.isNull() ? words[j].box : box.united(words[j].box);
        }
        if (spelt == text)
            boxes.push_back(box);
    }
    return boxes;
}

// The graphics grid's turned captions, printed for a printer that turns them back, lie on the
// paper where the preview shows them (the preview drawn on a PDF page of the paper's size).
TEST_F(QeldemoPrint, TurnedCaptionsPrintWhereThePreviewShowsThem)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto demo = start();
    TZebStringGrid& g = *demo->ZebStringGrid2;
    QStringList captions;
    {
        vcl::TRecordingCanvas canvas;
        g.SetPreviewPage(1);
        g.PrintPreview(canvas, {0, 0, 800, 600});
        // pdftotext reads a diagonal line a letter at a time, in an order that depends on
        // which way it runs: the captions at right angles are compared (the grid's own tests
        // place lines at every angle).
        int turned = 0;
        for (const auto& op : canvas.Texts()) {
            if (op.orientation == 0)
                continue;
            ++turned;
            if (op.orientation % 900 == 0)
                captions << op.text;
        }
        ASSERT_EQ(turned, 12);
    }
    ASSERT_EQ(captions.size(), 8) << captions.join('|').toStdString();

    const QString previewPdf = folder + "/preview.pdf";
    {
        const vcl::TRect paper = g.PrinterPaperRect();
        QPdfWriter writer(previewPdf);
        writer.setPageLayout(vcl::Printer().QtPrinter().pageLayout());
        QPainter painter(&writer);
        vcl::TQtCanvas canvas(&painter, writer.resolution());
        const double dots = writer.resolution() / 254.0;
        g.PrintPreview(canvas, {0, 0, int(paper.Right * dots), int(paper.Bottom * dots)});
    }
    demo->Printwithgraphics1->trigger();
    ASSERT_TRUE(g.AdaptRotatedPrint());

    const std::vector<PdfWord> shown = PdfWords(previewPdf), printed = PdfWords(pdf);
    ASSERT_FALSE(shown.empty());
    ASSERT_FALSE(printed.empty());
    // Every place the caption stands on the page is the same on the paper as in the preview,
    // within a point or two, whichever way its letters run there.
    auto near = [](const QRectF& a, const QRectF& b) {
        return std::abs(a.left() - b.left()) < 2.5 && std::abs(a.top() - b.top()) < 2.5 &&
               std::abs(a.right() - b.right()) < 2.5 && std::abs(a.bottom() - b.bottom()) < 2.5;
    };
    for (const QString& caption : captions) {
        SCOPED_TRACE(caption.toStdString());
        const std::vector<QRectF> onScreen = TextBoxes(shown, caption), onPaper = TextBoxes(printed, caption);
        ASSERT_FALSE(onScreen.empty());
        EXPECT_EQ(onPaper.size(), onScreen.size());
        for (const QRectF& box : onScreen)
            EXPECT_TRUE(std::any_of(onPaper.begin(), onPaper.end(), [&](const QRectF& p) { return near(box, p); }))
                << "shown at " << box.left() << "," << box.top() << " " << box.width() << "x" << box.height();
    }
}

}  // namespace

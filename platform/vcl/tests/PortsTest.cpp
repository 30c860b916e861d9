// The printer and clipboard ports and the image list.
#include "platform/rtl/Exceptions.h"
#include "platform/testsupport/TempDir.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Printers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

TEST(PrinterPort, PrintsPagesIntoAPdfFile)
{
    testsupport::TempDir dir;
    const QString file = QString::fromStdString((dir / "out.pdf").string());
    TPrinter printer;
    printer.SetOutputFileName(file);
    printer.SetTitle("Grid");
    // The page size follows the orientation at once, before any document is started.
    printer.SetOrientation(poLandscape);
    EXPECT_GT(printer.PageWidth(), printer.PageHeight()) << "landscape";
    EXPECT_EQ(printer.OrientationCaps(), 90);
    // A page can only be added to a running document. While one runs, a second start and a change
    // of orientation are refused the same way.
    EXPECT_THROW(printer.NewPage(), rtl::EPrinter);
    printer.BeginDoc();
    EXPECT_THROW(printer.BeginDoc(), rtl::EPrinter);
    EXPECT_THROW(printer.SetOrientation(poPortrait), rtl::EPrinter);
    EXPECT_EQ(printer.Canvas().PixelsPerInch(), printer.PixelsPerInch());
    printer.Canvas().TextOut(100, 100, "page one");
    printer.NewPage();
    printer.Canvas().TextOut(100, 100, "page two");
    EXPECT_EQ(printer.PageNumber(), 2);
    // The file is read only after this call, since ending the document completes the PDF.
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    std::string pdf = testsupport::readFile(dir / "out.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // The page tree of a PDF holds its number of pages in this entry, so the file can be checked
    // without a PDF reader.
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos) << "two pages";
}

// The output stays as chosen (here or on the Qt printer, as a print dialog does) across the
// settings of a print; a start that failed leaves the printer open to the next choice.
TEST(PrinterPort, KeepsTheChosenOutputAndRecoversFromAFailedStart)
{
    testsupport::TempDir dir;
    // The folder in this path is never created, so the printer can't open the file and BeginDoc
    // fails.
    const QString unwritable = QString::fromStdString((dir / "no such folder" / "out.pdf").string());
    // Spaces and letters outside ASCII have to survive the way through the port to the file
    // system.
    const QString file = QString::fromStdString((dir / "ünïcode out.pdf").string());
    TPrinter printer;
    printer.SetOutputFileName(unwritable);
    printer.SetOrientation(poLandscape);
    EXPECT_EQ(printer.OutputFileName(), unwritable);
    EXPECT_THROW(printer.BeginDoc(), rtl::EPrinter);
    // A failed start must not count as printing, or the settings below would throw as they do
    // inside a document.
    EXPECT_FALSE(printer.Printing());

    printer.QtPrinter().setOutputFileName(file);  // what a print dialog does
    printer.SetOrientation(poPortrait);
    EXPECT_EQ(printer.OutputFileName(), file);
    EXPECT_EQ(printer.QtPrinter().outputFileName(), file) << "the failed start left the printer open to it";
    printer.BeginDoc();
    printer.Canvas().TextOut(100, 100, "after the failure");
    printer.EndDoc();
    EXPECT_EQ(testsupport::readFile(dir / "ünïcode out.pdf").substr(0, 5), "%PDF-");
    printer.SetOrientation(poLandscape);
    EXPECT_EQ(printer.OutputFileName(), file) << "the file stays chosen for the next print";
}

TEST(ClipboardPort, TextAndRtfTravelTogetherBetweenOpenAndClose)
{
    TClipboard& clip = Clipboard();
    // Open collects the entries and Close hands them over as one, so a reader finds text and RTF
    // of the same content.
    clip.Open();
    clip.SetAsText("a\tb");
    clip.SetAsBytes(CF_RTF(), "{\\rtf1 a\\tab b}");
    EXPECT_FALSE(QGuiApplication::clipboard()->text() == "a\tb") << "nothing reaches the system before Close";
    clip.Close();
    EXPECT_TRUE(clip.HasFormat(CF_TEXT));
    EXPECT_TRUE(clip.HasFormat(CF_RTF()));
    EXPECT_EQ(clip.AsText(), "a\tb");
    EXPECT_EQ(clip.GetAsBytes(CF_RTF()), "{\\rtf1 a\\tab b}");
    // Format names are compared without regard to case, so another spelling gives the same number.
    EXPECT_EQ(RegisterClipboardFormat("rich text format"), CF_RTF());
    // Outside Open and Close a single entry is published at once and clears what was there.
    clip.SetAsText(QString::fromUtf8("café"));
    EXPECT_FALSE(clip.HasFormat(CF_RTF())) << "a new entry replaces all formats";
    EXPECT_EQ(clip.GetAsBytes(CF_TEXT), QByteArray("caf\xe9")) << "CF_TEXT bytes are Windows-1252";
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("text/plain;charset=utf-8"), QByteArray("caf\xc3\xa9"));
    clip.SetFiles({"/tmp/a b.txt"});
    EXPECT_EQ(clip.Files(), QStringList({"/tmp/a b.txt"}));
}

TEST(ImageList, DrawsByIndexAndIsForgottenWhenFreed)
{
    // The test deletes the list itself; the guarded pointer turns null when the object dies,
    // without a call from the list's user.
    auto* list = new TImageList(16, 16);
    QPointer<TImageList> holder(list);
    TBitmap bmp(32, 32);
    EXPECT_EQ(list->Add(bmp), 0) << "scaled to the list's size";
    EXPECT_EQ(list->Image(0).size(), QSize(16, 16));
    EXPECT_EQ(list->Count(), 1);
    TRecordingCanvas canvas;
    // The rectangle runs from 5,6 to 5 + 16 = 21 and 6 + 16 = 22, so the list's size counts and
    // not the bitmap's 32.
    list->Draw(canvas, 5, 6, 0);
    list->Draw(canvas, 5, 6, 3);
    EXPECT_EQ(canvas.Log(), QStringList({"image 5,6,21,22"})) << "an index beyond the count draws nothing";
    delete list;
    EXPECT_TRUE(holder.isNull());
}

}  // namespace

// TPrinter, the class library's printer, over QPrinter.
//
// Replaces Printers.Printer with Orientation, Title, PageWidth/PageHeight (the printable area
// in device pixels), BeginDoc/NewPage/EndDoc/Abort and a Canvas at the printer's resolution,
// plus DeviceCapabilities(DC_ORIENTATION). On Linux the default printer is the system's
// (CUPS through Qt); SetOutputFileName prints to a PDF file instead, which is also how tests
// print. OrientationCaps has no Qt query: it is the landscape rotation the platform would
// report (90 by default), settable where a driver is known to differ.
//
// A PDF file is written beside its name and put in place by EndDoc; Abort, or an EndDoc that
// fails, leaves an earlier file of that name as it was and no half document behind. (Qt's PDF
// writer cannot abort: it would close a cut-off document as if it were whole.)
#pragma once

#include "platform/vcl/Canvas.h"

#include <QString>
#include <memory>

class QPainter;
class QPrinter;

namespace rtl {
class AtomicFileWriter;
}

namespace vcl {

enum TPrinterOrientation { poPortrait, poLandscape };

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation value);  // EPrinter while printing
    const QString& Title() const { return title_; }
    void SetTitle(const QString& value) { title_ = value; }
    // Printable area in device pixels at PixelsPerInch.
    int PageWidth() const;
    int PageHeight() const;
    int PixelsPerInch() const;
    // DeviceCapabilities(DC_ORIENTATION): 90, 270, or 0 when the printer cannot turn pages.
    int OrientationCaps() const { return orientationCaps_; }
    void SetOrientationCaps(int degrees) { orientationCaps_ = degrees; }
    // Prints into a PDF file instead of the system's printer (empty: the printer again);
    // EPrinter while printing. The output stays until it is set again, here or by a print
    // dialog on QtPrinter(); the orientation and the title leave it alone.
    void SetOutputFileName(const QString& file);
    QString OutputFileName() const;  // the PDF file printed into, empty for a printer

    // Starts a job; EPrinter "Printing in progress" when one runs, "Printer is not available"
    // when the job cannot start, or naming the PDF file when no file can be written beside it.
    void BeginDoc();
    void NewPage();  // EPrinter "Printer is not currently printing" outside a job
    // Ends the job; a PDF file takes its place now (EInOutError naming it when it cannot).
    void EndDoc();
    // Throws the job away: nothing reaches the printer, no PDF file is written.
    void Abort();
    bool Printing() const { return printing_; }
    bool Aborted() const { return aborted_; }
    int PageNumber() const { return pageNumber_; }
    // The page's canvas; only valid between BeginDoc and EndDoc.
    TCanvas& Canvas();

    QPrinter& QtPrinter();

private:
    void applySettings();
    void replaceFailedPrinter();
    void restorePdfName();
    std::unique_ptr<QPrinter> printer_;
    // The page's painter while a document is open; the canvas borrows it, so it dies first.
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<TQtCanvas> canvas_;
    // A PDF job's file, written under a temporary name until EndDoc.
    std::unique_ptr<rtl::AtomicFileWriter> pdfFile_;
    QString pdfName_;
    TPrinterOrientation orientation_ = poPortrait;
    QString title_;
    int orientationCaps_ = 90;
    bool printing_ = false;
    bool aborted_ = false;
    int pageNumber_ = 0;
};

// The program's printer (created on first use).
TPrinter& Printer();

}  // namespace vcl

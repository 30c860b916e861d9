// TPrinter over QPrinter.
#include "platform/vcl/Printers.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/FileNames.h"

#include <QPainter>
#include <QPrinter>

namespace vcl {

TPrinter::TPrinter() = default;

TPrinter::~TPrinter()
{
    if (printing_)
        Abort();
}

QPrinter& TPrinter::QtPrinter()
{
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        applySettings();
    }
    return *printer_;
}

void TPrinter::applySettings()
{
    // The output (a PDF file or the system's printer) is left as it was chosen, here or by a
    // print dialog working on QtPrinter().
    if (printer_)
        printer_->setPageOrientation(orientation_ == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TPrinter::SetOrientation(TPrinterOrientation value)
{
    if (printing_)
        throw rtl::EPrinter("Printing in progress");
    orientation_ = value;
    applySettings();
}

void TPrinter::SetOutputFileName(const QString& file)
{
    if (printing_)
        throw rtl::EPrinter("Printing in progress");
    QPrinter& p = QtPrinter();
    // The format first: the PDF format takes the file name that follows, and going back to
    // the system's printer drops the name before the format changes.
    if (!file.isEmpty()) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
    } else {
        p.setOutputFileName(QString());
        p.setOutputFormat(QPrinter::NativeFormat);
    }
}

QString TPrinter::OutputFileName() const
{
    if (pdfFile_)
        return pdfName_;
    return printer_ && printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : QString();
}

int TPrinter::PageWidth() const
{
    auto* self = const_cast<TPrinter*>(this);
    QPrinter& p = self->QtPrinter();
    return p.pageLayout().paintRectPixels(p.resolution()).width();
}

int TPrinter::PageHeight() const
{
    auto* self = const_cast<TPrinter*>(this);
    QPrinter& p = self->QtPrinter();
    return p.pageLayout().paintRectPixels(p.resolution()).height();
}

int TPrinter::PixelsPerInch() const { return const_cast<TPrinter*>(this)->QtPrinter().resolution(); }

void TPrinter::BeginDoc()
{
    if (printing_)
        throw rtl::EPrinter("Printing in progress");
    QPrinter& p = QtPrinter();
    p.setDocName(title_);
    if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty()) {
        std::unique_ptr<rtl::AtomicFileWriter> file;
        try {
            file = std::make_unique<rtl::AtomicFileWriter>(EncodeName(p.outputFileName()).toStdString());
        } catch (const rtl::EInOutError& e) {
            throw rtl::EPrinter(e.Message());  // the message names the file and what failed
        }
        pdfName_ = p.outputFileName();
        pdfFile_ = std::move(file);
        p.setOutputFileName(DecodeName(QByteArray::fromStdString(pdfFile_->TemporaryPath().string())));
    }
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&p)) {
        painter.reset();
        pdfFile_.reset();
        replaceFailedPrinter();
        restorePdfName();
        throw rtl::EPrinter("Printer is not available");
    }
    painter_ = std::move(painter);
    canvas_ = std::make_unique<TQtCanvas>(painter_.get(), p.resolution());
    printing_ = true;
    aborted_ = false;
    pageNumber_ = 1;
}

// The printer names the PDF file again, not the temporary file it was written into.
void TPrinter::restorePdfName()
{
    if (!pdfName_.isEmpty() && printer_)
        printer_->setOutputFileName(pdfName_);
    pdfName_.clear();
}

void TPrinter::replaceFailedPrinter()
{
    // Qt's printer stays active after a start that failed and refuses every later setting,
    // an output chosen next among them: a fresh one with the same output and page goes on.
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fresh->setOutputFormat(printer_->outputFormat());
    if (printer_->outputFormat() == QPrinter::NativeFormat)
        fresh->setPrinterName(printer_->printerName());
    else
        fresh->setOutputFileName(printer_->outputFileName());
    fresh->setPageLayout(printer_->pageLayout());
    printer_ = std::move(fresh);
}

void TPrinter::NewPage()
{
    if (!printing_)
        throw rtl::EPrinter("Printer is not currently printing");
    printer_->newPage();
    ++pageNumber_;
}

void TPrinter::EndDoc()
{
    if (!printing_)
        throw rtl::EPrinter("Printer is not currently printing");
    canvas_.reset();
    const bool ended = painter_->end();
    painter_.reset();
    printing_ = false;
    std::unique_ptr<rtl::AtomicFileWriter> file = std::move(pdfFile_);
    const QString name = pdfName_;
    restorePdfName();
    if (file) {
        if (!ended)
            throw rtl::EInOutError(rtl::IoErrorText("Cannot write", name.toStdString(), 0));
        file->Commit();
    }
}

void TPrinter::Abort()
{
    if (!printing_)
        return;
    printer_->abort();
    canvas_.reset();
    if (painter_->isActive())
        painter_->end();
    painter_.reset();
    pdfFile_.reset();  // the temporary file goes; an earlier file stays
    restorePdfName();
    printing_ = false;
    aborted_ = true;
}

TCanvas& TPrinter::Canvas()
{
    if (!canvas_)
        throw rtl::EPrinter("Printer is not currently printing");
    return *canvas_;
}

TPrinter& Printer()
{
    static TPrinter printer;
    return printer;
}

}  // namespace vcl

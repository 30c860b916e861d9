// Builds the designed form, steps through the notebook, uses the rich edit's own calls and
// the extension-following dialog, and says "every control works" when all did.
#include "packages/glivkit/LumoRichEdit.h"
#include "packages/openpick/ExtComDlg.h"
#include "packages/stepwise/Stepwisebook.h"
#include "platform/vcl/AppServices.h"
#include "ui_EveryControl.h"

#include <QApplication>
#include <cstdio>

namespace {

// Counts the failed checks that expect() reports while main drives the form and the dialog; main's
// exit code is 0 only when it is still zero.
int failures = 0;

void expect(bool ok, const char* what)
{
    if (!ok) {
        std::printf("failed: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    QWidget form;
    Ui::EveryControlForm ui;
    ui.setupUi(&form);
    // Showing the form sends the notebook its Show event, which resolves the linked names; no
    // event loop runs here to deliver the queued call.
    form.show();
    expect(ui.book->btnNext() == ui.nextButton, "the notebook links its Next button");
    expect(ui.headerLabel->text() == "Passo 1", "the header shows the first page's text");
    // Two clicks go from page 0 over 1 to 2.
    ui.nextButton->click();
    ui.nextButton->click();
    expect(ui.book->PageIndex() == 2 && ui.nextButton->text() == "&Finish", "Next steps to the last page");

    ui.summaryRichEdit->Lines().Add("Resumo");
    expect(ui.summaryRichEdit->RtfText().contains("Resumo"), "the rich edit's lines and RTF text");

    TESaveDialog save;
    save.SetFilter("Text|*.txt|Data|*.dat");
    save.SetFilterIndex(2);
    // Index 2 counts from one and selects Data; the dialog itself is never opened.
    expect(save.AutoExtention() && save.CurSelectedExt() == ".dat", "the save dialog's extension");

    if (failures == 0)
        std::printf("every control works\n");
    return failures == 0 ? 0 : 1;
}

// Shows a form built from the packages' controls, for looking at them (screenshots under Xvfb):
// a three-step Stepwise notebook with Lumo controls on its pages, Lumo Back and Next buttons,
// and a status line that follows the Lumo controls' hover events.
#include "packages/glivkit/LumoButton.h"
#include "packages/glivkit/LumoEdit.h"
#include "packages/glivkit/LumoLabel.h"
#include "packages/glivkit/LumoMemo.h"
#include "packages/glivkit/LumoRichEdit.h"
#include "packages/stepwise/Stepwisebook.h"

#include <QApplication>
#include <QVBoxLayout>

// Builds a form at fixed positions, with two captions, a three-page notebook and a bottom row of
// status line and buttons, then runs it until it is closed. The notebook is handed the buttons and
// the caption labels, so main itself acts only on the final Next click. Hover events take a
// separate path: the hooked controls share two lambdas that write to the status line. The form
// owns its widgets and is declared after the application, so it is destroyed before it.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget form;
    form.setWindowTitle("Stepwise and Lumo controls");
    form.resize(520, 380);

    auto* header = new QLabel(&form);
    header->setGeometry(16, 12, 488, 24);
    // Qt applies a font change only through setFont(), so a copy is altered and then set back.
    QFont big = header->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    header->setFont(big);
    auto* info = new QLabel(&form);
    info->setGeometry(16, 40, 488, 20);
    auto* status = new TLumoLabel(&form);
    status->setGeometry(16, 340, 280, 24);
    status->setText("Point at a control");
    status->setObjectName("status line");

    auto* book = new TStepwisebook(&form);
    book->setGeometry(16, 68, 488, 256);
    book->setFrameShape(QFrame::StyledPanel);
    QWidget* name = book->AddPage("Name");
    auto* nameLabel = new TLumoLabel(name);
    nameLabel->setText("Your name:");
    nameLabel->setGeometry(16, 20, 120, 24);
    auto* nameEdit = new TLumoEdit(name);
    nameEdit->setGeometry(140, 20, 320, 26);
    nameEdit->setText("Zoë Fernández");
    QWidget* notes = book->AddPage("Notes");
    auto* memo = new TLumoMemo(notes);
    memo->setGeometry(16, 12, 220, 228);
    memo->setPlainText("Plain notes,\none line each.\nÀ bientôt!");
    auto* rich = new TLumoRichEdit(notes);
    rich->setGeometry(248, 12, 224, 228);
    rich->setHtml("<b>Rich</b> notes in <i>italics</i> and <span style='color:#c00000'>red</span>.");
    QWidget* done = book->AddPage("Done");
    auto* doneLabel = new TLumoLabel(done);
    doneLabel->setGeometry(16, 20, 440, 24);
    doneLabel->setText("Press Finish to close.");

    auto* back = new TLumoButton(&form);
    back->setGeometry(312, 336, 90, 30);
    back->setText("<< &Back");
    auto* next = new TLumoButton(&form);
    // Ends at 412 + 92 = 504, the same right edge as the notebook (16 + 488), which leaves a
    // margin of 16 in the 520-pixel form.
    next->setGeometry(412, 336, 92, 30);
    next->setText("&Next >>");

    book->PHeaderCaption({"Step 1: who you are", "Step 2: your notes", "Step 3: finished"});
    // Two texts for three pages: the last page gets none from this list.
    book->PInfoCaption({"Type your name, then press Next.", "Write anything in both boxes."});
    book->PbtnNext(next);
    book->PbtnBack(back);
    book->PlblHeader(header);
    book->PlblInfo(info);
    book->OnButtonNextClick = [&](QObject*, bool finalState) {
        // Closing the form, the only top-level window, ends app.exec(), since Qt by default quits
        // with the last window.
        if (finalState)
            form.close();
    };

    // Every Lumo control tells the status line when the pointer is over it.
    const auto over = [status](QObject* sender) {
        // The text names the sender's class, not the object, so Back and Next give the same
        // message.
        status->setText("Pointer over: " + QString(sender->metaObject()->className()));
    };
    const auto out = [status](QObject*) { status->setText("Point at a control"); };
    for (auto* c : std::initializer_list<TLumoButton*>{back, next}) {
        c->OnMouseOver = over;
        c->OnMouseOut = out;
    }
    nameLabel->OnMouseOver = doneLabel->OnMouseOver = over;
    nameLabel->OnMouseOut = doneLabel->OnMouseOut = out;
    nameEdit->OnMouseOver = memo->OnMouseOver = rich->OnMouseOver = over;
    nameEdit->OnMouseOut = memo->OnMouseOut = rich->OnMouseOut = out;

    form.show();
    return app.exec();
}

// The find dialog.
#include "grid/demo/qefind.h"

#include "grid/demo/DialogLook.h"
#include "grid/demo/RadioGroup.h"
#include "grid/demo/qehlp.h"
#include "platform/vcl/AppServices.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qeldemo {

// Collects a search text and its options from the user; no search runs here. The constructor makes
// each widget a child of the dialog, so Qt deletes them with it, and stacks three rows: text,
// options, buttons. OK and Cancel end a modal run through accept and reject, and the entries stay
// readable in the public widgets until the dialog is destroyed. Help opens a second modal dialog
// on top and leaves the entries as they are.
Tfinddlg::Tfinddlg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("finddlg"));
    setWindowTitle(QStringLiteral("Find"));
    auto* column = new QVBoxLayout(this);
    auto* text = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Text to find :"), this);
    findtext = new QLineEdit(this);
    findtext->setObjectName(QStringLiteral("findtext"));
    findtext->setMinimumWidth(220);
    Label1->setBuddy(findtext);
    text->addWidget(Label1);
    // Stretch 1 gives the edit field the spare width when the dialog grows; the label keeps its
    // own.
    text->addWidget(findtext, 1);
    column->addLayout(text);

    auto* options = new QGridLayout;
    chkcase = new QCheckBox(QStringLiteral("Case sensitive"), this);
    chkcase->setObjectName(QStringLiteral("chkcase"));
    chkfull = new QCheckBox(QStringLiteral("Whole words only"), this);
    chkfull->setObjectName(QStringLiteral("chkfull"));
    chkregular = new QCheckBox(QStringLiteral("Regular expressions"), this);
    chkregular->setObjectName(QStringLiteral("chkregular"));
    options->addWidget(chkcase, 0, 0);
    options->addWidget(chkfull, 1, 0);
    options->addWidget(chkregular, 2, 0);
    dir = new TRadioGroup(QStringLiteral("Direction"), {QStringLiteral("Top - down"), QStringLiteral("Left - right")},
                          1, this);
    dir->setObjectName(QStringLiteral("dir"));
    dir->SetItemIndex(0);
    where = new TRadioGroup(
        QStringLiteral("Where "),
        {QStringLiteral("In entire grid"), QStringLiteral("In current column"), QStringLiteral("In current row")}, 1,
        this);
    where->setObjectName(QStringLiteral("where"));
    where->SetItemIndex(0);
    // Spans grid rows 0 to 2 in column 1, so the group stands beside all three check boxes; the
    // next group does the same in column 2.
    options->addWidget(dir, 0, 1, 3, 1);
    options->addWidget(where, 0, 2, 3, 1);
    column->addLayout(options);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = DialogButton(QStringLiteral("OK"), "Button1", this);
    // As the default button, OK is also pressed by Enter in the text field.
    Button1->setDefault(true);
    Button2 = DialogButton(QStringLiteral("Cancel"), "Button2", this);
    Button3 = DialogButton(QStringLiteral("Help"), "Button3", this);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    column->addLayout(buttons);
    DialogBorder(*this);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);  // Escape rejects as well
    connect(Button3, &QPushButton::clicked, this, vcl::Guarded([this](bool) { Button3Click(); }));
    findtext->setFocus();
}

Tfinddlg::~Tfinddlg() = default;

void Tfinddlg::Button3Click()
{
    // A stack object with a parent is fine here: exec returns only once the help is closed, and
    // the object is destroyed before this dialog can delete it as a child.
    Tfindhlp help(this);
    help.exec();
}

}  // namespace qeldemo

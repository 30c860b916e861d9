// The About box.
#include "grid/demo/qeabout.h"

#include "grid/demo/DialogLook.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

namespace qeldemo {

// Builds the dialog's picture, two labels and Ok button on a grid layout, and closes it through
// accept when the button is clicked. The widgets are children of the dialog, so Qt deletes them
// with it.
TAbout::TAbout(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About"));
    auto* grid = new QGridLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/qeldemo/about.png")));
    // Spans rows 0 and 1, so the picture stands beside both labels.
    grid->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    Label1 = new QLabel(QStringLiteral("TZebStringGrid v1.86  demo"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    // Relative to the default font, so 9 points become 11.
    bold.setPointSize(bold.pointSize() + 2);
    Label1->setFont(bold);
    grid->addWidget(Label1, 0, 1);
    Label2 = new QLabel(QStringLiteral("A string grid with cell graphics, rich and markup text,\n"
                                       "in-place editors, node rows, sorting, searching,\n"
                                       "printing and file, clipboard and office exchange."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(Label2, 1, 1);
    Button1 = DialogButton(QStringLiteral("Ok"), "Button1", this);
    // Makes Enter press Ok.
    Button1->setDefault(true);
    grid->addWidget(Button1, 2, 0, 1, 2, Qt::AlignHCenter);
    DialogBorder(*this);
    // accept hides the dialog without destroying it, so the same object can be shown again.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

TAbout::~TAbout() = default;

}  // namespace qeldemo

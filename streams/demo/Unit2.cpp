// Quabdemo's key prompt.
#include "streams/demo/Unit2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace quabdemo {

TForm2::TForm2(const QString& hintKey, QWidget* parent) : QDialog(parent)
{
    setObjectName("Form2");
    setWindowTitle("Form2");
    setFixedSize(292, 123);

    Label1 = new QLabel("Enter the secret key to descrypt:", this);
    Label1->setObjectName("Label1");
    Label1->move(8, 8);
    Label1->adjustSize();

    Label2 = new QLabel(QString("(...It's \"%1\")").arg(hintKey), this);
    Label2->setObjectName("Label2");
    Label2->move(16, 72);
    Label2->adjustSize();

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(24, 35, 121, 21);

    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(200, 64, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    // A long key makes the hint wider than the designed room left of OK: the button moves right
    // and the prompt widens with it, up to the screen's width, past which the hint wraps.
    const int margin = width() - Button1->geometry().right() - 1;
    if (Label2->geometry().right() + 8 >= Button1->x()) {
        const int most = screen() ? screen()->availableGeometry().width() : 1024;
        const int wanted = Label2->geometry().right() + 1 + 8 + Button1->width() + margin;
        const int w = std::min(wanted, std::max(most, width()));
        Button1->move(w - margin - Button1->width(), Button1->y());
        if (wanted > w) {
            Label2->setWordWrap(true);
            Label2->setFixedWidth(Button1->x() - 8 - Label2->x());
            Label2->adjustSize();
        }
        setFixedSize(w, std::max(height(), Label2->geometry().bottom() + 1 + 8));
    }
}

}  // namespace quabdemo

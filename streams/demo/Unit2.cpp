// Quabdemo's key prompt.
#include "streams/demo/Unit2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
}

}  // namespace quabdemo

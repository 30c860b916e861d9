// Quabdemo's key prompt (TForm2): one edit for the key, a hint showing the demo key, OK.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quabdemo {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // hintKey is the key the hint label shows (the program's setting).
    explicit TForm2(const QString& hintKey, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;  // keeps its text from one prompt to the next
    QPushButton* Button1;
};

}  // namespace quabdemo

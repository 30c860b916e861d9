// The find dialog (Tfinddlg): a search text and the options of the find menu, with a help button
// that explains the condition syntax (qehlp.h).
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qeldemo {

class TRadioGroup;

class Tfinddlg : public QDialog {
    Q_OBJECT
public:
    explicit Tfinddlg(QWidget* owner = nullptr);
    ~Tfinddlg() override;

    QLabel* Label1;
    QLineEdit* findtext;
    QCheckBox* chkcase;
    QCheckBox* chkfull;
    QCheckBox* chkregular;
    TRadioGroup* dir;    // "Top - down", "Left - right"
    TRadioGroup* where;  // "In entire grid", "In current column", "In current row"
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

    // "Help": the condition syntax, shown modally.
    void Button3Click();
};

}  // namespace qeldemo

// The About box (TAbout): a picture, the grid's name and version, and an Ok button.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace qeldemo {

class TAbout : public QDialog {
    Q_OBJECT
public:
    explicit TAbout(QWidget* owner = nullptr);
    ~TAbout() override;

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
};

}  // namespace qeldemo

// The find dialog's help window (Tfindhlp): the syntax of the grid's conditions.
#pragma once

#include <QDialog>

class QPushButton;

namespace qeldemo {

class Tfindhlp : public QDialog {
    Q_OBJECT
public:
    explicit Tfindhlp(QWidget* owner = nullptr);
    ~Tfindhlp() override;

    QPushButton* Button1;
};

}  // namespace qeldemo

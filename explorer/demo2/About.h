// Vorndemo2's About form (TForm2): the keyboard help of the picker and the list, and an About page.
#pragma once

#include "explorer/vorndemo/VornDemoCommon.h"

namespace vorndemo2 {

class TForm2 : public vorndemo::TAboutPages {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
};

}  // namespace vorndemo2

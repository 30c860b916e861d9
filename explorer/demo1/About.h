// Vorndemo1's About form (TAboutForm): the keyboard help of the tree and the list, and an About page.
#pragma once

#include "explorer/vorndemo/VornDemoCommon.h"

namespace vorndemo1 {

class TAboutForm : public vorndemo::TAboutPages {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* parent = nullptr);
};

}  // namespace vorndemo1

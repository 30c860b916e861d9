// Unit LumoButton: a push button that reports the mouse pointer entering and leaving it.
#pragma once

#include "packages/glivkit/LumoHover.h"

#include <QPushButton>

class TLumoButton : public TLumoHover<QPushButton, TLumoButton> {
    Q_OBJECT
public:
    explicit TLumoButton(QWidget* parent = nullptr);
    ~TLumoButton() override;

signals:
    void mouseOver();
    void mouseOut();
};

namespace LumoButton {
// Puts TLumoButton on the palette page "Lumo".
void Register();
}  // namespace LumoButton

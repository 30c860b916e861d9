// Unit LumoLabel: a label that reports the mouse pointer entering and leaving it.
#pragma once

#include "packages/glivkit/LumoHover.h"

#include <QLabel>

class TLumoLabel : public TLumoHover<QLabel, TLumoLabel> {
    Q_OBJECT
public:
    explicit TLumoLabel(QWidget* parent = nullptr);
    ~TLumoLabel() override;

signals:
    void mouseOver();
    void mouseOut();
};

namespace LumoLabel {
// Puts TLumoLabel on the palette page "Lumo".
void Register();
}  // namespace LumoLabel

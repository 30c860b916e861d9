// Unit LumoEdit: an edit box that reports the mouse pointer entering and leaving it.
#pragma once

#include "packages/glivkit/LumoHover.h"

#include <QLineEdit>

class TLumoEdit : public TLumoHover<QLineEdit, TLumoEdit> {
    Q_OBJECT
public:
    explicit TLumoEdit(QWidget* parent = nullptr);
    ~TLumoEdit() override;

signals:
    void mouseOver();
    void mouseOut();
};

namespace LumoEdit {
// Puts TLumoEdit on the palette page "Lumo".
void Register();
}  // namespace LumoEdit

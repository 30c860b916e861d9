// Unit LumoMemo: a memo that reports the mouse pointer entering and leaving it.
#pragma once

#include "packages/glivkit/LumoHover.h"

#include <QPlainTextEdit>

class TLumoMemo : public TLumoHover<QPlainTextEdit, TLumoMemo> {
    Q_OBJECT
public:
    explicit TLumoMemo(QWidget* parent = nullptr);
    ~TLumoMemo() override;

signals:
    void mouseOver();
    void mouseOut();
};

namespace LumoMemo {
// Puts TLumoMemo on the palette page "Lumo".
void Register();
}  // namespace LumoMemo

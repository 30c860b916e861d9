// Unit LumoRichEdit: a rich-edit box that reports the mouse pointer entering and leaving it.
#pragma once

#include "packages/glivkit/LumoHover.h"

#include "platform/vcl/RichEdit.h"

class TLumoRichEdit : public TLumoHover<vcl::TRichEdit, TLumoRichEdit> {
    Q_OBJECT
public:
    explicit TLumoRichEdit(QWidget* parent = nullptr);
    ~TLumoRichEdit() override;

signals:
    void mouseOver();
    void mouseOut();
};

namespace LumoRichEdit {
// Puts TLumoRichEdit on the palette page "Lumo".
void Register();
}  // namespace LumoRichEdit

// TZebRichEdit: the grid's hidden rich edit, the class library's rich edit with sub- and
// superscript. Rich-text cells are drawn, printed and measured through it.
#pragma once

#include "platform/vcl/RichEdit.h"

namespace zebgrid {

class TZebRichEdit : public vcl::TRichEdit {
public:
    explicit TZebRichEdit(QWidget* parent = nullptr) : vcl::TRichEdit(parent) {}
    // The selection's vertical offset: 0, -40 or +40 twips.
    bool SelNormal() { return SetSelOffset(0); }
    bool SelSubscript() { return SetSelOffset(-40); }
    bool SelSuperscript() { return SetSelOffset(40); }
};

}  // namespace zebgrid

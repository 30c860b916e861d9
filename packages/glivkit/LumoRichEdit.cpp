// TLumoRichEdit: out of line, so the control's code stays in the package.
#include "packages/glivkit/LumoRichEdit.h"

TLumoRichEdit::TLumoRichEdit(QWidget* parent) : TLumoHover(parent) {}

TLumoRichEdit::~TLumoRichEdit() = default;

void LumoRichEdit::Register() { LumoHover::RegisterControl<TLumoRichEdit>("TLumoRichEdit"); }

// TLumoEdit: out of line, so the control's code stays in the package.
#include "packages/glivkit/LumoEdit.h"

TLumoEdit::TLumoEdit(QWidget* parent) : TLumoHover(parent) {}

TLumoEdit::~TLumoEdit() = default;

void LumoEdit::Register() { LumoHover::RegisterControl<TLumoEdit>("TLumoEdit"); }

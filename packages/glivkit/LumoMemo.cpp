// TLumoMemo: out of line, so the control's code stays in the package.
#include "packages/glivkit/LumoMemo.h"

TLumoMemo::TLumoMemo(QWidget* parent) : TLumoHover(parent) {}

TLumoMemo::~TLumoMemo() = default;

void LumoMemo::Register() { LumoHover::RegisterControl<TLumoMemo>("TLumoMemo"); }

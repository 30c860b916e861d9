// TLumoButton: out of line, so the control's code stays in the package.
#include "packages/glivkit/LumoButton.h"

TLumoButton::TLumoButton(QWidget* parent) : TLumoHover(parent) {}

TLumoButton::~TLumoButton() = default;

void LumoButton::Register() { LumoHover::RegisterControl<TLumoButton>("TLumoButton"); }

// TLumoLabel: out of line, so the control's code stays in the package.
#include "packages/glivkit/LumoLabel.h"

TLumoLabel::TLumoLabel(QWidget* parent) : TLumoHover(parent) {}

TLumoLabel::~TLumoLabel() = default;

void LumoLabel::Register() { LumoHover::RegisterControl<TLumoLabel>("TLumoLabel"); }

// The units of the Glivkit package, registered together.
#pragma once

namespace Glivkit {
// Each unit's Register, in the package's order.
void RegisterUnits();
}  // namespace Glivkit

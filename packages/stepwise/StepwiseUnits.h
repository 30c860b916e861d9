// The units of the Stepwise package, registered together.
#pragma once

namespace Stepwise {
// Each unit's Register, in the package's order.
void RegisterUnits();
}  // namespace Stepwise

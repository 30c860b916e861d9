// Temprazero's calibration: CalcQPCTime measures the cost of Tempracore's hooks and stores
// it there as the correction constants. Called by the host after ProfGlobalInit1.
#pragma once

#include <cstdint>

extern "C" void CalcQPCTime(void);

namespace temprazero {

// Running minimum of the measurements: b, unless a is smaller and not negative.
int64_t Min64(int64_t a, int64_t b);

}  // namespace temprazero

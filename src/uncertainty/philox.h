// The counter-based generator of the draws: Philox4x32-10 (Salmon, Moraes, Dror and Shaw,
// "Parallel random numbers: as easy as 1, 2, 3", SC 2011). Its output is a pure function of a
// key and a counter, so a draw's numbers depend only on (seed, analysis, draw), never on which
// thread computes it or in what order.
#pragma once

#include <array>
#include <cstdint>

namespace zelk {

using TPhiloxCounter = std::array<std::uint32_t, 4>;
using TPhiloxKey = std::array<std::uint32_t, 2>;

/// Ten rounds of Philox4x32 on `counter` under `key`: four independent uniform 32-bit words.
TPhiloxCounter Philox4x32(TPhiloxCounter counter, TPhiloxKey key);

} // namespace zelk

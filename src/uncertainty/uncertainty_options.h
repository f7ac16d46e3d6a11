// How a run draws the analytical errors (zelk-run --sigma, --draws, --seed, --threads).
#pragma once

#include <cstdint>

#include "uncertainty/sigmas.h"

namespace zelk {

inline constexpr long DefaultDraws = 1000;
inline constexpr long MaxDraws = 10000000; // as DrawsTakesText says
inline constexpr std::uint64_t DefaultSeed = 1;

struct TUncertaintyOptions {
    TSigmas Sigmas;
    long Draws = DefaultDraws;
    std::uint64_t Seed = DefaultSeed;
    /// The threads that compute the draws; 0 for one per core.
    int Threads = 0;

    /// Whether the run draws: only when some field has a σ.
    bool Active() const { return AnySigma(Sigmas) && Draws > 0; }
};

} // namespace zelk

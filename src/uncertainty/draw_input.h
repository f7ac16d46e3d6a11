// One draw of an analysis: its fields perturbed within their errors, by the draw's own numbers.
#pragma once

#include <array>
#include <cstdint>

#include "uncertainty/sigmas.h"

namespace zelk {

/// Where a draw's numbers come from: the run's seed, the analysis's place in the run (from 0)
/// and the draw's number (from 0).
struct TDrawPlace {
    std::uint64_t Seed = 0;
    std::uint64_t Analysis = 0;
    std::uint32_t Draw = 0;
};

/// The absolute 1σ of each slot, 0 where the field is not drawn.
using TAbsoluteSigmas = std::array<double, SigmaSlots>;

/// The σ of each field of `input`: the one the source gives (input.Sigma), else the one of
/// `given` (the run's --sigma). An oxide of 0 wt% is taken
/// as not analysed and is not drawn, nor is Fe2O3 when the ferric-iron estimate computes it:
/// a drawn Fe2O3 would turn the estimate off in some draws and on in others.
TAbsoluteSigmas SigmasOf(const TAnalysisInput& input, const TSigmas& given);

/// The standard normal deviate of `slot` at `place`: a pure function of the two.
double DrawDeviate(TDrawPlace place, int slot);

/// `central` with each field whose σ is not 0 drawn from the normal distribution about its
/// value: the oxides cut at 0, X(ab) cut to [0, 1], the given pressure as drawn.
void DrawInput(const TAnalysisInput& central, const TAbsoluteSigmas& sigmas, TDrawPlace place,
               TAnalysisInput& draw);

/// DrawInput for a `draw` that holds `central` but for the fields with a σ: sets only those.
void DrawFields(const TAnalysisInput& central, const TAbsoluteSigmas& sigmas, TDrawPlace place,
                TAnalysisInput& draw);

} // namespace zelk

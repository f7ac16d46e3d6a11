// The computation of one analysis as a value.
#pragma once

#include <optional>

#include "thermo/analysis_values.h"

namespace zelk {

/// Computes `input` as CalcTemperatures does: loads it into the analysis record and runs the
/// formula on 23 oxygens, the ferric-iron estimate when no Fe2O3 is given, the checks and both
/// thermometers, then both thermometers at the input's pressure and every barometer with each
/// (ComputePressures), and returns what they computed. The input is never changed, so computing it
/// again gives the same result. The oxide table must be set up.
///
/// With `forcedF`, the estimate still chooses (so Fup and Flow are known) but applies the
/// forced factor in place of the chosen one; an analysis whose Fe2O3 is given is computed as
/// without it. Raises an ArithmeticError at the first arithmetic fault, leaving the record as
/// far as the steps got.
TAnalysisResult ComputeAnalysis(const TAnalysisInput& input,
                                std::optional<double> forcedF = std::nullopt);

/// The same into `result`, reusing its storage: for a run that computes many analyses.
/// `input` may be result.Input. On a fault `result` is left as it was.
void ComputeAnalysis(const TAnalysisInput& input, TAnalysisResult& result,
                     std::optional<double> forcedF = std::nullopt);

/// What ComputeAnalysis(chosen.Input, result, F) gives, for `chosen`, a result of ComputeAnalysis
/// whose estimate ran: the formula and the limits of F are taken from `chosen` instead of being
/// computed again, and the computation goes on from the application of F. For the several
/// factors of one analysis (the limits of the ferric-iron range).
void ComputeAnalysisAtFactor(const TAnalysisResult& chosen, double F, TAnalysisResult& result);

} // namespace zelk

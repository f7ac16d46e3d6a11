// The Monte Carlo draws of one analysis, each computed exactly as the analysis is.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "report/results_row.h"
#include "thermo/analysis_record.h"
#include "uncertainty/uncertainty_options.h"

namespace zelk {

/// What one thread reuses from analysis to analysis. The threads' scratches lie side by side, and
/// each draw writes its own: on cache lines of their own, no thread's writes slow another's.
struct alignas(64) TDrawScratch {
    TAnalysisInput Input;
    TAnalysisRecord Record;
    TResultsRow Row;
    /// The values of each propagated column, one per draw at which it has one.
    std::vector<std::vector<double>> Values;
    /// The T and P of each propagated pair, one per draw at which both have a value.
    std::vector<std::vector<std::array<double, 2>>> PairValues;
};

/// Draws `options.Draws` inputs about record.Result.Input (the analysis at `analysis` in the
/// run, from 0), computes each with ComputeAnalysis and its F rule, reads the propagated
/// columns from its results row, and sets record.Draws to their figures and each thermometer's
/// valid fraction, and with `clouds` the P-T points of each pair (TDrawSummary::Clouds). A draw
/// that meets an arithmetic fault is valid for neither thermometer and gives no values. Uses the
/// calling thread's analysis record; the oxide table must be set up.
void ComputeDraws(TAnalysisRecord& record, const TUncertaintyOptions& options,
                  std::uint64_t analysis, TDrawScratch& scratch, bool clouds = false);

} // namespace zelk

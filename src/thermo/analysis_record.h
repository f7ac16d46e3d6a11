// An analysis as a run hands it to its outputs: its result, and the ferric-iron range when an
// output asks for it.
#pragma once

#include <optional>

#include "thermo/analysis_values.h"
#include "thermo/draw_summary.h"

namespace zelk {

/// The result at the chosen F and the computation at both limits of F, computed once per
/// analysis and read by every output.
struct TAnalysisRecord {
    TAnalysisResult Result;
    /// F = Fup, the least ferric iron the upper limits allow; nothing when there is no range or
    /// the computation at this limit met an arithmetic fault.
    std::optional<TAnalysisResult> AtFe3Min;
    /// F = Flow, the most ferric iron the lower limits allow; nothing as for AtFe3Min.
    std::optional<TAnalysisResult> AtFe3Max;
    /// The Monte Carlo draws of the analytical errors, when the run draws.
    std::optional<TDrawSummary> Draws;
};

/// Whether `result` has a ferric-iron range: the estimate ran and its limits do not conflict
/// (Flow <= Fup).
bool HasFerricIronRange(const TAnalysisResult& result);

/// Computes AtFe3Min and AtFe3Max from record.Result: its input again, with F forced to Fup and
/// to Flow (as ComputeAnalysis with a forced F gives them). Never raises for an arithmetic fault:
/// the limit that meets one has no result, and record.Result stands. Leaves the analysis record at
/// the last limit.
void ComputeFerricIronRange(TAnalysisRecord& record);

} // namespace zelk

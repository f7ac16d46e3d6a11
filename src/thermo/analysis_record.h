// An analysis as a run hands it to its outputs: its result, and the ferric-iron range when an
// output asks for it.
#pragma once

#include <optional>
#include <vector>

#include "thermo/analysis_values.h"
#include "thermo/draw_summary.h"

namespace zelk {

/// The lowest and the highest value (°C) a temperature takes over the ferric-iron range.
struct TTemperatureRange {
    double Lowest = 0;
    double Highest = 0;

    bool operator==(const TTemperatureRange&) const = default;
};

/// The result at the chosen F and the computation at both limits of F, computed once per
/// analysis and read by every output.
struct TAnalysisRecord {
    TAnalysisResult Result;
    /// F = Fup, the least ferric iron the upper limits allow; nothing when there is no range or
    /// the computation at this limit met an arithmetic fault.
    std::optional<TAnalysisResult> AtFe3Min;
    /// F = Flow, the most ferric iron the lower limits allow; nothing as for AtFe3Min.
    std::optional<TAnalysisResult> AtFe3Max;
    /// The envelope of the range: for each temperature asked for (ComputeFerricIronEnvelope),
    /// its lowest and highest over every F from Flow to Fup at which it has a value; none where
    /// it has none. Empty when no output asked for it.
    std::vector<std::optional<TTemperatureRange>> Envelope;
    /// The Monte Carlo draws of the analytical errors, when the run draws.
    std::optional<TDrawSummary> Draws = std::nullopt;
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

/*
 * Recomputes an analysis at both ends of its ferric-iron factor range, reusing the record's
 * storage. Each limit stands alone: an arithmetic fault empties that one, and the other is still
 * computed.
 */
#include "thermo/analysis_record.h"

#include "core/zelk_error.h"
#include "thermo/compute_analysis.h"

namespace zelk {

namespace {

// The storage of the previous analysis's limit is reused, as the run reuses its result's.
void ComputeAtLimit(const TAnalysisResult& chosen, double F,
                    std::optional<TAnalysisResult>& limit) {
    if (!limit)
        limit.emplace();
    try {
        ComputeAnalysisAtFactor(chosen, F, *limit);
    } catch (const ArithmeticError&) {
        // Drops whatever the interrupted computation had written, so no half-filled result is
        // read.
        limit.reset();
    }
}

} // namespace

bool HasFerricIronRange(const TAnalysisResult& result) {
    return result.EstimateRan && result.Estimate.Flow <= result.Estimate.Fup;
}

void ComputeFerricIronRange(TAnalysisRecord& record) {
    const TAnalysisResult& r = record.Result;
    if (!HasFerricIronRange(r)) {
        // A reused record must not keep an earlier analysis's limits.
        record.AtFe3Min.reset();
        record.AtFe3Max.reset();
        return;
    }
    ComputeAtLimit(r, r.Estimate.Fup, record.AtFe3Min);
    ComputeAtLimit(r, r.Estimate.Flow, record.AtFe3Max);
}

} // namespace zelk

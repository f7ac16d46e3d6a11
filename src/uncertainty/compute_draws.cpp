/*
 * Propagates input uncertainty by recomputing one analysis many times from randomly drawn inputs
 * and summarising the spread of its results. ComputeDraws fills the caller's scratch draw by draw
 * through CollectValues, then condenses it into the record's summary. The scratch is reset at the
 * start of each call, so it can serve one analysis after another.
 */
#include "uncertainty/compute_draws.h"

#include <algorithm>

#include "core/zelk_error.h"
#include "report/uncertainty_columns.h"
#include "thermo/compute_analysis.h"
#include "uncertainty/draw_input.h"
#include "uncertainty/draw_statistics.h"

namespace zelk {

namespace {

// Expects Values and PairValues already sized to the propagated columns and pairs. Cells that hold
// no number are skipped, so columns may differ in length and a position in one is not a draw
// number.
void CollectValues(const TResultsRow& row, TDrawScratch& scratch) {
    const std::vector<int>& columns = PropagatedColumns();
    const auto cell = [&](std::size_t j) -> const TResultCell& {
        return row.Cells[std::size_t(columns[j])];
    };
    for (std::size_t j = 0; j < scratch.Values.size(); ++j)
        if (cell(j).Kind == TResultCell::TKind::Number)
            scratch.Values[j].push_back(cell(j).Number);
    // T and P index the propagated columns, not the row's cells. Pairs are gathered here, while
    // both values are known to come from the same draw; the separate columns could not be matched
    // up afterwards.
    const std::vector<TPropagatedPair>& pairs = PropagatedPairs();
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const TResultCell& t = cell(pairs[k].T);
        const TResultCell& p = cell(pairs[k].P);
        if (t.Kind == TResultCell::TKind::Number && p.Kind == TResultCell::TKind::Number)
            scratch.PairValues[k].push_back({t.Number, p.Number});
    }
}

} // namespace

void ComputeDraws(TAnalysisRecord& record, const TUncertaintyOptions& options,
                  std::uint64_t analysis, TDrawScratch& scratch, bool clouds) {
    // Refers into the record itself, which stays unchanged during the loop because the draws are
    // computed into scratch.Record.
    const TAnalysisInput& central = record.Result.Input;
    const TAbsoluteSigmas sigmas = SigmasOf(central, options.Sigmas);
    scratch.Values.resize(PropagatedColumns().size());
    for (auto& v : scratch.Values)
        v.clear();
    scratch.PairValues.resize(PropagatedPairs().size());
    for (auto& v : scratch.PairValues)
        v.clear();
    long edTrValid = 0, edRiValid = 0;
    // Each draw sets every field it draws, so the rest (the title, the other cells) is copied
    // once an analysis.
    scratch.Input = central;
    for (long d = 0; d < options.Draws; ++d) {
        // The draw's index is part of the key, and no generator is handed from one draw to the
        // next.
        DrawFields(central, sigmas, {options.Seed, analysis, std::uint32_t(d)}, scratch.Input);
        try {
            ComputeAnalysis(scratch.Input, scratch.Record.Result);
        } catch (const ArithmeticError&) {
            // A draw that fails adds to no column, pair or valid count, yet stays in the divisor
            // below: with 1000 draws, 40 failed and 900 valid, the fraction is 0.9.
            continue;
        }
        const TAnalysisResult& r = scratch.Record.Result;
        edTrValid += r.EdTrInvalid ? 0 : 1;
        edRiValid += r.EdRiInvalid ? 0 : 1;
        FillPropagatedCells(scratch.Record, scratch.Row);
        CollectValues(scratch.Row, scratch);
    }
    TDrawSummary& summary = record.Draws.emplace();
    summary.Draws = options.Draws;
    summary.EdTrValidFraction = double(edTrValid) / double(options.Draws);
    summary.EdRiValidFraction = double(edRiValid) / double(options.Draws);
    summary.Columns.clear();
    for (auto& values : scratch.Values)
        summary.Columns.push_back(Summarise(values));
    summary.Pairs.clear();
    for (const auto& pairs : scratch.PairValues)
        summary.Pairs.push_back(Covariance(pairs));
    summary.Clouds.clear();
    // A cloud is the first CloudDraws pairs in draw order, or fewer if fewer exist. A pair without
    // values still gets an empty cloud, so Clouds and Pairs share their indices.
    if (clouds)
        for (const auto& pairs : scratch.PairValues) {
            const std::size_t kept = std::min(pairs.size(), std::size_t(CloudDraws));
            std::vector<TCloudPoint>& cloud = summary.Clouds.emplace_back();
            cloud.reserve(kept);
            for (std::size_t d = 0; d < kept; ++d)
                cloud.push_back({float(pairs[d][0]), float(pairs[d][1])});
        }
}

} // namespace zelk

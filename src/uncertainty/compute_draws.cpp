#include "uncertainty/compute_draws.h"

#include "core/zelk_error.h"
#include "report/uncertainty_columns.h"
#include "thermo/compute_analysis.h"
#include "uncertainty/draw_input.h"
#include "uncertainty/draw_statistics.h"

namespace zelk {

namespace {

void CollectValues(const TResultsRow& row, std::vector<std::vector<double>>& values) {
    const std::vector<int>& columns = PropagatedColumns();
    for (std::size_t j = 0; j < columns.size(); ++j) {
        const TResultCell& cell = row.Cells[std::size_t(columns[j])];
        if (cell.Kind == TResultCell::TKind::Number)
            values[j].push_back(cell.Number);
    }
}

} // namespace

void ComputeDraws(TAnalysisRecord& record, const TUncertaintyOptions& options,
                  std::uint64_t analysis, TDrawScratch& scratch) {
    const TAnalysisInput& central = record.Result.Input;
    const TAbsoluteSigmas sigmas = SigmasOf(central, options.Sigmas);
    scratch.Values.resize(PropagatedColumns().size());
    for (auto& v : scratch.Values)
        v.clear();
    long edTrValid = 0, edRiValid = 0;
    for (long d = 0; d < options.Draws; ++d) {
        DrawInput(central, sigmas, {options.Seed, analysis, std::uint32_t(d)}, scratch.Input);
        try {
            ComputeAnalysis(scratch.Input, scratch.Record.Result);
        } catch (const ArithmeticError&) {
            continue;
        }
        const TAnalysisResult& r = scratch.Record.Result;
        edTrValid += r.EdTrInvalid ? 0 : 1;
        edRiValid += r.EdRiInvalid ? 0 : 1;
        FillResultsRow(scratch.Record, scratch.Row);
        CollectValues(scratch.Row, scratch.Values);
    }
    TDrawSummary& summary = record.Draws.emplace();
    summary.Draws = options.Draws;
    summary.EdTrValidFraction = double(edTrValid) / double(options.Draws);
    summary.EdRiValidFraction = double(edRiValid) / double(options.Draws);
    summary.Columns.clear();
    for (auto& values : scratch.Values)
        summary.Columns.push_back(Summarise(values));
}

} // namespace zelk

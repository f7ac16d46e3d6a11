// The columns of the Monte Carlo draws, derived from the results table's columns: every
// temperature and pressure of the chosen computation gets its mean, sd and 95 % interval.
#pragma once

#include <span>
#include <vector>

#include "report/results_columns.h"

namespace zelk {

/// The places in ResultColumns of the columns the draws propagate, in their order: the
/// temperatures and pressures of the computation at the chosen F.
const std::vector<int>& PropagatedColumns();

/// A temperature and its pressure among the propagated columns, by their places in
/// PropagatedColumns: `T_<name>_C` with `P_<name>_kbar`, a P-T point of the diagram.
struct TPropagatedPair {
    std::size_t T = 0, P = 0;
    bool operator==(const TPropagatedPair&) const = default;
};

/// The P-T pairs among `propagated` (places in `columns`): each `T_<name>_C` whose
/// `P_<name>_kbar` is propagated too.
std::vector<TPropagatedPair> PairsOf(std::span<const TResultColumn> columns,
                                     const std::vector<int>& propagated);

/// The draws' columns of a table that writes the results' columns `written` (places in
/// ResultColumns), as places in TableColumns with the draws: both valid fractions, and the
/// figures of each propagated column among `written`.
std::vector<int> DrawColumnsOf(const std::vector<int>& written);

/// The pairs of PropagatedColumns (PairsOf the results table's columns).
const std::vector<TPropagatedPair>& PropagatedPairs();

/// Before the propagated columns' figures.
inline constexpr int EdTrValidFractionColumn = 0;
inline constexpr int EdRiValidFractionColumn = 1;
/// Where the four figures of each propagated column begin: _mean, _sd, _p2.5, _p97.5.
inline constexpr int DrawFiguresColumns = 2;
inline constexpr int FiguresPerColumn = 4;

/// The uncertainty group: edtr_valid_fraction, edri_valid_fraction, then for each propagated
/// column `<name>_mean`, `<name>_sd`, `<name>_p2.5` and `<name>_p97.5`.
const std::vector<TResultColumn>& UncertaintyColumns();

/// The columns of a run's table: ResultColumns, then UncertaintyColumns when the run draws.
std::span<const TResultColumn> TableColumns(bool withDraws);

} // namespace zelk

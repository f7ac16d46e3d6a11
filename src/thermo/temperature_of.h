// A temperature as a function of a computed result, so that it can be read at any F of the
// ferric-iron range by computing the analysis again with that F.
#pragma once

#include <optional>

#include "thermo/analysis_values.h"

namespace zelk {

/// The temperature (°C) that `result` gives; none where its thermometer is flagged there.
using TTemperatureOf = std::optional<double> (*)(const TAnalysisResult& result);

/// Edenite-tremolite at the K-th pressure (1 to 4: 0, 5, 10, 15 kbar).
template <int K> std::optional<double> EdTrTemperature(const TAnalysisResult& result) {
    static_assert(K >= 1 && K <= 4);
    return result.EdTrInvalid ? std::nullopt : std::optional(result.TEdTr[K]);
}

/// Edenite-richterite at the K-th pressure, as EdTrTemperature.
template <int K> std::optional<double> EdRiTemperature(const TAnalysisResult& result) {
    static_assert(K >= 1 && K <= 4);
    return result.EdRiInvalid ? std::nullopt : std::optional(result.TEdRi[K]);
}

/// Each thermometer at the pressure given for the analysis; none without one.
inline std::optional<double> EdTrTemperatureAtP(const TAnalysisResult& result) {
    return result.Pressures.TEdTrAtP;
}
inline std::optional<double> EdRiTemperatureAtP(const TAnalysisResult& result) {
    return result.Pressures.TEdRiAtP;
}

/// Edenite-tremolite (or, with EdRi, edenite-richterite) with barometer B: at its pressure, or
/// solved with it; none where the run did not choose B or the pair has no solution.
template <TBarometer B, bool EdRi>
std::optional<double> BarometerTemperature(const TAnalysisResult& result) {
    const TBarometerResult& b = result.Pressures.Barometers[std::size_t(BarometerIndex(B))];
    const std::optional<TPressureTemperature>& pair = EdRi ? b.EdRi : b.EdTr;
    return pair ? std::optional(pair->T) : std::nullopt;
}

} // namespace zelk

// An analysis's record as a T-P diagram draws it, the desktop's and the browser page's: each
// thermometer's line with its ferric-iron envelope and its spread over the draws, and the P-T
// points of the chosen barometers with their ellipses.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "thermo/analysis_record.h"
#include "thermo/barometers.h"
#include "uncertainty/pt_ellipse.h"

namespace zelk {

/// Temperatures (°C) at 0, 5, 10 and 15 kbar.
using TPressureRow = std::array<double, 4>;

/// One thermometer of one analysis as the diagram draws it.
struct TTpThermometer {
    /// At the chosen F; none when the thermometer is flagged.
    std::optional<TPressureRow> Line;
    /// The envelope of the ferric-iron range: the lowest and the highest temperature at each
    /// pressure over the whole range; none where the range does not exist or the thermometer is
    /// nowhere valid in it.
    std::optional<TPressureRow> Lowest, Highest;
    /// The line less and plus twice the sd of its Monte Carlo draws at each pressure; none
    /// without draws, or where a pressure has too few valid draws for an sd.
    std::optional<TPressureRow> Minus2Sd, Plus2Sd;
};

/// A barometer's pressure with a thermometer's temperature: where the two agree.
struct TTpPoint {
    TBarometer Barometer = TBarometer::AS95;
    bool EdTr = true; // else ed-ri
    double P = 0;     // kbar
    double T = 0;     // °C
    /// The 95 % ellipse of the point's Monte Carlo draws, when the run drew.
    std::optional<TPtEllipse> Ellipse = std::nullopt;
    /// The (T, P) of its draws (at most CloudDraws of them), when the run kept them.
    std::vector<TCloudPoint> Cloud = {};
};

/// The thermometer's line at the chosen F (none for a flagged one), its envelope (where the
/// record has one at every pressure) and its ±2σ (where the record has draws).
TTpThermometer ThermometerFigures(const TAnalysisRecord& record, bool edTr);

/// Each chosen barometer with each thermometer that is not flagged, in the order of Barometers,
/// ed-tr first; each with its ellipse when the record has draws, and the cloud of its draws when
/// the record kept them.
std::vector<TTpPoint> PointsOf(const TAnalysisRecord& record);

} // namespace zelk

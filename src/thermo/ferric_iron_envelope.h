// The ferric-iron range as an envelope: how low and how high each temperature goes while F runs
// over the whole range, not only at its two ends.
#pragma once

#include <span>

#include "thermo/analysis_record.h"
#include "thermo/temperature_of.h"

namespace zelk {

/// How close (°C) the envelope's lowest and highest come to the true ones.
inline constexpr double EnvelopeTolerance = 0.01;

/// Fills record.Envelope, one entry per `temperatures`, from record.Result and its limits
/// (ComputeFerricIronRange first): the lowest and the highest value of each over F from Flow to
/// Fup, computing the analysis again at as many F as it takes (the checks made at each), to
/// within EnvelopeTolerance. Interior extremes are searched for, and where a thermometer's
/// validity (or an arithmetic fault) changes inside the range the boundary is found by
/// bisection. Without a range every entry is none. Never raises for an arithmetic fault: an F
/// that meets one gives no temperature. Leaves the analysis record at the last F computed.
///
/// Between the points it computes, each temperature is taken to be smooth and to turn at most
/// once per fourth of the range, and a thermometer's valid part of the range to meet each of
/// those fourths in one piece. Checked against a scan of 20,000 F per analysis over the real
/// pairs and generated analyses: no extreme is missed by more than the tolerance.
void ComputeFerricIronEnvelope(TAnalysisRecord& record,
                               std::span<const TTemperatureOf> temperatures);

} // namespace zelk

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
/// validity (or an arithmetic fault) changes inside the range the boundary is found. Without a
/// range every entry is none. Never raises for an arithmetic fault: an F that meets one gives no
/// temperature. Leaves the analysis record at the last F computed.
///
/// Validity is found, not sampled: every quantity a check compares (the A-site vacancy, XNaA,
/// XNaM4, Si, X(ab)) is affine in F, since F scales every cation but the iron and the site
/// fractions are sums of cations and constants (X(ab) does not move). So each check holds on
/// one side of one F, and a thermometer is valid on one interval of F, up to the rounding of the
/// stored values (some units in the last place of F). Two computations place its ends; both
/// sides of each end inside the range are computed, however narrow the interval.
///
/// What is still sampled: each temperature is taken to be smooth and to turn at most once per
/// fourth of the range, and a pair of AS95 with a thermometer to have a solution (its quadratic
/// a root) on parts of the range that meet those fourths in one piece; a window with a solution,
/// or without one, narrower than the points computed around it can be missed. A thermometer
/// whose divisor vanishes inside its valid interval (its K at a pole, for none of the real pairs)
/// is unbounded there, and the envelope holds only the values its points met. Checked against a
/// scan of 20,000 F per analysis over the real pairs and generated analyses, with every barometer
/// and a pressure: no extreme is missed by more than the tolerance.
void ComputeFerricIronEnvelope(TAnalysisRecord& record,
                               std::span<const TTemperatureOf> temperatures);

} // namespace zelk

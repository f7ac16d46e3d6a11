// The figures of one column over a set of draws.
#pragma once

#include <array>
#include <span>

#include "thermo/draw_summary.h"

namespace zelk {

/// The count, mean, sample standard deviation and the 2.5 and 97.5 percentiles of `values`,
/// which it reorders. Equal values give that value as mean and percentiles and 0 as Sd,
/// exactly: the mean is taken about the first value, the deviations about the mean.
TDrawStatistics Summarise(std::span<double> values);

/// The means and covariance of the (T, P) of `pairs`, each taken about the first pair as
/// Summarise takes its mean.
TDrawCovariance Covariance(std::span<const std::array<double, 2>> pairs);

/// The percentile `p` (0 to 1) of `values` between the order statistics below and above it
/// (h = (n - 1) p), which it reorders; `values` must not be empty.
double Percentile(std::span<double> values, double p);

} // namespace zelk

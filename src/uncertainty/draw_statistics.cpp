/*
 * Reduces a column's draws, or a set of (T, P) pairs, to counts, means, spreads and percentiles.
 * Means are summed as offsets from the first element, and a second pass about the mean gives the
 * squares. Summarise takes its mean and Sd first and then calls Percentile, which reorders the
 * caller's values.
 */
#include "uncertainty/draw_statistics.h"

#include <algorithm>
#include <cmath>

namespace zelk {

// With 5 values and p = 0.025, h is 0.1: the result lies a tenth of the way from the least value
// to the next.
double Percentile(std::span<double> values, double p) {
    const double h = double(values.size() - 1) * p;
    const std::size_t below = std::size_t(std::floor(h));
    std::nth_element(values.begin(), values.begin() + below, values.end());
    const double low = values[below];
    // At p = 1, or with a single value, there is no higher value to interpolate towards.
    if (below + 1 == values.size())
        return low;
    // After nth_element every value beyond `below` is at least `low`: the next order statistic
    // is the least of them.
    const double high = *std::min_element(values.begin() + below + 1, values.end());
    return low + (h - double(below)) * (high - low);
}

TDrawCovariance Covariance(std::span<const std::array<double, 2>> pairs) {
    TDrawCovariance c;
    c.Count = long(pairs.size());
    if (pairs.empty())
        return c;
    double sumT = 0, sumP = 0;
    for (const auto& [t, p] : pairs) {
        sumT += t - pairs[0][0];
        sumP += p - pairs[0][1];
    }
    const double n = double(pairs.size());
    c.MeanT = pairs[0][0] + sumT / n;
    c.MeanP = pairs[0][1] + sumP / n;
    // A single pair has means only, since the divisor n - 1 would be 0.
    if (pairs.size() < 2)
        return c;
    for (const auto& [t, p] : pairs) {
        c.VarT += (t - c.MeanT) * (t - c.MeanT);
        c.VarP += (p - c.MeanP) * (p - c.MeanP);
        c.CovTP += (t - c.MeanT) * (p - c.MeanP);
    }
    c.VarT /= n - 1;
    c.VarP /= n - 1;
    c.CovTP /= n - 1;
    return c;
}

TDrawStatistics Summarise(std::span<double> values) {
    TDrawStatistics s;
    s.Count = long(values.size());
    if (values.empty())
        return s;
    const double first = values[0];
    double sum = 0;
    for (const double v : values)
        sum += v - first;
    s.Mean = first + sum / double(values.size());
    if (values.size() > 1) {
        double squares = 0;
        for (const double v : values)
            squares += (v - s.Mean) * (v - s.Mean);
        s.Sd = std::sqrt(squares / double(values.size() - 1));
    }
    s.P2_5 = Percentile(values, 0.025);
    s.P97_5 = Percentile(values, 0.975);
    return s;
}

} // namespace zelk

// What the Monte Carlo draws of an analysis give: the spread of each propagated column.
#pragma once

#include <vector>

namespace zelk {

/// One column over the draws at which it has a value (its thermometer valid, no arithmetic
/// fault). Count 0 leaves every figure meaningless; Count 1 leaves Sd so.
struct TDrawStatistics {
    long Count = 0;
    double Mean = 0;
    double Sd = 0;   // the sample standard deviation, n - 1 in the denominator
    double P2_5 = 0; // percentiles between order statistics, linearly interpolated
    double P97_5 = 0;

    bool operator==(const TDrawStatistics&) const = default;
};

/// A temperature and the pressure it was solved with, over the draws at which both have a
/// value: their means and their covariance (n - 1 in the denominator), for the P-T point's
/// ellipse. Count below 2 leaves the covariance meaningless.
struct TDrawCovariance {
    long Count = 0;
    double MeanT = 0, MeanP = 0;
    double VarT = 0, VarP = 0, CovTP = 0;

    bool operator==(const TDrawCovariance&) const = default;
};

/// A draw's temperature and pressure of a P-T pair, as precise as a diagram needs.
struct TCloudPoint {
    float T = 0, P = 0;
    bool operator==(const TCloudPoint&) const = default;
};

/// The most draws whose P-T points a cloud keeps: the first of them, a random sample of all
/// since the draws are independent; the figures take every draw.
inline constexpr long CloudDraws = 500;

struct TDrawSummary {
    long Draws = 0;
    /// The share of the draws at which each thermometer is valid.
    double EdTrValidFraction = 0;
    double EdRiValidFraction = 0;
    /// By the propagated columns, in their order.
    std::vector<TDrawStatistics> Columns;
    /// By the propagated P-T pairs, in their order.
    std::vector<TDrawCovariance> Pairs;
    /// By the propagated P-T pairs, the points of the first CloudDraws draws at which both have
    /// a value; empty unless an output asked for them (TResultSink::WantsDrawClouds).
    std::vector<std::vector<TCloudPoint>> Clouds;

    bool operator==(const TDrawSummary&) const = default;
};

} // namespace zelk

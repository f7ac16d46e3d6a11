#include "thermo/ferric_iron_envelope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/zelk_error.h"
#include "thermo/compute_analysis.h"

namespace zelk {

namespace {

// The range is first computed at its ends, its middle (the chosen F) and its quarters, and a
// little inside each end, which tells the slope there: a temperature can turn between an end
// and the next quarter without the three points showing it.
constexpr int GridIntervals = 4;
constexpr double EndStep = 1.0 / 1024; // of the range
// A little less than the promised tolerance, for the rounding of what is compared with it.
constexpr double Tolerance = EnvelopeTolerance * 0.9;
constexpr int MaxBisections = 64;
constexpr int MaxRefinements = 64;
// How fast a temperature may change with F where no two computed points tell: steeper than any
// of the real pairs' (a few thousand degrees per unit of F).
constexpr double DefaultSlope = 2e4;
// How far from a boundary a point may be and still tell the slope there, in widths of the
// bracket around the boundary.
constexpr double ProbeReach = 4;
// How much steeper than the chord beside it a temperature may be at a boundary: three times,
// room enough for one that ends in a square root (AS95's pressure where its root vanishes).
constexpr double SlopeSafety = 3;
constexpr double None = std::numeric_limits<double>::quiet_NaN();
// Over three points no wider than this part of the range, a temperature is as good as a
// parabola, and the parabola's top is trusted.
constexpr double SmoothSpan = 8;

// The computations made so far in the order of F, each with the value of every temperature.
class TEnvelopeSearch {
public:
    TEnvelopeSearch(const TAnalysisResult& chosen, std::span<const TTemperatureOf> temperatures)
        : Chosen(chosen), Temperatures(temperatures), Count(temperatures.size()),
          Lo(chosen.Estimate.Flow), Hi(chosen.Estimate.Fup) {}

    // `result` is the computation at F, or none where it met an arithmetic fault.
    void Take(double F, const TAnalysisResult* result) {
        const std::size_t at = std::size_t(std::lower_bound(Fs.begin(), Fs.end(), F) - Fs.begin());
        Fs.insert(Fs.begin() + long(at), F);
        const auto values = Values.begin() + long(at * Count);
        Values.insert(values, Count, None);
        if (result)
            for (std::size_t t = 0; t < Count; ++t)
                Values[at * Count + t] = Temperatures[t](*result).value_or(None);
    }

    // Computes the point at F unless it is known; whether it was new.
    bool Compute(double F) {
        if (std::binary_search(Fs.begin(), Fs.end(), F))
            return false;
        try {
            ComputeAnalysisAtFactor(Chosen, F, Scratch);
            Take(F, &Scratch);
        } catch (const ArithmeticError&) {
            Take(F, nullptr);
        }
        return true;
    }

    std::optional<TTemperatureRange> RangeOf(std::size_t t) {
        FindBoundaries(t);
        RefineExtremes(t, 1);
        RefineExtremes(t, -1);
        std::optional<TTemperatureRange> range;
        for (std::size_t k = 0; k < Fs.size(); ++k) {
            if (!Has(k, t))
                continue;
            const double v = Value(k, t);
            if (!range)
                range = TTemperatureRange{v, v};
            range->Lowest = std::min(range->Lowest, v);
            range->Highest = std::max(range->Highest, v);
        }
        return range;
    }

private:
    double Value(std::size_t k, std::size_t t) const { return Values[k * Count + t]; }
    bool Has(std::size_t k, std::size_t t) const { return !std::isnan(Value(k, t)); }
    std::size_t PlaceOf(double F) const {
        return std::size_t(std::lower_bound(Fs.begin(), Fs.end(), F) - Fs.begin());
    }

    // Where temperature t has a value at one point and none at the next, the boundary between
    // them, close enough that the value at its valid side is within the tolerance of the value
    // at the boundary.
    void FindBoundaries(std::size_t t) {
        std::vector<std::pair<double, double>> changes; // (with a value, without)
        for (std::size_t k = 0; k + 1 < Fs.size(); ++k)
            if (Has(k, t) != Has(k + 1, t))
                changes.emplace_back(Has(k, t) ? Fs[k] : Fs[k + 1], Has(k, t) ? Fs[k + 1] : Fs[k]);
        for (const auto& [with, without] : changes)
            Bisect(t, with, without);
    }

    // The points between `with` and `without` are computed only here, so a boundary of one
    // thermometer is found once for all its pressures. Near a boundary of the checks a
    // temperature can steepen fast (a site fraction in a logarithm nears its floor), so the
    // slope that decides when to stop is taken close by.
    void Bisect(std::size_t t, double with, double without) {
        for (int step = 0; step < MaxBisections; ++step) {
            const double width = std::fabs(without - with);
            if (width * SlopeNear(t, with, without) <= Tolerance)
                return;
            const double middle = with + (without - with) / 2;
            if (middle == with || middle == without)
                return;
            Compute(middle);
            (Has(PlaceOf(middle), t) ? with : without) = middle;
        }
    }

    // SlopeSafety times the change of t per unit of F from `at` to its nearest point with a value
    // on the side away from `away`, if that lies within ProbeReach widths: else a point is computed
    // there. Where the range holds no such point, the steepest change of any temperature
    // between neighbouring points, or DefaultSlope.
    double SlopeNear(std::size_t t, double at, double away) {
        const double width = std::fabs(away - at);
        const double step = at < away ? -width : width;
        std::optional<std::size_t> near = NearestWithValue(t, at, step < 0 ? -1 : 1);
        if (!near || std::fabs(Fs[*near] - at) > ProbeReach * width) {
            const double probe = at + step;
            if (probe >= Lo && probe <= Hi) {
                Compute(probe);
                if (Has(PlaceOf(probe), t))
                    near = PlaceOf(probe);
            }
        }
        const std::size_t k = PlaceOf(at);
        if (near)
            return SlopeSafety * std::fabs(Value(*near, t) - Value(k, t)) /
                   std::fabs(Fs[*near] - at);
        return 2 * std::max(SteepestSeen(), DefaultSlope / 2);
    }

    std::optional<std::size_t> NearestWithValue(std::size_t t, double at, int direction) const {
        const long n = long(Fs.size());
        for (long k = long(PlaceOf(at)) + direction; k >= 0 && k < n; k += direction)
            if (Has(std::size_t(k), t))
                return std::size_t(k);
        return std::nullopt;
    }

    double SteepestSeen() const {
        double steepest = 0;
        for (std::size_t k = 0; k + 1 < Fs.size(); ++k)
            for (std::size_t t = 0; t < Count; ++t)
                if (Has(k, t) && Has(k + 1, t))
                    steepest = std::max(steepest, std::fabs(Value(k + 1, t) - Value(k, t)) /
                                                      (Fs[k + 1] - Fs[k]));
        return steepest;
    }

    // Where the points computed so far say that t turns (a point higher than both its
    // neighbours, for `sign` 1; lower, for -1), the turn is closed in on: a point at the top of
    // the parabola through the three, or where that would hardly narrow them, the golden-section
    // point of the wider side, until the bound that a concave curve through the three gives for
    // its top is within the tolerance, or the three are close enough (SmoothSpan) for the
    // parabola's own top to be trusted. A corner (where a floor of the checks begins to hold)
    // is closed in on alike.
    void RefineExtremes(std::size_t t, double sign) {
        for (int step = 0; step < MaxRefinements; ++step) {
            bool computed = false;
            for (std::size_t k = 1; k + 1 < Fs.size() && !computed; ++k) {
                if (!Has(k - 1, t) || !Has(k, t) || !Has(k + 1, t))
                    continue;
                const double y1 = sign * Value(k - 1, t), y2 = sign * Value(k, t),
                             y3 = sign * Value(k + 1, t);
                if (y2 < y1 || y2 < y3)
                    continue;
                const std::optional<double> next =
                    NextTowardsTop(Fs[k - 1], y1, Fs[k], y2, Fs[k + 1], y3, (Hi - Lo) / SmoothSpan);
                computed = next && Compute(*next);
            }
            if (!computed)
                return;
        }
    }

    // For three points of which the middle one is the highest: none when no concave curve
    // through them rises more than the tolerance above it, else where to compute next.
    static std::optional<double> NextTowardsTop(double x1, double y1, double x2, double y2,
                                                double x3, double y3, double smoothSpan) {
        const double left = x2 - x1, right = x3 - x2;
        const double bound = std::max((y2 - y3) * left / right, (y2 - y1) * right / left);
        if (!(bound > Tolerance))
            return std::nullopt;
        const double d1 = (y2 - y1) / left, d2 = (y3 - y2) / right, a = (d2 - d1) / (x3 - x1);
        const double slope = d1 + a * left; // the parabola's at x2
        if (a < 0 && x3 - x1 <= smoothSpan && -slope * slope / (4 * a) <= Tolerance / 4)
            return std::nullopt;
        const bool rightWider = right > left;
        const double from = rightWider ? x2 : x1, to = rightWider ? x3 : x2;
        // The parabola's top, where it falls well inside the wider side.
        if (a < 0) {
            const double vertex = x2 - (d1 + a * left) / (2 * a);
            const double margin = 0.05 * (to - from);
            if (vertex > from + margin && vertex < to - margin)
                return vertex;
        }
        constexpr double Golden = 0.381966;
        return rightWider ? x2 + Golden * right : x2 - Golden * left;
    }

    const TAnalysisResult& Chosen;
    std::span<const TTemperatureOf> Temperatures;
    std::size_t Count;
    double Lo, Hi;              // the range
    std::vector<double> Fs;     // increasing
    std::vector<double> Values; // by point, then temperature; NaN for none
    TAnalysisResult Scratch;
};

} // namespace

void ComputeFerricIronEnvelope(TAnalysisRecord& record,
                               std::span<const TTemperatureOf> temperatures) {
    record.Envelope.assign(temperatures.size(), std::nullopt);
    const TAnalysisResult& r = record.Result;
    if (!HasFerricIronRange(r))
        return;
    const double lo = r.Estimate.Flow, hi = r.Estimate.Fup;
    TEnvelopeSearch search(r, temperatures);
    search.Take(hi, record.AtFe3Min ? &*record.AtFe3Min : nullptr);
    if (lo < hi) {
        search.Take(lo, record.AtFe3Max ? &*record.AtFe3Max : nullptr);
        search.Compute(lo + (hi - lo) * EndStep);
        search.Compute(hi - (hi - lo) * EndStep);
        for (int k = 1; k < GridIntervals; ++k) {
            if (2 * k == GridIntervals && r.Estimate.F > lo && r.Estimate.F < hi)
                search.Take(r.Estimate.F, &r); // the chosen F, the middle of the range
            else
                search.Compute(lo + (hi - lo) * k / GridIntervals);
        }
    }
    for (std::size_t t = 0; t < temperatures.size(); ++t)
        record.Envelope[t] = search.RangeOf(t);
}

} // namespace zelk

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
// How much steeper than the chord beside it a temperature may be at a boundary: room enough
// for one that ends in a square root (AS95's pair where its root vanishes), whose rise over the
// bracket is 4 / (sqrt(5) - 1) = 3.24 times the chord's over it from ProbeReach widths away.
constexpr double SlopeSafety = 3.5;
constexpr double None = std::numeric_limits<double>::quiet_NaN();
// Over three points no wider than this part of the range, a temperature is as good as a
// parabola, and the parabola's top is trusted.
constexpr double SmoothSpan = 8;
// How far to each side of a check's boundary, as two computed points place it, the range is
// computed: some ten thousand units in the last place of F, far more than the rounding of the
// checked quantities moves the boundary (a few units), and so little that across it no
// temperature that is smooth there changes by a thousandth of the tolerance (at DefaultSlope,
// some 4e-8 °C).
constexpr double PinStep = 0x1p-40;
// How many points a search computes, as a rule: room enough that they are seldom moved.
constexpr std::size_t TypicalPoints = 32;

// The computations made so far, each with the value of every temperature; read in the order
// of F.
class TEnvelopeSearch {
public:
    TEnvelopeSearch(const TAnalysisResult& chosen, std::span<const TTemperatureOf> temperatures)
        : Chosen(chosen), Temperatures(temperatures), Count(temperatures.size()),
          Lo(chosen.Estimate.Flow), Hi(chosen.Estimate.Fup), Valued(Count, 0) {
        Fs.reserve(TypicalPoints);
        Order.reserve(TypicalPoints);
        Flags.reserve(TypicalPoints);
        Values.reserve(TypicalPoints * Count);
        Line.reserve(TypicalPoints);
    }

    // `result` is the computation at F, or none where it met an arithmetic fault.
    void Take(double F, const TAnalysisResult* result) {
        const std::size_t at = PlaceOf(F);
        Order.insert(Order.begin() + long(at), Fs.size());
        Fs.push_back(F);
        const std::size_t first = Values.size();
        Values.resize(first + Count, None);
        Flags.push_back(result ? FlagsOf(*result) : FaultFlags);
        if (!result)
            return;
        for (std::size_t t = 0; t < Count; ++t)
            if (const std::optional<double> v = Temperatures[t](*result)) {
                Values[first + t] = *v;
                ++Valued[t];
            }
    }

    // Computes the point at F unless it is known; whether it was new.
    bool Compute(double F) {
        const std::size_t at = PlaceOf(F);
        if (at < Order.size() && Fs[Order[at]] == F)
            return false;
        try {
            ComputeAnalysisAtFactor(Chosen, F, Scratch);
            Take(F, &Scratch);
        } catch (const ArithmeticError&) {
            Take(F, nullptr);
        }
        return true;
    }

    // Each check that F moves is affine in F (see ComputeFerricIronEnvelope), so two
    // computations place where it fails: both sides of each end of a thermometer's valid part
    // that falls inside the range are computed, and a little inside it, as at the range's ends.
    void PinCheckBoundaries(const TAnalysisResult& a, const TAnalysisResult& b) {
        const double Fa = a.Estimate.F, Fb = b.Estimate.F;
        if (!(Hi - Lo > 4 * PinStep) || Fa == Fb)
            return;
        const TSiteFractions xa = SiteFractionsOf(a.Cats, a.TotalCats),
                             xb = SiteFractionsOf(b.Cats, b.TotalCats);
        for (const bool edTr : {true, false}) {
            double from = Lo, to = Hi; // where every check of the thermometer holds
            for (const TValidityCheck& check : ValidityChecks()) {
                if (!(edTr ? check.FlagsEdTr : check.FlagsEdRi))
                    continue;
                const double qa = check.Quantity(xa, a.Cats, a.Input.XAb),
                             qb = check.Quantity(xb, b.Cats, b.Input.XAb);
                const double bound = double(check.Bound);
                if (qa == qb) {
                    if (check.AtLeast ? qa < bound : qa > bound)
                        from = std::numeric_limits<double>::infinity();
                    continue;
                }
                const double boundary = Fa + (bound - qa) * (Fb - Fa) / (qb - qa);
                const bool rising = (qb > qa) == (Fb > Fa);
                if (rising == check.AtLeast)
                    from = std::max(from, boundary);
                else
                    to = std::min(to, boundary);
            }
            if (!(from < to))
                continue;
            if (from > Lo)
                Pin(from, 1);
            if (to < Hi)
                Pin(to, -1);
        }
    }

    std::optional<TTemperatureRange> RangeOf(std::size_t t) {
        if (Valued[t] == 0)
            return std::nullopt;
        Line.clear();
        for (const std::size_t p : Order)
            Line.push_back({Fs[p], Values[p * Count + t]});
        FindBoundaries(t);
        RefineExtremes(t, 1);
        RefineExtremes(t, -1);
        std::optional<TTemperatureRange> range;
        for (const TPoint& point : Line) {
            if (std::isnan(point.T))
                continue;
            if (!range)
                range = TTemperatureRange{point.T, point.T};
            range->Lowest = std::min(range->Lowest, point.T);
            range->Highest = std::max(range->Highest, point.T);
        }
        return range;
    }

private:
    // A point as one temperature's search reads it: none where T is NaN.
    struct TPoint {
        double F;
        double T;
    };

    std::size_t PlaceOf(double F) const {
        return std::size_t(std::lower_bound(Order.begin(), Order.end(), F,
                                            [this](std::size_t p, double f) { return Fs[p] < f; }) -
                           Order.begin());
    }
    std::size_t LinePlaceOf(double F) const {
        return std::size_t(
            std::lower_bound(Line.begin(), Line.end(), F,
                             [](const TPoint& point, double f) { return point.F < f; }) -
            Line.begin());
    }
    bool Has(std::size_t k) const { return !std::isnan(Line[k].T); }

    // Which thermometers the checks flag at a point, or that it met a fault.
    static constexpr int FaultFlags = 4;
    static int FlagsOf(const TAnalysisResult& result) {
        return int(result.EdTrInvalid) | int(result.EdRiInvalid) << 1;
    }
    int FlagsAt(double F) const { return Flags[Order[PlaceOf(F)]]; }

    // Computes the point at F unless it is known, and puts it in temperature t's line; whether
    // it was new.
    bool Add(double F, std::size_t t) {
        if (!Compute(F))
            return false;
        Line.insert(Line.begin() + long(LinePlaceOf(F)), {F, Values[(Fs.size() - 1) * Count + t]});
        return true;
    }

    // The boundary at F of a valid part that lies above it (`inward` 1) or below (-1).
    void Pin(double F, int inward) {
        const double step = inward * PinStep;
        Compute(std::clamp(F + step, Lo, Hi));
        Compute(std::clamp(F - step, Lo, Hi));
        Compute(std::clamp(F + step + inward * (Hi - Lo) * EndStep, Lo, Hi));
    }

    // Where temperature t has a value at one point and none at the next, the boundary between
    // them, close enough that the value at its valid side is within the tolerance of the value
    // at the boundary.
    void FindBoundaries(std::size_t t) {
        std::vector<std::pair<double, double>> changes; // (with a value, without)
        for (std::size_t k = 0; k + 1 < Line.size(); ++k)
            if (Has(k) != Has(k + 1))
                changes.emplace_back(Has(k) ? Line[k].F : Line[k + 1].F,
                                     Has(k) ? Line[k + 1].F : Line[k].F);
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
            // A check's boundary, once pinned, is closed: the temperature is smooth across it.
            if (width <= 3 * PinStep && FlagsAt(with) != FlagsAt(without))
                return;
            if (width * SlopeNear(t, with, without) <= Tolerance)
                return;
            const double middle = with + (without - with) / 2;
            if (middle == with || middle == without)
                return;
            Add(middle, t);
            (Has(LinePlaceOf(middle)) ? with : without) = middle;
        }
    }

    // SlopeSafety times the change of t per unit of F from `at` to its nearest point with a value
    // on the side away from `away`, if that lies within ProbeReach widths: else a point is computed
    // there. Where the range holds no such point, the steepest change of any temperature
    // between neighbouring points, or DefaultSlope.
    double SlopeNear(std::size_t t, double at, double away) {
        const double width = std::fabs(away - at);
        const double step = at < away ? -width : width;
        std::optional<std::size_t> near = NearestWithValue(at, step < 0 ? -1 : 1);
        if (!near || std::fabs(Line[*near].F - at) > ProbeReach * width) {
            const double probe = at + step;
            if (probe >= Lo && probe <= Hi) {
                Add(probe, t);
                if (Has(LinePlaceOf(probe)))
                    near = LinePlaceOf(probe);
            }
        }
        if (near)
            return SlopeSafety * std::fabs(Line[*near].T - Line[LinePlaceOf(at)].T) /
                   std::fabs(Line[*near].F - at);
        return 2 * std::max(SteepestSeen(), DefaultSlope / 2);
    }

    std::optional<std::size_t> NearestWithValue(double at, int direction) const {
        const long n = long(Line.size());
        for (long k = long(LinePlaceOf(at)) + direction; k >= 0 && k < n; k += direction)
            if (Has(std::size_t(k)))
                return std::size_t(k);
        return std::nullopt;
    }

    double SteepestSeen() const {
        double steepest = 0;
        for (std::size_t k = 0; k + 1 < Order.size(); ++k)
            for (std::size_t t = 0; t < Count; ++t) {
                const double v = Values[Order[k] * Count + t], w = Values[Order[k + 1] * Count + t];
                if (!std::isnan(v) && !std::isnan(w))
                    steepest =
                        std::max(steepest, std::fabs(w - v) / (Fs[Order[k + 1]] - Fs[Order[k]]));
            }
        return steepest;
    }

    // Where the points computed so far say that t turns (a point higher than both its
    // neighbours, for `sign` 1; lower, for -1), the turn is closed in on: a point at the top of
    // the cubic through the three and the nearer point beyond them, or else of the parabola
    // through the three, or where that would hardly narrow them, the golden-section point of the
    // wider side, until the bound that a concave curve through the three gives for its top is
    // within the tolerance, or the three are close enough (SmoothSpan) for the parabola's own top
    // to be trusted: where the next point goes changes how soon the look ends, not when. A corner
    // (where a floor of the checks begins to hold) is closed in on alike. A new point changes only
    // the turn it closes in on, so the look goes on from the point before it.
    void RefineExtremes(std::size_t t, double sign) {
        int steps = 0;
        for (std::size_t k = 1; k + 1 < Line.size() && steps < MaxRefinements; ++k) {
            const double y1 = sign * Line[k - 1].T, y2 = sign * Line[k].T,
                         y3 = sign * Line[k + 1].T;
            // Not a turn, or not three values (a comparison with NaN is false).
            if (!(y2 >= y1 && y2 >= y3))
                continue;
            const std::optional<double> next = NextTowardsTop(
                Line[k - 1].F, y1, Line[k].F, y2, Line[k + 1].F, y3, (Hi - Lo) / SmoothSpan);
            if (!next)
                continue;
            const std::optional<double> guided = CubicTop(k, sign);
            if ((guided && Add(*guided, t)) || Add(*next, t)) {
                ++steps;
                k -= 1; // the next look is at k again, whichever side the point fell
            }
        }
    }

    // The top of the cubic through the turn at k and its nearer neighbouring point with a
    // value, where it lies inside the turn's two neighbours and apart from its three points.
    std::optional<double> CubicTop(std::size_t k, double sign) const {
        const bool before = k >= 2 && Has(k - 2), after = k + 2 < Line.size() && Has(k + 2);
        if (!before && !after)
            return std::nullopt;
        const std::size_t first =
            before && (!after || Line[k].F - Line[k - 2].F < Line[k + 2].F - Line[k].F) ? k - 2
                                                                                        : k - 1;
        // Newton's divided differences over the four, about the turn's point.
        const double centre = Line[k].F;
        double a[4], d[4];
        for (std::size_t i = 0; i < 4; ++i) {
            a[i] = Line[first + i].F - centre;
            d[i] = sign * Line[first + i].T;
        }
        for (int order = 1; order < 4; ++order)
            for (int i = 3; i >= order; --i)
                d[i] = (d[i] - d[i - 1]) / (a[i] - a[i - order]);
        // The cubic's slope, qa u^2 + qb u + qc, and where it falls to zero with the cubic bending
        // down.
        const double qa = 3 * d[3], qb = 2 * d[2] - 2 * d[3] * (a[0] + a[1] + a[2]),
                     qc = d[1] - d[2] * (a[0] + a[1]) +
                          d[3] * (a[0] * a[1] + a[0] * a[2] + a[1] * a[2]);
        double u;
        if (qa == 0) {
            if (!(qb < 0))
                return std::nullopt;
            u = -qc / qb;
        } else {
            const double discriminant = qb * qb - 4 * qa * qc;
            if (!(discriminant >= 0))
                return std::nullopt;
            // Of the two roots, the one where the slope falls (2 qa u + qb < 0).
            u = (-qb - std::sqrt(discriminant)) / (2 * qa);
            if (!(2 * qa * u + qb < 0))
                u = (-qb + std::sqrt(discriminant)) / (2 * qa);
        }
        const double x = centre + u, x1 = Line[k - 1].F, x3 = Line[k + 1].F;
        const double apart = 0.01 * (x3 - x1);
        if (!(x > x1 + apart && x < x3 - apart && std::fabs(u) > apart))
            return std::nullopt;
        return x;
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
    double Lo, Hi;                   // the range
    std::vector<double> Fs;          // as computed
    std::vector<std::size_t> Order;  // of Fs, increasing
    std::vector<double> Values;      // by point as computed, then temperature; NaN for none
    std::vector<int> Flags;          // by point as computed: FlagsOf, or FaultFlags
    std::vector<std::size_t> Valued; // how many points give each temperature a value
    std::vector<TPoint> Line;        // the temperature being searched, in the order of F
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
        // The checks are placed from the two results farthest apart in F.
        const TAnalysisResult* a = record.AtFe3Max ? &*record.AtFe3Max : &r;
        const TAnalysisResult* b = record.AtFe3Min ? &*record.AtFe3Min : &r;
        search.PinCheckBoundaries(*a, *b);
    }
    for (std::size_t t = 0; t < temperatures.size(); ++t)
        record.Envelope[t] = search.RangeOf(t);
}

} // namespace zelk

#include "uncertainty/tp_figures.h"

#include <algorithm>
#include <string>

#include "report/results_columns.h"
#include "report/uncertainty_columns.h"

namespace zelk {

namespace {

std::optional<TPressureRow> RowOf(const std::array<double, 5>& t, bool invalid) {
    if (invalid)
        return std::nullopt;
    return TPressureRow{t[1], t[2], t[3], t[4]};
}

// The envelope of the thermometer's temperature columns, found by their names; a pressure
// without one leaves the band out.
void TakeEnvelope(const TAnalysisRecord& record, bool edTr, TTpThermometer& thermometer) {
    TPressureRow lowest{}, highest{};
    for (int k = 0; k < 4; ++k) {
        const std::string name =
            std::string(edTr ? "T_edtr_" : "T_edri_") + std::to_string(5 * k) + "kbar_C";
        const int t = TemperatureIndexOf(ResultColumnNamed(name));
        if (t < 0 || std::size_t(t) >= record.Envelope.size() || !record.Envelope[std::size_t(t)])
            return;
        lowest[std::size_t(k)] = record.Envelope[std::size_t(t)]->Lowest;
        highest[std::size_t(k)] = record.Envelope[std::size_t(t)]->Highest;
    }
    thermometer.Lowest = lowest;
    thermometer.Highest = highest;
}

// The line less and plus twice the draws' sd of its four temperatures, which begin at `first`
// among the results table's columns.
void AddSpread(const TAnalysisRecord& record, int first, TTpThermometer& thermometer) {
    if (!record.Draws || !thermometer.Line)
        return;
    const std::vector<int>& propagated = PropagatedColumns();
    TPressureRow minus{}, plus{};
    for (int k = 0; k < 4; ++k) {
        const auto at = std::find(propagated.begin(), propagated.end(), first + k);
        if (at == propagated.end())
            return;
        const TDrawStatistics& s = record.Draws->Columns[std::size_t(at - propagated.begin())];
        if (s.Count < 2)
            return;
        minus[std::size_t(k)] = (*thermometer.Line)[std::size_t(k)] - 2 * s.Sd;
        plus[std::size_t(k)] = (*thermometer.Line)[std::size_t(k)] + 2 * s.Sd;
    }
    thermometer.Minus2Sd = minus;
    thermometer.Plus2Sd = plus;
}

// The propagated pair of the barometer's pressure with the thermometer's temperature at it
// (T_<barometer>_<thermometer>_C and its pressure column), among the record's.
std::optional<std::size_t> PairOfPoint(const TAnalysisRecord& record, TBarometer b, bool edTr) {
    if (!record.Draws)
        return std::nullopt;
    const std::string t = "T_" + std::string(BarometerName(b)) + (edTr ? "_edtr_C" : "_edri_C");
    const std::vector<TPropagatedPair>& pairs = PropagatedPairs();
    for (std::size_t k = 0; k < pairs.size() && k < record.Draws->Pairs.size(); ++k)
        if (ResultColumns[std::size_t(PropagatedColumns()[pairs[k].T])].Name == t)
            return k;
    return std::nullopt;
}

// The point with its ellipse and the cloud of its draws, when the record has them.
TTpPoint PointOf(const TAnalysisRecord& record, TBarometer b, bool edTr,
                 const TPressureTemperature& at) {
    TTpPoint point{b, edTr, at.P, at.T};
    const std::optional<std::size_t> pair = PairOfPoint(record, b, edTr);
    if (!pair)
        return point;
    if (const TDrawCovariance& c = record.Draws->Pairs[*pair]; c.Count >= 2)
        point.Ellipse = EllipseOf(c);
    if (*pair < record.Draws->Clouds.size())
        point.Cloud = record.Draws->Clouds[*pair];
    return point;
}

} // namespace

TTpThermometer ThermometerFigures(const TAnalysisRecord& record, bool edTr) {
    const TAnalysisResult& r = record.Result;
    TTpThermometer thermometer;
    thermometer.Line = edTr ? RowOf(r.TEdTr, r.EdTrInvalid) : RowOf(r.TEdRi, r.EdRiInvalid);
    TakeEnvelope(record, edTr, thermometer);
    AddSpread(record, edTr ? TemperatureColumns : TemperatureColumns + 4, thermometer);
    return thermometer;
}

std::vector<TTpPoint> PointsOf(const TAnalysisRecord& record) {
    std::vector<TTpPoint> points;
    for (const TBarometer b : Barometers) {
        if (!record.Result.Input.Barometers[std::size_t(BarometerIndex(b))])
            continue;
        const TBarometerResult& r =
            record.Result.Pressures.Barometers[std::size_t(BarometerIndex(b))];
        if (r.EdTr)
            points.push_back(PointOf(record, b, true, *r.EdTr));
        if (r.EdRi)
            points.push_back(PointOf(record, b, false, *r.EdRi));
    }
    return points;
}

} // namespace zelk

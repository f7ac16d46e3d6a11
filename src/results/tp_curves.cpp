#include "results/tp_curves.h"

#include <algorithm>
#include <optional>

#include "core/utf8_text.h"
#include "report/results_columns.h"
#include "report/uncertainty_columns.h"

namespace zelk {

namespace {

std::optional<TPressureRow> RowOf(const std::array<double, 5>& t, bool invalid) {
    if (invalid)
        return std::nullopt;
    return TPressureRow{t[1], t[2], t[3], t[4]};
}

TTpThermometer ThermometerOf(const TAnalysisRecord& record, bool edTr) {
    auto row = [edTr](const TAnalysisResult& r) {
        return edTr ? RowOf(r.TEdTr, r.EdTrInvalid) : RowOf(r.TEdRi, r.EdRiInvalid);
    };
    TTpThermometer thermometer;
    thermometer.Line = row(record.Result);
    if (record.AtFe3Min && record.AtFe3Max) {
        thermometer.AtFe3Min = row(*record.AtFe3Min);
        thermometer.AtFe3Max = row(*record.AtFe3Max);
    }
    return thermometer;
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

// The ellipse of the draws of the barometer's pressure with the thermometer's temperature at
// it (T_<barometer>_<thermometer>_C and its pressure column).
std::optional<TPtEllipse> EllipseOfPoint(const TAnalysisRecord& record, TBarometer b, bool edTr) {
    if (!record.Draws)
        return std::nullopt;
    const std::string t = "T_" + std::string(BarometerName(b)) + (edTr ? "_edtr_C" : "_edri_C");
    const std::vector<TPropagatedPair>& pairs = PropagatedPairs();
    for (std::size_t k = 0; k < pairs.size() && k < record.Draws->Pairs.size(); ++k)
        if (ResultColumns[std::size_t(PropagatedColumns()[pairs[k].T])].Name == t) {
            const TDrawCovariance& c = record.Draws->Pairs[k];
            if (c.Count < 2)
                return std::nullopt;
            return EllipseOf(c);
        }
    return std::nullopt;
}

std::vector<TTpPoint> PointsOf(const TAnalysisRecord& record) {
    std::vector<TTpPoint> points;
    for (const TBarometer b : Barometers) {
        if (!record.Result.Input.Barometers[std::size_t(BarometerIndex(b))])
            continue;
        const TBarometerResult& r =
            record.Result.Pressures.Barometers[std::size_t(BarometerIndex(b))];
        if (r.EdTr)
            points.push_back({b, true, r.EdTr->P, r.EdTr->T, EllipseOfPoint(record, b, true)});
        if (r.EdRi)
            points.push_back({b, false, r.EdRi->P, r.EdRi->T, EllipseOfPoint(record, b, false)});
    }
    return points;
}

} // namespace

TTpAnalysis TpAnalysisOf(const TAnalysisRecord& record) {
    TTpAnalysis analysis{QString::fromStdString(Utf8FromTitle(record.Result.Input.Title)),
                         ThermometerOf(record, true), ThermometerOf(record, false),
                         PointsOf(record)};
    if (record.Result.Input.Barometers[std::size_t(BarometerIndex(TBarometer::AS95))])
        analysis.AS95Al = record.Result.Cats[Al];
    AddSpread(record, TemperatureColumns, analysis.EdTr);
    AddSpread(record, TemperatureColumns + 4, analysis.EdRi);
    return analysis;
}

} // namespace zelk

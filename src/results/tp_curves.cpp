#include "results/tp_curves.h"

#include <optional>
#include <string>

#include "core/utf8_text.h"
#include "report/results_columns.h"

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

TTpThermometer ThermometerOf(const TAnalysisRecord& record, bool edTr) {
    const TAnalysisResult& r = record.Result;
    TTpThermometer thermometer;
    thermometer.Line = edTr ? RowOf(r.TEdTr, r.EdTrInvalid) : RowOf(r.TEdRi, r.EdRiInvalid);
    TakeEnvelope(record, edTr, thermometer);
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
            points.push_back({b, true, r.EdTr->P, r.EdTr->T});
        if (r.EdRi)
            points.push_back({b, false, r.EdRi->P, r.EdRi->T});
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
    return analysis;
}

} // namespace zelk

/*
 * Turns one analysis record into the diagram's form: title, both thermometers' figures, points
 * and, when AS95 is among the chosen barometers, the Al content its curve needs.
 */
#include "results/tp_curves.h"

#include "core/utf8_text.h"
#include "uncertainty/tp_figures.h"

namespace zelk {

TTpAnalysis TpAnalysisOf(const TAnalysisRecord& record) {
    TTpAnalysis analysis{QString::fromStdString(Utf8FromTitle(record.Result.Input.Title)),
                         ThermometerFigures(record, true), ThermometerFigures(record, false),
                         PointsOf(record)};
    if (record.Result.Input.Barometers[std::size_t(BarometerIndex(TBarometer::AS95))])
        analysis.AS95Al = record.Result.Cats[Al];
    return analysis;
}

} // namespace zelk

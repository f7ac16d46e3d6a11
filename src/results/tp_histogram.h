// The second view of many analyses: how their temperatures at one pressure spread, as a
// histogram per thermometer.
#pragma once

#include <span>
#include <vector>

#include <QChart>

#include "results/tp_diagram.h"

class QValueAxis;

namespace zelk {

/// Counts of values in bins of `Width` degrees from `From` on.
struct THistogramBins {
    double From = 0;
    double Width = 0;
    std::vector<int> Counts;
};

/// The bins for `values` (of both thermometers together, so that their histograms compare):
/// a width of 5, 10, 20, 25, 50 ... degrees that gives at most about 32 bins, whole multiples
/// of it as edges; no bins for no values.
THistogramBins BinsFor(std::span<const double> values);

/// How many of `values` fall into each bin of `bins` (a value on an edge counts in the bin
/// above it).
std::vector<int> CountInto(std::span<const double> values, const THistogramBins& bins);

/// The temperature of a line at pressure `p` (kbar, 0 to 15): both thermometers are linear in
/// pressure, so the straight line between the two pressures around it is exact.
double TemperatureAtPressure(const TPressureRow& t, double p);

/// The temperatures of the drawn analyses at one pressure: ed-tr filled, ed-ri dashed, on a
/// common temperature axis, with a legend and a title of the pressure and the number drawn.
class TTpHistogram : public QChart {
    Q_OBJECT

public:
    TTpHistogram();

    /// Draws the histograms of `analyses` at `pressure`, in place of what was drawn; `caption`
    /// (the data file's name) begins the title.
    void Draw(std::span<const TTpAnalysis> analyses, double pressure, const QString& caption);

    /// The counts drawn for ed-tr (first) and ed-ri, and their bins.
    const THistogramBins& Bins() const { return Drawn; }
    const std::vector<int>& Counts(bool edRi) const { return edRi ? EdRiCounts : EdTrCounts; }

    QValueAxis* TemperatureAxis = nullptr;
    QValueAxis* CountAxis = nullptr;

private:
    void AddHistogram(const std::vector<int>& counts, const QString& name, QColor colour,
                      Qt::PenStyle style);

    THistogramBins Drawn;
    std::vector<int> EdTrCounts, EdRiCounts;
};

} // namespace zelk

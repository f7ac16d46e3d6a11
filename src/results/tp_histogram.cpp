/*
 * Draws the temperatures of many analyses at one pressure as two overlaid histograms, one for each
 * thermometer. Draw reads each line at that pressure, chooses bins from both sets together and
 * counts each set into them, so that the two outlines can be compared bin by bin. AddHistogram
 * takes its edges from Drawn, which must therefore be set before it is called.
 */
#include "results/tp_histogram.h"

#include <algorithm>
#include <cmath>

#include <QAreaSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

namespace zelk {

namespace {

constexpr int MaxBins = 32;
const QColor EdTrColour(0x00, 0x72, 0xb2), EdRiColour(0xd5, 0x5e, 0x00); // Okabe and Ito's

} // namespace

THistogramBins BinsFor(std::span<const double> values) {
    THistogramBins bins;
    if (values.empty())
        return bins;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    double width = 5;
    // Takes the first width that keeps the span under 32 widths; beyond the last, bins stay 1000
    // wide and grow in number. Values from 700 to 912 span 42.4 widths of 5 but 21.2 of 10, so the
    // bins are 10 wide.
    for (const double w : {5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 250.0, 500.0, 1000.0}) {
        width = w;
        if ((*hi - *lo) / w < MaxBins)
            break;
    }
    bins.Width = width;
    bins.From = std::floor(*lo / width) * width;
    // A value on an edge belongs to the bin above it, so the highest needs one bin more than the
    // whole widths below it. From 700 to 912 by 10 this makes 22; equal values give one.
    const int count = int(std::floor((*hi - bins.From) / width)) + 1;
    // CountInto takes the number of bins from the size of Counts, so it is set before the call.
    bins.Counts.assign(std::size_t(std::max(count, 1)), 0);
    bins.Counts = CountInto(values, bins);
    return bins;
}

std::vector<int> CountInto(std::span<const double> values, const THistogramBins& bins) {
    std::vector<int> counts(bins.Counts.size(), 0);
    for (const double v : values) {
        // Floor, not a plain cast, which would put values just below From into bin 0. Values
        // outside the bins are left out.
        const long k = long(std::floor((v - bins.From) / bins.Width));
        if (k >= 0 && k < long(counts.size()))
            ++counts[std::size_t(k)];
    }
    return counts;
}

double TemperatureAtPressure(const TPressureRow& t, double p) {
    // The clamp sends 15 kbar to the last interval, where the formula gives the row's last entry.
    const int k = std::clamp(int(p / 5), 0, 2);
    return t[std::size_t(k)] + (t[std::size_t(k) + 1] - t[std::size_t(k)]) * (p - 5 * k) / 5;
}

TTpHistogram::TTpHistogram() {
    setObjectName(QStringLiteral("TpHistogram"));
    setAnimationOptions(QChart::NoAnimation);
    legend()->setAlignment(Qt::AlignBottom);
    TemperatureAxis = new QValueAxis(this);
    TemperatureAxis->setTitleText(QStringLiteral("Temperature (\u00b0C)"));
    TemperatureAxis->setLabelFormat(QStringLiteral("%.0f"));
    addAxis(TemperatureAxis, Qt::AlignBottom);
    CountAxis = new QValueAxis(this);
    CountAxis->setTitleText(QStringLiteral("Analyses"));
    CountAxis->setLabelFormat(QStringLiteral("%.0f"));
    addAxis(CountAxis, Qt::AlignLeft);
}

void TTpHistogram::Draw(std::span<const TTpAnalysis> analyses, double pressure,
                        const QString& caption) {
    removeAllSeries();
    std::vector<double> edTr, edRi, both;
    for (const TTpAnalysis& a : analyses) {
        // A thermometer without a line is skipped, so the counts in the legend can be lower than
        // the number of analyses in the title.
        if (a.EdTr.Line)
            edTr.push_back(TemperatureAtPressure(*a.EdTr.Line, pressure));
        if (a.EdRi.Line)
            edRi.push_back(TemperatureAtPressure(*a.EdRi.Line, pressure));
    }
    both = edTr;
    both.insert(both.end(), edRi.begin(), edRi.end());
    Drawn = BinsFor(both);
    EdTrCounts = CountInto(edTr, Drawn);
    EdRiCounts = CountInto(edRi, Drawn);
    setTitle(QStringLiteral("%1 \u2014 temperatures at %2 kbar, %3 analyses")
                 .arg(caption)
                 .arg(pressure, 0, 'f', 1)
                 .arg(analyses.size()));
    if (!edTr.empty())
        AddHistogram(EdTrCounts, QStringLiteral("ed-tr (%1)").arg(edTr.size()), EdTrColour,
                     Qt::SolidLine);
    if (!edRi.empty())
        AddHistogram(EdRiCounts, QStringLiteral("ed-ri (%1)").arg(edRi.size()), EdRiColour,
                     Qt::DashLine);
    // At least 1, so that the count axis has a height even with nothing to show.
    const int most = std::max(
        {1, EdTrCounts.empty() ? 0 : *std::max_element(EdTrCounts.begin(), EdTrCounts.end()),
         EdRiCounts.empty() ? 0 : *std::max_element(EdRiCounts.begin(), EdRiCounts.end())});
    // Whole numbers of analyses on the ticks, ten at the most.
    int step = 1;
    for (const int s : {1, 2, 5, 10, 20, 25, 50, 100, 200, 500, 1000, 2000, 5000, 10000}) {
        step = s;
        if ((most + step) / step <= 10)
            break;
    }
    // Always a step's multiple above the highest bar. For 23 analyses the step is 5 and the top
    // 25, with six ticks.
    const int top = (most / step + 1) * step;
    CountAxis->setRange(0, top);
    CountAxis->setTickCount(top / step + 1);
    if (Drawn.Counts.empty()) {
        TemperatureAxis->setRange(600, 1100);
    } else {
        const double to = Drawn.From + Drawn.Width * double(Drawn.Counts.size());
        const TAxisRange range = FitTemperatureRange(Drawn.From, to);
        TemperatureAxis->setRange(range.Min, range.Max);
        TemperatureAxis->setTickCount(int(std::lround((range.Max - range.Min) / range.Step)) + 1);
    }
}

// A stepped outline over the bins, filled lightly to the axis.
void TTpHistogram::AddHistogram(const std::vector<int>& counts, const QString& name, QColor colour,
                                Qt::PenStyle style) {
    auto* upper = new QLineSeries(this);
    QList<QPointF> points;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const double left = Drawn.From + Drawn.Width * double(k);
        // Rises at the bin's left edge from the previous count to its own, then runs across.
        // Counts of 2 and 5 from 700 by 10 go up to 2 at 700, to 5 at 710 and back to 0 at 720.
        points << QPointF(left, k == 0 ? 0 : counts[k - 1]) << QPointF(left, counts[k])
               << QPointF(left + Drawn.Width, counts[k]);
    }
    points << QPointF(Drawn.From + Drawn.Width * double(counts.size()), 0);
    upper->replace(points);
    // Without a lower line, the area is filled down to zero.
    auto* area = new QAreaSeries(upper);
    QPen pen(colour);
    pen.setWidthF(1.8);
    pen.setStyle(style);
    area->setPen(pen);
    QColor fill = colour;
    fill.setAlpha(0x40);
    area->setBrush(fill);
    area->setName(name);
    addSeries(area);
    area->attachAxis(TemperatureAxis);
    area->attachAxis(CountAxis);
}

} // namespace zelk

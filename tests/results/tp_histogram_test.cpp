// The histogram view: its bins and counts, the temperature at any pressure, and what it draws.
#include <QAreaSeries>
#include <QTest>

#include "results/tp_histogram.h"

using zelk::TPressureRow;
using zelk::TTpAnalysis;

// Checks the histogram in two layers: first the free functions that sort temperatures into bins
// and read a temperature at a pressure, then a drawn histogram that uses both. Qt Test runs bins()
// once per row that bins_data() adds, and the other slots once.
class TpHistogramTest : public QObject {
    Q_OBJECT

private slots:
    void bins_data();
    void bins();
    void temperatureAtAnyPressure();
    void drawsBothThermometers();
};

void TpHistogramTest::bins_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("width");
    QTest::addColumn<QList<int>>("counts");
    // No values give zero width and no bins, so a caller must not divide by the width unchecked.
    QTest::newRow("none") << QList<double>{} << 0.0 << 0.0 << QList<int>{};
    // The first bin starts on a multiple of the width, not at the value: 812.4 falls in 810 to
    // 815.
    QTest::newRow("one") << QList<double>{812.4} << 810.0 << 5.0 << QList<int>{1};
    // On an edge a value counts in the bin above it.
    QTest::newRow("on an edge") << QList<double>{800, 805, 809.9} << 800.0 << 5.0
                                << QList<int>{1, 2};
    // From 600 to 1001, bins of 5 degrees would number 81, over the limit of 25 that bins()
    // checks. At 20 degrees 21 are enough, and 1000 and 1001 share the last, which starts at 600 +
    // 20 * 20.
    QTest::newRow("wider spread: 20 degrees")
        << QList<double>{600, 1000, 1001} << 600.0 << 20.0
        << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
}

void TpHistogramTest::bins() {
    QFETCH(QList<double>, values);
    QFETCH(double, from);
    QFETCH(double, width);
    QFETCH(QList<int>, counts);
    const std::vector<double> v(values.begin(), values.end());
    const zelk::THistogramBins bins = zelk::BinsFor(v);
    QCOMPARE(bins.From, from);
    QCOMPARE(bins.Width, width);
    QCOMPARE(QList<int>(bins.Counts.begin(), bins.Counts.end()), counts);
    QVERIFY(bins.Counts.size() <= 25);
}

void TpHistogramTest::temperatureAtAnyPressure() {
    // Temperatures at 0, 5, 10 and 15 kbar. Between two of them the result is linear: 2.5 is
    // halfway from 1134 to 1052, so 1093. At 15 there is no later entry to interpolate towards.
    const TPressureRow t{1134, 1052, 970, 887};
    QCOMPARE(zelk::TemperatureAtPressure(t, 0), 1134.0);
    QCOMPARE(zelk::TemperatureAtPressure(t, 2.5), 1093.0);
    QCOMPARE(zelk::TemperatureAtPressure(t, 10), 970.0);
    QCOMPARE(zelk::TemperatureAtPressure(t, 15), 887.0);
}

void TpHistogramTest::drawsBothThermometers() {
    // The third analysis keeps its default lines: the title counts it, but neither thermometer
    // does.
    std::vector<TTpAnalysis> analyses(3);
    analyses[0].EdTr.Line = TPressureRow{1000, 990, 980, 970};
    analyses[1].EdTr.Line = TPressureRow{1002, 992, 982, 972};
    analyses[1].EdRi.Line = TPressureRow{900, 910, 920, 930};
    zelk::TTpHistogram histogram;
    histogram.Draw(analyses, 5, "several.dat");
    QCOMPARE(histogram.title(), QString("several.dat \u2014 temperatures at 5.0 kbar, 3 analyses"));
    QStringList names;
    for (QAbstractSeries* series : histogram.series())
        names << series->name();
    QCOMPARE(names, QStringList({"ed-tr (2)", "ed-ri (1)"}));
    // Summed over the bins, so that the check holds however the bins are laid out.
    const auto total = [&](bool edRi) {
        int n = 0;
        for (int c : histogram.Counts(edRi))
            n += c;
        return n;
    };
    QCOMPARE(total(false), 2);
    QCOMPARE(total(true), 1);
    // Drawing again on the same object must remove the series of the drawing before.
    histogram.Draw({}, 0, "none");
    QVERIFY(histogram.series().isEmpty());
}

QTEST_MAIN(TpHistogramTest)
#include "tp_histogram_test.moc"

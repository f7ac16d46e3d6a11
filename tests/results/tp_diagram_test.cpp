// The T-P diagram drawn from hand-made analyses: which series, through which points, and what
// the legend, the axes, the note and the hover text say.
#include <algorithm>

#include <QAreaSeries>
#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QSet>
#include <QTest>
#include <QValueAxis>

#include "results/tp_curves.h"
#include "results/tp_diagram.h"
#include "support/template_analysis.h"
#include "thermo/compute_analysis.h"
#include "uncertainty/compute_draws.h"

using zelk::TPressureRow;
using zelk::TSeriesKind;
using zelk::TTpAnalysis;
using zelk::TTpDiagram;

namespace {

// Builds an analysis by hand, its four temperatures standing for 0, 5, 10 and 15 kbar in that
// order. An unset flag leaves that thermometer's line empty, as for a flagged one. The two lines
// slope opposite ways, ed-tr falling from 1134 to 887 and ed-ri rising from 949 to 979, so
// swapping them would show in any comparison of points.
TTpAnalysis Analysis(const QString& title, bool edTr, bool edRi, bool band) {
    TTpAnalysis a;
    a.Title = title;
    if (edTr)
        a.EdTr.Line = TPressureRow{1134, 1052, 970, 887};
    if (edRi)
        a.EdRi.Line = TPressureRow{949, 959, 969, 979};
    if (band) {
        a.EdTr.Lowest = TPressureRow{1131, 1050, 960, 870};
        a.EdTr.Highest = TPressureRow{1140, 1053, 976, 898};
        a.EdRi.Lowest = TPressureRow{1021, 1024, 1028, 1031};
        // ed-ri without an envelope at every pressure: no band for it
    }
    return a;
}

// Areas and scatters give an empty list, so callers can tell lines from the rest by the number of
// points.
QList<QPointF> PointsOf(const QAbstractSeries* series) {
    if (auto* line = qobject_cast<const QLineSeries*>(series))
        return line->points();
    return {};
}

// The series that stand for analyses (not the legend's), as "kind analysis".
QStringList Drawn(const TTpDiagram& diagram) {
    // The names keep the order of diagram.series(), so comparing this list checks the drawing
    // order as well as what is drawn.
    QStringList drawn;
    for (QAbstractSeries* series : diagram.series())
        if (const auto d = diagram.DrawnSeries(series))
            drawn << series->name() + " " + QString::number(d->Analysis);
    return drawn;
}

// The legend's entries that show, in a view on the screen as a user sees them.
QStringList Legend(const QList<TTpAnalysis>& analyses) {
    // The view takes ownership of the chart, so the bare new needs no delete: the chart goes with
    // the view when the function returns.
    auto* diagram = new TTpDiagram;
    QChartView view(diagram);
    diagram->Draw(analyses, analyses.size());
    view.show();
    // Without an exposed window the result is a one-entry list that says so, which reads better in
    // a failed comparison than an empty legend would.
    if (!QTest::qWaitForWindowExposed(&view))
        return {"not shown"};
    QStringList names;
    for (QLegendMarker* marker : diagram->legend()->markers())
        if (marker->isVisible())
            names << marker->label();
    return names;
}

} // namespace

// Qt Test runs each private slot as a test of its own, except the one ending in _data, which
// supplies the rows for the slot it is named after. The class has no fields: the tests build their
// own analyses and diagrams, so none depends on what another has drawn.
class TpDiagramTest : public QObject {
    Q_OBJECT

private slots:
    void linesThroughTheFourPressures();
    void flaggedThermometersAndBands();
    void legendNamesEachKindOnce();
    void eachAnalysisItsColour();
    void manyAnalysesFade();
    void drawingReplacesTheLastDrawing();
    void limitAndNote();
    void hoverText();
    void temperatureAxisFitsTheData_data();
    void temperatureAxisFitsTheData();
    void pressureAxis();
    void pointsOfTheBarometers();
    void ellipsesOfTheDraws();
    void cloudsOfTheDraws();
    void spreadBandsOfTheDraws();
    void recordWithDrawsGivesBandsAndEllipses();
};

void TpDiagramTest::linesThroughTheFourPressures() {
    TTpDiagram diagram;
    const TTpAnalysis a = Analysis("amph 5264", true, true, false);
    diagram.Draw({&a, 1}, 1);
    QCOMPARE(Drawn(diagram), QStringList({"T (ed-tr) 0", "T (ed-ri) 0"}));
    for (QAbstractSeries* series : diagram.series()) {
        const auto d = diagram.DrawnSeries(series);
        if (!d)
            continue;
        // Both optional lines are set by the two true flags above, so either may be dereferenced
        // here.
        const TPressureRow& t = d->Kind == TSeriesKind::EdTrLine ? *a.EdTr.Line : *a.EdRi.Line;
        // Temperature is x and pressure is y: index 0 is the point at 0 kbar and index 3 the one
        // at 15 kbar.
        QCOMPARE(PointsOf(series), QList<QPointF>({{t[0], 0}, {t[1], 5}, {t[2], 10}, {t[3], 15}}));
        QVERIFY(series->attachedAxes().contains(diagram.TemperatureAxis));
        QVERIFY(series->attachedAxes().contains(diagram.PressureAxis));
    }
    auto* edTr = qobject_cast<QLineSeries*>(diagram.series()[2]);
    auto* edRi = qobject_cast<QLineSeries*>(diagram.series()[3]);
    QVERIFY(edTr && edRi);
    QVERIFY(edTr->color() != edRi->color());
}

void TpDiagramTest::flaggedThermometersAndBands() {
    TTpDiagram diagram;
    // The first analysis has a band and an ed-tr line only; the second has no line and no
    // envelope, so it must add no series at all. That is why every name expected below ends in
    // analysis 0.
    const TTpAnalysis analyses[] = {Analysis("ed-ri flagged", true, false, true),
                                    Analysis("both flagged", false, false, false)};
    diagram.Draw(analyses, 2);
    // Bands lie under every line; ed-ri has no band, as it has no envelope at every pressure.
    QCOMPARE(Drawn(diagram), QStringList({"ed-tr, over the ferric-iron range 0", "T (ed-tr) 0"}));
    // The assignment inside the condition leaves band null whenever the cast fails, so after the
    // loop it is either the first drawn area or null.
    QAreaSeries* band = nullptr;
    for (QAbstractSeries* series : diagram.series())
        if (diagram.DrawnSeries(series) && (band = qobject_cast<QAreaSeries*>(series)))
            break;
    QVERIFY(band);
    // Upper and lower refer to temperature, not to height on the chart: the upper series runs
    // through the highest temperatures and the lower one through the lowest, both against the same
    // four pressures.
    QCOMPARE(band->upperSeries()->points(),
             QList<QPointF>({{1140, 0}, {1053, 5}, {976, 10}, {898, 15}}));
    QCOMPARE(band->lowerSeries()->points(),
             QList<QPointF>({{1131, 0}, {1050, 5}, {960, 10}, {870, 15}}));
    QVERIFY(band->brush().color().alpha() < 255); // lighter than the lines
}

void TpDiagramTest::legendNamesEachKindOnce() {
    TTpDiagram diagram;
    QList<TTpAnalysis> analyses;
    for (int i = 0; i < 5; ++i)
        analyses << Analysis(QString::number(i), true, true, true);
    diagram.Draw(analyses, analyses.size());
    // Five analyses give three series apiece: an ed-tr line, an ed-ri line and an ed-tr band.
    QCOMPARE(Drawn(diagram).size(), 15);
    // A long title is shortened in the legend to its first 27 characters and an ellipsis, which
    // drops the part in brackets. The legend also names the band without the "ed-tr, " that the
    // drawn series carries.
    analyses[4].Title = "Bishop Tuff BT-21A_HBL 13-6 (JollesLange2019; plag = sample median)";
    QCOMPARE(Legend(analyses), QStringList({"0", "1", "2", "3", "Bishop Tuff BT-21A_HBL 13-6\u2026",
                                            "ed-tr", "ed-ri", "over the ferric-iron range"}));
    // Kinds that no analysis has get no entry: without ed-tr and its band only the title and ed-ri
    // remain.
    QCOMPARE(Legend({Analysis("ed-ri alone", false, true, false)}),
             QStringList({"ed-ri alone", "ed-ri"}));
}

// Both thermometers of an analysis and its band in its colour, no two analyses alike; ed-tr
// solid, ed-ri dashed.
void TpDiagramTest::eachAnalysisItsColour() {
    TTpDiagram diagram;
    QList<TTpAnalysis> analyses;
    // This is the largest number of analyses the legend still names one by one, and so the largest
    // that needs colours all different.
    for (int i = 0; i < int(zelk::MaxNamedAnalyses); ++i)
        analyses << Analysis(QString::number(i), true, true, true);
    diagram.Draw(analyses, analyses.size());
    // A set keeps equal colours once, so its size matches the number of analyses only if no two
    // share a colour.
    QSet<QRgb> colours;
    for (int i = 0; i < analyses.size(); ++i)
        colours << diagram.ColourOf(i).rgb();
    QCOMPARE(colours.size(), analyses.size());
    for (QAbstractSeries* series : diagram.series()) {
        const auto d = diagram.DrawnSeries(series);
        if (!d)
            continue;
        // rgb() leaves out the transparency, so a translucent band compares equal to the opaque
        // colour of its analysis.
        const QRgb colour = diagram.ColourOf(d->Analysis).rgb();
        if (auto* line = qobject_cast<QLineSeries*>(series)) {
            QCOMPARE(line->pen().color().rgb(), colour);
            QCOMPARE(line->pen().style(),
                     d->Kind == TSeriesKind::EdRiLine ? Qt::DashLine : Qt::SolidLine);
        } else if (auto* band = qobject_cast<QAreaSeries*>(series)) {
            QCOMPARE(band->brush().color().rgb(), colour);
            // Less than half opaque, so lines and other bands stay visible through it.
            QVERIFY(band->brush().color().alpha() < 0x80);
        }
    }
}

// Beyond twelve the legend counts the analyses, the lines thin and fade, and hovering still
// names each.
void TpDiagramTest::manyAnalysesFade() {
    QList<TTpAnalysis> analyses;
    // The <= makes one analysis more than the legend will name: 13, numbered 0 to 12.
    for (int i = 0; i <= int(zelk::MaxNamedAnalyses); ++i)
        analyses << Analysis(QStringLiteral("sample %1").arg(i), true, false, false);
    QCOMPARE(Legend(analyses), QStringList({"13 analyses", "ed-tr"}));
    TTpDiagram diagram;
    diagram.Draw(analyses, analyses.size());
    QStringList hovered;
    for (QAbstractSeries* series : diagram.series())
        if (const auto d = diagram.DrawnSeries(series)) {
            // These analyses have ed-tr lines and nothing else, so every drawn series is a line
            // and the cast holds. Adding a band or points to them would make it null.
            const QPen pen = qobject_cast<QLineSeries*>(series)->pen();
            QVERIFY(pen.widthF() <= 1.0 && pen.color().alpha() < 255);
            // The hover text starts with the analysis's title on a line of its own; the section
            // before the first line break is that title.
            hovered << diagram.HoverText(series, {0, 0}).section('\n', 0, 0);
        }
    QCOMPARE(hovered.size(), 13);
    QCOMPARE(hovered.last(), QString("sample 12"));
}

void TpDiagramTest::drawingReplacesTheLastDrawing() {
    TTpDiagram diagram;
    const TTpAnalysis a = Analysis("a", true, true, true), b = Analysis("b", false, true, false);
    diagram.Draw({&a, 1}, 1);
    // There is no clearing between the two calls: Draw itself has to remove the series of the
    // drawing before. Analysis b has no ed-tr line, so a leftover from a would show in the names.
    diagram.Draw({&b, 1}, 1);
    QCOMPARE(Drawn(diagram), QStringList({"T (ed-ri) 0"}));
    diagram.Draw({}, 0);
    // This looks at all series and not just the drawn ones, so the legend's own must be gone too.
    QVERIFY(diagram.series().isEmpty());
    QCOMPARE(diagram.Note(), QString());
}

void TpDiagramTest::limitAndNote() {
    TTpDiagram diagram;
    QList<TTpAnalysis> analyses;
    // One analysis over the limit, 201 in all, numbered 0 to 200. The first 200 are kept, so the
    // last name ends in 199 and number 200 is left out.
    for (int i = 0; i < zelk::MaxDrawnAnalyses + 1; ++i)
        analyses << Analysis(QString::number(i), true, false, false);
    diagram.Draw(analyses, analyses.size());
    QCOMPARE(Drawn(diagram).size(), zelk::MaxDrawnAnalyses);
    QVERIFY(Drawn(diagram).endsWith(QString("T (ed-tr) %1").arg(zelk::MaxDrawnAnalyses - 1)));
    QCOMPARE(diagram.Note(), QString("The first 200 of 201 analyses are drawn."));
    // Fewer handed over than there were: the note names them all.
    diagram.Draw(std::span(analyses).first(3), 530);
    QCOMPARE(diagram.Note(), QString("The first 3 of 530 analyses are drawn."));
    diagram.Draw(std::span(analyses).first(200), 200);
    QCOMPARE(diagram.Note(), QString());
}

void TpDiagramTest::hoverText() {
    TTpDiagram diagram;
    const TTpAnalysis analyses[] = {Analysis("first", true, true, false),
                                    Analysis("amph 5264", true, true, true)};
    diagram.Draw(analyses, 2);
    QStringList texts;
    // Only the second analysis is asked, so a text that used the wrong analysis would show the
    // title "first". The x of 0 lies far from every line: the temperatures come from the pressure
    // alone.
    for (QAbstractSeries* series : diagram.series())
        if (const auto d = diagram.DrawnSeries(series); d && d->Analysis == 1)
            texts << diagram.HoverText(series, QPointF(0, 6));
    // At 6 kbar, a fifth of the way from 5 to 10, values are interpolated linearly. The ed-tr line
    // gives 1052 - 0.2 * 82 = 1035.6, shown as 1036, and ed-ri gives 959 + 0.2 * 10 = 961. The
    // band runs from 1050 - 0.2 * 90 = 1032 to 1053 - 0.2 * 77 = 1037.6, shown as 1038.
    QCOMPARE(texts, QStringList({"amph 5264\ned-tr: 1032 \u00b0C to 1038 \u00b0C over the "
                                 "ferric-iron range at 6.0 kbar",
                                 "amph 5264\ned-tr: 1036 \u00b0C at 6.0 kbar",
                                 "amph 5264\ned-ri: 961 \u00b0C at 6.0 kbar"}));
    // A series that was never part of the diagram has no analysis to name and gets an empty text.
    QLineSeries stranger;
    QCOMPARE(diagram.HoverText(&stranger, QPointF(0, 0)), QString());
}

void TpDiagramTest::temperatureAxisFitsTheData_data() {
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::newRow("worked example") << 887.0 << 1134.0;
    QTest::newRow("narrow") << 950.0 << 951.0;
    // Equal ends give a span of zero, so the axis cannot be sized from the data alone.
    QTest::newRow("one value") << 700.0 << 700.0;
    QTest::newRow("wide") << 150.0 << 1900.0;
    QTest::newRow("below zero") << -340.0 << 120.0;
}

void TpDiagramTest::temperatureAxisFitsTheData() {
    QFETCH(double, lo);
    QFETCH(double, hi);
    const zelk::TAxisRange range = zelk::FitTemperatureRange(lo, hi);
    QVERIFY(range.Min < lo && range.Max > hi); // nothing on the frame
    // This counts the intervals between ticks; the ticks themselves are one more.
    const double ticks = (range.Max - range.Min) / range.Step;
    QVERIFY2(ticks >= 4 && ticks <= 9, qPrintable(QString::number(ticks)));
    QCOMPARE(std::fmod(range.Min, range.Step), 0.0); // labels at whole steps
    // The axis may not be much wider than the data: at most four times their span, or four steps
    // where the data are narrow. For the single value 700 the span is 0, so together with the
    // minimum of four intervals the range must be exactly four steps.
    QVERIFY(range.Max - range.Min <= std::max(4 * (hi - lo), 4 * range.Step));

    TTpDiagram diagram;
    TTpAnalysis a;
    // The extremes of this line are exactly hi and lo, so Draw has to arrive at the same range as
    // the direct call above.
    a.EdTr.Line = TPressureRow{hi, lo, lo, lo};
    diagram.Draw({&a, 1}, 1);
    QCOMPARE(diagram.TemperatureAxis->min(), range.Min);
    QCOMPARE(diagram.TemperatureAxis->max(), range.Max);
    // Rounding first keeps a quotient a hair under a whole number from losing a tick; the one
    // added is the tick at the far end.
    QCOMPARE(diagram.TemperatureAxis->tickCount(), int(std::lround(ticks)) + 1);
}

void TpDiagramTest::pressureAxis() {
    // Nothing is drawn in this test: the values checked are those a new diagram starts with.
    TTpDiagram diagram;
    QCOMPARE(diagram.PressureAxis->min(), 0.0);
    QCOMPARE(diagram.PressureAxis->max(), 15.0);
    QCOMPARE(diagram.PressureAxis->tickCount(), 4);
    QCOMPARE(diagram.PressureAxis->titleText(), QString("Pressure (kbar)"));
    QCOMPARE(diagram.TemperatureAxis->titleText(), QString("Temperature (\u00b0C)"));
    // With nothing to draw the temperatures still span a range where hornblende lives.
    QVERIFY(diagram.TemperatureAxis->min() <= 600 && diagram.TemperatureAxis->max() >= 1100);
}

// A point per barometer and thermometer, in the analysis's colour and the barometer's shape;
// the pressure axis widens to hold them; one analysis with AS95 draws AS95's curve.
void TpDiagramTest::pointsOfTheBarometers() {
    using zelk::TBarometer;
    TTpAnalysis a = Analysis("a", true, true, false);
    // In each point the flag says which thermometer it is paired with, true for ed-tr and false
    // for ed-ri; pressure comes before temperature. The first two lie on the lines above: at 7.38
    // kbar ed-tr gives 1052 - 0.476 * 82, about 1013, and ed-ri 959 + 0.476 * 10, about 964.
    a.Points = {{TBarometer::S92, true, 7.38, 1013},
                {TBarometer::S92, false, 7.38, 964},
                {TBarometer::AS95, false, -0.944, 947.3}};
    a.AS95Al = 2.1828;
    TTpDiagram diagram;
    diagram.Draw({&a, 1}, 1);
    QStringList points;
    QLineSeries* curve = nullptr;
    for (QAbstractSeries* series : diagram.series()) {
        const auto d = diagram.DrawnSeries(series);
        if (d && d->Kind == TSeriesKind::AS95Curve)
            curve = qobject_cast<QLineSeries*>(series);
        if (!d || d->Kind != TSeriesKind::Point)
            continue;
        auto* scatter = qobject_cast<QScatterSeries*>(series);
        QVERIFY(scatter);
        QCOMPARE(scatter->points().size(), 1);
        // Each series holds a single point, and d->Point is its index in the analysis's Points,
        // which ties the series back to the barometer and thermometer it came from. The shape is
        // written as the number of its QScatterSeries enum value.
        points << QStringLiteral("%1 %2 at %3 kbar %4 C, shape %5, %6")
                      .arg(series->name())
                      .arg(d->Point)
                      .arg(scatter->points()[0].y())
                      .arg(scatter->points()[0].x())
                      .arg(int(scatter->markerShape()))
                      .arg(scatter->color().name());
    }
    QCOMPARE(diagram.ColourOf(0).name(), QString("#0072b2"));
    QCOMPARE(points, QStringList({"S92 P\u2013T 0 at 7.38 kbar 1013 C, shape 5, #0072b2",
                                  "S92 P\u2013T 1 at 7.38 kbar 964 C, shape 5, #0072b2",
                                  "AS95 P\u2013T 2 at -0.944 kbar 947.3 C, shape 0, #0072b2"}));
    // Below 0 kbar, in whole steps of 5.
    QCOMPARE(diagram.PressureAxis->min(), -5.0);
    QCOMPARE(diagram.PressureAxis->max(), 15.0);
    QCOMPARE(diagram.PressureAxis->tickCount(), 5);
    QVERIFY(curve);
    QVERIFY(curve->points().size() > 10);
    // The curve is checked against the barometer's own function at each of its temperatures, so
    // the test does not depend on how finely it is sampled.
    for (const QPointF& p : curve->points())
        QCOMPARE(p.y(), zelk::AS95Pressure(2.1828, p.x()));
    // The last series is the last point drawn, AS95 with ed-ri. The position passed is empty: a
    // point's text gives its own pressure and temperature, not the cursor's.
    QCOMPARE(diagram.HoverText(diagram.series()[diagram.series().size() - 1], {}),
             QString("a\nAS95 with ed-ri: -0.94 kbar, 947 \u00b0C"));
    QCOMPARE(Legend({a}),
             QStringList({"a", "ed-tr", "ed-ri", "AS95 P(T)", "S92 P\u2013T", "AS95 P\u2013T"}));

    // With two analyses, no curve; each point in its own analysis's colour, whichever its
    // thermometer, and the legend's points grey: there the shape alone names the barometer.
    const TTpAnalysis two[] = {a, a};
    diagram.Draw(two, 2);
    QVERIFY(diagram.ColourOf(0) != diagram.ColourOf(1));
    QStringList legendPoints;
    int drawnPoints = 0;
    for (QAbstractSeries* series : diagram.series()) {
        const auto d = diagram.DrawnSeries(series);
        QVERIFY(!d || d->Kind != TSeriesKind::AS95Curve);
        auto* scatter = qobject_cast<QScatterSeries*>(series);
        if (!scatter)
            continue;
        // Scatters with a drawn entry are the analyses' points; those without are the legend's
        // samples.
        if (d) {
            QCOMPARE(scatter->color(), diagram.ColourOf(d->Analysis));
            ++drawnPoints;
        } else {
            legendPoints << QStringLiteral("%1, shape %2, %3")
                                .arg(series->name())
                                .arg(int(scatter->markerShape()))
                                .arg(scatter->color().name());
        }
    }
    // Two analyses with three points each.
    QCOMPARE(drawnPoints, 6);
    QCOMPARE(legendPoints,
             QStringList({"S92 P\u2013T, shape 5, #555555", "AS95 P\u2013T, shape 0, #555555"}));
}

// A point with draws gets its ellipse: a closed outline through the ends of both axes, named once
// in the legend whatever the number of ellipses.
void TpDiagramTest::ellipsesOfTheDraws() {
    using zelk::TBarometer;
    TTpAnalysis a = Analysis("a", true, true, false);
    // Two points share this ellipse although their temperatures are 950 and 960. Both outlines
    // must still run from 920 to 980, since an outline is placed by the ellipse's own centre and
    // not by its point. With the angle at 0 the half-axis A lies along temperature, giving 950 -
    // 30 and 950 + 30.
    zelk::TPtEllipse e;
    e.CentreT = 950;
    e.CentreP = 6;
    e.A = 30;
    e.B = 0.5;
    e.Angle = 0;
    a.Points = {{TBarometer::S92, true, 6, 950, e},
                {TBarometer::S92, false, 6, 960, e},
                {TBarometer::AS95, false, 5, 940}};
    TTpDiagram diagram;
    diagram.Draw({&a, 1}, 1);
    int outlines = 0;
    for (QAbstractSeries* series : diagram.series()) {
        const QList<QPointF> points = PointsOf(series);
        // An outline is known by having no name and many points; the thermometer lines have names
        // and only four points.
        if (series->name().isEmpty() && points.size() > 40) {
            ++outlines;
            QCOMPARE(points.front(), points.back());
            const auto [minT, maxT] = std::minmax_element(
                points.begin(), points.end(), [](QPointF l, QPointF r) { return l.x() < r.x(); });
            QCOMPARE(minT->x(), 920.0);
            QCOMPARE(maxT->x(), 980.0);
        }
    }
    // The third point has no ellipse, so three points give two outlines.
    QCOMPARE(outlines, 2);
    QVERIFY(Legend({a}).contains(QString("P\u2013T, 95 % of the draws")));
    QVERIFY(!Legend({Analysis("b", true, true, false)})
                 .contains(QString("P\u2013T, 95 % of the draws")));
}

// With the clouds shown, a point that has its draws is drawn as them in place of its ellipse, and
// one without keeps its ellipse; many clouds share MaxCloudPoints. Ellipses unless asked.
void TpDiagramTest::cloudsOfTheDraws() {
    using zelk::TBarometer;
    using zelk::TDrawsShown;
    std::vector<zelk::TCloudPoint> draws;
    QList<QPointF> drawn; // as the diagram draws them
    for (int k = 0; k < 300; ++k) {
        // Temperatures cycle through 940 to 959 and pressures rise from 5 to 7.99. The expected
        // points are built from the stored floats, not from the doubles before rounding, so they
        // can be compared directly with what the diagram draws.
        draws.push_back({float(940 + k % 20), float(5 + 0.01 * k)});
        drawn << QPointF(draws.back().T, draws.back().P);
    }
    const zelk::TPtEllipse e{950, 6, 30, 0.5, 0};
    TTpAnalysis a = Analysis("a", true, true, false);
    // The first point has both an ellipse and its draws, the second only an ellipse, so one
    // drawing shows both the replacement and the fallback.
    a.Points = {{TBarometer::S92, true, 6, 950, e, draws}, {TBarometer::S92, false, 6, 960, e}};
    // The clouds' dots and the ellipses' outlines, and the legend's names.
    struct TSeen {
        QList<QList<QPointF>> Clouds;
        int Outlines = 0;
        QStringList Names;
    };
    // Sorts what a diagram holds: names are taken from all series, but only unnamed ones are
    // counted as clouds or outlines. Named scatters are barometer points or legend samples and
    // must not pass for clouds.
    const auto seen = [](const TTpDiagram& diagram) {
        TSeen s;
        for (QAbstractSeries* series : diagram.series()) {
            s.Names << series->name();
            if (!series->name().isEmpty())
                continue;
            if (auto* dots = qobject_cast<const QScatterSeries*>(series))
                s.Clouds << dots->points();
            else if (PointsOf(series).size() > 40)
                ++s.Outlines;
        }
        return s;
    };
    TTpDiagram diagram;
    QCOMPARE(diagram.Shown(), TDrawsShown::Ellipses);
    diagram.Draw({&a, 1}, 1);
    TSeen s = seen(diagram);
    // The first point's draws are present but not shown yet, so both points still have their
    // ellipses.
    QCOMPARE(s.Outlines, 2);
    QVERIFY(s.Clouds.isEmpty());
    QVERIFY(!s.Names.contains(QString("P\u2013T of the draws")));

    diagram.SetDrawsShown(TDrawsShown::Clouds);
    diagram.Draw({&a, 1}, 1);
    s = seen(diagram);
    // The cloud takes the place of one ellipse and the other stays. A single cloud of 300 fits
    // within the limit, so all its dots are drawn, in the order of the draws.
    QCOMPARE(s.Outlines, 1);
    QCOMPARE(s.Clouds.size(), 1);
    QCOMPARE(s.Clouds.front(), drawn);
    QCOMPARE(s.Names.count(QString("P\u2013T of the draws")), 1);
    QCOMPARE(s.Names.count(QString("P\u2013T, 95 % of the draws")), 1);

    // The most analyses drawn, four clouds each: the points are shared out evenly.
    TTpAnalysis four = a;
    // Every point now has its draws, so no ellipse is left as a fallback and the count of outlines
    // below must be 0.
    four.Points = {{TBarometer::S92, true, 6, 950, e, draws},
                   {TBarometer::S92, false, 6, 960, e, draws},
                   {TBarometer::AS95, true, 5, 950, e, draws},
                   {TBarometer::AS95, false, 5, 960, e, draws}};
    const QList<TTpAnalysis> many(zelk::MaxDrawnAnalyses, four);
    diagram.Draw(many, many.size());
    s = seen(diagram);
    QCOMPARE(s.Clouds.size(), 4 * zelk::MaxDrawnAnalyses);
    qsizetype dots = 0;
    for (const QList<QPointF>& cloud : s.Clouds) {
        // Each cloud gets the whole-number quotient of the limit by the number of clouds, 4 * 200
        // = 800. Rounding down is what keeps the sum of all dots within MaxCloudPoints.
        QCOMPARE(cloud.size(), zelk::MaxCloudPoints / (4 * zelk::MaxDrawnAnalyses));
        dots += cloud.size();
    }
    QVERIFY(dots <= zelk::MaxCloudPoints);
    QCOMPARE(s.Outlines, 0);
}

// A line with draws gets the band of two sds about it, named once in the legend.
void TpDiagramTest::spreadBandsOfTheDraws() {
    TTpAnalysis a = Analysis("a", true, false, false);
    // The band lies 30 degrees either side of the ed-tr line: 1134 gives 1104 and 1164 at 0 kbar,
    // 887 gives 857 and 917 at 15 kbar.
    a.EdTr.Minus2Sd = TPressureRow{1104, 1022, 940, 857};
    a.EdTr.Plus2Sd = TPressureRow{1164, 1082, 1000, 917};
    TTpDiagram diagram;
    diagram.Draw({&a, 1}, 1);
    int bands = 0;
    // A spread band is an unnamed area with a point at each of the four pressures; having no name
    // sets it apart from the ferric-iron band, whose series is named.
    for (QAbstractSeries* series : diagram.series())
        if (auto* area = qobject_cast<QAreaSeries*>(series);
            area && series->name().isEmpty() && area->upperSeries()->points().size() == 4) {
            ++bands;
            // One corner from each edge is enough to tell the sides apart: plus two sds at 0 kbar
            // on the upper one, minus two sds at 15 kbar on the lower one.
            QCOMPARE(area->upperSeries()->points().front(), QPointF(1164, 0));
            QCOMPARE(area->lowerSeries()->points().back(), QPointF(857, 15));
        }
    QCOMPARE(bands, 1);
    QVERIFY(Legend({a}).contains(QString("\u00b12\u03c3 of the draws")));
}

// The worked example drawn with draws of its oxides: both lines' bands hold the line, and each
// AS95 point that has one has its ellipse about the draws' mean.
void TpDiagramTest::recordWithDrawsGivesBandsAndEllipses() {
    zelk::SetUpOxideTable();
    zelk::TAnalysisRecord record;
    // The input lives inside the result that ComputeAnalysis fills, so the same object is read and
    // written in that call, and the record keeps the input for ComputeDraws.
    zelk::TAnalysisInput& input = record.Result.Input;
    input.Title = "amph 5264";
    // Oxides are numbered from 1, so the loop includes NumOxides and leaves element 0 alone.
    for (int i = 1; i <= zelk::NumOxides; ++i)
        input.WtPct[std::size_t(i)] = zelk::test::Template5264[std::size_t(i)];
    input.XAb = 0.37;
    input.Barometers.set(std::size_t(zelk::BarometerIndex(zelk::TBarometer::S92)));
    zelk::ComputeAnalysis(input, record.Result);
    zelk::TUncertaintyOptions options;
    QVERIFY(zelk::AddSigma("oxides=1%", options.Sigmas));
    options.Draws = 300;
    zelk::TDrawScratch scratch;
    zelk::ComputeDraws(record, options, 0, scratch);
    // Without the last argument the draws give sds and ellipses but keep no clouds, neither in the
    // record nor in the analysis made from it.
    QVERIFY(record.Draws->Clouds.empty());
    QVERIFY(zelk::TpAnalysisOf(record).Points.front().Cloud.empty());
    // Asked for, each point's cloud holds every draw at which it has a value (fewer than
    // CloudDraws here), the same draws as its ellipse's.
    zelk::ComputeDraws(record, options, 0, scratch, true);
    const TTpAnalysis a = zelk::TpAnalysisOf(record);
    // All three must be present before the loop dereferences them.
    QVERIFY(a.EdTr.Line && a.EdTr.Minus2Sd && a.EdTr.Plus2Sd);
    for (int k = 0; k < 4; ++k) {
        QVERIFY((*a.EdTr.Minus2Sd)[std::size_t(k)] < (*a.EdTr.Line)[std::size_t(k)]);
        QVERIFY((*a.EdTr.Plus2Sd)[std::size_t(k)] > (*a.EdTr.Line)[std::size_t(k)]);
    }
    QVERIFY(!a.Points.empty());
    for (const zelk::TTpPoint& point : a.Points) {
        QVERIFY(point.Ellipse);
        QVERIFY(point.Ellipse->A > 0);
        // The centre is the mean of the draws and need not fall on the point itself, so it is only
        // held to within three half-axes.
        QVERIFY(std::fabs(point.Ellipse->CentreT - point.T) < 3 * point.Ellipse->A);
        QVERIFY(std::fabs(point.Ellipse->CentreP - point.P) < 3 * point.Ellipse->A);
        // Draws at which the point has no value are left out, so a cloud may fall short of the 300
        // asked for but can never exceed them.
        QVERIFY(point.Cloud.size() > 250 && point.Cloud.size() <= 300);
        double sumT = 0;
        for (const zelk::TCloudPoint& draw : point.Cloud)
            sumT += draw.T;
        // If the cloud and the ellipse came from different draws their means would differ; the
        // small tolerance leaves room for the cloud's single-precision values.
        QVERIFY(std::fabs(sumT / double(point.Cloud.size()) - point.Ellipse->CentreT) < 0.01);
    }
}

// Supplies main with the application object that the charts and views need. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TpDiagramTest)
#include "tp_diagram_test.moc"

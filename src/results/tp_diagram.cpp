/*
 * Draws analyses on a Qt chart of temperature against pressure. Draw copies the analyses it will
 * show, adds the bands and lines, fits the axes to the data, and then lays the AS95 curve, clouds,
 * ellipses and points over them. Most legend rows come from extra series that hold no points,
 * while the markers of the data series are hidden. The Drawn map ties a series to its kind and its
 * index in Analyses, which is how a hovered signal becomes a tooltip in HoverText. Both are
 * replaced together by the next Draw, so an index has a meaning only until then.
 */
#include "results/tp_diagram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

#include <QAreaSeries>
#include <QFont>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>

namespace zelk {

namespace {

// In kbar, one for each entry of a TPressureRow, in the same order. TemperatureAt divides by 5 to
// find its interval, so it depends on this even spacing.
constexpr double Pressures[4] = {0, 5, 10, 15};
constexpr double NoDataLo = 600, NoDataHi = 1100; // a span where hornblende thermometry lives

struct TKindLook {
    const char* Name; // in the legend
    const char* Thermometer;
    QColor Colour;
};

// The kind's enum value is the index into the table, so the rows must stay in the order of
// TSeriesKind. The table is static, which keeps the returned reference valid.
const TKindLook& LookOf(TSeriesKind kind) {
    static const TKindLook looks[] = {
        {"T (ed-tr)", "ed-tr", QColor(0x1f, 0x5f, 0xa8)},
        {"T (ed-ri)", "ed-ri", QColor(0xc2, 0x3b, 0x22)},
        {"ed-tr, over the ferric-iron range", "ed-tr", QColor(0x1f, 0x5f, 0xa8, 0x40)},
        {"ed-ri, over the ferric-iron range", "ed-ri", QColor(0xc2, 0x3b, 0x22, 0x40)},
        {"P\u2013T", "", QColor(0x55, 0x55, 0x55)},
        {"AS95 P(T)", "", QColor(0x2e, 0x7d, 0x32)},
    };
    return looks[int(kind)];
}

// The legend's points are grey: their colour is the analysis's, their shape the barometer's.
QScatterSeries::MarkerShape ShapeOf(TBarometer barometer) {
    // Must follow the order of BarometerIndex. The array's size is BarometerCount, so a barometer
    // added without a shape here would silently get the enum's zero value.
    static const QScatterSeries::MarkerShape shapes[BarometerCount] = {
        QScatterSeries::MarkerShapeRectangle, QScatterSeries::MarkerShapeRotatedRectangle,
        QScatterSeries::MarkerShapeTriangle,  QScatterSeries::MarkerShapePentagon,
        QScatterSeries::MarkerShapeStar,      QScatterSeries::MarkerShapeCircle};
    return shapes[BarometerIndex(barometer)];
}

bool IsEdRi(TSeriesKind kind) {
    return kind == TSeriesKind::EdRiLine || kind == TSeriesKind::EdRiBand;
}

// Okabe and Ito's colours for colour-blind readers (their yellow left out, too pale on white),
// then five of Tol's muted ones: twelve that stay apart in print and on the screen.
const QColor Palette[] = {
    QColor(0x00, 0x72, 0xb2), QColor(0xd5, 0x5e, 0x00), QColor(0x00, 0x9e, 0x73),
    QColor(0xcc, 0x79, 0xa7), QColor(0xe6, 0x9f, 0x00), QColor(0x56, 0xb4, 0xe9),
    QColor(0x00, 0x00, 0x00), QColor(0x88, 0x22, 0x55), QColor(0x44, 0xaa, 0x99),
    QColor(0x99, 0x99, 0x33), QColor(0x33, 0x22, 0x88), QColor(0xaa, 0x44, 0x99),
};
const QColor LegendGrey(0x55, 0x55, 0x55);
constexpr int MaxTitleInLegend = 28;

QString LegendTitle(const QString& title) {
    // The ellipsis counts towards the limit: a title of 30 characters becomes its first 27 and the
    // ellipsis, 28 in all.
    return title.size() <= MaxTitleInLegend ? title : title.left(MaxTitleInLegend - 1) + u'\u2026';
}

// AS95's curve between these pressures is drawn at this many temperatures.
constexpr int CurvePoints = 120;

bool IsBand(TSeriesKind kind) {
    return kind == TSeriesKind::EdTrBand || kind == TSeriesKind::EdRiBand;
}

// The points run from the lowest pressure to the highest, with temperature as x. They are handed
// over in one replace call, which spares the chart an update for each point. Both edges of a band
// are built this way too.
QLineSeries* LineThrough(const TPressureRow& t, QObject* parent) {
    auto* line = new QLineSeries(parent);
    QList<QPointF> points;
    for (int k = 0; k < 4; ++k)
        points << QPointF(t[k], Pressures[k]);
    line->replace(points);
    return line;
}

// The thermometer's temperature is linear in pressure, so between two pressures of the row the
// straight line is exact.
double TemperatureAt(const TPressureRow& t, double p) {
    // Picks the interval that holds p. At 15 kbar the quotient is 3, and the clamp brings it back
    // to the last interval, where the formula gives t[3] exactly. With 840 at 5 kbar and 850 at 10
    // kbar, a p of 7.5 falls in interval 1 and gives 845.
    const int k = std::clamp(int(p / 5), 0, 2);
    return t[k] + (t[k + 1] - t[k]) * (p - Pressures[k]) / 5;
}

QString Degrees(double t) {
    return QString::number(t, 'f', 0) + QStringLiteral(" \u00b0C");
}

} // namespace

// Widens the data's span, picks a round step and moves both ends outwards to multiples of it. The
// histogram uses it for its temperature axis as well.
TAxisRange FitTemperatureRange(double lo, double hi) {
    // The negated comparison also catches NaN, and the infinite bounds that FitTemperatureAxis
    // passes when it met no value. The fallback's own bounds are finite and in order, so the call
    // recurses once at most; it yields 500 to 1200 in steps of 100.
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi))
        return FitTemperatureRange(NoDataLo, NoDataHi);
    // The room is 5 % of the span but at least 5 degrees, so that a single temperature still gives
    // a span above zero for the logarithm below.
    const double room = std::max((hi - lo) * 0.05, 5.0);
    lo -= room;
    hi += room;
    // The smallest step of 1, 2, 2.5 or 5 times a power of ten that needs at most 8 ticks.
    const double magnitude = std::pow(10.0, std::floor(std::log10((hi - lo) / 8)));
    // The magnitude is the power of ten at or just below an eighth of the span. Where even 5 times
    // it needs too many ticks, the next power of ten is the step: a widened span of 550 has
    // magnitude 10, 550 / 50 is 11, and so the step is 100.
    double step = 10 * magnitude;
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if ((hi - lo) / (m * magnitude) <= 8) {
            step = m * magnitude;
            break;
        }
    // Labels have no decimals and the header promises whole tens at the least, so finer steps are
    // raised to 10 degrees.
    step = std::max(step, 10.0);
    TAxisRange range{std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
    // Both ends move by one step at a time, which keeps them multiples of the step. Data at 800
    // alone become 795 to 805, round out to 790 to 810, and end as 780 to 820 after one turn.
    while ((range.Max - range.Min) / range.Step < 4) { // four ticks at least, evenly around
        range.Min -= step;
        range.Max += step;
    }
    return range;
}

TTpDiagram::TTpDiagram() {
    setObjectName(QStringLiteral("TpDiagram"));
    setAnimationOptions(QChart::NoAnimation);
    legend()->setAlignment(Qt::AlignRight);
    legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    // The axes must exist before the first Draw, because Place attaches each series to them.
    CreateAxes();
    // On a pale box of its own, so that it stays readable over the lines.
    NoteBox = new QGraphicsRectItem(this);
    NoteBox->setPen(QPen(QColor(0x99, 0x99, 0x99)));
    NoteBox->setBrush(QColor(255, 255, 255, 0xe0));
    // Above the series, whatever order they are added in.
    NoteBox->setZValue(10);
    // A child of the box, so it moves, hides and is deleted with it.
    NoteItem = new QGraphicsSimpleTextItem(NoteBox);
    // The note sits at a corner of the plot area, which moves when the chart is resized or the
    // legend and axis labels take a different width.
    connect(this, &QChart::plotAreaChanged, this, [this] { PlaceNote(); });
}

void TTpDiagram::CreateAxes() {
    TemperatureAxis = new QValueAxis(this);
    TemperatureAxis->setObjectName(QStringLiteral("TemperatureAxis"));
    TemperatureAxis->setTitleText(QStringLiteral("Temperature (\u00b0C)"));
    TemperatureAxis->setLabelFormat(QStringLiteral("%.0f"));
    TemperatureAxis->setMinorTickCount(1);
    addAxis(TemperatureAxis, Qt::AlignBottom);

    PressureAxis = new QValueAxis(this);
    PressureAxis->setObjectName(QStringLiteral("PressureAxis"));
    PressureAxis->setTitleText(QStringLiteral("Pressure (kbar)"));
    PressureAxis->setLabelFormat(QStringLiteral("%.0f"));
    PressureAxis->setRange(0, 15);
    PressureAxis->setTickCount(4); // at the thermometers' four pressures
    // Four minor ticks split each 5 kbar into steps of 1 kbar.
    PressureAxis->setMinorTickCount(4);
    addAxis(PressureAxis, Qt::AlignLeft);
    // No analyses are held yet, so this sets the range for no data.
    FitTemperatureAxis();
}

void TTpDiagram::Draw(std::span<const TTpAnalysis> analyses, qsizetype total) {
    // Deletes the old series but leaves the axes in place. Drawn is keyed by the addresses of
    // those series, so it has to be emptied along with them: a new series may be given an old
    // address.
    removeAllSeries();
    Drawn.clear();
    const std::size_t drawn = std::min<std::size_t>(analyses.size(), MaxDrawnAnalyses);
    // A copy, since HoverText reads the analyses long after the caller's span may be gone.
    Analyses.assign(analyses.begin(), analyses.begin() + qsizetype(drawn));
    // Never below the number drawn, so a total that is too small gives no note. With 250 analyses
    // and a total of 250, the first 200 are drawn and the note names both numbers.
    Total = std::max<qsizetype>(total, qsizetype(drawn));

    // Series are drawn in the order they are added, and the legend lists them so: the legend's
    // entries come first (series of no points: each analysis by its title, or how many there
    // are, then the two thermometers' line styles and the band), then every band, then every
    // line, so that no band covers a line.
    std::vector<TDrawnSeries> lines, bands;
    for (std::size_t i = 0; i < Analyses.size(); ++i)
        for (const auto& [thermometer, line, band] :
             {std::tuple(&Analyses[i].EdTr, TSeriesKind::EdTrLine, TSeriesKind::EdTrBand),
              std::tuple(&Analyses[i].EdRi, TSeriesKind::EdRiLine, TSeriesKind::EdRiBand)}) {
            // The lists hold a line only where it exists, and a band only where both its edges do.
            // AddSeries relies on this when it dereferences the optionals.
            if (thermometer->Line)
                lines.push_back({line, qsizetype(i)});
            if (thermometer->Lowest && thermometer->Highest)
                bands.push_back({band, qsizetype(i)});
        }
    AddLegendEntries(lines, bands);
    for (const TDrawnSeries& band : bands)
        AddSeries(band.Kind, band.Analysis);
    // After the bands and before the lines, which keeps the lines on top of both kinds of shading.
    AddSpreads();
    for (const TDrawnSeries& line : lines)
        AddSeries(line.Kind, line.Analysis);

    FitTemperatureAxis();
    // Also has to come before the curve, which leaves out pressures beyond this axis.
    FitPressureAxis();
    // The curve spans the temperature axis, so it comes once the axis is fitted.
    AddAS95Curve();
    AddClouds();
    AddEllipses();
    AddPoints();
    // The text is set first, because PlaceNote sizes the box to it and hides the box when it is
    // empty.
    NoteItem->setText(Note());
    PlaceNote();
}

// The ±2σ band of the draws about each line, light and outlined with dashes in the analysis's
// colour, so that it reads apart from the ferric-iron range's band; the legend names it once.
void TTpDiagram::AddSpreads() {
    bool named = false;
    for (std::size_t i = 0; i < Analyses.size(); ++i)
        for (const TTpThermometer* t : {&Analyses[i].EdTr, &Analyses[i].EdRi}) {
            // Both edges are needed to close the band; a thermometer with just one of them gets
            // none.
            if (!t->Minus2Sd || !t->Plus2Sd)
                continue;
            const QColor colour = ColourOf(qsizetype(i));
            if (!named) {
                // An area over an empty line paints nothing on the plot but gives the legend a
                // swatch. It is made at the first band found, so a diagram without such bands has
                // no entry for them.
                auto* entry = new QAreaSeries(new QLineSeries(this));
                entry->setPen(QPen(QColor(0x55, 0x55, 0x55), 1, Qt::DashLine));
                entry->setBrush(QColor(0x55, 0x55, 0x55, 0x22));
                Place(entry, QStringLiteral("\u00b12\u03c3 of the draws"));
                named = true;
            }
            // QAreaSeries does not take ownership of its edge lines, so the chart is made their
            // parent.
            auto* area =
                new QAreaSeries(LineThrough(*t->Plus2Sd, this), LineThrough(*t->Minus2Sd, this));
            QColor edge = colour;
            edge.setAlpha(0x90);
            area->setPen(QPen(edge, 1, Qt::DashLine));
            QColor fill = colour;
            fill.setAlpha(0x18);
            area->setBrush(fill);
            // Not passed to Register, so these bands show no tooltip and DrawnSeries finds nothing
            // for them. Markers exist once a series is in the chart, which is why the one for this
            // area is hidden after Place.
            Place(area, QString());
            for (QLegendMarker* marker : legend()->markers(area))
                marker->setVisible(false);
        }
}

// AddClouds and AddEllipses both ask this, so a point never gets the two at once. In the cloud
// mode, a point without a cloud keeps its ellipse if it has one.
bool TTpDiagram::CloudShown(const TTpPoint& point) const {
    return DrawsShown == TDrawsShown::Clouds && !point.Cloud.empty();
}

// Each P-T point's draws as small dots of the analysis's colour, light, so that many of them
// read as a density: below the ellipses and the points. MaxCloudPoints are shared out evenly
// among the clouds; the legend names them once.
void TTpDiagram::AddClouds() {
    qsizetype clouds = 0;
    for (const TTpAnalysis& analysis : Analyses)
        clouds += std::count_if(analysis.Points.begin(), analysis.Points.end(),
                                [this](const TTpPoint& p) { return CloudShown(p); });
    // Also guards the division below.
    if (clouds == 0)
        return;
    // Three clouds get 6666 dots each. A cloud with fewer draws shows all of its own, and what it
    // leaves unused is not passed on to the others. The lower limit of 1 keeps some dot for each
    // cloud where the division would give 0.
    const qsizetype each = std::max<qsizetype>(MaxCloudPoints / clouds, 1);
    const auto dots = [this](const QColor& colour) {
        auto* series = new QScatterSeries(this);
        series->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        series->setMarkerSize(3.5);
        series->setColor(colour);
        series->setPen(Qt::NoPen);
        return series;
    };
    QColor grey = LegendGrey;
    grey.setAlpha(0x90);
    QScatterSeries* entry = dots(grey);
    entry->setMarkerSize(6);
    Place(entry, QStringLiteral("P\u2013T of the draws"));
    for (QLegendMarker* marker : legend()->markers(entry))
        marker->setShape(QLegend::MarkerShapeFromSeries);
    for (std::size_t i = 0; i < Analyses.size(); ++i)
        for (const TTpPoint& point : Analyses[i].Points) {
            if (!CloudShown(point))
                continue;
            QColor colour = ColourOf(qsizetype(i));
            // Fainter when many analyses are drawn, since more clouds overlap.
            colour.setAlpha(Crowded() ? 0x30 : 0x50);
            QScatterSeries* cloud = dots(colour);
            QList<QPointF> draws;
            // Taking the first draws is a fair sample as long as the cloud is in random order, as
            // the header says it is.
            for (qsizetype k = 0; k < std::min<qsizetype>(each, qsizetype(point.Cloud.size())); ++k)
                draws << QPointF(point.Cloud[std::size_t(k)].T, point.Cloud[std::size_t(k)].P);
            cloud->replace(draws);
            Place(cloud, QString());
            for (QLegendMarker* marker : legend()->markers(cloud))
                marker->setVisible(false);
        }
}

// Each P-T point's ellipse of its draws, below the points, in the analysis's colour; the legend
// names them once.
void TTpDiagram::AddEllipses() {
    // One point every 5 degrees around the ellipse.
    constexpr int Steps = 72;
    bool named = false;
    for (std::size_t i = 0; i < Analyses.size(); ++i)
        for (const TTpPoint& point : Analyses[i].Points) {
            if (!point.Ellipse || CloudShown(point))
                continue;
            if (!named) {
                auto* entry = new QLineSeries(this);
                entry->setPen(QPen(QColor(0x55, 0x55, 0x55), 1.2));
                Place(entry, QStringLiteral("P\u2013T, 95 % of the draws"));
                named = true;
            }
            const TPtEllipse& e = *point.Ellipse;
            auto* outline = new QLineSeries(this);
            QList<QPointF> points;
            // The last step repeats the first point, which closes the outline.
            for (int k = 0; k <= Steps; ++k) {
                const double a = 2 * std::numbers::pi * k / Steps;
                // A point on the ellipse in its own axes, with A and B as the half-lengths; the
                // next lines turn it by Angle, in radians, and move it to the centre. With an
                // Angle of 0, step 18 gives a quarter turn and the point lies B above the centre.
                const double u = e.A * std::cos(a), v = e.B * std::sin(a);
                points << QPointF(e.CentreT + u * std::cos(e.Angle) - v * std::sin(e.Angle),
                                  e.CentreP + u * std::sin(e.Angle) + v * std::cos(e.Angle));
            }
            outline->replace(points);
            // Solid for ed-tr and dashed for ed-ri, as for the lines, so that the two ellipses of
            // one barometer can be told apart.
            outline->setPen(
                QPen(ColourOf(qsizetype(i)), 1.2, point.EdTr ? Qt::SolidLine : Qt::DashLine));
            Place(outline, QString());
            for (QLegendMarker* marker : legend()->markers(outline))
                marker->setVisible(false);
        }
}

void TTpDiagram::AddPoints() {
    // The legend's entries first, one per barometer drawn, in the order of Barometers.
    TBarometerSet drawn;
    for (const TTpAnalysis& analysis : Analyses)
        for (const TTpPoint& point : analysis.Points)
            drawn.set(std::size_t(BarometerIndex(point.Barometer)));
    // These series hold no point and keep their markers; the coloured ones below lose theirs in
    // Register. The loop over Barometers fixes the order whichever analysis comes first.
    for (const TBarometer b : Barometers)
        if (drawn[std::size_t(BarometerIndex(b))])
            NewPointSeries(b, nullptr, LookOf(TSeriesKind::Point).Colour);
    for (std::size_t i = 0; i < Analyses.size(); ++i)
        for (std::size_t k = 0; k < Analyses[i].Points.size(); ++k) {
            const TTpPoint& point = Analyses[i].Points[k];
            // The index k is stored too, so that HoverText can find the very point.
            Register(NewPointSeries(point.Barometer, &point, ColourOf(qsizetype(i))),
                     {TSeriesKind::Point, qsizetype(i), qsizetype(k)});
        }
}

// Serves both the legend and the data: a null point gives an empty series that shows up in the
// legend alone.
QAbstractSeries* TTpDiagram::NewPointSeries(TBarometer barometer, const TTpPoint* point,
                                            const QColor& colour) {
    auto* series = new QScatterSeries(this);
    series->setMarkerShape(ShapeOf(barometer));
    series->setMarkerSize(11);
    series->setColor(colour);
    series->setBorderColor(colour.darker(150));
    if (point)
        series->append(point->T, point->P);
    // The name is passed with its size, since a string_view need not end in a null character.
    series->setName(QString::fromLatin1(BarometerName(barometer).data(),
                                        qsizetype(BarometerName(barometer).size())) +
                    QStringLiteral(" P\u2013T"));
    addSeries(series);
    series->attachAxis(TemperatureAxis);
    series->attachAxis(PressureAxis);
    for (QLegendMarker* marker : legend()->markers(series))
        marker->setShape(QLegend::MarkerShapeFromSeries);
    return series;
}

// AS95's pressure at each temperature of the axis, for the one analysis drawn: where it meets a
// thermometer's line is that thermometer's AS95 point.
void TTpDiagram::AddAS95Curve() {
    // The curve depends on one analysis's Al, so with several drawn it would not be clear whose it
    // was.
    if (Analyses.size() != 1 || !Analyses.front().AS95Al)
        return;
    const double al = *Analyses.front().AS95Al;
    auto* curve = new QLineSeries(this);
    QList<QPointF> points;
    const double lo = TemperatureAxis->min(), hi = TemperatureAxis->max();
    // The 120 intervals give 121 samples, both ends of the axis included. On an axis from 500 to
    // 1200 they lie about 5.8 degrees apart.
    for (int k = 0; k <= CurvePoints; ++k) {
        const double T = lo + (hi - lo) * k / CurvePoints;
        const double P = AS95Pressure(al, T);
        // Samples beyond the pressure axis are dropped, so the curve ends at the last sample
        // within the frame.
        if (P >= PressureAxis->min() && P <= PressureAxis->max())
            points << QPointF(T, P);
    }
    curve->replace(points);
    QPen pen(LookOf(TSeriesKind::AS95Curve).Colour);
    pen.setWidthF(1.5);
    pen.setStyle(Qt::DashLine);
    curve->setPen(pen);
    curve->setName(QString::fromLatin1(LookOf(TSeriesKind::AS95Curve).Name));
    addSeries(curve);
    curve->attachAxis(TemperatureAxis);
    curve->attachAxis(PressureAxis);
    // Entered here and not through Register, which would hide the marker that names the curve in
    // the legend. The hover connection is therefore made here as well.
    Drawn.insert(curve, {TSeriesKind::AS95Curve, 0});
    connect(curve, &QLineSeries::hovered, this, [this, curve](const QPointF& point, bool state) {
        if (state)
            QToolTip::showText(QCursor::pos(), HoverText(curve, point));
        else
            QToolTip::hideText();
    });
}

// Any kind other than the two of ed-tr gives EdRi, so callers must deal with points and the AS95
// curve beforehand, as HoverText does. The reference holds until the next Draw.
const TTpThermometer& TTpDiagram::ThermometerOf(TSeriesKind kind, qsizetype analysis) const {
    const TTpAnalysis& of = Analyses[std::size_t(analysis)];
    return kind == TSeriesKind::EdTrLine || kind == TSeriesKind::EdTrBand ? of.EdTr : of.EdRi;
}

QColor TTpDiagram::ColourOf(qsizetype analysis) const {
    // Wraps around after twelve colours: analysis 12 has the colour of analysis 0.
    // MaxNamedAnalyses is also twelve, so the analyses named in the legend have different colours.
    return Palette[std::size_t(analysis) % std::size(Palette)];
}

bool TTpDiagram::Crowded() const {
    return qsizetype(Analyses.size()) > MaxNamedAnalyses;
}

// Ed-tr solid, ed-ri dashed; beyond MaxNamedAnalyses thinner and fainter, so that the many
// lines read as a cloud and a single one still shows when hovered.
QPen TTpDiagram::LinePen(QColor colour, bool edRi) const {
    // The colour came by value, so the palette's own entry is untouched.
    if (Crowded())
        colour.setAlpha(0x90);
    QPen pen(colour);
    pen.setWidthF(Crowded() ? 1.0 : 1.8);
    pen.setStyle(edRi ? Qt::DashLine : Qt::SolidLine);
    return pen;
}

QColor TTpDiagram::BandColour(QColor colour) const {
    colour.setAlpha(Crowded() ? 0x14 : 0x30);
    return colour;
}

// Qt attaches an axis only to a series that is already in the same chart, hence addSeries first. A
// series left unattached would not follow the ranges of these axes.
void TTpDiagram::Place(QAbstractSeries* series, const QString& name) {
    series->setName(name);
    addSeries(series);
    series->attachAxis(TemperatureAxis);
    series->attachAxis(PressureAxis);
}

void TTpDiagram::AddLegendEntries(const std::vector<TDrawnSeries>& lines,
                                  const std::vector<TDrawnSeries>& bands) {
    auto line = [this](const QString& name, const QPen& pen) {
        auto* entry = new QLineSeries(this);
        entry->setPen(pen);
        Place(entry, name);
    };
    auto drawn = [](const std::vector<TDrawnSeries>& of, auto keep) {
        return std::any_of(of.begin(), of.end(), keep);
    };
    if (Crowded()) {
        line(QStringLiteral("%1 analyses").arg(Analyses.size()), LinePen(LegendGrey, false));
    } else {
        // An analysis with neither a line nor a band gets no row, even if it has points.
        for (std::size_t i = 0; i < Analyses.size(); ++i)
            if (drawn(lines, [i](const TDrawnSeries& d) { return d.Analysis == qsizetype(i); }) ||
                drawn(bands, [i](const TDrawnSeries& d) { return d.Analysis == qsizetype(i); })) {
                QPen pen = LinePen(ColourOf(qsizetype(i)), false);
                // Wide and solid, so that the row reads as a colour; the line styles have rows of
                // their own.
                pen.setWidthF(4);
                line(LegendTitle(Analyses[i].Title), pen);
            }
    }
    // False comes first, which puts ed-tr above ed-ri; a thermometer with no line drawn is left
    // out.
    for (const bool edRi : {false, true})
        if (drawn(lines, [edRi](const TDrawnSeries& d) { return IsEdRi(d.Kind) == edRi; }))
            line(QString::fromLatin1(edRi ? "ed-ri" : "ed-tr"), LinePen(LegendGrey, edRi));
    if (!bands.empty()) {
        auto* band = new QAreaSeries(new QLineSeries(this));
        band->setPen(QPen(QColor(0x55, 0x55, 0x55, 0x50)));
        band->setBrush(QColor(0x55, 0x55, 0x55, 0x50));
        Place(band, QStringLiteral("over the ferric-iron range"));
        for (QLegendMarker* marker : legend()->markers(band))
            marker->setShape(QLegend::MarkerShapeRectangle);
    }
}

// The kind must have its rows: Highest and Lowest for a band, Line otherwise. Draw checks this
// when it fills its lists.
void TTpDiagram::AddSeries(TSeriesKind kind, qsizetype analysis) {
    const TTpThermometer& thermometer = ThermometerOf(kind, analysis);
    QAbstractSeries* series = nullptr;
    if (IsBand(kind)) {
        auto* area = new QAreaSeries(LineThrough(*thermometer.Highest, this),
                                     LineThrough(*thermometer.Lowest, this));
        area->setPen(Qt::NoPen);
        area->setBrush(BandColour(ColourOf(analysis)));
        series = area;
    } else {
        auto* line = LineThrough(*thermometer.Line, this);
        line->setPen(LinePen(ColourOf(analysis), IsEdRi(kind)));
        series = line;
    }
    Place(series, QString::fromLatin1(LookOf(kind).Name));
    Register(series, {kind, analysis});
}

// The series must already be in the chart, or it has no markers to hide. Its colour and style are
// explained by the separate legend entries.
void TTpDiagram::Register(QAbstractSeries* series, TDrawnSeries drawn) {
    for (QLegendMarker* marker : legend()->markers(series))
        marker->setVisible(false);
    Drawn.insert(series, drawn);

    auto hovered = [this, series](const QPointF& point, bool state) {
        if (state)
            QToolTip::showText(QCursor::pos(), HoverText(series, point));
        else
            QToolTip::hideText();
    };
    // QAbstractSeries has no hovered signal of its own, so the concrete type has to be found
    // before connecting.
    if (auto* points = qobject_cast<QScatterSeries*>(series))
        connect(points, &QScatterSeries::hovered, this, hovered);
    else if (auto* line = qobject_cast<QLineSeries*>(series))
        connect(line, &QLineSeries::hovered, this, hovered);
    else if (auto* area = qobject_cast<QAreaSeries*>(series))
        connect(area, &QAreaSeries::hovered, this, hovered);
}

// None for the legend's own entries, the draws' bands, clouds and ellipses, since these are not
// put into Drawn.
std::optional<TTpDiagram::TDrawnSeries>
TTpDiagram::DrawnSeries(const QAbstractSeries* series) const {
    const auto found = Drawn.constFind(series);
    if (found == Drawn.cend())
        return std::nullopt;
    return *found;
}

QString TTpDiagram::HoverText(const QAbstractSeries* series, QPointF point) const {
    const std::optional<TDrawnSeries> drawn = DrawnSeries(series);
    if (!drawn)
        return QString();
    const TTpAnalysis& analysis = Analyses[std::size_t(drawn->Analysis)];
    if (drawn->Kind == TSeriesKind::Point) {
        // The point's own values are shown, not the position of the mouse somewhere on its marker.
        const TTpPoint& pt = analysis.Points[std::size_t(drawn->Point)];
        const std::string_view name = BarometerName(pt.Barometer);
        return analysis.Title + QLatin1Char('\n') +
               QString::fromLatin1(name.data(), qsizetype(name.size())) +
               (pt.EdTr ? QStringLiteral(" with ed-tr: ") : QStringLiteral(" with ed-ri: ")) +
               QStringLiteral("%1 kbar, ").arg(pt.P, 0, 'f', 2) + Degrees(pt.T);
    }
    if (drawn->Kind == TSeriesKind::AS95Curve)
        return analysis.Title + QStringLiteral("\nAS95: %1 kbar at ").arg(point.y(), 0, 'f', 2) +
               Degrees(point.x());
    const TTpThermometer& thermometer = ThermometerOf(drawn->Kind, drawn->Analysis);
    // The axis may reach beyond 0 to 15 kbar, but the rows do not.
    const double p = std::clamp(point.y(), 0.0, 15.0);
    const QString at = QStringLiteral(" at %1 kbar").arg(p, 0, 'f', 1);
    QString text = analysis.Title + QLatin1Char('\n') +
                   QString::fromLatin1(LookOf(drawn->Kind).Thermometer) + QStringLiteral(": ");
    // The temperatures come from the rows at the mouse's pressure, not from its x, which may be
    // off the line by the line's width or lie anywhere inside a band.
    if (IsBand(drawn->Kind))
        text += QStringLiteral("%1 to %2 over the ferric-iron range")
                    .arg(Degrees(TemperatureAt(*thermometer.Lowest, p)),
                         Degrees(TemperatureAt(*thermometer.Highest, p)));
    else
        text += Degrees(TemperatureAt(*thermometer.Line, p));
    return text + at;
}

QString TTpDiagram::Note() const {
    if (Total <= qsizetype(Analyses.size()))
        return QString();
    return QStringLiteral("The first %1 of %2 analyses are drawn.").arg(Analyses.size()).arg(Total);
}

void TTpDiagram::FitTemperatureAxis() {
    // Starts inverted, so that the first finite value sets both bounds and no value at all leaves
    // lo above hi.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    auto take = [&lo, &hi](const std::optional<TPressureRow>& t) {
        if (!t)
            return;
        for (double v : *t)
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    };
    for (const TTpAnalysis& analysis : Analyses) {
        for (const TTpThermometer* thermometer : {&analysis.EdTr, &analysis.EdRi}) {
            take(thermometer->Line);
            take(thermometer->Lowest);
            take(thermometer->Highest);
            take(thermometer->Minus2Sd);
            take(thermometer->Plus2Sd);
        }
        for (const TTpPoint& point : analysis.Points)
            take(TPressureRow{point.T, point.T, point.T, point.T});
    }
    const TAxisRange range = FitTemperatureRange(lo, hi);
    TemperatureAxis->setRange(range.Min, range.Max);
    // One tick more than there are steps: 500 to 1200 by 100 gives 8. Rounding keeps a quotient
    // just below a whole number from losing a tick.
    TemperatureAxis->setTickCount(int(std::lround((range.Max - range.Min) / range.Step)) + 1);
}

// The thermometers' four pressures always, and every point, in whole steps of 5 kbar.
void TTpDiagram::FitPressureAxis() {
    double lo = 0, hi = 15;
    for (const TTpAnalysis& analysis : Analyses)
        for (const TTpPoint& point : analysis.Points)
            if (std::isfinite(point.P)) {
                // Rounds away from the usual range: a point at -1.2 kbar extends the axis to -5
                // and one at 16.3 to 20, which then makes six ticks.
                lo = std::min(lo, std::floor(point.P / 5) * 5);
                hi = std::max(hi, std::ceil(point.P / 5) * 5);
            }
    PressureAxis->setRange(lo, hi);
    PressureAxis->setTickCount(int(std::lround((hi - lo) / 5)) + 1);
}

void TTpDiagram::PlaceNote() {
    const QRectF area = plotArea();
    NoteBox->setVisible(!NoteItem->text().isEmpty());
    const QRectF text = NoteItem->boundingRect();
    // The 8 and 4 are twice the text's offset below, which leaves equal margins on opposite sides.
    NoteBox->setRect(0, 0, text.width() + 8, text.height() + 4);
    NoteItem->setPos(4, 2);
    NoteBox->setPos(area.left() + 6, area.top() + 6);
}

} // namespace zelk

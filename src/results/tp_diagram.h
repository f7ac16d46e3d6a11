// The T-P diagram: each analysis's two thermometers as lines through the four pressures, with
// the lighter band of the ferric-iron range beside them.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include <QChart>
#include <QColor>
#include <QHash>
#include <QPen>
#include <QString>

#include "thermo/barometers.h"
#include "uncertainty/tp_figures.h"

class QAbstractSeries;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

namespace zelk {

/// One analysis as the diagram draws it.
struct TTpAnalysis {
    QString Title;
    TTpThermometer EdTr, EdRi;
    /// Each chosen barometer with each thermometer that is not flagged.
    std::vector<TTpPoint> Points = {};
    /// The total Al (apfu) that gives AS95's curve, when AS95 is chosen.
    std::optional<double> AS95Al = {};
};

/// What a series of the diagram stands for.
enum class TSeriesKind { EdTrLine, EdRiLine, EdTrBand, EdRiBand, Point, AS95Curve };

/// How the diagram shows the draws about each P-T point: their 95 % ellipse, or the cloud of
/// the draws themselves (the ellipse where a point has no cloud).
enum class TDrawsShown { Ellipses, Clouds };

/// The most points of the draws' clouds drawn at once, shared out among the clouds: each a
/// random sample of its draws, as the first of them are.
inline constexpr qsizetype MaxCloudPoints = 20000;

/// The most analyses drawn at once; beyond them the diagram says how many it left out.
inline constexpr qsizetype MaxDrawnAnalyses = 200;
/// The most analyses the legend names one by one; beyond them it says how many are drawn, and
/// their lines are thinner and fainter.
inline constexpr qsizetype MaxNamedAnalyses = 12;

/// Temperature on the horizontal axis, pressure from 0 to 15 kbar on the vertical one (wider in
/// steps of 5 kbar where a P-T point lies outside). Each P-T point has its analysis's colour
/// and its barometer's shape; with one analysis drawn, AS95's pressure at each temperature is
/// drawn as a curve. Each analysis's lines have its colour, ed-tr solid and ed-ri dashed, its
/// band and its points' ellipses its colour, light. The legend names the analyses by title (up to
/// MaxNamedAnalyses, else how many), the two line styles, the band, each barometer's shape and the
/// curve.
class TTpDiagram : public QChart {
    Q_OBJECT

public:
    TTpDiagram();

    /// Draws `analyses` (at most MaxDrawnAnalyses of them: the first), in place of what was
    /// drawn; `total` is the number they were taken from, which the note names when larger.
    void Draw(std::span<const TTpAnalysis> analyses, qsizetype total);

    /// How the next Draw shows the draws about each P-T point; the ellipses unless set.
    void SetDrawsShown(TDrawsShown shown) { DrawsShown = shown; }
    TDrawsShown Shown() const { return DrawsShown; }

    /// What hovering over `series` at `point` shows: the analysis's title, the thermometer and
    /// its temperature (the band's two) at that pressure.
    QString HoverText(const QAbstractSeries* series, QPointF point) const;

    /// What `series` stands for, and the index in the drawn analyses of its analysis; none for
    /// a series that is not one of the drawn ones.
    struct TDrawnSeries {
        TSeriesKind Kind;
        qsizetype Analysis;
        qsizetype Point = -1; // of the analysis's Points, for a point
    };
    std::optional<TDrawnSeries> DrawnSeries(const QAbstractSeries* series) const;

    /// The note shown when fewer analyses are drawn than were asked for; empty otherwise.
    QString Note() const;

    /// The colour of the drawn analysis `analysis` (its index among the drawn ones).
    QColor ColourOf(qsizetype analysis) const;

    QValueAxis* TemperatureAxis = nullptr;
    QValueAxis* PressureAxis = nullptr;

private:
    void CreateAxes();
    const TTpThermometer& ThermometerOf(TSeriesKind kind, qsizetype analysis) const;
    bool Crowded() const;
    bool CloudShown(const TTpPoint& point) const;
    QPen LinePen(QColor colour, bool edRi) const;
    QColor BandColour(QColor colour) const;
    void Place(QAbstractSeries* series, const QString& name);
    void AddLegendEntries(const std::vector<TDrawnSeries>& lines,
                          const std::vector<TDrawnSeries>& bands);
    QAbstractSeries* NewPointSeries(TBarometer barometer, const TTpPoint* point,
                                    const QColor& colour);
    void AddSeries(TSeriesKind kind, qsizetype analysis);
    void AddPoints();
    void AddSpreads();
    void AddEllipses();
    void AddClouds();
    void AddAS95Curve();
    void Register(QAbstractSeries* series, TDrawnSeries drawn);
    void FitTemperatureAxis();
    void FitPressureAxis();
    void PlaceNote();

    std::vector<TTpAnalysis> Analyses; // those drawn
    QHash<const QAbstractSeries*, TDrawnSeries> Drawn;
    qsizetype Total = 0;
    TDrawsShown DrawsShown = TDrawsShown::Ellipses;
    QGraphicsRectItem* NoteBox = nullptr;
    QGraphicsSimpleTextItem* NoteItem = nullptr;
};

/// The temperature axis's range for data from `lo` to `hi`: whole ticks of 10, 20, 25, 50,
/// 100 ... degrees, four to eight of them, around the data with a little room on each side.
struct TAxisRange {
    double Min, Max, Step;
};
TAxisRange FitTemperatureRange(double lo, double hi);

} // namespace zelk

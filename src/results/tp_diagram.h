// The T-P diagram: each analysis's two thermometers as lines through the four pressures, with
// the lighter band of the ferric-iron range beside them.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include <QChart>
#include <QHash>
#include <QString>

class QAbstractSeries;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

namespace zelk {

/// Temperatures (°C) at 0, 5, 10 and 15 kbar.
using TPressureRow = std::array<double, 4>;

/// One thermometer of one analysis as the diagram draws it.
struct TTpThermometer {
    /// At the chosen F; none when the thermometer is flagged.
    std::optional<TPressureRow> Line;
    /// At Fe3min and at Fe3max; none where the range does not exist or the thermometer is
    /// flagged (or faulted) at either limit.
    std::optional<TPressureRow> AtFe3Min, AtFe3Max;
    /// The line less and plus twice the sd of its Monte Carlo draws at each pressure; none
    /// without draws, or where a pressure has too few valid draws for an sd.
    std::optional<TPressureRow> Minus2Sd, Plus2Sd;
};

/// One analysis as the diagram draws it.
struct TTpAnalysis {
    QString Title;
    TTpThermometer EdTr, EdRi;
};

/// What a series of the diagram stands for.
enum class TSeriesKind { EdTrLine, EdRiLine, EdTrBand, EdRiBand, EdTrSpread, EdRiSpread };

/// The most analyses drawn at once; beyond them the diagram says how many it left out.
inline constexpr qsizetype MaxDrawnAnalyses = 200;

/// Temperature on the horizontal axis, pressure from 0 to 15 kbar on the vertical one. The
/// legend names the two thermometers and their bands once, however many analyses are drawn.
class TTpDiagram : public QChart {
    Q_OBJECT

public:
    TTpDiagram();

    /// Draws `analyses` (at most MaxDrawnAnalyses of them: the first), in place of what was
    /// drawn; `total` is the number they were taken from, which the note names when larger.
    void Draw(std::span<const TTpAnalysis> analyses, qsizetype total);

    /// What hovering over `series` at `point` shows: the analysis's title, the thermometer and
    /// its temperature (the band's two) at that pressure.
    QString HoverText(const QAbstractSeries* series, QPointF point) const;

    /// What `series` stands for, and the index in the drawn analyses of its analysis; none for
    /// a series that is not one of the drawn ones.
    struct TDrawnSeries {
        TSeriesKind Kind;
        qsizetype Analysis;
    };
    std::optional<TDrawnSeries> DrawnSeries(const QAbstractSeries* series) const;

    /// The note shown when fewer analyses are drawn than were asked for; empty otherwise.
    QString Note() const;

    QValueAxis* TemperatureAxis = nullptr;
    QValueAxis* PressureAxis = nullptr;

private:
    void CreateAxes();
    const TTpThermometer& ThermometerOf(TSeriesKind kind, qsizetype analysis) const;
    QAbstractSeries* NewSeries(TSeriesKind kind, const TTpThermometer* thermometer);
    void AddLegendEntry(TSeriesKind kind);
    void AddSeries(TSeriesKind kind, qsizetype analysis);
    void FitTemperatureAxis();
    void PlaceNote();

    std::vector<TTpAnalysis> Analyses; // those drawn
    QHash<const QAbstractSeries*, TDrawnSeries> Drawn;
    qsizetype Total = 0;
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

/*
 * Plots the accepted analyses of both thermometers and saves the plot as a PNG. The points are
 * gathered first, because the common range of the axes and the ends of the 1:1 line are taken from
 * them. Qt objects made with new pass to an owner as they are added: series and axes to the chart,
 * the chart to the scene, which deletes it on leaving the function. Layout, rendering and saving
 * then follow in that order.
 */
#include "validation_chart.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

#include "core/zelk_error.h"
#include "validation_figures.h"

namespace zelk::validation {

namespace {

constexpr QSize PictureSize(900, 820);
constexpr double AxisStep = 50;

QColor ColourOf(TThermometer thermometer) {
    return thermometer == TThermometer::EdTr ? QColor(0x1f, 0x77, 0xb4) : QColor(0xd9, 0x5f, 0x02);
}

QScatterSeries* AcceptedSeries(const TExperimentsTable& table, TThermometer thermometer) {
    auto* series = new QScatterSeries;
    series->setName(QString::fromUtf8(LongName(thermometer)));
    series->setColor(ColourOf(thermometer));
    series->setBorderColor(ColourOf(thermometer).darker(130));
    series->setMarkerSize(8);
    for (const TExperiment& e : table.Experiments)
        if (Accepts(e.Result, thermometer))
            series->append(e.Conditions.TC, TemperatureAtExperiment(e, thermometer));
    return series;
}

/// One range for both axes, in whole steps, around every point.
std::pair<double, double> AxisRange(const std::vector<QScatterSeries*>& series) {
    // The infinities give way to the first point, so no made-up starting value can widen the
    // range.
    double low = INFINITY, high = -INFINITY;
    for (const QScatterSeries* s : series)
        for (const QPointF& p : s->points()) {
            low = std::min({low, p.x(), p.y()});
            high = std::max({high, p.x(), p.y()});
        }
    // Rounded outwards: temperatures from 612 to 1003 give the range 600 to 1050.
    return {std::floor(low / AxisStep) * AxisStep, std::ceil(high / AxisStep) * AxisStep};
}

QValueAxis* TemperatureAxis(const char* title, std::pair<double, double> range) {
    auto* axis = new QValueAxis;
    axis->setTitleText(QString::fromUtf8(title));
    axis->setRange(range.first, range.second);
    // Dynamic ticks are counted from the anchor and not from the low end of the axis. A range
    // starting at 550 has its anchor at ceil(550 / 100) × 100 = 600.
    axis->setTickType(QValueAxis::TicksDynamic);
    // Labels at round hundreds, a minor tick between them.
    axis->setTickAnchor(std::ceil(range.first / (2 * AxisStep)) * 2 * AxisStep);
    axis->setTickInterval(2 * AxisStep);
    axis->setMinorTickCount(1);
    axis->setLabelFormat("%.0f");
    return axis;
}

} // namespace

void DrawValidationChart(const TExperimentsTable& table, const std::string& path) {
    auto* chart = new QChart;
    chart->setTitle(
        QString("Calculated against experimental temperature, %1 pairs from experiments")
            .arg(table.Experiments.size()));
    std::vector<QScatterSeries*> accepted;
    for (const TThermometer thermometer : Thermometers)
        accepted.push_back(AcceptedSeries(table, thermometer));
    const auto range = AxisRange(accepted);

    auto* oneToOne = new QLineSeries;
    oneToOne->setName("1:1");
    oneToOne->setPen(QPen(Qt::black, 1.5, Qt::DashLine));
    // Both axes share one range, so these two points are opposite corners of the plot.
    oneToOne->append(range.first, range.first);
    oneToOne->append(range.second, range.second);

    QValueAxis* x = TemperatureAxis("Experimental temperature (°C)", range);
    QValueAxis* y =
        TemperatureAxis("Calculated temperature at the experiment's pressure (°C)", range);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    chart->addSeries(oneToOne);
    for (QScatterSeries* series : accepted)
        chart->addSeries(series);
    // A series can be attached to an axis once the chart holds both, so this loop comes after the
    // additions.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);

    // The chart is laid out in a scene of its own size, then the scene drawn into the image.
    QGraphicsScene scene;
    scene.addItem(chart); // owns the chart
    chart->resize(PictureSize);
    QCoreApplication::processEvents();
    QImage image(PictureSize, QImage::Format_ARGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved, as a painter has to finish with
        // its device first.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(QPointF(0, 0), PictureSize), chart->geometry());
    }
    if (!image.save(QString::fromStdString(path), "PNG"))
        throw ZelkError("Cannot save the picture " + path);
}

} // namespace zelk::validation

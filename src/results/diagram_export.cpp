/*
 * Turns a chart into SVG or PNG bytes and writes them to a file. Both formats draw through Render,
 * so they show the same scene; they differ in the paint device and in the background, which the
 * image has to fill itself. The functions that take analyses build a temporary scene, put a new
 * chart in it, run its pending layout and pass it to the WriteDiagramFile that takes a chart.
 */
#include "results/diagram_export.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QSvgGenerator>

#include "core/text_out_file.h"
#include "results/tp_diagram.h"
#include "results/tp_histogram.h"

namespace zelk {

namespace {

// The scene, not the chart alone: the chart's axes, legend and note are items of the scene.
void Render(const QChart& diagram, QPainter& painter) {
    // The source rectangle is moved to the origin at its own size, so nothing is scaled. A chart
    // at (10, 20) measuring 800 by 600 fills (0, 0) to (800, 600).
    const QRectF source = diagram.sceneBoundingRect();
    diagram.scene()->render(&painter, QRectF(QPointF(0, 0), source.size()), source);
}

// The format is named because a buffer, unlike a file, has no suffix to tell it from.
QByteArray ImageBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TDiagramFormat DiagramFormatOf(const QString& path) {
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ? TDiagramFormat::Svg
                                                                      : TDiagramFormat::Png;
}

QByteArray DiagramSvg(const QChart& diagram) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const QSize size = diagram.size().toSize();
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // A view box equal to the size makes one drawing unit one pixel. At 96 dots per inch a
    // 12-point font is then 16 units high.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(diagram.title().isEmpty() ? QStringLiteral("T-P diagram") : diagram.title());
    QPainter painter(&svg);
    Render(diagram, painter);
    // The generator completes its document when painting ends, so `bytes` must not be read before
    // this.
    painter.end();
    return bytes;
}

QImage DiagramImage(const QChart& diagram) {
    QImage image(diagram.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the scene need not paint them all.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Render(diagram, painter);
    painter.end();
    return image;
}

void WriteDiagramFile(const QChart& diagram, const QString& path, TDiagramFormat format) {
    const QByteArray bytes =
        format == TDiagramFormat::Svg ? DiagramSvg(diagram) : ImageBytes(DiagramImage(diagram));
    // The picture is complete in memory before the file is created, so drawing never leaves a
    // half-written file.
    TTextOutFile file;
    file.Create(QFile::encodeName(path).toStdString());
    file.Write(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    file.Close();
}

void WriteDiagramFile(std::span<const TTpAnalysis> analyses, qsizetype total, const QString& title,
                      QSize size, const QString& path, TDiagramFormat format, TDrawsShown shown) {
    QGraphicsScene scene;
    auto* diagram = new TTpDiagram; // the scene's
    scene.addItem(diagram);
    diagram->setTitle(title);
    diagram->resize(size);
    diagram->SetDrawsShown(shown);
    diagram->Draw(analyses, total);
    // The axes lay out their ticks in posted events, which no event loop may be there to run.
    QCoreApplication::sendPostedEvents();
    // This must come before the return, where the scene goes and deletes the chart.
    WriteDiagramFile(*diagram, path, format);
}

void WriteHistogramFile(std::span<const TTpAnalysis> analyses, double pressure,
                        const QString& caption, QSize size, const QString& path,
                        TDiagramFormat format) {
    QGraphicsScene scene;
    auto* histogram = new TTpHistogram; // the scene's
    scene.addItem(histogram);
    histogram->resize(size);
    histogram->Draw(analyses, pressure, caption);
    // The histogram's pending layout must run before it is rendered, too.
    QCoreApplication::sendPostedEvents();
    WriteDiagramFile(*histogram, path, format);
}

} // namespace zelk

// The T-P diagram drawn into files: SVG for print, PNG for slides and the web.
#pragma once

#include <span>

#include <QByteArray>
#include <QChart>
#include <QImage>
#include <QSize>
#include <QString>

#include "batch/output_names.h"
#include "results/tp_diagram.h"

namespace zelk {

struct TTpAnalysis;

/// The format a file name asks for: SVG for a name ending in ".svg" (any case), PNG otherwise.
TDiagramFormat DiagramFormatOf(const QString& path);

/// The diagram (the T-P diagram or the histogram) as it stands, at its own size in pixels, with
/// its title and legend: an SVG document, and an image. `diagram` must be in a graphics scene
/// (a chart view's, or one of its own).
QByteArray DiagramSvg(const QChart& diagram);
QImage DiagramImage(const QChart& diagram);

/// Writes the diagram to the file `path` in `format`, replacing the file. A failure of the file
/// is raised as the InOutError of the text-file layer ("File access denied", "Disk full").
void WriteDiagramFile(const QChart& diagram, const QString& path, TDiagramFormat format);

/// Draws `analyses` (taken from `total`, as TTpDiagram::Draw, their draws `shown` so) in a
/// diagram of `size` pixels captioned `title`, and writes it to `path` as above.
void WriteDiagramFile(std::span<const TTpAnalysis> analyses, qsizetype total, const QString& title,
                      QSize size, const QString& path, TDiagramFormat format,
                      TDrawsShown shown = TDrawsShown::Ellipses);

/// Draws the histograms of `analyses` at `pressure` (TTpHistogram::Draw, captioned `caption`)
/// in a picture of `size` pixels, and writes it to `path` as above.
void WriteHistogramFile(std::span<const TTpAnalysis> analyses, double pressure,
                        const QString& caption, QSize size, const QString& path,
                        TDiagramFormat format);

} // namespace zelk

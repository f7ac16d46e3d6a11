// The T-P diagram drawn into files: SVG for print, PNG for slides and the web.
#pragma once

#include <span>

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "batch/output_names.h"

namespace zelk {

class TTpDiagram;
struct TTpAnalysis;

/// The format a file name asks for: SVG for a name ending in ".svg" (any case), PNG otherwise.
TDiagramFormat DiagramFormatOf(const QString& path);

/// The diagram as it stands, at its own size in pixels: an SVG document, and an image.
/// `diagram` must be in a graphics scene (a chart view's, or one of its own).
QByteArray DiagramSvg(const TTpDiagram& diagram);
QImage DiagramImage(const TTpDiagram& diagram);

/// Writes the diagram to the file `path` in `format`, replacing the file. A failure of the file
/// is raised as the InOutError of the text-file layer ("File access denied", "Disk full").
void WriteDiagramFile(const TTpDiagram& diagram, const QString& path, TDiagramFormat format);

/// Draws `analyses` (taken from `total`, as TTpDiagram::Draw) in a diagram of `size` pixels
/// captioned `title`, and writes it to `path` as above.
void WriteDiagramFile(std::span<const TTpAnalysis> analyses, qsizetype total, const QString& title,
                      QSize size, const QString& path, TDiagramFormat format);

} // namespace zelk

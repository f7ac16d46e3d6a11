// The T-P diagram of a run's analyses as a picture beside its report: zelk-run --plot.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QSize>
#include <QString>

#include "batch/result_sink.h"
#include "core/text_out_file.h"
#include "results/diagram_export.h"
#include "results/tp_diagram.h"

class QApplication;

namespace zelk {

/// Draws every analysis of the run, up to MaxDrawnAnalyses (then the first ones, with the
/// diagram's note), into MakeDiagramName(InName) once the run is over; after a failed run, the
/// analyses before the failure. Captioned with the data file's name. With a histogram pressure,
/// also the histogram of every analysis at that pressure into MakeHistogramName(InName).
class TDiagramFileSink : public TResultSink {
public:
    TDiagramFileSink(TDiagramFormat format, QSize size,
                     std::optional<double> histogramPressure = std::nullopt)
        : Format(format), Size(size), HistogramPressure(histogramPressure) {}

    bool WantsFerricIronRange() const override { return true; }
    bool WantsFerricIronEnvelope() const override { return true; }
    /// Opens the picture's file without emptying it; raises DiagramWouldReplaceDataFileText
    /// when the picture would be the data file, and the system's error when it cannot be made.
    void Open() override;
    /// Raises DiagramWouldReplaceDataFileText when the picture would be the data file.
    void Start() override;
    void Put(const TAnalysisRecord& record) override;
    /// Writes the picture; a failure of its file is raised, and the file removed.
    void Finish() override;
    /// Writes the picture of what came, removed when its file fails; an Abandon before Start
    /// leaves the file as it was.
    void Abandon() noexcept override;

    const std::string& FileName() const { return Path; }
    /// Empty without a histogram pressure.
    const std::string& HistogramFileName() const { return HistogramPath; }

private:
    void WritePictures();
    void NamePicture();

    TDiagramFormat Format;
    QSize Size;
    std::optional<double> HistogramPressure;
    std::string Path, HistogramPath;
    QString Caption;
    std::vector<TTpAnalysis> Analyses;
    std::vector<TTpAnalysis> Histogrammed; // those beyond MaxDrawnAnalyses
    qsizetype Total = 0;
    bool Started = false;
    TTextOutFile Reservation;
};

/// Qt's application object for drawing in a program that has no windows: with no display
/// (neither DISPLAY nor WAYLAND_DISPLAY) it draws offscreen, unless QT_QPA_PLATFORM names a
/// platform. Qt's notes stay off standard error. `argc` must live as long as the application.
std::unique_ptr<QApplication> MakeDrawingApplication(int& argc, char** argv);

} // namespace zelk

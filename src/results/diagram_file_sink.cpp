#include "results/diagram_file_sink.h"

#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "batch/output_names.h"
#include "batch/run_files.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"
#include "results/tp_curves.h"

namespace zelk {

namespace {
// A picture that could not be written whole is no picture: it goes.
template <typename Write> void WriteOrRemove(const std::string& path, Write write) {
    try {
        write(QFile::decodeName(path.c_str()));
    } catch (InOutError& e) {
        std::remove(path.c_str());
        e.File = path;
        throw;
    }
}
} // namespace

void TDiagramFileSink::NamePicture() {
    Path = MakeDiagramName(InName, Format);
    HistogramPath = HistogramPressure ? MakeHistogramName(InName, Format) : std::string();
    if (OutputWouldReplaceDataFile(Path, InName) ||
        (HistogramPressure && OutputWouldReplaceDataFile(HistogramPath, InName)))
        throw InOutError(DiagramWouldReplaceDataFileText);
}

void TDiagramFileSink::Open() {
    NamePicture();
    Reservation.Reserve(Path);
}

void TDiagramFileSink::Start() {
    NamePicture();
    // The file that Open made sure of stays as it is until the picture is written.
    Reservation.Close();
    Caption = QFileInfo(QFile::decodeName(InName.c_str())).fileName();
    Analyses.clear();
    Histogrammed.clear();
    Total = 0;
    Started = true;
}

void TDiagramFileSink::Put(const TAnalysisRecord& record) {
    if (qsizetype(Analyses.size()) < MaxDrawnAnalyses)
        Analyses.push_back(TpAnalysisOf(record));
    else if (HistogramPressure)
        Histogrammed.push_back(TpAnalysisOf(record));
    ++Total;
}

void TDiagramFileSink::Finish() {
    Started = false;
    WritePictures();
}

void TDiagramFileSink::WritePictures() {
    WriteOrRemove(Path, [this](const QString& to) {
        WriteDiagramFile(Analyses, Total, Caption, Size, to, Format);
    });
    if (!HistogramPressure)
        return;
    std::vector<TTpAnalysis> all = Analyses;
    all.insert(all.end(), Histogrammed.begin(), Histogrammed.end());
    WriteOrRemove(HistogramPath, [&](const QString& to) {
        WriteHistogramFile(all, *HistogramPressure, Caption, Size, to, Format);
    });
}

void TDiagramFileSink::Abandon() noexcept {
    Reservation.GiveUpReservation();
    if (!Started)
        return;
    Started = false;
    try {
        WritePictures();
    } catch (...) {
        // The run's own failure is the one to show.
    }
}

namespace {
// Standard error is for the run's failures, one a line; Qt's notes about its set-up
// ("XDG_RUNTIME_DIR not set") are not among them. Its critical errors still go there.
void KeepQtNotesOffStandardError(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}
} // namespace

std::unique_ptr<QApplication> MakeDrawingApplication(int& argc, char** argv) {
    qInstallMessageHandler(KeepQtNotesOffStandardError);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace zelk

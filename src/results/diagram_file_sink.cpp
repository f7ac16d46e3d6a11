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
void WriteOrRemove(std::span<const TTpAnalysis> analyses, qsizetype total, const QString& title,
                   QSize size, const std::string& path, TDiagramFormat format) {
    try {
        WriteDiagramFile(analyses, total, title, size, QFile::decodeName(path.c_str()), format);
    } catch (InOutError& e) {
        std::remove(path.c_str());
        e.File = path;
        throw;
    }
}
} // namespace

void TDiagramFileSink::NamePicture() {
    Path = MakeDiagramName(InName, Format);
    if (OutputWouldReplaceDataFile(Path, InName))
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
    Total = 0;
    Started = true;
}

void TDiagramFileSink::Put(const TAnalysisRecord& record) {
    if (qsizetype(Analyses.size()) < MaxDrawnAnalyses)
        Analyses.push_back(TpAnalysisOf(record));
    ++Total;
}

void TDiagramFileSink::Finish() {
    Started = false;
    WriteOrRemove(Analyses, Total, Caption, Size, Path, Format);
}

void TDiagramFileSink::Abandon() noexcept {
    Reservation.GiveUpReservation();
    if (!Started)
        return;
    Started = false;
    try {
        WriteOrRemove(Analyses, Total, Caption, Size, Path, Format);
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

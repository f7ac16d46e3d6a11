// zelk-report DATAFILE...: the report of each data file beside it, as zelk-run writes it, for a
// build without tables (the WebAssembly one). Failures go to standard error as zelk-run's do.
#include <cstdio>
#include <new>
#include <string>

#include "batch/data_file_source.h"
#include "batch/output_names.h"
#include "batch/report_sink.h"
#include "batch/run_analyses.h"
#include "batch/run_files.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"

namespace {

using namespace zelk;

// As zelk-run's RunFile opens the files, with the data file as the only source.
long RunDataFile(const std::string& dataFile) {
    InName = dataFile;
    OutName = MakeReportName(InName);
    if (ReportWouldReplaceDataFile(InName))
        throw InOutError(WouldReplaceDataFileText);
    InFile.Open(InName);
    struct TInFileClosed {
        ~TInFileClosed() { InFile.Close(); }
    } closed;
    OutFile.Create(OutName);
    TDataFileSource source;
    TReportSink report;
    TResultSink* const sinks[] = {&report};
    // Running out of memory is one more failure of the run, as zelk-run reports it.
    try {
        return RunAnalyses(source, sinks);
    } catch (const std::bad_alloc&) {
        throw InOutError(OutOfMemoryText);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zelk-report DATAFILE...\n");
        return 2;
    }
    bool anyFailed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string dataFile = argv[i];
        try {
            const long analyses = RunDataFile(dataFile);
            std::printf("%s: %ld %s\n", OutName.c_str(), analyses,
                        analyses == 1 ? "analysis" : "analyses");
        } catch (const ZelkError& e) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n", e.FailureLine(dataFile, "").c_str());
            anyFailed = true;
        }
    }
    return anyFailed ? 1 : 0;
}

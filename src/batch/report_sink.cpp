#include "batch/report_sink.h"

#include "batch/run_files.h"
#include "report/report_writer.h"

namespace zelk {

void TReportSink::Start() {
    OutFile.WriteLn(ReportHeading1);
    OutFile.WriteLn(ReportHeading2);
}

void TReportSink::Put(const TAnalysisRecord& record) {
    OutFile.WriteLn();
    Block.clear();
    AppendReport(Block, record.Result);
    OutFile.Write(Block);
}

void TReportSink::Finish() {
    OutFile.Close();
}

// The failure that ended the run is what the user must see, so an error of closing is dropped.
void TReportSink::Abandon() noexcept {
    try {
        OutFile.Close();
    } catch (...) {
    }
}

} // namespace zelk

#include "batch/batch_run.h"

#include "batch/data_file_reader.h"
#include "batch/report_name.h"
#include "batch/run_files.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"
#include "report/report_writer.h"
#include "thermo/temperatures.h"

namespace zelk {

namespace {

// A failed run closes both files; the failure itself is what the user must see, so a second
// error from closing is dropped.
void CloseAfterFailure() {
    try {
        OutFile.Close();
    } catch (const ZelkError&) {
    }
    InFile.Close();
}

// Where a failure happened, unless the failure already knows.
void AddPlace(ZelkError& e, long line) {
    if (e.Line == 0)
        e.Line = line;
}

// A title line where nothing but blanks and line ends remain is the end of a data file that
// has no end marker: the report is complete. A data file that ends inside an analysis is not.
bool DataEndsBeforeTitle() { return InFile.OnlyBlanksRemain(); }

} // namespace

long RunDataFile() {
    long analyses = 0;
    try {
        OutFile.WriteLn(ReportHeading1);
        OutFile.WriteLn(ReportHeading2);
        SetUpOxideTable();
        EndReached = false;
        HeaderPending = true;
        while (!EndReached) {
            if (HeaderPending) {
                ReadOxideHeader();
                HeaderPending = false;
            }
            if (DataEndsBeforeTitle())
                break;
            const long titleLine = InFile.LineNumber();
            if (ReadAnalysis()) {
                EndReached = true;
                break;
            }
            if (InFile.NumberMetEndOfData()) {
                InOutError e(UnexpectedEndText);
                e.Line = titleLine;
                e.HasTitle = true;
                e.Title = Analysis.Title;
                throw e;
            }
            try {
                CalcTemperatures(Analysis.WtPct);
                OutFile.WriteLn();
                WriteReport(Analysis.WtPct, Analysis.Cats, NumOxides, OutFile);
            } catch (ArithmeticError& e) {
                AddPlace(e, titleLine);
                e.HasTitle = true;
                e.Title = Analysis.Title;
                throw;
            }
            ++analyses;
        }
    } catch (ZelkError& e) {
        AddPlace(e, InFile.LineNumber());
        CloseAfterFailure();
        throw;
    }
    OutFile.Close();
    InFile.Close();
    return analyses;
}

long RunFile(const std::string& chosen) {
    InName = chosen;
    OutName = MakeReportName(InName);
    if (ReportWouldReplaceDataFile(InName))
        throw InOutError(WouldReplaceDataFileText);
    InFile.Open(InName);
    try {
        OutFile.Create(OutName);
    } catch (const ZelkError&) {
        InFile.Close();
        throw;
    }
    return RunDataFile();
}

} // namespace zelk

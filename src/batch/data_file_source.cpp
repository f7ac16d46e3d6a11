#include "batch/data_file_source.h"

#include "batch/data_file_reader.h"
#include "batch/run_files.h"
#include "core/error_texts.h"
#include "core/shown_text.h"
#include "core/zelk_error.h"

namespace zelk {

namespace {

// A title line where nothing but blanks and line ends remain is the end of a data file that
// has no end marker: the report is complete. A data file that ends inside an analysis is not.
bool DataEndsBeforeTitle() {
    return InFile.OnlyBlanksRemain();
}

[[noreturn]] void RaiseUnexpectedEnd(long titleLine) {
    InOutError e(UnexpectedEndText);
    e.Line = titleLine;
    e.HasTitle = true;
    e.Title = ShownText(Analysis.Title);
    throw e;
}

bool ReadNextAnalysis(TAnalysisInput& input) {
    if (EndReached)
        return false;
    if (HeaderPending) {
        ReadOxideHeader();
        HeaderPending = false;
    }
    if (DataEndsBeforeTitle())
        return false;
    const long titleLine = InFile.LineNumber();
    if (ReadAnalysis()) {
        EndReached = true;
        return false;
    }
    if (InFile.NumberMetEndOfData())
        RaiseUnexpectedEnd(titleLine);
    input.Title = Analysis.Title;
    input.WtPct = Analysis.WtPct;
    input.XAb = Analysis.XAb;
    input.TitleLine = titleLine;
    return true;
}

} // namespace

TDataFileSource::TDataFileSource() {
    EndReached = false;
    HeaderPending = true;
}

TDataFileSource::~TDataFileSource() {
    InFile.Close();
}

bool TDataFileSource::ReadNext(TAnalysisInput& input) {
    try {
        return ReadNextAnalysis(input);
    } catch (ZelkError& e) {
        if (e.Line == 0)
            e.Line = InFile.LineNumber();
        throw;
    }
}

} // namespace zelk

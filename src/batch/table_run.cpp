/*
 * Recognises tables by the ending of their names and runs their rows as analyses into the report
 * and the extra sinks. Text is parsed from the shared InFile, while a workbook is opened again by
 * InName; both then take the same path, which sees only a row reader.
 */
#include "batch/table_run.h"

#include <vector>

#include "batch/batch_run.h"
#include "batch/report_sink.h"
#include "batch/run_files.h"
#include "batch/table_source.h"
#include "batch/table_text.h"
#include "batch/workbook_table_rows.h"

namespace zelk {

namespace {

// The length is tested first because the subtraction would wrap for a shorter name. For "a.csv"
// and ".csv", substr starts at 5 - 4 = 1.
bool EndsWithLetters(const std::string& name, std::string_view ending) {
    return name.size() >= ending.size() &&
           SameLetters(std::string_view(name).substr(name.size() - ending.size()), ending);
}

// The data file is the run's to close, as the data file's source closes it.
struct TInFileClosed {
    ~TInFileClosed() { InFile.Close(); }
};

long RunTableRows(TTableRowReader& rows, const TTableOptions& options,
                  std::span<TResultSink* const> extraSinks, const TUncertaintyOptions& uncertainty, TRunProgress* progress) {
    TTableSource source(rows, options.Columns);
    TReportSink report;
    // The report stands first, so RunAnalyses starts it, and gives it each record, before any
    // extra sink.
    std::vector<TResultSink*> sinks{&report};
    sinks.insert(sinks.end(), extraSinks.begin(), extraSinks.end());
    return RunAnalyses(source, sinks, uncertainty, progress);
}

} // namespace

std::optional<TCsvRowReader::TDelimiters> TableDelimitersOf(const std::string& name) {
    if (EndsWithLetters(name, ".csv"))
        return TCsvRowReader::TDelimiters::CommaOrSemicolon;
    if (EndsWithLetters(name, ".tsv"))
        return TCsvRowReader::TDelimiters::Tab;
    return std::nullopt;
}

bool IsWorkbookName(const std::string& name) {
    return EndsWithLetters(name, ".xlsx") || EndsWithLetters(name, ".xlsm");
}

long RunTableFile(TCsvRowReader::TDelimiters delimiters, const TTableOptions& options,
                  std::span<TResultSink* const> extraSinks, const TUncertaintyOptions& uncertainty, TRunProgress* progress) {
    // Declared before the reader so that it is destroyed after it: InFile stays open while the
    // reader exists, and is closed on a return or an exception alike.
    TInFileClosed closed;
    TCsvRowReader rows(InFile, delimiters);
    return RunTableRows(rows, options, extraSinks, uncertainty, progress);
}

// The data file was opened only to meet its failures where a data file's come; the workbook
// reader opens it on its own.
long RunWorkbookFile(const TTableOptions& options, std::span<TResultSink* const> extraSinks,
                     const TUncertaintyOptions& uncertainty, TRunProgress* progress) {
    // Closing comes first, so InFile is already closed if making the reader throws.
    InFile.Close();
    TWorkbookRowReader rows(InName, options.Sheet);
    return RunTableRows(rows, options, extraSinks, uncertainty, progress);
}

} // namespace zelk

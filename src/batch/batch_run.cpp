#include "batch/batch_run.h"

#include <memory>
#include <vector>

#include "batch/data_file_source.h"
#include "batch/output_names.h"
#include "batch/report_sink.h"
#include "batch/run_files.h"
#include "batch/table_source.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"
#include "tables/ods_table_rows.h"
#include "tables/workbook_table_rows.h"

namespace zelk {

namespace {

// The data file is the run's to close, as the data file's source closes it.
struct TInFileClosed {
    ~TInFileClosed() { InFile.Close(); }
};

// The data file was opened only to meet its failures where a data file's come; the workbook
// and spreadsheet readers open it on their own.
std::unique_ptr<TAnalysisSource> OpenSource(const TTableOptions& table) {
    if (const auto delimiters = TableDelimitersOf(InName))
        return std::make_unique<TTableSource>(std::make_unique<TCsvRowReader>(InFile, *delimiters),
                                              table.Columns, table.Skipped);
    if (IsWorkbookName(InName)) {
        InFile.Close();
        return std::make_unique<TTableSource>(
            std::make_unique<TWorkbookRowReader>(InName, table.Sheet), table.Columns,
            table.Skipped);
    }
    if (IsOdsName(InName)) {
        InFile.Close();
        return std::make_unique<TTableSource>(std::make_unique<TOdsRowReader>(InName, table.Sheet),
                                              table.Columns, table.Skipped);
    }
    return std::make_unique<TDataFileSource>();
}

} // namespace

long RunOpenFiles(std::span<TResultSink* const> extraSinks, const TTableOptions& table) {
    TInFileClosed closed;
    const std::unique_ptr<TAnalysisSource> source = OpenSource(table);
    TReportSink report;
    std::vector<TResultSink*> sinks{&report};
    sinks.insert(sinks.end(), extraSinks.begin(), extraSinks.end());
    return RunAnalyses(*source, sinks);
}

long RunFile(const std::string& chosen, std::span<TResultSink* const> extraSinks,
             const TTableOptions& table) {
    InName = chosen;
    OutName = MakeReportName(InName);
    if (ReportWouldReplaceDataFile(InName))
        throw InOutError(WouldReplaceDataFileText);
    InFile.Open(InName);
    try {
        RefuseUnreadableSpreadsheet(InName);
        OutFile.Create(OutName);
    } catch (const ZelkError&) {
        InFile.Close();
        throw;
    }
    return RunOpenFiles(extraSinks, table);
}

} // namespace zelk

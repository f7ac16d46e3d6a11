#include "batch/batch_run.h"

#include <algorithm>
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
#include "thermo/compute_analysis.h"

namespace zelk {

namespace {

// An arithmetic fault belongs to the analysis whose computation, or whose writing, met it.
void AddAnalysisPlace(ArithmeticError& e, const TAnalysisInput& input) {
    if (e.Line == 0)
        e.Line = input.TitleLine;
    e.HasTitle = true;
    e.Title = input.Title;
}

bool SomeSinkWantsFerricIronRange(std::span<TResultSink* const> sinks) {
    return std::any_of(sinks.begin(), sinks.end(),
                       [](const TResultSink* sink) { return sink->WantsFerricIronRange(); });
}

void PutToEverySink(const TAnalysisInput& input, TAnalysisRecord& record, bool withRange,
                    std::span<TResultSink* const> sinks) {
    try {
        ComputeAnalysis(input, record.Result);
        if (withRange)
            ComputeFerricIronRange(record);
        for (TResultSink* sink : sinks)
            sink->Put(record);
    } catch (ArithmeticError& e) {
        AddAnalysisPlace(e, input);
        throw;
    }
}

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

long RunAnalyses(TAnalysisSource& source, std::span<TResultSink* const> sinks) {
    long analyses = 0;
    try {
        SetUpOxideTable();
        for (TResultSink* sink : sinks)
            sink->Start();
        // One record for the whole run, so its storage is reused; each input is read into it.
        const bool withRange = SomeSinkWantsFerricIronRange(sinks);
        TAnalysisRecord record;
        bool more = source.ReadNext(record.Result.Input);
        const std::vector<std::string> otherColumns = source.OtherColumnNames();
        for (TResultSink* sink : sinks)
            sink->InputColumns(otherColumns);
        for (; more; more = source.ReadNext(record.Result.Input)) {
            PutToEverySink(record.Result.Input, record, withRange, sinks);
            ++analyses;
        }
        for (TResultSink* sink : sinks)
            sink->Finish();
    } catch (...) {
        for (TResultSink* sink : sinks)
            sink->Abandon();
        throw;
    }
    return analyses;
}

long RunOpenFiles(std::span<TResultSink* const> extraSinks, const TTableOptions& table) {
    TInFileClosed closed;
    const std::unique_ptr<TAnalysisSource> source = OpenSource(table);
    TReportSink report;
    std::vector<TResultSink*> sinks{&report};
    sinks.insert(sinks.end(), extraSinks.begin(), extraSinks.end());
    return RunAnalyses(*source, sinks);
}

long RunFileWithoutReport(const std::string& chosen, std::span<TResultSink* const> sinks,
                          const TTableOptions& table) {
    InName = chosen;
    OutName = MakeReportName(InName);
    InFile.Open(InName);
    TInFileClosed closed;
    RefuseUnreadableSpreadsheet(InName);
    const std::unique_ptr<TAnalysisSource> source = OpenSource(table);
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

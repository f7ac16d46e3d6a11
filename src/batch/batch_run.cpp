#include "batch/batch_run.h"

#include <algorithm>
#include <vector>

#include "batch/data_file_source.h"
#include "batch/report_name.h"
#include "batch/report_sink.h"
#include "batch/run_files.h"
#include "batch/table_source.h"
#include "batch/workbook_table_rows.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"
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
        while (source.ReadNext(record.Result.Input)) {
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

long RunDataFile(std::span<TResultSink* const> extraSinks) {
    TDataFileSource source;
    TReportSink report;
    std::vector<TResultSink*> sinks{&report};
    sinks.insert(sinks.end(), extraSinks.begin(), extraSinks.end());
    return RunAnalyses(source, sinks);
}

long RunOpenFiles(std::span<TResultSink* const> extraSinks, const TTableOptions& table) {
    if (const auto delimiters = TableDelimitersOf(InName))
        return RunTableFile(*delimiters, table, extraSinks);
    if (IsWorkbookName(InName))
        return RunWorkbookFile(table, extraSinks);
    return RunDataFile(extraSinks);
}

long RunFileWithoutReport(const std::string& chosen, std::span<TResultSink* const> sinks,
                          const TTableOptions& table) {
    InName = chosen;
    OutName = MakeReportName(InName);
    InFile.Open(InName);
    struct TInFileClosed {
        ~TInFileClosed() { InFile.Close(); }
    } closed;
    if (const auto delimiters = TableDelimitersOf(InName)) {
        TCsvRowReader rows(InFile, *delimiters);
        TTableSource source(rows, table.Columns);
        return RunAnalyses(source, sinks);
    }
    if (IsWorkbookName(InName)) {
        InFile.Close();
        TWorkbookRowReader rows(InName, table.Sheet);
        TTableSource source(rows, table.Columns);
        return RunAnalyses(source, sinks);
    }
    TDataFileSource source;
    return RunAnalyses(source, sinks);
}

long RunFile(const std::string& chosen, std::span<TResultSink* const> extraSinks,
             const TTableOptions& table) {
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
    return RunOpenFiles(extraSinks, table);
}

} // namespace zelk

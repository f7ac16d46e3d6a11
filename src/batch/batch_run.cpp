#include "batch/batch_run.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "batch/data_file_source.h"
#include "batch/output_names.h"
#include "batch/report_sink.h"
#include "batch/run_files.h"
#include "batch/table_source.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"
#include "tables/workbook_table_rows.h"
#include "thermo/compute_analysis.h"
#include "batch/envelopes_side_by_side.h"

namespace zelk {

namespace {

// An arithmetic fault belongs to the analysis whose computation, or whose writing, met it.
void AddAnalysisPlace(ArithmeticError& e, const TAnalysisInput& input) {
    if (e.Line == 0)
        e.Line = input.TitleLine;
    e.HasTitle = true;
    e.Title = input.Title;
}

// What of the ferric-iron range the run computes: as much as its most demanding sink reads.
struct TRangeWanted {
    bool Limits = false;
    bool Envelope = false;
};

TRangeWanted RangeWanted(std::span<TResultSink* const> sinks) {
    TRangeWanted wanted;
    for (const TResultSink* sink : sinks) {
        wanted.Envelope = wanted.Envelope || sink->WantsFerricIronEnvelope();
        wanted.Limits = wanted.Limits || wanted.Envelope || sink->WantsFerricIronRange();
    }
    return wanted;
}

void ComputeRecord(TAnalysisRecord& record, TRangeWanted wanted) {
    try {
        ComputeAnalysis(record.Result.Input, record.Result);
        if (wanted.Limits)
            ComputeFerricIronRange(record);
    } catch (ArithmeticError& e) {
        AddAnalysisPlace(e, record.Result.Input);
        throw;
    }
}

void PutToEverySink(const TAnalysisRecord& record, std::span<TResultSink* const> sinks) {
    try {
        for (TResultSink* sink : sinks)
            sink->Put(record);
    } catch (ArithmeticError& e) {
        AddAnalysisPlace(e, record.Result.Input);
        throw;
    }
}

// Analyses are read and computed a batch at a time when the envelope is wanted, so that the
// envelopes of a batch are searched side by side; otherwise one at a time. Either way every
// sink gets the analyses in the source's order, and a failure of reading or computing comes
// after the analyses before it have gone to every sink.
constexpr std::size_t EnvelopeBatch = 256;

long PutBatches(TAnalysisSource& source, std::span<TResultSink* const> sinks,
                TRangeWanted wanted) {
    // The records' storage is reused from batch to batch; each input is read into its record.
    std::vector<TAnalysisRecord> batch(wanted.Envelope ? EnvelopeBatch : 1);
    const unsigned threads = EnvelopeThreads();
    long analyses = 0;
    for (bool more = true; more;) {
        std::size_t read = 0;
        std::exception_ptr failure;
        try {
            while (read < batch.size() && (more = source.ReadNext(batch[read].Result.Input))) {
                ComputeRecord(batch[read], wanted);
                ++read;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        const std::span<TAnalysisRecord> computed(batch.data(), read);
        if (wanted.Envelope)
            ComputeEnvelopesSideBySide(computed, threads);
        for (const TAnalysisRecord& record : computed)
            PutToEverySink(record, sinks);
        analyses += long(read);
        if (failure)
            std::rethrow_exception(failure);
    }
    return analyses;
}

// The data file is the run's to close, as the data file's source closes it.
struct TInFileClosed {
    ~TInFileClosed() { InFile.Close(); }
};

// The data file was opened only to meet its failures where a data file's come; the workbook
// reader opens it on its own.
std::unique_ptr<TAnalysisSource> OpenSource(const TTableOptions& table) {
    if (const auto delimiters = TableDelimitersOf(InName))
        return std::make_unique<TTableSource>(std::make_unique<TCsvRowReader>(InFile, *delimiters),
                                              table.Columns);
    if (IsWorkbookName(InName)) {
        InFile.Close();
        return std::make_unique<TTableSource>(
            std::make_unique<TWorkbookRowReader>(InName, table.Sheet), table.Columns);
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
        analyses = PutBatches(source, sinks, RangeWanted(sinks));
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

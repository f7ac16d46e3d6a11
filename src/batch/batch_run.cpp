#include "batch/batch_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "batch/data_file_source.h"
#include "batch/envelopes_side_by_side.h"
#include "batch/output_names.h"
#include "batch/report_sink.h"
#include "batch/run_files.h"
#include "batch/table_source.h"
#include "core/error_texts.h"
#include "core/shown_text.h"
#include "core/zelk_error.h"
#include "tables/ods_table_rows.h"
#include "tables/workbook_table_rows.h"
#include "thermo/compute_analysis.h"
#include "uncertainty/compute_draws.h"
#include "uncertainty/worker_pool.h"

namespace zelk {

namespace {

// An arithmetic fault belongs to the analysis whose computation, or whose writing, met it.
void AddAnalysisPlace(ArithmeticError& e, const TAnalysisInput& input) {
    if (e.Line == 0)
        e.Line = input.TitleLine;
    e.HasTitle = true;
    e.Title = ShownText(input.Title);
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

// A source that gives a pressure gives it for each analysis; where it gives none, the run's
// holds.
bool ReadNext(TAnalysisSource& source, TAnalysisInput& input, const TPressureChoices& pressure) {
    input.Pressure.reset();
    if (!source.ReadNext(input))
        return false;
    if (!input.Pressure)
        input.Pressure = pressure.Pressure;
    input.Barometers = pressure.Barometers;
    return true;
}

// Analyses are read and computed a batch at a time when the envelope is wanted, so that the
// envelopes of a batch are searched side by side; otherwise one at a time. Either way every
// sink gets the analyses in the source's order, and a failure of reading or computing comes
// after the analyses before it have gone to every sink.
constexpr std::size_t EnvelopeBatch = 256;

bool Cancelled(const TRunProgress* progress) { return progress && progress->Cancelled(); }

// The analyses of a batch, each computed once more for its draws on every thread; the progress
// hears of each as its draws are done.
void ComputeDrawsSideBySide(std::span<TAnalysisRecord> records, long before,
                            const TUncertaintyOptions& uncertainty, TWorkerPool& pool,
                            std::vector<TDrawScratch>& scratch, TRunProgress* progress) {
    std::atomic<long> done{0};
    pool.ForEach(records.size(), [&](std::size_t k, int thread) {
        // A cancelled run stops before it puts another record, so the rest is not computed.
        if (Cancelled(progress))
            return;
        ComputeDraws(records[k], uncertainty, std::uint64_t(before) + k,
                     scratch[std::size_t(thread)]);
        if (progress)
            progress->Done(before + ++done);
    });
}

long PutBatches(TAnalysisSource& source, std::span<TResultSink* const> sinks,
                TRangeWanted wanted, const TPressureChoices& pressure,
                const TUncertaintyOptions& uncertainty, TRunProgress* progress) {
    const bool drawing = uncertainty.Active();
    // The draws' threads, only for a run that draws: enough analyses a batch that no thread
    // waits long for the last of them.
    std::optional<TWorkerPool> pool;
    if (drawing)
        pool.emplace(uncertainty.Threads);
    std::vector<TDrawScratch> scratch(pool ? std::size_t(pool->Threads()) : 0);
    std::size_t room = wanted.Envelope ? EnvelopeBatch : 1;
    if (pool)
        room = std::max(room, std::size_t(32 * pool->Threads()));
    // The records' storage is reused from batch to batch; each input is read into its record.
    std::vector<TAnalysisRecord> batch(room);
    const unsigned threads = EnvelopeThreads();
    long analyses = 0;
    bool announced = false;
    for (bool more = true; more;) {
        std::size_t read = 0;
        std::exception_ptr failure;
        try {
            while (read < batch.size()) {
                more = ReadNext(source, batch[read].Result.Input, pressure);
                // The first analysis read, the source knows its other columns.
                if (!announced) {
                    const std::vector<std::string> otherColumns = source.OtherColumnNames();
                    for (TResultSink* sink : sinks)
                        sink->InputColumns(otherColumns);
                    announced = true;
                }
                if (!more)
                    break;
                ComputeRecord(batch[read], wanted);
                ++read;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        const std::span<TAnalysisRecord> computed(batch.data(), read);
        if (wanted.Envelope)
            ComputeEnvelopesSideBySide(computed, threads);
        if (drawing)
            ComputeDrawsSideBySide(computed, analyses, uncertainty, *pool, scratch, progress);
        for (const TAnalysisRecord& record : computed) {
            if (Cancelled(progress))
                throw ZelkError(RunCancelledText);
            PutToEverySink(record, sinks);
            ++analyses;
            if (progress)
                progress->Done(analyses);
        }
        if (failure)
            std::rethrow_exception(failure);
    }
    return analyses;
}

// A file that another program writes while it is read gives analyses that are neither the old
// file's nor the new one's, and a row cut short can still read as numbers: its size and time of
// change must be the same when the run ends as when it began.
struct TFileStamp {
    off_t Size = 0;
    timespec Changed{};
    bool operator==(const TFileStamp& o) const {
        return Size == o.Size && Changed.tv_sec == o.Changed.tv_sec &&
               Changed.tv_nsec == o.Changed.tv_nsec;
    }
};

std::optional<TFileStamp> StampOf(const std::string& path) {
    struct stat s;
    if (::stat(path.c_str(), &s) != 0)
        return std::nullopt;
    return TFileStamp{s.st_size, s.st_mtim};
}

// The data file is the run's to close, as the data file's source closes it.
struct TInFileClosed {
    ~TInFileClosed() { InFile.Close(); }
};

// The workbook and spreadsheet readers read the data file from its descriptor: opening it again
// could meet another file, or wait for ever at a pipe whose writer is gone.
std::unique_ptr<TAnalysisSource> OpenSource(const TTableOptions& table) {
    if (const auto delimiters = TableDelimitersOf(InName))
        return std::make_unique<TTableSource>(std::make_unique<TCsvRowReader>(InFile, *delimiters),
                                              table.Columns, table.Skipped);
    if (IsWorkbookName(InName))
        return std::make_unique<TTableSource>(
            std::make_unique<TWorkbookRowReader>(InFile.Descriptor(), table.Sheet), table.Columns,
            table.Skipped);
    if (IsOdsName(InName))
        return std::make_unique<TTableSource>(
            std::make_unique<TOdsRowReader>(InFile.Descriptor(), table.Sheet), table.Columns,
            table.Skipped);
    return std::make_unique<TDataFileSource>();
}

// The run of the open data file into `sinks` (the report among them, or not), refused when the
// file changed while it was read. Running out of memory is one more failure of the run,
// reported as the others are.
long RunOpenSourceOrFail(std::span<TResultSink* const> sinks, const TTableOptions& table,
                         const TUncertaintyOptions& uncertainty, TRunProgress* progress) {
    TInFileClosed closed;
    const std::optional<TFileStamp> opened = StampOf(InName);
    const std::unique_ptr<TAnalysisSource> source = OpenSource(table);
    // A table's uncertainty columns are read only for a run that draws.
    if (auto* tableSource = dynamic_cast<TTableSource*>(source.get()))
        tableSource->ReadUncertainties(uncertainty.Active());
    const long analyses = RunAnalyses(*source, sinks, table.Pressures, uncertainty, progress);
    const std::optional<TFileStamp> ended = StampOf(InName);
    if (opened && ended && !(*opened == *ended))
        throw InOutError(DataFileChangedText);
    return analyses;
}

long RunOpenSource(std::span<TResultSink* const> sinks, const TTableOptions& table,
                   const TUncertaintyOptions& uncertainty = {}, TRunProgress* progress = nullptr) {
    try {
        return RunOpenSourceOrFail(sinks, table, uncertainty, progress);
    } catch (const std::bad_alloc&) {
        throw InOutError(OutOfMemoryText);
    }
}

} // namespace

long RunAnalyses(TAnalysisSource& source, std::span<TResultSink* const> sinks,
                 const TPressureChoices& pressure, const TUncertaintyOptions& uncertainty,
                 TRunProgress* progress) {
    long analyses = 0;
    try {
        SetUpOxideTable();
        for (TResultSink* sink : sinks)
            sink->Start();
        analyses = PutBatches(source, sinks, RangeWanted(sinks), pressure, uncertainty, progress);
        for (TResultSink* sink : sinks)
            sink->Finish();
    } catch (...) {
        for (TResultSink* sink : sinks)
            sink->Abandon();
        throw;
    }
    return analyses;
}

long RunOpenFiles(std::span<TResultSink* const> extraSinks, const TTableOptions& table,
                  const TUncertaintyOptions& uncertainty, TRunProgress* progress) {
    TReportSink report;
    std::vector<TResultSink*> sinks{&report};
    sinks.insert(sinks.end(), extraSinks.begin(), extraSinks.end());
    return RunOpenSource(sinks, table, uncertainty, progress);
}

void OpenOutputs(std::span<TResultSink* const> sinks) {
    for (std::size_t i = 0; i < sinks.size(); ++i) {
        try {
            sinks[i]->Open();
        } catch (...) {
            for (std::size_t j = 0; j <= i; ++j)
                sinks[j]->Abandon();
            throw;
        }
    }
}

namespace {

// The data file InName opened for a run into `sinks`: a spreadsheet that cannot be read is
// refused and every output opened before anything is touched; the file is closed on a failure.
void OpenForRun(std::span<TResultSink* const> sinks) {
    InFile.Open(InName);
    try {
        RefuseUnreadableSpreadsheet(InName, InFile.Descriptor());
        OpenOutputs(sinks);
    } catch (...) {
        InFile.Close();
        throw;
    }
}

} // namespace

long RunFileWithoutReport(const std::string& chosen, std::span<TResultSink* const> sinks,
                          const TTableOptions& table, const TUncertaintyOptions& uncertainty) {
    InName = chosen;
    OutName = MakeReportName(InName);
    OpenForRun(sinks);
    return RunOpenSource(sinks, table, uncertainty);
}

long RunFile(const std::string& chosen, std::span<TResultSink* const> extraSinks,
             const TTableOptions& table, const TUncertaintyOptions& uncertainty,
             TRunProgress* progress) {
    InName = chosen;
    OutName = MakeReportName(InName);
    if (ReportWouldReplaceDataFile(InName))
        throw InOutError(WouldReplaceDataFileText);
    OpenForRun(extraSinks);
    try {
        OutFile.Create(OutName);
    } catch (...) {
        for (TResultSink* sink : extraSinks)
            sink->Abandon();
        InFile.Close();
        throw;
    }
    return RunOpenFiles(extraSinks, table, uncertainty, progress);
}

} // namespace zelk

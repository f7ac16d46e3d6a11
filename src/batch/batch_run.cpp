#include "batch/batch_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "batch/data_file_source.h"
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

bool SomeSinkWantsFerricIronRange(std::span<TResultSink* const> sinks) {
    return std::any_of(sinks.begin(), sinks.end(),
                       [](const TResultSink* sink) { return sink->WantsFerricIronRange(); });
}

void ComputeRecord(const TAnalysisInput& input, TAnalysisRecord& record, bool withRange) {
    ComputeAnalysis(input, record.Result);
    if (withRange)
        ComputeFerricIronRange(record);
}

void PutRecord(const TAnalysisRecord& record, std::span<TResultSink* const> sinks) {
    try {
        for (TResultSink* sink : sinks)
            sink->Put(record);
    } catch (ArithmeticError& e) {
        AddAnalysisPlace(e, record.Result.Input);
        throw;
    }
}

void PutToEverySink(const TAnalysisInput& input, TAnalysisRecord& record, bool withRange,
                    std::span<TResultSink* const> sinks) {
    try {
        ComputeRecord(input, record, withRange);
    } catch (ArithmeticError& e) {
        AddAnalysisPlace(e, input);
        throw;
    }
    PutRecord(record, sinks);
}

bool Cancelled(const TRunProgress* progress) { return progress && progress->Cancelled(); }

void TellProgress(TRunProgress* progress, long analyses) {
    if (!progress)
        return;
    progress->Done(analyses);
    if (progress->Cancelled())
        throw ZelkError(RunCancelledText);
}

// Once the source has read what names its columns, before the first Put.
void TellInputColumns(const TAnalysisSource& source, std::span<TResultSink* const> sinks) {
    const std::vector<std::string> otherColumns = source.OtherColumnNames();
    for (TResultSink* sink : sinks)
        sink->InputColumns(otherColumns);
}

// A source that gives a pressure gives it for each analysis; where it gives none, the run's
// holds.
bool ReadAnalysis(TAnalysisSource& source, TAnalysisInput& input,
                  const TPressureChoices& pressure) {
    input.Pressure.reset();
    if (!source.ReadNext(input))
        return false;
    if (!input.Pressure)
        input.Pressure = pressure.Pressure;
    input.Barometers = pressure.Barometers;
    return true;
}

long RunOneByOne(TAnalysisSource& source, std::span<TResultSink* const> sinks, bool withRange,
                 const TPressureChoices& pressure, TRunProgress* progress) {
    long analyses = 0;
    // One record for the whole run, so its storage is reused; each input is read into it.
    TAnalysisRecord record;
    TAnalysisInput& input = record.Result.Input;
    bool more = ReadAnalysis(source, input, pressure);
    TellInputColumns(source, sinks);
    for (; more; more = ReadAnalysis(source, input, pressure)) {
        PutToEverySink(record.Result.Input, record, withRange, sinks);
        TellProgress(progress, ++analyses);
    }
    return analyses;
}

// The analyses of one batch, computed with their draws on every thread, and the arithmetic
// fault that each one's own computation met.
struct TDrawnBatch {
    std::vector<TAnalysisRecord> Records;
    std::vector<std::exception_ptr> Faults;
    std::size_t Size = 0;
};

// Reads up to the batch's room; a failure of reading comes back to be raised once the
// analyses before it have gone to the sinks.
std::exception_ptr ReadBatch(TAnalysisSource& source, const TPressureChoices& pressure,
                             TDrawnBatch& batch, bool& ended) {
    batch.Size = 0;
    ended = false;
    try {
        while (batch.Size < batch.Records.size()) {
            if (!ReadAnalysis(source, batch.Records[batch.Size].Result.Input, pressure)) {
                ended = true;
                break;
            }
            ++batch.Size;
        }
    } catch (...) {
        ended = true;
        return std::current_exception();
    }
    return nullptr;
}

long RunWithDraws(TAnalysisSource& source, std::span<TResultSink* const> sinks, bool withRange,
                  const TPressureChoices& pressure, const TUncertaintyOptions& uncertainty,
                  TRunProgress* progress) {
    TWorkerPool pool(uncertainty.Threads);
    std::vector<TDrawScratch> scratch(std::size_t(pool.Threads()));
    // Enough analyses a batch that no thread waits long for the last of them.
    const std::size_t room = std::size_t(32 * pool.Threads());
    TDrawnBatch batch{std::vector<TAnalysisRecord>(room), std::vector<std::exception_ptr>(room)};
    long analyses = 0;
    std::atomic<long> computed{0}; // of the batch, for a progress that moves within it
    for (bool ended = false, first = true; !ended; first = false) {
        const std::exception_ptr readFailure = ReadBatch(source, pressure, batch, ended);
        if (first) {
            if (readFailure && batch.Size == 0)
                std::rethrow_exception(readFailure);
            TellInputColumns(source, sinks);
        }
        computed = 0;
        pool.ForEach(batch.Size, [&](std::size_t k, int thread) {
            // A cancelled run stops before it puts another record, so the rest is not computed.
            if (Cancelled(progress))
                return;
            TAnalysisRecord& record = batch.Records[k];
            batch.Faults[k] = nullptr;
            try {
                ComputeRecord(record.Result.Input, record, withRange);
                ComputeDraws(record, uncertainty, std::uint64_t(analyses) + k,
                             scratch[std::size_t(thread)]);
                if (progress)
                    progress->Done(analyses + ++computed);
            } catch (const ArithmeticError&) {
                batch.Faults[k] = std::current_exception();
            }
        });
        for (std::size_t k = 0; k < batch.Size; ++k) {
            if (Cancelled(progress))
                throw ZelkError(RunCancelledText);
            if (batch.Faults[k]) {
                try {
                    std::rethrow_exception(batch.Faults[k]);
                } catch (ArithmeticError& e) {
                    AddAnalysisPlace(e, batch.Records[k].Result.Input);
                    throw;
                }
            }
            PutRecord(batch.Records[k], sinks);
            TellProgress(progress, ++analyses);
        }
        if (readFailure)
            std::rethrow_exception(readFailure);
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

// The run of the open data file into its report and the other outputs.
long RunOpenSource(std::span<TResultSink* const> extraSinks, const TTableOptions& table,
                   const TUncertaintyOptions& uncertainty, TRunProgress* progress) {
    TInFileClosed closed;
    const std::optional<TFileStamp> opened = StampOf(InName);
    const std::unique_ptr<TAnalysisSource> source = OpenSource(table);
    // A table's uncertainty columns are read only for a run that draws.
    if (auto* tableSource = dynamic_cast<TTableSource*>(source.get()))
        tableSource->ReadUncertainties(uncertainty.Active());
    TReportSink report;
    std::vector<TResultSink*> sinks{&report};
    sinks.insert(sinks.end(), extraSinks.begin(), extraSinks.end());
    const long analyses = RunAnalyses(*source, sinks, table.Pressures, uncertainty, progress);
    const std::optional<TFileStamp> ended = StampOf(InName);
    if (opened && ended && !(*opened == *ended))
        throw InOutError(DataFileChangedText);
    return analyses;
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
        const bool withRange = SomeSinkWantsFerricIronRange(sinks);
        analyses = uncertainty.Active()
                       ? RunWithDraws(source, sinks, withRange, pressure, uncertainty, progress)
                       : RunOneByOne(source, sinks, withRange, pressure, progress);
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
    // Running out of memory is one more failure of the run, reported as the others are.
    try {
        return RunOpenSource(extraSinks, table, uncertainty, progress);
    } catch (const std::bad_alloc&) {
        throw InOutError(OutOfMemoryText);
    }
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

long RunFile(const std::string& chosen, std::span<TResultSink* const> extraSinks,
             const TTableOptions& table, const TUncertaintyOptions& uncertainty,
             TRunProgress* progress) {
    InName = chosen;
    OutName = MakeReportName(InName);
    if (ReportWouldReplaceDataFile(InName))
        throw InOutError(WouldReplaceDataFileText);
    InFile.Open(InName);
    try {
        RefuseUnreadableSpreadsheet(InName, InFile.Descriptor());
        OpenOutputs(extraSinks);
    } catch (...) {
        InFile.Close();
        throw;
    }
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

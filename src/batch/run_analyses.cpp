#include "batch/run_analyses.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "batch/envelopes_side_by_side.h"
#include "core/error_texts.h"
#include "core/shown_text.h"
#include "core/zelk_error.h"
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

// What of the ferric-iron range and of the draws the run keeps: as much as its most demanding
// sink reads.
struct TRangeWanted {
    bool Limits = false;
    bool Envelope = false;
    bool Clouds = false;
};

TRangeWanted RangeWanted(std::span<TResultSink* const> sinks) {
    TRangeWanted wanted;
    for (const TResultSink* sink : sinks) {
        wanted.Envelope = wanted.Envelope || sink->WantsFerricIronEnvelope();
        wanted.Limits = wanted.Limits || wanted.Envelope || sink->WantsFerricIronRange();
        wanted.Clouds = wanted.Clouds || sink->WantsDrawClouds();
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

bool Cancelled(const TRunProgress* progress) {
    return progress && progress->Cancelled();
}

// The analyses of a batch, each computed once more for its draws on every thread; the progress
// hears of each as its draws are done.
void ComputeDrawsSideBySide(std::span<TAnalysisRecord> records, long before,
                            const TUncertaintyOptions& uncertainty, bool clouds, TWorkerPool& pool,
                            std::vector<TDrawScratch>& scratch, TRunProgress* progress) {
    std::atomic<long> done{0};
    pool.ForEach(records.size(), [&](std::size_t k, int thread) {
        // A cancelled run stops before it puts another record, so the rest is not computed.
        if (Cancelled(progress))
            return;
        ComputeDraws(records[k], uncertainty, std::uint64_t(before) + k,
                     scratch[std::size_t(thread)], clouds);
        if (progress)
            progress->Done(before + ++done);
    });
}

long PutBatches(TAnalysisSource& source, std::span<TResultSink* const> sinks, TRangeWanted wanted,
                const TPressureChoices& pressure, const TUncertaintyOptions& uncertainty,
                TRunProgress* progress) {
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
            ComputeDrawsSideBySide(computed, analyses, uncertainty, wanted.Clouds, *pool, scratch,
                                   progress);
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

} // namespace zelk

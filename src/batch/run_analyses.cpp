#include "batch/run_analyses.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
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
// envelopes of a batch are searched side by side, or when the run draws; otherwise one at a
// time. Either way every sink gets the analyses in the source's order, and a failure of reading
// or computing comes after the analyses before it have gone to every sink.
constexpr std::size_t EnvelopeBatch = 256;

bool Cancelled(const TRunProgress* progress) {
    return progress && progress->Cancelled();
}

// A batch of analyses as the run reads, draws and puts it. Its records' storage is reused from
// batch to batch; each input is read into its record.
struct TBatch {
    std::vector<TAnalysisRecord> Records;
    std::size_t Read = 0;
    long Before = 0;            // the analyses of the run before its first
    bool More = true;           // whether the source may have analyses after it
    std::exception_ptr Failure; // what reading or computing the analysis after its last met
    std::atomic<long> Drawn{0}; // the analyses whose draws are done
    std::function<void(std::size_t, int)> Draws; // the job of its draws, while the pool has it

    std::span<TAnalysisRecord> Computed() { return {Records.data(), Read}; }
};

// The run's batches. When it draws, the draws of one batch are computed on the pool while the
// run's own thread reads the next and puts the last to the sinks, then shares in what is left
// of the draws: the reading, the computing of the analyses themselves and the writing, which
// are one thread's, keep the other threads waiting only for the last draws of a batch.
class TBatches {
public:
    TBatches(TAnalysisSource& source, std::span<TResultSink* const> sinks, TRangeWanted wanted,
             const TPressureChoices& pressure, const TUncertaintyOptions& uncertainty,
             TRunProgress* progress)
        : Source(source), Sinks(sinks), Wanted(wanted), Pressure(pressure),
          Uncertainty(uncertainty), Progress(progress),
          Scratch(uncertainty.Active() ? std::size_t(ThreadsFor(uncertainty.Threads)) : 0) {
        if (uncertainty.Active())
            Pool.emplace(uncertainty.Threads);
        // Enough analyses a batch that the threads wait little for the last of them: half an
        // analysis each at the end of a batch of 64 each.
        std::size_t room = wanted.Envelope ? EnvelopeBatch : 1;
        if (Pool)
            room = std::max(room, std::size_t(64 * Pool->Threads()));
        for (TBatch& batch : Batches)
            batch.Records.resize(room);
    }

    long Run() {
        TBatch* now = &Batches[0];
        TBatch* next = &Batches[1];
        Read(*now, 0);
        try {
            StartDraws(*now);
            // Without draws there is nothing to do meanwhile: the next batch is read once this
            // one is put.
            const bool ahead = Pool.has_value();
            for (;;) {
                const bool last = now->Failure || !now->More;
                if (ahead && !last)
                    Read(*next, now->Before + long(now->Read));
                FinishDraws();
                if (ahead && !last)
                    StartDraws(*next);
                Put(*now);
                if (now->Failure)
                    std::rethrow_exception(now->Failure);
                if (last)
                    return Analyses;
                if (!ahead)
                    Read(*next, now->Before + long(now->Read));
                std::swap(now, next);
            }
        } catch (...) {
            if (Pool)
                Pool->FinishQuietly(); // the job's records and its work are about to go
            throw;
        }
    }

private:
    void Read(TBatch& batch, long before) {
        batch.Read = 0;
        batch.Before = before;
        batch.Failure = nullptr;
        try {
            while (batch.Read < batch.Records.size()) {
                TAnalysisRecord& record = batch.Records[batch.Read];
                batch.More = ReadNext(Source, record.Result.Input, Pressure);
                // The first analysis read, the source knows its other columns.
                if (!Announced) {
                    const std::vector<std::string> otherColumns = Source.OtherColumnNames();
                    for (TResultSink* sink : Sinks)
                        sink->InputColumns(otherColumns);
                    Announced = true;
                }
                if (!batch.More)
                    break;
                ComputeRecord(record, Wanted);
                ++batch.Read;
            }
        } catch (...) {
            batch.Failure = std::current_exception();
        }
        if (Wanted.Envelope)
            ComputeEnvelopesSideBySide(batch.Computed(), EnvelopeThreads());
    }

    // Each analysis of the batch computed once more for each draw, on every thread; the progress
    // hears of each as its draws are done.
    void StartDraws(TBatch& batch) {
        if (!Pool)
            return;
        batch.Drawn = 0;
        batch.Draws = [this, &batch](std::size_t k, int thread) {
            // A cancelled run stops before it puts another record, so the rest is not computed.
            if (Cancelled(Progress))
                return;
            ComputeDraws(batch.Records[k], Uncertainty, std::uint64_t(batch.Before) + k,
                         Scratch[std::size_t(thread)], Wanted.Clouds);
            if (Progress)
                Progress->Done(batch.Before + ++batch.Drawn);
        };
        Pool->Start(batch.Read, batch.Draws);
    }

    void FinishDraws() {
        if (Pool && Pool->Started())
            Pool->Finish();
    }

    void Put(TBatch& batch) {
        for (const TAnalysisRecord& record : batch.Computed()) {
            if (Cancelled(Progress))
                throw ZelkError(RunCancelledText);
            PutToEverySink(record, Sinks);
            ++Analyses;
            if (Progress)
                Progress->Done(Analyses);
        }
    }

    TAnalysisSource& Source;
    std::span<TResultSink* const> Sinks;
    const TRangeWanted Wanted;
    const TPressureChoices& Pressure;
    const TUncertaintyOptions& Uncertainty;
    TRunProgress* const Progress;
    std::vector<TDrawScratch> Scratch; // by thread of the pool
    std::array<TBatch, 2> Batches;
    bool Announced = false;
    long Analyses = 0;
    // The draws' threads, only for a run that draws; the first to go, with no job left.
    std::optional<TWorkerPool> Pool;
};

} // namespace

long RunAnalyses(TAnalysisSource& source, std::span<TResultSink* const> sinks,
                 const TPressureChoices& pressure, const TUncertaintyOptions& uncertainty,
                 TRunProgress* progress) {
    long analyses = 0;
    try {
        SetUpOxideTable();
        for (TResultSink* sink : sinks)
            sink->Start();
        analyses =
            TBatches(source, sinks, RangeWanted(sinks), pressure, uncertainty, progress).Run();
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

#include "batch/run_analyses.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/shown_text.h"
#include "core/zelk_error.h"
#include "thermo/compute_analysis.h"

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

long RunAnalyses(TAnalysisSource& source, std::span<TResultSink* const> sinks,
                 const TPressureChoices& pressure) {
    long analyses = 0;
    try {
        SetUpOxideTable();
        for (TResultSink* sink : sinks)
            sink->Start();
        // One record for the whole run, so its storage is reused; each input is read into it.
        const bool withRange = SomeSinkWantsFerricIronRange(sinks);
        TAnalysisRecord record;
        TAnalysisInput& input = record.Result.Input;
        // A source that gives a pressure gives it for each analysis; where it gives none, the
        // run's holds.
        const auto readNext = [&source, &input, &pressure] {
            input.Pressure.reset();
            if (!source.ReadNext(input))
                return false;
            if (!input.Pressure)
                input.Pressure = pressure.Pressure;
            input.Barometers = pressure.Barometers;
            return true;
        };
        bool more = readNext();
        const std::vector<std::string> otherColumns = source.OtherColumnNames();
        for (TResultSink* sink : sinks)
            sink->InputColumns(otherColumns);
        for (; more; more = readNext()) {
            PutToEverySink(input, record, withRange, sinks);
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

} // namespace zelk

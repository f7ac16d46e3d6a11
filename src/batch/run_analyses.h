// The run of analyses from one source to its sinks, whatever the source and the sinks.
#pragma once

#include <span>

#include "batch/analysis_source.h"
#include "batch/result_sink.h"
#include "batch/run_progress.h"
#include "thermo/pressures.h"
#include "uncertainty/uncertainty_options.h"

namespace zelk {

/// The run: sets up the oxide table, starts every sink, then for each analysis of `source`
/// computes it (ComputeAnalysis, and its ferric-iron range when some sink wants it) and puts
/// the record to every sink in their order, and finishes every sink. Returns the number of
/// analyses. On a failure every sink is abandoned and the failure raised: a failure of reading
/// with its place in the source, an arithmetic fault of computing or writing an analysis with
/// its title and title line, and a failure of an output as it is, without a place. An analysis
/// whose source gives no pressure is computed at `pressure.Pressure`, and every analysis with
/// the barometers `pressure.Barometers`.
///
/// When `uncertainty` draws, every analysis's draws are computed with it (ComputeDraws) into its
/// record: a batch of analyses is read, computed on `uncertainty.Threads` threads, and put to
/// the sinks in its order, so the sinks see what the one-by-one run gives them. `progress`,
/// when given, hears of the analyses done and can cancel the run between analyses.
long RunAnalyses(TAnalysisSource& source, std::span<TResultSink* const> sinks,
                 const TPressureChoices& pressure = {}, const TUncertaintyOptions& uncertainty = {},
                 TRunProgress* progress = nullptr);

} // namespace zelk

// The ferric-iron envelopes of many analyses computed on a few threads at once: the search
// costs some fifteen computations an analysis, and the analyses do not depend on each other.
#pragma once

#include <span>

#include "thermo/analysis_record.h"

namespace zelk {

/// ComputeFerricIronEnvelope of every record (its result and limits computed), with the
/// run's temperatures (ResultTemperatures), shared out among up to `threads` threads, each
/// computing in its own analysis record. The oxide table must be set up. Each record gets the
/// envelope it would get alone.
void ComputeEnvelopesSideBySide(std::span<TAnalysisRecord> records, unsigned threads);

/// The threads a run uses for them: a few, as the machine has cores.
unsigned EnvelopeThreads();

} // namespace zelk

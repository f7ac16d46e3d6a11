// An analysis's record as the T-P diagram draws it.
#pragma once

#include "results/tp_diagram.h"
#include "thermo/analysis_record.h"

namespace zelk {

/// The lines of both thermometers at the chosen F (none for a flagged one) and their bands:
/// the envelope of the ferric-iron range (where the record has one at every pressure).
TTpAnalysis TpAnalysisOf(const TAnalysisRecord& record);

} // namespace zelk

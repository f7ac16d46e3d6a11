// An analysis's record as the T-P diagram draws it.
#pragma once

#include "results/tp_diagram.h"
#include "thermo/analysis_record.h"

namespace zelk {

/// The lines of both thermometers at the chosen F (none for a flagged one) and their bands
/// between Fe3min and Fe3max (where the thermometer stands at both limits).
TTpAnalysis TpAnalysisOf(const TAnalysisRecord& record);

} // namespace zelk

// Where a run's analyses come from: the data file reader, and table readers beside it.
#pragma once

#include <string>
#include <vector>

#include "thermo/analysis_values.h"

namespace zelk {

/// Analyses one at a time, in the order of the source.
class TAnalysisSource {
public:
    virtual ~TAnalysisSource() = default;

    /// Reads the next analysis into `input`; false at the end of the analyses, `input` then
    /// unspecified. A failure of reading is raised as a ZelkError with its place in the source.
    virtual bool ReadNext(TAnalysisInput& input) = 0;

    /// The names of the columns whose texts every input's OtherCells carries, once ReadNext
    /// has been called; none for a source without other columns.
    virtual std::vector<std::string> OtherColumnNames() const { return {}; }
};

} // namespace zelk

// The data file as a source of analyses.
#pragma once

#include "batch/analysis_source.h"

namespace zelk {

/// Reads the analyses of InFile, which must be open: the oxide header first, then one analysis
/// at a time through ReadOxideHeader and ReadAnalysis, to the end marker or to the end of the
/// data where a title would begin. InFile is closed when the source goes.
class TDataFileSource : public TAnalysisSource {
public:
    /// Sets EndReached and HeaderPending for a run from the start of InFile.
    TDataFileSource();
    ~TDataFileSource() override;
    TDataFileSource(const TDataFileSource&) = delete;
    TDataFileSource& operator=(const TDataFileSource&) = delete;

    /// Raises "Unexpected end of data file" with the analysis's title and line when the data
    /// ends inside an analysis; every failure of reading carries its data-file line.
    bool ReadNext(TAnalysisInput& input) override;
};

} // namespace zelk

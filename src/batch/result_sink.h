// Where a run's results go: the report writer, and tables and windows beside it.
#pragma once

#include <string>
#include <vector>

#include "thermo/analysis_record.h"

namespace zelk {

/// An output of a run. The run calls Start, then Put once per analysis in the order of the
/// source, then Finish; after a failure anywhere it calls Abandon instead of what remains.
class TResultSink {
public:
    virtual ~TResultSink() = default;

    /// Whether this output reads the ferric-iron range of the records. The run computes the
    /// range only when some output wants it, since it costs two more computations an analysis.
    virtual bool WantsFerricIronRange() const { return false; }
    /// Whether it reads the envelope of the range too (the range comes with it): the lowest and
    /// highest of each temperature over the whole range, which costs a search an analysis.
    virtual bool WantsFerricIronEnvelope() const { return false; }
    /// Whether it reads the P-T points of the draws (TDrawSummary::Clouds), when the run draws:
    /// kept only for an output that draws them, since they cost memory an analysis.
    virtual bool WantsDrawClouds() const { return false; }
    /// Before the report file is created, so that an output that cannot be made fails the run
    /// before anything is touched: opens the output's file without emptying it (an Abandon
    /// before Start then leaves it as it was, and removes one that Open made).
    virtual void Open() {}
    /// Before the first analysis is read. InName and OutName name the run's files.
    virtual void Start() {}
    /// After Start, once the source has read what names its columns, before the first Put: the
    /// names of the input's other columns, which each record's Input.OtherCells follows. A run
    /// always calls it; an output that is handed records without a run may not be.
    virtual void InputColumns(const std::vector<std::string>& /*names*/) {}
    /// One computed analysis: its result, and its range and envelope when some output wants
    /// them (otherwise AtFe3Min, AtFe3Max and Envelope are empty). An ArithmeticError raised here
    /// is given the analysis's place.
    virtual void Put(const TAnalysisRecord& record) = 0;
    /// The run ended normally: completes and closes the output; may raise.
    virtual void Finish() = 0;
    /// The run failed: closes the output keeping what was written; never raises. Also called
    /// after Finish, or before Start, when another output failed.
    virtual void Abandon() noexcept = 0;
};

} // namespace zelk

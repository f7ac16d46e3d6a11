// What the results table's writers (CSV, workbook) have in common, so that a run's table holds
// one writer whichever format it writes.
#pragma once

#include "report/results_row.h"

namespace zelk {

class TResultsTableWriter {
public:
    virtual ~TResultsTableWriter() = default;

    /// Writes the row of one analysis below the ones before.
    virtual void WriteRow(const TResultsRow& row) = 0;
    /// Completes the table in its file; may raise the system's errors of writing.
    virtual void Close() = 0;
    /// Stops after a failure elsewhere, keeping what the format can keep; never raises.
    virtual void Abandon() noexcept = 0;
};

} // namespace zelk

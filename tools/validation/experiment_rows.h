// The rows of the experiments table on their way to the table source: the analyses go on as a
// run reads them, and each row's own conditions are kept beside them, by the row's line.
#pragma once

#include <map>
#include <string>

#include "tables/table_columns.h"
#include "tables/table_rows.h"

namespace zelk::validation {

/// What an experiment's row says of itself, apart from the analysis.
struct TExperimentConditions {
    double TC = 0;    // the experiment's temperature, degrees C
    double PKbar = 0; // and its pressure
    std::string Study;
    std::string Run;
};

class TExperimentRows : public TTableRowReader {
public:
    explicit TExperimentRows(TTableRowReader& rows) : Rows(rows) {}

    /// Hands on every row of `rows` unchanged. The header (the first row that is not empty)
    /// finds the columns T_C, P_kbar, citation and experiment_long, and is matched as the run
    /// matches it; every later row that is not empty has its conditions kept. Raises, at the
    /// header's line, `No column "T_C"` for a column that is not there, and, at a row's line,
    /// the cell rules' failures of a condition with the column's name.
    bool NextRow(TTableRow& row) override;
    bool DecimalComma() const override { return Rows.DecimalComma(); }

    /// The conditions of the row that starts at `line`; raises when no row does.
    const TExperimentConditions& ConditionsAt(long line) const;
    /// The columns that the run reads the analyses from.
    const TTableColumns& AnalysisColumns() const { return Columns; }
    /// The header row as read.
    const TTableRow& Header() const { return HeaderRow; }

private:
    void FindColumns(const TTableRow& header);
    void KeepConditions(const TTableRow& row);

    TTableRowReader& Rows;
    bool HeaderSeen = false;
    TTableRow HeaderRow;
    TTableColumns Columns;
    int TColumn = 0, PColumn = 0, StudyColumn = 0, RunColumn = 0;
    std::map<long, TExperimentConditions> ByLine;
};

} // namespace zelk::validation

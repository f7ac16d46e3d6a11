// The experiments of the validation table, each analysis computed as a run computes it and
// paired with the experiment's own conditions.
#pragma once

#include <string>
#include <vector>

#include "experiment_rows.h"
#include "tables/table_rows.h"
#include "thermo/analysis_values.h"

namespace zelk::validation {

struct TExperiment {
    TAnalysisResult Result;
    TExperimentConditions Conditions;
};

struct TExperimentsTable {
    std::vector<TExperiment> Experiments;
    /// The header row, and the columns that the analyses were read from.
    TTableRow Header;
    TTableColumns Columns;
};

/// Reads the table `path` as a run reads a .csv or .tsv file (TCsvRowReader into TTableSource,
/// the columns matched by their names), computes every analysis through RunAnalyses and pairs
/// each result with the conditions of its row. Writes no file. Raises the run's failures.
TExperimentsTable RunExperiments(const std::string& path);

} // namespace zelk::validation

// A run's results as whole columns, one vector per column of the results table, for the Python
// module to hand to numpy without going cell by cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/result_sink.h"
#include "report/results_columns.h"
#include "report/results_row.h"
#include "thermo/barometers.h"

namespace zelk {

/// One column's values, in the vector of its kind (TableColumns(true)[i].Kind); the others stay
/// empty.
struct TResultArray {
    std::vector<double> Numbers;     // NaN where the cell is empty
    std::vector<std::uint8_t> Flags; // 0 or 1
    std::vector<std::string> Texts;  // UTF-8 (Utf8FromTitle); empty where the cell is
};

/// By the columns of TableColumns with the draws.
using TResultArrays = std::vector<TResultArray>;

/// The input's other columns (a table's columns that no field took), as their texts.
struct TInputArrays {
    std::vector<std::string> Names;              // as the source names them (OtherColumnNames)
    std::vector<std::vector<std::string>> Texts; // by column; UTF-8 (Utf8FromTitle)
};

/// Keeps every record of a run as a row of each column, with its ferric-iron range and its
/// envelope, and the input's other columns after them.
class TResultArraysSink : public TResultSink {
public:
    /// The columns a results table of a run with the barometers `barometers` has, and the
    /// draws' columns after them when the run draws.
    explicit TResultArraysSink(const TBarometerSet& barometers = DefaultBarometers,
                               bool withDraws = false);

    bool WantsFerricIronRange() const override { return true; }
    bool WantsFerricIronEnvelope() const override { return true; }
    void Start() override;
    void InputColumns(const std::vector<std::string>& names) override;
    /// The cells of FillResultsRow, each into its column.
    void Put(const TAnalysisRecord& record) override;
    void Finish() override {}
    void Abandon() noexcept override {}

    /// The columns of the analyses put so far; only those of Written() are filled.
    TResultArrays& Columns() { return Arrays; }
    /// The places in TableColumns (with the draws) of the columns kept, in their order.
    const std::vector<int>& Written() const { return ColumnsWritten; }
    TInputArrays& InputColumns() { return Inputs; }

private:
    std::vector<int> ColumnsWritten;
    TResultArrays Arrays;
    TInputArrays Inputs;
    TResultsRow Row;
};

} // namespace zelk

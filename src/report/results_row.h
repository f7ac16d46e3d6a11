// One row of the results table as cells, for every writer of the table to format in its own way.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/results_columns.h"
#include "report/uncertainty_columns.h"
#include "thermo/analysis_record.h"

namespace zelk {

struct TResultCell {
    enum class TKind : std::uint8_t { Empty, Number, Boolean, Text };
    TKind Kind = TKind::Empty;
    bool Boolean = false;
    double Number = 0;
    std::string_view Text; // bytes as they are, kept alive by whoever filled the row
};

/// The cells of one analysis, by column. A text cell may point into WarningsText, so a row is
/// filled in place and never copied; so may the barometers' warnings into PTWarningsText.
struct TResultsRow {
    /// By the columns of TableColumns with the draws: the draws' cells empty for a record
    /// without them.
    std::vector<TResultCell> Cells = std::vector<TResultCell>(TableColumns(true).size());
    /// After the results, the texts of the input's other columns (TAnalysisInput::OtherCells).
    std::vector<std::string_view> Others;
    std::string WarningsText;
    std::string PTWarningsText;

    TResultsRow() = default;
    TResultsRow(const TResultsRow&) = delete;
    TResultsRow& operator=(const TResultsRow&) = delete;
};

inline TResultCell NumberCell(double value) {
    TResultCell c;
    c.Kind = TResultCell::TKind::Number;
    c.Number = value;
    return c;
}

inline TResultCell BooleanCell(bool value) {
    TResultCell c;
    c.Kind = TResultCell::TKind::Boolean;
    c.Boolean = value;
    return c;
}

inline TResultCell TextCell(std::string_view text) {
    TResultCell c;
    c.Kind = TResultCell::TKind::Text;
    c.Text = text;
    return c;
}

/// The cells of `record` by ResultColumns: the title, the wt% and cations of the chosen F,
/// X(ab), the warnings separated by one blank, both validity flags, the temperatures of each
/// thermometer that is not flagged, F when the estimate ran, Fe3+ and the temperatures at each
/// limit of the range that has a result; the pressure given and both thermometers at it, and
/// of the input's chosen barometers their warnings, pressures and temperatures; and each
/// temperature's envelope where the record has one; then, when the record has draws, their
/// cells (UncertaintyColumns). Every other cell is empty. Others are the
/// input's other cells. The title and Others point into `record`, which must outlive the row's
/// use.
void FillResultsRow(const TAnalysisRecord& record, TResultsRow& row);

/// Of the cells FillResultsRow fills, those of PropagatedColumns only (the temperatures and
/// pressures of the chosen F), for each Monte Carlo draw: the row's other cells stay as they
/// were.
void FillPropagatedCells(const TAnalysisRecord& record, TResultsRow& row);

} // namespace zelk

/*
 * Passes table rows through from an inner reader to whoever pulls them, and on the way records
 * each data row's temperature, pressure, study and run. The first non-empty row fixes the column
 * positions, which later rows are read by. Records are keyed by line number, so a lookup succeeds
 * only after that row has been pulled through.
 */
#include "experiment_rows.h"

#include <algorithm>

#include "core/zelk_error.h"
#include "tables/table_cells.h"

namespace zelk::validation {

namespace {

constexpr const char* TColumnName = "T_C";
constexpr const char* PColumnName = "P_kbar";
constexpr const char* StudyColumnName = "citation";
constexpr const char* RunColumnName = "experiment_long";

bool IsEmptyRow(const TTableRow& row) {
    return std::all_of(row.Cells.begin(), row.Cells.end(), IsEmptyCell);
}

// Gives the zero-based index of the first cell whose text matches exactly, so with duplicate names
// the leftmost wins.
int ColumnNamed(const TTableRow& header, const std::string& name) {
    for (std::size_t i = 0; i < header.Cells.size(); ++i)
        if (header.Cells[i].Text == name)
            return static_cast<int>(i);
    InOutError error("No column \"" + name + "\"");
    error.Line = header.Line;
    throw error;
}

} // namespace

bool TExperimentRows::NextRow(TTableRow& row) {
    if (!Rows.NextRow(row))
        return false;
    if (IsEmptyRow(row))
        return true;
    if (!HeaderSeen)
        FindColumns(row);
    else
        KeepConditions(row);
    return true;
}

void TExperimentRows::FindColumns(const TTableRow& header) {
    HeaderSeen = true;
    HeaderRow = header;
    Columns = MatchTableColumns(header, {});
    TColumn = ColumnNamed(header, TColumnName);
    PColumn = ColumnNamed(header, PColumnName);
    StudyColumn = ColumnNamed(header, StudyColumnName);
    RunColumn = ColumnNamed(header, RunColumnName);
}

// A short row is left to the table source, which refuses it with its own text.
void TExperimentRows::KeepConditions(const TTableRow& row) {
    // The column indexes all lie below the header's cell count, so this check also keeps the
    // indexing below in range. With 12 header cells, a row of 11 gets no record.
    if (row.Cells.size() < HeaderRow.Cells.size())
        return;
    TExperimentConditions& conditions = ByLine[row.Line];
    // Follows the cell being read, so that the handler names the right column when a conversion
    // throws.
    int column = TColumn;
    try {
        // The conditions are required numbers, read by the cell rules as X(ab) is.
        conditions.TC = XAbCellValue(row.Cells[column], Rows.DecimalComma());
        column = PColumn;
        conditions.PKbar = XAbCellValue(row.Cells[column], Rows.DecimalComma());
    } catch (ZelkError& e) {
        e.Line = row.Line;
        e.HasColumn = true;
        e.Column = HeaderRow.Cells[column].Text;
        throw;
    }
    conditions.Study = row.Cells[StudyColumn].Text;
    conditions.Run = row.Cells[RunColumn].Text;
}

const TExperimentConditions& TExperimentRows::ConditionsAt(long line) const {
    const auto found = ByLine.find(line);
    if (found == ByLine.end())
        throw ZelkError("No experiment's row at line " + std::to_string(line));
    return found->second;
}

} // namespace zelk::validation

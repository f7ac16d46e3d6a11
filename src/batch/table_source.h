// A table as a source of analyses: its header matched once, then one analysis per row.
#pragma once

#include <memory>

#include "batch/analysis_source.h"
#include "tables/table_columns.h"
#include "tables/table_rows.h"

namespace zelk {

class TTableSource : public TAnalysisSource {
public:
    /// Reads the rows of `rows`; `choices` pick columns by name over the matching rules.
    TTableSource(TTableRowReader& rows, TColumnChoices choices);
    /// The same, over rows that the source keeps for its life.
    TTableSource(std::unique_ptr<TTableRowReader> rows, TColumnChoices choices);

    /// The first row that is not empty is the header (MatchTableColumns, raising its refusals
    /// before any analysis is read); every later row that is not empty is an analysis: the
    /// oxides (Fe2O3 0 without a column) and X(ab) by the cell rules, the title from its column
    /// or "row N" by the row's number. A failure of a cell carries the row's line (or the cell's
    /// place, for a workbook) and the column's name; a row with fewer cells than the header
    /// raises "Row has fewer cells than the header" at its line. A refusal of the header is
    /// placed at its line, or at its first cell that holds anything.
    bool ReadNext(TAnalysisInput& input) override;

private:
    void ReadHeader();
    void ReadRow(TAnalysisInput& input);
    /// Whether `row` holds nothing but empty cells.
    static bool IsEmptyRow(const TTableRow& row);

    std::unique_ptr<TTableRowReader> OwnRows;
    TTableRowReader& Rows;
    TColumnChoices Choices;
    bool HeaderRead = false;
    TTableRow Header;
    TTableColumns Columns;
    TTableRow Row;
};

} // namespace zelk

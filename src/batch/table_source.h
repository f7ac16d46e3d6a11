// A table as a source of analyses: its header matched once, then one analysis per row.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "batch/analysis_source.h"
#include "tables/table_columns.h"
#include "tables/table_files.h"
#include "tables/table_rows.h"

namespace zelk {

class TTableSource : public TAnalysisSource {
public:
    /// Reads the rows of `rows`; `choices` pick columns by name over the matching rules, and
    /// `skipped`, unless null, is kept told of the rows passed over.
    TTableSource(TTableRowReader& rows, TColumnChoices choices, TSkippedRows* skipped = nullptr);
    /// The same, over rows that the source keeps for its life.
    TTableSource(std::unique_ptr<TTableRowReader> rows, TColumnChoices choices,
                 TSkippedRows* skipped = nullptr);

    /// The header is the first row, among the first HeaderSearchRows rows that are not empty,
    /// in which every field a header must have finds a column (IsHeaderRow); the rows above it
    /// are passed over. It is matched once (MatchTableColumns, raising its refusals before any
    /// analysis is read); when no row qualifies, the row that finds most fields is refused,
    /// with its row named when rows stand above it. Every later row that holds any oxide or
    /// X(ab) cell is an analysis: the oxides (Fe2O3 0 without a column) and X(ab) by the cell
    /// rules, the title from its column or "row N" by the row's number, the pressure in kbar from
    /// its column when the cell is not empty; rows without them are
    /// passed over, counted in Skipped when they hold anything. A failure of a cell carries the
    /// row's line (or the cell's place, for a workbook) and the column's name, X(ab) outside 0
    /// to 1 among them; a row with fewer cells than the header raises "Row has fewer cells than
    /// the header" at its line, and one with a cell that holds anything beyond the header's last
    /// column "Row has more cells than the header" at its line (a workbook's at that cell). A
    /// refusal of the header is a TableHeaderError placed at its
    /// line, or at its first cell that holds anything, with the workbook's sheets.
    bool ReadNext(TAnalysisInput& input) override;
    /// Whether each row's uncertainty cells are read into the input's Sigma, for a run that
    /// draws; a run that does not leaves them unread, whatever they hold.
    void ReadUncertainties(bool read) { WithSigmas = read; }

    /// The header's names of the columns that no field took, in the header's order, a name
    /// that a results column has (or an earlier one of them) written "input:" and the name.
    std::vector<std::string> OtherColumnNames() const override { return OtherNames; }

    /// The columns matched, once the first analysis is asked for.
    const TTableColumns& Columns() const { return Matched; }
    /// The header row's cells, once the first analysis is asked for.
    const TTableRow& HeaderRow() const { return Header; }
    /// The rows passed over so far.
    const TSkippedRows& Skipped() const { return SkippedRows; }

private:
    void ReadHeader();
    void FindOtherColumns();
    [[noreturn]] void RefuseHeader(ZelkError& e, const TTableRow& header, bool below);
    void ReadRow(TAnalysisInput& input);
    void ReadSigmas(TAnalysisInput& input, bool decimalComma) const;
    void CheckRowLength() const;
    /// Whether `row` holds nothing but empty cells.
    static bool IsEmptyRow(const TTableRow& row);
    /// Whether every oxide and X(ab) cell of `row` is empty.
    bool HoldsNoValues(const TTableRow& row) const;

    std::unique_ptr<TTableRowReader> OwnRows;
    TTableRowReader& Rows;
    TColumnChoices Choices;
    bool HeaderRead = false;
    TTableRow Header;
    TTableColumns Matched;
    TTableRow Row;
    TSkippedRows SkippedRows;
    bool WithSigmas = false;
    /// The columns no field took, and their names as the results carry them.
    std::vector<int> Others;
    std::vector<std::string> OtherNames;
    TSkippedRows* Told;
};

} // namespace zelk

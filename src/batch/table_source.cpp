#include "batch/table_source.h"

#include <algorithm>
#include <utility>

#include "tables/table_cells.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"

namespace zelk {

TTableSource::TTableSource(TTableRowReader& rows, TColumnChoices choices)
    : Rows(rows), Choices(std::move(choices)) {}

TTableSource::TTableSource(std::unique_ptr<TTableRowReader> rows, TColumnChoices choices)
    : OwnRows(std::move(rows)), Rows(*OwnRows), Choices(std::move(choices)) {}

bool TTableSource::IsEmptyRow(const TTableRow& row) {
    return std::all_of(row.Cells.begin(), row.Cells.end(), IsEmptyCell);
}

// A table without a header row is refused as one whose header names no column.
void TTableSource::ReadHeader() {
    HeaderRead = true;
    while (Rows.NextRow(Header))
        if (!IsEmptyRow(Header))
            break;
    if (IsEmptyRow(Header))
        Header = TTableRow{};
    try {
        Columns = MatchTableColumns(Header, Choices);
    } catch (ZelkError& e) {
        // A workbook's header is found at its first cell that holds anything.
        const auto first = std::find_if_not(Header.Cells.begin(), Header.Cells.end(), IsEmptyCell);
        if (first != Header.Cells.end())
            e.Cell = Rows.CellPlace(Header, static_cast<std::size_t>(first - Header.Cells.begin()));
        throw;
    }
}

bool TTableSource::ReadNext(TAnalysisInput& input) {
    if (!HeaderRead)
        ReadHeader();
    do
        if (!Rows.NextRow(Row))
            return false;
    while (IsEmptyRow(Row));
    ReadRow(input);
    return true;
}

void TTableSource::ReadRow(TAnalysisInput& input) {
    if (Row.Cells.size() < Header.Cells.size()) {
        InOutError error(ShortRowText);
        error.Line = Row.Line;
        throw error;
    }
    const bool decimalComma = Rows.DecimalComma();
    int field = 0;
    try {
        for (field = 1; field <= NumOxides; ++field) {
            const int column = Columns.Column[field];
            input.WtPct[field] =
                column == NoColumn ? 0 : OxideCellValue(Row.Cells[column], decimalComma);
        }
        field = XAbField;
        input.XAb = XAbCellValue(Row.Cells[Columns.Column[XAbField]], decimalComma);
        field = TitleField;
        const int titleColumn = Columns.Column[TitleField];
        if (titleColumn == NoColumn)
            input.Title = "row " + std::to_string(Row.SheetRow);
        else
            input.Title = TitleOfCell(Row.Cells[titleColumn]);
    } catch (ZelkError& e) {
        const int column = Columns.Column[field];
        e.Line = Row.Line;
        e.Cell = Rows.CellPlace(Row, static_cast<std::size_t>(column));
        e.HasColumn = true;
        e.Column = Header.Cells[column].Text;
        throw;
    }
    input.TitleLine = Row.Line;
}

} // namespace zelk

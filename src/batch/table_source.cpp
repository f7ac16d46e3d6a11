#include "batch/table_source.h"

#include <algorithm>
#include <utility>

#include "batch/table_cells.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"

namespace zelk {

TTableSource::TTableSource(TTableRowReader& rows, TColumnChoices choices)
    : Rows(rows), Choices(std::move(choices)) {}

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
    Columns = MatchTableColumns(Header, Choices);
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
    } catch (ZelkError& e) {
        e.Line = Row.Line;
        e.HasColumn = true;
        e.Column = Header.Cells[Columns.Column[field]].Text;
        throw;
    }
    const int titleColumn = Columns.Column[TitleField];
    if (titleColumn == NoColumn)
        input.Title = "row " + std::to_string(Row.SheetRow);
    else
        input.Title = TitleOfCell(Row.Cells[titleColumn]);
    input.TitleLine = Row.Line;
}

} // namespace zelk

/*
 * Turns a workbook sheet into table rows, one per NextRow call. The first call opens Book; each
 * call fills Read, whose cells then pass through TakeWorkbookRow and TakeWorkbookCell into the
 * caller's row. Read and Width last between calls.
 */
#include "tables/workbook_table_rows.h"

#include <algorithm>
#include <utility>

#include "xlsx/cell_reference.h"

namespace zelk {

void TakeWorkbookCell(TWorkbookCell& from, TTableCell& to) {
    using TKind = TTableCell::TKind;
    switch (from.Kind) {
    case TCellKind::Empty:
        to.Kind = TKind::Text;
        to.Text.clear();
        return;
    case TCellKind::Number:
        to.Kind = TKind::Number;
        break;
    case TCellKind::Text:
        to.Kind = TKind::Text;
        break;
    case TCellKind::Boolean:
        to.Kind = TKind::Boolean;
        to.Text = from.Text == "0" ? "FALSE" : "TRUE";
        return;
    case TCellKind::Error:
        to.Kind = TKind::Error;
        break;
    case TCellKind::FormulaWithoutValue:
        to.Kind = TKind::NoCachedValue;
        from.Text.insert(0, 1, '=');
        break;
    }
    // The swap leaves the table cell's old text in from, so from must be refilled before it is
    // read again.
    std::swap(to.Text, from.Text);
}

void TakeWorkbookRow(TWorkbookRow& read, TTableRow& row, std::size_t& width) {
    row.Line = 0;
    row.SheetRow = read.Number;
    // The width never shrinks: rows of 3, 5 and 2 cells come out 3, 5 and 5 wide.
    width = std::max(width, read.Cells.size());
    row.Cells.resize(width);
    for (std::size_t column = 0; column < width; ++column) {
        if (column < read.Cells.size()) {
            TakeWorkbookCell(read.Cells[column], row.Cells[column]);
        } else {
            // A reused row may still hold an earlier row's cell here, so both kind and text are
            // reset.
            row.Cells[column].Kind = TTableCell::TKind::Text;
            row.Cells[column].Text.clear();
        }
    }
}

TWorkbookRowReader::TWorkbookRowReader(int descriptor, std::string sheet,
                                       std::unique_ptr<TSheetRows> (*rows)())
    : File(descriptor), Sheet(std::move(sheet)), Rows(rows) {}

bool TWorkbookRowReader::NextRow(TTableRow& row) {
    // If opening throws, Book stays empty and the next call tries again.
    if (!Book)
        Book.emplace(File, Sheet, Rows());
    if (!Book->NextRow(Read))
        return false;
    TakeWorkbookRow(Read, row, Width);
    return true;
}

// Needs an earlier NextRow call that opened Book.
std::string TWorkbookRowReader::CellPlace(const TTableRow& row, std::size_t column) const {
    return CellReference(Book->SheetName(), row.SheetRow, column);
}

} // namespace zelk

namespace zelk {

std::vector<std::string> TWorkbookRowReader::SheetNames() const {
    return Book ? Book->SheetNames() : std::vector<std::string>{};
}

std::string TWorkbookRowReader::SheetName() const {
    return Book ? Book->SheetName() : std::string{};
}

} // namespace zelk

// A workbook's worksheet as the rows of a table, for the same table source as a CSV file.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "tables/table_rows.h"
#include "xlsx/workbook_read_ahead.h"

namespace zelk {

/// Moves a workbook's cell into a table's, in the kind and text a table's cells have: a
/// boolean's text TRUE or FALSE, a formula without a value its formula with "=", a missing
/// cell an empty text.
void TakeWorkbookCell(TWorkbookCell& from, TTableCell& to);

/// Gives `read` as the table's row `row`, its cells moved: at least `width` cells wide, and
/// `width` then the widest row so far, so that no row is shorter than the header.
void TakeWorkbookRow(TWorkbookRow& read, TTableRow& row, std::size_t& width);

class TWorkbookRowReader : public TTableRowReader {
public:
    /// Reads the sheet named `sheet` of the workbook file open as `descriptor`, or its first
    /// worksheet when `sheet` is empty, ahead in a thread of its own (TWorkbookReadAhead). The
    /// workbook is opened at the first row asked for, so that its refusals come where a table's
    /// failures of reading come, after the report's headings. The descriptor stays the caller's
    /// and must stay open as long as the reader. A reader of another format gives its rows
    /// through `rows`.
    TWorkbookRowReader(int descriptor, std::string sheet,
                       std::unique_ptr<TSheetRows> (*rows)() = WorkbookSheetRows);

    /// Cells keep their kinds; a boolean's text is TRUE or FALSE, a formula without a value
    /// its formula with "=". A missing cell is an empty one, and each row is given at least as
    /// wide as every row before it, so that no row is shorter than the header. SheetRow is the
    /// row's number in the sheet; Line is 0, the places being cells. Raises the workbook
    /// reader's errors.
    bool NextRow(TTableRow& row) override;
    /// The cell's reference with its sheet, for example "Sheet1!F12".
    std::string CellPlace(const TTableRow& row, std::size_t column) const override;
    std::vector<std::string> SheetNames() const override;
    std::string SheetName() const override;

protected:
    int Descriptor() const { return File; }

private:
    int File;
    std::string Sheet;
    std::unique_ptr<TSheetRows> (*Rows)();
    std::optional<TWorkbookReadAhead> Book;
    TWorkbookRow Read;
    std::size_t Width = 0;
};

} // namespace zelk

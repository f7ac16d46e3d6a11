// A table of an OpenDocument spreadsheet as the rows of a table, for the same table source as
// a CSV file or a workbook's sheet.
#pragma once

#include <cstddef>
#include <string>

#include "ods/ods_reader.h"
#include "tables/table_rows.h"

namespace zelk {

class TOdsRowReader : public TTableRowReader {
public:
    /// Reads the table named `sheet` of the spreadsheet file open as `descriptor`, or its first
    /// table when `sheet` is empty. The file is opened at the first row asked for, as a workbook
    /// is; the descriptor stays the caller's and must stay open as long as the reader.
    TOdsRowReader(int descriptor, std::string sheet);

    /// Cells as a workbook's sheet gives them (TWorkbookRowReader); rows without a value are
    /// left out. Raises the spreadsheet reader's errors.
    bool NextRow(TTableRow& row) override;
    /// The cell's reference with its sheet, for example "Sheet1!F12".
    std::string CellPlace(const TTableRow& row, std::size_t column) const override;
    std::vector<std::string> SheetNames() const override;
    std::string SheetName() const override;

private:
    int Descriptor;
    std::string Sheet;
    bool Opened = false;
    TOdsRows Book;
    TWorkbookRow Read;
    std::size_t Width = 0;
};

} // namespace zelk

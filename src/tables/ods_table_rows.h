// A table of an OpenDocument spreadsheet as the rows of a table, for the same table source as
// a CSV file or a workbook's sheet.
#pragma once

#include <string>
#include <vector>

#include "tables/workbook_table_rows.h"

namespace zelk {

/// Reads the table named `sheet` of the spreadsheet file open as `descriptor`, or its first
/// table when `sheet` is empty, as a workbook's sheet is read (TWorkbookRowReader: ahead in a
/// thread of its own, opened at the first row asked for, the same cells and places); rows
/// without a value are left out. The descriptor stays the caller's and must stay open as long
/// as the reader.
class TOdsRowReader : public TWorkbookRowReader {
public:
    TOdsRowReader(int descriptor, std::string sheet);

    std::vector<std::string> SheetNames() const override;
};

} // namespace zelk

// Cell references as spreadsheet programs write them, for errors located in a worksheet.
#pragma once

#include <cstddef>
#include <string>

namespace zelk {

/// The letters of the column `column` (from 0): 0 gives "A", 25 "Z", 26 "AA", 16383 "XFD".
std::string ColumnLetters(std::size_t column);

/// The reference of a cell with its sheet, for example "Sheet1!F12" for row 12 and column 5.
/// A sheet name other than letters, digits, "_" and "." (or one that starts with a digit) is
/// quoted as spreadsheet programs quote it: "'Run 2'!A1", with a "'" in the name doubled. For
/// messages: the name is shown as ShownText shows it.
std::string CellReference(const std::string& sheet, long row, std::size_t column);

} // namespace zelk

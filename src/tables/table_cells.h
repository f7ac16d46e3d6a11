// What a table's cells give an analysis: oxide wt%, X(ab), the title and the pressure.
#pragma once

#include <optional>
#include <string>

#include "tables/table_rows.h"

namespace zelk {

/// The wt% of an oxide cell: its text, blanks around it dropped and, with `decimalComma`, each
/// comma read as a decimal point, by the number rule (ReadNumberText). An empty cell and the
/// below-detection marks bdl, b.d.l., n.d., nd and "-" (in any case), and "<" followed by a
/// number, read as 0. Raises "Invalid numeric input" for any other cell (a workbook's boolean
/// and error value too), "Formula has no saved value" for a workbook's formula without one, and
/// "Floating point overflow" for a number too large, each with the cell's text as written as
/// the text read.
double OxideCellValue(const TTableCell& cell, bool decimalComma);

/// X(ab) of a cell, by the number rule as for an oxide; an empty cell, a mark or any other text
/// raises "Invalid numeric input".
double XAbCellValue(const TTableCell& cell, bool decimalComma);

/// The pressure of a cell, in the unit of its column: nothing for an empty cell, else by the
/// number rule as for X(ab).
std::optional<double> PressureCellValue(const TTableCell& cell, bool decimalComma);

/// X(ab) of a cell as XAbCellValue reads it, which a table must give as a fraction: raises
/// "X(ab) must be a fraction from 0 to 1" with the cell's text for a number outside 0 to 1.
double XAbFractionOfCell(const TTableCell& cell, bool decimalComma);

/// What a data file's title line would keep of the cell's text (TitleOfLine): a cell's line
/// break ends the title as a line end does. Raises "Formula has no saved value" as
/// OxideCellValue does.
std::string TitleOfCell(const TTableCell& cell);

/// Whether the cell holds nothing but blanks.
bool IsEmptyCell(const TTableCell& cell);

} // namespace zelk

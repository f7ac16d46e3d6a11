// A row of a worksheet as the workbook stores it: cells by column, each with its kind and text.
#pragma once

#include <string>
#include <vector>

namespace zelk {

/// What a cell holds, by the type the workbook gives it.
enum class TCellKind {
    /// No value: a missing cell, or one that only carries a format.
    Empty,
    /// A number; the text is the stored digits exactly ("41.069999999999993", "1E-3").
    Number,
    /// A shared string, an inline string, a formula's string result, or a date stored as
    /// ISO 8601 text.
    Text,
    /// A boolean; the text is as stored, "1" or "0".
    Boolean,
    /// An error value; the text is the value, for example "#N/A" or "#DIV/0!".
    Error,
    /// A formula whose result the workbook does not hold; the text is the formula.
    FormulaWithoutValue,
};

struct TWorkbookCell {
    TCellKind Kind = TCellKind::Empty;
    /// UTF-8, as stored.
    std::string Text;
};

struct TWorkbookRow {
    /// The row's number as the spreadsheet shows it, from 1.
    long Number = 0;
    /// The cells by column, from 0 (column A). Missing cells are Empty; the row ends at its
    /// last cell with a value, so an empty row has no cells.
    std::vector<TWorkbookCell> Cells;
};

} // namespace zelk

// A table as rows of cells: what every table reader gives (a CSV or TSV file, a workbook's
// sheet), so that one column matching turns any of them into analyses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zelk {

struct TTableCell {
    /// What the cell holds. A text file's cells are all Text; a workbook tells numbers, booleans,
    /// error values and formulas without a cached value apart.
    enum class TKind { Text, Number, Boolean, Error, NoCachedValue };
    TKind Kind = TKind::Text;
    /// The cell's bytes as the file holds them; for a Number the text of the stored double. The
    /// rest as a spreadsheet shows them: TRUE or FALSE, the error value ("#N/A"), the formula
    /// with its "=".
    std::string Text;
};

struct TTableRow {
    /// The line of the file where the row starts, from 1: where a located error points; 0 for a
    /// reader whose places are cells.
    long Line = 0;
    /// The row's number as a spreadsheet shows it, from 1: the title "row N" of an untitled row.
    long SheetRow = 0;
    std::vector<TTableCell> Cells;
};

/// A source of the rows of one table, top to bottom, empty rows included.
class TTableRowReader {
public:
    virtual ~TTableRowReader() = default;
    /// Fills `row` with the next row; false at the end of the table. Raises the reader's errors.
    virtual bool NextRow(TTableRow& row) = 0;
    /// Whether number cells write the decimal point as a comma. Known once the first row is read.
    virtual bool DecimalComma() const { return false; }
    /// Where the cell `column` of `row` is, for a reader whose places are cells ("Sheet1!F12");
    /// empty for one whose places are the rows' lines.
    virtual std::string CellPlace(const TTableRow& /*row*/, std::size_t /*column*/) const {
        return {};
    }
    /// The workbook's sheets in its order, for a reader of a workbook's sheet; empty otherwise.
    /// Known once the first row is read.
    virtual std::vector<std::string> SheetNames() const { return {}; }
    /// The name of the sheet read, for a reader of a workbook's sheet; empty otherwise.
    virtual std::string SheetName() const { return {}; }
};

} // namespace zelk

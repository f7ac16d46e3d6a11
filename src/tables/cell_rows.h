// A table held in memory as columns of cells (a pandas frame, as the Python module hands it
// over), read as rows: its header meets the same column matching as a file's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tables/table_rows.h"

namespace zelk {

class TCellRowReader : public TTableRowReader {
public:
    /// The header row of `header`'s names, then the rows of `columns`: `columns[c]` holds the
    /// cells of column c from the top, each column as long as the first. The rows are numbered
    /// as the table written out as CSV would number its lines: the header is line 1, the first
    /// row of cells line 2.
    TCellRowReader(std::vector<std::string> header, std::vector<std::vector<TTableCell>> columns);

    /// The header row first; each row of cells is handed over once, its cells moved out.
    bool NextRow(TTableRow& row) override;

private:
    std::vector<std::string> Header;
    std::vector<std::vector<TTableCell>> Columns;
    std::size_t Rows = 0;
    bool HeaderTaken = false;
    std::size_t Next = 0; // the next row of cells
};

} // namespace zelk

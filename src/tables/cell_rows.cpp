/*
 * Turns columns into rows by moving one cell out of each column per call, so the table can be read
 * through only once.
 */
#include "tables/cell_rows.h"

#include <utility>

namespace zelk {

// Rows reads the member Columns, which declaration order initialises first; the parameter is
// already moved from by then.
TCellRowReader::TCellRowReader(std::vector<std::string> header,
                               std::vector<std::vector<TTableCell>> columns)
    : Header(std::move(header)), Columns(std::move(columns)),
      Rows(Columns.empty() ? 0 : Columns.front().size()) {}

bool TCellRowReader::NextRow(TTableRow& row) {
    if (!HeaderTaken) {
        HeaderTaken = true;
        row.Line = row.SheetRow = 1;
        row.Cells.resize(Header.size());
        for (std::size_t c = 0; c < Header.size(); ++c)
            row.Cells[c] = TTableCell{TTableCell::TKind::Text, std::move(Header[c])};
        return true;
    }
    if (Next >= Rows)
        return false;
    // Next is 0 for the row under the header, which gives 2.
    row.Line = row.SheetRow = static_cast<long>(Next) + 2;
    row.Cells.resize(Columns.size());
    for (std::size_t c = 0; c < Columns.size(); ++c)
        row.Cells[c] = std::move(Columns[c][Next]);
    ++Next;
    return true;
}

} // namespace zelk

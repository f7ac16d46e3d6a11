// The workbooks that the table writer makes, read back through the program's own workbook
// reader: the cells of a sheet by reference, and a part's XML for what cells do not show.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "xlsx/cell_reference.h"
#include "xlsx/workbook_reader.h"
#include "xlsx/xlsx_archive.h"

namespace zelk::test {

/// The part `name` of the workbook `bytes` ("xl/styles.xml").
inline std::string ReadWorkbookPart(const std::string& bytes, const std::string& name) {
    TXlsxArchive archive;
    archive.OpenBytes(bytes);
    TXlsxPart part = archive.OpenPart(name, 1u << 30);
    std::string xml;
    char chunk[64 * 1024];
    while (const std::size_t n = part.Read(chunk, sizeof chunk))
        xml.append(chunk, n);
    return xml;
}

/// The reference of a cell from its row and column, both from 0: (0, 0) is "A1", (1, 27) "AB2".
inline std::string CellRef(long row, std::size_t column) {
    return ColumnLetters(column) + std::to_string(row + 1);
}

/// The cells of the sheet `sheet` that hold a value, by reference.
inline std::map<std::string, TWorkbookCell> ReadSheetCells(const std::string& bytes,
                                                           const std::string& sheet) {
    TWorkbookRows rows;
    rows.OpenBytes(bytes, sheet);
    std::map<std::string, TWorkbookCell> cells;
    for (TWorkbookRow row; rows.NextRow(row);)
        for (std::size_t c = 0; c < row.Cells.size(); ++c)
            if (row.Cells[c].Kind != TCellKind::Empty)
                cells[CellRef(row.Number - 1, c)] = row.Cells[c];
    return cells;
}

} // namespace zelk::test

// The read-ahead of a workbook's sheet gives what the workbook reader gives, in order, with its
// failures after the rows before them, and stops wherever its reader leaves it.
#include "xlsx/workbook_read_ahead.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/raises.h"
#include "support/workbook_fixture.h"

namespace zelk::test {
namespace {

/// Rows 1 to `rows` of one number cell each, the row's number, then the sheet part's `end`.
std::string NumberedRows(int rows, const std::string& end = "") {
    std::string sheetData;
    for (int r = 1; r <= rows; ++r)
        sheetData += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r) +
                     "</v></c></row>";
    return OneSheetWorkbook(sheetData + end);
}

TEST(WorkbookReadAhead, GivesTheRowsInOrderThenTheFailureThenEnds) {
    TempDir dir;
    // More rows than a few batches hold, so that batches are handed over and back.
    const int rows = 3000;
    TWorkbookReadAhead ahead(dir.Write("t.xlsx", NumberedRows(rows, "<row r=\"2\"/>")), "");
    TWorkbookRow row;
    for (int r = 1; r <= rows; ++r) {
        ASSERT_TRUE(ahead.NextRow(row));
        ASSERT_EQ(row.Number, r);
        ASSERT_EQ(row.Cells.size(), 1u);
        ASSERT_EQ(row.Cells[0].Text, std::to_string(r));
    }
    EXPECT_EQ(ahead.SheetName(), "Sheet1");
    EXPECT_RAISES(InOutError, ahead.NextRow(row),
                  "Workbook part xl/worksheets/sheet1.xml is malformed (row 2 after row 3000)");
    EXPECT_FALSE(ahead.NextRow(row));
}

TEST(WorkbookReadAhead, RefusalsOfOpeningComeAtTheFirstRow) {
    TempDir dir;
    TWorkbookReadAhead ahead(dir.Write("t.xlsx", NumberedRows(1)), "Rims");
    TWorkbookRow row;
    EXPECT_RAISES(InOutError, ahead.NextRow(row),
                  "The workbook has no sheet \"Rims\" (its sheets: Sheet1)");
    EXPECT_FALSE(ahead.NextRow(row));
}

TEST(WorkbookReadAhead, StopsWhereItsReaderLeavesIt) {
    TempDir dir;
    const std::string path = dir.Write("t.xlsx", NumberedRows(20000));
    // Left before any row, after one, and with the reading ahead waiting for room.
    for (int taken : {0, 1, 2000}) {
        SCOPED_TRACE(taken);
        TWorkbookReadAhead ahead(path, "");
        TWorkbookRow row;
        for (int r = 0; r < taken; ++r)
            ASSERT_TRUE(ahead.NextRow(row));
    }
}

} // namespace
} // namespace zelk::test

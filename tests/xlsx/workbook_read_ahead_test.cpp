// The read-ahead of a workbook's sheet gives what the workbook reader gives, in order, with its
// failures after the rows before them, and stops wherever its reader leaves it.
#include "xlsx/workbook_read_ahead.h"

#include <gtest/gtest.h>

#include "support/raises.h"
#include "support/temp_dir.h"
#include "support/workbook_fixture.h"

namespace zelk::test {
namespace {

/// Rows 1 to `rows` of one number cell each, the row's number, then the sheet part's `end`.
std::string NumberedRows(int rows, const std::string& end = "") {
    std::string sheetData;
    for (int r = 1; r <= rows; ++r)
        sheetData +=
            "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r) + "</v></c></row>";
    return OneSheetWorkbook(sheetData + end);
}

TEST(WorkbookReadAhead, GivesTheRowsInOrderThenTheFailureThenEnds) {
    TempDir dir;
    // More rows than a few batches hold, so that batches are handed over and back.
    const int rows = 3000;
    OpenedFile file(dir.Write("t.xlsx", NumberedRows(rows, "<row r=\"2\"/>")));
    TWorkbookReadAhead ahead(file.Descriptor(), "");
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

// Rows reaching column XFD, beside narrow ones: batches end at their bound of cells, and the rows
// come whole and in order whatever storage they travelled in.
TEST(WorkbookReadAhead, WideRowsAmongNarrowOnes) {
    TempDir dir;
    std::string sheetData;
    const int rows = 1500;
    for (int r = 1; r <= rows; ++r)
        sheetData += "<row r=\"" + std::to_string(r) + "\"><c r=\"" + (r % 7 < 3 ? "XFD" : "B") +
                     std::to_string(r) + "\"><v>" + std::to_string(r) + "</v></c></row>";
    OpenedFile file(dir.Write("t.xlsx", OneSheetWorkbook(sheetData)));
    TWorkbookReadAhead ahead(file.Descriptor(), "");
    TWorkbookRow row;
    for (int r = 1; r <= rows; ++r) {
        ASSERT_TRUE(ahead.NextRow(row));
        ASSERT_EQ(row.Number, r);
        ASSERT_EQ(row.Cells.size(), r % 7 < 3 ? 16384u : 2u);
        ASSERT_EQ(row.Cells.back().Text, std::to_string(r));
        ASSERT_EQ(row.Cells[0].Kind, TCellKind::Empty);
    }
    EXPECT_FALSE(ahead.NextRow(row));
}

TEST(WorkbookReadAhead, RefusalsOfOpeningComeAtTheFirstRow) {
    TempDir dir;
    OpenedFile file(dir.Write("t.xlsx", NumberedRows(1)));
    TWorkbookReadAhead ahead(file.Descriptor(), "Rims");
    TWorkbookRow row;
    EXPECT_RAISES(InOutError, ahead.NextRow(row),
                  "The workbook has no sheet \"Rims\" (its sheets: Sheet1)");
    EXPECT_FALSE(ahead.NextRow(row));
}

TEST(WorkbookReadAhead, StopsWhereItsReaderLeavesIt) {
    TempDir dir;
    OpenedFile file(dir.Write("t.xlsx", NumberedRows(20000)));
    // Left before any row, after one, and with the reading ahead waiting for room.
    for (int taken : {0, 1, 2000}) {
        SCOPED_TRACE(taken);
        TWorkbookReadAhead ahead(file.Descriptor(), "");
        TWorkbookRow row;
        for (int r = 0; r < taken; ++r)
            ASSERT_TRUE(ahead.NextRow(row));
    }
}

} // namespace
} // namespace zelk::test

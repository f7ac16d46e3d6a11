// The CSV table written on its own thread: the same bytes as row by row, in order across
// batches, and the file's failures raised at a later row or at Close, never lost.
#include "report/csv_table_writer.h"

#include <gtest/gtest.h>

#include "core/io_errors.h"
#include "report/csv_table.h"
#include "support/raises.h"

namespace zelk {
namespace {

// Row `i` of a table: its title, a number and a flag of its own.
void FillRow(int i, TResultsRow& row, std::string& title) {
    title = "sample " + std::to_string(i) + (i % 3 == 0 ? ", rim" : "");
    row.Cells[TitleColumn] = TextCell(title);
    row.Cells[WtPctColumns] = NumberCell(41.07 + i / 1024.0);
    row.Cells[EdTrValidColumn] = BooleanCell(i % 2 == 0);
    row.Cells[WarningsColumn] = i % 5 == 0 ? TextCell("Si<6.0") : TResultCell{};
}

std::string RowByRow(int rows) {
    TMemorySink sink;
    TTextOutFile out;
    out.Attach(sink);
    WriteCsvHeader(out);
    TResultsRow row;
    std::string title;
    for (int i = 0; i < rows; ++i) {
        FillRow(i, row, title);
        WriteCsvRow(row, out);
    }
    out.Close();
    return sink.Bytes;
}

TEST(TCsvTableWriter, SameBytesAsRowByRowAcrossBatches) {
    for (const int rows : {0, 1, 1023, 1024, 1025, 3000, 9000}) {
        SCOPED_TRACE(rows);
        TMemorySink sink;
        TTextOutFile out;
        out.Attach(sink);
        TCsvTableWriter writer(out);
        TResultsRow row;
        std::string title;
        for (int i = 0; i < rows; ++i) {
            FillRow(i, row, title);
            writer.WriteRow(row);
            title = "overwritten before the thread writes it";
        }
        writer.Close();
        EXPECT_FALSE(out.IsOpen());
        EXPECT_EQ(sink.Bytes, RowByRow(rows));
    }
}

TEST(TCsvTableWriter, AFullFileRaisesAtALaterRowOrAtClose) {
    struct {
        int rows;
        std::size_t capacity;
    } const cases[] = {{10, 1000}, {10, 100}, {5000, 20000}, {5000, 300000}};
    for (const auto [rows, capacity] : cases) {
        SCOPED_TRACE(rows);
        TMemorySink sink;
        sink.Capacity = capacity;
        TTextOutFile out(4096);
        out.Attach(sink);
        TCsvTableWriter writer(out);
        TResultsRow row;
        std::string title;
        EXPECT_RAISES(
            InOutError,
            {
                for (int i = 0; i < rows; ++i) {
                    FillRow(i, row, title);
                    writer.WriteRow(row);
                }
                writer.Close();
            },
            DiskFullText);
        writer.Abandon();
        EXPECT_FALSE(out.IsOpen());
        // Cut back to its last whole row: a row cut short could pass for whole.
        const std::string full = RowByRow(rows);
        const std::size_t rowEnd = full.rfind("\r\n", capacity - 2);
        EXPECT_EQ(sink.Bytes, full.substr(0, rowEnd == std::string::npos ? 0 : rowEnd + 2));
    }
}

TEST(TCsvTableWriter, AbandonKeepsWhatWasGivenAndNeverThrows) {
    TMemorySink sink;
    TTextOutFile out;
    out.Attach(sink);
    {
        TCsvTableWriter writer(out);
        TResultsRow row;
        std::string title;
        for (int i = 0; i < 1500; ++i) {
            FillRow(i, row, title);
            writer.WriteRow(row);
        }
    } // abandoned by its destructor
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(sink.Bytes, RowByRow(1500));

    TMemorySink full;
    full.Capacity = 10;
    TTextOutFile failing; // the header stays in its buffer until the file is closed
    failing.Attach(full);
    TCsvTableWriter writer(failing);
    writer.Abandon();
    EXPECT_FALSE(failing.IsOpen());
}

} // namespace
} // namespace zelk

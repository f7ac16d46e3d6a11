// The workbook form of the results table, read back from the bytes the writer gives: the cells
// of both sheets, the bold and frozen header, the widths, and the failures of the file.
#include "report/workbook_table.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "core/io_errors.h"
#include "core/version.h"
#include "support/raises.h"
#include "support/workbook_readback.h"

namespace zelk::test {
namespace {

// Writes workbooks into memory and reads them back to check what a spreadsheet program would find.
// A TMemorySink is attached to a TTextOutFile, which the TWorkbookWriter writes to; the bytes are
// read from the sink only after Close or Abandon has finished the workbook. ReadSheetCells gives
// cells by reference, while ReadWorkbookPart gives a part's raw XML for what cells do not show,
// such as widths, fonts and the frozen pane. A small Capacity makes the sink fail like a full
// disk.
constexpr const char* ResultsSheet = "xl/worksheets/sheet1.xml";
constexpr const char* AboutSheet = "xl/worksheets/sheet2.xml";

// Two rows: every kind of cell, a Latin-1 title and one that XML must escape.
void WriteTwoRows(TWorkbookWriter& writer) {
    // Cells that are not set stay empty, and the count of cells in the first test relies on it:
    // six are set here and two in the second row.
    TResultsRow first;
    first.Cells[TitleColumn] = TextCell("caf\xe9 <rim> & \"core\"");
    first.Cells[WtPctColumns] = NumberCell(41.07);
    // Needs 17 digits to be read back exactly, which shows how many the workbook keeps.
    first.Cells[CatsColumns] = NumberCell(5.9449999999999998);
    first.Cells[EdTrValidColumn] = BooleanCell(true);
    first.Cells[EdRiValidColumn] = BooleanCell(false);
    first.Cells[TemperatureColumns] = NumberCell(1133.6812469788);
    writer.WriteRow(first);
    TResultsRow second;
    second.Cells[TitleColumn] = TextCell("sample 12 rim, plagioclase near albite");
    second.Cells[WarningsColumn] = TextCell("XNaM4<0.03 xAn<0.1");
    writer.WriteRow(second);
}

std::string MakeWorkbook(void (*write)(TWorkbookWriter&)) {
    TMemorySink sink;
    TTextOutFile out;
    out.Attach(sink);
    // A full path, so that the about sheet can be seen to show only the file's name.
    TWorkbookWriter writer(out, "/data/runs/RIM12.dat");
    write(writer);
    // Closing the writer also closes the text file it was given, as the next line checks.
    writer.Close();
    EXPECT_FALSE(out.IsOpen());
    return sink.Bytes;
}

TEST(TWorkbookWriter, ResultsSheetHoldsTheCells) {
    const std::string workbook = MakeWorkbook(WriteTwoRows);
    const auto cells = ReadSheetCells(workbook, "results");

    for (int i = 0; i < ResultColumnCount; ++i) {
        SCOPED_TRACE(i);
        // at() throws for a missing cell, so an absent header fails the test too.
        const TWorkbookCell& header = cells.at(CellRef(0, i));
        EXPECT_EQ(header.Text, ResultColumns[i].Name);
        EXPECT_EQ(header.Kind, TCellKind::Text);
    }
    // The Latin-1 byte E9 comes back as the UTF-8 pair C3 A9, and the characters escaped in the
    // XML come back as themselves.
    EXPECT_EQ(cells.at("A2").Text, "caf\xc3\xa9 <rim> & \"core\"");
    EXPECT_EQ(cells.at("A2").Kind, TCellKind::Text);
    EXPECT_EQ(cells.at("B2").Kind, TCellKind::Number);
    EXPECT_EQ(cells.at("B2").Text, "41.07");
    // The library writes 16 significant digits, where the shortest exact text needs 17.
    EXPECT_EQ(cells.at("M2").Text, "5.944999999999999");
    EXPECT_EQ(cells.at(CellRef(1, EdTrValidColumn)).Kind, TCellKind::Boolean);
    // A boolean cell is stored as 1 or 0, and only its kind tells it from a number.
    EXPECT_EQ(cells.at(CellRef(1, EdTrValidColumn)).Text, "1");
    EXPECT_EQ(cells.at(CellRef(1, EdRiValidColumn)).Text, "0");
    EXPECT_EQ(cells.at(CellRef(1, TemperatureColumns)).Text, "1133.6812469788");
    EXPECT_EQ(cells.at("A3").Text, "sample 12 rim, plagioclase near albite");
    EXPECT_EQ(cells.at(CellRef(2, WarningsColumn)).Text, "XNaM4<0.03 xAn<0.1");
    // Empty cells are not there at all: 54 headers, 6 cells, 2 cells.
    EXPECT_EQ(cells.size(), static_cast<std::size_t>(ResultColumnCount + 6 + 2));
}

TEST(TWorkbookWriter, HeaderIsBoldAndFrozenAndColumnsFitTheirText) {
    const std::string workbook = MakeWorkbook(WriteTwoRows);
    const std::string sheet = ReadWorkbookPart(workbook, ResultsSheet);
    EXPECT_NE(sheet.find("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" "
                         "state=\"frozen\"/>"),
              std::string::npos);
    // s="1" is the index of a cell format; row 2 must have no such attribute, or the data would be
    // formatted like the header.
    for (int i = 0; i < ResultColumnCount; ++i) // the bold format
        EXPECT_NE(sheet.find("<c r=\"" + CellRef(0, i) + "\" s=\"1\""), std::string::npos) << i;
    EXPECT_EQ(sheet.find("<c r=\"A2\" s="), std::string::npos);
    const std::string styles = ReadWorkbookPart(workbook, "xl/styles.xml");
    // Two fonts, the default and the bold one; searching from here on finds the bold mark within
    // the fonts or after them.
    const std::size_t fonts = styles.find("<fonts count=\"2\">");
    ASSERT_NE(fonts, std::string::npos);
    EXPECT_NE(styles.find("<b/>", fonts), std::string::npos);
    // The title column fits the longer title, 38 characters; a number column twelve.
    EXPECT_NE(sheet.find("<col min=\"1\" max=\"1\" width=\"40.7109375\""), std::string::npos);
    // The width is the number of characters plus 2.7109375: 12 gives 14.7109375. Column 25 holds
    // the warnings, whose longest text, "XNaM4<0.03 xAn<0.1", has 18 and gives 20.7109375.
    EXPECT_NE(sheet.find("<col min=\"2\" max=\"2\" width=\"14.7109375\""), std::string::npos);
    EXPECT_NE(sheet.find("<col min=\"25\" max=\"25\" width=\"20.7109375\""), std::string::npos);
}

TEST(TWorkbookWriter, AboutSheetTellsTheProgramTheFileThePressuresAndEachColumn) {
    const std::string workbook = MakeWorkbook(WriteTwoRows);
    // The sheets' order and ids matter, since the tests read the results as sheet1.xml.
    EXPECT_NE(ReadWorkbookPart(workbook, "xl/workbook.xml")
                  .find("<sheet name=\"results\" sheetId=\"1\" r:id=\"rId1\"/>"
                        "<sheet name=\"about\" sheetId=\"2\" r:id=\"rId2\"/>"),
              std::string::npos);
    const auto cells = ReadSheetCells(workbook, "about");
    EXPECT_EQ(cells.at("A1").Text, "program");
    EXPECT_EQ(cells.at("B1").Text, std::string("Zelk ") + ZelkVersion);
    EXPECT_EQ(cells.at("A2").Text, "data file");
    EXPECT_EQ(cells.at("B2").Text, "RIM12.dat");
    EXPECT_EQ(cells.at("B3").Text, "0, 5, 10 and 15 kbar");
    EXPECT_EQ(cells.at("A6").Text, "column");
    for (int i = 0; i < ResultColumnCount; ++i) {
        SCOPED_TRACE(i);
        // The list starts under its heading in row 6: CellRef counts rows from 0, so i = 0 is A7.
        EXPECT_EQ(cells.at(CellRef(6 + i, 0)).Text, ResultColumns[i].Name);
        // A column without a unit has no cell there, and at() would throw; a missing cell counts
        // as an empty text.
        EXPECT_EQ(cells.count(CellRef(6 + i, 1)) ? cells.at(CellRef(6 + i, 1)).Text : "",
                  ResultColumns[i].Unit);
        EXPECT_EQ(cells.at(CellRef(6 + i, 2)).Text, ResultColumns[i].Description);
    }
    // The degree sign in UTF-8. The literal is split because a hex escape takes in every hex digit
    // that follows, and C is one.
    EXPECT_EQ(cells.at(CellRef(6 + TemperatureColumns, 1)).Text, "\xc2\xb0"
                                                                 "C");
}

TEST(TWorkbookWriter, NoRowsStillGiveTheHeader) {
    // A lambda without captures converts to the function pointer that MakeWorkbook takes.
    const std::string workbook = MakeWorkbook([](TWorkbookWriter&) {});
    const auto cells = ReadSheetCells(workbook, "results");
    EXPECT_EQ(cells.size(), static_cast<std::size_t>(ResultColumnCount));
}

TEST(TWorkbookWriter, NumbersKeepTheirDecimalPointInAnyLocale) {
    const char* locale = nullptr;
    // Names of locales differ between systems; setlocale returns null for an unknown one and
    // changes nothing, so the loop stops at the first that exists.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if ((locale = std::setlocale(LC_NUMERIC, name)) != nullptr)
            break;
    if (locale == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    const std::string workbook = MakeWorkbook(WriteTwoRows);
    // The locale belongs to the whole process, so it is put back before the reading and the tests
    // that follow.
    std::setlocale(LC_NUMERIC, "C");
    const auto cells = ReadSheetCells(workbook, "results");
    EXPECT_EQ(cells.at("B2").Text, "41.07");
}

TEST(TWorkbookWriter, ErrorsOfTheFileAreTheSystemsAtClose) {
    TMemorySink sink;
    // Far less than any workbook needs, so the writing must fail.
    sink.Capacity = 100;
    TTextOutFile out;
    out.Attach(sink);
    TWorkbookWriter writer(out, "RIM12.dat");
    WriteTwoRows(writer);
    // Writing the rows above raises nothing; the failure comes out only at Close, as the disk-full
    // error, and the file is closed all the same.
    EXPECT_RAISES(InOutError, writer.Close(), DiskFullText);
    EXPECT_FALSE(out.IsOpen());
}

TEST(TWorkbookWriter, AbandonKeepsTheRowsAndNeverThrows) {
    TMemorySink sink;
    {
        TTextOutFile out;
        out.Attach(sink);
        TWorkbookWriter writer(out, "RIM12.dat");
        WriteTwoRows(writer);
        // Abandoning still finishes the workbook: the rows written so far can be read back from
        // the sink below.
        writer.Abandon();
        EXPECT_FALSE(out.IsOpen());
    }
    EXPECT_EQ(ReadSheetCells(sink.Bytes, "results").at("A3").Text,
              "sample 12 rim, plagioclase near albite");

    TMemorySink full;
    // The same shortage that makes Close throw; here an exception would leave the test body and
    // fail it.
    full.Capacity = 100;
    TTextOutFile out;
    out.Attach(full);
    TWorkbookWriter writer(out, "RIM12.dat");
    writer.Abandon();
    EXPECT_FALSE(out.IsOpen());
}

TEST(TWorkbookWriter, LeavesNoTemporaryFiles) {
    // A folder of its own for the temporary files, so that tests running beside it do not count.
    std::string dir = (std::filesystem::temp_directory_path() / "zelk-tmp-XXXXXX").string();
    // mkdtemp replaces the X's in place, so dir holds the real name afterwards.
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const char* oldTmpDir = std::getenv("TMPDIR");
    // Copied before setenv below, which may invalidate the pointer that getenv returned.
    const std::string previous = oldTmpDir != nullptr ? oldTmpDir : "";
    ::setenv("TMPDIR", dir.c_str(), 1);

    // Three ways to end a writer must each clean up: a successful Close, a Close that throws, and
    // destruction without either Close or Abandon.
    MakeWorkbook(WriteTwoRows);
    {
        TMemorySink full;
        full.Capacity = 100;
        TTextOutFile out;
        out.Attach(full);
        TWorkbookWriter writer(out, "RIM12.dat");
        EXPECT_THROW(writer.Close(), InOutError);
    }
    {
        TMemorySink sink;
        TTextOutFile out;
        out.Attach(sink);
        TWorkbookWriter writer(out, "RIM12.dat");
        WriteTwoRows(writer);
    } // abandoned by its destructor
    EXPECT_TRUE(std::filesystem::is_empty(dir));

    // A variable that was not set before is removed again, not left as an empty string.
    if (oldTmpDir != nullptr)
        ::setenv("TMPDIR", previous.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zelk::test

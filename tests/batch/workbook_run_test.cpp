// Workbooks run as tables: each gives the report of its equivalent data file or CSV table, byte
// for byte, and a cell that cannot be read fails at its sheet and cell.
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <filesystem>
#include <vector>

#include "batch/batch_run.h"
#include "batch/output_names.h"
#include "batch/run_files.h"
#include "core/error_texts.h"
#include "core/number_rule.h"
#include "support/raises.h"
#include "support/temp_dir.h"
#include "support/workbook_fixture.h"
#include "tables/csv_rows.h"
#include "xlsx/cell_reference.h"

namespace zelk::test {
namespace {

/// A sheet's cells from row 1, each written by what its text reads as: nothing for "", a
/// formula for "=FORMULA|RESULT" with its saved result and for "=FORMULA" without one, a
/// boolean for TRUE and FALSE, an error value for "#..." (#N/A), a string for "'TEXT" (the
/// apostrophe dropped, as a spreadsheet takes it) and for any text that is no number, else a
/// number. A row without cells is left out of the sheet.
struct TSheetCells {
    // Failures quote this name before the cell, as in "Sheet1!F12"; a name with a space is quoted
    // there, as in "'Run 2'!B3".
    std::string Name;
    // The position in the outer vector is the sheet's row less one, so an empty inner vector holds
    // the place of a row left out and keeps the later rows' numbers right. Rows may differ in
    // length.
    std::vector<std::vector<std::string>> Rows;
    /// Rows (from 1) and columns (from 0) to hide.
    std::vector<lxw_row_t> HiddenRows = {};
    // Counted from 0 while HiddenRows counts from 1: {1, 12} hides columns B and M, but {1, 3}
    // hides rows 1 and 3.
    std::vector<lxw_col_t> HiddenColumns = {};
};
using TSheets = std::vector<TSheetCells>;

// Asks the program's own ReadNumberText, so the writers below class a cell as a number by the same
// rule as the program. A ZelkError counts as a no, whatever its reason; other exceptions pass
// through.
bool ReadsAsNumber(const std::string& text) {
    try {
        ReadNumberText(text);
        return true;
    } catch (const ZelkError&) {
        return false;
    }
}

/// A cell's text as the spreadsheet shows it: a string without its apostrophe, a formula's
/// result.
std::string Shown(const std::string& text) {
    // Indexing an empty string at 0 gives the null character, so "" passes both tests and comes
    // back as it is.
    if (text[0] == '\'')
        return text.substr(1);
    // Without a bar, find gives npos and npos + 1 wraps to 0, so the whole formula text is
    // returned. With one, "=40+1.07|41.07" gives "41.07".
    if (text[0] == '=')
        return text.substr(text.find('|') + 1);
    return text;
}

/// Writes the workbook with libxlsxwriter, strings inline or shared. It cannot write error
/// values nor formulas without a result.
void WriteWorkbook(const std::string& path, const TSheets& sheets, bool inlineStrings) {
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes strings into the cells instead of a shared
    // table, which is how the inline case is made. It then holds only the current row, so cells
    // have to be written in rising row order, as the loops below do.
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    for (const TSheetCells& sheet : sheets) {
        lxw_worksheet* cells = workbook_add_worksheet(workbook, sheet.Name.c_str());
        lxw_row_col_options hidden{};
        // One set of options serves both the hidden columns and the hidden rows.
        hidden.hidden = LXW_TRUE;
        for (lxw_col_t column : sheet.HiddenColumns)
            worksheet_set_column_opt(cells, column, column, LXW_DEF_COL_WIDTH, nullptr, &hidden);
        for (std::size_t r = 0; r < sheet.Rows.size(); ++r) {
            const auto row = static_cast<lxw_row_t>(r);
            // `row` counts from 0 and HiddenRows from 1, hence the + 1. The row is set before its
            // own cells are written, because constant-memory mode lets go of a row once a later
            // one begins. A hidden row beyond the end of Rows has no effect.
            for (lxw_row_t hiddenRow : sheet.HiddenRows)
                if (hiddenRow == row + 1)
                    worksheet_set_row_opt(cells, row, LXW_DEF_ROW_HEIGHT, nullptr, &hidden);
            for (std::size_t c = 0; c < sheet.Rows[r].size(); ++c) {
                const std::string& text = sheet.Rows[r][c];
                const auto column = static_cast<lxw_col_t>(c);
                // The cell is left out of the file altogether, not written as an empty string, so
                // the reader meets a gap.
                if (text.empty())
                    continue;
                // Keeps the leading "=", which libxlsxwriter accepts. Without a bar the count is
                // npos and this is the whole text, so it is also harmless for cells that are no
                // formula.
                const std::string formula = text.substr(0, text.find('|'));
                // The order of these tests decides the cell's type: formulas first, then booleans
                // and error values, then numbers, with strings taking the rest. "'TRUE" stays a
                // string because the comparison includes the apostrophe. ADD_FAILURE marks the
                // test as failed but goes on, leaving that cell out.
                if (text[0] == '=' && text.find('|') == std::string::npos)
                    ADD_FAILURE() << "libxlsxwriter saves a result with every formula";
                else if (text[0] == '=' && ReadsAsNumber(Shown(text)))
                    worksheet_write_formula_num(cells, row, column, formula.c_str(), nullptr,
                                                ReadNumberText(Shown(text)));
                else if (text[0] == '=')
                    worksheet_write_formula_str(cells, row, column, formula.c_str(), nullptr,
                                                Shown(text).c_str());
                else if (text == "TRUE" || text == "FALSE")
                    worksheet_write_boolean(cells, row, column, text == "TRUE", nullptr);
                else if (text[0] == '#')
                    ADD_FAILURE() << "libxlsxwriter writes no error values";
                else if (text[0] != '\'' && ReadsAsNumber(text))
                    worksheet_write_number(cells, row, column, ReadNumberText(text), nullptr);
                else
                    worksheet_write_string(cells, row, column, Shown(text).c_str(), nullptr);
            }
        }
    }
    // The file is complete only after the close, which also frees the workbook and its sheets. A
    // failed ASSERT returns from this function alone, so the caller still goes on to run the path.
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
}

// Covers only what XML element content needs; quotes are left as they are, so the result is not
// fit for an attribute value. The formula text A2&" 2" becomes A2&amp;" 2".
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text)
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return escaped;
}

/// The workbook's parts written by hand (workbook_fixture.h), numbers with their digits as given,
/// strings inline; hidden rows and columns are left to libxlsxwriter.
std::string WorkbookByHand(const TSheets& sheets) {
    std::vector<Sheet> parts;
    for (const TSheetCells& sheet : sheets) {
        std::string rows;
        for (std::size_t r = 0; r < sheet.Rows.size(); ++r) {
            // The index still advances past a skipped row, so the next row written carries its
            // true number in the sheet. A row that holds only empty texts is not skipped: it
            // becomes a row element without cells.
            if (sheet.Rows[r].empty())
                continue;
            const std::string number = std::to_string(r + 1);
            rows += "<row r=\"" + number + "\">";
            for (std::size_t c = 0; c < sheet.Rows[r].size(); ++c) {
                const std::string& text = sheet.Rows[r][c];
                // Left open without its ">", so that each branch below can add the cell's type.
                // Column 5 of the twelfth row begins as a cell with the reference F12.
                const std::string at = "<c r=\"" + ColumnLetters(c) + number + "\"";
                // For "=1-0.63|0.37" the bar is at 7, so the formula below is substr(1, 6),
                // "1-0.63", without its "=". In texts that are no formula a bar has no meaning and
                // is written like any other character.
                const std::size_t bar = text.find('|');
                if (text.empty())
                    continue;
                // Follows the same order of tests as WriteWorkbook, so both writers give a text
                // the same cell type. A cell without a type attribute is a number; "str" marks a
                // formula's string result, "b" a boolean, "e" an error value. Strings ask for
                // their spaces to be preserved, or an XML reader could drop the outer ones.
                if (text[0] == '=' && bar == std::string::npos)
                    rows += at + "><f>" + Escaped(text.substr(1)) + "</f></c>";
                else if (text[0] == '=')
                    rows += at + (ReadsAsNumber(Shown(text)) ? "" : " t=\"str\"") + "><f>" +
                            Escaped(text.substr(1, bar - 1)) + "</f><v>" + Escaped(Shown(text)) +
                            "</v></c>";
                else if (text == "TRUE" || text == "FALSE")
                    rows += at + " t=\"b\"><v>" + (text == "TRUE" ? "1" : "0") + "</v></c>";
                else if (text[0] == '#')
                    rows += at + " t=\"e\"><v>" + text + "</v></c>";
                else if (text[0] != '\'' && ReadsAsNumber(text))
                    rows += at + "><v>" + text + "</v></c>";
                else
                    rows += at + " t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
                            Escaped(Shown(text)) + "</t></is></c>";
            }
            rows += "</row>";
        }
        parts.push_back({sheet.Name, SheetPart(rows)});
    }
    return Zip(WorkbookParts(parts));
}

// The first two go through libxlsxwriter and differ only in where strings are stored. ByHand is
// needed for error values, formulas without a result and numbers whose exact digits matter; hidden
// rows and columns need one of the others.
enum class TWriter { SharedStrings, InlineStrings, ByHand };

// Whichever writer is used, the result is the path of a file inside `dir`, ready for RunFile, so
// `dir` has to outlive its use.
std::string Written(const TempDir& dir, const std::string& name, const TSheets& sheets,
                    TWriter writer) {
    if (writer == TWriter::ByHand)
        return dir.Write(name, WorkbookByHand(sheets));
    WriteWorkbook(dir.Path(name), sheets, writer == TWriter::InlineStrings);
    return dir.Path(name);
}

// Names eleven oxides, while each line of numbers below has twelve values: the last one is X(ab).
const std::string DataHeader = "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O\r\n";
const std::string Numbers5264 = "41.07 2.46 12.79 0.00 0.00 11.89 0.29 15.07 11.08 2.29 0.41 0.37";
const std::string NumbersRim = "45.2 1.35 10.5 0.02 0 13.0 0.29 12.5 11.1 1.63 0.52 0.35";

// After the title come the oxides in the order of DataHeader, then X(ab). A row under this header
// therefore lines up value by value with a line of the data file.
const std::vector<std::string> Header = {"title", "SiO2", "TiO2", "Al2O3", "Cr2O3", "Fe2O3", "FeO",
                                         "MnO",   "MgO",  "CaO",  "Na2O",  "K2O",   "XAb"};
// The same digits as Numbers5264, as RowRim has those of NumbersRim. The tests compare reports
// made from both forms, so a value has to be changed in both.
const std::vector<std::string> Row5264 = {"amph 5264", "41.07", "2.46", "12.79", "0.00",
                                          "0.00",      "11.89", "0.29", "15.07", "11.08",
                                          "2.29",      "0.41",  "0.37"};
const std::vector<std::string> RowRim = {"rim",  "45.2", "1.35", "10.5", "0.02", "0",   "13.0",
                                         "0.29", "12.5", "11.1", "1.63", "0.52", "0.35"};

/// The report of the data file `data` and of the workbook `name`, run in a scratch folder.
struct TReports {
    std::string OfDataFile;
    std::string OfWorkbook;
};

// The data file's report is read before the workbook is run, and both are kept as strings because
// the folder goes out of scope on return. `options` applies to the workbook alone; the data file
// runs with the defaults.
TReports RunBoth(const std::string& data, const std::string& name, const TSheets& sheets,
                 TWriter writer, const TTableOptions& options = {}) {
    TempDir dir;
    TReports reports;
    RunFile(dir.Write("data.dat", data));
    reports.OfDataFile = ReadFile(dir.Path("data.out"));
    RunFile(Written(dir, name, sheets, writer), {}, options);
    reports.OfWorkbook = ReadFile(MakeReportName(dir.Path(name)));
    return reports;
}

TEST(WorkbookRun, SmallWorkbooksGiveTheReportsOfTheirDataFiles) {
    struct Row {
        const char* name;
        const char* file;
        TWriter writer;
        TSheetCells sheet;
        std::string data; // after the header line
    };
    // A data file gives each analysis a title line and a line of numbers, and "*" closes the list.
    const std::string twoAnalyses =
        "amph 5264\r\n" + Numbers5264 + "\r\nrim\r\n" + NumbersRim + "\r\n*\r\n";
    const std::string oneAnalysis = "amph 5264\r\n" + Numbers5264 + "\r\n*\r\n";
    // The expected data show how cells are read. "bdl", "<0.01" and "n.d." count as 0, as do an
    // empty oxide cell and an oxide without a column. A row without a title is named by its sheet
    // row: in the sparse sheet the header is in row 3, so the analyses are "row 5" and "row 7",
    // and row 6, with only a blank note, gives none. An oxide may stand under FeOt or TiO2_Amp,
    // while SiO2_Plag is not taken for the amphibole's SiO2.
    const Row rows[] = {
        {"shared strings",
         "t.xlsx",
         TWriter::SharedStrings,
         {"Sheet1", {Header, Row5264, RowRim}},
         twoAnalyses},
        {"inline strings, upper-case ending",
         "t.XLSX",
         TWriter::InlineStrings,
         {"Sheet1", {Header, Row5264, RowRim}},
         twoAnalyses},
        {"an .xlsm", "t.xlsm", TWriter::SharedStrings, {"Sheet1", {Header, Row5264}}, oneAnalysis},
        {"numbers stored with all their digits, or as few as give the double",
         "t.xlsx",
         TWriter::ByHand,
         {"Sheet1",
          {Header,
           {"amph 5264", "41.069999999999993", "2.46", "12.79", "0", "0", "11.89", "0.29",
            "1.507E1", "11.08", "2.29", "0.41", "0.37"},
           {"amph 5264", "41.07", "2.4600000000000000", "12.79", "0", "0", "11.89", "0.29", "15.07",
            "11.08", "2.29", "0.41", "0.37"}}},
         "amph 5264\r\n" + Numbers5264 + "\r\namph 5264\r\n" + Numbers5264 + "\r\n*\r\n"},
        {"numbers as text, below-detection marks, units and suffixes",
         "t.xlsx",
         TWriter::SharedStrings,
         {"Sheet1",
          {{"Sample", "SiO2 (wt%)", "TiO2_Amp", "Al2O3", "Cr2O3", "FeOt", "MnO", "MgO", "CaO",
            "Na2O", "K2O", "XAb_plag", "SiO2_Plag"},
           {"amph 5264", "'41.07", "' 2.46 ", "12.79", "bdl", "11.89", "<0.01", "15.07", "11.08",
            "2.29", "n.d.", "'0.37", "55.6"}}},
         "amph 5264\r\n41.07 2.46 12.79 0 0 11.89 0 15.07 11.08 2.29 0 0.37\r\n*\r\n"},
        {"formulas with saved results",
         "t.xlsx",
         TWriter::SharedStrings,
         {"Sheet1",
          {Header,
           {"=\"amph \"&5264|amph 5264", "=40+1.07|41.07", "2.46", "12.79", "0", "0", "11.89",
            "0.29", "=2*7.535|15.07", "11.08", "2.29", "0.41", "=1-0.63|0.37"}}},
         oneAnalysis},
        {"error values and booleans in columns no field takes",
         "t.xlsx",
         TWriter::ByHand,
         {"Sheet1",
          {{"flag", "SiO2", "TiO2", "Al2O3", "Cr2O3", "Fe2O3", "FeO", "MnO", "MgO", "CaO", "Na2O",
            "K2O", "XAb", "An"},
           {"TRUE", "41.07", "2.46", "12.79", "0", "0", "11.89", "0.29", "15.07", "11.08", "2.29",
            "0.41", "0.37", "#DIV/0!"}}},
         "row 2\r\n" + Numbers5264 + "\r\n*\r\n"},
        {"a boolean and an error value as titles",
         "t.xlsx",
         TWriter::ByHand,
         {"Sheet1",
          {Header,
           {"TRUE", "41.07", "2.46", "12.79", "0", "0", "11.89", "0.29", "15.07", "11.08", "2.29",
            "0.41", "0.37"},
           {"#N/A", "41.07", "2.46", "12.79", "0", "0", "11.89", "0.29", "15.07", "11.08", "2.29",
            "0.41", "0.37"}}},
         "TRUE\r\n" + Numbers5264 + "\r\n#N/A\r\n" + Numbers5264 + "\r\n*\r\n"},
        {"sparse: the header in row 3, rows left out, missing cells, no title, a last column "
         "only in the header",
         "t.xlsx",
         TWriter::SharedStrings,
         {"Sheet1",
          {{},
           {},
           {"SiO2", "TiO2", "Al2O3", "Cr2O3", "FeO", "MnO", "MgO", "CaO", "Na2O", "K2O", "XAb",
            "note"},
           {},
           {"41.07", "2.46", "12.79", "", "11.89", "0.29", "15.07", "11.08", "2.29", "0.41",
            "0.37"},
           {"", "", "", "", "", "", "", "", "", "", "", "' "},
           {"41.07", "2.46", "12.79", "", "11.89", "", "15.07", "11.08", "2.29", "", "0.37"}}},
         "row 5\r\n" + Numbers5264 +
             "\r\nrow 7\r\n41.07 2.46 12.79 0 0 11.89 0 15.07 11.08 2.29 "
             "0 0.37\r\n*\r\n"},
        {"hidden rows and columns read like the others",
         "t.xlsx",
         TWriter::SharedStrings,
         {"Sheet1", {Header, Row5264, RowRim}, {1, 3}, {1, 12}},
         twoAnalyses},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TReports reports = RunBoth(DataHeader + row.data, row.file, {row.sheet}, row.writer);
        // Two empty reports would be equal too, so without this check a run that wrote nothing
        // could pass.
        EXPECT_FALSE(reports.OfDataFile.empty());
        EXPECT_EQ(reports.OfWorkbook, reports.OfDataFile);
    }
}

TEST(WorkbookRun, TheSheetChosenByName) {
    TempDir dir;
    const TSheets sheets = {{"Notes", {{"written by"}, {"the probe"}}},
                            {"Run 2", {Header, Row5264}}};
    const std::string workbook = Written(dir, "w.xlsx", sheets, TWriter::SharedStrings);
    const std::string data =
        dir.Write("t.dat", DataHeader + "amph 5264\r\n" + Numbers5264 + "\r\n*\r\n");
    // RunFile returns the number of analyses it ran.
    EXPECT_EQ(RunFile(data), 1);
    const std::string expected = ReadFile(dir.Path("t.out"));

    // The first member of the options, the choice of columns, stays empty; the second is the
    // sheet's name.
    EXPECT_EQ(RunFile(workbook, {}, {{}, "Run 2"}), 1);
    EXPECT_EQ(ReadFile(dir.Path("w.out")), expected);
    // Without a choice the first sheet is read, and refused where its header is.
    auto raised = EXPECT_RAISES(
        InOutError, RunFile(workbook),
        "No column could be SiO2, TiO2, Al2O3, Cr2O3, FeO, MnO, MgO, CaO, Na2O, K2O, X(ab)");
    // `raised` is dereferenced below, so the test has to stop here if nothing was raised.
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->Cell, "Notes!A1");
    // A workbook's failure is placed by its cell, and the line number stays 0.
    EXPECT_EQ(raised->Line, 0);
    // Sheet names are compared exactly; the refusal names the sheets there are.
    EXPECT_RAISES(InOutError, RunFile(workbook, {}, {{}, "run 2"}),
                  "The workbook has no sheet \"run 2\" (its sheets: Notes, Run 2)");
    // The headings were written before the workbook was read, as for any table.
    EXPECT_EQ(ReadFile(dir.Path("w.out")), "Hornblende-plagioclase temperatures\r\n"
                                           "from the equations in Quisteg & Sollat 1994\r\n");
}

// Each failure of a workbook's cell: its text, its sheet and cell, the cell as shown and its
// column. The bad row is row 12, after a good row 2.
TEST(WorkbookRun, FailuresAreLocatedAtTheirCells) {
    // The columns are in another order than in Header and some names carry a suffix. A failure
    // therefore has to quote the heading as the sheet has it, "MgO_Amp" and not "MgO", and the
    // cell where it really stands.
    const std::vector<std::string> header = {"title",   "SiO2",  "TiO2",    "Al2O3", "Cr2O3",
                                             "MgO_Amp", "Fe2O3", "FeOt",    "MnO",   "CaO",
                                             "Na2O",    "K2O",   "XAb_noOr"};
    const std::vector<std::string> good = {"amph",  "41.07", "2.46",  "12.79", "0",    "15.07", "0",
                                           "11.89", "0.29",  "11.08", "2.29",  "0.41", "0.37"};
    // Copies the good row and replaces one cell, so each case has a single fault. The index maps
    // straight to the column letter expected: 0 is A, 5 is F, 12 is M.
    auto with = [&good](std::size_t column, const std::string& text) {
        std::vector<std::string> row = good;
        row[column] = text;
        return row;
    };
    struct Row {
        const char* name;
        TWriter writer;
        std::vector<std::string> bad;
        const char* text;
        const char* cell;
        const char* read;
        const char* column;
    };
    // These mark the limits of what the reports test accepts. "n.a." is refused although "n.d."
    // reads as 0, and an empty X(ab) is refused although an empty oxide is not. Booleans and error
    // values fail only in columns that a field takes as a number. A formula without a result fails
    // even as a title, and since it has no value to show, the failure quotes the formula itself.
    const Row rows[] = {
        {"a text that is no number", TWriter::SharedStrings, with(5, "n.a."),
         InvalidNumericInputText, "Sheet1!F12", "n.a.", "MgO_Amp"},
        {"a boolean for an oxide", TWriter::SharedStrings, with(1, "TRUE"), InvalidNumericInputText,
         "Sheet1!B12", "TRUE", "SiO2"},
        {"a boolean for X(ab)", TWriter::InlineStrings, with(12, "FALSE"), InvalidNumericInputText,
         "Sheet1!M12", "FALSE", "XAb_noOr"},
        {"an error value for an oxide", TWriter::ByHand, with(7, "#N/A"), InvalidNumericInputText,
         "Sheet1!H12", "#N/A", "FeOt"},
        {"an error value for X(ab)", TWriter::ByHand, with(12, "#DIV/0!"), InvalidNumericInputText,
         "Sheet1!M12", "#DIV/0!", "XAb_noOr"},
        {"a formula without a saved value", TWriter::ByHand, with(5, "=F2*1.01"),
         FormulaWithoutValueText, "Sheet1!F12", "=F2*1.01", "MgO_Amp"},
        {"a title formula without a saved value", TWriter::ByHand, with(0, "=A2&\" 2\""),
         FormulaWithoutValueText, "Sheet1!A12", "=A2&\" 2\"", "title"},
        {"an empty X(ab)", TWriter::SharedStrings, with(12, ""), InvalidNumericInputText,
         "Sheet1!M12", "", "XAb_noOr"},
        {"a number too large for a double", TWriter::ByHand, with(6, "1E999"), OverflowText,
         "Sheet1!G12", "1E999", "Fe2O3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        TSheetCells sheet{"Sheet1", {header, good}};
        // Pads the sheet with empty rows 3 to 11, so the bad row lands in row 12. A reader that
        // counted only the rows present would report row 3 instead.
        sheet.Rows.resize(11);
        sheet.Rows.push_back(row.bad);
        const std::string workbook = Written(dir, "t.xlsx", {sheet}, row.writer);
        auto raised = EXPECT_RAISES(ZelkError, RunFile(workbook), row.text);
        ASSERT_TRUE(raised);
        EXPECT_EQ(raised->Cell, row.cell);
        EXPECT_EQ(raised->Line, 0);
        EXPECT_EQ(raised->Offending, row.read);
        EXPECT_EQ(raised->Column, row.column);
        // Detail joins the three parts checked above, in the order cell, text read, column.
        EXPECT_EQ(raised->Detail(), std::string("cell ") + row.cell + ", read \"" + row.read +
                                        "\", column \"" + row.column + "\"");
        // The first analysis's block was written before the failure, and both files closed.
        EXPECT_NE(ReadFile(dir.Path("t.out")).find("amph"), std::string::npos);
        // OutFile is shared by all runs in the process, so one left open here would carry over
        // into the next case.
        EXPECT_FALSE(OutFile.IsOpen());
    }

    // A cell beyond the header's last column is found at that cell.
    TempDir dir;
    // The good row fills A to M, as the header does. The empty text at N writes no cell, so the
    // first one beyond the header is O, in row 3.
    std::vector<std::string> longer = good;
    longer.push_back("");
    longer.push_back("a note");
    TSheetCells sheet{"Sheet1", {header, good, longer}};
    auto raised = EXPECT_RAISES(
        ZelkError, RunFile(Written(dir, "t.xlsx", {sheet}, TWriter::ByHand)), LongRowText);
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->Cell, "Sheet1!O3");
}

TEST(WorkbookRun, RefusalsOfTheWholeWorkbook) {
    TempDir dir;
    // A refused header is placed at its first cell, in the sheet's quoted name.
    TSheetCells sheet{"Run 2",
                      {{},
                       {},
                       {"", "SiO2", "TiO2", "Al2O3", "Cr2O3", "FeO", "MnO", "MgO", "CaO", "Na2O",
                        "K2O", "XAb_mean", "XAb_median"}}};
    // Both headings match X(ab) and no option chooses between them, so the run refuses instead of
    // picking one. The cell is B3 because A3 is empty and the header's first cell is the one after
    // it.
    auto raised =
        EXPECT_RAISES(InOutError, RunFile(Written(dir, "t.xlsx", {sheet}, TWriter::SharedStrings)),
                      "Several columns could be X(ab): XAb_mean, XAb_median");
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->Cell, "'Run 2'!B3");
    // Without an offending text or a column, Detail consists of the cell alone.
    EXPECT_EQ(raised->Detail(), "cell 'Run 2'!B3");

    struct Row {
        const char* name;
        std::string file;
        std::string text;
    };
    // The files are written while this table is being built, except for gone.xlsx, whose path is
    // only named.
    const Row rows[] = {
        {"a CSV table named as a workbook", dir.Write("csv.xlsx", "SiO2,TiO2\r\n41.07,2.46\r\n"),
         "The file is not an .xlsx workbook. Save the workbook as .xlsx, .ods or .csv"},
        {"an empty workbook", Written(dir, "empty.xlsm", {{"Sheet1", {}}}, TWriter::ByHand),
         "No column could be SiO2, TiO2, Al2O3, Cr2O3, FeO, MnO, MgO, CaO, Na2O, K2O, X(ab)"},
        {"a workbook that is not there", dir.Path("gone.xlsx"), FileNotFoundText},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        raised = EXPECT_RAISES(InOutError, RunFile(row.file), row.text);
        ASSERT_TRUE(raised);
        // These refusals concern the file as a whole, so they name neither a cell nor a line. Even
        // the missing columns of the empty sheet have no header cell to point to.
        EXPECT_EQ(raised->Cell, "");
        EXPECT_EQ(raised->Line, 0);
    }
}

TEST(WorkbookRun, OnlyTheEndingsXlsxAndXlsmAreWorkbooks) {
    // A workbook's bytes in a file of another name are read as a data file, as they always were.
    TempDir dir;
    const std::string bytes = WorkbookByHand({{"Sheet1", {Header, Row5264}}});
    // The error is taken from an actual run, not spelled out, because only its sameness matters:
    // the other names have to fail with the same text as t.dat does.
    const auto asDataFile = Raised<ZelkError>([&] { RunFile(dir.Write("t.dat", bytes)); });
    ASSERT_TRUE(asDataFile);
    // Only the last ending counts, so an .xlsx or .xlsm further inside the name changes nothing,
    // and "xlsx" without a dot is a name with no ending.
    for (const char* name : {"t.xlsx.dat", "xlsx", "t.xlsm.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_RAISES(ZelkError, RunFile(dir.Write(name, bytes)), asDataFile->Text());
    }
}

// ---- The real tables beside the project, written as workbooks.

/// The CSV file's cells as rows of a sheet: a number where the cell reads as one, else a string.
TSheetCells SheetOfCsv(const std::string& path) {
    TTextInFile file;
    file.Open(path);
    TCsvRowReader reader(file, TCsvRowReader::TDelimiters::CommaOrSemicolon);
    TSheetCells sheet{"Sheet1", {}};
    TTableRow row;
    while (reader.NextRow(row)) {
        // Grows the sheet to the row's own number, which leaves empty rows where the CSV reader
        // skipped some, and makes back() this row. The numbers have to match because an analysis
        // without a title is reported by its row.
        sheet.Rows.resize(static_cast<std::size_t>(row.SheetRow));
        // The apostrophe keeps texts such as "TRUE" or one starting with "=" or "#" as strings;
        // without it the writer would turn them into booleans, formulas or error values. Empty
        // cells stay empty and are left out of the workbook.
        for (const TTableCell& cell : row.Cells)
            sheet.Rows.back().push_back(
                cell.Text.empty() || ReadsAsNumber(cell.Text) ? cell.Text : "'" + cell.Text);
    }
    return sheet;
}

// The parameter is the CSV file's name within the real data folder.
class RealTables : public ::testing::TestWithParam<const char*> {};

TEST_P(RealTables, GiveTheReportsOfTheirCsvFiles) {
    const std::string path = ZELK_REALDATA_DIR "/" + std::string(GetParam());
    // The tables may be absent from a checkout; the test is then skipped, not failed.
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no real data in " ZELK_REALDATA_DIR;
    // Names the column to use for X(ab). It is passed only for the BishopTuff table; the other
    // table runs with the default options.
    const TTableOptions options{{{XAbField, "XAb_plag_sample_median"}}};
    const bool bishopTuff = std::string(GetParam()).find("BishopTuff") != std::string::npos;
    TempDir dir;
    // A report is written beside its input, so running a copy keeps t.out in the scratch folder
    // and out of the real data.
    std::filesystem::copy_file(path, dir.Path("t.csv"));
    const long analyses = RunFile(dir.Path("t.csv"), {}, bishopTuff ? options : TTableOptions{});
    const std::string expected = ReadFile(dir.Path("t.out"));
    // Both passes use the same file name, so the second overwrites the first one's workbook and
    // report; each report is compared before that happens.
    for (TWriter writer : {TWriter::SharedStrings, TWriter::InlineStrings}) {
        SCOPED_TRACE(writer == TWriter::SharedStrings ? "shared strings" : "inline strings");
        const std::string workbook = Written(dir, "w.xlsx", {SheetOfCsv(path)}, writer);
        // Checks the count as well as the report, so a dropped or added row shows up as a number
        // before the long texts are compared.
        EXPECT_EQ(RunFile(workbook, {}, bishopTuff ? options : TTableOptions{}), analyses);
        EXPECT_EQ(ReadFile(dir.Path("w.out")), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(WorkbookRun, RealTables,
                         ::testing::Values("hbl_plag_LEPR_experiments_pairs.csv",
                                           "hbl_plag_BishopTuff_JollesLange2019_pairs.csv"));

} // namespace
} // namespace zelk::test

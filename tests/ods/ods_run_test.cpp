// Spreadsheets run as data files: the real tables saved by LibreOffice give their CSV files'
// reports byte for byte; a sheet of title rows, merged cells, formulas and notes gives its data
// file's; what cannot be read is refused before any report is written.
#include <filesystem>

#include "batch/batch_run.h"
#include "batch/run_files.h"
#include "ods_fixture.h"
#include "support/raises.h"
#include "support/temp_dir.h"
#include "support/template_analysis.h"

namespace zelk::test {
namespace {

const std::string Fixtures = ZELK_ODS_FIXTURES;

/// The report of the file `path` run under the name `name` in `dir`.
std::string ReportOf(const TempDir& dir, const std::string& path, const std::string& name,
                     const TTableOptions& options = {}) {
    std::filesystem::copy_file(path, dir.Path(name));
    RunFile(dir.Path(name), {}, options);
    return ReadFile(dir.Path(name.substr(0, name.find('.')) + ".out"));
}

TEST(OdsRun, RealTablesGiveTheReportsOfTheirCsvFiles) {
    struct Row {
        const char* table;
        TTableOptions options;
    };
    const Row rows[] = {
        {"hbl_plag_LEPR_experiments_pairs", {}},
        {"hbl_plag_BishopTuff_JollesLange2019_pairs", {{{XAbField, "XAb_plag_sample_median"}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.table);
        const std::string csv = ZELK_REALDATA_DIR "/" + std::string(row.table) + ".csv";
        if (!std::filesystem::exists(csv))
            GTEST_SKIP() << "no real data in " ZELK_REALDATA_DIR;
        TempDir dir;
        const std::string ofCsv = ReportOf(dir, csv, "c.csv", row.options);
        EXPECT_NE(ofCsv.find("T (ed-tr)"), std::string::npos);
        EXPECT_EQ(ReportOf(dir, Fixtures + "/" + row.table + ".ods", "o.ODS", row.options), ofCsv);
    }
}

// rim12_sheets.ods is rim12_sheets.fods saved by LibreOffice: a README sheet, then the data
// below a merged title row, with formulas, a note on a cell and a note row under the data.
TEST(OdsRun, ASheetAsPeopleKeepIt) {
    TempDir dir;
    const std::string data = TemplateHeaderLine + TemplateAnalysis + TemplateAnalysis +
                             "rim\r\n41.07 1.35 10.5 0.02 0 12.5 0.29 13 11.1 1.63 0.52 0.35\r\n"
                             "*\r\n";
    RunFile(dir.Write("data.dat", data));
    TSkippedRows skipped;
    TTableOptions options;
    options.Sheet = "Data";
    options.Skipped = &skipped;
    EXPECT_EQ(ReportOf(dir, Fixtures + "/rim12_sheets.ods", "rim12.ods", options),
              ReadFile(dir.Path("data.out")));
    EXPECT_EQ(skipped.Count, 1);
    EXPECT_EQ(skipped.First, std::vector<long>{7});

    // The first sheet holds no header row: the refusal names the sheets.
    auto raised = EXPECT_RAISES(TableHeaderError, RunFile(dir.Path("rim12.ods")),
                                "No column could be SiO2, TiO2, Al2O3, Cr2O3, FeO, MnO, MgO, CaO, "
                                "Na2O, K2O, X(ab)");
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->Cell, "README!A1");
    EXPECT_TRUE(raised->NoHeaderRow);
    EXPECT_EQ(raised->Sheets, (std::vector<std::string>{"README", "Data"}));
    EXPECT_EQ(raised->Sheet, "README");
}

TEST(OdsRun, CellFailuresAreLocated) {
    std::string header, row;
    for (const char* name : {"title", "SiO2", "TiO2", "Al2O3", "Cr2O3", "Fe2O3", "FeO", "MnO",
                             "MgO_Amp", "CaO", "Na2O", "K2O", "XAb_plag"})
        header += TextCell(name);
    const auto analysis = [](const std::string& magnesium, const std::string& xab) {
        std::string cells = TextCell("amph 5264");
        for (const char* value : {"41.07", "2.46", "12.79", "0", "0", "11.89", "0.29"})
            cells += NumberCell(value);
        cells += magnesium;
        for (const char* value : {"11.08", "2.29", "0.41"})
            cells += NumberCell(value);
        return OdsRow(cells + xab);
    };
    struct Row {
        const char* name;
        std::string rows;
        const char* text;
        const char* cell;
        const char* read;
    };
    const Row rows[] = {
        {"a text in a number's column", analysis(TextCell("n.a."), NumberCell("0.37")),
         "Invalid numeric input", "Sheet1!I3", "n.a."},
        {"a formula without a saved value",
         analysis("<table:table-cell table:formula=\"of:=[.B3]/3\"/>", NumberCell("0.37")),
         "Formula has no saved value", "Sheet1!I3", "=[.B3]/3"},
        {"X(ab) in percent", analysis(NumberCell("15.07"), NumberCell("25.3")),
         "X(ab) must be a fraction from 0 to 1", "Sheet1!M3", "25.3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string path = dir.Write(
            "t.ods",
            OdsBytes(OdsTable("Sheet1", OdsRow(TextCell("RIM12")) + OdsRow(header) + row.rows)));
        auto raised = EXPECT_RAISES(InOutError, RunFile(path), row.text);
        ASSERT_TRUE(raised);
        EXPECT_EQ(raised->Cell, row.cell);
        EXPECT_EQ(raised->Offending, row.read);
    }
}

// A failed run must not replace the report that a good run left beside the file.
TEST(OdsRun, WhatCannotBeReadIsRefusedBeforeAnyReportIsWritten) {
    struct Row {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const std::string remedy = ". Save the workbook as .xlsx, .ods or .csv";
    const Row rows[] = {
        {"RIM12.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1",
         "An old .xls workbook cannot be read" + remedy},
        {"RIM12.XLSB", "PK\x03\x04", "A binary .xlsb workbook cannot be read" + remedy},
        {"RIM12.numbers", "PK\x03\x04", "A Numbers spreadsheet cannot be read" + remedy},
        {"RIM12.ods", "SiO2 TiO2\r\n", "The file is not an .ods spreadsheet" + remedy},
        {"RIM12.ods", Zip({{"xl/workbook.xml", "<workbook/>"}}),
         "The file is a zip archive without content.xml, not an .ods spreadsheet" + remedy},
        {"RIM12.xlsx", "SiO2 TiO2\r\n", "The file is not an .xlsx workbook" + remedy},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        TempDir dir;
        const std::string kept = dir.Write("RIM12.out", "the good report\r\n");
        EXPECT_RAISES(InOutError, RunFile(dir.Write(row.name, row.bytes)), row.text);
        EXPECT_EQ(ReadFile(kept), "the good report\r\n");
        EXPECT_FALSE(OutFile.IsOpen());
    }
}

} // namespace
} // namespace zelk::test

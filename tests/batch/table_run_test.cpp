// Tables run as data files: each gives the report of its equivalent data file, byte for byte,
// and refuses what it cannot read with the place and the column.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "batch/batch_run.h"
#include "batch/collecting_sink.h"
#include "batch/run_files.h"
#include "support/raises.h"
#include "support/temp_dir.h"

namespace zelk::test {
namespace {

// The column order used for the data files built here. Numbers are matched to it by position, so
// 11.89 in sixth place is FeO and 15.07 in eighth is MgO. Swapping two names without swapping the
// numbers would change what the expected reports are computed from.
const std::string DataHeader = "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O\r\n";
// Twelve numbers for eleven named oxides: the last one, 0.37, is X(ab), which the header line does
// not name.
const std::string Numbers5264 = "41.07 2.46 12.79 0.00 0.00 11.89 0.29 15.07 11.08 2.29 0.41 0.37";

/// The report of the data file `data` and of the table `table` named `tableName`, run in a
/// scratch folder.
struct TReports {
    std::string OfDataFile;
    std::string OfTable;
};

// The data file runs first with default options, and its report is read before the table runs;
// `options` reaches the table's run alone. Both reports are copied into strings, so the caller
// needs nothing from the scratch folder afterwards.
TReports RunBoth(const std::string& data, const std::string& tableName, const std::string& table,
                 const TTableOptions& options = {}) {
    TempDir dir;
    TReports reports;
    RunFile(dir.Write("data.dat", data));
    reports.OfDataFile = ReadFile(dir.Path("data.out"));
    RunFile(dir.Write(tableName, table), {}, options);
    // A report takes its input's name up to the first dot, so t.TSV and t.Csv both give t.out.
    // Keep table names to a single dot, or the name computed here may not be the one the run
    // writes.
    reports.OfTable = ReadFile(dir.Path(tableName.substr(0, tableName.find('.')) + ".out"));
    return reports;
}

// The data file is the reference: each row pairs a table layout with the plain data file that
// means the same, and the two reports must match exactly. A new layout needs only a new row, with
// its data ending in the "*" marker.
TEST(TableRun, SmallTablesGiveTheReportsOfTheirDataFiles) {
    struct Row {
        const char* name;
        const char* file;
        std::string table;
        std::string data; // after the header line
    };
    // Shared by the five rows that vary only the layout of the same two analyses, so a difference
    // in the report can come only from how the table was read.
    const std::string twoAnalyses = "amph 5264\r\n" + Numbers5264 +
                                    "\r\nrim\r\n45.2 1.35 10.5 0.02 0 13.0 0.29 12.5 11.1 1.63 "
                                    "0.52 0.35\r\n*\r\n";
    // Some rules these rows fix: a cell may use a decimal point (0.35) in a semicolon table of
    // decimal commas; a title of 75 characters matches one of 70; below-detection marks and empty
    // oxide cells count as 0. Without a title column an analysis is called after its row, and
    // empty rows are counted, so the analysis after the blank third row is "row 4". SiO2_Plag does
    // not compete with SiO2 (wt%), nor does the quoted comma in "a, b" split its cell.
    const Row rows[] = {
        {"comma, CR LF", "t.csv",
         "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb\r\n"
         "amph 5264,41.07,2.46,12.79,0.00,0.00,11.89,0.29,15.07,11.08,2.29,0.41,0.37\r\n"
         "rim,45.2,1.35,10.5,0.02,0,13.0,0.29,12.5,11.1,1.63,0.52,0.35\r\n",
         twoAnalyses},
        {"semicolon and decimal comma, LF", "t.csv",
         "title;SiO2;TiO2;Al2O3;Cr2O3;Fe2O3;FeO;MnO;MgO;CaO;Na2O;K2O;XAb\n"
         "amph 5264;41,07;2,46;12,79;0,00;0,00;11,89;0,29;15,07;11,08;2,29;0,41;0,37\n"
         "rim;45,2;1,35;10,5;0,02;0;13,0;0,29;12,5;11,1;1,63;0,52;0.35\n",
         twoAnalyses},
        {"tab, CR, upper-case ending", "t.TSV",
         "title\tSiO2\tTiO2\tAl2O3\tCr2O3\tFe2O3\tFeO\tMnO\tMgO\tCaO\tNa2O\tK2O\tXAb\r"
         "amph 5264\t41.07\t2.46\t12.79\t0.00\t0.00\t11.89\t0.29\t15.07\t11.08\t2.29\t0.41\t0.37\r"
         "rim\t45.2\t1.35\t10.5\t0.02\t0\t13.0\t0.29\t12.5\t11.1\t1.63\t0.52\t0.35",
         twoAnalyses},
        {"byte-order mark, units and suffixes, shuffled and extra columns, empty rows", "t.Csv",
         "\xEF\xBB\xBF\r\n,,,,,,,,,,,,,,,\r\n"
         "K2O_Amp,note,XAb_plag (mol),SiO2 (wt%),SiO2_Plag,TiO2_Hbl,Al2O3 [wt.%],Cr2O3_amph,"
         "Fe2O3,FeOt_Amp,MnO,MgO,CaO,Na2O,Sample\r\n"
         "0.41,\"a, b\",0.37,41.07,55.6,2.46,12.79,0.00,0.00,11.89,0.29,15.07,11.08,2.29,"
         "amph 5264\r\n"
         ",,,,,,,,,,,,,,\r\n"
         "0.52,,0.35,45.2,,1.35,10.5,0.02,0,13.0,0.29,12.5,11.1,1.63,rim\r\n",
         twoAnalyses},
        {"quoted titles with the delimiter, quotes and blanks", "t.csv",
         "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb\r\n"
         "\"  amph, \"\"5264\"\" \",41.07,2.46,12.79,0.00,0.00,11.89,0.29,15.07,11.08,2.29,0.41,"
         "0.37\r\n\"" +
             std::string(75, 'x') +
             "\",41.07,2.46,12.79,0,0,11.89,0.29,15.07,11.08,2.29,0.41,0.37\r\n",
         "amph, \"5264\" \r\n" + Numbers5264 + "\r\n" + std::string(70, 'x') + "\r\n" +
             Numbers5264 + "\r\n*\r\n"},
        {"below-detection marks, no Fe2O3 column, no title column", "t.csv",
         "SiO2,TiO2,Al2O3,Cr2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb\r\n"
         "41.07,2.46,12.79,bdl,11.89,0.29,15.07,11.08,2.29,0.41,0.37\r\n"
         "\r\n"
         "41.07,2.46,12.79,b.d.l.,11.89,n.d.,15.07,11.08,2.29,<0.01,0.37\r\n"
         "41.07,2.46,12.79,-,11.89,nd,15.07,11.08,2.29,,0.37\r\n",
         "row 2\r\n" + Numbers5264 +
             "\r\nrow 4\r\n41.07 2.46 12.79 0 0 11.89 0 15.07 11.08 2.29 0 "
             "0.37\r\nrow 5\r\n41.07 2.46 12.79 0 0 11.89 0 15.07 11.08 2.29 0 0.37\r\n*\r\n"},
        {"empty cells beyond the header", "t.csv",
         "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb\r\n"
         "amph 5264,41.07,2.46,12.79,0.00,0.00,11.89,0.29,15.07,11.08,2.29,0.41,0.37,, ,\r\n"
         "rim,45.2,1.35,10.5,0.02,0,13.0,0.29,12.5,11.1,1.63,0.52,0.35\r\n",
         twoAnalyses},
        {"header alone", "t.csv", "SiO2,TiO2,Al2O3,Cr2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb", "*\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TReports reports = RunBoth(DataHeader + row.data, row.file, row.table);
        // Two empty reports would compare equal, so the reference must hold something before the
        // comparison means anything.
        EXPECT_FALSE(reports.OfDataFile.empty());
        EXPECT_EQ(reports.OfTable, reports.OfDataFile);
    }
}

// The columns not chosen carry wrong values on purpose: FeO holds 1 beside FeOt's 11.89, and
// XAb_mean holds 0.5 beside the median's 0.37. Reading either of them would show up as a report
// that differs from the data file's.
TEST(TableRun, ChosenColumns) {
    const std::string table = "Spot,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,FeOt,MnO,MgO,CaO,Na2O,K2O,"
                              "XAb_mean,XAb_median\r\n"
                              "A1,41.07,2.46,12.79,0.00,0.00,1,11.89,0.29,15.07,11.08,2.29,0.41,"
                              "0.5,0.37\r\n";
    // A choice overrides the name match: FeO is taken from FeOt although a column called exactly
    // FeO exists. "Spot" likewise has to supply the title A1 that the data file gives.
    const TTableOptions options{{{FeO, "FeOt"}, {XAbField, "XAb_median"}, {TitleField, "Spot"}}};
    const TReports reports =
        RunBoth(DataHeader + "A1\r\n" + Numbers5264 + "\r\n*\r\n", "t.csv", table, options);
    EXPECT_EQ(reports.OfTable, reports.OfDataFile);
}

// The pressure of each row in kbar; an empty cell, and a data file, take the run's.
TEST(TableRun, PressureFromItsColumnOrFromTheRun) {
    const std::string row = "41.07,2.46,12.79,0,0,11.89,0.29,15.07,11.08,2.29,0.41,0.37";
    const struct {
        const char* name;
        std::string file, bytes;
        // The pressure given for the whole run, in kbar; nullopt means the run gives none.
        std::optional<double> run;
        // One expected value per analysis, in kbar whatever the column's unit: 550 MPa becomes 5.5
        // and 0.5 GPa becomes 5.0. In the first case the second cell is a lone blank, which counts
        // as empty and falls back to the run's 7.5. With no run pressure, an empty cell leaves
        // nullopt rather than 0.
        std::vector<std::optional<double>> pressures;
    } rows[] = {
        {"MPa with an empty cell and the run's pressure",
         "t.csv",
         "SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb,Pressure (MPa)\r\n" + row +
             ",550\r\n" + row + ", \r\n",
         7.5,
         {5.5, 7.5}},
        {"GPa, no pressure from the run",
         "t.csv",
         "SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb,P_GPa\r\n" + row + ",0.5\r\n" +
             row + ",\r\n",
         std::nullopt,
         {5.0, std::nullopt}},
        {"a data file", "t.dat", DataHeader + "a\r\n" + Numbers5264 + "\r\n*\r\n", 3.0, {3.0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        TCollectingSink records;
        // The pressures are checked on the collected records, because the report does not show
        // them, as the comparison further down confirms.
        TResultSink* const sinks[] = {&records};
        TTableOptions options;
        options.Pressures.Pressure = r.run;
        RunFile(dir.Write(r.file, r.bytes), sinks, options);
        const auto results = records.TakeResults();
        // The count is asserted, not just expected, because the loop below indexes the records by
        // the expected pressures.
        ASSERT_EQ(results->Records.size(), r.pressures.size());
        for (std::size_t i = 0; i < r.pressures.size(); ++i)
            EXPECT_EQ(results->Records[i].Result.Pressures.Pressure, r.pressures[i]) << i;
    }
    // The report is the same with a pressure column as without.
    const TReports reports = RunBoth(DataHeader + "row 2\r\n" + Numbers5264 + "\r\n*\r\n", "t.csv",
                                     "SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb,"
                                     "P_kbar\r\n" +
                                         row + ",4\r\n");
    EXPECT_EQ(reports.OfTable, reports.OfDataFile);
    TempDir dir;
    // A mark such as n.d. stands for 0 in an oxide cell but is refused in a pressure cell. The
    // failure must name the column as the header writes it, here the bare "P".
    auto raised = EXPECT_RAISES(
        InOutError,
        RunFile(
            dir.Write("t.csv", "SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb,P\r\n" +
                                   row + ",n.d.\r\n")),
        "Invalid numeric input");
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->Line, 2);
    EXPECT_EQ(raised->Offending, "n.d.");
    EXPECT_EQ(raised->Column, "P");
}

// Each failure of a table: its text, the row's line, the cell as written and its column.
TEST(TableRun, FailuresAreLocated) {
    struct Row {
        const char* name;
        std::string rows; // after the header
        const char* text;
        long line;
        // Null in this field and the next two means the failure must not carry that part at all:
        // the matching Has flag is then expected to be false and the text empty.
        const char* read;   // the cell's text, when the failure names one
        const char* column; // the column, when the failure names one
        const char* title;  // the analysis, for a failure of its computation
    };
    const std::string good = "amph,41.07,2.46,12.79,0,0,11.89,0.29,15.07,11.08,2.29,0.41,0.37\r\n";
    // The line is the one where the failing row starts: a title broken over two lines, or a quote
    // that runs on to the end of the file, still gives 3. The unquoted 0,29 splits into two cells,
    // making 14 against the header's 13, so it fails on the cell count and no cell is named. The
    // last row reads well but has FeO 0; its failure comes from the computation, so it carries the
    // title instead of a cell.
    const Row rows[] = {
        {"letter in a number",
         good + "\"two\nlines\",41.07,2.46,12.79,0,0,11.89,0.29,4l.07,"
                "11.08,2.29,0.41,0.37\r\n",
         "Invalid numeric input", 3, "4l.07", "MgO_Amp", nullptr},
        {"X(ab) empty", good + "x,41.07,2.46,12.79,0,0,11.89,0.29,15.07,11.08,2.29,0.41, \r\n",
         "Invalid numeric input", 3, " ", "XAb_noOr", nullptr},
        {"X(ab) below detection",
         good + "x,41.07,2.46,12.79,0,0,11.89,0.29,15.07,11.08,2.29,0.41,"
                "bdl\r\n",
         "Invalid numeric input", 3, "bdl", "XAb_noOr", nullptr},
        {"decimal comma with the comma",
         good + "x,\"41,07\",2.46,12.79,0,0,11.89,0.29,15.07,11.08,"
                "2.29,0.41,0.37\r\n",
         "Invalid numeric input", 3, "41,07", "SiO2 (wt%)", nullptr},
        {"too large", good + "x,41.07,2.46,12.79,0,1e999,11.89,0.29,15.07,11.08,2.29,0.41,0.37\r\n",
         "Floating point overflow", 3, "1e999", "Fe2O3", nullptr},
        {"short row", good + "x,41.07,2.46\r\n", "Row has fewer cells than the header", 3, nullptr,
         nullptr, nullptr},
        {"decimal comma in a comma-separated row",
         good + "x,41.07,2.46,12.79,0,0,11.89,0,29,15.07,"
                "11.08,2.29,0.41,0.37\r\n",
         "Row has more cells than the header", 3, nullptr, nullptr, nullptr},
        {"misplaced quote", good + "x \"y\",41.07\r\n", "Misplaced double quote", 3, nullptr,
         nullptr, nullptr},
        {"quote not closed", good + "\"x,41.07\r\n" + good, "Double quote not closed", 3, nullptr,
         nullptr, nullptr},
        {"computation fails",
         good + "no iron,41.07,2.46,12.79,0,0,0,0.29,15.07,11.08,2.29,0.41,"
                "0.37\r\n",
         "Invalid floating point operation", 3, nullptr, nullptr, "no iron"},
    };
    // Several names carry units or suffixes so that the Column check can tell the header's own
    // text, such as "SiO2 (wt%)", from the plain field name.
    const std::string header = "title,SiO2 (wt%),TiO2,Al2O3,Cr2O3,Fe2O3,FeOt_Amp,MnO,MgO_Amp,"
                               "CaO,Na2O,K2O,XAb_noOr\r\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        auto raised =
            EXPECT_RAISES(ZelkError, RunFile(dir.Write("t.csv", header + row.rows)), row.text);
        ASSERT_TRUE(raised);
        EXPECT_EQ(raised->Line, row.line);
        EXPECT_EQ(raised->HasOffending, row.read != nullptr);
        EXPECT_EQ(raised->Offending, row.read ? row.read : "");
        EXPECT_EQ(raised->HasColumn, row.column != nullptr);
        EXPECT_EQ(raised->Column, row.column ? row.column : "");
        EXPECT_EQ(raised->HasTitle, row.title != nullptr);
        EXPECT_EQ(raised->Title, row.title ? row.title : "");
        // The first analysis's block was written before the failure, and both files closed.
        EXPECT_NE(ReadFile(dir.Path("t.out")).find("amph"), std::string::npos);
        // OutFile is shared by all runs in the process, so a report left open by one failure would
        // carry over into the next row's run.
        EXPECT_FALSE(OutFile.IsOpen());
    }
}

TEST(TableRun, HeaderRefusalsComeBeforeAnyAnalysis) {
    TempDir dir;
    // Two plausible X(ab) columns with different values, 0.5 and 0.37. The run must refuse and
    // list both rather than pick one.
    const std::string table = dir.Write(
        "t.csv", "SiO2,TiO2,Al2O3,Cr2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb_plag_mean,XAb_plag_median\r\n"
                 "41.07,2.46,12.79,0,11.89,0.29,15.07,11.08,2.29,0.41,0.5,0.37\r\n");
    auto raised = EXPECT_RAISES(InOutError, RunFile(table),
                                "Several columns could be X(ab): XAb_plag_mean, XAb_plag_median");
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->Line, 1);
    // The two heading lines are written before the table's header is judged, so a refused table
    // still leaves a report with just these lines.
    EXPECT_EQ(ReadFile(dir.Path("t.out")), "Hornblende-plagioclase temperatures\r\n"
                                           "from the equations in Quisteg & Sollat 1994\r\n");
    EXPECT_RAISES(InOutError, RunFile(table, {}, {{{XAbField, "XAb_plag_sd"}}}),
                  "No column \"XAb_plag_sd\" for X(ab)");
    // An empty table lacks every field, yet Fe2O3 is not in the list: it is the one oxide a table
    // may leave out, and it then counts as 0.
    EXPECT_RAISES(InOutError, RunFile(dir.Write("empty.csv", "")),
                  "No column could be SiO2, TiO2, Al2O3, Cr2O3, FeO, MnO, MgO, CaO, Na2O, K2O, "
                  "X(ab)");
    EXPECT_RAISES(InOutError, RunFile(dir.Path("gone.csv")), "File not found");
}

// Tables as spreadsheets keep them: title rows above the header, units, uncertainties beside
// their fields, notes under the data, a TSV with decimal commas.
TEST(TableRun, HeadersAndRowsAsSpreadsheetsKeepThem) {
    struct Row {
        const char* name;
        const char* file;
        std::string table;
        // Rows passed over below the header. Title rows above it are not counted, which is why the
        // first case expects 0.
        long skipped;
        std::vector<long> skippedRows;
    };
    const std::string values = "41.07,2.46,12.79,0,0,11.89,0.29,15.07,11.08,2.29,0.41,0.37";
    const Row rows[] = {
        {"title rows above the header",
         "t.csv",
         "Amphiboles of RIM12,,,\r\nMeasured 2019,by EMP\r\n\r\n"
         "title,SiO2 wt%,TiO2 wt.%,Al2O3 (wt. %),Cr2O3_wt%,Fe2O3 [wt%],FeO,MnO,MgO,CaO,Na2O,K2O,"
         "XAb\r\namph 5264," +
             values + "\r\n",
         0,
         {}},
        {"uncertainty columns beside their fields",
         "t.csv",
         "title,SiO2,SiO2_sd,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb_plag,"
         "XAb_plag_2s\r\namph 5264,41.07,0.3,2.46,12.79,0,0,11.89,0.29,15.07,11.08,2.29,0.41,"
         "0.37,0.02\r\n",
         0,
         {}},
        {"notes and captions under the data",
         "t.csv",
         "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb,note\r\n"
         "amph 5264," +
             values +
             ",\r\n,,,,,,,,,,,,,\r\nNote: FeO is total iron\r\n"
             ",,,,,,,,,,,,,see the text\r\n",
         2,
         {4, 5}},
        {"TSV with decimal commas",
         "t.tsv",
         "title\tSiO2\tTiO2\tAl2O3\tCr2O3\tFe2O3\tFeO\tMnO\tMgO\tCaO\tNa2O\tK2O\tXAb\n"
         "amph 5264\t41,07\t2,46\t12,79\t0\t0\t11,89\t0,29\t15,07\t11,08\t2,29\t0,41\t0,37\n",
         0,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TSkippedRows skipped;
        TTableOptions options;
        // The run writes through this pointer, so `skipped` has to outlive it. RunBoth passes the
        // options to the table's run only, so the data file adds nothing to the count.
        options.Skipped = &skipped;
        const TReports reports = RunBoth(DataHeader + "amph 5264\r\n" + Numbers5264 + "\r\n*\r\n",
                                         row.file, row.table, options);
        EXPECT_EQ(reports.OfTable, reports.OfDataFile);
        EXPECT_EQ(skipped.Count, row.skipped);
        EXPECT_EQ(skipped.First, row.skippedRows);
    }
    // Many notes: all are counted, the first five shown.
    std::string notes = "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb\r\n";
    for (int i = 0; i < 7; ++i)
        notes += "note " + std::to_string(i) + "\r\nx," + values + "\r\n";
    TempDir dir;
    TSkippedRows skipped;
    TTableOptions options;
    options.Skipped = &skipped;
    EXPECT_EQ(RunFile(dir.Write("n.csv", notes), {}, options), 7);
    EXPECT_EQ(skipped.Count, 7);
    EXPECT_EQ(skipped.First, (std::vector<long>{2, 4, 6, 8, 10}));
}

TEST(TableRun, HeaderRowsThatCannotBeFoundAndXAbThatIsNoFraction) {
    TempDir dir;
    const std::string eleven = "SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O";
    // The row that names most fields is refused, named when rows stand above it.
    auto raised = EXPECT_RAISES(
        TableHeaderError,
        RunFile(dir.Write("a.csv", "RIM12\r\nSiO2,MgO\r\n" + eleven + ",An\r\n1,2,3\r\n")),
        "No column could be X(ab) (row 3, the row that names most fields)");
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->Line, 3);
    EXPECT_FALSE(raised->NoHeaderRow);
    // With the refused header on the first row, the message does not name the row.
    EXPECT_RAISES(TableHeaderError, RunFile(dir.Write("b.csv", eleven + "\r\n1,2\r\n")),
                  "No column could be X(ab)");
    // A header below more than 20 rows is not looked for.
    std::string deep;
    for (int i = 0; i < 20; ++i)
        deep += "caption " + std::to_string(i) + "\r\n";
    raised =
        EXPECT_RAISES(TableHeaderError, RunFile(dir.Write("c.csv", deep + eleven + ",XAb\r\n")),
                      "No column could be SiO2, TiO2, Al2O3, Cr2O3, FeO, MnO, MgO, CaO, "
                      "Na2O, K2O, X(ab)");
    ASSERT_TRUE(raised);
    EXPECT_TRUE(raised->NoHeaderRow);
    EXPECT_EQ(raised->Line, 1);

    // X(ab) in percent fails at its cell, naming X(ab).
    const std::string header = "title," + eleven + ",XAb_plag\r\n";
    // A percentage, a value just below the range and one just above it, so both bounds are tested
    // and not only the gross mistake.
    for (const char* xab : {"25.3", "-0.1", "1.0001"}) {
        SCOPED_TRACE(xab);
        auto cell = EXPECT_RAISES(
            InOutError,
            RunFile(dir.Write("x.csv", header +
                                           "x,41.07,2.46,12.79,0,0,11.89,0.29,15.07,11.08,"
                                           "2.29,0.41," +
                                           xab + "\r\n")),
            "X(ab) must be a fraction from 0 to 1");
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->Line, 2);
        EXPECT_EQ(cell->Offending, xab);
        EXPECT_EQ(cell->Column, "XAb_plag");
    }
    // 0 and 1 are fractions, which the thermometers then cannot take.
    for (const char* xab : {"0", "1"}) {
        SCOPED_TRACE(xab);
        EXPECT_RAISES(ArithmeticError,
                      RunFile(dir.Write("y.csv", header +
                                                     "x,41.07,2.46,12.79,0,0,11.89,0.29,15.07,"
                                                     "11.08,2.29,0.41," +
                                                     xab + "\r\n")),
                      "Invalid floating point operation");
    }
}

TEST(TableRun, OnlyTheEndingsCsvAndTsvAreTables) {
    // A table's bytes in a file of another name are read as a data file, as they always were.
    TempDir dir;
    // Fe2O3 is left out on purpose. A table may omit it but a data file's oxide list may not, so
    // the refusal expected below proves that the bytes were read as a data file.
    const std::string table = "SiO2,TiO2,Al2O3,Cr2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb\r\n";
    // "t.csvx" only begins with the ending and "csv" has no dot, so neither a prefix match nor a
    // bare name may count as a table.
    for (const char* name : {"t.txt", "t.csvx", "t.dat", "csv"}) {
        SCOPED_TRACE(name);
        EXPECT_RAISES(InOutError, RunFile(dir.Write(name, table)),
                      "Oxide list does not name Fe2O3");
    }
}

// ---- The real tables beside the project.

/// The rows of a CSV file as cells, read by a plain splitter of its own, so that the check
/// does not lean on the reader it checks.
std::vector<std::vector<std::string>> SplitCsv(const std::string& bytes) {
    // Starts with one open row, and each line ending opens another, so rows.back() is valid
    // throughout the loop.
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character, and the increment
            // steps over its second half. This must be tested before the closing quote, or the
            // pair would end the quoted part early.
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"')
                cell += bytes[++i];
            else if (c == '"')
                quoted = false;
            else
                cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(cell);
            cell.clear();
        } else if (c == '\r' || c == '\n') {
            // CR LF is one line ending. Without the skip, the LF would add a row with a single
            // empty cell after every line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            rows.back().push_back(cell);
            cell.clear();
            rows.emplace_back();
        } else {
            cell += c;
        }
    }
    // A last line without an ending still has its final cell pending, so it is added here. After
    // an ending, the row just opened is empty and is dropped: "a,b" with CR LF gives one row, not
    // two. Empty input gives no rows at all.
    if (!cell.empty() || !rows.back().empty())
        rows.back().push_back(cell);
    else
        rows.pop_back();
    return rows;
}

/// The data file that holds the table's own cell texts: the columns named for the eleven
/// oxides (Fe2O3 0 when none is named) and X(ab), the title column as each title line.
std::string EquivalentDataFile(const std::string& table, const std::vector<std::string>& columns,
                               const std::string& titleColumn) {
    // Needs a header row, and in every later row a cell for each column used, since cells are
    // fetched by the header's index without a length check. The callers skip the test when the
    // table is empty.
    const auto rows = SplitCsv(table);
    // Matches the header text exactly, with none of the reader's leniency about units or suffixes,
    // so the caller decides which columns the reader ought to have found.
    auto index = [&rows](const std::string& name) -> int {
        for (std::size_t i = 0; i < rows[0].size(); ++i)
            if (rows[0][i] == name)
                return static_cast<int>(i);
        return -1;
    };
    std::string data = DataHeader;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        // The title column must be in the header: only the value columns below have a fallback for
        // -1.
        data += rows[r][index(titleColumn)] + "\r\n";
        // The names in `columns` must follow the order of DataHeader, with X(ab) last, because the
        // numbers are written by position.
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int i = index(columns[c]);
            // An unknown column and an empty cell both become "0". Otherwise the cell's text is
            // copied unchanged, so both runs parse the same digits and no rounding comes between
            // them.
            const std::string text = i < 0 || rows[r][i].empty() ? "0" : rows[r][i];
            data += text + (c + 1 < columns.size() ? " " : "\r\n");
        }
    }
    return data + "*\r\n";
}

// Runs against measured tables kept in the folder ZELK_REALDATA_DIR, which need not be present
// where the tests are built. Table() gives an empty string for a file that is not there, and each
// test then skips itself instead of failing.
class RealTables : public ::testing::Test {
protected:
    std::string Table(const std::string& name) {
        const std::string path = ZELK_REALDATA_DIR "/" + name;
        if (!std::filesystem::exists(path))
            return {};
        return ReadFile(path);
    }
};

TEST_F(RealTables, LeprExperimentsAsTheyAre) {
    const std::string table = Table("hbl_plag_LEPR_experiments_pairs.csv");
    if (table.empty())
        GTEST_SKIP() << "no real data in " ZELK_REALDATA_DIR;
    // "no Fe2O3" is no column of the table; naming it puts 0 in the Fe2O3 place of each analysis,
    // which is what the table reader must assume by itself.
    const std::string data = EquivalentDataFile(table,
                                                {"SiO2_Amp", "TiO2_Amp", "Al2O3_Amp", "Cr2O3_Amp",
                                                 "no Fe2O3", "FeOt_Amp", "MnO_Amp", "MgO_Amp",
                                                 "CaO_Amp", "Na2O_Amp", "K2O_Amp", "XAb_noOr"},
                                                "title");
    const TReports reports = RunBoth(data, "lepr.csv", table);
    EXPECT_EQ(reports.OfTable, reports.OfDataFile);
    // The data file kept beside the table, rounded to four decimals, holds the same numbers.
    TempDir dir;
    // Copied into the scratch folder because the report is written beside its input, and the real
    // data folder should stay as it is.
    std::filesystem::copy_file(ZELK_REALDATA_DIR "/hbl_plag_LEPR_experiments.dat",
                               dir.Path("lepr.dat"));
    EXPECT_EQ(RunFile(dir.Path("lepr.dat")), 147);
    // Compared with the table's report, so rounding the inputs to four decimals must not change a
    // single printed digit.
    EXPECT_EQ(ReadFile(dir.Path("lepr.out")), reports.OfTable);
}

TEST_F(RealTables, BishopTuffWithItsXAbChosen) {
    const std::string table = Table("hbl_plag_BishopTuff_JollesLange2019_pairs.csv");
    if (table.empty())
        GTEST_SKIP() << "no real data in " ZELK_REALDATA_DIR;
    TempDir dir;
    // Run without a choice first: four columns could be X(ab), so the table is refused until the
    // test names one.
    EXPECT_RAISES(InOutError, RunFile(dir.Write("bt.csv", table)),
                  "Several columns could be X(ab): XAb_plag_sample_median, XAb_plag_mean, "
                  "XAb_plag_min, XAb_plag_max");
    const std::string data = EquivalentDataFile(
        table,
        {"SiO2_Amp", "TiO2_Amp", "Al2O3_Amp", "Cr2O3_Amp", "Fe2O3_Amp", "FeO_Amp", "MnO_Amp",
         "MgO_Amp", "CaO_Amp", "Na2O_Amp", "K2O_Amp", "XAb_plag_sample_median"},
        "title");
    // The chosen column has to be the one that ends the list above, or the two runs would compute
    // from different X(ab) values.
    const TReports reports =
        RunBoth(data, "bt.csv", table, {{{XAbField, "XAb_plag_sample_median"}}});
    EXPECT_EQ(reports.OfTable, reports.OfDataFile);
    // Agreement alone would also hold if both reports lacked the samples, so one known title is
    // looked for as well.
    EXPECT_NE(reports.OfTable.find("Bishop Tuff BT-19G"), std::string::npos);
}

} // namespace
} // namespace zelk::test

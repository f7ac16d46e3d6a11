// The results tables of a run: every cell of the examples against the computation, the report's
// figures from the table's numbers, a failed run's partial tables, the workbook holding the
// CSV file's cells, and the tables written again from records held in memory.
#include "batch/results_table_sink.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "batch/batch_run.h"
#include "batch/output_names.h"
#include "batch/run_files.h"
#include "core/error_texts.h"
#include "report/report_format.h"
#include "report/report_writer.h"
#include "report/results_columns.h"
#include "support/raises.h"
#include "support/temp_dir.h"
#include "support/template_analysis.h"
#include "support/workbook_readback.h"
#include "thermo/compute_analysis.h"
#include "thermo/ferric_iron_envelope.h"

namespace zelk::test {
namespace {

/// The records of a run as the tables get them.
class TRecordsSink : public TResultSink {
public:
    // Asks for the limits and the envelope, so that the records kept here hold everything the
    // tables' columns are checked against.
    bool WantsFerricIronRange() const override { return true; }
    bool WantsFerricIronEnvelope() const override { return true; }
    // Keeps a copy of each record in the order of the calls, which the checks later match to the
    // tables' rows by position.
    void Put(const TAnalysisRecord& record) override { Records.push_back(record); }
    void Finish() override {}
    void Abandon() noexcept override {}
    std::vector<TAnalysisRecord> Records;
};

/// The rows of a CSV file (RFC 4180, CR LF), each as its fields with quotes undone.
std::vector<std::vector<std::string>> ReadCsv(const std::string& bytes) {
    // Starts with one row of one empty field, so that there is always a field to append to. Each
    // comma opens another field and each line end another row.
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        std::string& field = rows.back().back();
        if (quoted) {
            // Within quotes a doubled quote stands for one and both are consumed: "a""b" gives
            // a"b. A single quote closes the quoted part, while commas and line ends before it are
            // plain text.
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"')
                field += bytes[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
            rows.emplace_back(1);
        } else {
            field += c;
        }
    }
    // The line end of the last row has opened one more row, which must still be a single empty
    // field and is then dropped. Bytes without a final line end leave text there and fail; empty
    // input gives no rows.
    EXPECT_EQ(rows.back(), std::vector<std::string>(1)) << "the last row has no line end";
    rows.pop_back();
    return rows;
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// comparing these texts with the table's fields compares the values exactly. It writes no
// terminating zero: the length comes from the returned pointer.
std::string Shortest(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The whole field must be the number, so trailing characters fail the check. An empty field passes
// it and gives 0, which is why the temperature helpers of the tests look for an empty field before
// they call this.
double NumberOf(const std::string& field) {
    double value = 0;
    const auto r = std::from_chars(field.data(), field.data() + field.size(), value);
    EXPECT_EQ(r.ptr, field.data() + field.size()) << field;
    return value;
}

// The text of one temperature, or an empty field when that thermometer is marked invalid in the
// result. Any name but edtr is taken as edri.
std::string Temperature(const TAnalysisResult& r, const std::string& thermometer, int pressure) {
    const bool edTr = thermometer == "edtr";
    if (edTr ? r.EdTrInvalid : r.EdRiInvalid)
        return "";
    // The temperatures lie 5 kbar apart and are counted from 1: 0 kbar is at index 1, 10 kbar at
    // 10 / 5 + 1 = 3.
    return Shortest((edTr ? r.TEdTr : r.TEdRi)[pressure / 5 + 1]);
}

// Only a missing value gives an empty field; a value of zero is written as 0.
std::string Optional(const std::optional<double>& value) {
    return value ? Shortest(*value) : "";
}

/// The pressure columns: P_kbar, T_edtr_P_C, pt_warnings, P_S92_kbar, T_S92_edri_C,
/// P_AS95_edtr_kbar, T_AS95_edtr_C and the like; nothing for another name.
std::optional<std::string> PressureField(const std::string& name, const TAnalysisRecord& record) {
    // Two kinds of nothing are kept apart here: nullopt means that the name is no pressure column
    // and the caller goes on looking, an empty string that the column exists but its cell is
    // empty.
    const TPressureResults& p = record.Result.Pressures;
    if (name == "P_kbar")
        return Optional(p.Pressure);
    if (name == "T_edtr_P_C" || name == "T_edri_P_C")
        return Optional(name == "T_edtr_P_C" ? p.TEdTrAtP : p.TEdRiAtP);
    if (name == "pt_warnings")
        return PressureWarnings(p, record.Result.Input.Barometers);
    // The names are built from each barometer's own name and compared, so no list of columns has
    // to be kept here. A barometer the analysis did not choose gives empty cells even if its
    // result holds figures.
    for (const TBarometer b : Barometers) {
        const std::string n(BarometerName(b));
        const TBarometerResult& result = p.Barometers[std::size_t(BarometerIndex(b))];
        const bool chosen = record.Result.Input.Barometers[std::size_t(BarometerIndex(b))];
        for (const char* thermometer : {"edtr", "edri"}) {
            const auto& pair = std::string(thermometer) == "edtr" ? result.EdTr : result.EdRi;
            if (name == "T_" + n + "_" + thermometer + "_C")
                return chosen && pair ? Shortest(pair->T) : "";
            // AS95 has a pressure for each thermometer, taken from the same pair as the
            // temperature, so both cells are filled or both empty. The other barometers have a
            // single pressure, looked up after this loop.
            if (b == TBarometer::AS95 && name == "P_" + n + "_" + thermometer + "_kbar")
                return chosen && pair ? Shortest(pair->P) : "";
        }
        if (b != TBarometer::AS95 && name == "P_" + n + "_kbar")
            return chosen ? Shortest(result.P) : "";
    }
    return std::nullopt;
}

/// What the column named `name` must hold for `record`, worked out from the name alone.
std::string ExpectedField(const std::string& name, const TAnalysisRecord& record) {
    // The names stand at the indices of WtPct and Cats, which count from 1; the empty entry at 0
    // fills the unused place, and the loop over the oxides starts at 1.
    static const char* const oxides[] = {"",    "SiO2", "TiO2", "Al2O3", "Cr2O3", "Fe2O3",
                                         "FeO", "MnO",  "MgO",  "CaO",   "Na2O",  "K2O"};
    static const char* const cations[] = {"",    "Si", "Ti", "Al", "Cr", "Fe3",
                                          "Fe2", "Mn", "Mg", "Ca", "Na", "K"};
    const TAnalysisResult& r = record.Result;
    if (name == "title")
        return r.Input.Title;
    if (name == "XAb")
        return Shortest(r.Input.XAb);
    if (name == "warnings") {
        std::string joined;
        // The words are joined by single blanks whatever the spacing in the result: "  A   B "
        // gives "A B". After the last word find returns npos, which the minimum turns into the end
        // of the text.
        for (std::size_t at = 0;
             (at = r.Warnings.find_first_not_of(' ', at)) != std::string::npos;) {
            const std::size_t end = std::min(r.Warnings.find(' ', at), r.Warnings.size());
            joined += (joined.empty() ? "" : " ") + r.Warnings.substr(at, end - at);
            at = end;
        }
        return joined;
    }
    if (name == "edtr_valid")
        return r.EdTrInvalid ? "false" : "true";
    if (name == "edri_valid")
        return r.EdRiInvalid ? "false" : "true";
    // F is a figure of the ferric iron estimate, so the field is empty when the estimate did not
    // run.
    if (name == "F")
        return r.EstimateRan ? Shortest(r.Estimate.F) : "";
    // The limits' ferric iron comes from the separate results computed at each limit, and is empty
    // when the record has no such result.
    if (name == "Fe3_min_apfu")
        return record.AtFe3Min ? Shortest(record.AtFe3Min->Cats[Fe3]) : "";
    if (name == "Fe3_max_apfu")
        return record.AtFe3Max ? Shortest(record.AtFe3Max->Cats[Fe3]) : "";
    for (int i = 1; i <= NumOxides; ++i) {
        if (name == std::string(oxides[i]) + "_wt")
            return Shortest(r.WtPct[i]);
        if (name == std::string(cations[i]) + "_apfu")
            return Shortest(r.Cats[i]);
    }
    // Every temperature's envelope: T_edtr_0kbar_C_lowest, T_AS95_edri_C_highest and the like.
    for (const std::string end : {"_lowest", "_highest"})
        if (name.size() > end.size() && name.ends_with(end)) {
            // The name without its ending is that of the temperature's own column, whose index
            // finds the range: T_edtr_0kbar_C_lowest looks up T_edtr_0kbar_C. A name that is no
            // temperature gives a negative index, which fails the check and then makes at() throw.
            const int t =
                TemperatureIndexOf(ResultColumnNamed(name.substr(0, name.size() - end.size())));
            EXPECT_GE(t, 0) << name;
            const auto& range = record.Envelope.at(std::size_t(t));
            return range ? Shortest(end == "_lowest" ? range->Lowest : range->Highest) : "";
        }
    if (const std::optional<std::string> field = PressureField(name, record))
        return *field;
    // T_edtr_10kbar_C, T_edri_5kbar_C_Fe3max and the like.
    char thermometer[5] = {};
    // The thermometer takes at most four letters, which with the terminating zero fill the five
    // characters of the buffer.
    int pressure = -1, used = 0;
    // The result counts the two values read but not %n, which stores where the match ended:
    // T_edri_5kbar_C_Fe3max stops after 14 characters and leaves _Fe3max as the limit. The
    // envelope's names would match this pattern too and pass for a limit, so they must be dealt
    // with before it.
    if (std::sscanf(name.c_str(), "T_%4[a-z]_%dkbar_C%n", thermometer, &pressure, &used) == 2) {
        const std::string limit = name.substr(static_cast<std::size_t>(used));
        if (limit.empty())
            return Temperature(r, thermometer, pressure);
        const auto& atLimit = limit == "_Fe3min" ? record.AtFe3Min : record.AtFe3Max;
        return atLimit ? Temperature(*atLimit, thermometer, pressure) : "";
    }
    // A column that no rule above knows fails the test, so a new column needs its expectation
    // added here.
    ADD_FAILURE() << "no column " << name;
    return "?";
}

/// A run of `data` (the bytes of a data file) with both tables and a recording sink beside the
/// report; the files lie in `dir`.
struct TTablesRun {
    // The path is kept because saving the tables again from the records needs the data file's name
    // as well.
    std::string DataPath;
    std::vector<TAnalysisRecord> Records;
    // Empty after a run that ended well. The exception is copied as a ZelkError, so its text
    // remains but not what a derived class adds.
    std::optional<ZelkError> Failure;
    std::string Report, Csv, Workbook;
};

// The files are read back under fixed names, so any other name passed here must still lead to
// RIM12.out and RIM12.results.*, as RIM12.csv does.
TTablesRun RunWithTables(const TempDir& dir, const std::string& data,
                         const std::string& name = "RIM12.dat") {
    TTablesRun run;
    run.DataPath = dir.Write(name, data);
    TResultsTableSink csv(MakeTableName(run.DataPath, TTableFormat::Csv), TTableFormat::Csv,
                          run.DataPath);
    TResultsTableSink xlsx(MakeTableName(run.DataPath, TTableFormat::Workbook),
                           TTableFormat::Workbook, run.DataPath);
    TRecordsSink records;
    TResultSink* const sinks[] = {&csv, &xlsx, &records};
    // A failure is kept rather than passed on, so that the tests can look at the files and records
    // a stopped run leaves behind.
    try {
        RunFile(run.DataPath, sinks);
    } catch (const ZelkError& e) {
        run.Failure = e;
    }
    run.Records = std::move(records.Records);
    // The files are read while the sinks still exist, so their contents must be complete when
    // RunFile returns or throws, not only once the sinks are destroyed.
    run.Report = ReadFile(dir.Path("RIM12.out"));
    run.Csv = ReadFile(dir.Path("RIM12.results.csv"));
    run.Workbook = ReadFile(dir.Path("RIM12.results.xlsx"));
    return run;
}

void ExpectRowsOfRecords(const std::vector<std::vector<std::string>>& rows,
                         const std::vector<TAnalysisRecord>& records) {
    // One row more than the records, for the names. In the count below, each of the five
    // barometers not chosen lacks a pressure and two temperatures, 15 columns in all, and the
    // lowest and highest of those two temperatures, another 20.
    ASSERT_EQ(rows.size(), records.size() + 1);
    // The run chose AS95 alone: the other barometers have no columns.
    const std::vector<int> written = WrittenColumns(TPressureChoices().Barometers);
    // (Nor do their temperatures' envelopes.)
    ASSERT_EQ(written.size(), static_cast<std::size_t>(ResultColumnCount - 5 * 3 - 5 * 2 * 2));
    // The widths are asserted before any field is indexed. A failed assertion leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(rows[0].size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(rows[0][i], ResultColumns[std::size_t(written[i])].Name);
    for (std::size_t a = 0; a < records.size(); ++a) {
        SCOPED_TRACE(records[a].Result.Input.Title);
        ASSERT_EQ(rows[a + 1].size(), written.size());
        // The expected text is worked out from the name at the head of the column, so a value
        // written under the wrong name fails even where the row holds the right values.
        for (std::size_t i = 0; i < written.size(); ++i)
            EXPECT_EQ(rows[a + 1][i], ExpectedField(rows[0][i], records[a])) << rows[0][i];
    }
}

// The records are the computation's: the chosen F and each limit as ComputeAnalysis gives them.
void ExpectRecordsOfTheComputation(const std::vector<TAnalysisRecord>& records) {
    for (const TAnalysisRecord& record : records) {
        SCOPED_TRACE(record.Result.Input.Title);
        const TAnalysisResult& r = record.Result;
        // Computed afresh from the record's own input and compared without a tolerance: the same
        // input must give exactly the same result.
        EXPECT_EQ(r, ComputeAnalysis(r.Input));
        EXPECT_EQ(record.AtFe3Min.has_value(), HasFerricIronRange(r));
        if (record.AtFe3Min) {
            // The limits cross over: the upper F, Fup, gives the result with the least ferric
            // iron, and the lower one, Flow, that with the most.
            EXPECT_EQ(*record.AtFe3Min, ComputeAnalysis(r.Input, r.Estimate.Fup));
        }
        if (record.AtFe3Max) {
            EXPECT_EQ(*record.AtFe3Max, ComputeAnalysis(r.Input, r.Estimate.Flow));
        }
        // The envelope is searched for again from the same three results, starting with an empty
        // one, so nothing of the recorded envelope can enter the comparison.
        TAnalysisRecord again{r, record.AtFe3Min, record.AtFe3Max, {}};
        ComputeFerricIronEnvelope(again, ResultTemperatures);
        EXPECT_EQ(record.Envelope, again.Envelope);
    }
}

// The report's lines of each block: "wt %", "cats", X(ab) and both temperature lines.
std::vector<std::string> ReportLinesOf(const std::string& report, const char* start) {
    // The search finds the label anywhere in the text and the returned line begins at the label,
    // so callers include its leading blanks. The line end is left out, and the search resumes
    // there, so that a line is returned once at most. A last line without a line end is taken
    // whole, after which the search stops.
    std::vector<std::string> lines;
    for (std::size_t at = 0; (at = report.find(start, at)) != std::string::npos;) {
        const std::size_t end = report.find("\r\n", at);
        lines.push_back(report.substr(at, end - at));
        at = end;
    }
    return lines;
}

TEST(ResultsTable, ExamplesInEveryColumn) {
    for (const char* example : {"amph5264.dat", "several.dat"}) {
        SCOPED_TRACE(example);
        // A new folder for each example, since both runs write files of the same names.
        TempDir dir;
        const TTablesRun run =
            RunWithTables(dir, ReadFile(std::string(ZELK_SOURCE_DIR "/examples/") + example));
        // The message is built only when the assertion fails, and so only when there is a failure
        // to read it from.
        ASSERT_FALSE(run.Failure) << run.Failure->what();
        // The records are checked first because the check of the rows takes them as its standard:
        // together the two tie the CSV text to the computation.
        ExpectRecordsOfTheComputation(run.Records);
        ExpectRowsOfRecords(ReadCsv(run.Csv), run.Records);
    }
}

TEST(ResultsTable, WorkedExampleWithItsFerricIronRange) {
    TempDir dir;
    const auto rows =
        ReadCsv(RunWithTables(dir, TemplateHeaderLine + TemplateAnalysis + "*\r\n").Csv);
    ASSERT_EQ(rows.size(), 2u);
    const auto& row = rows[1];
    // Four neighbouring columns, one for each pressure, as the whole degrees the report would
    // print. An empty cell stays an empty text instead of becoming 0.
    const auto degrees = [&row](int first) {
        std::vector<std::string> t;
        for (int k = 0; k < 4; ++k)
            t.push_back(row[first + k].empty()
                            ? ""
                            : std::to_string(RoundTemperature(NumberOf(row[first + k]))));
        return t;
    };
    using Degrees = std::vector<std::string>;
    // Each tolerance is half a unit of the last decimal given, so the table's full figure must
    // round to the one written here.
    EXPECT_NEAR(NumberOf(row[FColumn]), 0.97849, 0.000005);
    // Fe3 counts from 1, as the cations do, and the columns from 0, hence the one taken off.
    EXPECT_NEAR(NumberOf(row[CatsColumns + Fe3 - 1]), 0.990, 0.0005);
    EXPECT_EQ(degrees(TemperatureColumns), (Degrees{"1134", "1052", "970", "887"}));
    // The ed-ri temperatures follow the four of ed-tr, in the groups of both limits as well.
    EXPECT_EQ(degrees(TemperatureColumns + 4), (Degrees{"949", "959", "969", "979"}));
    EXPECT_NEAR(NumberOf(row[Fe3MinColumn]), 0.508, 0.0005);
    EXPECT_EQ(degrees(TemperatureColumnsAtFe3Min), (Degrees{"1131", "1053", "976", "898"}));
    // At the lowest ferric iron only ed-tr gives temperatures, and at the highest only ed-ri; the
    // other thermometer's four cells are empty there, though both are filled at the chosen F.
    EXPECT_EQ(degrees(TemperatureColumnsAtFe3Min + 4), (Degrees{"", "", "", ""}));
    EXPECT_NEAR(NumberOf(row[Fe3MaxColumn]), 1.471, 0.0005);
    EXPECT_EQ(degrees(TemperatureColumnsAtFe3Max), (Degrees{"", "", "", ""}));
    EXPECT_EQ(degrees(TemperatureColumnsAtFe3Max + 4), (Degrees{"1021", "1024", "1028", "1031"}));
}

TEST(ResultsTable, RoundedAsTheReportRoundsGivesTheReportsFigures) {
    TempDir dir;
    const TTablesRun run = RunWithTables(dir, ReadFile(ZELK_SOURCE_DIR "/examples/several.dat"));
    const auto rows = ReadCsv(run.Csv);
    // The blanks in these labels count: the lines rebuilt below start with the same ones and are
    // compared whole.
    const auto wt = ReportLinesOf(run.Report, "wt %    ");
    const auto cats = ReportLinesOf(run.Report, "cats    ");
    const auto xab = ReportLinesOf(run.Report, "         x(ab) in plag: ");
    const auto edTr = ReportLinesOf(run.Report, "   T (ed-tr)");
    const auto edRi = ReportLinesOf(run.Report, "   T (ed-ri)");
    // The names and four analyses; the report must have a block for each of the four.
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_EQ(wt.size(), 4u);
    for (std::size_t a = 0; a < 4; ++a) {
        SCOPED_TRACE(rows[a + 1][TitleColumn]);
        const auto& row = rows[a + 1];
        std::string line = "wt %    ", catsLine = "cats    ";
        for (int i = 0; i < NumOxides; ++i) {
            // The unrounded number from the table goes through the report's own formatting, with
            // two decimals for the weights and three for the cations, so a difference can only
            // come from the number.
            AppendFixed(line, NumberOf(row[WtPctColumns + i]), 6, 2);
            AppendFixed(catsLine, NumberOf(row[CatsColumns + i]), 6, 3);
        }
        EXPECT_EQ(line, wt[a]);
        EXPECT_EQ(catsLine, cats[a]);
        std::string x = "         x(ab) in plag: ";
        AppendFixed(x, NumberOf(row[XAbColumn]), 4, 2);
        EXPECT_EQ(x, xab[a]);
        const auto temperatures = [&row](const char* label, int first) {
            std::string t;
            AppendText(t, label, 12);
            for (int k = 0; k < 4; ++k) {
                // The report prints an asterisk where the table leaves the cell empty.
                if (row[first + k].empty())
                    AppendAsterisk(t, 6);
                else
                    AppendInteger(t, RoundTemperature(NumberOf(row[first + k])), 6);
            }
            return t + "   degC";
        };
        EXPECT_EQ(temperatures("T (ed-tr)", TemperatureColumns), edTr[a]);
        EXPECT_EQ(temperatures("T (ed-ri)", TemperatureColumns + 4), edRi[a]);
    }
}

TEST(ResultsTable, AFailedRunLeavesTheRowsBeforeTheFailure) {
    const std::string twoGood = TemplateHeaderLine + TemplateAnalysis +
                                "sample 12 rim\r\n45.21 1.35 10.48 0.02 0.00 14.99 0.29 11.89 "
                                "11.08 1.63 0.52 0.35\r\n";
    // The first case stops while the third analysis is being read, the second only when it is
    // computed. Both must leave the same two analyses in the tables, the records and the report.
    struct {
        const char* name;
        std::string data;
        const char* text;
    } const rows[] = {
        {"reading fails", twoGood + "bad\r\n41,07\r\n*\r\n", InvalidNumericInputText},
        {"an analysis meets an arithmetic fault",
         twoGood + "no iron\r\n41.07 2.46 12.79 0 0 15.07 0.29 0 11.08 2.29 0.41 0.37\r\n*\r\n",
         InvalidOperationText},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const TTablesRun run = RunWithTables(dir, row.data);
        ASSERT_TRUE(run.Failure);
        EXPECT_STREQ(run.Failure->what(), row.text);
        // The failing analysis reaches no sink, while the two before it have been handed over in
        // full.
        ASSERT_EQ(run.Records.size(), 2u);
        ExpectRowsOfRecords(ReadCsv(run.Csv), run.Records);
        // The workbook must be readable after the failure too, not cut short. Its first row holds
        // the names, so the second analysis is in A3, and A4 would be the failed one.
        const auto cells = ReadSheetCells(run.Workbook, "results");
        EXPECT_EQ(cells.at("A3").Text, "sample 12 rim");
        EXPECT_EQ(cells.count("A4"), 0u);
        EXPECT_EQ(ReportLinesOf(run.Report, "   P   ").size(), 2u); // two blocks
    }
}

TEST(ResultsTable, TheWorkbookHoldsTheCellsOfTheCsvFile) {
    TempDir dir;
    const TTablesRun run = RunWithTables(dir, ReadFile(ZELK_SOURCE_DIR "/examples/several.dat"));
    const auto rows = ReadCsv(run.Csv);
    const auto cells = ReadSheetCells(run.Workbook, "results");
    // Counts the CSV fields that are not empty. At the end it must equal the number of the sheet's
    // cells, which shows that the workbook holds no cell the CSV file lacks.
    std::size_t filled = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int i = 0; i < static_cast<int>(rows[0].size()); ++i) {
            SCOPED_TRACE(CellRef(static_cast<int>(r), i));
            const std::string& field = rows[r][i];
            const auto cell = cells.find(CellRef(static_cast<int>(r), i));
            // An empty field has no cell at all in the workbook, rather than a cell with an empty
            // text.
            if (field.empty()) {
                EXPECT_EQ(cell, cells.end());
                continue;
            }
            ASSERT_NE(cell, cells.end());
            ++filled;
            const TWorkbookCell& c = cell->second;
            const std::string& name = rows[0][std::size_t(i)];
            // The kind is decided by the column before the contents are looked at, since a title
            // may read like a number or like true and must still be stored as text.
            if (r == 0 || name == "title" || name == "warnings" || name == "pt_warnings") {
                EXPECT_EQ(c.Kind, TCellKind::Text);
                EXPECT_EQ(c.Text, field);
            } else if (field == "true" || field == "false") {
                // The sheet stores a truth value as 1 or 0, where the CSV file has the word.
                EXPECT_EQ(c.Kind, TCellKind::Boolean);
                EXPECT_EQ(c.Text, field == "true" ? "1" : "0");
            } else {
                // A number: the library writes 16 significant digits of the same double.
                EXPECT_EQ(c.Kind, TCellKind::Number);
                // The CSV field may need 17 digits, so the two texts can differ for the same
                // number. Reading the field gives back the exact double, which is then printed as
                // the workbook prints it.
                char text[32];
                std::snprintf(text, sizeof text, "%.16G", NumberOf(field));
                EXPECT_EQ(c.Text, text);
            }
        }
    EXPECT_EQ(cells.size(), filled);
}

// The input's columns that no field took end each row, under their names, as their texts.
TEST(ResultsTable, TheInputsOtherColumnsCarryThrough) {
    // The input has five columns that no field takes: T_C, XAb_sd, F, one without a name, and
    // note. The first row fills them all, with a comma inside the quoted note; the second leaves
    // them empty.
    TempDir dir;
    const TTablesRun run = RunWithTables(
        dir,
        "title,T_C,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb,XAb_sd,F,,note\r\n"
        "amph 5264,850,41.07,2.46,12.79,0,0,11.89,0.29,15.07,11.08,2.29,0.41,0.37,0.02,x,y,"
        "\"rim, zoned\"\r\n"
        "rim,,45.2,1.35,10.5,0.02,0,13.0,0.29,12.5,11.1,1.63,0.52,0.35,,,,\r\n",
        "RIM12.csv");
    ASSERT_FALSE(run.Failure) << run.Failure->what();
    // The results' columns: all but those of the barometers the run did not choose.
    const int results = int(WrittenColumns(DefaultBarometers).size());
    const auto rows = ReadCsv(run.Csv);
    ASSERT_EQ(rows.size(), 3u);
    // Four of the five are written; the y under the empty name appears nowhere in the output.
    ASSERT_EQ(rows[0].size(), std::size_t(results) + 4);
    // A name of a results column is marked as the input's; a column without a name is left out.
    const std::vector<std::string> others(rows[0].begin() + results, rows[0].end());
    EXPECT_EQ(others, (std::vector<std::string>{"T_C", "XAb_sd", "input:F", "note"}));
    EXPECT_EQ(std::vector<std::string>(rows[1].begin() + results, rows[1].end()),
              (std::vector<std::string>{"850", "0.02", "x", "rim, zoned"}));
    EXPECT_EQ(std::vector<std::string>(rows[2].begin() + results, rows[2].end()),
              (std::vector<std::string>{"", "", "", ""}));
    // The record holds the cells alone, in the order of the names that are written, without the
    // cell of the unnamed column.
    EXPECT_EQ(run.Records[0].Result.Input.OtherCells,
              (std::vector<std::string>{"850", "0.02", "x", "rim, zoned"}));
    // The workbook holds the same, as texts.
    const auto cells = ReadSheetCells(run.Workbook, "results");
    EXPECT_EQ(cells.at(CellRef(0, results)).Text, "T_C");
    // The cell is text although 850 reads as a number: the input's other columns are not
    // interpreted.
    EXPECT_EQ(cells.at(CellRef(1, results)).Kind, TCellKind::Text);
    EXPECT_EQ(cells.at(CellRef(1, results)).Text, "850");
    EXPECT_EQ(cells.at(CellRef(1, results + 3)).Text, "rim, zoned");
    EXPECT_EQ(cells.count(CellRef(2, results)), 0u);
    // Saved again from the records, the tables are the run's.
    WriteResultsTable(run.Records, dir.Path("saved.csv"), TTableFormat::Csv, run.DataPath, others);
    // The names of the other columns had to be handed over with the records, which hold only their
    // cells.
    EXPECT_EQ(ReadFile(dir.Path("saved.csv")), run.Csv);
    // A data file has none.
    EXPECT_EQ(
        ReadCsv(RunWithTables(dir, TemplateHeaderLine + TemplateAnalysis + "*\r\n").Csv)[0].size(),
        std::size_t(results));
}

TEST(WriteResultsTable, RecordsInMemoryGiveTheRunsTables) {
    TempDir dir;
    const TTablesRun run = RunWithTables(dir, ReadFile(ZELK_SOURCE_DIR "/examples/several.dat"));
    const std::string csv = dir.Path("saved.csv"), xlsx = dir.Path("saved.xlsx");
    WriteResultsTable(run.Records, csv, TTableFormat::Csv, run.DataPath);
    WriteResultsTable(run.Records, xlsx, TTableFormat::Workbook, run.DataPath);
    EXPECT_EQ(ReadFile(csv), run.Csv);
    // The workbooks are compared sheet by sheet, not as whole files, so the check says nothing
    // about the other parts of the package.
    for (const char* sheet : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"})
        EXPECT_EQ(ReadWorkbookPart(ReadFile(xlsx), sheet), ReadWorkbookPart(run.Workbook, sheet));

    // A folder that does not exist is reported as an invalid file name.
    EXPECT_RAISES(InOutError,
                  WriteResultsTable(run.Records, dir.Path("no/such/folder.csv"), TTableFormat::Csv,
                                    run.DataPath),
                  InvalidFilenameText);
}

// A full disk, as a link to /dev/full: the workbook that could not be written leaves no file
// under its name (a zip cut short would pass for a workbook), and the failure names it.
TEST(WriteResultsTable, AWorkbookThatCannotBeWrittenIsRemoved) {
    TempDir dir;
    const TTablesRun run = RunWithTables(dir, ReadFile(ZELK_SOURCE_DIR "/examples/several.dat"));
    const std::string xlsx = dir.Path("full.xlsx");
    // Opening /dev/full succeeds and writing to it fails for want of space, so the failure comes
    // after the output has been opened.
    std::filesystem::create_symlink("/dev/full", xlsx);
    auto raised = EXPECT_RAISES(
        InOutError, WriteResultsTable(run.Records, xlsx, TTableFormat::Workbook, run.DataPath),
        DiskFullText);
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->File, xlsx);
    // exists follows a link and is_symlink looks at the link itself, so together they show that
    // nothing is left under the name, not even a link leading nowhere.
    EXPECT_FALSE(std::filesystem::is_symlink(xlsx) || std::filesystem::exists(xlsx));
}

TEST(TResultsTableSink, ATableThatWouldBeTheDataFileIsRefused) {
    TempDir dir;
    const std::string data =
        dir.Write("RIM12.dat", TemplateHeaderLine + TemplateAnalysis + "*\r\n");
    const std::string link = dir.Path("RIM12.results.csv");
    std::filesystem::create_symlink(data, link);
    // Here the name differs and the link leads to the data file; in the next case no link is
    // involved and the name differs from the data file's in case only.
    EXPECT_RAISES(InOutError, TResultsTableSink(link, TTableFormat::Csv, data),
                  TableWouldReplaceDataFileText);
    EXPECT_RAISES(InOutError,
                  WriteResultsTable({}, dir.Path("rim12.DAT"), TTableFormat::Workbook, data),
                  TableWouldReplaceDataFileText);
    // The refusal has to come before the output is opened for writing, which would already have
    // emptied the data file.
    EXPECT_EQ(ReadFile(data), TemplateHeaderLine + TemplateAnalysis + "*\r\n");
}

// The limits cost two computations an analysis and the envelope a search: each is made only
// when some sink reads it, and then handed to every sink.
TEST(RunFile, ComputesTheRangeOnlyWhenASinkWantsIt) {
    // One sink asks for neither, the next for the limits alone, and TRecordsSink itself for both,
    // so each step of the extra work can be seen on its own.
    class TPlainSink : public TRecordsSink {
    public:
        bool WantsFerricIronRange() const override { return false; }
        bool WantsFerricIronEnvelope() const override { return false; }
    };
    class TLimitsSink : public TRecordsSink {
    public:
        bool WantsFerricIronEnvelope() const override { return false; }
    };
    TempDir dir;
    const std::string data =
        dir.Write("RIM12.dat", TemplateHeaderLine + TemplateAnalysis + "*\r\n");
    TPlainSink plain;
    TResultSink* const alone[] = {&plain};
    RunFile(data, alone);
    ASSERT_EQ(plain.Records.size(), 1u);
    EXPECT_FALSE(plain.Records[0].AtFe3Min);
    EXPECT_FALSE(plain.Records[0].AtFe3Max);
    EXPECT_TRUE(plain.Records[0].Envelope.empty());

    TLimitsSink limits;
    TResultSink* const limitsAlone[] = {&limits};
    RunFile(data, limitsAlone);
    // The template analysis has a ferric iron range, so missing limits would mean that they were
    // not computed; the envelope stays empty because nobody asked for it.
    EXPECT_TRUE(limits.Records[0].AtFe3Min && limits.Records[0].AtFe3Max);
    EXPECT_TRUE(limits.Records[0].Envelope.empty());

    // This sink asks for nothing, but the one beside it asks for both, and the two receive equally
    // complete records.
    TPlainSink beside;
    TRecordsSink wanting;
    TResultSink* const both[] = {&beside, &wanting};
    RunFile(data, both);
    // The cast gives both pointers one type, which the braced list needs.
    for (const TRecordsSink* sink : {static_cast<TRecordsSink*>(&beside), &wanting}) {
        EXPECT_TRUE(sink->Records[0].AtFe3Min && sink->Records[0].AtFe3Max);
        // The envelope has an entry for every temperature column, and a temperature without a
        // range keeps its place as an empty entry, so that the index still finds the right one.
        EXPECT_EQ(sink->Records[0].Envelope.size(), std::size_t(TemperatureColumnCount));
    }
}

} // namespace
} // namespace zelk::test

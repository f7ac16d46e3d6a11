// A run that draws the analytical errors: the same bytes whatever the threads, the central
// columns untouched, and a failure met where the one-by-one run meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "batch/batch_run.h"
#include "batch/results_table_sink.h"
#include "batch/run_files.h"
#include "report/uncertainty_columns.h"
#include "support/raises.h"
#include "support/temp_dir.h"
#include "support/template_analysis.h"
#include "support/workbook_readback.h"
#include "uncertainty/draws_about.h"

namespace zelk::test {
namespace {

TUncertaintyOptions Drawing(int threads, long draws = 200, std::uint64_t seed = 1) {
    TUncertaintyOptions options;
    EXPECT_TRUE(AddSigma("oxides=1%", options.Sigmas));
    EXPECT_TRUE(AddSigma("XAb=0.02", options.Sigmas));
    options.Draws = draws;
    options.Seed = seed;
    options.Threads = threads;
    return options;
}

// The report and the CSV table of running `dataFile` (copied into a scratch folder).
struct TRun {
    std::string Report, Table;
};

TRun RunCopy(const std::string& dataFile, const std::string& name,
             const TUncertaintyOptions& uncertainty) {
    TempDir dir;
    const std::string path = dir.Path(name);
    std::filesystem::copy_file(dataFile, path);
    TResultsTableSink table(dir.Path("t.csv"), TTableFormat::Csv, path, DefaultBarometers,
                            DrawsAbout(uncertainty));
    TResultSink* sinks[] = {&table};
    RunFile(path, sinks, {}, uncertainty);
    return {ReadFile(OutName), ReadFile(dir.Path("t.csv"))};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The fields of a CSV line, quotes taken off; the line's CR dropped.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else if (c != '\r' || quoted)
            fields.back() += c;
    }
    return fields;
}

const std::string Lepr = ZELK_REALDATA_DIR "/hbl_plag_LEPR_experiments_pairs.csv";

TEST(DrawsRun, SameBytesWithOneAndWithEightThreads) {
    if (!std::filesystem::exists(Lepr))
        GTEST_SKIP() << "no real data in " ZELK_REALDATA_DIR;
    const TRun one = RunCopy(Lepr, "lepr.csv", Drawing(1));
    const TRun eight = RunCopy(Lepr, "lepr.csv", Drawing(8));
    const TRun three = RunCopy(Lepr, "lepr.csv", Drawing(3));
    EXPECT_EQ(Lines(one.Table).size(), 148u);
    EXPECT_EQ(one.Table, eight.Table);
    EXPECT_EQ(one.Table, three.Table);
    EXPECT_EQ(one.Report, eight.Report);
    // Another seed, other draws.
    EXPECT_NE(RunCopy(Lepr, "lepr.csv", Drawing(8, 200, 2)).Table, one.Table);
}

// The draws' P-T points are kept only when an output asks for them; the figures are the same.
TEST(DrawsRun, CloudsOnlyForAnOutputThatAsks) {
    struct TSeen : TResultSink {
        explicit TSeen(bool wants) : Wants(wants) {}
        bool WantsDrawClouds() const override { return Wants; }
        void Put(const TAnalysisRecord& record) override { Draws.push_back(*record.Draws); }
        void Finish() override {}
        void Abandon() noexcept override {}
        bool Wants;
        std::vector<TDrawSummary> Draws;
    };
    TempDir dir;
    const std::string data =
        dir.Write("t.dat", test::TemplateHeaderLine + test::TemplateAnalysis + "*\r\n");
    TSeen alone(false), without(false), with(true);
    TResultSink* one[] = {&alone};
    TResultSink* both[] = {&without, &with};
    RunFile(data, one, {}, Drawing(2, 600)); // more draws than a cloud keeps
    RunFile(data, both, {}, Drawing(2, 600));
    ASSERT_EQ(alone.Draws.size(), 1u);
    EXPECT_TRUE(alone.Draws[0].Clouds.empty());
    const TDrawSummary& kept = with.Draws[0];
    ASSERT_EQ(kept.Clouds.size(), kept.Pairs.size());
    for (std::size_t k = 0; k < kept.Pairs.size(); ++k)
        EXPECT_EQ(long(kept.Clouds[k].size()), std::min(kept.Pairs[k].Count, CloudDraws));
    EXPECT_GT(std::max_element(kept.Pairs.begin(), kept.Pairs.end(),
                               [](const TDrawCovariance& a, const TDrawCovariance& b) {
                                   return a.Count < b.Count;
                               })
                  ->Count,
              CloudDraws);
    TDrawSummary figures = kept;
    figures.Clouds.clear();
    EXPECT_EQ(figures, alone.Draws[0]);
}

TEST(DrawsRun, TheReportAndTheCentralColumnsAreThoseOfTheRunWithoutDraws) {
    if (!std::filesystem::exists(Lepr))
        GTEST_SKIP() << "no real data in " ZELK_REALDATA_DIR;
    const TRun drawn = RunCopy(Lepr, "lepr.csv", Drawing(4, 50));
    const TRun plain = RunCopy(Lepr, "lepr.csv", {});
    EXPECT_EQ(drawn.Report, plain.Report);
    const std::vector<std::string> d = Lines(drawn.Table), p = Lines(plain.Table);
    ASSERT_EQ(d.size(), p.size());
    // The draws' group comes between the results' columns and the input's other columns, and
    // leaves both as they are.
    // The run writes the default barometer's columns, and the draws' of those.
    const std::vector<int> written = WrittenColumns(DefaultBarometers);
    const std::vector<int> draws = DrawColumnsOf(written);
    const std::size_t added = draws.size();
    for (std::size_t i = 0; i < d.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::string> dc = Fields(d[i]), pc = Fields(p[i]);
        ASSERT_EQ(dc.size(), pc.size() + added);
        const auto results = std::ptrdiff_t(written.size());
        EXPECT_TRUE(std::equal(pc.begin(), pc.begin() + results, dc.begin()));
        EXPECT_TRUE(std::equal(pc.begin() + results, pc.end(),
                               dc.begin() + results + std::ptrdiff_t(added)));
        if (i == 0) {
            for (std::size_t c = 0; c < added; ++c)
                EXPECT_EQ(dc[written.size() + c], TableColumns(true)[std::size_t(draws[c])].Name);
        }
    }
}

TEST(DrawsRun, AFaultStopsTheRunAtItsAnalysisAsWithoutDraws) {
    // The third of five analyses holds no oxygen: the first two are reported, then the fault
    // with its place, whichever analyses of the batch were computed first.
    const std::string good = TemplateAnalysis;
    const std::string none = "empty\r\n0 0 0 0 0 0 0 0 0 0 0 0.37\r\n";
    TempDir dir;
    const std::string data =
        dir.Write("f.dat", TemplateHeaderLine + good + good + none + good + good + "*\r\n");
    std::string reports[2], texts[2];
    long lines[2] = {};
    for (int drawing = 0; drawing < 2; ++drawing) {
        const auto raised = Raised<ArithmeticError>(
            [&] { RunFile(data, {}, {}, drawing ? Drawing(4) : TUncertaintyOptions{}); });
        ASSERT_TRUE(raised);
        texts[drawing] = raised->Text();
        lines[drawing] = raised->Line;
        EXPECT_EQ(raised->Title, "empty");
        reports[drawing] = ReadFile(dir.Path("f.out"));
    }
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(reports[1], reports[0]);
}

TEST(DrawsRun, TheWorkbookNamesTheSeedAndHoldsTheDrawsColumns) {
    TempDir dir;
    const std::string data = dir.Write("w.dat", TemplateHeaderLine + TemplateAnalysis + "*\r\n");
    const TUncertaintyOptions options = Drawing(2, 100, 42);
    TResultsTableSink table(dir.Path("w.xlsx"), TTableFormat::Workbook, data, DefaultBarometers,
                            DrawsAbout(options));
    TResultSink* sinks[] = {&table};
    RunFile(data, sinks, {}, options);
    const std::string workbook = ReadFile(dir.Path("w.xlsx"));
    const auto about = ReadSheetCells(workbook, "about");
    EXPECT_EQ(about.at("A5").Text, "draws");
    EXPECT_EQ(about.at("B5").Text, *DrawsAbout(options));
    const auto results = ReadSheetCells(workbook, "results");
    std::vector<int> columns = WrittenColumns(DefaultBarometers);
    const std::size_t first = columns.size();
    const std::vector<int> draws = DrawColumnsOf(columns);
    columns.insert(columns.end(), draws.begin(), draws.end());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string_view name = TableColumns(true)[std::size_t(columns[c])].Name;
        SCOPED_TRACE(name);
        EXPECT_EQ(results.at(CellRef(0, c)).Text, name);
    }
    // The share of valid draws: a number, as the workbook stores it.
    const double valid = std::stod(results.at(CellRef(1, first)).Text);
    EXPECT_GT(valid, 0.5);
    EXPECT_LE(valid, 1.0);
    EXPECT_EQ(results.count(CellRef(1, columns.size())), 0u);
}

TEST(DrawsRun, ATablesUncertaintyCellWinsOverSigma) {
    // Row a with its own σ of SiO2, row b with empty cells (so --sigma's 0 and no draws of
    // X(ab)), row c with a 2σ of X(ab) only.
    const std::string header =
        "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb,SiO2_sd,XAb_2s\r\n";
    const std::string oxides = "41.07,2.46,12.79,0,0,11.89,0.29,15.07,11.08,2.29,0.41,0.37,";
    TempDir dir;
    const std::string table =
        dir.Write("s.csv", header + "a," + oxides + "0.5,\r\n" + "b," + oxides + ",\r\n" + "c," +
                               oxides + ",0.04\r\n");
    TUncertaintyOptions options;
    ASSERT_TRUE(AddSigma("SiO2=0", options.Sigmas));
    options.Draws = 400;
    TResultsTableSink sink(dir.Path("s.results.csv"), TTableFormat::Csv, table, DefaultBarometers,
                           DrawsAbout(options));
    TResultSink* sinks[] = {&sink};
    EXPECT_EQ(RunFile(table, sinks, {}, options), 3);
    const std::vector<std::string> lines = Lines(ReadFile(dir.Path("s.results.csv")));
    ASSERT_EQ(lines.size(), 4u);
    // ed-tr at 0 kbar's sd: after the results' columns, the two fractions and its mean.
    const std::size_t sd = WrittenColumns(DefaultBarometers).size() + DrawFiguresColumns + 1;
    EXPECT_GT(std::stod(Fields(lines[1])[sd]), 1.0);
    EXPECT_EQ(Fields(lines[2])[sd], "0");
    // X(ab) moves ed-tr little, but it moves it.
    EXPECT_GT(std::stod(Fields(lines[3])[sd]), 0.0);

    // Without draws the cells are not read: a word there is no failure.
    const std::string words = dir.Write("w.csv", header + "a," + oxides + "n.a.,x\r\n");
    EXPECT_EQ(RunFile(words), 1);
    // With them, a cell that is no σ fails at its place.
    const std::string negative = dir.Write("n.csv", header + "a," + oxides + "-1,\r\n");
    const auto raised =
        EXPECT_RAISES(InOutError, RunFile(negative, {}, {}, options), "Invalid numeric input");
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->Line, 2);
    EXPECT_EQ(raised->Column, "SiO2_sd");
}

TEST(DrawsRun, ThePressuresUncertaintyColumnGivesEachRowsPressureSigma) {
    // Row a's σ from its cell, in GPa as its pressure (1 kbar), row b's from --sigma P (its cell
    // empty), row c's from its cell again (3 kbar).
    const std::string header = "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb,"
                               "P (GPa),P_sd\r\n";
    const std::string oxides = "41.07,2.46,12.79,0,0,11.89,0.29,15.07,11.08,2.29,0.41,0.37,";
    TempDir dir;
    const std::string table =
        dir.Write("p.csv", header + "a," + oxides + "0.5,0.1\r\n" + "b," + oxides + "0.5,\r\n" +
                               "c," + oxides + "0.5,0.3\r\n");
    TUncertaintyOptions options;
    ASSERT_TRUE(AddSigma("oxides=0", options.Sigmas));
    ASSERT_TRUE(AddSigma("P=2", options.Sigmas));
    options.Draws = 1000;
    TResultsTableSink sink(dir.Path("p.results.csv"), TTableFormat::Csv, table, DefaultBarometers,
                           DrawsAbout(options));
    TResultSink* sinks[] = {&sink};
    EXPECT_EQ(RunFile(table, sinks, {}, options), 3);
    const std::vector<std::string> lines = Lines(ReadFile(dir.Path("p.results.csv")));
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<std::string> names = Fields(lines[0]);
    const auto column = [&names](const std::string& name) {
        const auto at = std::find(names.begin(), names.end(), name);
        EXPECT_NE(at, names.end()) << name;
        return std::size_t(at - names.begin());
    };
    const std::size_t p = column("P_kbar"), sd = column("P_kbar_sd");
    const double expected[] = {1.0, 2.0, 3.0};
    for (std::size_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Fields(lines[row + 1])[p], "5");
        EXPECT_NEAR(std::stod(Fields(lines[row + 1])[sd]), expected[row], 0.1 * expected[row]);
    }
}

TEST(DrawsAbout, SaysDrawsSeedAndSigmas) {
    EXPECT_EQ(DrawsAbout({}), std::nullopt);
    EXPECT_EQ(DrawsAbout(Drawing(0, 1000, 42)),
              "1000 draws, seed 42, Philox4x32-10; 1σ: SiO2=1% TiO2=1% Al2O3=1% Cr2O3=1% "
              "Fe2O3=1% FeO=1% MnO=1% MgO=1% CaO=1% Na2O=1% K2O=1% XAb=0.02");
}

} // namespace
} // namespace zelk::test

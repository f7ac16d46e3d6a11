// The batch run's throughput on a generated data file of 100,000 varied analyses, beside a floor
// measured in the same process: the same bytes read in bulk, every number parsed with
// std::from_chars, every value of a report of the same size formatted with std::to_chars, and
// one bulk write. The run should stay within 1.5 times the floor. Then the same run with a CSV
// table beside the report, which should add at most half the run's time, and with a workbook.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/output_names.h"
#include "batch/results_table_sink.h"
#include "generated_analyses.h"

namespace {

using zelk::bench::Seconds;

constexpr int Analyses = 100000;

// The generated analyses as a data file.
std::string MakeDataFile() {
    zelk::bench::TGeneratedAnalyses analyses;
    std::string data = "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O\r\n";
    for (int i = 0; i < Analyses; ++i) {
        data += "sample " + std::to_string(i) + " rim\r\n";
        const auto texts = analyses.Next();
        for (int j = 0; j < 12; ++j)
            data += texts[j] + (j == 11 ? "\r\n" : " ");
    }
    return data + "*\r\n";
}

// The fastest plain C++ that reads the data and writes a report of the same size.
std::size_t Floor(const std::string& dataPath, const std::string& outPath, std::size_t reportSize) {
    std::FILE* in = std::fopen(dataPath.c_str(), "rb");
    std::string data(std::filesystem::file_size(dataPath), '\0');
    const std::size_t got = std::fread(data.data(), 1, data.size(), in);
    std::fclose(in);
    data.resize(got);

    std::vector<double> values;
    values.reserve(12 * Analyses);
    const char* p = data.data();
    const char* end = p + data.size();
    p = static_cast<const char*>(std::memchr(p, '\n', end - p)) + 1; // the header
    while (p < end && *p != '*') {
        p = static_cast<const char*>(std::memchr(p, '\n', end - p)) + 1; // the title
        for (int j = 0; j < 12; ++j) {
            while (*p == ' ')
                ++p;
            double v;
            p = std::from_chars(p, end, v).ptr;
            values.push_back(v);
        }
        p += 2;
    }

    // A block per analysis as the report has: its 31 values (11 wt%, 11 cations, X(ab), eight
    // temperatures) formatted in fields of 6, and the rest of the block's bytes copied as text.
    const std::size_t analyses = values.size() / 12;
    const std::size_t blockSize = reportSize / analyses;
    const std::string labels(blockSize, ' ');
    std::string report;
    report.reserve(reportSize + 64);
    char number[32];
    for (std::size_t a = 0; a < analyses; ++a) {
        const std::size_t blockStart = report.size();
        for (int j = 0; j < 31; ++j) {
            const double v = values[a * 12 + j % 12] * (j < 23 ? 1 : 2000);
            auto e = std::to_chars(number, number + sizeof number, v, std::chars_format::fixed,
                                   j < 23 ? 2 : 0);
            report.append(6 - std::min<std::size_t>(6, e.ptr - number), ' ');
            report.append(number, e.ptr);
        }
        report.append(labels, 0, blockSize - std::min(blockSize, report.size() - blockStart));
    }
    report.append(labels, 0, reportSize - std::min(reportSize, report.size()));
    std::FILE* out = std::fopen(outPath.c_str(), "wb");
    std::fwrite(report.data(), 1, report.size(), out);
    std::fclose(out);
    return values.size();
}

} // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zelk-bench";
    std::filesystem::create_directories(dir);
    const std::string dataPath = (dir / "bench.dat").string();
    { std::ofstream(dataPath, std::ios::binary) << MakeDataFile(); }
    const std::string reportPath = (dir / "bench.out").string();
    const std::string csvPath = zelk::MakeTableName(dataPath, zelk::TTableFormat::Csv);
    const std::string xlsxPath = zelk::MakeTableName(dataPath, zelk::TTableFormat::Workbook);

    // The run with a table beside the report: the sink is made afresh for each run, as zelk-run
    // makes one for each data file.
    const auto runWithTable = [&](zelk::TTableFormat format) {
        zelk::TResultsTableSink table(zelk::MakeTableName(dataPath, format), format, dataPath);
        zelk::TResultSink* const sinks[] = {&table};
        zelk::RunFile(dataPath, sinks);
    };

    // The rounds take turns, so that a machine busy with other work slows each of them alike.
    double best = 1e9, bestFloor = 1e9, bestCsv = 1e9;
    long analyses = 0;
    for (int round = 0; round < 5; ++round) {
        best = std::min(best, Seconds([&] { analyses = zelk::RunFile(dataPath); }));
        const std::size_t reportSize = std::filesystem::file_size(reportPath);
        bestFloor = std::min(
            bestFloor, Seconds([&] { Floor(dataPath, (dir / "floor.out").string(), reportSize); }));
        bestCsv = std::min(bestCsv, Seconds([&] { runWithTable(zelk::TTableFormat::Csv); }));
    }
    const double xlsx = Seconds([&] { runWithTable(zelk::TTableFormat::Workbook); });

    std::printf("data file   %8.1f MB, %ld analyses\n", std::filesystem::file_size(dataPath) / 1e6,
                analyses);
    std::printf("report      %8.1f MB\n", std::filesystem::file_size(reportPath) / 1e6);
    std::printf("run         %8.3f s  %10.0f analyses/s\n", best, analyses / best);
    std::printf("floor       %8.3f s  %10.0f analyses/s\n", bestFloor, analyses / bestFloor);
    std::printf("ratio       %8.2f  (run / floor; the goal is at most 1.5)\n", best / bestFloor);
    std::printf("csv table   %8.1f MB\n", std::filesystem::file_size(csvPath) / 1e6);
    std::printf("run + csv   %8.3f s  adds %.2f of the run (the goal is at most 0.5)\n", bestCsv,
                (bestCsv - best) / best);
    std::printf("xlsx table  %8.1f MB\n", std::filesystem::file_size(xlsxPath) / 1e6);
    std::printf("run + xlsx  %8.3f s  adds %.2f of the run\n", xlsx, (xlsx - best) / best);
    std::filesystem::remove_all(dir);
}

// The CSV results table of 100,000 analyses with the ferric-iron envelope beside the same run
// without it (the limits' columns still computed, the envelope's cells left empty). The goal:
// the envelope's run within 3 times the other.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "batch/batch_run.h"
#include "batch/output_names.h"
#include "batch/results_table_sink.h"
#include "generated_analyses.h"

namespace {

using zelk::bench::Seconds;

constexpr int Analyses = 100000;

class TTableWithoutEnvelope : public zelk::TResultsTableSink {
public:
    using TResultsTableSink::TResultsTableSink;
    bool WantsFerricIronEnvelope() const override { return false; }
};

std::string DataFile() {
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

template <typename Sink> double RunWith(const std::string& dataPath) {
    const std::string table = zelk::MakeTableName(dataPath, zelk::TTableFormat::Csv);
    Sink sink(table, zelk::TTableFormat::Csv, dataPath);
    zelk::TResultSink* const sinks[] = {&sink};
    return Seconds([&] { zelk::RunFile(dataPath, sinks); });
}

} // namespace

int main() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "zelk-envelope-bench";
    std::filesystem::create_directories(dir);
    const std::string dataPath = (dir / "bench.dat").string();
    std::ofstream(dataPath, std::ios::binary) << DataFile();

    double best = 1e9, bestWithout = 1e9;
    for (int round = 0; round < 5; ++round) {
        best = std::min(best, RunWith<zelk::TResultsTableSink>(dataPath));
        bestWithout = std::min(bestWithout, RunWith<TTableWithoutEnvelope>(dataPath));
    }
    std::printf("with the envelope    %8.3f s  %10.0f analyses/s\n", best, Analyses / best);
    std::printf("without it           %8.3f s  %10.0f analyses/s\n", bestWithout,
                Analyses / bestWithout);
    std::printf("ratio                %8.2f  (the goal is at most 3)\n", best / bestWithout);
    std::filesystem::remove_all(dir);
}

// The CSV results table of 100,000 analyses with the ferric-iron envelope beside the same run
// without it (the limits' columns still computed, the envelope's cells left empty). The goal:
// the envelope's run within 3 times the other. The best of five of each, by the clock and by
// the processor time of all the run's threads (what the envelope's threads cost where the
// machine has no core to spare), with the load average before and after.
#include <algorithm>
#include <cstdio>
#include <ctime>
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

struct TTimes {
    double Clock = 1e9;
    double Processor = 1e9;
};

template <typename Sink> void RunWith(const std::string& dataPath, TTimes& best) {
    const std::string table = zelk::MakeTableName(dataPath, zelk::TTableFormat::Csv);
    Sink sink(table, zelk::TTableFormat::Csv, dataPath);
    zelk::TResultSink* const sinks[] = {&sink};
    const std::clock_t start = std::clock();
    best.Clock = std::min(best.Clock, Seconds([&] { zelk::RunFile(dataPath, sinks); }));
    best.Processor = std::min(best.Processor, double(std::clock() - start) / CLOCKS_PER_SEC);
}

} // namespace

int main() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "zelk-envelope-bench";
    std::filesystem::create_directories(dir);
    const std::string dataPath = (dir / "bench.dat").string();
    std::ofstream(dataPath, std::ios::binary) << DataFile();

    std::printf("load average before: %s (1, 5, 15 min)\n", zelk::bench::LoadAverages().c_str());
    TTimes with, without;
    for (int round = 0; round < 5; ++round) {
        RunWith<zelk::TResultsTableSink>(dataPath, with);
        RunWith<TTableWithoutEnvelope>(dataPath, without);
    }
    std::printf("with the envelope    %8.3f s  %10.0f analyses/s  processor %8.3f s\n", with.Clock,
                Analyses / with.Clock, with.Processor);
    std::printf("without it           %8.3f s  %10.0f analyses/s  processor %8.3f s\n",
                without.Clock, Analyses / without.Clock, without.Processor);
    std::printf("ratio                %8.2f  (the goal is at most 3)        %8.2f\n",
                with.Clock / without.Clock, with.Processor / without.Processor);
    std::printf("load average after: %s\n", zelk::bench::LoadAverages().c_str());
    std::filesystem::remove_all(dir);
}

// The run of a table of 100,000 analyses beside the run of its equivalent data file: the same
// numbers as the same texts, as a spreadsheet writes them, with titles, plagioclase columns and
// a quoted comment beside the amphibole. The table's run should stay within 1.5 times the data
// file's.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "batch/batch_run.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Analyses = 100000;

struct TFiles {
    std::string Table;
    std::string DataFile;
};

// Analyses around a common hornblende, each oxide varied by a few per cent, as in batch_bench.
TFiles MakeFiles() {
    const double base[12] = {45.2, 1.35, 10.5, 0.02, 0.0, 13.0, 0.29, 12.5, 11.1, 1.63, 0.52, 0.35};
    std::mt19937 random(1994);
    std::uniform_real_distribution<double> vary(0.95, 1.05);
    TFiles files;
    files.Table = "title,SiO2_Amp,TiO2_Amp,Al2O3_Amp,Cr2O3_Amp,Fe2O3_Amp,FeO_Amp,MnO_Amp,MgO_Amp,"
                  "CaO_Amp,Na2O_Amp,K2O_Amp,XAb_plag,SiO2_Plag,CaO_Plag,Na2O_Plag,comment\r\n";
    files.DataFile = "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O\r\n";
    char number[32];
    for (int i = 0; i < Analyses; ++i) {
        const std::string title = "sample " + std::to_string(i) + " rim";
        files.Table += title;
        files.DataFile += title + "\r\n";
        for (int j = 0; j < 12; ++j) {
            const double v = base[j] * vary(random);
            auto end = std::to_chars(number, number + sizeof number, v, std::chars_format::fixed,
                                     j == 11 ? 3 : 2);
            const std::string text(number, end.ptr);
            files.Table += "," + text;
            files.DataFile += text + (j == 11 ? "\r\n" : " ");
        }
        files.Table += ",57.31,8.42,6.37,\"core, \"\"zoned\"\"\"\r\n";
    }
    files.DataFile += "*\r\n";
    return files;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

template <typename F> double Seconds(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zelk-table-bench";
    std::filesystem::create_directories(dir);
    const std::string tablePath = (dir / "bench.csv").string();
    const std::string dataPath = (dir / "bench_dat.dat").string();
    {
        const TFiles files = MakeFiles();
        std::ofstream(tablePath, std::ios::binary) << files.Table;
        std::ofstream(dataPath, std::ios::binary) << files.DataFile;
    }

    double bestTable = 1e9, bestData = 1e9;
    long tableAnalyses = 0, dataAnalyses = 0;
    for (int round = 0; round < 5; ++round) {
        bestTable = std::min(bestTable, Seconds([&] { tableAnalyses = zelk::RunFile(tablePath); }));
        bestData = std::min(bestData, Seconds([&] { dataAnalyses = zelk::RunFile(dataPath); }));
    }
    const bool same = ReadAll(dir / "bench.out") == ReadAll(dir / "bench_dat.out");
    std::printf("table       %8.1f MB, %ld analyses\n", std::filesystem::file_size(tablePath) / 1e6,
                tableAnalyses);
    std::printf("data file   %8.1f MB, %ld analyses\n", std::filesystem::file_size(dataPath) / 1e6,
                dataAnalyses);
    std::printf("table run   %8.3f s  %10.0f analyses/s\n", bestTable, tableAnalyses / bestTable);
    std::printf("data run    %8.3f s  %10.0f analyses/s\n", bestData, dataAnalyses / bestData);
    std::printf("ratio       %8.2f  (table / data file; the goal is at most 1.5)%s\n",
                bestTable / bestData, same ? "" : "  THE REPORTS DIFFER");
    std::filesystem::remove_all(dir);
}

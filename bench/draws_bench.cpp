// The Monte Carlo draws: the LEPR table (147 analyses) with 1000 draws each as zelk-run runs
// it (report and CSV table, every core), which should take under 1 s; then 100,000 generated
// analyses with 1000 draws each, computed only (no outputs), on one thread and on every core:
// the rate in analyses x draws per second of each and the parallel efficiency (the rate on
// every core over the single thread's times the threads), which should be at least 70 %, with
// the load average before and after. `draws_bench [ANALYSES [THREADS]]` runs fewer analyses or
// fewer threads.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/results_table_sink.h"
#include "generated_analyses.h"
#include "uncertainty/draws_about.h"
#include "uncertainty/worker_pool.h"

namespace {

using zelk::bench::Seconds;

constexpr long Draws = 1000;

zelk::TUncertaintyOptions Drawing(int threads) {
    zelk::TUncertaintyOptions options;
    zelk::AddSigma("oxides=1%", options.Sigmas);
    zelk::AddSigma("XAb=0.02", options.Sigmas);
    options.Draws = Draws;
    options.Threads = threads;
    return options;
}

// The generated analyses, each read as a data file's numbers are.
class TGeneratedSource : public zelk::TAnalysisSource {
public:
    explicit TGeneratedSource(long analyses) : Left_(analyses) {}
    bool ReadNext(zelk::TAnalysisInput& input) override {
        if (Left_-- <= 0)
            return false;
        const auto texts = Analyses_.Next();
        input.Title = "generated";
        for (int j = 0; j < 11; ++j)
            std::from_chars(texts[j].data(), texts[j].data() + texts[j].size(), input.WtPct[j + 1]);
        std::from_chars(texts[11].data(), texts[11].data() + texts[11].size(), input.XAb);
        return true;
    }

private:
    long Left_;
    zelk::bench::TGeneratedAnalyses Analyses_;
};

class TCountingSink : public zelk::TResultSink {
public:
    void Put(const zelk::TAnalysisRecord& record) override {
        Valid += record.Draws->EdTrValidFraction;
    }
    void Finish() override {}
    void Abandon() noexcept override {}
    double Valid = 0;
};

// Analyses x draws per second of computing `analyses` on `threads`.
double Rate(long analyses, int threads) {
    TGeneratedSource source(analyses);
    TCountingSink sink;
    zelk::TResultSink* sinks[] = {&sink};
    const double s = Seconds([&] { zelk::RunAnalyses(source, sinks, {}, Drawing(threads)); });
    return double(analyses) * Draws / s;
}

void RunLepr(int threads) {
    const std::filesystem::path lepr = std::filesystem::path(ZELK_SOURCE_DIR) /
                                       "../shared/realdata/hbl_plag_LEPR_experiments_pairs.csv";
    if (!std::filesystem::exists(lepr)) {
        std::printf("LEPR table: not found at %s\n", lepr.c_str());
        return;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zelk-draws-bench";
    std::filesystem::create_directories(dir);
    const std::string data = (dir / "lepr.csv").string();
    std::filesystem::copy_file(lepr, data, std::filesystem::copy_options::overwrite_existing);
    const zelk::TUncertaintyOptions options = Drawing(threads);
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        zelk::TResultsTableSink table((dir / "lepr.results.csv").string(), zelk::TTableFormat::Csv,
                                      data, zelk::DefaultBarometers, zelk::DrawsAbout(options));
        zelk::TResultSink* sinks[] = {&table};
        best = std::min(best, Seconds([&] { zelk::RunFile(data, sinks, {}, options); }));
    }
    std::filesystem::remove_all(dir);
    std::printf("LEPR table, 147 analyses x %ld draws, report and CSV table, %d threads: %.3f s "
                "(goal: under 1 s)\n",
                Draws, threads, best);
}

} // namespace

int main(int argc, char** argv) {
    const long analyses = argc > 1 ? std::atol(argv[1]) : 100000;
    const int threads = zelk::ThreadsFor(argc > 2 ? std::atoi(argv[2]) : 0);
    std::printf("load average before: %s (1, 5, 15 min), %d cores\n",
                zelk::bench::LoadAverages().c_str(), zelk::ThreadsFor(0));
    RunLepr(threads);
    // The single thread's rate from a part of the analyses, the best of three rounds: the whole
    // would take minutes.
    const long part = std::max(1L, std::min(analyses, 2000L));
    double one = 0;
    for (int round = 0; round < 3; ++round)
        one = std::max(one, Rate(part, 1));
    const double all = Rate(analyses, threads);
    std::printf("single thread:    %.3g analyses x draws per second (%ld analyses x %ld draws, "
                "best of 3)\n",
                one, part, Draws);
    std::printf("%2d threads:       %.3g analyses x draws per second (%ld analyses x %ld draws)\n",
                threads, all, analyses, Draws);
    std::printf("threads:          %d\n", threads);
    std::printf("efficiency:       %.0f %% = %.3g / (%d x %.3g) (goal: at least 70 %%)\n",
                100 * all / (one * threads), all, threads, one);
    std::printf("load average after: %s\n", zelk::bench::LoadAverages().c_str());
}

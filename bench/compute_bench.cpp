// The computation's throughput on one core, in the arithmetic this build chose: 100,000
// generated analyses computed as a report needs them, then with the ferric-iron range beside
// (as the results tables need), then a tenth of them with the range's envelope.
// bench/arithmetic_bench runs it in two builds side by side. A count as the argument runs fewer,
// for a profiler.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "generated_analyses.h"
#include "report/results_columns.h"
#include "thermo/analysis_record.h"
#include "thermo/compute_analysis.h"
#include "thermo/ferric_iron_envelope.h"
#include "thermo/oxide_table.h"

namespace {

std::vector<zelk::TAnalysisInput> MakeInputs(int analyses) {
    zelk::bench::TGeneratedAnalyses generated;
    std::vector<zelk::TAnalysisInput> inputs(analyses);
    for (auto& input : inputs) {
        const auto texts = generated.Next();
        for (int j = 0; j < 11; ++j)
            input.WtPct[j + 1] = std::stod(texts[j]);
        input.XAb = std::stod(texts[11]);
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv) {
    const int analyses = argc > 1 ? std::atoi(argv[1]) : 100000;
    zelk::SetUpOxideTable();
    const std::vector<zelk::TAnalysisInput> inputs = MakeInputs(analyses);
    zelk::TAnalysisRecord record;
    double sum = 0; // keeps the results alive
    const double alone = zelk::bench::Seconds([&] {
        for (const auto& input : inputs) {
            zelk::ComputeAnalysis(input, record.Result);
            sum += record.Result.TEdTr[1];
        }
    });
    const double withRange = zelk::bench::Seconds([&] {
        for (const auto& input : inputs) {
            zelk::ComputeAnalysis(input, record.Result);
            zelk::ComputeFerricIronRange(record);
            sum += record.Result.TEdTr[1];
        }
    });
    const int enveloped = std::max(analyses / 10, 1);
    double envelopeSum = 0;
    const double withEnvelope = zelk::bench::Seconds([&] {
        for (int i = 0; i < enveloped; ++i) {
            zelk::ComputeAnalysis(inputs[i], record.Result);
            zelk::ComputeFerricIronRange(record);
            zelk::ComputeFerricIronEnvelope(record, zelk::ResultTemperatures);
            envelopeSum += record.Result.TEdTr[1];
        }
    });
#if ZELK_SOFT_EXTENDED
    const char* arithmetic = "software 80-bit";
#else
    const char* arithmetic = "x87 long double";
#endif
    std::printf("%s: %.0f analyses/s, %.0f with the ferric-iron range (one core; check %.3f)\n",
                arithmetic, analyses / alone, analyses / withRange, sum / analyses / 2);
    std::printf("%s: %.0f analyses/s with the ferric-iron envelope (%d of them; check %.3f)\n",
                arithmetic, enveloped / withEnvelope, enveloped, envelopeSum / enveloped);
    return 0;
}

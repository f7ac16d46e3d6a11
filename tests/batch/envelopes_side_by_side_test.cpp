// The envelopes of a batch computed on several threads, each in its own analysis record, are
// those each analysis gets alone; and a run hands the batch to its sinks in the source's order.
#include "batch/envelopes_side_by_side.h"

#include <gtest/gtest.h>

#include <string>

#include "batch/batch_run.h"
#include "batch/collecting_sink.h"
#include "report/results_columns.h"
#include "support/temp_dir.h"
#include "thermo/compute_analysis.h"
#include "thermo/ferric_iron_envelope.h"

namespace zelk::test {
namespace {

// 300 analyses around the template, more than a batch, each a little different.
std::string ManyAnalyses() {
    std::string data = "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O\r\n";
    for (int i = 0; i < 300; ++i)
        data += "amph " + std::to_string(i) + "\r\n" + std::to_string(40.5 + 0.01 * i) +
                " 2.46 12.79 0.00 0.00 " + std::to_string(11.0 + 0.005 * i) + " 0.29 15.07 11.08 " +
                std::to_string(1.9 + 0.002 * i) + " 0.41 " + std::to_string(0.2 + 0.002 * i) +
                "\r\n";
    return data + "*\r\n";
}

TEST(ComputeEnvelopesSideBySide, AsEachAloneAndInOrder) {
    TempDir dir;
    const std::string data = dir.Write("many.dat", ManyAnalyses());
    TCollectingSink collected;
    TResultSink* const sinks[] = {&collected};
    ASSERT_EQ(RunFile(data, sinks), 300);
    const auto run = collected.TakeResults();
    ASSERT_EQ(run->Records.size(), 300u);
    for (std::size_t i = 0; i < run->Records.size(); ++i) {
        const TAnalysisRecord& record = run->Records[i];
        SCOPED_TRACE(record.Result.Input.Title);
        EXPECT_EQ(record.Result.Input.Title, "amph " + std::to_string(i));
        TAnalysisRecord alone{record.Result, record.AtFe3Min, record.AtFe3Max, {}};
        ComputeFerricIronEnvelope(alone, ResultTemperatures);
        EXPECT_EQ(record.Envelope, alone.Envelope);
    }

    // More threads than records, and none at all.
    std::vector<TAnalysisRecord> two(run->Records.begin(), run->Records.begin() + 2);
    for (TAnalysisRecord& record : two)
        record.Envelope.clear();
    ComputeEnvelopesSideBySide(two, 4);
    EXPECT_EQ(two[1].Envelope, run->Records[1].Envelope);
    ComputeEnvelopesSideBySide({}, 3);
}

} // namespace
} // namespace zelk::test

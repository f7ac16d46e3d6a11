// The ferric-iron range of an analysis: the computation again with F at each limit, only where
// the estimate ran and its limits agree, and never failing for an arithmetic fault at a limit.
#include "thermo/analysis_record.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/zelk_error.h"

#include "support/raises.h"
#include "support/template_analysis.h"
#include "thermo/compute_analysis.h"

namespace zelk::test {
namespace {

TAnalysisInput InputOf(const Oxides& wt, double xab) {
    SetUpOxideTable();
    TAnalysisInput input;
    input.Title = "range";
    for (int i = 1; i <= NumOxides; ++i)
        input.WtPct[i] = wt[i];
    input.XAb = xab;
    return input;
}

TAnalysisRecord RecordOf(const TAnalysisInput& input) {
    TAnalysisRecord record;
    record.Result = ComputeAnalysis(input);
    ComputeFerricIronRange(record);
    return record;
}

// Temperatures as the report shows them, to the nearest degree.
std::array<long, 4> Degrees(const std::array<double, 5>& t) {
    return {std::lround(t[1]), std::lround(t[2]), std::lround(t[3]), std::lround(t[4])};
}

TEST(ComputeFerricIronRange, WorkedExample) {
    const TAnalysisInput input = InputOf(Template5264, 0.37);
    const TAnalysisRecord record = RecordOf(input);
    EXPECT_EQ(record.Result, ComputeAnalysis(input));
    EXPECT_NEAR(record.Result.Estimate.F, 0.97849, 0.000005);
    EXPECT_NEAR(record.Result.Cats[Fe3], 0.990, 0.0005);
    ASSERT_TRUE(record.AtFe3Min && record.AtFe3Max);

    const TAnalysisResult& min = *record.AtFe3Min;
    EXPECT_EQ(min, ComputeAnalysis(input, record.Result.Estimate.Fup));
    EXPECT_NEAR(min.Cats[Fe3], 0.508, 0.0005);
    EXPECT_FALSE(min.EdTrInvalid);
    EXPECT_EQ(Degrees(min.TEdTr), (std::array<long, 4>{1131, 1053, 976, 898}));
    EXPECT_TRUE(min.EdRiInvalid);
    EXPECT_EQ(min.Warnings, "   XNaM4<0.03");

    const TAnalysisResult& max = *record.AtFe3Max;
    EXPECT_EQ(max, ComputeAnalysis(input, record.Result.Estimate.Flow));
    EXPECT_NEAR(max.Cats[Fe3], 1.471, 0.0005);
    EXPECT_TRUE(max.EdTrInvalid);
    EXPECT_FALSE(max.EdRiInvalid);
    EXPECT_EQ(Degrees(max.TEdRi), (std::array<long, 4>{1021, 1024, 1028, 1031}));
}

TEST(ComputeFerricIronRange, NoRangeWithoutAnEstimateOrWhenTheLimitsConflict) {
    struct {
        const char* name;
        Oxides wt;
    } const rows[] = {
        {"Fe2O3 given", {0, 42.50, 2.10, 11.90, 0.01, 2.50, 10.10, 0.20, 13.80, 11.30, 2.40, 0.60}},
        {"Flow above Fup",
         {0, 57.00, 0.10, 2.40, 0.00, 0.00, 12.00, 0.35, 16.40, 12.30, 0.35, 0.08}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A record that held the range of another analysis loses it.
        TAnalysisRecord record = RecordOf(InputOf(Template5264, 0.37));
        record.Result = ComputeAnalysis(InputOf(row.wt, 0.3));
        ComputeFerricIronRange(record);
        EXPECT_FALSE(HasFerricIronRange(record.Result));
        EXPECT_FALSE(record.AtFe3Min);
        EXPECT_FALSE(record.AtFe3Max);
    }
}

TEST(ComputeFerricIronRange, AFaultAtALimitLeavesOnlyThatLimitEmpty) {
    // Fup is 8/Si here: at F = Fup, Si is 8 and XAlT1 is 0, so ed-tr's K divides by zero.
    const Oxides silicaRich = {0, 56.78, 0.00, 0.70, 0.00, 0.00, 7.81, 0.00, 19.50, 9.21, 2.58, 0};
    const TAnalysisInput input = InputOf(silicaRich, 0.30);
    EXPECT_RAISES(ArithmeticError, ComputeAnalysis(input, ComputeAnalysis(input).Estimate.Fup),
                  "Floating point division by zero");

    TAnalysisRecord record = RecordOf(InputOf(Template5264, 0.37));
    record.Result = ComputeAnalysis(input);
    ComputeFerricIronRange(record);
    EXPECT_TRUE(HasFerricIronRange(record.Result));
    EXPECT_EQ(record.Result, ComputeAnalysis(input));
    EXPECT_FALSE(record.AtFe3Min);
    ASSERT_TRUE(record.AtFe3Max);
    EXPECT_EQ(*record.AtFe3Max, ComputeAnalysis(input, record.Result.Estimate.Flow));
}

} // namespace
} // namespace zelk::test

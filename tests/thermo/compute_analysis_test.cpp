// The computation as a value: the same numbers as the record's computation, an input that stays
// as read, and the estimate with a forced factor.
#include "thermo/compute_analysis.h"

#include <gtest/gtest.h>

#include "support/raises.h"
#include "support/template_analysis.h"
#include "thermo/checked_math.h"

namespace zelk::test {
namespace {

// Slot 0 of the weights stays unfilled because oxides are numbered from 1, and the oxide table is
// set up first so that each test can run alone.
TAnalysisInput InputOf(const Oxides& wt, double xab) {
    SetUpOxideTable();
    TAnalysisInput input;
    input.Title = "amph 5264";
    for (int i = 1; i <= NumOxides; ++i)
        input.WtPct[i] = wt[i];
    input.XAb = xab;
    input.TitleLine = 2;
    return input;
}

TEST(ComputeAnalysis, TemplateGivesWhatTheRecordsComputationGives) {
    LoadAnalysis(Template5264, 0.37);
    CalcTemperatures(Analysis.WtPct);
    // A copy, because the record is global and the comparison must not depend on what later calls
    // do to it.
    const TAnalysis byRecord = Analysis;

    const TAnalysisInput input = InputOf(Template5264, 0.37);
    const TAnalysisResult r = ComputeAnalysis(input);
    EXPECT_EQ(r.Input, input);
    EXPECT_EQ(r.WtPct, byRecord.WtPct);
    EXPECT_EQ(r.Cats, byRecord.Cats);
    EXPECT_EQ(r.TotalCats, byRecord.TotalCats);
    // The estimate scales Si from 6.0762 down to 5.9455, just under 6.0. The warning flags neither
    // thermometer as invalid.
    EXPECT_EQ(r.Warnings, "   Si<6.0");
    EXPECT_FALSE(r.EdTrInvalid);
    EXPECT_FALSE(r.EdRiInvalid);
    EXPECT_EQ(r.TEdTr, byRecord.TEdTr);
    EXPECT_EQ(r.TEdRi, byRecord.TEdRi);
    // What the record's computation throws away: the worked example's estimate and sites.
    EXPECT_TRUE(r.EstimateRan);
    // F is the midpoint of the two limits: (0.98896 + 0.96802) / 2 = 0.97849.
    EXPECT_NEAR(r.Estimate.F, 0.97849, 0.000005);
    EXPECT_EQ(r.Estimate.Fup, r.Estimate.f[3]);
    EXPECT_EQ(r.Estimate.Flow, r.Estimate.L);
    EXPECT_NEAR(r.Sites.XvA, 0.4403, 0.00005);
    EXPECT_NEAR(r.Sites.XNaM4, 0.0794, 0.00005);
}

TEST(ComputeAnalysis, InputStaysAsReadAndASecondComputationGivesTheSame) {
    const TAnalysisInput input = InputOf(Template5264, 0.37);
    const TAnalysisResult first = ComputeAnalysis(input);
    EXPECT_EQ(input.WtPct[Fe2O3], 0.0);
    EXPECT_EQ(input.WtPct[FeO], 11.89);
    EXPECT_NEAR(first.WtPct[Fe2O3], 9.0839, 0.00005);
    EXPECT_EQ(ComputeAnalysis(input), first);

    // The target starts out holding another plagioclase's result, so a field that the computation
    // failed to overwrite would show up as a difference.
    TAnalysisResult reused = ComputeAnalysis(InputOf(Template5264, 0.05)); // other flags
    ComputeAnalysis(input, reused);
    EXPECT_EQ(reused, first);
}

TEST(ComputeAnalysis, ForcedFactor) {
    const TAnalysisInput input = InputOf(Template5264, 0.37);
    const TAnalysisResult chosen = ComputeAnalysis(input);
    // Forcing the factor that the estimate chose anyway must change nothing, so the forced path
    // differs by F alone.
    EXPECT_EQ(ComputeAnalysis(input, chosen.Estimate.F), chosen);

    const double limits[] = {chosen.Estimate.Fup, chosen.Estimate.Flow};
    for (const double F : limits) {
        SCOPED_TRACE(F);
        const TAnalysisResult r = ComputeAnalysis(input, F);
        EXPECT_TRUE(r.EstimateRan);
        EXPECT_EQ(r.Estimate.F, F);
        EXPECT_EQ(r.Estimate.Fup, chosen.Estimate.Fup);
        EXPECT_EQ(r.Estimate.Flow, chosen.Estimate.Flow);
        EXPECT_NE(r.Cats[Fe3], chosen.Cats[Fe3]);
        EXPECT_NE(r.Cats[Si], chosen.Cats[Si]);
        // Scaling the cations by F takes 46(1 - F) from the 46 charges that balance 23 oxygens,
        // and each ferric iron restores one. Fup = 0.98896 gives 0.508 and Flow = 0.96802 gives
        // 1.471.
        EXPECT_NEAR(r.Cats[Fe3], (1 - F) * 46, 1e-12);
        EXPECT_NE(r.TEdTr, chosen.TEdTr);
    }
}

TEST(ComputeAnalysis, GivenFe2O3RunsNoEstimateEvenWhenForced) {
    Oxides given = Template5264;
    given[Fe2O3] = 2.5;
    const TAnalysisInput input = InputOf(given, 0.37);
    const TAnalysisResult r = ComputeAnalysis(input);
    EXPECT_FALSE(r.EstimateRan);
    EXPECT_EQ(r.Estimate, TFerricIronEstimate{});
    EXPECT_EQ(r.WtPct, input.WtPct);
    // With Fe2O3 given there is no estimate for the factor to act on, so 0.9 is ignored.
    EXPECT_EQ(ComputeAnalysis(input, 0.9), r);
}

TEST(ComputeAnalysis, FaultLeavesTheResultAlone) {
    const TAnalysisInput input = InputOf(Template5264, 0.37);
    TAnalysisResult result = ComputeAnalysis(input);
    const TAnalysisResult before = result;
    Oxides noIron = Template5264;
    noIron[FeO] = 0;
    // Without iron the estimate faults midway, and the caller's earlier result must survive whole,
    // not half replaced.
    EXPECT_RAISES(ArithmeticError, ComputeAnalysis(InputOf(noIron, 0.37), result),
                  InvalidOperationText);
    EXPECT_EQ(result, before);
}

} // namespace
} // namespace zelk::test

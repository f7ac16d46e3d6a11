// The draws of one analysis against what the computation itself gives.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "report/uncertainty_columns.h"
#include "support/template_analysis.h"
#include "thermo/compute_analysis.h"
#include "uncertainty/compute_draws.h"

namespace zelk {
namespace {

TAnalysisRecord TemplateRecord(double xab = 0.37) {
    SetUpOxideTable();
    TAnalysisInput input;
    input.Title = "amph 5264";
    for (int i = 1; i <= NumOxides; ++i)
        input.WtPct[i] = test::Template5264[std::size_t(i)];
    input.XAb = xab;
    TAnalysisRecord record;
    ComputeAnalysis(input, record.Result);
    return record;
}

TUncertaintyOptions Options(std::initializer_list<const char*> sigmas, long draws) {
    TUncertaintyOptions options;
    for (const char* s : sigmas)
        EXPECT_TRUE(AddSigma(s, options.Sigmas)) << s;
    options.Draws = draws;
    return options;
}

// The place among the draws' figures of the column named `name` of ResultColumns.
std::size_t Propagated(std::string_view name) {
    const std::vector<int>& columns = PropagatedColumns();
    const auto at = std::find_if(columns.begin(), columns.end(),
                                 [&](int c) { return ResultColumns[std::size_t(c)].Name == name; });
    EXPECT_NE(at, columns.end()) << name;
    return std::size_t(at - columns.begin());
}

TEST(PropagatedColumns, EveryTemperatureAndPressureOfTheChosenFactorAndNothingElse) {
    std::vector<std::string_view> names;
    for (int c : PropagatedColumns())
        names.push_back(ResultColumns[std::size_t(c)].Name);
    // The four pressures' temperatures, the given pressure with both thermometers at it, and
    // each barometer's pressure and temperatures; none at a limit of the ferric-iron range.
    ASSERT_EQ(names.size(), 8u + 3 + 5 * 3 + 4);
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.begin() + 11),
              (std::vector<std::string_view>{"T_edtr_0kbar_C", "T_edtr_5kbar_C", "T_edtr_10kbar_C",
                                             "T_edtr_15kbar_C", "T_edri_0kbar_C", "T_edri_5kbar_C",
                                             "T_edri_10kbar_C", "T_edri_15kbar_C", "P_kbar",
                                             "T_edtr_P_C", "T_edri_P_C"}));
    EXPECT_EQ(names[11], "P_HZ86_kbar");
    EXPECT_EQ(names.back(), "T_AS95_edri_C");
    const std::vector<TResultColumn>& added = UncertaintyColumns();
    ASSERT_EQ(added.size(), 2 + 4 * names.size());
    EXPECT_EQ(added[0].Name, "edtr_valid_fraction");
    EXPECT_EQ(added[1].Name, "edri_valid_fraction");
    EXPECT_EQ(added[2].Name, "T_edtr_0kbar_C_mean");
    EXPECT_EQ(added[3].Name, "T_edtr_0kbar_C_sd");
    EXPECT_EQ(added[4].Name, "T_edtr_0kbar_C_p2.5");
    EXPECT_EQ(added[5].Name, "T_edtr_0kbar_C_p97.5");
    EXPECT_EQ(added[5].Unit, "°C");
    EXPECT_EQ(added[2 + 4 * 8].Name, "P_kbar_mean");
    EXPECT_EQ(added[2 + 4 * 8].Unit, "kbar");
    EXPECT_EQ(added.back().Name, "T_AS95_edri_C_p97.5");
}

TEST(ComputeDraws, ZeroSigmaGivesTheCentralValuesExactly) {
    for (const char* field : {"oxides=0", "XAb=0", "SiO2=0%"}) {
        SCOPED_TRACE(field);
        TAnalysisRecord record = TemplateRecord();
        TDrawScratch scratch;
        ComputeDraws(record, Options({field}, 50), 0, scratch);
        ASSERT_TRUE(record.Draws);
        const TAnalysisResult& r = record.Result;
        EXPECT_EQ(record.Draws->EdTrValidFraction, r.EdTrInvalid ? 0 : 1);
        EXPECT_EQ(record.Draws->EdRiValidFraction, r.EdRiInvalid ? 0 : 1);
        for (int k = 1; k <= 4; ++k)
            for (int t = 0; t < 2; ++t) {
                const bool valid = t == 0 ? !r.EdTrInvalid : !r.EdRiInvalid;
                const double central = (t == 0 ? r.TEdTr : r.TEdRi)[std::size_t(k)];
                const TDrawStatistics& s = record.Draws->Columns[std::size_t(4 * t + k - 1)];
                EXPECT_EQ(s.Count, valid ? 50 : 0);
                if (!valid)
                    continue;
                EXPECT_EQ(s.Mean, central);
                EXPECT_EQ(s.Sd, 0);
                EXPECT_EQ(s.P2_5, central);
                EXPECT_EQ(s.P97_5, central);
            }
    }
}

TEST(ComputeDraws, OneOxideAgreesWithLinearPropagation) {
    // A small σ on SiO2 of a well-behaved analysis: the temperature is close to linear over a
    // few σ, so the draws' sd is |dT/dSiO2| σ and their mean the central value, each within
    // three of its standard errors.
    constexpr double Sigma = 0.05, Step = 1e-4;
    constexpr long Draws = 4000;
    TAnalysisRecord record = TemplateRecord();
    const auto at = [&](double siO2) {
        TAnalysisInput input = record.Result.Input;
        input.WtPct[SiO2] = siO2;
        return ComputeAnalysis(input).TEdTr[1];
    };
    const double x = record.Result.Input.WtPct[SiO2];
    const double slope = (at(x + Step) - at(x - Step)) / (2 * Step);
    ASSERT_GT(std::fabs(slope), 1.0); // a real dependence, not a flat one

    TDrawScratch scratch;
    ComputeDraws(record, Options({"SiO2=0.05"}, Draws), 0, scratch);
    const TDrawStatistics& s = record.Draws->Columns[Propagated("T_edtr_0kbar_C")];
    ASSERT_EQ(s.Count, Draws);
    const double expectedSd = std::fabs(slope) * Sigma;
    EXPECT_NEAR(s.Sd, expectedSd, 3 * expectedSd / std::sqrt(2.0 * (Draws - 1)));
    EXPECT_NEAR(s.Mean, record.Result.TEdTr[1], 3 * expectedSd / std::sqrt(double(Draws)));
    EXPECT_LT(s.P2_5, s.Mean);
    EXPECT_GT(s.P97_5, s.Mean);
    EXPECT_NEAR(s.P97_5 - s.P2_5, 2 * 1.959964 * expectedSd, 0.1 * expectedSd);
}

TEST(ComputeDraws, ValidFractionOnAValidityBoundaryIsNearOneHalf) {
    // Both thermometers are refused below X(ab) 0.1: at 0.1 half the draws fall below it.
    constexpr long Draws = 4000;
    TAnalysisRecord record = TemplateRecord(0.1);
    ASSERT_FALSE(record.Result.EdTrInvalid);
    TDrawScratch scratch;
    ComputeDraws(record, Options({"XAb=0.01"}, Draws), 5, scratch);
    const double f = record.Draws->EdTrValidFraction;
    EXPECT_NEAR(f, 0.5, 3 * std::sqrt(0.25 / Draws));
    EXPECT_EQ(record.Draws->Columns[Propagated("T_edtr_0kbar_C")].Count, long(f * Draws + 0.5));
}

TEST(ComputeDraws, ADrawThatMeetsAnArithmeticFaultIsValidForNeither) {
    // With every oxide but SiO2 at 0 a draw of SiO2 cut at 0 holds no oxygen at all.
    SetUpOxideTable();
    TAnalysisRecord record;
    record.Result.Input.WtPct[SiO2] = 0.01;
    record.Result.Input.XAb = 0.37;
    TDrawScratch scratch;
    ComputeDraws(record, Options({"SiO2=1"}, 400), 0, scratch);
    EXPECT_LT(record.Draws->EdTrValidFraction, 0.6);
    EXPECT_EQ(record.Draws->Draws, 400);
}

} // namespace
} // namespace zelk

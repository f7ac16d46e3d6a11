// The formula on 23 oxygens and the ferric-iron estimate.
#include "thermo/formula.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/raises.h"
#include "support/template_analysis.h"
#include "thermo/checked_math.h"

namespace zelk::test {
namespace {

TEST(OxideTable, HoldsTheElevenOxides) {
    SetUpOxideTable();
    EXPECT_EQ(OxideTable.OxideName[SiO2], " SiO2");
    EXPECT_EQ(OxideTable.OxideName[Al2O3], "Al2O3");
    EXPECT_EQ(OxideTable.OxideName[FeO], "  FeO");
    // Names are padded on the left to one width, five characters.
    for (int i = 1; i <= NumOxides; ++i)
        EXPECT_EQ(OxideTable.OxideName[i].size(), 5u) << i;
    EXPECT_EQ(OxideTable.OxideName[12], "");
    EXPECT_EQ(OxideTable.OxyNum[Fe2O3], 3);
    EXPECT_EQ(OxideTable.CatNum[Fe2O3], 2);
    EXPECT_EQ(OxideTable.OxyNum[Na2O], 1);
    EXPECT_EQ(OxideTable.CatNum[Na2O], 2);
    EXPECT_EQ(OxideTable.MolWt[FeO], 71.85);
    // Cations and oxides share one numbering, so a single index reaches an oxide's weight and its
    // cation in the parallel arrays.
    EXPECT_EQ(Fe3, Fe2O3);
    EXPECT_EQ(Fe2, FeO);
}

TEST(RecalculateFormula, TemplateGivesTheWorkedExample) {
    LoadAnalysis(Template5264, 0.37);
    // All iron is still counted as ferrous here: the Fe3 slot is 0 and Fe2 holds 1.4712 until the
    // estimate splits it.
    RecalculateFormula(Analysis.WtPct, Analysis.Cats, 23.0, NumOxides);
    const double expected[] = {0,      6.0762, 0.2737, 2.2308, 0,      0,
                               1.4712, 0.0363, 3.3228, 1.7565, 0.6569, 0.0774};
    for (int i = 1; i <= NumOxides; ++i)
        EXPECT_NEAR(Analysis.Cats[i], expected[i], 0.00005) << OxideTable.OxideName[i];
    EXPECT_NEAR(Analysis.TotalCats, 15.9018, 0.00005);
    // Counts the oxygens back from the cations: each Si brings 2, each Al 1.5, each Na 0.5. The
    // sum must return to 23 far more closely than the four-decimal values above could show.
    double oxygens = 0;
    for (int i = 1; i <= NumOxides; ++i)
        oxygens += Analysis.Cats[i] * OxideTable.OxyNum[i] / OxideTable.CatNum[i];
    EXPECT_NEAR(oxygens, 23.0, 1e-12);
}

TEST(EstimateFerricIron, TemplateGivesTheWorkedExample) {
    LoadAnalysis(Template5264, 0.37);
    RecalculateFormula(Analysis.WtPct, Analysis.Cats, 23.0, NumOxides);
    // Needs the formula computed first, since it reads the cations from the global record. It then
    // rewrites the cations, their total and the two iron weights in place.
    const TFerricIronEstimate e = EstimateFerricIron();
    EXPECT_NEAR(e.S, 15.9018, 0.00005);
    // The values follow from the formula above, for example f1 = 16 / 15.9018, f2 = 8 / 6.0762 and
    // f4 = 2 / 1.7565.
    const double f[] = {0,   1.00617, 1.31661, 0.98896, 1.13865,
                        1.0, 0.96304, 0.94790, 0.96189, 0.96207};
    for (int i = 1; i <= 9; ++i)
        EXPECT_NEAR(e.f[i], f[i], 0.000005) << "f" << i;
    // L is the factor at which ferric iron would equal all the iron: 1 - 1.4712 / 46 = 0.96802. It
    // exceeds f6 to f9 here, so it becomes the lower limit.
    EXPECT_NEAR(e.L, 0.96802, 0.000005);
    EXPECT_EQ(e.Fup, e.f[3]);
    EXPECT_EQ(e.Flow, e.L);
    EXPECT_NEAR(e.F, 0.97849, 0.000005);
    // All cations but iron are multiplied by F, as in Si 6.0762 * 0.97849 = 5.9455. Total iron
    // scales too, to 1.4396, of which 0.9896 is ferric and the remaining 0.4499 ferrous.
    const double cats[] = {0,      5.9455, 0.2678, 2.1828, 0,      0.9896,
                           0.4499, 0.0356, 3.2513, 1.7187, 0.6428, 0.0757};
    for (int i = 1; i <= NumOxides; ++i)
        EXPECT_NEAR(Analysis.Cats[i], cats[i], 0.00005) << OxideTable.OxideName[i];
    EXPECT_NEAR(Analysis.TotalCats, 15.5597, 0.00005);
    // The FeO weight is divided in the ratio of the cations: 11.89 * 0.4499 / 1.4396 stays as FeO,
    // and the other 8.174 becomes Fe2O3 when multiplied by 1.111341.
    EXPECT_NEAR(Analysis.WtPct[Fe2O3], 9.0839, 0.00005);
    EXPECT_NEAR(Analysis.WtPct[FeO], 3.7162, 0.00005);
}

// The branches of the choice of F, each from an analysis that reaches it.
TEST(EstimateFerricIron, ChoiceOfTheFactor) {
    struct Row {
        const char* name;
        Oxides wt;
        bool allFerric;
    };
    const Row rows[] = {
        // Little Si and Al: the lower limit f6 stays above 1, no room for ferric iron.
        {"Flow >= 1 keeps all iron ferrous",
         {0, 40.0, 0.5, 6.0, 0, 0, 15.0, 0.3, 12.0, 11.5, 1.5, 0.5},
         false},
        // Far too many cations for 23 oxygens: the upper limits fall below L.
        {"Fup < L makes all iron ferric", {0, 30.0, 0, 5.0, 0, 0, 30.0, 0, 25.0, 5.0, 0, 0}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadAnalysis(row.wt, 0.4);
        RecalculateFormula(Analysis.WtPct, Analysis.Cats, 23.0, NumOxides);
        // Read before the estimate, which overwrites this cation.
        const double ironBefore = Analysis.Cats[Fe2];
        const TFerricIronEstimate e = EstimateFerricIron();
        if (!row.allFerric) {
            // The assertions on the limits prove that the row reaches its branch, so a changed
            // limit cannot let it pass by another route.
            ASSERT_GE(e.Flow, 1.0);
            ASSERT_GE(e.Fup, e.L);
            EXPECT_EQ(e.F, 1.0);
            EXPECT_EQ(Analysis.Cats[Fe3], 0.0);
            EXPECT_EQ(Analysis.WtPct[Fe2O3], 0.0);
            EXPECT_EQ(Analysis.WtPct[FeO], row.wt[FeO]);
        } else {
            ASSERT_LT(e.Fup, e.L);
            EXPECT_EQ(e.F, e.L);
            EXPECT_NEAR(Analysis.Cats[Fe3], ironBefore, 1e-12);
            // At F = L ferric iron equals the unscaled iron, while total iron has shrunk to iron *
            // L. The difference, iron * (L - 1), is -iron^2 / 46. The FeO weight takes the same
            // sign, so Fe2O3 exceeds what converting all the FeO would give.
            EXPECT_NEAR(Analysis.Cats[Fe2], -ironBefore * ironBefore / 46, 1e-9);
            EXPECT_LT(Analysis.WtPct[FeO], 0);
            EXPECT_GT(Analysis.WtPct[Fe2O3], 1.111341 * row.wt[FeO]);
        }
    }
}

TEST(EstimateFerricIron, LittleCalciumMakesF4One) {
    const Oxides lowCa = {0, 41.07, 2.46, 12.79, 0, 0, 11.89, 0.29, 15.07, 0.05, 2.29, 0.41};
    LoadAnalysis(lowCa, 0.37);
    RecalculateFormula(Analysis.WtPct, Analysis.Cats, 23.0, NumOxides);
    // Guards the premise: the analysis must fall at or below the calcium threshold, where f4 is
    // not taken as 2 / Ca.
    ASSERT_LE(Analysis.Cats[Ca], 0.01);
    EXPECT_EQ(EstimateFerricIron().f[4], 1.0);
}

TEST(EstimateFerricIron, TinyFerrousIronIsCleanedUp) {
    // Choose FeO so that F = L leaves |Fe2| = Fe2^2/46 below 0.0001: below 0.068 iron cations.
    const Oxides littleIron = {0, 30.0, 0, 5.0, 0, 0, 0.4, 0, 40.0, 5.0, 0, 0};
    LoadAnalysis(littleIron, 0.4);
    RecalculateFormula(Analysis.WtPct, Analysis.Cats, 23.0, NumOxides);
    const double iron = Analysis.Cats[Fe2];
    ASSERT_LT(iron * iron / 46, 0.0001);
    const TFerricIronEstimate e = EstimateFerricIron();
    ASSERT_EQ(e.F, e.L);
    // The small negative remainder is set to exactly zero, so the Fe2O3 weight is the plain
    // conversion of all the FeO, 0.4 * 1.111341 = 0.4445, with no excess.
    EXPECT_EQ(Analysis.Cats[Fe2], 0.0);
    EXPECT_EQ(Analysis.WtPct[FeO], 0.0);
    EXPECT_NEAR(Analysis.WtPct[Fe2O3], 0.4 * 1.111341, 1e-12);
}

TEST(ArithmeticFaults, OfTheFormula) {
    // With no oxide at all there are no oxygens to scale to 23, so the formula itself faults.
    const Oxides zeros{};
    LoadAnalysis(zeros, 0.37);
    EXPECT_RAISES(ArithmeticError,
                  RecalculateFormula(Analysis.WtPct, Analysis.Cats, 23.0, NumOxides),
                  "Floating point division by zero");

    Oxides noIron = Template5264;
    noIron[FeO] = 0;
    LoadAnalysis(noIron, 0.37);
    // Stands outside the expectation because the formula must succeed without iron; only the
    // estimate may fault.
    RecalculateFormula(Analysis.WtPct, Analysis.Cats, 23.0, NumOxides);
    EXPECT_RAISES(ArithmeticError, EstimateFerricIron(), "Invalid floating point operation");

    Oxides noSilica = Template5264;
    noSilica[SiO2] = 0;
    LoadAnalysis(noSilica, 0.37);
    RecalculateFormula(Analysis.WtPct, Analysis.Cats, 23.0, NumOxides);
    // The limit f2 = 8 / Si has a nonzero numerator, hence division by zero and not the invalid
    // operation of the iron-free case.
    EXPECT_RAISES(ArithmeticError, EstimateFerricIron(), "Floating point division by zero");
}

TEST(CheckedMath, FaultsAndUnderflow) {
    EXPECT_RAISES(ArithmeticError, Quot(1, 0), "Floating point division by zero");
    EXPECT_RAISES(ArithmeticError, Quot(-1, 0), "Floating point division by zero");
    // Zero over zero has its own message, apart from a nonzero value over zero.
    EXPECT_RAISES(ArithmeticError, Quot(0, 0), "Invalid floating point operation");
    EXPECT_RAISES(ArithmeticError, Ln(0), "Invalid floating point operation");
    EXPECT_RAISES(ArithmeticError, Ln(-1), "Invalid floating point operation");
    EXPECT_RAISES(ArithmeticError, Store(Real(1e300) * 1e300), "Floating point overflow");
    EXPECT_RAISES(ArithmeticError, Store(-Real(1e300) * 1e300), "Floating point overflow");
    // Underflow is no fault: 1e-600 lies below the smallest double and becomes 0, while 1e-320 is
    // still representable as a subnormal and must not be flushed.
    EXPECT_EQ(Store(Real(1e-300) * 1e-300), 0.0);
    EXPECT_GT(Store(Real(1e-160) * 1e-160), 0.0);
    // The largest finite double itself must pass; only values beyond it overflow.
    EXPECT_EQ(Store(std::numeric_limits<double>::max()), std::numeric_limits<double>::max());
}

} // namespace
} // namespace zelk::test

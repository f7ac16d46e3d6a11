// Site fractions, validity checks and both thermometers.
#include "thermo/temperatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "support/raises.h"
#include "support/template_analysis.h"
#include "thermo/checked_math.h"
#include "thermo/formula.h"

namespace zelk::test {
namespace {

// Exercises the thermometer calculation on the shared Analysis record, first step by step and then
// through CalcTemperatures as a whole. The steps run in order from the formula through ferric iron
// and site fractions to the validity checks and the thermometers, since later ones use the results
// of earlier ones. CheckValidity writes warnings and flags into the record and also raises too-low
// site fractions in its argument, so it comes before CalcThermometers. The record outlives a test,
// which is why the tests load or reset it first.
TEST(CalcTemperatures, TemplateGivesTheWorkedExample) {
    LoadAnalysis(Template5264, 0.37);
    RecalculateFormula(Analysis.WtPct, Analysis.Cats, 23.0, NumOxides);
    EstimateFerricIron();
    TSiteFractions x = CalcSiteFractions();
    // The expected fractions are rounded to four decimals, so the tolerance is half a unit of the
    // last one.
    EXPECT_NEAR(x.FeMgM4, 0.1225, 0.00005);
    EXPECT_NEAR(x.XSiT1, 0.4864, 0.00005);
    EXPECT_NEAR(x.XAlT1, 0.5136, 0.00005);
    EXPECT_NEAR(x.XAlM2, 0.0642, 0.00005);
    EXPECT_NEAR(x.XKA, 0.0757, 0.00005);
    EXPECT_NEAR(x.XvA, 0.4403, 0.00005);
    EXPECT_NEAR(x.XNaA, 0.4840, 0.00005);
    EXPECT_NEAR(x.XNaM4, 0.0794, 0.00005);
    EXPECT_NEAR(x.XCaM4, 0.8593, 0.00005);
    CheckValidity(x);
    const TThermometerTerms t = CalcThermometers(x);
    EXPECT_NEAR(t.KA, 0.033612, 0.0000005);
    EXPECT_NEAR(t.RlnKA, -0.028209, 0.0000005);
    EXPECT_NEAR(t.YA, 1.7628, 0.00005);
    EXPECT_NEAR(t.KB, 0.062844, 0.0000005);
    EXPECT_NEAR(t.RlnKB, -0.023007, 0.0000005);
    EXPECT_NEAR(t.YB, -0.12, 1e-12);
    // Entry 0 is a filler, so that the indices match the record's temperatures for 0, 5, 10 and 15
    // kbar. Ed-tr falls by about 82.16 °C a step, while ed-ri rises by 9.85.
    const double edTr[] = {0, 1133.83, 1051.67, 969.50, 887.34};
    const double edRi[] = {0, 949.17, 959.02, 968.87, 978.72};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(Analysis.TEdTr[i], edTr[i], 0.005) << i;
        EXPECT_NEAR(Analysis.TEdRi[i], edRi[i], 0.005) << i;
    }
    // The record is left holding the last of the four pressures.
    EXPECT_EQ(Analysis.Pressure, 15.0);
}

TEST(CalcTemperatures, TemplateThroughTheWholeComputation) {
    LoadAnalysis(Template5264, 0.37);
    CalcTemperatures(Analysis.WtPct);
    // A warning need not rule out a thermometer: with Si below 6.0 but not below 5.9, the text
    // appears and both flags stay clear.
    EXPECT_EQ(Analysis.Warnings, "   Si<6.0");
    EXPECT_FALSE(Analysis.EdTrInvalid);
    EXPECT_FALSE(Analysis.EdRiInvalid);
    // The estimated ferric iron is written back into the record's own oxides, so the calculation
    // changes its input in place.
    EXPECT_NEAR(Analysis.WtPct[Fe2O3], 9.0839, 0.00005);
    EXPECT_NEAR(Analysis.TEdTr[1], 1133.83, 0.005);
    EXPECT_NEAR(Analysis.TEdRi[4], 978.72, 0.005);
}

TEST(CalcTemperatures, Fe2O3ThresholdIsExtendedPrecision) {
    // The double read from "0.0001" lies above the extended 0.0001: the iron is taken as given.
    Oxides given = Template5264;
    given[Fe2O3] = std::strtod("0.0001", nullptr);
    LoadAnalysis(given, 0.37);
    CalcTemperatures(Analysis.WtPct);
    // Exact equality shows that both iron oxides were left alone; an estimate would have replaced
    // them.
    EXPECT_EQ(Analysis.WtPct[Fe2O3], given[Fe2O3]);
    EXPECT_EQ(Analysis.WtPct[FeO], given[FeO]);

    Oxides below = Template5264;
    // Just under the threshold the amount counts as not given, and the estimate overwrites it.
    below[Fe2O3] = 0.00009;
    LoadAnalysis(below, 0.37);
    CalcTemperatures(Analysis.WtPct);
    EXPECT_NEAR(Analysis.WtPct[Fe2O3], 9.08, 0.01);
}

// Each check alone, driven by setting the site fractions straight, with values just either
// side of its threshold: the comparisons are strict.
TEST(CheckValidity, EachCheckAndItsFlag) {
    // Holds the five inputs of the checks and the expected outcome. Text and flags are separate:
    // Si at 5.95 warns without a flag, and XvA at 0.0199 flags without a warning.
    struct Row {
        const char* name;
        double XvA, XNaA, XNaM4, Si, XAb;
        const char* warnings;
        bool edTr, edRi;
    };
    // A value of the record that passes every check.
    const double ok = 0.5, si = 6.5, xab = 0.4;
    const Row rows[] = {
        {"all pass", ok, ok, ok, si, xab, "", false, false},
        {"XvA read as 0.02", 0.02, ok, ok, si, xab, "", false, false},
        {"XvA below 0.02", 0.0199, ok, ok, si, xab, "", true, false},
        {"XNaA read as 0.02", ok, 0.02, ok, si, xab, "", false, false},
        {"XNaA below 0.02", ok, 0.0199, ok, si, xab, "   XNaA<0.02", true, false},
        // The double nearest to 0.03 lies below the extended threshold, so it triggers.
        {"XNaM4 read as 0.03", ok, ok, 0.03, si, xab, "   XNaM4<0.03", false, true},
        {"XNaM4 just above 0.03", ok, ok, 0.0300001, si, xab, "", false, false},
        {"XNaM4 below 0.03", ok, ok, 0.0299, si, xab, "   XNaM4<0.03", false, true},
        {"Si at 6.0", ok, ok, ok, 6.0, xab, "", false, false},
        {"Si below 6.0", ok, ok, ok, 5.95, xab, "   Si<6.0", false, false},
        {"Si read as 5.9", ok, ok, ok, 5.9, xab, "   Si<6.0", false, false},
        {"Si below 5.9", ok, ok, ok, 5.89, xab, "   Si<6.0", true, false},
        // The double nearest to 7.7 lies above the extended threshold; the one of 7.8 below.
        {"Si read as 7.7", ok, ok, ok, 7.7, xab, "   Si>7.7", false, false},
        {"Si just below 7.7", ok, ok, ok, 7.6999999, xab, "", false, false},
        {"Si above 7.7", ok, ok, ok, 7.75, xab, "   Si>7.7", false, false},
        {"Si read as 7.8", ok, ok, ok, 7.8, xab, "   Si>7.7", false, false},
        {"Si above 7.8", ok, ok, ok, 7.81, xab, "   Si>7.7", true, true},
        {"XAb read as 0.1", ok, ok, ok, si, 0.1, "", false, false},
        {"XAb below 0.1", ok, ok, ok, si, 0.0999, "   xAn>0.9", true, true},
        {"XAb read as 0.9", ok, ok, ok, si, 0.9, "   xAn<0.1", false, true},
        {"XAb below 0.9", ok, ok, ok, si, 0.8999, "", false, false},
        {"warnings in table order", ok, 0.01, 0.01, 7.75, xab, "   XNaA<0.02   XNaM4<0.03   Si>7.7",
         true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty record makes sure that the warnings and flags seen below come from this row
        // alone.
        Analysis = TAnalysis{};
        Analysis.Cats[Si] = row.Si;
        Analysis.XAb = row.XAb;
        TSiteFractions x;
        x.XvA = row.XvA;
        x.XNaA = row.XNaA;
        x.XNaM4 = row.XNaM4;
        // The checks as data say the same of each row, and so of the record.
        bool edTr = false, edRi = false;
        // Has to run before CheckValidity, which changes x: an XNaA of −0.1, for instance, is
        // raised to 0.02 and would then pass.
        for (const TValidityCheck& check : ValidityChecks()) {
            const Real q = check.Quantity(x, Analysis.Cats, row.XAb);
            // Bound is a minimum when AtLeast is set and a maximum otherwise; a value equal to it
            // passes either way.
            const bool fails = check.AtLeast ? q < check.Bound : q > check.Bound;
            edTr = edTr || (fails && check.FlagsEdTr);
            edRi = edRi || (fails && check.FlagsEdRi);
        }
        CheckValidity(x);
        EXPECT_EQ(Analysis.Warnings, row.warnings);
        EXPECT_EQ(Analysis.EdTrInvalid, row.edTr);
        EXPECT_EQ(Analysis.EdRiInvalid, row.edRi);
        EXPECT_EQ(edTr, row.edTr);
        EXPECT_EQ(edRi, row.edRi);
    }
}

// The floor of XvA, 0.001, lies well under its limit of 0.02, whereas the floors of the other two
// equal their limits. After flooring, XNaA and XNaM4 no longer show that they failed; the flags
// and warnings do.
TEST(CheckValidity, FloorsTheSiteFractions) {
    Analysis = TAnalysis{};
    Analysis.Cats[Si] = 6.5;
    Analysis.XAb = 0.4;
    TSiteFractions x;
    x.XvA = -0.2;
    x.XNaA = -0.1;
    x.XNaM4 = 0.001;
    CheckValidity(x);
    EXPECT_EQ(x.XvA, 0.001);
    EXPECT_EQ(x.XNaA, 0.02);
    EXPECT_EQ(x.XNaM4, 0.03);
}

TEST(CalcTemperatures, ClearsFlagsAndWarningsOfThePreviousAnalysis) {
    LoadAnalysis(Template5264, 0.05); // xAn > 0.9: both flags
    CalcTemperatures(Analysis.WtPct);
    // Without flags to clear, the checks after the second run would prove nothing.
    ASSERT_TRUE(Analysis.EdTrInvalid);
    ASSERT_TRUE(Analysis.EdRiInvalid);
    Oxides richInSi = Template5264;
    richInSi[SiO2] = 45.0; // Si above 6.0: no warning left
    // Overwrites the oxides by hand instead of calling LoadAnalysis, so that the clearing must be
    // the work of CalcTemperatures. It also puts back the template's iron, which the first run
    // replaced by its estimate.
    for (int i = 1; i <= NumOxides; ++i)
        Analysis.WtPct[i] = richInSi[i];
    Analysis.XAb = 0.37;
    CalcTemperatures(Analysis.WtPct);
    EXPECT_EQ(Analysis.Warnings, "");
    EXPECT_FALSE(Analysis.EdTrInvalid);
    EXPECT_FALSE(Analysis.EdRiInvalid);
}

// At X(ab) of exactly 0.5 the two values must be exactly 0 and 3, against 1.7628 and −0.12 at
// 0.37, so no tolerance is given.
TEST(CalcThermometers, HalfAlbiteUsesTheSecondFormulas) {
    LoadAnalysis(Template5264, 0.5);
    RecalculateFormula(Analysis.WtPct, Analysis.Cats, 23.0, NumOxides);
    EstimateFerricIron();
    TSiteFractions x = CalcSiteFractions();
    CheckValidity(x);
    const TThermometerTerms t = CalcThermometers(x);
    EXPECT_EQ(t.YA, 0.0);
    EXPECT_EQ(t.YB, 3.0);
}

// Input that the arithmetic cannot handle raises an error instead of ending in a mere flag. An
// X(ab) of 0 also lies below the 0.1 limit, yet the fault is still raised.
TEST(ArithmeticFaults, OfTheThermometers) {
    struct Row {
        const char* name;
        double xab;
        Oxides wt;
        const char* text;
    };
    Oxides noCalcium = Template5264;
    noCalcium[CaO] = 0;
    const Row rows[] = {
        {"XAb of 0", 0.0, Template5264, "Invalid floating point operation"},
        {"XAb of 1", 1.0, Template5264, "Invalid floating point operation"},
        {"CaO zero", 0.37, noCalcium, "Floating point division by zero"},
        {"all oxides zero", 0.37, Oxides{}, "Floating point division by zero"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reloading gives the row a fresh start after the previous row's error cut its calculation
        // short.
        LoadAnalysis(row.wt, row.xab);
        EXPECT_RAISES(ArithmeticError, CalcTemperatures(Analysis.WtPct), row.text);
    }
}

} // namespace
} // namespace zelk::test

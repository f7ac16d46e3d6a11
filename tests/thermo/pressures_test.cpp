// Pressure and temperature together: the thermometers at a given pressure, each barometer with
// each thermometer, AS95 solved jointly, and the barometers' warnings.
#include "thermo/pressures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/template_analysis.h"
#include "thermo/compute_analysis.h"

namespace zelk::test {
namespace {

// Checks how pressures and temperatures combine, by running whole analyses through ComputeAnalysis
// and by calling SolveAS95, PressureWarnings and ComputePressures directly. InputOf sets up the
// oxide table, copies the oxides from index 1, since entry 0 is a filler, and selects every
// barometer; without a pressure argument the input's pressure stays empty. Of reads one
// barometer's result from a finished analysis, while Quiet, At and Only build results and choices
// by hand for the warnings. Where two paths must share the same arithmetic the comparison is
// exact; values worked out by hand get a tolerance.
TAnalysisInput InputOf(const Oxides& wt, double xab, std::optional<double> pressure = {}) {
    SetUpOxideTable();
    TAnalysisInput input;
    for (int i = 1; i <= NumOxides; ++i)
        input.WtPct[i] = wt[i];
    input.XAb = xab;
    input.Pressure = pressure;
    input.Barometers.set();
    return input;
}

// Returns a reference into r, so the analysis has to outlive its use; the callers here keep theirs
// in a local.
const TBarometerResult& Of(const TAnalysisResult& r, TBarometer b) {
    return r.Pressures.Barometers[std::size_t(BarometerIndex(b))];
}

// The index i runs from 1 to 4, which 5i − 5 turns into 0, 5, 10 and 15 kbar. Asking for one of
// these as the analysis pressure must give the very double in the four-pressure table, so a change
// of rounding or of the order of operations on one path alone shows up here.
TEST(Pressures, TemperaturesAtTheFourPressuresAreTheReportsBitForBit) {
    const struct {
        const char* name;
        Oxides wt;
        double xab;
    } analyses[] = {
        {"amph 5264", Template5264, 0.37},
        {"RP88", {0, 41.4, 1.67, 13.6, 0, 0, 18.1, 0.49, 8.48, 10.4, 1.73, 0.69}, 0.4939},
        {"RP43, Fe2O3 given",
         {0, 40.7, 1.65, 15.0, 0, 2.0, 14.7, 0.25, 10.1, 10.5, 2.08, 0.7},
         0.3642},
    };
    for (const auto& a : analyses) {
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE(std::string(a.name) + " at " + std::to_string(5 * i - 5) + " kbar");
            const TAnalysisResult r = ComputeAnalysis(InputOf(a.wt, a.xab, 5.0 * i - 5));
            // Checked first, because dereferencing an empty optional below would be undefined
            // behaviour.
            ASSERT_TRUE(r.Pressures.TEdTrAtP && r.Pressures.TEdRiAtP);
            EXPECT_EQ(*r.Pressures.TEdTrAtP, r.TEdTr[i]);
            EXPECT_EQ(*r.Pressures.TEdRiAtP, r.TEdRi[i]);
        }
    }
}

TEST(Pressures, NoPressureOrAFlaggedThermometerLeavesItsValuesEmpty) {
    const TAnalysisResult none = ComputeAnalysis(InputOf(Template5264, 0.37));
    EXPECT_FALSE(none.Pressures.Pressure);
    EXPECT_FALSE(none.Pressures.TEdTrAtP);
    EXPECT_FALSE(none.Pressures.TEdRiAtP);
    EXPECT_TRUE(Of(none, TBarometer::S92).EdTr); // the barometers need no pressure

    // A barometer not chosen has its pressure, but no pair.
    TAnalysisInput onlyAS95 = InputOf(Template5264, 0.37);
    onlyAS95.Barometers = DefaultBarometers;
    const TAnalysisResult some = ComputeAnalysis(onlyAS95);
    // Compared with the run that chose every barometer, the pressure is the same double although
    // S92 is not chosen here. AS95, which is in the default set, keeps its whole result.
    EXPECT_EQ(Of(some, TBarometer::S92).P, Of(none, TBarometer::S92).P);
    EXPECT_FALSE(Of(some, TBarometer::S92).EdTr || Of(some, TBarometer::S92).EdRi);
    EXPECT_EQ(Of(some, TBarometer::AS95), Of(none, TBarometer::AS95));

    // X(ab) below 0.1 flags both thermometers; above 0.9 edenite-richterite alone.
    const TAnalysisResult both = ComputeAnalysis(InputOf(Template5264, 0.05, 7.0));
    // The requested pressure is still reported when neither thermometer can be used at it.
    EXPECT_EQ(both.Pressures.Pressure, 7.0);
    EXPECT_FALSE(both.Pressures.TEdTrAtP);
    EXPECT_FALSE(both.Pressures.TEdRiAtP);
    const TAnalysisResult edRi = ComputeAnalysis(InputOf(Template5264, 0.95, 7.0));
    EXPECT_TRUE(edRi.Pressures.TEdTrAtP);
    EXPECT_FALSE(edRi.Pressures.TEdRiAtP);
    // The flags reach the barometers' pairs as well, AS95's included. The pressure itself does not
    // depend on X(ab): 0.05 and 0.95 give equal values.
    for (const TBarometer b : Barometers) {
        SCOPED_TRACE(std::string(BarometerName(b)));
        EXPECT_FALSE(Of(both, b).EdTr);
        EXPECT_FALSE(Of(both, b).EdRi);
        EXPECT_FALSE(Of(edRi, b).EdRi);
        EXPECT_EQ(Of(both, b).P, Of(edRi, b).P);
    }
}

// The values computed by hand from the equations, with the Al of the formula after the
// ferric-iron estimate; AS95 from the quadratic with the thermometer's line through its 0 and
// 15 kbar temperatures.
TEST(Pressures, EachBarometerOnTheWorkedExampleAndTwoExperiments) {
    // Marks an AS95 pair that must be absent. Zero or a negative number near it would not do,
    // since a solved pressure can be negative: the first row expects −0.94 kbar with ed-ri.
    constexpr double None = -1e9;
    const struct {
        const char* name;
        Oxides wt;
        double xab;
        double al;
        double hz86, h87, jr89, s92, m16;
        double as95EdTrP, as95EdTrT, as95EdRiP, as95EdRiT;
    } rows[] = {
        {"amph 5264", Template5264, 0.37, 2.182832362233864, 7.059646782036337, 7.551174522998993,
         5.7733808922492456, 7.3802820442331925, 5.9634508479068025, None, None,
         -0.9444228264313305, 947.3098951506903},
        {"Alonso-Perez2009 RP88",
         {0, 41.4, 1.67, 13.6, 0, 0, 18.1, 0.49, 8.48, 10.4, 1.73, 0.69},
         0.4939,
         2.412926744454817,
         8.21702152460773,
         8.848906838725167,
         6.7466801290438765,
         8.475531303604928,
         7.0917831491493395,
         6.6558987376423495,
         763.5119621960032,
         6.056299718815908,
         785.3695195899136},
        {"Alonso-Perez2009 RP43",
         {0, 40.7, 1.65, 15.0, 0, 0, 16.5, 0.25, 10.1, 10.5, 2.08, 0.7},
         0.3642,
         2.6171412072256857,
         9.2442202723452,
         10.000676408752867,
         7.610507306564652,
         9.447592146394264,
         8.181454697657628,
         5.159164985322411,
         837.2812102339791,
         5.523453492759056,
         827.134231194408},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TAnalysisResult r = ComputeAnalysis(InputOf(row.wt, row.xab));
        EXPECT_NEAR(r.Cats[Al], row.al, 1e-13);
        // The order has to match the first five entries of Barometers, because the loop pairs the
        // two by position. AS95 is checked separately below, as its pairs have pressures of their
        // own.
        const double byName[] = {row.hz86, row.h87, row.jr89, row.s92, row.m16};
        for (int i = 0; i < 5; ++i) {
            const TBarometer b = Barometers[i];
            SCOPED_TRACE(std::string(BarometerName(b)));
            const TBarometerResult& result = Of(r, b);
            EXPECT_NEAR(result.P, byName[i], 1e-12);
            // The pair is the thermometer at the barometer's pressure, by the same arithmetic.
            ASSERT_TRUE(result.EdTr && result.EdRi);
            EXPECT_EQ(result.EdTr->P, result.P);
            // Feeds the barometer's pressure back in as the requested pressure of a second
            // analysis. The exact match that follows needs P to be passed on unrounded.
            const TAnalysisResult atP = ComputeAnalysis(InputOf(row.wt, row.xab, result.P));
            EXPECT_EQ(result.EdTr->T, *atP.Pressures.TEdTrAtP);
            EXPECT_EQ(result.EdRi->T, *atP.Pressures.TEdRiAtP);
        }
        const TBarometerResult& as95 = Of(r, TBarometer::AS95);
        // AS95 keeps in P its value at 675 °C, where its temperature term vanishes and it
        // coincides with S92. The jointly solved pressures are in the pairs and can lie far away:
        // in the first row 7.38 here against −0.94 with ed-ri.
        EXPECT_EQ(as95.P, Of(r, TBarometer::S92).P);
        // Presence has to agree with the marker in both directions, so neither a lost root nor an
        // invented one passes.
        ASSERT_EQ(as95.EdTr.has_value(), row.as95EdTrP != None);
        if (as95.EdTr) {
            EXPECT_NEAR(as95.EdTr->P, row.as95EdTrP, 1e-9);
            EXPECT_NEAR(as95.EdTr->T, row.as95EdTrT, 1e-9);
        }
        ASSERT_TRUE(as95.EdRi);
        EXPECT_NEAR(as95.EdRi->P, row.as95EdRiP, 1e-9);
        EXPECT_NEAR(as95.EdRi->T, row.as95EdRiT, 1e-9);
    }
}

// Putting the line T = Intercept + Slope · P into AS95 gives a quadratic in P, so an answer needs
// two checks: that it satisfies the equation, and that it is the right one of the two roots. On a
// flat line the equation is direct: at 760 °C with Al 1.5, P is S92 less 85/85 · (0.530 · 1.5 +
// 0.005294 · 85), about 1.245 kbar.
TEST(SolveAS95, SatisfiesItsEquationAndTakesTheRootNearestThe675Pressure) {
    const struct {
        const char* name;
        double al;
        TThermometerLine line;
    } lines[] = {
        {"falling steeply", 1.8, {900, -40}},
        {"rising", 2.4, {700, 10}},
        {"flat", 1.5, {760, 0}},   // no quadratic term: one root
        {"at 675", 2.0, {675, 0}}, // is S92
        {"low Al", 0.4, {640, 3}},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.name);
        const std::optional<double> P = SolveAS95(l.al, l.line);
        ASSERT_TRUE(P);
        // Closes the loop: the line gives the temperature at the solved pressure, and AS95 at that
        // temperature must return the same pressure.
        const double T = double(l.line.Intercept + l.line.Slope * *P);
        EXPECT_NEAR(AS95Pressure(l.al, T), *P, 1e-9);
        // The other root, by the sum of the roots: further from the pressure at 675 °C.
        const long double c = 0.005294L, beta = static_cast<long double>(l.line.Slope),
                          u0 = static_cast<long double>(l.line.Intercept) - 675;
        // A flat line has no second root, and the sum below would divide by zero.
        if (beta != 0) {
            // With u = u0 + beta · P, the equation times 85 reads 85 · P = 85 · s92 − u · (0.530 ·
            // al + c · u). Collecting powers of P gives c · beta² for the square and 85 + beta ·
            // (0.530 · al + 2 · c · u0) for the linear term; the roots add up to minus the second
            // over the first. The other root is then sum − P, found without repeating the solver's
            // choice.
            const long double sum = -(85 + beta * (0.530L * l.al + 2 * c * u0)) / (c * beta * beta);
            const double s92 = BarometerPressure(TBarometer::S92, l.al);
            // Equality is allowed, since the two roots may coincide or lie equally far away on
            // either side.
            EXPECT_LE(std::fabs(*P - s92), std::fabs(double(sum - *P) - s92));
        }
    }
    EXPECT_EQ(*SolveAS95(2.0, {675, 0}), BarometerPressure(TBarometer::S92, 2.0));
    // Edenite-tremolite of the worked example, 1134 °C at 0 kbar and falling 16.4 °C a kbar.
    EXPECT_FALSE(SolveAS95(2.182832362233864, {1133.83376346851, -16.43319892260759}));
}

// The whole name has to match, so neither the shortened AS9 nor the longer AS955 picks a
// barometer.
TEST(BarometerNamed, ShortNamesInAnyCase) {
    EXPECT_EQ(BarometerNamed("AS95"), TBarometer::AS95);
    EXPECT_EQ(BarometerNamed("hz86"), TBarometer::HZ86);
    EXPECT_EQ(BarometerNamed("M16"), TBarometer::M16);
    EXPECT_FALSE(BarometerNamed("AS9"));
    EXPECT_FALSE(BarometerNamed("AS955"));
    EXPECT_FALSE(BarometerNamed(""));
}

// Results made by hand: every barometer inside its calibration with both thermometers.
TPressureResults Quiet() {
    // The values 6 kbar and 760 °C lie where the limits in the rows below overlap, 2.5 to 8 kbar
    // and 740 to 780 °C. An unaltered result therefore gives no warning, and what a row reports
    // comes from its own change.
    TPressureResults r;
    for (TBarometerResult& b : r.Barometers) {
        b.P = 6;
        b.EdTr = TPressureTemperature{6, 760};
        b.EdRi = TPressureTemperature{6, 760};
    }
    r.FeFeMg = 0.5;
    return r;
}

TBarometerResult& At(TPressureResults& r, TBarometer b) {
    return r.Barometers[std::size_t(BarometerIndex(b))];
}

// Such sets can be joined with |, as the Fe/(Fe+Mg) row does.
TBarometerSet Only(TBarometer b) {
    return TBarometerSet().set(std::size_t(BarometerIndex(b)));
}

// A row alters a quiet result through its function and states the complete warning text. Limits
// are inclusive, so S92 at 2.5 passes and at 2.4999 warns. A pressure below 0 gets its own message
// in place of the one for the range, while exactly 0 is merely outside. Pressure comes before
// temperature, and ed-tr before ed-ri.
TEST(PressureWarnings, EachWarningNamesItsBarometer) {
    const TBarometerSet all = TBarometerSet().set();
    const struct {
        const char* name;
        void (*change)(TPressureResults&);
        TBarometerSet chosen;
        const char* warnings;
    } rows[] = {
        {"none", [](TPressureResults&) {}, all, ""},
        {"P below 0", [](TPressureResults& r) { At(r, TBarometer::HZ86).P = -0.1; }, all,
         "HZ86: P < 0"},
        {"P at the low end", [](TPressureResults& r) { At(r, TBarometer::S92).P = 2.5; }, all, ""},
        {"P just below the low end", [](TPressureResults& r) { At(r, TBarometer::S92).P = 2.4999; },
         all, "S92: P outside 2.5–13 kbar"},
        {"P at 0 is outside but not below",
         [](TPressureResults& r) { At(r, TBarometer::H87).P = 0; }, all, "H87: P outside 2–8 kbar"},
        {"P above the high end", [](TPressureResults& r) { At(r, TBarometer::M16).P = 10.0001; },
         all, "M16: P outside 0.8–10 kbar"},
        {"a barometer not chosen", [](TPressureResults& r) { At(r, TBarometer::M16).P = 10.0001; },
         Only(TBarometer::AS95), ""},
        {"JR89 T with one thermometer",
         [](TPressureResults& r) { At(r, TBarometer::JR89).EdRi->T = 739.9; }, all,
         "JR89: T outside 740–780 °C (ed-ri)"},
        {"a T-free barometer's T is not its own",
         [](TPressureResults& r) { At(r, TBarometer::S92).EdTr->T = 900; }, all, ""},
        {"AS95 P and T of each thermometer",
         [](TPressureResults& r) {
             // Both values lie just past the upper limits of 13 kbar and 780 °C, so this one pair
             // yields two warnings.
             At(r, TBarometer::AS95).EdTr = TPressureTemperature{13.01, 781};
             At(r, TBarometer::AS95).EdRi = TPressureTemperature{-0.94, 947};
         },
         all,
         "AS95: P outside 2–13 kbar (ed-tr); AS95: T outside 655–780 °C (ed-tr); "
         "AS95: P < 0 (ed-ri); AS95: T outside 655–780 °C (ed-ri)"},
        {"AS95 without a root", [](TPressureResults& r) { At(r, TBarometer::AS95).EdTr.reset(); },
         all, ""},
        {"its own pressure at 675 °C is not AS95's",
         [](TPressureResults& r) { At(r, TBarometer::AS95).P = -5; }, all, ""},
        {"Fe/(Fe+Mg) names every chosen barometer",
         [](TPressureResults& r) { r.FeFeMgOutside = true; },
         Only(TBarometer::S92) | Only(TBarometer::AS95), "S92, AS95: Fe/(Fe+Mg) outside 0.40–0.65"},
        {"X(ab)", [](TPressureResults& r) { r.XAbOutside = true; }, Only(TBarometer::AS95),
         "AS95: X(ab) outside 0.65–0.75"},
        {"no barometer chosen", [](TPressureResults& r) { r.XAbOutside = true; }, TBarometerSet(),
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh result keeps one row's change out of the next.
        TPressureResults r = Quiet();
        row.change(r);
        EXPECT_EQ(PressureWarnings(r, row.chosen), row.warnings);
    }
}

// Iron counts as Fe2 plus Fe3: the first row gives 1.5/3.5 = 0.429, inside, where Fe2 alone would
// give 1/3, outside. The limits themselves are inside, and other rows step just over them:
// 0.3999/0.9999 is a little under 0.40 and 0.6501/1.0001 a little over 0.65. Without iron and
// magnesium the ratio would be 0/0, and the composition counts as outside.
TEST(ComputePressures, CompositionOutsideTheBarometersConditions) {
    const struct {
        const char* name;
        double fe2, fe3, mg, xab;
        bool feFeMgOutside, xabOutside;
    } rows[] = {
        {"inside", 1.0, 0.5, 2.0, 0.70, false, false},
        {"Fe/(Fe+Mg) at 0.40", 0.4, 0, 0.6, 0.65, false, false},
        {"Fe/(Fe+Mg) at 0.65, X(ab) 0.75", 0.65, 0, 0.35, 0.75, false, false},
        {"Fe/(Fe+Mg) just below", 0.3, 0.0999, 0.6, 0.70, true, false},
        {"Fe/(Fe+Mg) just above", 0.6, 0.0501, 0.35, 0.70, true, false},
        {"X(ab) just above", 1.0, 0.5, 2.0, 0.7501, false, true},
        {"X(ab) just below", 1.0, 0.5, 2.0, 0.6499, false, true},
        {"no iron nor magnesium", 0, 0, 0, 0.70, true, false},
    };
    SetUpOxideTable();
    // Any usable equations will do, because the two results under test depend on the cations and
    // X(ab), not on temperature.
    const TThermometerEquations e =
        ThermometerEquations(TSiteFractions{.XSiT1 = 0.5, .XAlT1 = 0.5, .XAlM2 = 0.1},
                             TThermometerTerms{.RlnKA = -0.03, .RlnKB = -0.02});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OxideArray<double> cats{};
        cats[Al] = 2;
        cats[Fe2] = row.fe2;
        cats[Fe3] = row.fe3;
        cats[Mg] = row.mg;
        const TPressureResults r =
            ComputePressures(e, false, false, cats, row.xab, std::nullopt, TBarometerSet().set());
        // Printing the ratio on failure shows on which side of the limit rounding has put it.
        EXPECT_EQ(r.FeFeMgOutside, row.feFeMgOutside) << r.FeFeMg;
        EXPECT_EQ(r.XAbOutside, row.xabOutside);
    }
}

} // namespace
} // namespace zelk::test

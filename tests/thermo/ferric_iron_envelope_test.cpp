// The envelope of the ferric-iron range: the lowest and highest temperature over every F from
// Flow to Fup where the thermometer is valid, turns inside the range and validity boundaries
// included, checked against the computation scanned densely across the range.
#include "thermo/ferric_iron_envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "batch/batch_run.h"
#include "batch/collecting_sink.h"
#include "core/zelk_error.h"
#include "report/results_columns.h"
#include "support/template_analysis.h"
#include "thermo/compute_analysis.h"
#include "thermo/temperatures.h"

namespace zelk::test {
namespace {

constexpr int EdTr0 = 0, EdRi0 = 4; // places among ResultTemperatures

// Alonso-Perez2009 RP88, the LEPR table's first analysis.
constexpr Oxides Rp88 = {0, 41.40, 1.67, 13.60, 0.00, 0.00, 18.10, 0.49, 8.48, 10.40, 1.73, 0.69};

TAnalysisRecord EnvelopeOf(const Oxides& wt, double xab) {
    SetUpOxideTable();
    TAnalysisRecord record;
    record.Result.Input.Title = "envelope";
    for (int i = 1; i <= NumOxides; ++i)
        record.Result.Input.WtPct[i] = wt[i];
    record.Result.Input.XAb = xab;
    ComputeAnalysis(record.Result.Input, record.Result);
    ComputeFerricIronRange(record);
    ComputeFerricIronEnvelope(record, ResultTemperatures);
    return record;
}

double Tenth(double t) {
    return std::round(t * 10) / 10;
}

// The temperature's lowest and highest over `points` F evenly across the range, and closer in
// on each boundary of its validity than the envelope's search is: what the envelope must
// reach to within its tolerance.
std::optional<TTemperatureRange> Scanned(const TAnalysisRecord& record, TTemperatureOf of,
                                         int points = 2000) {
    const TAnalysisResult& r = record.Result;
    if (!HasFerricIronRange(r))
        return std::nullopt;
    const double lo = r.Estimate.Flow, hi = r.Estimate.Fup;
    TAnalysisResult at;
    auto value = [&](double F) -> std::optional<double> {
        try {
            ComputeAnalysisAtFactor(r, F, at);
        } catch (const ArithmeticError&) {
            return std::nullopt;
        }
        return of(at);
    };
    std::optional<TTemperatureRange> range;
    auto take = [&range](double v) {
        if (!range)
            range = TTemperatureRange{v, v};
        range->Lowest = std::min(range->Lowest, v);
        range->Highest = std::max(range->Highest, v);
    };
    std::optional<double> before;
    double beforeF = lo;
    for (int k = 0; k <= points; ++k) {
        const double F = k == points ? hi : lo + (hi - lo) * k / points;
        const std::optional<double> v = value(F);
        if (v)
            take(*v);
        if (k > 0 && v.has_value() != before.has_value()) {
            double with = v ? F : beforeF, without = v ? beforeF : F;
            for (int step = 0; step < 60; ++step) {
                const double middle = with + (without - with) / 2;
                if (const std::optional<double> m = value(middle)) {
                    take(*m);
                    with = middle;
                } else {
                    without = middle;
                }
            }
        }
        before = v;
        beforeF = F;
    }
    return range;
}

void ExpectEnvelopeReaches(const TAnalysisRecord& record) {
    ASSERT_EQ(record.Envelope.size(), std::size_t(TemperatureColumnCount));
    for (std::size_t t = 0; t < record.Envelope.size(); ++t) {
        SCOPED_TRACE(ResultColumns[std::size_t(EnvelopeColumns) + 2 * t].Name);
        const std::optional<TTemperatureRange> scanned = Scanned(record, ResultTemperatures[t]);
        const std::optional<TTemperatureRange>& envelope = record.Envelope[t];
        ASSERT_EQ(envelope.has_value(), scanned.has_value());
        if (!envelope)
            continue;
        EXPECT_LE(envelope->Lowest, scanned->Lowest + EnvelopeTolerance);
        EXPECT_GE(envelope->Highest, scanned->Highest - EnvelopeTolerance);
        // Every value of the envelope is one the computation gave inside the range.
        EXPECT_GE(envelope->Lowest, scanned->Lowest - EnvelopeTolerance);
        EXPECT_LE(envelope->Highest, scanned->Highest + EnvelopeTolerance);
    }
}

// amph 5264: ed-tr valid from Fup to a boundary inside the range and flagged at Flow; ed-ri
// flagged at Fup but valid from its own boundary down to Flow.
TEST(ComputeFerricIronEnvelope, WorkedExample) {
    const TAnalysisRecord record = EnvelopeOf(Template5264, 0.37);
    ASSERT_TRUE(record.Envelope[EdTr0] && record.Envelope[EdRi0]);
    EXPECT_EQ(Tenth(record.Envelope[EdTr0]->Lowest), 1125.9);
    EXPECT_EQ(Tenth(record.Envelope[EdTr0]->Highest), 1144.2);
    EXPECT_TRUE(record.AtFe3Min->EdRiInvalid && record.AtFe3Max->EdTrInvalid);
    EXPECT_EQ(Tenth(record.Envelope[EdRi0]->Lowest), 856.8);
    EXPECT_EQ(Tenth(record.Envelope[EdRi0]->Highest), 1020.8);
    ExpectEnvelopeReaches(record);
}

// Alonso-Perez2009 RP88, the LEPR table's first analysis: ed-tr at 0 kbar is 678.8 °C at
// Fe3min, 672.3 °C at Fe3max and 744.8 °C at the chosen F, a turn inside the range.
TEST(ComputeFerricIronEnvelope, ATurnInsideTheRange) {
    const TAnalysisRecord record = EnvelopeOf(Rp88, 0.4939);
    ASSERT_TRUE(record.AtFe3Min && record.AtFe3Max && record.Envelope[EdTr0]);
    EXPECT_EQ(Tenth(record.AtFe3Min->TEdTr[1]), 678.8);
    EXPECT_EQ(Tenth(record.AtFe3Max->TEdTr[1]), 672.3);
    EXPECT_EQ(Tenth(record.Result.TEdTr[1]), 744.8);
    EXPECT_EQ(record.Envelope[EdTr0]->Lowest, record.AtFe3Max->TEdTr[1]);
    EXPECT_GE(record.Envelope[EdTr0]->Highest, record.Result.TEdTr[1]);
    ExpectEnvelopeReaches(record);
}

// The RP88 analysis with potassium in place of much of its sodium: vacancy and sodium share the
// A site, so the part of the range where both pass their checks is a narrow window.
Oxides NarrowWindow(double na2o) {
    Oxides wt = Rp88;
    wt[Na2O] = na2o;
    wt[K2O] = 5.05;
    return wt;
}

// Every quantity that a check compares is affine in F: the cations other than iron scale with F,
// and the site fractions are sums of them, so the checks hold on an interval of F that two
// computations place. Checked here to the rounding of the stored values, over the range and
// beyond it, for analyses of every kind of boundary.
TEST(ComputeFerricIronEnvelope, TheChecksAreAffineInF) {
    for (const auto& [wt, xab] : {std::pair{Template5264, 0.37}, std::pair{Rp88, 0.4939},
                                  std::pair{NarrowWindow(1.50), 0.4939}}) {
        const TAnalysisRecord record = EnvelopeOf(wt, xab);
        const TAnalysisResult& r = record.Result;
        ASSERT_TRUE(record.AtFe3Min && record.AtFe3Max);
        const TAnalysisResult &a = *record.AtFe3Max, &b = *record.AtFe3Min;
        const TSiteFractions xa = SiteFractionsOf(a.Cats, a.TotalCats),
                             xb = SiteFractionsOf(b.Cats, b.TotalCats);
        const double lo = r.Estimate.Flow, hi = r.Estimate.Fup;
        TAnalysisResult at;
        for (int k = -4; k <= 14; ++k) {
            const double F = lo + (hi - lo) * k / 10;
            ComputeAnalysisAtFactor(r, F, at);
            const TSiteFractions x = SiteFractionsOf(at.Cats, at.TotalCats);
            for (const TValidityCheck& check : ValidityChecks()) {
                const double qa = check.Quantity(xa, a.Cats, xab),
                             qb = check.Quantity(xb, b.Cats, xab);
                const double line = qa + (qb - qa) * (F - lo) / (hi - lo);
                EXPECT_NEAR(check.Quantity(x, at.Cats, xab), line, 1e-13);
            }
        }
    }
}

// Where ed-tr passes its checks only in a window narrower than the spacing of the first points
// (flagged at both limits, at the chosen F and at the quarters), the window is found.
TEST(ComputeFerricIronEnvelope, AWindowOfValidityBetweenThePoints) {
    for (const double na2o : {1.45, 1.50}) {
        const TAnalysisRecord record = EnvelopeOf(NarrowWindow(na2o), 0.4939);
        const TAnalysisResult& r = record.Result;
        ASSERT_TRUE(record.AtFe3Min && record.AtFe3Max);
        EXPECT_TRUE(record.AtFe3Min->EdTrInvalid && record.AtFe3Max->EdTrInvalid && r.EdTrInvalid);
        TAnalysisResult at;
        for (const double quarter : {0.25, 0.75}) {
            ComputeAnalysisAtFactor(
                r, r.Estimate.Flow + (r.Estimate.Fup - r.Estimate.Flow) * quarter, at);
            EXPECT_TRUE(at.EdTrInvalid);
        }
        ASSERT_TRUE(record.Envelope[EdTr0]);
        ExpectEnvelopeReaches(record);
    }
}

// Where ed-tr's K divides by zero at Fup the rest of the range still counts, up to the
// boundary of the fault; without a range there is no envelope at all.
TEST(ComputeFerricIronEnvelope, AFaultOrNoRange) {
    const Oxides silicaRich = {0, 56.78, 0.00, 0.70, 0.00, 0.00, 7.81, 0.00, 19.50, 9.21, 2.58, 0};
    const TAnalysisRecord faulted = EnvelopeOf(silicaRich, 0.30);
    EXPECT_FALSE(faulted.AtFe3Min);
    ExpectEnvelopeReaches(faulted);

    const Oxides conflicting = {0,     57.00, 0.10,  2.40,  0.00, 0.00,
                                12.00, 0.35,  16.40, 12.30, 0.35, 0.08};
    const Oxides given = {0, 42.50, 2.10, 11.90, 0.01, 2.50, 10.10, 0.20, 13.80, 11.30, 2.40, 0.60};
    for (const Oxides* wt : {&conflicting, &given}) {
        const TAnalysisRecord record = EnvelopeOf(*wt, 0.3);
        EXPECT_EQ(record.Envelope,
                  std::vector<std::optional<TTemperatureRange>>(TemperatureColumnCount));
    }
}

// Over every analysis of the LEPR experiments that has a range: the chosen temperature, and
// each limit's, lies in its envelope wherever its thermometer is valid, and the envelope
// reaches what a dense scan of the range finds.
TEST(ComputeFerricIronEnvelope, EveryAnalysisOfTheLeprTable) {
    const std::string path = ZELK_REALDATA_DIR "/hbl_plag_LEPR_experiments.dat";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no real data in " ZELK_REALDATA_DIR;
    TCollectingSink collected;
    TResultSink* const sinks[] = {&collected};
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zelk-envelope-test";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(path, dir / "lepr.dat",
                               std::filesystem::copy_options::overwrite_existing);
    RunFile((dir / "lepr.dat").string(), sinks);
    const auto run = collected.TakeResults();
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run->Records.size(), 147u);
    int turns = 0, boundaries = 0;
    for (const TAnalysisRecord& record : run->Records) {
        SCOPED_TRACE(record.Result.Input.Title);
        ExpectEnvelopeReaches(record);
        for (std::size_t t = 0; t < record.Envelope.size(); ++t) {
            const std::optional<TTemperatureRange>& envelope = record.Envelope[t];
            for (const std::optional<TAnalysisResult>* at : {&record.AtFe3Min, &record.AtFe3Max}) {
                if (*at && ResultTemperatures[t](**at)) {
                    ASSERT_TRUE(envelope);
                    EXPECT_GE(*ResultTemperatures[t](**at), envelope->Lowest);
                    EXPECT_LE(*ResultTemperatures[t](**at), envelope->Highest);
                }
            }
            const std::optional<double> chosen = ResultTemperatures[t](record.Result);
            if (chosen && HasFerricIronRange(record.Result)) {
                ASSERT_TRUE(envelope);
                EXPECT_GE(*chosen, envelope->Lowest);
                EXPECT_LE(*chosen, envelope->Highest);
                const bool beyondLimits =
                    record.AtFe3Min && record.AtFe3Max && ResultTemperatures[t](*record.AtFe3Min) &&
                    ResultTemperatures[t](*record.AtFe3Max) &&
                    (*chosen > std::max(*ResultTemperatures[t](*record.AtFe3Min),
                                        *ResultTemperatures[t](*record.AtFe3Max)) ||
                     *chosen < std::min(*ResultTemperatures[t](*record.AtFe3Min),
                                        *ResultTemperatures[t](*record.AtFe3Max)));
                turns += beyondLimits;
            }
            const bool atMin = record.AtFe3Min && ResultTemperatures[t](*record.AtFe3Min);
            const bool atMax = record.AtFe3Max && ResultTemperatures[t](*record.AtFe3Max);
            boundaries += envelope && atMin != atMax;
        }
    }
    // The table holds both cases many times over.
    EXPECT_GT(turns, 100);
    EXPECT_GT(boundaries, 100);
}

} // namespace
} // namespace zelk::test

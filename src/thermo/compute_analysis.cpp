/*
 * Computes one analysis on the shared Analysis record and copies the outcome into a
 * TAnalysisResult. Each way in loads the input first, because the record still holds the previous
 * analysis, then gets the cations on 23 oxygens, either by computing them or from an earlier
 * result. Once any ferric-iron factor is applied, the paths meet in FinishAnalysis, which takes
 * site fractions, checks, thermometers and pressures in that order.
 */
#include "thermo/compute_analysis.h"

#include "thermo/formula.h"
#include "thermo/pressures.h"
#include "thermo/temperatures.h"

namespace zelk {

namespace {

void LoadAnalysis(const TAnalysisInput& input) {
    Analysis.Title = input.Title;
    // The estimate replaces the iron of the record's copy; the input stays as read.
    Analysis.WtPct = input.WtPct;
    Analysis.XAb = input.XAb;
    // Reset here so that no flag or warning of the analysis computed before carries over.
    Analysis.EdTrInvalid = false;
    Analysis.EdRiInvalid = false;
    Analysis.Warnings.clear();
}

// What the formula gives, before the estimate changes the record.
struct TFormula {
    OxideArray<double> Cats;
    double TotalCats;
};

void CopyOut(const TAnalysisInput& input, const TFormula& formula, bool estimateRan,
             const TFerricIronEstimate& estimate, const TSiteFractions& sites,
             TAnalysisResult& result) {
    const TAnalysis& a = Analysis;
    if (&result.Input != &input) // a run reads each input into its result
        result.Input = input;
    // The estimate may have changed the record's iron, so these can differ from Input.WtPct.
    result.WtPct = a.WtPct;
    result.Cats = a.Cats;
    result.TotalCats = a.TotalCats;
    result.FormulaCats = formula.Cats;
    result.FormulaTotalCats = formula.TotalCats;
    result.EstimateRan = estimateRan;
    // Still default-constructed where the estimate did not run, so EstimateRan tells whether its F
    // and limits mean anything.
    result.Estimate = estimate;
    result.Sites = sites;
    result.Warnings = a.Warnings;
    result.EdTrInvalid = a.EdTrInvalid;
    result.EdRiInvalid = a.EdRiInvalid;
    result.TEdTr = a.TEdTr;
    result.TEdRi = a.TEdRi;
}

// From the applied estimate on: the site fractions, the checks and both thermometers.
void FinishAnalysis(const TAnalysisInput& input, const TFormula& formula, bool estimateRan,
                    const TFerricIronEstimate& estimate, TAnalysisResult& result) {
    TSiteFractions sites = CalcSiteFractions();
    CheckValidity(sites);
    const TThermometerTerms terms = CalcThermometers(sites);
    CopyOut(input, formula, estimateRan, estimate, sites, result);
    const TAnalysis& a = Analysis;
    result.Pressures =
        ComputePressures(ThermometerEquations(sites, terms), a.EdTrInvalid, a.EdRiInvalid, a.Cats,
                         a.XAb, input.Pressure, input.Barometers);
}

} // namespace

void ComputeAnalysis(const TAnalysisInput& input, TAnalysisResult& result,
                     std::optional<double> forcedF) {
    LoadAnalysis(input);
    // The steps of CalcTemperatures, keeping what they compute on the way.
    RecalculateFormula(Analysis.WtPct, Analysis.Cats, 23.0, NumOxides);
    const TFormula formula{Analysis.Cats, Analysis.TotalCats};
    // Tested before ApplyFerricIronFactor changes the record's iron, so the comparison sees the
    // weight as read.
    const bool estimateRuns = Analysis.WtPct[Fe2O3] < Fe2O3Given;
    TFerricIronEstimate estimate;
    if (estimateRuns) {
        estimate = ChooseFerricIronFactor();
        if (forcedF)
            estimate.F = *forcedF;
        ApplyFerricIronFactor(estimate.F);
    }
    FinishAnalysis(input, formula, estimateRuns, estimate, result);
}

void ComputeAnalysisAtFactor(const TAnalysisResult& chosen, double F, TAnalysisResult& result) {
    const TAnalysisInput& input = chosen.Input;
    LoadAnalysis(input);
    // chosen.Cats already has the chosen factor applied, so the record restarts from the cations
    // before it; otherwise two factors would act in turn.
    const TFormula formula{chosen.FormulaCats, chosen.FormulaTotalCats};
    Analysis.Cats = formula.Cats;
    Analysis.TotalCats = formula.TotalCats;
    TFerricIronEstimate estimate = chosen.Estimate;
    estimate.F = F;
    ApplyFerricIronFactor(F);
    FinishAnalysis(input, formula, true, estimate, result);
}

TAnalysisResult ComputeAnalysis(const TAnalysisInput& input, std::optional<double> forcedF) {
    // A fault throws past the return, so the caller gets no half-filled result.
    TAnalysisResult result;
    ComputeAnalysis(input, result, forcedF);
    return result;
}

} // namespace zelk

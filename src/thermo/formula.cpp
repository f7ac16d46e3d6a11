/*
 * Turns oxide weight percentages into cations per formula unit, then splits the iron by charge
 * balance. The choice of F reads Analysis.Cats, so those cations must be computed first. Applying
 * F rewrites the same record in place and takes the whole iron to stand under Fe2 and FeO, so a
 * second application would scale and split values already split.
 */
#include "thermo/formula.h"

#include <algorithm>
#include <cmath>

#include "thermo/checked_math.h"

namespace zelk {

void RecalculateFormula(const OxideArray<double>& WtPct, OxideArray<double>& Cats, double Oxygens,
                        std::int16_t N) {
    double oxygenSum = 0;
    for (int i = 1; i <= N; ++i) {
        // For now Cats holds moles of oxide, which the oxygen sum needs; the second loop turns
        // them into cations.
        Cats[i] = Store(Real(WtPct[i]) / OxideTable.MolWt[i]);
        oxygenSum = Store(oxygenSum + Real(OxideTable.OxyNum[i]) * Cats[i]);
    }
    const double factor = Store(Quot(Oxygens, oxygenSum));
    Analysis.TotalCats = 0;
    for (int i = 1; i <= N; ++i) {
        Cats[i] = Store(Real(OxideTable.CatNum[i]) * factor * Cats[i]);
        Analysis.TotalCats = Store(Analysis.TotalCats + Real(Cats[i]));
    }
}

namespace {

/// The normalisation factor F from its bounds. A tie of Fup with L while Flow is below 1 takes
/// the average, the value that Fup just above L gives.
double ChooseFactor(double Fup, double Flow, double L) {
    // With Fup 0.99, Flow 0.97 and L 0.96 this gives 0.98.
    if (Flow < 1 && Fup >= L)
        return Store((Real(Fup) + Flow) / 2);
    double F = 1;
    if (Fup < L)
        F = L;
    return F;
}

} // namespace

TFerricIronEstimate ChooseFerricIronFactor() {
    const Real CaForF4 = 0.01_r;
    const Real LowerSum = 12.9_r;

    const auto& c = Analysis.Cats;
    TFerricIronEstimate e;
    e.S =
        Store(Real(c[Si]) + c[Al] + c[Ti] + c[Fe3] + c[Mg] + c[Fe2] + c[Mn] + c[Ca] + c[Na] + c[K]);
    double* f = e.f;
    f[1] = Store(Quot(16, e.S));
    f[2] = Store(Quot(8, c[Si]));
    f[3] = Store(Quot(15, Real(e.S) - c[Na] - c[K]));
    // Without Ca the quotient would divide by zero. The 1 used instead cannot lower Fup, whose
    // minimum already includes 1.
    f[4] = c[Ca] > CaForF4 ? Store(Quot(2, c[Ca])) : 1;
    f[5] = 1;
    f[6] = Store(Quot(8, Real(c[Si]) + c[Al]));
    f[7] = Store(Quot(15, Real(e.S) - c[K]));
    f[8] = Store(Quot(LowerSum, Real(e.S) - c[Ca] - c[Na] - c[K]));
    f[9] = Store(Quot(36, 46 - Real(c[Si]) - c[Al] - c[Ti]));
    e.L = Store(1 - Real(c[Fe2]) / 46);

    e.Fup = std::min({1.0, f[1], f[2], f[3], f[4], f[5]});
    e.Flow = std::max({e.L, f[6], f[7], f[8], f[9]});
    e.F = ChooseFactor(e.Fup, e.Flow, e.L);
    return e;
}

void ApplyFerricIronFactor(double F) {
    const Real FeOToFe2O3 = 1.111341_r;
    const Real TinyFe2 = 0.0001_r;

    auto& c = Analysis.Cats;
    const double FeOt = Analysis.WtPct[FeO];
    for (int i = 1; i <= NumOxides; ++i)
        c[i] = Store(Real(c[i]) * F);
    // 23 oxygens balance 46 charges. Scaling by F leaves 46(1 − F) of them unbalanced, and each
    // Fe2 turned into Fe3 supplies one: F = 0.98 gives 0.92 Fe3.
    c[Fe3] = Store((1 - Real(F)) * 46);
    c[Fe2] = Store(Real(c[Fe2]) - c[Fe3]);
    // A remainder this small, of either sign, counts as no ferrous iron.
    if (std::fabs(c[Fe2]) < TinyFe2)
        c[Fe2] = 0;
    const Real iron = Real(c[Fe3]) + c[Fe2];
    Analysis.WtPct[Fe2O3] = Store(Quot(c[Fe3], iron) * FeOt * FeOToFe2O3);
    Analysis.WtPct[FeO] = Store(Quot(c[Fe2], iron) * FeOt);
    Analysis.TotalCats = Store(Real(Analysis.TotalCats) * F);
}

TFerricIronEstimate EstimateFerricIron() {
    const TFerricIronEstimate e = ChooseFerricIronFactor();
    ApplyFerricIronFactor(e.F);
    return e;
}

} // namespace zelk

// Recalculation of an analysis to cations on an oxygen basis, and the ferric-iron estimate.
#pragma once

#include "thermo/checked_math.h"
#include "thermo/oxide_table.h"

namespace zelk {

/// Cations per formula unit on the basis of `Oxygens` oxygens from the weight percentages of
/// oxides 1 to N; sets Analysis.TotalCats. Raises an ArithmeticError when the oxides hold no
/// oxygen.
void RecalculateFormula(const OxideArray<double>& WtPct, OxideArray<double>& Cats, double Oxygens,
                        std::int16_t N);

/// The quantities of one ferric-iron estimate, kept for whoever wants to see how F was chosen.
struct TFerricIronEstimate {
    double S = 0;
    double f[10] = {}; // f[1] to f[9]
    double L = 0;
    double Fup = 0;
    double Flow = 0;
    double F = 0;

    bool operator==(const TFerricIronEstimate&) const = default;
};

/// The estimate's choice of the normalisation factor F from the cations of the analysis
/// record: the sum S, f1 to f9, L, the bounds Fup and Flow, and F. Changes nothing.
TFerricIronEstimate ChooseFerricIronFactor();

/// Applies the normalisation factor `F` to the analysis record: scales Cats and TotalCats,
/// splits the iron into ferric and ferrous by charge balance on 23 oxygens and replaces
/// WtPct[Fe2O3] and WtPct[FeO] accordingly.
void ApplyFerricIronFactor(double F);

/// Splits the iron of the analysis record into ferric and ferrous iron by charge balance on
/// 23 oxygens, scaling Cats and TotalCats and replacing WtPct[Fe2O3] and WtPct[FeO]: the factor
/// chosen (ChooseFerricIronFactor), then applied (ApplyFerricIronFactor).
TFerricIronEstimate EstimateFerricIron();

/// Below this Fe2O3 (wt%) the analysis is taken to give no ferric iron, and it is estimated.
inline const Real Fe2O3Given = 0.0001_r;

} // namespace zelk

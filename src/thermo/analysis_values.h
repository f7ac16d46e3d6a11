// An analysis as a value: what a source reads, and what the computation gives for it. Sources
// fill inputs; every output of a run (the report, tables, windows) reads results.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "thermo/formula.h"
#include "thermo/oxide_table.h"
#include "thermo/pressures.h"
#include "thermo/temperatures.h"

namespace zelk {

/// How much of a title line every source keeps.
inline constexpr std::size_t MaxTitleChars = 70;

/// One analysis as read, with what the run asks of its computation: a pressure, the barometers.
struct TAnalysisInput {
    std::string Title; // at most MaxTitleChars characters
    /// The eleven weight percentages by oxide index (SiO2 to K2O), as read.
    OxideArray<double> WtPct{};
    double XAb = 0;
    /// The line of the title in the source, from 1; 0 when the source has no lines.
    long TitleLine = 0;
    /// The pressure of the analysis in kbar, when its source or the run gives one.
    std::optional<double> Pressure;
    /// The barometers to pair with both thermometers, and whose values the outputs show: the
    /// run's choice, the same for every analysis.
    TBarometerSet Barometers = DefaultBarometers;
    /// The texts of the source's other columns, which no field took (a table's T_C, sample
    /// metadata), in the order of the source's names for them; none for a data file.
    std::vector<std::string> OtherCells;
    /// The 1σ that the source gives for each field (a table's uncertainty columns, halved where
    /// they give 2σ): the oxides by index, then X(ab) at NumOxides + 1 and the pressure (kbar)
    /// at NumOxides + 2; nothing where its cell is empty or it has none.
    std::array<std::optional<double>, NumOxides + 3> Sigma{};

    bool operator==(const TAnalysisInput&) const = default;
};

/// One analysis as computed: what the report prints, and what the computation found on its way.
struct TAnalysisResult {
    TAnalysisInput Input;
    /// The weight percentages with the iron as estimated, when the estimate ran.
    OxideArray<double> WtPct{};
    /// Cations on 23 oxygens, after the estimate when it ran.
    OxideArray<double> Cats{};
    double TotalCats = 0;
    /// The cations as the formula gives them, before the estimate: what each F is applied to.
    OxideArray<double> FormulaCats{};
    double FormulaTotalCats = 0;
    /// Whether the ferric-iron estimate ran (no Fe2O3 given); Estimate is all zeros otherwise.
    bool EstimateRan = false;
    /// F is the factor applied: the one chosen, or the one forced.
    TFerricIronEstimate Estimate;
    /// The site fractions that entered the thermometers, raised to their floors by the checks.
    TSiteFractions Sites;
    std::string Warnings;
    bool EdTrInvalid = false;
    bool EdRiInvalid = false;
    std::array<double, 5> TEdTr{}; // indexed 1 to 4: 0, 5, 10 and 15 kbar
    std::array<double, 5> TEdRi{};
    /// Both thermometers at the input's pressure, and every barometer with each of them.
    TPressureResults Pressures;

    bool operator==(const TAnalysisResult&) const = default;
};

} // namespace zelk

// The template analysis "amph 5264": as the data file's text, and as values in the record.
#pragma once

#include <array>
#include <string>

#include "thermo/oxide_table.h"

namespace zelk::test {

/// The template data file's header line and its analysis, with CR LF line ends.
inline const std::string TemplateHeaderLine =
    "SiO2  TiO2  Al2O3  Cr2O3  Fe2O3  MgO  MnO  FeO  CaO  Na2O  K2O\r\n";
inline const std::string TemplateAnalysis =
    "amph 5264\r\n41.07 2.46 12.79  0.00  0.00 15.07 0.29 11.89 11.08 2.29 0.41 0.37\r\n";

/// Weight percentages in oxide-table order (SiO2 ... K2O), slot 0 unused.
using Oxides = std::array<double, NumOxides + 1>;

inline constexpr Oxides Template5264 = {0,     41.07, 2.46,  12.79, 0.00, 0.00,
                                        11.89, 0.29,  15.07, 11.08, 2.29, 0.41};

inline void LoadAnalysis(const Oxides& wt, double xab) {
    SetUpOxideTable();
    Analysis = TAnalysis{};
    for (int i = 1; i <= NumOxides; ++i)
        Analysis.WtPct[i] = wt[i];
    Analysis.XAb = xab;
}

} // namespace zelk::test

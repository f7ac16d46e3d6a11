#include "report/results_columns.h"

namespace zelk {

// A range exists when the estimate ran and its limits agree (Flow <= Fup); an arithmetic fault
// at a limit leaves that limit's cells empty.
const std::array<TResultColumn, ResultColumnCount> ResultColumns = {{
    {"title", "", "the analysis's title line, its bytes as read"},
    {"SiO2_wt", "wt%", "SiO2 as in the report's wt % line"},
    {"TiO2_wt", "wt%", "TiO2 as in the report's wt % line"},
    {"Al2O3_wt", "wt%", "Al2O3 as in the report's wt % line"},
    {"Cr2O3_wt", "wt%", "Cr2O3 as in the report's wt % line"},
    {"Fe2O3_wt", "wt%",
     "Fe2O3 as in the report's wt % line: after the ferric-iron split when the estimate ran"},
    {"FeO_wt", "wt%",
     "FeO as in the report's wt % line: after the ferric-iron split when the estimate ran"},
    {"MnO_wt", "wt%", "MnO as in the report's wt % line"},
    {"MgO_wt", "wt%", "MgO as in the report's wt % line"},
    {"CaO_wt", "wt%", "CaO as in the report's wt % line"},
    {"Na2O_wt", "wt%", "Na2O as in the report's wt % line"},
    {"K2O_wt", "wt%", "K2O as in the report's wt % line"},
    {"Si_apfu", "apfu", "Si cations per 23 oxygens, as in the report's cats line"},
    {"Ti_apfu", "apfu", "Ti cations per 23 oxygens, as in the report's cats line"},
    {"Al_apfu", "apfu", "Al cations per 23 oxygens, as in the report's cats line"},
    {"Cr_apfu", "apfu", "Cr cations per 23 oxygens, as in the report's cats line"},
    {"Fe3_apfu", "apfu", "Fe3+ cations per 23 oxygens, as in the report's cats line"},
    {"Fe2_apfu", "apfu", "Fe2+ cations per 23 oxygens, as in the report's cats line"},
    {"Mn_apfu", "apfu", "Mn cations per 23 oxygens, as in the report's cats line"},
    {"Mg_apfu", "apfu", "Mg cations per 23 oxygens, as in the report's cats line"},
    {"Ca_apfu", "apfu", "Ca cations per 23 oxygens, as in the report's cats line"},
    {"Na_apfu", "apfu", "Na cations per 23 oxygens, as in the report's cats line"},
    {"K_apfu", "apfu", "K cations per 23 oxygens, as in the report's cats line"},
    {"XAb", "", "X(ab) of the coexisting plagioclase, as read"},
    {"warnings", "", "the report's warnings, separated by one blank; empty when there are none"},
    {"edtr_valid", "", "true when the edenite-tremolite thermometer is not flagged"},
    {"edri_valid", "", "true when the edenite-richterite thermometer is not flagged"},
    {"T_edtr_0kbar_C", "°C", "edenite-tremolite temperature at 0 kbar; empty when flagged"},
    {"T_edtr_5kbar_C", "°C", "edenite-tremolite temperature at 5 kbar; empty when flagged"},
    {"T_edtr_10kbar_C", "°C", "edenite-tremolite temperature at 10 kbar; empty when flagged"},
    {"T_edtr_15kbar_C", "°C", "edenite-tremolite temperature at 15 kbar; empty when flagged"},
    {"T_edri_0kbar_C", "°C", "edenite-richterite temperature at 0 kbar; empty when flagged"},
    {"T_edri_5kbar_C", "°C", "edenite-richterite temperature at 5 kbar; empty when flagged"},
    {"T_edri_10kbar_C", "°C", "edenite-richterite temperature at 10 kbar; empty when flagged"},
    {"T_edri_15kbar_C", "°C", "edenite-richterite temperature at 15 kbar; empty when flagged"},
    {"F", "", "the normalisation factor the ferric-iron estimate chose; empty when none ran"},
    {"Fe3_min_apfu", "apfu", "Fe3+ per 23 oxygens at F = Fup: the least the upper limits allow"},
    {"Fe3_max_apfu", "apfu", "Fe3+ per 23 oxygens at F = Flow: the most the lower limits allow"},
    {"T_edtr_0kbar_C_Fe3min", "°C", "edenite-tremolite temperature at 0 kbar at F = Fup (Fe3min)"},
    {"T_edtr_5kbar_C_Fe3min", "°C", "edenite-tremolite temperature at 5 kbar at F = Fup (Fe3min)"},
    {"T_edtr_10kbar_C_Fe3min", "°C",
     "edenite-tremolite temperature at 10 kbar at F = Fup (Fe3min)"},
    {"T_edtr_15kbar_C_Fe3min", "°C",
     "edenite-tremolite temperature at 15 kbar at F = Fup (Fe3min)"},
    {"T_edri_0kbar_C_Fe3min", "°C", "edenite-richterite temperature at 0 kbar at F = Fup (Fe3min)"},
    {"T_edri_5kbar_C_Fe3min", "°C", "edenite-richterite temperature at 5 kbar at F = Fup (Fe3min)"},
    {"T_edri_10kbar_C_Fe3min", "°C",
     "edenite-richterite temperature at 10 kbar at F = Fup (Fe3min)"},
    {"T_edri_15kbar_C_Fe3min", "°C",
     "edenite-richterite temperature at 15 kbar at F = Fup (Fe3min)"},
    {"T_edtr_0kbar_C_Fe3max", "°C", "edenite-tremolite temperature at 0 kbar at F = Flow (Fe3max)"},
    {"T_edtr_5kbar_C_Fe3max", "°C", "edenite-tremolite temperature at 5 kbar at F = Flow (Fe3max)"},
    {"T_edtr_10kbar_C_Fe3max", "°C",
     "edenite-tremolite temperature at 10 kbar at F = Flow (Fe3max)"},
    {"T_edtr_15kbar_C_Fe3max", "°C",
     "edenite-tremolite temperature at 15 kbar at F = Flow (Fe3max)"},
    {"T_edri_0kbar_C_Fe3max", "°C",
     "edenite-richterite temperature at 0 kbar at F = Flow (Fe3max)"},
    {"T_edri_5kbar_C_Fe3max", "°C",
     "edenite-richterite temperature at 5 kbar at F = Flow (Fe3max)"},
    {"T_edri_10kbar_C_Fe3max", "°C",
     "edenite-richterite temperature at 10 kbar at F = Flow (Fe3max)"},
    {"T_edri_15kbar_C_Fe3max", "°C",
     "edenite-richterite temperature at 15 kbar at F = Flow (Fe3max)"},
    {"P_kbar", "kbar",
     "the pressure the analysis was computed at: its row's pressure column, else zelk-run "
     "--pressure; empty when none is given"},
    {"T_edtr_P_C", "°C", "edenite-tremolite temperature at P_kbar; empty when flagged or no P"},
    {"T_edri_P_C", "°C", "edenite-richterite temperature at P_kbar; empty when flagged or no P"},
    {"pt_warnings", "",
     "the chosen barometers' warnings, separated by \"; \"; empty when there are none"},
    {"P_HZ86_kbar", "kbar", "HZ86 pressure, -3.92 + 5.03 Al (±3 kbar)"},
    {"T_HZ86_edtr_C", "°C", "edenite-tremolite temperature at P_HZ86_kbar; empty when flagged"},
    {"T_HZ86_edri_C", "°C", "edenite-richterite temperature at P_HZ86_kbar; empty when flagged"},
    {"P_H87_kbar", "kbar", "H87 pressure, -4.76 + 5.64 Al (±1 kbar)"},
    {"T_H87_edtr_C", "°C", "edenite-tremolite temperature at P_H87_kbar; empty when flagged"},
    {"T_H87_edri_C", "°C", "edenite-richterite temperature at P_H87_kbar; empty when flagged"},
    {"P_JR89_kbar", "kbar", "JR89 pressure, -3.46 + 4.23 Al (±0.5 kbar)"},
    {"T_JR89_edtr_C", "°C", "edenite-tremolite temperature at P_JR89_kbar; empty when flagged"},
    {"T_JR89_edri_C", "°C", "edenite-richterite temperature at P_JR89_kbar; empty when flagged"},
    {"P_S92_kbar", "kbar", "S92 pressure, -3.01 + 4.76 Al (±0.6 kbar)"},
    {"T_S92_edtr_C", "°C", "edenite-tremolite temperature at P_S92_kbar; empty when flagged"},
    {"T_S92_edri_C", "°C", "edenite-richterite temperature at P_S92_kbar; empty when flagged"},
    {"P_M16_kbar", "kbar", "M16 pressure, 0.5 + 0.331 Al + 0.995 Al² (±16 % of P)"},
    {"T_M16_edtr_C", "°C", "edenite-tremolite temperature at P_M16_kbar; empty when flagged"},
    {"T_M16_edri_C", "°C", "edenite-richterite temperature at P_M16_kbar; empty when flagged"},
    {"P_AS95_edtr_kbar", "kbar",
     "AS95 pressure solved with edenite-tremolite (±0.6 kbar); empty when flagged or no real "
     "root"},
    {"T_AS95_edtr_C", "°C", "edenite-tremolite temperature at P_AS95_edtr_kbar"},
    {"P_AS95_edri_kbar", "kbar",
     "AS95 pressure solved with edenite-richterite (±0.6 kbar); empty when flagged or no real "
     "root"},
    {"T_AS95_edri_C", "°C", "edenite-richterite temperature at P_AS95_edri_kbar"},
}};

std::optional<TBarometer> BarometerOfColumn(int column) {
    if (column >= AS95Columns && column < AS95Columns + 4)
        return TBarometer::AS95;
    if (column >= BarometerColumns && column < AS95Columns)
        return Barometers[(column - BarometerColumns) / 3];
    return std::nullopt;
}

std::vector<int> WrittenColumns(const TBarometerSet& chosen) {
    std::vector<int> columns;
    for (int column = 0; column < ResultColumnCount; ++column) {
        const std::optional<TBarometer> b = BarometerOfColumn(column);
        if (!b || chosen[std::size_t(BarometerIndex(*b))])
            columns.push_back(column);
    }
    return columns;
}

const std::vector<int>& AllResultColumns() {
    static const std::vector<int> all = WrittenColumns(TBarometerSet().set());
    return all;
}

} // namespace zelk

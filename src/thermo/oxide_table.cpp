/*
 * Defines the shared oxide table and the per-thread analysis record, and fills the table's fixed
 * constants. SetUpOxideTable must run before a formula is recalculated, because the molecular
 * weights are zero until then and RecalculateFormula divides by them.
 */
#include "thermo/oxide_table.h"

namespace zelk {

TOxideTable OxideTable;
thread_local TAnalysis Analysis;

namespace {
struct OxideRow {
    std::uint8_t Index;
    const char* Name;
    double MolWt;
    std::int16_t OxyNum;
    std::int16_t CatNum;
};

constexpr OxideRow OxideRows[NumOxides] = {
    {SiO2, " SiO2", 60.09, 2, 1},   {TiO2, " TiO2", 79.9, 2, 1},   {Al2O3, "Al2O3", 101.94, 3, 2},
    {Cr2O3, "Cr2O3", 152.02, 3, 2}, {Fe2O3, "Fe2O3", 159.7, 3, 2}, {FeO, "  FeO", 71.85, 1, 1},
    {MnO, "  MnO", 70.94, 1, 1},    {MgO, "  MgO", 40.32, 1, 1},   {CaO, "  CaO", 56.08, 1, 1},
    {Na2O, " Na2O", 61.98, 1, 2},   {K2O, "  K2O", 94.2, 1, 2},
};
} // namespace

void SetUpOxideTable() {
    // Rows are placed by their Index, not by their position in the list.
    for (const OxideRow& row : OxideRows) {
        OxideTable.OxideName[row.Index] = row.Name;
        OxideTable.MolWt[row.Index] = row.MolWt;
        OxideTable.OxyNum[row.Index] = row.OxyNum;
        OxideTable.CatNum[row.Index] = row.CatNum;
    }
}

} // namespace zelk

// The columns of the results table, in their order: the one list that the CSV file, the
// workbook, its "about" sheet and docs/results-table.md all follow.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "thermo/barometers.h"

namespace zelk {

struct TResultColumn {
    std::string_view Name;        // the header cell
    std::string_view Unit;        // empty for a text, a flag or a pure number
    std::string_view Description; // what the column holds, one line
};

inline constexpr int ResultColumnCount = 77;

/// The columns by their place in a row, from 0.
extern const std::array<TResultColumn, ResultColumnCount> ResultColumns;

// Where each group of columns begins. Within a group the oxides follow the report's order
// (SiO2 to K2O), and the temperatures go ed-tr at 0, 5, 10, 15 kbar, then ed-ri at the same.
inline constexpr int TitleColumn = 0;
inline constexpr int WtPctColumns = 1; // 11 columns
inline constexpr int CatsColumns = 12; // 11 columns
inline constexpr int XAbColumn = 23;
inline constexpr int WarningsColumn = 24;
inline constexpr int EdTrValidColumn = 25;
inline constexpr int EdRiValidColumn = 26;
inline constexpr int TemperatureColumns = 27; // 8 columns
inline constexpr int FColumn = 35;
inline constexpr int Fe3MinColumn = 36;
inline constexpr int Fe3MaxColumn = 37;
inline constexpr int TemperatureColumnsAtFe3Min = 38; // 8 columns
inline constexpr int TemperatureColumnsAtFe3Max = 46; // 8 columns
// Pressure and temperature together: the pressure given and both thermometers at it, the
// barometers' warnings, then each barometer free of temperature in the order of Barometers
// (its pressure, then ed-tr and ed-ri at it), then AS95 solved with ed-tr, then with ed-ri
// (pressure, temperature).
inline constexpr int PressureColumn = 54;
inline constexpr int TemperatureColumnsAtP = 55; // 2 columns: ed-tr, ed-ri
inline constexpr int PTWarningsColumn = 57;
inline constexpr int BarometerColumns = 58; // 5 barometers of 3 columns
inline constexpr int AS95Columns = 73;      // 4 columns

/// The barometer whose values the column holds; nothing for a column of no barometer.
std::optional<TBarometer> BarometerOfColumn(int column);

/// The columns that a table of a run that chose `chosen` writes, in their order: every column but
/// those of the barometers not chosen.
std::vector<int> WrittenColumns(const TBarometerSet& chosen);

/// Every column, in its order.
const std::vector<int>& AllResultColumns();

} // namespace zelk

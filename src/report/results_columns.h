// The columns of the results table, in their order: the one list that the CSV file, the
// workbook, its "about" sheet and docs/results-table.md all follow.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zelk {

/// What a column's cells hold: numbers (a cell may be empty), true or false, or text. Outputs
/// that type their columns as a whole (the Python module's arrays) read it; the cells say the
/// same of themselves.
enum class TResultKind : std::uint8_t { Number, Flag, Text };

struct TResultColumn {
    std::string_view Name;        // the header cell
    std::string_view Unit;        // empty for a text, a flag or a pure number
    std::string_view Description; // what the column holds, one line
    TResultKind Kind = TResultKind::Number;
};

inline constexpr int ResultColumnCount = 54;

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

} // namespace zelk

// The columns of the results table, in their order: the one list that the CSV file, the
// workbook, its "about" sheet, the results window and docs/results-table.md all follow.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "thermo/barometers.h"
#include "thermo/temperature_of.h"

namespace zelk {

/// What a column's cells hold: numbers (a cell may be empty), true or false, or text. Outputs
/// that type their columns as a whole (the Python module's arrays) read it; the cells say the
/// same of themselves.
enum class TResultKind : std::uint8_t { Number, Flag, Text };

/// What a column is about; the results window shows and hides columns by group.
enum class TColumnGroup : std::uint8_t {
    Title,
    Oxides,
    Cations,
    Plagioclase,
    Checks,
    Temperatures,
    FerricIronLimits, // F, and Fe3+ and the temperatures at the two limits of F
    FerricIronRange,  // each temperature's envelope over the range
    Pressures,        // the pressure given, the barometers' pressures and warnings
    OtherInput,       // a table's columns that no field took, after the results' columns
    Draws,            // the Monte Carlo draws' figures (UncertaintyColumns)
};

inline constexpr int ColumnGroupCount = 11;

/// The group's name as a reader sees it ("Ferric-iron range").
std::string_view ColumnGroupName(TColumnGroup group);

struct TResultColumn {
    std::string_view Name;        // the header cell
    std::string_view Unit;        // empty for a text, a flag or a pure number
    std::string_view Description; // what the column holds, one line
    TColumnGroup Group;
    /// For a column of the temperatures' group, which must have one: how a result at any F
    /// gives it. Each such column gets its envelope, two columns named after it with "_lowest"
    /// and "_highest".
    TTemperatureOf Temperature = nullptr;
    TResultKind Kind = TResultKind::Number;
};

/// The columns of the computation; the envelope's columns follow them. A new column goes into
/// this list (and this count); a new temperature goes into the temperatures' group with its
/// Temperature and counts in TemperatureColumnCount too, and its envelope follows by itself.
inline constexpr int ComputedColumnCount = 77;
inline constexpr int TemperatureColumnCount = 22;
/// Where the envelope's columns begin: for the i-th temperature column of the list, its lowest
/// at EnvelopeColumns + 2i and its highest after it.
inline constexpr int EnvelopeColumns = ComputedColumnCount;
inline constexpr int ResultColumnCount = ComputedColumnCount + 2 * TemperatureColumnCount;

/// The columns by their place in a row, from 0.
extern const std::array<TResultColumn, ResultColumnCount> ResultColumns;

/// The Temperature of each temperature column in their order: what a run computes the envelope
/// of (ComputeFerricIronEnvelope), so that record.Envelope[i] fills envelope column pair i.
extern const std::array<TTemperatureOf, TemperatureColumnCount> ResultTemperatures;

/// The place of the column named `name`, or -1.
int ResultColumnNamed(std::string_view name);

/// The place among ResultTemperatures of the temperature column `column`, or -1 for a column
/// of another group.
int TemperatureIndexOf(int column);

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

/// The barometer whose values the column holds (an envelope's columns: its temperature's);
/// nothing for a column of no barometer.
std::optional<TBarometer> BarometerOfColumn(int column);

/// The columns that a table of a run that chose `chosen` writes, in their order: every column but
/// those of the barometers not chosen.
std::vector<int> WrittenColumns(const TBarometerSet& chosen);

/// Every column, in its order.
const std::vector<int>& AllResultColumns();

} // namespace zelk

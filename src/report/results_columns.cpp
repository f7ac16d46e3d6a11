/*
 * Holds the table of result columns and answers questions about a column from its place in it.
 * ComputedColumns is written by hand; at compile time two envelope columns, lowest and highest,
 * are derived from each entry of the temperatures' group and appended, and the functions of those
 * same entries are gathered into ResultTemperatures. The lookups then work on indices: the i-th
 * temperature entry owns the pair at EnvelopeColumns + 2i, so its envelope belongs to the same
 * barometer. The index constants of the header must agree with the order of the entries, since
 * barometers are found by arithmetic on them.
 */
#include "report/results_columns.h"

#include <algorithm>

namespace zelk {

namespace {

// A range exists when the estimate ran and its limits agree (Flow <= Fup); an arithmetic fault
// at a limit leaves that limit's cells empty.
constexpr std::array<TResultColumn, ComputedColumnCount> ComputedColumns = {{
    {"title", "", "the analysis's title line, its bytes as read", TColumnGroup::Title, nullptr,
     TResultKind::Text},
    {"SiO2_wt", "wt%", "SiO2 as in the report's wt % line", TColumnGroup::Oxides},
    {"TiO2_wt", "wt%", "TiO2 as in the report's wt % line", TColumnGroup::Oxides},
    {"Al2O3_wt", "wt%", "Al2O3 as in the report's wt % line", TColumnGroup::Oxides},
    {"Cr2O3_wt", "wt%", "Cr2O3 as in the report's wt % line", TColumnGroup::Oxides},
    {"Fe2O3_wt", "wt%",
     "Fe2O3 as in the report's wt % line: after the ferric-iron split when the estimate ran",
     TColumnGroup::Oxides},
    {"FeO_wt", "wt%",
     "FeO as in the report's wt % line: after the ferric-iron split when the estimate ran",
     TColumnGroup::Oxides},
    {"MnO_wt", "wt%", "MnO as in the report's wt % line", TColumnGroup::Oxides},
    {"MgO_wt", "wt%", "MgO as in the report's wt % line", TColumnGroup::Oxides},
    {"CaO_wt", "wt%", "CaO as in the report's wt % line", TColumnGroup::Oxides},
    {"Na2O_wt", "wt%", "Na2O as in the report's wt % line", TColumnGroup::Oxides},
    {"K2O_wt", "wt%", "K2O as in the report's wt % line", TColumnGroup::Oxides},
    {"Si_apfu", "apfu", "Si cations per 23 oxygens, as in the report's cats line",
     TColumnGroup::Cations},
    {"Ti_apfu", "apfu", "Ti cations per 23 oxygens, as in the report's cats line",
     TColumnGroup::Cations},
    {"Al_apfu", "apfu", "Al cations per 23 oxygens, as in the report's cats line",
     TColumnGroup::Cations},
    {"Cr_apfu", "apfu", "Cr cations per 23 oxygens, as in the report's cats line",
     TColumnGroup::Cations},
    {"Fe3_apfu", "apfu", "Fe3+ cations per 23 oxygens, as in the report's cats line",
     TColumnGroup::Cations},
    {"Fe2_apfu", "apfu", "Fe2+ cations per 23 oxygens, as in the report's cats line",
     TColumnGroup::Cations},
    {"Mn_apfu", "apfu", "Mn cations per 23 oxygens, as in the report's cats line",
     TColumnGroup::Cations},
    {"Mg_apfu", "apfu", "Mg cations per 23 oxygens, as in the report's cats line",
     TColumnGroup::Cations},
    {"Ca_apfu", "apfu", "Ca cations per 23 oxygens, as in the report's cats line",
     TColumnGroup::Cations},
    {"Na_apfu", "apfu", "Na cations per 23 oxygens, as in the report's cats line",
     TColumnGroup::Cations},
    {"K_apfu", "apfu", "K cations per 23 oxygens, as in the report's cats line",
     TColumnGroup::Cations},
    {"XAb", "", "X(ab) of the coexisting plagioclase, as read", TColumnGroup::Plagioclase},
    {"warnings", "", "the report's warnings, separated by one blank; empty when there are none",
     TColumnGroup::Checks, nullptr, TResultKind::Text},
    {"edtr_valid", "", "true when the edenite-tremolite thermometer is not flagged",
     TColumnGroup::Checks, nullptr, TResultKind::Flag},
    {"edri_valid", "", "true when the edenite-richterite thermometer is not flagged",
     TColumnGroup::Checks, nullptr, TResultKind::Flag},
    {"T_edtr_0kbar_C", "°C", "edenite-tremolite temperature at 0 kbar; empty when flagged",
     TColumnGroup::Temperatures, EdTrTemperature<1>},
    {"T_edtr_5kbar_C", "°C", "edenite-tremolite temperature at 5 kbar; empty when flagged",
     TColumnGroup::Temperatures, EdTrTemperature<2>},
    {"T_edtr_10kbar_C", "°C", "edenite-tremolite temperature at 10 kbar; empty when flagged",
     TColumnGroup::Temperatures, EdTrTemperature<3>},
    {"T_edtr_15kbar_C", "°C", "edenite-tremolite temperature at 15 kbar; empty when flagged",
     TColumnGroup::Temperatures, EdTrTemperature<4>},
    {"T_edri_0kbar_C", "°C", "edenite-richterite temperature at 0 kbar; empty when flagged",
     TColumnGroup::Temperatures, EdRiTemperature<1>},
    {"T_edri_5kbar_C", "°C", "edenite-richterite temperature at 5 kbar; empty when flagged",
     TColumnGroup::Temperatures, EdRiTemperature<2>},
    {"T_edri_10kbar_C", "°C", "edenite-richterite temperature at 10 kbar; empty when flagged",
     TColumnGroup::Temperatures, EdRiTemperature<3>},
    {"T_edri_15kbar_C", "°C", "edenite-richterite temperature at 15 kbar; empty when flagged",
     TColumnGroup::Temperatures, EdRiTemperature<4>},
    {"F", "", "the normalisation factor the ferric-iron estimate chose; empty when none ran",
     TColumnGroup::FerricIronLimits},
    {"Fe3_min_apfu", "apfu", "Fe3+ per 23 oxygens at F = Fup: the least the upper limits allow",
     TColumnGroup::FerricIronLimits},
    {"Fe3_max_apfu", "apfu", "Fe3+ per 23 oxygens at F = Flow: the most the lower limits allow",
     TColumnGroup::FerricIronLimits},
    {"T_edtr_0kbar_C_Fe3min", "°C", "edenite-tremolite temperature at 0 kbar at F = Fup (Fe3min)",
     TColumnGroup::FerricIronLimits},
    {"T_edtr_5kbar_C_Fe3min", "°C", "edenite-tremolite temperature at 5 kbar at F = Fup (Fe3min)",
     TColumnGroup::FerricIronLimits},
    {"T_edtr_10kbar_C_Fe3min", "°C", "edenite-tremolite temperature at 10 kbar at F = Fup (Fe3min)",
     TColumnGroup::FerricIronLimits},
    {"T_edtr_15kbar_C_Fe3min", "°C", "edenite-tremolite temperature at 15 kbar at F = Fup (Fe3min)",
     TColumnGroup::FerricIronLimits},
    {"T_edri_0kbar_C_Fe3min", "°C", "edenite-richterite temperature at 0 kbar at F = Fup (Fe3min)",
     TColumnGroup::FerricIronLimits},
    {"T_edri_5kbar_C_Fe3min", "°C", "edenite-richterite temperature at 5 kbar at F = Fup (Fe3min)",
     TColumnGroup::FerricIronLimits},
    {"T_edri_10kbar_C_Fe3min", "°C",
     "edenite-richterite temperature at 10 kbar at F = Fup (Fe3min)",
     TColumnGroup::FerricIronLimits},
    {"T_edri_15kbar_C_Fe3min", "°C",
     "edenite-richterite temperature at 15 kbar at F = Fup (Fe3min)",
     TColumnGroup::FerricIronLimits},
    {"T_edtr_0kbar_C_Fe3max", "°C", "edenite-tremolite temperature at 0 kbar at F = Flow (Fe3max)",
     TColumnGroup::FerricIronLimits},
    {"T_edtr_5kbar_C_Fe3max", "°C", "edenite-tremolite temperature at 5 kbar at F = Flow (Fe3max)",
     TColumnGroup::FerricIronLimits},
    {"T_edtr_10kbar_C_Fe3max", "°C",
     "edenite-tremolite temperature at 10 kbar at F = Flow (Fe3max)",
     TColumnGroup::FerricIronLimits},
    {"T_edtr_15kbar_C_Fe3max", "°C",
     "edenite-tremolite temperature at 15 kbar at F = Flow (Fe3max)",
     TColumnGroup::FerricIronLimits},
    {"T_edri_0kbar_C_Fe3max", "°C", "edenite-richterite temperature at 0 kbar at F = Flow (Fe3max)",
     TColumnGroup::FerricIronLimits},
    {"T_edri_5kbar_C_Fe3max", "°C", "edenite-richterite temperature at 5 kbar at F = Flow (Fe3max)",
     TColumnGroup::FerricIronLimits},
    {"T_edri_10kbar_C_Fe3max", "°C",
     "edenite-richterite temperature at 10 kbar at F = Flow (Fe3max)",
     TColumnGroup::FerricIronLimits},
    {"T_edri_15kbar_C_Fe3max", "°C",
     "edenite-richterite temperature at 15 kbar at F = Flow (Fe3max)",
     TColumnGroup::FerricIronLimits},
    {"P_kbar", "kbar",
     "the pressure the analysis was computed at: its row's pressure column, else zelk-run "
     "--pressure; empty when none is given",
     TColumnGroup::Pressures},
    {"T_edtr_P_C", "°C", "edenite-tremolite temperature at P_kbar; empty when flagged or no P",
     TColumnGroup::Temperatures, EdTrTemperatureAtP},
    {"T_edri_P_C", "°C", "edenite-richterite temperature at P_kbar; empty when flagged or no P",
     TColumnGroup::Temperatures, EdRiTemperatureAtP},
    {"pt_warnings", "",
     "the chosen barometers' warnings, separated by \"; \"; empty when there are none",
     TColumnGroup::Pressures, nullptr, TResultKind::Text},
    {"P_HZ86_kbar", "kbar", "HZ86 pressure, -3.92 + 5.03 Al (±3 kbar)", TColumnGroup::Pressures},
    {"T_HZ86_edtr_C", "°C", "edenite-tremolite temperature at P_HZ86_kbar; empty when flagged",
     TColumnGroup::Temperatures, BarometerTemperature<TBarometer::HZ86, false>},
    {"T_HZ86_edri_C", "°C", "edenite-richterite temperature at P_HZ86_kbar; empty when flagged",
     TColumnGroup::Temperatures, BarometerTemperature<TBarometer::HZ86, true>},
    {"P_H87_kbar", "kbar", "H87 pressure, -4.76 + 5.64 Al (±1 kbar)", TColumnGroup::Pressures},
    {"T_H87_edtr_C", "°C", "edenite-tremolite temperature at P_H87_kbar; empty when flagged",
     TColumnGroup::Temperatures, BarometerTemperature<TBarometer::H87, false>},
    {"T_H87_edri_C", "°C", "edenite-richterite temperature at P_H87_kbar; empty when flagged",
     TColumnGroup::Temperatures, BarometerTemperature<TBarometer::H87, true>},
    {"P_JR89_kbar", "kbar", "JR89 pressure, -3.46 + 4.23 Al (±0.5 kbar)", TColumnGroup::Pressures},
    {"T_JR89_edtr_C", "°C", "edenite-tremolite temperature at P_JR89_kbar; empty when flagged",
     TColumnGroup::Temperatures, BarometerTemperature<TBarometer::JR89, false>},
    {"T_JR89_edri_C", "°C", "edenite-richterite temperature at P_JR89_kbar; empty when flagged",
     TColumnGroup::Temperatures, BarometerTemperature<TBarometer::JR89, true>},
    {"P_S92_kbar", "kbar", "S92 pressure, -3.01 + 4.76 Al (±0.6 kbar)", TColumnGroup::Pressures},
    {"T_S92_edtr_C", "°C", "edenite-tremolite temperature at P_S92_kbar; empty when flagged",
     TColumnGroup::Temperatures, BarometerTemperature<TBarometer::S92, false>},
    {"T_S92_edri_C", "°C", "edenite-richterite temperature at P_S92_kbar; empty when flagged",
     TColumnGroup::Temperatures, BarometerTemperature<TBarometer::S92, true>},
    {"P_M16_kbar", "kbar", "M16 pressure, 0.5 + 0.331 Al + 0.995 Al² (±16 % of P)",
     TColumnGroup::Pressures},
    {"T_M16_edtr_C", "°C", "edenite-tremolite temperature at P_M16_kbar; empty when flagged",
     TColumnGroup::Temperatures, BarometerTemperature<TBarometer::M16, false>},
    {"T_M16_edri_C", "°C", "edenite-richterite temperature at P_M16_kbar; empty when flagged",
     TColumnGroup::Temperatures, BarometerTemperature<TBarometer::M16, true>},
    {"P_AS95_edtr_kbar", "kbar",
     "AS95 pressure solved with edenite-tremolite (±0.6 kbar); empty when flagged or no real "
     "root",
     TColumnGroup::Pressures},
    {"T_AS95_edtr_C", "°C", "edenite-tremolite temperature at P_AS95_edtr_kbar",
     TColumnGroup::Temperatures, BarometerTemperature<TBarometer::AS95, false>},
    {"P_AS95_edri_kbar", "kbar",
     "AS95 pressure solved with edenite-richterite (±0.6 kbar); empty when flagged or no real "
     "root",
     TColumnGroup::Pressures},
    {"T_AS95_edri_C", "°C", "edenite-richterite temperature at P_AS95_edri_kbar",
     TColumnGroup::Temperatures, BarometerTemperature<TBarometer::AS95, true>},
}};

// Counts by group, not by name, so the temperatures at the two limits of F, which stand in the
// FerricIronLimits group, are left out. The list gives 8 at the fixed pressures, 2 at P_kbar, 10
// for the five barometers free of temperature and 2 for AS95: 22.
constexpr int CountTemperatures() {
    return int(
        std::count_if(ComputedColumns.begin(), ComputedColumns.end(), [](const TResultColumn& c) {
            return c.Group == TColumnGroup::Temperatures;
        }));
}
// The count sizes the envelope texts, the envelope columns and ResultTemperatures, each filled by
// a walk over the group. A count too small would send those walks past the end of their arrays;
// one too large would leave nameless columns at the end of the row.
static_assert(CountTemperatures() == TemperatureColumnCount,
              "TemperatureColumnCount counts the columns of the temperatures' group");

// The envelope's names and descriptions are made from their temperature's name, once, when the
// program is compiled, and kept here.
template <std::size_t N> struct TFixedText {
    char Bytes[N]{};
    std::size_t Size = 0;

    // A text too long for N stops the build, because the appends run in a constant expression,
    // where a write past the array is an error. The longest name, "T_edtr_15kbar_C_highest", takes
    // 23 of its 64 bytes and the longest description 112 of its 192.
    constexpr TFixedText& operator+=(std::string_view text) {
        for (char c : text)
            Bytes[Size++] = c;
        return *this;
    }
    constexpr std::string_view View() const { return {Bytes, Size}; }
};

struct TEnvelopeTexts {
    TFixedText<64> Name;
    TFixedText<192> Description;
};

// Walks the temperatures in list order and writes two texts for each, so entries 2i and 2i + 1
// belong to the i-th temperature, counted from 0. T_edtr_5kbar_C is number 1 and gives entry 2,
// "T_edtr_5kbar_C_lowest", and entry 3, "T_edtr_5kbar_C_highest".
constexpr std::array<TEnvelopeTexts, 2 * TemperatureColumnCount> MakeEnvelopeTexts() {
    std::array<TEnvelopeTexts, 2 * TemperatureColumnCount> texts{};
    std::size_t i = 0;
    for (const TResultColumn& column : ComputedColumns) {
        if (column.Group != TColumnGroup::Temperatures)
            continue;
        // Lowest comes before highest because FillEnvelope puts the numbers into a row's cells in
        // this order; swapping the words here would mislabel them.
        for (const std::string_view end :
             {std::string_view("lowest"), std::string_view("highest")}) {
            TEnvelopeTexts& t = texts[i++];
            t.Name += column.Name;
            t.Name += "_";
            t.Name += end;
            t.Description += "the ";
            t.Description += end;
            t.Description += " ";
            t.Description += column.Name;
            t.Description += " over every F from Flow to Fup at which its thermometer is valid; "
                             "empty where none is";
        }
    }
    return texts;
}

// The columns' Name and Description are views into these bytes, so this is a constant at namespace
// scope and not a local of MakeColumns, whose end would leave the views dangling.
constexpr std::array<TEnvelopeTexts, 2 * TemperatureColumnCount> EnvelopeTexts =
    MakeEnvelopeTexts();

// The 77 computed columns go first, unchanged, and the 44 envelope columns fill places 77 to 120.
// T_edtr_P_C, temperature number 8, gets its pair at 77 + 16 = 93 and 94. A pair takes its
// temperature's unit but another group, so that the searches by group do not count it as a
// temperature.
constexpr std::array<TResultColumn, ResultColumnCount> MakeColumns() {
    std::array<TResultColumn, ResultColumnCount> columns{};
    std::copy(ComputedColumns.begin(), ComputedColumns.end(), columns.begin());
    std::size_t i = 0;
    for (const TResultColumn& column : ComputedColumns)
        if (column.Group == TColumnGroup::Temperatures)
            for (int end = 0; end < 2; ++end, ++i)
                columns[std::size_t(EnvelopeColumns) + i] = {
                    EnvelopeTexts[i].Name.View(), column.Unit, EnvelopeTexts[i].Description.View(),
                    TColumnGroup::FerricIronRange};
    return columns;
}

// Position i here is what TemperatureIndexOf returns for the i-th temperature column and what
// selects envelope pair i, so the three must keep to the list's order. Column 55, T_edtr_P_C,
// lands at 8 with EdTrTemperatureAtP.
constexpr std::array<TTemperatureOf, TemperatureColumnCount> MakeTemperatures() {
    std::array<TTemperatureOf, TemperatureColumnCount> temperatures{};
    std::size_t i = 0;
    for (const TResultColumn& column : ComputedColumns)
        if (column.Group == TColumnGroup::Temperatures)
            temperatures[i++] = column.Temperature;
    return temperatures;
}

} // namespace

// constinit makes the compiler refuse a run-time initialiser, so both tables are ready before any
// dynamic initialisation and can be read from the initialisers of other source files.
constinit const std::array<TResultColumn, ResultColumnCount> ResultColumns = MakeColumns();
constinit const std::array<TTemperatureOf, TemperatureColumnCount> ResultTemperatures =
    MakeTemperatures();

// The switch has no default, which lets a compiler warn when a group is added without a name; the
// empty string after it answers a value outside the enumeration. The returned views are of
// literals and stay valid for the whole run.
std::string_view ColumnGroupName(TColumnGroup group) {
    switch (group) {
    case TColumnGroup::Title:
        return "Title";
    case TColumnGroup::Oxides:
        return "Oxides (wt%)";
    case TColumnGroup::Cations:
        return "Cations (apfu)";
    case TColumnGroup::Plagioclase:
        return "Plagioclase";
    case TColumnGroup::Checks:
        return "Warnings and validity";
    case TColumnGroup::Temperatures:
        return "Temperatures";
    case TColumnGroup::FerricIronLimits:
        return "Ferric-iron limits";
    case TColumnGroup::FerricIronRange:
        return "Ferric-iron range";
    case TColumnGroup::Pressures:
        return "Pressures";
    case TColumnGroup::OtherInput:
        return "The table's other columns";
    case TColumnGroup::Draws:
        return "Draws of the analytical errors";
    }
    return "";
}

// A linear search with an exact, case-sensitive comparison over all 121 columns, envelope names
// included: "F" gives 35, "f" gives -1 and "T_edtr_0kbar_C_lowest" gives 77.
int ResultColumnNamed(std::string_view name) {
    const auto found = std::find_if(ResultColumns.begin(), ResultColumns.end(),
                                    [name](const TResultColumn& c) { return c.Name == name; });
    return found == ResultColumns.end() ? -1 : int(found - ResultColumns.begin());
}

// The place is the number of temperature columns before this one. Column 27 has none and gives 0,
// column 34 gives 7, and column 59, T_HZ86_edtr_C, has the 8 at fixed pressures and the 2 at
// P_kbar before it and gives 10. An envelope column gives -1, not its temperature's place.
int TemperatureIndexOf(int column) {
    if (column < 0 || column >= ComputedColumnCount ||
        ResultColumns[std::size_t(column)].Group != TColumnGroup::Temperatures)
        return -1;
    return int(std::count_if(
        ResultColumns.begin(), ResultColumns.begin() + column,
        [](const TResultColumn& c) { return c.Group == TColumnGroup::Temperatures; }));
}

// Works by index ranges: 58 to 72 are five barometers of three columns, 73 to 76 are AS95, and 77
// to 120 are envelopes. An index outside these, negative or past the end included, gives nothing,
// and so do the columns of the given pressure, 54 to 57.
std::optional<TBarometer> BarometerOfColumn(int column) {
    // An envelope's columns are its temperature's.
    if (column >= EnvelopeColumns && column < ResultColumnCount) {
        // Both columns of a pair halve to the same temperature number: 97 gives 20 / 2 = 10 and 98
        // gives 21 / 2 = 10.
        int i = (column - EnvelopeColumns) / 2;
        // Counts down through the temperature columns until number i is reached. The group is
        // tested first, so i drops at temperature columns only; number 10 is found at column 59.
        // The call made there is for a computed column, below EnvelopeColumns, so it does not
        // recurse again.
        for (int c = 0; c < ComputedColumnCount; ++c)
            if (ResultColumns[std::size_t(c)].Group == TColumnGroup::Temperatures && i-- == 0)
                return BarometerOfColumn(c);
        return std::nullopt;
    }
    if (column >= AS95Columns && column < AS95Columns + 4)
        return TBarometer::AS95;
    // Three columns go to each barometer, a pressure and two temperatures, so the quotient is the
    // place in Barometers: column 64, P_JR89_kbar, gives 6 / 3 = 2. The order of the list and of
    // Barometers must match.
    if (column >= BarometerColumns && column < AS95Columns)
        return Barometers[(column - BarometerColumns) / 3];
    return std::nullopt;
}

// Asks for every column, envelopes included, which barometer it belongs to, and drops it when that
// one is not chosen. With none chosen 78 columns remain: the 58 before BarometerColumns and the 20
// envelope columns of the ten temperatures there. A barometer free of temperature adds 7, three of
// its own and four envelope columns; AS95 adds 8.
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
    // The local static is built at the first call, with every barometer of the set on, and is
    // initialised once even when threads meet there; later calls return the same vector.
    static const std::vector<int> all = WrittenColumns(TBarometerSet().set());
    return all;
}

} // namespace zelk

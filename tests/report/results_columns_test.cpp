// The one list of the results table's columns: in the order the tables have, and the same in
// docs/results-table.md, so the documentation cannot drift from the files.
#include "report/results_columns.h"
#include "report/uncertainty_columns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Pins the index constants of the results table to the column list they index. The first test ties
// the constants to column names in both directions, and the later ones use the same constants as
// offsets to check the envelope pairs, the groups and the barometer of a column. WrittenColumns is
// checked for which columns a set of chosen barometers leaves in. The last test reads the Markdown
// table back through DocumentedColumns and compares it with TableColumns(true) position by
// position, so a column added, moved or reworded must change in both places.
TEST(ResultColumns, GroupsBeginWhereTheirNamesSay) {
    // Offsets inside a block check its layout as well as its start. A barometer has three columns,
    // the pressure and then the ed-tr and ed-ri temperatures, so BarometerColumns + 3 * 2 + 1 is
    // the ed-tr temperature of the barometer with index 2, JR89.
    struct {
        int column;
        const char* name;
    } const rows[] = {
        {TitleColumn, "title"},
        {WtPctColumns, "SiO2_wt"},
        {WtPctColumns + 10, "K2O_wt"},
        {CatsColumns, "Si_apfu"},
        {CatsColumns + 4, "Fe3_apfu"},
        {CatsColumns + 10, "K_apfu"},
        {XAbColumn, "XAb"},
        {WarningsColumn, "warnings"},
        {EdTrValidColumn, "edtr_valid"},
        {EdRiValidColumn, "edri_valid"},
        {TemperatureColumns, "T_edtr_0kbar_C"},
        {TemperatureColumns + 4, "T_edri_0kbar_C"},
        {FColumn, "F"},
        {Fe3MinColumn, "Fe3_min_apfu"},
        {Fe3MaxColumn, "Fe3_max_apfu"},
        {TemperatureColumnsAtFe3Min, "T_edtr_0kbar_C_Fe3min"},
        {TemperatureColumnsAtFe3Min + 7, "T_edri_15kbar_C_Fe3min"},
        {TemperatureColumnsAtFe3Max, "T_edtr_0kbar_C_Fe3max"},
        {TemperatureColumnsAtFe3Max + 7, "T_edri_15kbar_C_Fe3max"},
        {PressureColumn, "P_kbar"},
        {TemperatureColumnsAtP, "T_edtr_P_C"},
        {TemperatureColumnsAtP + 1, "T_edri_P_C"},
        {PTWarningsColumn, "pt_warnings"},
        {BarometerColumns, "P_HZ86_kbar"},
        {BarometerColumns + 3 * 2 + 1, "T_JR89_edtr_C"},
        {BarometerColumns + 3 * 4 + 2, "T_M16_edri_C"},
        {AS95Columns, "P_AS95_edtr_kbar"},
        {ComputedColumnCount - 1, "T_AS95_edri_C"},
        {EnvelopeColumns, "T_edtr_0kbar_C_lowest"},
        {EnvelopeColumns + 1, "T_edtr_0kbar_C_highest"},
        {ResultColumnCount - 1, "T_AS95_edri_C_highest"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ResultColumns[row.column].Name, row.name);
        EXPECT_EQ(ResultColumnNamed(row.name), row.column);
    }
    // The lookup takes whole names only: this one lacks the "_C" of a real column and gives -1.
    EXPECT_EQ(ResultColumnNamed("T_edtr_0kbar"), -1);
}

// Every column of the temperatures' group says how a result gives it and has its envelope: two
// columns named after it, in the ferric-iron range's group, that say what they hold, and whose
// temperature is the run's (ResultTemperatures) at the same place.
TEST(ResultColumns, EveryTemperatureHasItsEnvelope) {
    // Counts the temperature columns met so far and is also the index expected next, so
    // TemperatureIndexOf must number them 0, 1, 2 in table order, whatever columns of other groups
    // lie between.
    int temperatures = 0;
    for (int c = 0; c < ComputedColumnCount; ++c) {
        const TResultColumn& column = ResultColumns[c];
        SCOPED_TRACE(column.Name);
        if (column.Group != TColumnGroup::Temperatures) {
            EXPECT_EQ(column.Temperature, nullptr);
            EXPECT_EQ(TemperatureIndexOf(c), -1);
            continue;
        }
        ASSERT_NE(column.Temperature, nullptr);
        const int i = TemperatureIndexOf(c);
        // An ASSERT, because i indexes two tables below and a -1 would read before their start.
        // The macro evaluates its arguments once, so the increment inside it is sound.
        ASSERT_EQ(i, temperatures++);
        EXPECT_EQ(ResultTemperatures[std::size_t(i)], column.Temperature);
        const std::string name(column.Name);
        // The envelope is laid out in pairs: temperature 0 has EnvelopeColumns + 0 and + 1,
        // temperature 1 has + 2 and + 3.
        const TResultColumn& lowest = ResultColumns[EnvelopeColumns + 2 * i];
        const TResultColumn& highest = ResultColumns[EnvelopeColumns + 2 * i + 1];
        EXPECT_EQ(lowest.Name, name + "_lowest");
        EXPECT_EQ(highest.Name, name + "_highest");
        for (const TResultColumn* end : {&lowest, &highest}) {
            EXPECT_EQ(end->Unit, column.Unit);
            EXPECT_EQ(end->Group, TColumnGroup::FerricIronRange);
            EXPECT_NE(end->Description.find(name), std::string_view::npos);
            EXPECT_EQ(end->Temperature, nullptr);
        }
    }
    EXPECT_EQ(temperatures, TemperatureColumnCount);
    // Ed-tr fills the first four places and ed-ri the next four, while the template arguments
    // count from 1: place 7 is 4 + (4 - 1), so ed-ri at the fourth pressure.
    EXPECT_EQ(ResultColumns[TemperatureColumns].Temperature, &EdTrTemperature<1>);
    EXPECT_EQ(ResultColumns[TemperatureColumns + 7].Temperature, &EdRiTemperature<4>);
}

// The groups the window shows and hides: each column in one, and each group's columns
// together, so that a group's header reads as one block.
TEST(ResultColumns, GroupsHoldTheirColumns) {
    // The rows include the last columns of several blocks, where a wrong boundary would show. The
    // temperatures at the Fe3 limits belong to FerricIronLimits and not to Temperatures, so they
    // have no envelope of their own.
    struct {
        int column;
        TColumnGroup group;
    } const rows[] = {
        {TitleColumn, TColumnGroup::Title},
        {WtPctColumns + 10, TColumnGroup::Oxides},
        {CatsColumns + 4, TColumnGroup::Cations},
        {XAbColumn, TColumnGroup::Plagioclase},
        {WarningsColumn, TColumnGroup::Checks},
        {EdRiValidColumn, TColumnGroup::Checks},
        {TemperatureColumns + 3, TColumnGroup::Temperatures},
        {FColumn, TColumnGroup::FerricIronLimits},
        {Fe3MaxColumn, TColumnGroup::FerricIronLimits},
        {TemperatureColumnsAtFe3Max + 7, TColumnGroup::FerricIronLimits},
        {EnvelopeColumns, TColumnGroup::FerricIronRange},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ResultColumns[row.column].Group, row.group) << ResultColumns[row.column].Name;
    // The cast needs the enumerators to run from 0 to ColumnGroupCount - 1 without a gap.
    for (int g = 0; g < ColumnGroupCount; ++g)
        EXPECT_FALSE(ColumnGroupName(TColumnGroup(g)).empty());
    EXPECT_EQ(ColumnGroupName(TColumnGroup::FerricIronRange), "Ferric-iron range");
}

TEST(ResultColumns, ATableWritesTheColumnsOfTheChosenBarometersAlone) {
    // The warnings column is shared by the barometers and belongs to none, which is why it is
    // still written when none is chosen.
    EXPECT_EQ(BarometerOfColumn(PTWarningsColumn), std::nullopt);
    EXPECT_EQ(BarometerOfColumn(BarometerColumns), TBarometer::HZ86);
    EXPECT_EQ(BarometerOfColumn(BarometerColumns + 3 * 4 + 2), TBarometer::M16);
    EXPECT_EQ(BarometerOfColumn(AS95Columns), TBarometer::AS95);
    // An envelope column belongs to the barometer of the temperature it bounds, so it comes and
    // goes with that barometer.
    EXPECT_EQ(BarometerOfColumn(ResultColumnCount - 1), TBarometer::AS95);
    // Joins the names of the written columns from the warnings to the last computed one, leaving
    // out the envelope columns to keep the expected texts short.
    auto names = [](const TBarometerSet& chosen) {
        std::string shown;
        for (const int column : WrittenColumns(chosen))
            if (column >= PTWarningsColumn && column < ComputedColumnCount)
                shown += std::string(shown.empty() ? "" : " ") +
                         std::string(ResultColumns[std::size_t(column)].Name);
        return shown;
    };
    // AS95 gives a pressure for each thermometer and so four columns; H87 below has one pressure
    // and two temperatures.
    EXPECT_EQ(names(TBarometerSet().set(BarometerIndex(TBarometer::AS95))),
              "pt_warnings P_AS95_edtr_kbar T_AS95_edtr_C P_AS95_edri_kbar T_AS95_edri_C");
    EXPECT_EQ(names(TBarometerSet().set(BarometerIndex(TBarometer::H87))),
              "pt_warnings P_H87_kbar T_H87_edtr_C T_H87_edri_C");
    EXPECT_EQ(names(TBarometerSet()), "pt_warnings");
    // set() without arguments chooses every barometer, and then no column may be left out.
    EXPECT_EQ(WrittenColumns(TBarometerSet().set()).size(), std::size_t(ResultColumnCount));
    EXPECT_EQ(WrittenColumns(TBarometerSet())[std::size_t(PTWarningsColumn)], PTWarningsColumn);
}

// The rows of the column table in the document: "| 3 | `TiO2_wt` | wt% | ... |".
std::vector<std::vector<std::string>> DocumentedColumns() {
    // A file that cannot be opened yields no rows, which the size check in the test below reports.
    std::ifstream in(ZELK_SOURCE_DIR "/docs/results-table.md");
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        // Keeps only rows whose first cell starts with a digit, which drops the heading and the
        // rule under it. The length is tested first so that line[2] exists.
        if (line.size() < 3 || line[0] != '|' || line[2] < '0' || line[2] > '9')
            continue;
        std::vector<std::string> cells;
        // Each pass starts at the space after a bar. For "| 3 | `TiO2_wt` |" the first pass has at
        // = 1 and end = 3 and cuts one character at 2, "3"; the next starts at 5. An empty cell
        // needs two spaces between its bars: end is then at + 1 and the length 0.
        for (std::size_t at = 1, end; (end = line.find(" |", at)) != std::string::npos;
             at = end + 2)
            cells.push_back(line.substr(at + 1, end - at - 1));
        rows.push_back(cells);
    }
    return rows;
}

TEST(ResultColumns, TheDocumentListsEveryColumnWithItsUnit) {
    // The draws' columns too, after the others.
    const auto rows = DocumentedColumns();
    const std::span<const TResultColumn> columns = TableColumns(true);
    // Both size checks are ASSERTs because the comparisons after them index the rows and their
    // cells.
    ASSERT_EQ(rows.size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(columns[i].Name);
        ASSERT_EQ(rows[i].size(), 4u);
        // The document numbers the columns from 1, the code from 0.
        EXPECT_EQ(rows[i][0], std::to_string(i + 1));
        EXPECT_EQ(rows[i][1], "`" + std::string(columns[i].Name) + "`");
        EXPECT_EQ(rows[i][2], columns[i].Unit);
        EXPECT_EQ(rows[i][3], columns[i].Description);
    }
}

} // namespace
} // namespace zelk

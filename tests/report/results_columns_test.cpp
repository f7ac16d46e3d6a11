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

TEST(ResultColumns, GroupsBeginWhereTheirNamesSay) {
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
        {ResultColumnCount - 1, "T_edri_15kbar_C_Fe3max"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ResultColumns[row.column].Name, row.name);
}

// The rows of the column table in the document: "| 3 | `TiO2_wt` | wt% | ... |".
std::vector<std::vector<std::string>> DocumentedColumns() {
    std::ifstream in(ZELK_SOURCE_DIR "/docs/results-table.md");
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 3 || line[0] != '|' || line[2] < '0' || line[2] > '9')
            continue;
        std::vector<std::string> cells;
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
    ASSERT_EQ(rows.size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(columns[i].Name);
        ASSERT_EQ(rows[i].size(), 4u);
        EXPECT_EQ(rows[i][0], std::to_string(i + 1));
        EXPECT_EQ(rows[i][1], "`" + std::string(columns[i].Name) + "`");
        EXPECT_EQ(rows[i][2], columns[i].Unit);
        EXPECT_EQ(rows[i][3], columns[i].Description);
    }
}

} // namespace
} // namespace zelk

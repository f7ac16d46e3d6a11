// A table held as columns of cells, read as rows numbered as its CSV's lines would be.
#include "tables/cell_rows.h"

#include <gtest/gtest.h>

namespace zelk {
namespace {

TEST(TCellRowReader, HeaderThenEachRowNumberedAsTheCsvsLines) {
    using K = TTableCell::TKind;
    TCellRowReader rows({"title", "SiO2 (wt%)"},
                        {{{K::Text, "a"}, {K::Text, ""}, {K::Text, "c"}},
                         {{K::Number, "41.07"}, {K::Text, ""}, {K::Boolean, "TRUE"}}});
    struct Want {
        long line;
        std::vector<TTableCell> cells;
    } const wanted[] = {
        {1, {{K::Text, "title"}, {K::Text, "SiO2 (wt%)"}}},
        {2, {{K::Text, "a"}, {K::Number, "41.07"}}},
        {3, {{K::Text, ""}, {K::Text, ""}}},
        {4, {{K::Text, "c"}, {K::Boolean, "TRUE"}}},
    };
    TTableRow row;
    row.Cells.resize(5); // a row that held more cells is filled whole
    for (const Want& want : wanted) {
        SCOPED_TRACE(want.line);
        ASSERT_TRUE(rows.NextRow(row));
        EXPECT_EQ(row.Line, want.line);
        EXPECT_EQ(row.SheetRow, want.line);
        // Stops the test on a wrong size, since the loop below indexes both lists.
        ASSERT_EQ(row.Cells.size(), want.cells.size());
        for (std::size_t c = 0; c < want.cells.size(); ++c) {
            EXPECT_EQ(row.Cells[c].Kind, want.cells[c].Kind);
            EXPECT_EQ(row.Cells[c].Text, want.cells[c].Text);
        }
    }
    EXPECT_FALSE(rows.NextRow(row));
    // Asked again, a reader at its end stays there.
    EXPECT_FALSE(rows.NextRow(row));
}

TEST(TCellRowReader, NoColumnsGiveTheHeaderAlone) {
    TCellRowReader rows({}, {});
    TTableRow row;
    ASSERT_TRUE(rows.NextRow(row));
    EXPECT_TRUE(row.Cells.empty());
    EXPECT_FALSE(rows.NextRow(row));
}

} // namespace
} // namespace zelk

// The cells of a table: oxide wt%, X(ab) and titles, with the marks and the decimal comma.
#include "tables/table_cells.h"

#include <gtest/gtest.h>

#include "core/error_texts.h"
#include "support/raises.h"
#include "support/temp_dir.h"

namespace zelk::test {
namespace {

// Builds the kind of cell that CSV rows have. Cells of the other kinds are written out in the
// tests, as only workbooks give them.
TTableCell Text(const std::string& text) {
    return {TTableCell::TKind::Text, text};
}

// For an oxide, an empty cell, a mark for "not detected" in any case and a value below a limit all
// count as 0. "<0.01" is 0 too, not 0.01 or a part of it, though the limit must still be a number.
TEST(TableCells, OxideCellsByTheNumberRuleAndTheMarks) {
    struct Row {
        const char* name;
        const char* text;
        // Allows a comma as the decimal sign; a point is still accepted with it, as 41.07 under
        // true shows.
        bool decimalComma;
        double value;
    };
    const Row rows[] = {
        {"number", "41.07", false, 41.07},
        {"blanks around", " \t41.07 ", false, 41.07},
        {"the number rule's forms", "1.5E-2", false, 0.015},
        {"a lone point", ".", false, 0},
        {"decimal comma", "41,07", true, 41.07},
        {"decimal point with the semicolon", "41.07", true, 41.07},
        {"empty", "", false, 0},
        {"blanks", "  ", false, 0},
        {"bdl", "bdl", false, 0},
        {"BDL", "BDL", false, 0},
        {"b.d.l.", "b.d.l.", false, 0},
        {"n.d.", "n.d.", false, 0},
        {"nd", "ND", false, 0},
        {"dash", " - ", false, 0},
        {"below a limit", "<0.01", false, 0},
        {"below a limit with a blank", "< 0.01", false, 0},
        {"below a limit with a decimal comma", "<0,01", true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Compared without a tolerance: the parsed double must be the very one the compiler makes
        // of the same digits. A parser that is off by the last bit fails here.
        EXPECT_EQ(OxideCellValue(Text(row.text), row.decimalComma), row.value);
    }
    // The same double as the data file's reader gives for the same text.
    EXPECT_EQ(OxideCellValue(Text("47.062613920000004"), false), 47.062613920000004);
}

// X(ab) has no value that stands for "not measured", so the empty cell and the marks that give 0
// for an oxide are errors for it. Kinds other than text and number are refused for both, whatever
// their text looks like.
TEST(TableCells, CellsThatAreNoNumbers) {
    struct Row {
        const char* name;
        TTableCell cell;
        // Picks the function under test: OxideCellValue if true, XAbCellValue if false.
        bool oxide;
        bool decimalComma;
        const char* text;
    };
    // "1,234,5" is refused even with the decimal comma on, since only one comma can be the decimal
    // sign and none groups thousands. "<" needs a number after it, so neither nothing nor another
    // mark will do. 1e999 is well formed but beyond the range of a double, and so gets its own
    // text.
    const Row rows[] = {
        {"letter in a number", Text("4l.07"), true, false, InvalidNumericInputText},
        {"decimal comma without the semicolon", Text("41,07"), true, false,
         InvalidNumericInputText},
        {"two commas", Text("1,234,5"), true, true, InvalidNumericInputText},
        {"a word", Text("n.a."), true, false, InvalidNumericInputText},
        {"below nothing", Text("<"), true, false, InvalidNumericInputText},
        {"below a word", Text("<bdl"), true, false, InvalidNumericInputText},
        {"too large", Text("1e999"), true, false, OverflowText},
        {"X(ab) empty", Text(" "), false, false, InvalidNumericInputText},
        {"X(ab) below detection", Text("bdl"), false, false, InvalidNumericInputText},
        {"X(ab) dash", Text("-"), false, false, InvalidNumericInputText},
        {"a workbook's boolean",
         {TTableCell::TKind::Boolean, "TRUE"},
         true,
         false,
         InvalidNumericInputText},
        {"a workbook's error value",
         {TTableCell::TKind::Error, "#N/A"},
         false,
         false,
         InvalidNumericInputText},
        {"a workbook's boolean as X(ab)",
         {TTableCell::TKind::Boolean, "FALSE"},
         false,
         false,
         InvalidNumericInputText},
        {"a workbook's formula without a value",
         {TTableCell::TKind::NoCachedValue, "=B2*2"},
         true,
         false,
         FormulaWithoutValueText},
        {"a workbook's formula without a value as X(ab)",
         {TTableCell::TKind::NoCachedValue, "=0.37"},
         false,
         false,
         FormulaWithoutValueText},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Wrapped in a lambda so that the call happens inside the macro, where its error is
        // caught, and not before it.
        auto read = [&] {
            return row.oxide ? OxideCellValue(row.cell, row.decimalComma)
                             : XAbCellValue(row.cell, row.decimalComma);
        };
        auto raised = EXPECT_RAISES(ZelkError, read(), row.text);
        ASSERT_TRUE(raised);
        EXPECT_TRUE(raised->HasOffending);
        EXPECT_EQ(raised->Offending, row.cell.Text); // as written, before any rule
        // The cell functions are given a cell without its row, so they cannot tell a place and
        // leave the line at 0.
        EXPECT_EQ(raised->Line, 0);
    }
    // X(ab) does take blanks around the number and the decimal comma; only a missing value is
    // treated differently from an oxide.
    EXPECT_EQ(XAbCellValue(Text(" 0,37 "), true), 0.37);
}

// std::string's own constructor repeats a single char, but the UTF-8 letters below take two bytes
// each.
std::string Repeated(const std::string& s, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += s;
    return text;
}

// The title is cut to 70 bytes first and loses its leading blanks after that. Two blanks and 80
// x's thus give 68 x's, not 70; swapping the steps would change titles.
TEST(TableCells, TitlesKeepWhatATitleLineKeeps) {
    struct Row {
        const char* name;
        // A std::string and not a pointer, because one case holds a NUL with more text after it.
        std::string text;
        std::string title;
    };
    // "AB " and 33 two-byte letters are 69 bytes; the next letter would take bytes 70 and 71 and
    // is dropped whole. The 8-bit case is not valid UTF-8, as \xe9 is not followed by continuation
    // bytes, so it is cut plainly at byte 70 and keeps \xc3. The literal with \x1a is split
    // because the escape would otherwise take in the digits of 5264.
    const Row rows[] = {
        {"as it is", "amph 5264 \"rim\", A;B", "amph 5264 \"rim\", A;B"},
        {"leading blanks dropped, a tab and trailing blanks kept", "   \tamph ", "\tamph "},
        {"cut at 70", std::string(80, 'x'), std::string(70, 'x')},
        {"70 counted before the blanks go", "  " + std::string(80, 'x'), std::string(68, 'x')},
        {"ends at a carriage return", "amph\r\n5264", "amph"},
        {"ends at a line feed (Alt+Enter in a cell)", "amph 5264\nrim", "amph 5264"},
        {"ends at a NUL", std::string("am\0ph", 5), "am"},
        {"UTF-8 cut before a character that crosses 70", "AB " + Repeated("\xd0\xa0", 34),
         "AB " + Repeated("\xd0\xa0", 33)},
        {"8-bit text cut at 70", std::string(68, 'x') + "\xe9\xc3\xa9",
         std::string(68, 'x') + "\xe9\xc3"},
        {"ends at the end-of-data byte",
         "amph\x1a"
         "5264",
         "amph"},
        {"other bytes kept", "Müntener \x01\xff", "Müntener \x01\xff"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TitleOfCell(Text(row.text)), row.title);
    }
    // A workbook's cells as the spreadsheet shows them; a formula without a value shows none.
    EXPECT_EQ(TitleOfCell({TTableCell::TKind::Boolean, "TRUE"}), "TRUE");
    EXPECT_EQ(TitleOfCell({TTableCell::TKind::Error, "#N/A"}), "#N/A");
    // A number's title is its text as stored, with no parsing or reformatting on the way.
    EXPECT_EQ(TitleOfCell({TTableCell::TKind::Number, "5264"}), "5264");
    auto raised = EXPECT_RAISES(InOutError, TitleOfCell({TTableCell::TKind::NoCachedValue, "=A1"}),
                                FormulaWithoutValueText);
    ASSERT_TRUE(raised);
    // The error carries the formula, which for this kind is what the cell's Text holds.
    EXPECT_EQ(raised->Offending, "=A1");
}

} // namespace
} // namespace zelk::test

// The workbook reader: workbooks written by libxlsxwriter read back, sheet parts made by hand
// for what it cannot write, the refusals and the bounds.
#include "xlsx/workbook_reader.h"

#include <gtest/gtest.h>

#include <xlsxwriter.h>
#include <zip.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/io_errors.h"
#include "support/raises.h"
#include "support/temp_dir.h"
#include "support/workbook_fixture.h"
#include "xlsx/xlsx_xml.h"

namespace zelk::test {
namespace {

/// Makes the archive declare `size` inflated bytes for the part `name`, in its local header
/// and in the central directory, whatever the part really holds: a zip bomb's lie.
void DeclareSize(std::string& zipped, const std::string& name, std::uint32_t size) {
    // Zip headers store numbers with the low byte first: bytes 2C 01 give 0x2C | 0x01 << 8, which
    // is 300. Without the casts to unsigned char, a byte of 0x80 or more could be extended as a
    // negative number and spoil the high bits.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(zipped[at]) |
                                        static_cast<unsigned char>(zipped[at + 1]) << 8);
    };
    // The bytes are searched for header signatures instead of following the directory. 46 is the
    // fixed length of a central directory record, the longer of the two headers, so the fixed
    // fields read at i lie inside the string.
    for (std::size_t i = 0; i + 46 < zipped.size(); ++i) {
        // In a central directory record the name's length is at offset 28, the name at 46 and the
        // inflated size at 24. The name is compared too, so that other parts keep their sizes.
        if (zipped.compare(i, 4, "PK\x01\x02") == 0 &&
            zipped.compare(i + 46, u16(i + 28), name) == 0)
            std::memcpy(&zipped[i + 24], &size, 4);
        // A local header has the same fields at other offsets: the name's length at 26, the name
        // at 30 and the inflated size at 22.
        if (zipped.compare(i, 4, "PK\x03\x04") == 0 &&
            zipped.compare(i + 30, u16(i + 26), name) == 0)
            std::memcpy(&zipped[i + 22], &size, 4);
    }
}

/// The rows read, one line each: the row number, then each cell with a value as its column,
/// kind and text, for example `2: A n"41.07" C t"amph"`.
std::string RowsRead(TWorkbookRows& rows) {
    // Indexed by the numeric value of a cell's TCellKind, so the order here must follow that of
    // the enumerators, and a new kind needs its letter.
    static const char* const kinds[] = {"-", "n", "t", "b", "e", "f"};
    std::string shown;
    TWorkbookRow row;
    // A failure raised by NextRow leaves this function and the text gathered so far is lost. A
    // test that wants the rows before a failure has to call NextRow itself.
    while (rows.NextRow(row)) {
        shown += std::to_string(row.Number) + ":";
        // A cell's index in the row is its column, so the empty cells between values count here
        // although they are not shown: a row with a value in D alone has four cells and shows as
        // D.
        for (std::size_t column = 0; column < row.Cells.size(); ++column) {
            const TWorkbookCell& cell = row.Cells[column];
            if (cell.Kind != TCellKind::Empty)
                shown += " " + ColumnLetters(column) + " " + kinds[static_cast<int>(cell.Kind)] +
                         "\"" + cell.Text + "\"";
        }
        // A row must end at its last cell with a value, even where formatted blanks follow it in
        // the sheet. Empty cells do not show in the text, so this is checked apart, and
        // ADD_FAILURE lets the reading go on.
        if (!row.Cells.empty() && row.Cells.back().Kind == TCellKind::Empty)
            ADD_FAILURE() << "row " << row.Number << " ends in an empty cell";
        shown += "\n";
    }
    return shown;
}

// Opens and reads to the end in one call, so that a test for a refusal need not know whether
// opening or a later row raises it. An empty sheet name takes the first worksheet.
std::string RowsOfBytes(const std::string& bytes, const std::string& sheet = "",
                        const TWorkbookLimits& limits = {}) {
    TWorkbookRows rows;
    rows.OpenBytes(bytes, sheet, limits);
    return RowsRead(rows);
}

// ---- Workbooks written by libxlsxwriter

/// Writes the test workbook: a sheet "Analyses" of every kind of cell libxlsxwriter writes,
/// and a sheet "Bishop Tuff". In constant-memory mode strings are written inline, otherwise
/// as shared strings.
void WriteTestWorkbook(const std::string& path, bool constantMemory) {
    // Empty braces zero the fields that are not set below, which leaves them at the library's
    // defaults.
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes a row out once a later one is begun, so the
    // cells below have to be written row by row, downwards.
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);

    // Added first, so this is the sheet read when none is named.
    lxw_worksheet* analyses = workbook_add_worksheet(workbook, "Analyses");
    const char* header[] = {"title", "SiO2", "SiO2 again", "twice", "name", "fresh"};
    for (lxw_col_t column = 0; column < 6; ++column)
        worksheet_write_string(analyses, 0, column, header[column], nullptr);
    // The library counts rows and columns from 0: row 1, column 0 is cell A2, and the line for it
    // in the expected text begins with 2.
    worksheet_write_string(analyses, 1, 0, "amph 5264", nullptr);
    worksheet_write_number(analyses, 1, 1, 41.07, nullptr);
    worksheet_write_number(analyses, 1, 2, 41.069999999999993, nullptr);
    // libxlsxwriter calculates nothing: the last argument is the result stored beside the formula.
    // The reader gives that result, a number in D2 and a text in E2, and not the formula.
    worksheet_write_formula_num(analyses, 1, 3, "=B2*2", nullptr, 82.14);
    worksheet_write_formula_str(analyses, 1, 4, "=A2", nullptr, "amph 5264");
    worksheet_write_boolean(analyses, 1, 5, 1, nullptr);
    // Row 3 is left out; row 4 is sparse, with a blank that only carries a format.
    lxw_rich_string_tuple si = {bold, const_cast<char*>("Si")};
    // A run with a null format is plain text. The reader has to join it to the bold run before it,
    // so that B4 reads as one text.
    lxw_rich_string_tuple o2 = {nullptr, const_cast<char*>("O2 é")};
    // The null pointer ends the list of runs; the library is given no count.
    lxw_rich_string_tuple* runs[] = {&si, &o2, nullptr};
    worksheet_write_rich_string(analyses, 3, 1, runs, nullptr);
    // This blank lies between two values and must keep its place, so that -0.5 is still read in
    // column E. The blank in F4 comes after the last value and must be cut off.
    worksheet_write_blank(analyses, 3, 2, bold);
    worksheet_write_number(analyses, 3, 4, -0.5, nullptr);
    worksheet_write_blank(analyses, 3, 5, bold);
    // Row 5 and column F are hidden, and read like the others.
    lxw_row_col_options hidden{};
    hidden.hidden = LXW_TRUE;
    worksheet_set_row_opt(analyses, 4, LXW_DEF_ROW_HEIGHT, nullptr, &hidden);
    worksheet_set_column_opt(analyses, 5, 5, LXW_DEF_COL_WIDTH, nullptr, &hidden);
    worksheet_write_number(analyses, 4, 0, 7, nullptr);

    lxw_worksheet* bishop = workbook_add_worksheet(workbook, "Bishop Tuff");
    worksheet_write_string(bishop, 0, 0, "sample", nullptr);
    worksheet_write_number(bishop, 1, 0, 0.37, nullptr);
    // The workbook file is put together in workbook_close, which also frees the workbook, so no
    // pointer from it may be used afterwards. ASSERT_EQ needs a function returning void and leaves
    // only this one: a caller goes on after a failure here.
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
}

// libxlsxwriter writes a number with 16 significant digits, so 41.069999999999993 comes out
// as "41.06999999999999"; the reader hands on whatever digits are stored.
const std::string TestWorkbookRows = "1: A t\"title\" B t\"SiO2\" C t\"SiO2 again\" D t\"twice\" "
                                     "E t\"name\" F t\"fresh\"\n"
                                     "2: A t\"amph 5264\" B n\"41.07\" C n\"41.06999999999999\" "
                                     "D n\"82.14\" E t\"amph 5264\" F b\"1\"\n"
                                     "4: B t\"SiO2 é\" E n\"-0.5\"\n"
                                     "5: A n\"7\"\n";

TEST(WorkbookRows, ReadsWhatLibxlsxwriterWritesWithSharedAndInlineStrings) {
    TempDir dir;
    // Both ways of storing strings are held to the same expected text, so where a string is kept
    // must not show in what is read.
    for (bool constantMemory : {false, true}) {
        SCOPED_TRACE(constantMemory ? "inline strings" : "shared strings");
        std::string path = dir.Path(constantMemory ? "inline.xlsx" : "shared.xlsx");
        WriteTestWorkbook(path, constantMemory);
        TWorkbookRows rows;
        rows.Open(path);
        EXPECT_EQ(rows.SheetNames(), (std::vector<std::string>{"Analyses", "Bishop Tuff"}));
        EXPECT_EQ(rows.SheetName(), "Analyses");
        EXPECT_EQ(RowsRead(rows), TestWorkbookRows);

        // The same object is opened again after it has been read to its end. Nothing of the first
        // sheet, neither its name nor its row numbers, may carry over.
        rows.Open(path, "Bishop Tuff");
        EXPECT_EQ(rows.SheetName(), "Bishop Tuff");
        EXPECT_EQ(RowsRead(rows), "1: A t\"sample\"\n2: A n\"0.37\"\n");
    }
}

TEST(WorkbookRows, NamesTheSheetsWhenTheSheetAskedForIsNotThere) {
    TempDir dir;
    std::string path = dir.Path("two.xlsx");
    WriteTestWorkbook(path, false);
    TWorkbookRows rows;
    // Sheet names are compared with their case: the workbook has this sheet with capitals, and it
    // must not be taken for the one asked for.
    EXPECT_RAISES(InOutError, rows.Open(path, "bishop tuff"),
                  "The workbook has no sheet \"bishop tuff\" (its sheets: Analyses, Bishop Tuff)");
    TWorkbookRow row;
    // A failed Open leaves the reader empty. The next call gives no row instead of raising again,
    // and the sheet names listed in the message are no longer held.
    EXPECT_FALSE(rows.NextRow(row));
    EXPECT_TRUE(rows.SheetNames().empty());
}

// ---- Sheet parts made by hand

TEST(WorkbookRows, CellsByTypeAndPlace) {
    struct Row {
        const char* name;
        std::string sheetData;
        std::string rows;
        // Last, with a default, so that the cases without shared strings can leave it out.
        std::string sharedStrings = "";
    };
    // Without r, a row is one below the row before and a cell one to the right of the cell before:
    // after C5 comes D5, and after row 5 comes row 6. A formula cell gives its cached value. With
    // none, or with an empty one in a cell without a type, it gives the formula's own text as kind
    // f, as D1 does; an empty value in a cell of type str is an empty text, as in E1. The phonetic
    // guide of a shared string is not part of its text.
    const Row rows[] = {
        {"number text kept to the byte",
         R"(<row r="1"><c r="A1"><v>41.069999999999993</v></c><c r="B1" t="n"><v>41.07</v></c>)"
         R"(<c r="C1"><v>1E-3</v></c></row>)",
         "1: A n\"41.069999999999993\" B n\"41.07\" C n\"1E-3\"\n"},
        {"rows and cells without r follow the one before",
         R"(<row><c><v>1</v></c><c><v>2</v></c></row><row r="5"><c r="C5"><v>3</v></c>)"
         R"(<c><v>4</v></c></row><row><c><v>5</v></c></row>)",
         "1: A n\"1\" B n\"2\"\n5: C n\"3\" D n\"4\"\n6: A n\"5\"\n"},
        {"sparse cells, formatted blanks and empty rows",
         R"(<row r="2"/><row r="3"><c r="B3" s="1"/><c r="D3"><v>7</v></c><c r="F3" s="2"/>)"
         R"(<c r="G3" t="s"/></row><row r="4"><c r="A4" s="1"/></row>)",
         "2:\n3: D n\"7\"\n4:\n"},
        {"shared strings with rich-text runs and a phonetic guide",
         R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
         R"(<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>0</v></c></row>)",
         "1: A t\"MgO\" B t\"SiO2 (wt%)\" C t\"漢字\" D t\"MgO\"\n",
         SharedStringsPart(R"(<si><t>MgO</t></si><si><r><rPr><b/></rPr><t>SiO2</t></r>)"
                           R"(<r><t xml:space="preserve"> (wt%)</t></r></si>)"
                           R"(<si><t>漢字</t><rPh sb="0" eb="2"><t>かんじ</t></rPh></si>)")},
        {"inline strings, plain and in runs",
         R"(<row r="1"><c r="A1" t="inlineStr"><is><t>amph &amp; plag</t></is></c>)"
         R"(<c r="B1" t="inlineStr"><is><r><t>Fe</t></r><r><t>Ot</t></r></is></c>)"
         R"(<c r="C1" t="inlineStr"><is><t/></is></c></row>)",
         "1: A t\"amph & plag\" B t\"FeOt\" C t\"\"\n"},
        {"formulas with cached values and without",
         R"(<row r="1"><c r="A1"><f>B1*2</f><v>82.14</v></c><c r="B1" t="str"><f>C1</f>)"
         R"(<v>amph</v></c><c r="C1"><f>D1+1</f></c><c r="D1"><f>E1</f><v></v></c>)"
         R"(<c r="E1" t="str"><f>""</f><v></v></c><c r="F1" t="inlineStr"><f>G1</f></c></row>)",
         "1: A n\"82.14\" B t\"amph\" C f\"D1+1\" D f\"E1\" E t\"\" F f\"G1\"\n"},
        {"booleans, error values and dates",
         R"(<row r="1"><c r="A1" t="b"><v>0</v></c><c r="B1" t="e"><f>1/0</f><v>#DIV/0!</v>)"
         R"(</c><c r="C1" t="e"><v>#N/A</v></c><c r="D1" t="d"><v>2019-05-04</v></c></row>)",
         "1: A b\"0\" B e\"#DIV/0!\" C e\"#N/A\" D t\"2019-05-04\"\n"},
        {"prefixed element names",
         R"(<x:row r="1"><x:c r="A1"><x:v>1</x:v></x:c><x:c r="B1" t="inlineStr">)"
         R"(<x:is><x:t>a</x:t></x:is></x:c></x:row>)",
         "1: A n\"1\" B t\"a\"\n"},
        {"lower-case references and the last cell of the grid",
         R"(<row r="1"><c r="b1"><v>1</v></c></row><row r="1048576"><c r="XFD1048576">)"
         R"(<v>2</v></c></row>)",
         "1: B n\"1\"\n1048576: XFD n\"2\"\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The whole sheet is compared as one text, so a row or a cell too many fails as well as a
        // missing one.
        EXPECT_EQ(RowsOfBytes(OneSheetWorkbook(row.sheetData, row.sharedStrings)), row.rows);
    }
}

TEST(WorkbookRows, MalformedSheetPartsAndCellsBeyondTheGrid) {
    struct Row {
        const char* name;
        std::string sheetData;
        std::string error;
    };
    // Malformed is said of what breaks the format or its order, too large of what lies beyond the
    // grid of 16384 columns, the last being XFD, and 1048576 rows.
    const std::string malformed = "Workbook part xl/worksheets/sheet1.xml is malformed (";
    const std::string tooLarge = "Workbook too large: xl/worksheets/sheet1.xml has a ";
    // A repeated row number is refused like a smaller one. The quoted text is cut to 60 characters
    // and an ellipsis, and its line break is escaped, which keeps a message to one short line. The
    // references with 22 letters or 20 digits are far beyond what a column or row number can hold:
    // they must be refused as beyond the grid and not wrap round to a small number.
    const Row rows[] = {
        {"row number that is none", R"(<row r="2x"/>)", malformed + "row number \"2x\")"},
        {"row 0", R"(<row r="0"/>)", malformed + "row number \"0\")"},
        {"row going back", R"(<row r="3"/><row r="3"/>)", malformed + "row 3 after row 3)"},
        {"cell reference that is none", R"(<row r="1"><c r="1A"/></row>)",
         malformed + "cell reference \"1A\")"},
        {"long text quoted short", "<row r=\"1\"><c r=\"" + std::string(70, '7') + "\"/></row>",
         malformed + "cell reference \"" + std::string(60, '7') + "\xE2\x80\xA6\")"},
        {"line break quoted escaped", R"(<row r="1"><c r="1&#10;A1"/></row>)",
         malformed + "cell reference \"1\\nA1\")"},
        {"cell going back", R"(<row r="1"><c r="C1"><v>1</v></c><c r="B1"/></row>)",
         malformed + "cell B1 after C1)"},
        {"unknown cell type", R"(<row r="1"><c r="A1" t="q"><v>1</v></c></row>)",
         malformed + "cell A1 has the unknown type \"q\")"},
        {"shared string not there", R"(<row r="1"><c r="D1" t="s"><v>0</v></c></row>)",
         malformed + "cell D1 refers to no shared string (\"0\"))"},
        {"shared string number that is none", R"(<row r="1"><c r="A1" t="s"><v>-1</v></c></row>)",
         malformed + "cell A1 refers to no shared string (\"-1\"))"},
        {"not well-formed", R"(<row r="1"><c r="A1"></row>)",
         malformed + "mismatched tag, line 1)"},
        {"column past XFD", R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)",
         tooLarge + "cell beyond column XFD"},
        {"column far past XFD", R"(<row r="1"><c r="AAAAAAAAAAAAAAAAAAAAAA1"/></row>)",
         tooLarge + "cell beyond column XFD"},
        {"cell after XFD without r", R"(<row r="1"><c r="XFD1"/><c/></row>)",
         tooLarge + "cell beyond column XFD"},
        {"row past 1048576", R"(<row r="1048577"/>)", tooLarge + "row beyond row 1048576"},
        {"row after 1048576 without r", R"(<row r="1048576"/><row/>)",
         tooLarge + "row beyond row 1048576"},
        {"cell in a row past 1048576", R"(<row r="1"><c r="A99999999999999999999"/></row>)",
         tooLarge + "row beyond row 1048576"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_RAISES(InOutError, RowsOfBytes(OneSheetWorkbook(row.sheetData)), row.error);
    }
}

TEST(WorkbookRows, GivesTheRowsBeforeAnErrorAndThenEnds) {
    TWorkbookRows rows;
    // The second row repeats number 1, so the failure lies right behind a good row, which must be
    // handed over before the failure is raised.
    rows.OpenBytes(OneSheetWorkbook(R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="1"/>)"));
    TWorkbookRow row;
    ASSERT_TRUE(rows.NextRow(row));
    EXPECT_EQ(row.Number, 1);
    EXPECT_RAISES(InOutError, rows.NextRow(row),
                  "Workbook part xl/worksheets/sheet1.xml is malformed (row 1 after row 1)");
    // The failure is raised once. After it the reader is at its end and does not go back to the
    // rest of the part.
    EXPECT_FALSE(rows.NextRow(row));
}

TEST(WorkbookRows, RefusesDoctypesInEveryPart) {
    // No element of the parts refers to these entities, so the refusal has to come from the
    // DOCTYPE itself and not from a text that has grown too long.
    const std::string laughs = R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">)"
                               R"(<!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>)";
    struct Row {
        const char* part;
        std::string error;
    };
    const Row rows[] = {
        {"xl/workbook.xml", "Workbook part xl/workbook.xml is malformed (it declares a DOCTYPE)"},
        {"xl/_rels/workbook.xml.rels",
         "Workbook part xl/_rels/workbook.xml.rels is malformed (it declares a DOCTYPE)"},
        {"xl/sharedStrings.xml",
         "Workbook part xl/sharedStrings.xml is malformed (it declares a DOCTYPE)"},
        {"xl/worksheets/sheet1.xml",
         "Workbook part xl/worksheets/sheet1.xml is malformed (it declares a DOCTYPE)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.part);
        // The parts are made anew for each case, so that just one of them declares a DOCTYPE. The
        // only row has no cells, yet a DOCTYPE in the shared strings must be refused: that part is
        // read even when no cell refers to it.
        Parts parts = WorkbookParts({{"Sheet1", SheetPart("<row r=\"1\"/>")}},
                                    SharedStringsPart("<si><t>a</t></si>"));
        // The text put in front brings its own XML declaration, so the part's own is cut off. A
        // second declaration would make the part malformed for a reason this test is not about.
        for (auto& [name, bytes] : parts)
            if (name == row.part)
                bytes = laughs + bytes.substr(XmlDeclaration.size());
        EXPECT_RAISES(InOutError, RowsOfBytes(Zip(parts)), row.error);
    }
}

TEST(WorkbookRows, NestingUpToTheBound) {
    // The worksheet and its sheetData are two levels; the bound is 64.
    auto nested = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += "<extLst>";
            close += "</extLst>";
        }
        return OneSheetWorkbook(open + close);
    };
    // 2 + 62 levels make 64 and are read, giving no text because there is no row; 63 make 65 and
    // are refused.
    EXPECT_EQ(RowsOfBytes(nested(62)), "");
    EXPECT_RAISES(InOutError, RowsOfBytes(nested(63)),
                  "Workbook too large: xl/worksheets/sheet1.xml nests elements deeper than 64");
}

// ---- Workbook structure

TEST(WorkbookRows, ChoosesTheSheetByItsRelationships) {
    // The two sheets differ in the value of A1 alone, which tells which of them was read.
    const std::string sheet1 = SheetPart(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    const std::string sheet2 = SheetPart(R"(<row r="1"><c r="A1"><v>2</v></c></row>)");
    struct Row {
        const char* name;
        std::vector<Sheet> sheets;
        std::string sheet;
        std::string rows;
    };
    // A target starting with a slash counts from the root of the archive, any other from the
    // folder xl, where the workbook part lies. So ./../xl/worksheets/sheet1.xml steps out of xl
    // and back in, and ends at the same part as the plain target. Case is ignored in finding a
    // part, though not in finding a sheet by its name.
    const Row rows[] = {
        {"first sheet", {{"Data", sheet1}, {"More", sheet2}}, "", "1: A n\"1\"\n"},
        {"named sheet", {{"Data", sheet1}, {"More", sheet2}}, "More", "1: A n\"2\"\n"},
        {"chart sheet before the first worksheet",
         {{"Chart1", ""}, {"Data", sheet1}},
         "",
         "1: A n\"1\"\n"},
        {"absolute target", {{"Data", sheet1, "/xl/worksheets/sheet1.xml"}}, "", "1: A n\"1\"\n"},
        {"target with steps",
         {{"Data", sheet1, "./../xl/worksheets/sheet1.xml"}},
         "",
         "1: A n\"1\"\n"},
        {"target in another case",
         {{"Data", sheet1, "Worksheets/Sheet1.XML"}},
         "",
         "1: A n\"1\"\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RowsOfBytes(Zip(WorkbookParts(row.sheets)), row.sheet), row.rows);
    }
}

/// `parts` zipped, with `stand`'s name turned into `name` afterwards: libzip adds no part
/// under a name it already holds.
std::string ZipRenamed(Parts parts, const std::string& stand, const std::string& name) {
    std::string zipped = Zip(parts);
    // Both names must have the same length, because the headers store the name's length and the
    // offsets of what follows. The name stands in the local header and again in the central
    // directory, hence the loop. The search goes on from the place just replaced, so it would not
    // end if the new name contained the old one.
    for (std::size_t at = zipped.find(stand); at != std::string::npos; at = zipped.find(stand, at))
        zipped.replace(at, stand.size(), name);
    return zipped;
}

TEST(WorkbookRows, RefusesTwoPartsOfOneName) {
    // Parts are found whatever the case of their names, so the second spelling names the same part
    // as the first. Taking either one would leave the sheet's content to chance.
    for (const std::string second : {"xl/worksheets/sheet1.xml", "XL/Worksheets/Sheet1.xml"}) {
        SCOPED_TRACE(second);
        const std::string row = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)";
        Parts parts = WorkbookParts({{"Sheet1", SheetPart(row + "FIRST</t></is></c></row>")}});
        parts.push_back({"xl/worksheets/sheet1.xmm", SheetPart(row + "SECOND</t></is></c></row>")});
        const std::string zipped = ZipRenamed(parts, "xl/worksheets/sheet1.xmm", second);
        // The message gives the second name in the case the archive holds it in.
        EXPECT_RAISES(InOutError, RowsOfBytes(zipped),
                      "The workbook holds two parts named " + second);
    }
}

TEST(WorkbookRows, WorkbookStructureErrors) {
    const std::string sheet = SheetPart("");
    // WorkbookParts puts the workbook part last but one and its relationships last. The edits
    // below rely on that order, and so does the size taken in the test of the bounds.
    Parts noRelationships = WorkbookParts({{"Data", sheet}});
    noRelationships.pop_back();
    Parts noTarget = WorkbookParts({{"Data", sheet}});
    // The relationships are well-formed but empty: the part is there, and the sheet's identifier
    // leads nowhere.
    noTarget.back().second = XmlDeclaration + "<Relationships/>";
    Parts noName = WorkbookParts({{"Data", sheet}});
    noName[noName.size() - 2].second =
        "<workbook><sheets><sheet r:id=\"rId1\"/></sheets></workbook>";
    struct Row {
        const char* name;
        Parts parts;
        std::string sheet;
        std::string error;
    };
    // A chart sheet is listed among the sheets but holds no cells. Asked for by name it has its
    // own refusal; passed over in the search for the first worksheet, it leads to the general one.
    const Row rows[] = {
        {"no sheet of the name", WorkbookParts({{"Data", sheet}, {"Chart1", ""}}), "data",
         "The workbook has no sheet \"data\" (its sheets: Data, Chart1)"},
        {"named chart sheet", WorkbookParts({{"Data", sheet}, {"Chart1", ""}}), "Chart1",
         "Sheet \"Chart1\" holds no cells (it is not a worksheet)"},
        {"chart sheets only", WorkbookParts({{"Chart1", ""}}), "",
         "The workbook holds no worksheet"},
        {"no sheet at all", WorkbookParts({}), "", "The workbook holds no worksheet"},
        {"sheet part missing", WorkbookParts({{"Data", sheet, "worksheets/sheet9.xml"}}), "",
         "Workbook part xl/worksheets/sheet9.xml is missing"},
        {"relationships missing", noRelationships, "",
         "Workbook part xl/_rels/workbook.xml.rels is missing"},
        {"sheet without a target", noTarget, "",
         "Workbook part xl/_rels/workbook.xml.rels is malformed (no target for sheet \"Data\")"},
        {"sheet without a name", noName, "",
         "Workbook part xl/workbook.xml is malformed (a sheet without a name or a relationship)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_RAISES(InOutError, RowsOfBytes(Zip(row.parts), row.sheet), row.error);
    }
}

// ---- Refusals

const std::string CompoundFileMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

/// An encrypted workbook's OLE2 compound file holds a stream named so in its directory.
std::string EncryptedWorkbook() {
    // Names in a compound file's directory are UTF-16 with the low byte first, so each letter is
    // followed by a zero byte. The name begins at byte 8 + 65536 - 18 = 65526, ten bytes before
    // the end of the first 64 KiB: five letters lie in the first chunk and eleven in the next, and
    // a search of each chunk by itself would miss it.
    std::string name;
    for (char c : std::string("EncryptedPackage"))
        name += std::string{c, '\0'};
    // Placed across the end of the first 64 KiB, where a file is read in two chunks.
    return CompoundFileMagic + std::string(64 * 1024 - 18, '\0') + name + std::string(500, '\0');
}

TEST(WorkbookRows, RefusesWhatIsNoWorkbookWithWhatToDo) {
    const std::string notXlsx =
        "The file is not an .xlsx workbook. Save the workbook as .xlsx, .ods or .csv";
    const std::string noWorkbookPart = "The file is a zip archive without xl/workbook.xml, not an "
                                       ".xlsx workbook. Save the workbook as .xlsx, .ods or .csv";
    struct Row {
        const char* name;
        std::string bytes;
        std::string error;
    };
    // The old .xls and the encrypted workbook begin with the same eight bytes, and only the stream
    // name tells them apart. The empty zip is an end record alone, 4 bytes of signature and 18
    // zeros: a valid archive with no parts, so it is refused for the part it lacks and not as
    // something other than a zip.
    const Row rows[] = {
        {"random bytes", "\x13\x9a\x07 not a zip at all \xff\xfe", notXlsx},
        {"an empty file", "", notXlsx},
        {"CSV text", "SiO2,TiO2\r\n41.07,2.46\r\n", notXlsx},
        {"a damaged zip", "PK\x03\x04" + std::string(100, '\x55'), notXlsx},
        {"an old .xls", CompoundFileMagic + std::string(1024, '\0'),
         "An old .xls workbook cannot be read. Save the workbook as .xlsx, .ods or .csv"},
        {"an encrypted workbook", EncryptedWorkbook(),
         "An encrypted workbook cannot be read. Save the workbook as .xlsx, .ods or .csv without a "
         "password"},
        {"an empty zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'), noWorkbookPart},
        {"another kind of zip", Zip({{"content.xml", "<office:document-content/>"}}),
         noWorkbookPart},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_RAISES(InOutError, RowsOfBytes(row.bytes), row.error);
        TWorkbookRows rows;
        // The same bytes read from a file must bring the same refusal. The file is named .xlsx
        // each time, so the content decides and not the name.
        EXPECT_RAISES(InOutError, rows.Open(dir.Write("refused.xlsx", row.bytes)), row.error);
    }
}

TEST(WorkbookRows, FilesThatCannotBeOpened) {
    TempDir dir;
    // One reader meets both failures, so a failed Open must leave it fit to be opened again.
    TWorkbookRows rows;
    EXPECT_RAISES(InOutError, rows.Open(dir.Path("absent.xlsx")), FileNotFoundText);
    EXPECT_RAISES(InOutError, rows.Open(dir.Path("")), FileAccessDeniedText);
}

TEST(WorkbookRows, DamagedPartDataCannotBeRead) {
    std::string rows = R"(<row r="1"><c r="A1"><v>1</v></c></row>)";
    std::string zipped = OneSheetWorkbook(rows);
    // A wrong checksum for the sheet: its data inflates, but libzip refuses it at the end.
    std::string checksumOf = "xl/worksheets/sheet1.xml";
    // The checksum lies at offset 16 of the central directory record and the part's name at 46.
    // Turning over a single bit is enough to make the stored checksum differ from the right one.
    for (std::size_t i = 0; i + 46 < zipped.size(); ++i)
        if (zipped.compare(i, 4, "PK\x01\x02") == 0 &&
            zipped.compare(i + 46, checksumOf.size(), checksumOf) == 0)
            zipped[i + 16] = static_cast<char>(zipped[i + 16] ^ 1);
    EXPECT_RAISES(InOutError, RowsOfBytes(zipped),
                  "Workbook part xl/worksheets/sheet1.xml cannot be read (CRC error)");
}

// ---- Bounds

TEST(WorkbookRows, BoundsOfWhatIsRead) {
    // The bounds in the table follow from these cells. There are three of them, two referring to
    // shared strings. Their texts are 4, 3 and 3 characters long but 4 + 3 + 6 = 13 bytes, since é
    // takes two bytes in UTF-8. So a bound of 4 characters is just met, and one of 12 bytes is
    // passed.
    const std::string rows = R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v>)"
                             R"(</c><c r="C1" t="inlineStr"><is><t>ééé</t></is></c></row>)";
    const std::string strings = SharedStringsPart("<si><t>abcd</t></si><si><t>efg</t></si>");
    Parts parts = WorkbookParts({{"Sheet1", SheetPart(rows)}}, strings);
    const std::string zipped = Zip(parts);
    // The sizes are taken from the parts themselves, so the bounds stay exact when the fixtures
    // change.
    const std::uint64_t sheetBytes = SheetPart(rows).size();
    const std::uint64_t stringsBytes = strings.size();
    const std::uint64_t workbookBytes = parts[parts.size() - 2].second.size(); // xl/workbook.xml
    // This copy declares 10 bytes for the sheet, far below its bound. A check of the declared size
    // would let it pass, so it has to be refused by counting the bytes as they are inflated.
    std::string bomb = zipped;
    DeclareSize(bomb, "xl/worksheets/sheet1.xml", 10);

    struct Row {
        const char* name;
        TWorkbookLimits limits;
        std::string zipped;
        std::string error; // empty: read to the end
    };
    auto with = [](auto set) {
        // Each case starts from the default limits and changes one of them, so no other bound can
        // be the cause of its refusal.
        TWorkbookLimits limits;
        set(limits);
        return limits;
    };
    const std::string sheetTooLarge =
        "Workbook too large: xl/worksheets/sheet1.xml holds more than " +
        std::to_string(sheetBytes - 1) + " bytes";
    // Most bounds come in pairs, one just met and one passed by a single unit, which fixes that
    // the bound itself is still allowed. The inline string has a workbook of its own because with
    // a bound of 2 characters the shared string of 4 would be refused before it.
    const Row table[] = {
        {"sheet part at its bound", with([&](auto& l) { l.SheetPartBytes = sheetBytes; }), zipped,
         ""},
        {"sheet part past its bound", with([&](auto& l) { l.SheetPartBytes = sheetBytes - 1; }),
         zipped, sheetTooLarge},
        {"sheet part that inflates past what it declares",
         with([&](auto& l) { l.SheetPartBytes = sheetBytes - 1; }), bomb, sheetTooLarge},
        {"shared strings part past its bound",
         with([&](auto& l) { l.SharedStringsPartBytes = stringsBytes - 1; }), zipped,
         "Workbook too large: xl/sharedStrings.xml holds more than " +
             std::to_string(stringsBytes - 1) + " bytes"},
        {"workbook part past its bound",
         with([&](auto& l) { l.StructurePartBytes = workbookBytes - 1; }), zipped,
         "Workbook too large: xl/workbook.xml holds more than " +
             std::to_string(workbookBytes - 1) + " bytes"},
        {"cells at their bound", with([](auto& l) { l.Cells = 3; }), zipped, ""},
        {"cells past their bound", with([](auto& l) { l.Cells = 2; }), zipped,
         "Workbook too large: xl/worksheets/sheet1.xml holds more than 2 cells"},
        {"shared strings at their bound", with([](auto& l) { l.SharedStrings = 2; }), zipped, ""},
        {"shared strings past their bound", with([](auto& l) { l.SharedStrings = 1; }), zipped,
         "Workbook too large: xl/sharedStrings.xml holds more than 1 strings"},
        {"texts at their bound, counted in characters", with([](auto& l) { l.TextChars = 4; }),
         zipped, ""},
        {"shared string past the text bound", with([](auto& l) { l.TextChars = 3; }), zipped,
         "Workbook too large: a text in xl/sharedStrings.xml holds more than 3 characters"},
        {"inline string past the text bound", with([](auto& l) { l.TextChars = 2; }),
         OneSheetWorkbook(R"(<row r="1"><c r="C1" t="inlineStr"><is><t>ééé</t></is></c></row>)"),
         "Workbook too large: a text in xl/worksheets/sheet1.xml holds more than 2 characters"},
        {"cell texts at their bound", with([](auto& l) { l.SheetTextBytes = 13; }), zipped, ""},
        {"cell texts past their bound", with([](auto& l) { l.SheetTextBytes = 12; }), zipped,
         "Workbook too large: the cells of xl/worksheets/sheet1.xml hold more than 12 bytes of "
         "text"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // A case with no error must give all three cells whole: meeting a bound may not cut
        // anything short.
        if (row.error.empty())
            EXPECT_EQ(RowsOfBytes(row.zipped, "", row.limits),
                      "1: A t\"abcd\" B t\"efg\" C t\"ééé\"\n");
        else
            EXPECT_RAISES(InOutError, RowsOfBytes(row.zipped, "", row.limits), row.error);
    }
}

// The parser scans an unfinished token again with each chunk it is given: every kind of token
// is refused once a chunk leaves it unfinished past its bound, and what the parser hands on in
// pieces is no token.
TEST(WorkbookRows, XmlTokensUpToTheirBound) {
    // Well below the default of 1 MiB, which keeps the documents small.
    constexpr std::size_t bound = 100 * KiB;
    // The markup goes before the sheet data, so the one cell after it shows that the reading went
    // on past the token.
    auto sheetWith = [](const std::string& markup) {
        return Zip(WorkbookParts(
            {{"Sheet1", XmlDeclaration + "<worksheet xmlns=\"" + MainNamespace + "\">" + markup +
                            R"(<sheetData><row r="1"><c r="A1"><v>1</v>)"
                            "</c></row></sheetData></worksheet>"}}));
    };
    // Markup of `bytes` bytes in all: `head`, then `fill` repeated, then `tail`.
    auto token = [](const std::string& head, char fill, const std::string& tail,
                    std::size_t bytes) {
        // The fill makes up whatever head and tail leave: the attribute case has 16 bytes of head
        // and 3 of tail, so at 102400 bytes it takes 102381 letters. bytes must be at least the
        // length of both, or the unsigned subtraction wraps round to a huge count.
        return head + std::string(bytes - head.size() - tail.size(), fill) + tail;
    };
    struct Row {
        const char* name;
        std::string head;
        char fill;
        std::string tail;
        // Put before the token and not counted in its length. The end tag needs it, as an element
        // has to be open before it can be closed.
        std::string before = "";
    };
    // Several fills look like the end of the token without being it: > inside a quoted value, a
    // double quote inside single quotes, question marks before the one that closes the
    // instruction. Leading zeros do not change a character reference, so however long it is, it
    // still means A.
    const Row tokens[] = {
        {"attribute", R"(<dimension ref=")", 'A', R"("/>)"},
        {"attribute holding >", R"(<dimension ref=")", '>', R"("/>)"},
        {"attribute in single quotes holding \"", "<dimension ref='", '"', "'/>"},
        {"blanks inside a tag", "<dimension", ' ', R"(ref="A1"/>)"},
        {"end tag", "</dimension", ' ', ">", R"(<dimension ref="A1">)"},
        {"comment", "<!--", 'c', "-->"},
        {"processing instruction", "<?zelk ", '?', "?>"},
        {"character reference", "&#", '0', "65;"},
    };
    TWorkbookLimits limits;
    limits.XmlTokenBytes = bound;
    const std::string tooLarge = "Workbook too large: xl/worksheets/sheet1.xml holds a tag, "
                                 "comment or other markup of more than 100 KiB";
    for (const Row& row : tokens) {
        SCOPED_TRACE(row.name);
        auto markup = [&](std::size_t bytes) {
            return sheetWith(row.before + token(row.head, row.fill, row.tail, bytes));
        };
        // At the bound, across chunks; past it by more than a chunk, whatever chunks it ends in.
        EXPECT_EQ(RowsOfBytes(markup(bound), "", limits), "1: A n\"1\"\n");
        EXPECT_RAISES(InOutError, RowsOfBytes(markup(bound + ChunkBytes + 1), "", limits),
                      tooLarge);
    }
    // Text and CDATA sections come in pieces, whatever their length.
    const std::string pieces[] = {
        R"(<dimension ref="A1">)" + std::string(10 * bound, 'x') + "</dimension>",
        "<![CDATA[" + std::string(10 * bound, '>') + "]]>",
    };
    // Each piece is ten times the bound, 1000 KiB, and must still be read to the cell behind it.
    for (const std::string& markup : pieces)
        EXPECT_EQ(RowsOfBytes(sheetWith(markup), "", limits), "1: A n\"1\"\n");
    // At the bound a workbook has, a token is refused as soon as it passes it, not at its end.
    EXPECT_RAISES(InOutError,
                  RowsOfBytes(sheetWith(R"(<dimension ref=")" + std::string(4 * MiB, 'A'))),
                  "Workbook too large: xl/worksheets/sheet1.xml holds a tag, comment or other "
                  "markup of more than 1 MiB");
}

TEST(WorkbookRows, DeclaredSizeIsCheckedBeforeInflating) {
    std::string zipped = OneSheetWorkbook(R"(<row r="1"/>)");
    // The part really holds a few bytes and its declared size is one more than 256 MiB, so only a
    // check made before inflating can refuse it with this message.
    DeclareSize(zipped, "xl/worksheets/sheet1.xml", 256 * 1024 * 1024 + 1);
    EXPECT_RAISES(InOutError, RowsOfBytes(zipped),
                  "Workbook too large: xl/worksheets/sheet1.xml holds more than 256 MiB");
}

TEST(CellReference, ColumnLettersAndQuotedSheetNames) {
    struct Row {
        const char* sheet;
        long row;
        std::size_t column;
        const char* reference;
    };
    // Columns count from 0 and their letters have no zero digit: Z is 25, AA is 26, the 26 + 676
    // names of one and two letters end with ZZ at 701, and AAA is 702. A sheet name is quoted when
    // it holds a blank, an apostrophe or a hyphen, or begins with a digit as 2019 does, and an
    // apostrophe inside it is doubled. Accented letters, underscores, dots and later digits need
    // no quotes.
    const Row rows[] = {
        {"Sheet1", 12, 5, "Sheet1!F12"},
        {"Sheet1", 1, 0, "Sheet1!A1"},
        {"Sheet1", 1, 25, "Sheet1!Z1"},
        {"Sheet1", 1, 26, "Sheet1!AA1"},
        {"Sheet1", 1, 701, "Sheet1!ZZ1"},
        {"Sheet1", 1, 702, "Sheet1!AAA1"},
        {"Sheet1", 1048576, 16383, "Sheet1!XFD1048576"},
        {"Bishop Tuff", 2, 1, "'Bishop Tuff'!B2"},
        {"Jolles's", 2, 1, "'Jolles''s'!B2"},
        {"2019", 2, 1, "'2019'!B2"},
        {"Données_v2.1", 2, 1, "Données_v2.1!B2"},
        {"a-b", 2, 1, "'a-b'!B2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reference);
        EXPECT_EQ(CellReference(row.sheet, row.row, row.column), row.reference);
    }
}

} // namespace
} // namespace zelk::test

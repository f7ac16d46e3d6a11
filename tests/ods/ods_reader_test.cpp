// The OpenDocument reader on spreadsheets made by hand: what each kind of cell gives, repeats
// read without expanding the empty ones, the sheets, and every refusal and bound.
#include "ods/ods_reader.h"

#include "ods_fixture.h"
#include "support/raises.h"
#include "support/temp_dir.h"

namespace zelk::test {
namespace {

/// The rows as text: "4: N41.07|T|Tx" (number, text, boolean, error, formula without a value;
/// an empty cell as nothing), one line a row.
std::string Shown(TOdsRows& rows) {
    // Indexed by the numeric value of TCellKind, so the letters must keep the order of its
    // enumerators, and a new kind needs a letter here too. The blank is never printed, since the
    // loop leaves Empty out.
    static const char Kinds[] = {' ', 'N', 'T', 'B', 'E', 'F'};
    std::string shown;
    TWorkbookRow row;
    // The same row object is handed to each call and is used up before the next one. An error
    // raised by NextRow passes through to the caller, and the text gathered so far is lost with
    // it.
    while (rows.NextRow(row)) {
        // The number comes from the row itself, not from a count of the rows seen, so rows passed
        // over show as a jump, as from 1 to 1000002 in RepeatsAndMergedCells.
        shown += std::to_string(row.Number) + ":";
        for (std::size_t c = 0; c < row.Cells.size(); ++c) {
            const TWorkbookCell& cell = row.Cells[c];
            // The first cell is set off by a blank and each later one by a bar, written for empty
            // cells too: RIM12, two empty cells and a 1 come out as "TRIM12|||N1". The bars
            // therefore show a value's column, and trailing empty cells in a row would show as
            // trailing bars.
            shown += (c == 0 ? " " : "|");
            if (cell.Kind != TCellKind::Empty)
                shown += Kinds[static_cast<int>(cell.Kind)] + cell.Text;
        }
        shown += "\n";
    }
    return shown;
}

// Zips `tables` into a spreadsheet, opens one sheet of it with a fresh reader and reads it to the
// end. Errors of opening and of reading both leave through here, so one EXPECT_RAISES around the
// call catches either.
std::string Read(const std::string& tables, const std::string& sheet = "",
                 const TWorkbookLimits& limits = {}) {
    TOdsRows rows;
    rows.OpenBytes(OdsBytes(tables), sheet, limits);
    return Shown(rows);
}

// Each case is one cell, given as XML and as what Shown makes of it: the kind's letter, then the
// cell's Text. The stored attribute counts where the shown paragraph differs from it, as with
// 41.07, 25.3%, the date and "n.d."; the error cell goes the other way and gives its paragraph
// #N/A, not the stored 0.
TEST(OdsReader, EachKindOfCell) {
    struct Row {
        const char* name;
        std::string cell;
        std::string shown;
    };
    // In the paragraphs case text:c="3" gives three blanks, text:tab a \t, and both
    // text:line-break and the start of a second paragraph a \n. The formula without a value loses
    // its "of:=" prefix, which leaves SUM([.B1:.B3]), and the boolean true becomes 1.
    const Row rows[] = {
        {"a number gives its stored value, not what is shown",
         "<table:table-cell office:value-type=\"float\" office:value=\"41.069999999999993\">"
         "<text:p>41.07</text:p></table:table-cell>",
         "N41.069999999999993"},
        {"percent and currency as stored",
         "<table:table-cell office:value-type=\"percentage\" office:value=\"0.253\"><text:p>25.3%"
         "</text:p></table:table-cell>",
         "N0.253"},
        {"text of paragraphs, blanks, tabs, spans and line breaks",
         "<table:table-cell office:value-type=\"string\"><text:p>amph<text:s text:c=\"3\"/>5264"
         "<text:tab/>rim</text:p><text:p><text:span>core</text:span><text:line-break/>x</text:p>"
         "</table:table-cell>",
         "Tamph   5264\trim\ncore\nx"},
        {"a note and a drawing are no text of the cell",
         "<table:table-cell office:value-type=\"string\"><office:annotation><text:p>checked"
         "</text:p></office:annotation><text:p>rim</text:p><draw:frame><text:p>picture</text:p>"
         "</draw:frame></table:table-cell>",
         "Trim"},
        {"a formula gives its saved value",
         "<table:table-cell table:formula=\"of:=[.B1]*2\" office:value-type=\"float\" "
         "office:value=\"82.14\" calcext:value-type=\"float\"><text:p>82.14</text:p>"
         "</table:table-cell>",
         "N82.14"},
        {"a formula without a saved value",
         "<table:table-cell table:formula=\"of:=SUM([.B1:.B3])\"/>", "FSUM([.B1:.B3])"},
        {"an error value",
         "<table:table-cell table:formula=\"of:=NA()\" office:value-type=\"float\" "
         "office:value=\"0\" calcext:value-type=\"error\"><text:p>#N/A</text:p>"
         "</table:table-cell>",
         "E#N/A"},
        {"a boolean",
         "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\">"
         "<text:p>TRUE</text:p></table:table-cell>",
         "B1"},
        {"a date as its ISO text",
         "<table:table-cell office:value-type=\"date\" "
         "office:date-value=\"2019-05-02\"><text:p>02/05/19</text:p>"
         "</table:table-cell>",
         "T2019-05-02"},
        {"a string value over the shown text",
         "<table:table-cell office:value-type=\"string\" "
         "office:string-value=\"n.d.\"><text:p>nd</text:p>"
         "</table:table-cell>",
         "Tn.d."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A plain text cell comes first and the whole row is compared, so the cell under test must
        // land in the second column and leave nothing after it.
        EXPECT_EQ(Read(OdsTable("Sheet1", OdsRow(TextCell("x") + row.cell))),
                  "1: Tx|" + row.shown + "\n");
    }
}

// The row numbers follow from the repeats: the title is row 1, the million empty rows take 2 to
// 1000001, the next values stand in row 1000002 and the three copies in 1000003 to 1000005. Empty
// rows are not returned at all, neither the million nor those at the end.
TEST(OdsReader, RepeatsAndMergedCells) {
    const std::string rows =
        // A merged title: the covered cells are empty, whatever they hold.
        OdsRow("<table:table-cell table:number-columns-spanned=\"3\" office:value-type=\"string\">"
               "<text:p>RIM12</text:p></table:table-cell><table:covered-table-cell "
               "table:number-columns-repeated=\"2\" office:value-type=\"string\"><text:p>hidden"
               "</text:p></table:covered-table-cell>" +
               NumberCell("1")) +
        // Empty rows repeated far down are passed over, not expanded.
        "<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell "
        "table:number-columns-repeated=\"16384\"/></table:table-row>" +
        // A value repeated across cells, and empty cells repeated to the grid's edge.
        OdsRow("<table:table-cell table:number-columns-repeated=\"3\" office:value-type=\"float\" "
               "office:value=\"0\"/><table:table-cell table:number-columns-repeated=\"1000\"/>" +
               NumberCell("2") + "<table:table-cell table:number-columns-repeated=\"15380\"/>") +
        // A row of values repeated gives each copy with its own number.
        "<table:table-row table:number-rows-repeated=\"3\">" + TextCell("same") + NumberCell("7") +
        "</table:table-row>" +
        "<table:table-row table:number-rows-repeated=\"48572\"><table:table-cell/>"
        "</table:table-row>";
    // In row 1000002 each of the 1000 empty cells adds a bar and one more stands before N2, while
    // the 15380 empty cells after it add none: a row ends with its last value. Together 3 + 1000 +
    // 1 + 15380 cells make 16384 columns.
    const std::string shown = Read(OdsTable("Sheet1", rows));
    EXPECT_EQ(shown, "1: TRIM12|||N1\n1000002: N0|N0|N0" + std::string(1000, '|') +
                         "|N2\n"
                         "1000003: Tsame|N7\n1000004: Tsame|N7\n1000005: Tsame|N7\n");
}

// The content part is read plainly as far as it has the shape spreadsheet programs write, and by
// the parser from the start where it leaves it (TPlainXml): the rows are each given once, in
// order, and the parser's verdict comes at its place.
TEST(OdsReader, ReadByTheParserWhereThePlainReadingLeaves) {
    std::string rows;
    std::string shown;
    // Each of these rows holds its own number, so a row lost, doubled or out of order shows in the
    // comparison.
    for (int r = 1; r <= 300; ++r) {
        rows += OdsRow(NumberCell(std::to_string(r)));
        shown += std::to_string(r) + ": N" + std::to_string(r) + "\n";
    }
    // The repeated row takes the numbers 301 and 302, and the comment that ends the plain reading
    // follows it. When the parser starts again from the top, rows already given must not come a
    // second time, even where one element stands for two of them. The &amp; in row 303 must come
    // out as a plain &.
    rows += "<table:table-row table:number-rows-repeated=\"2\">" + TextCell("twice") +
            "</table:table-row><!-- a comment, which only the parser reads -->" +
            OdsRow(TextCell("a &amp; b"));
    shown += "301: Ttwice\n302: Ttwice\n303: Ta & b\n";
    EXPECT_EQ(Read(OdsTable("Sheet1", rows)), shown);

    // The last row carries the attribute a twice, which XML forbids. Opening must still succeed
    // and the 303 rows before it must come out, since the error belongs to the call that reaches
    // the bad row.
    TOdsRows malformed;
    malformed.OpenBytes(OdsBytes(OdsTable("Sheet1", rows + "<table:table-row a=\"1\" a=\"2\"/>")));
    TWorkbookRow row;
    for (int r = 1; r <= 303; ++r)
        ASSERT_TRUE(malformed.NextRow(row));
    EXPECT_EQ(row.Number, 303);
    EXPECT_RAISES(InOutError, malformed.NextRow(row),
                  "Workbook part content.xml is malformed (duplicate attribute, line 1)");
    // After the error the reader stays at its end: a further call gives false and does not raise
    // again.
    EXPECT_FALSE(malformed.NextRow(row));
}

// A document may bind the namespaces to prefixes of its own; the names are read by their
// namespaces, and a prefix bound elsewhere names nothing of the spreadsheet.
TEST(OdsReader, NamesByTheirNamespacesWhateverThePrefixes) {
    // The prefix office is bound to a foreign namespace here, and the first cell carries
    // office:value="1" beside the o:value that counts. A reader going by the written prefix would
    // take the 1, or find no spreadsheet at all.
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><o:document-content "
        "xmlns:o=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:t=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:x=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:c=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
        "xmlns:office=\"urn:example:other\"><o:body><o:spreadsheet>"
        "<t:table t:name=\"Rims\"><t:table-row t:number-rows-repeated=\"2\">"
        "<t:table-cell o:value-type=\"float\" o:value=\"41.069999999999993\" "
        "office:value=\"1\"><x:p>41.07</x:p></t:table-cell>"
        "<t:table-cell t:number-columns-repeated=\"2\" o:value-type=\"string\" "
        "c:value-type=\"error\"><x:p>#N/A</x:p></t:table-cell></t:table-row>"
        "</t:table></o:spreadsheet></o:body></o:document-content>";
    TOdsRows rows;
    rows.OpenBytes(Zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                        {"content.xml", content}}));
    // Both repeats hold under the other prefixes: the row comes twice, with the error cell twice
    // in each. c:value-type="error" outweighs o:value-type="string", so those cells show as E and
    // not as T.
    EXPECT_EQ(Shown(rows),
              "1: N41.069999999999993|E#N/A|E#N/A\n2: N41.069999999999993|E#N/A|E#N/A\n");
    EXPECT_EQ(rows.SheetName(), "Rims");
    EXPECT_EQ(rows.SheetNames(), std::vector<std::string>{"Rims"});
}

// A sheet is matched by its exact name, case and blank included: "Run 2" is found, while "data" is
// refused although there is a "Data".
TEST(OdsReader, TheSheetChosenByName) {
    const std::string tables = OdsTable("Notes", OdsRow(TextCell("see Data"))) +
                               OdsTable("Data", OdsRow(NumberCell("1"))) +
                               OdsTable("Run 2", OdsRow(NumberCell("2")));
    TOdsRows rows;
    // No sheet is named in this call, so the first table of the document is read.
    rows.OpenBytes(OdsBytes(tables));
    EXPECT_EQ(Shown(rows), "1: Tsee Data\n");
    EXPECT_EQ(rows.SheetName(), "Notes");
    // The list holds the tables in document order, including those after the sheet that was read.
    EXPECT_EQ(rows.SheetNames(), (std::vector<std::string>{"Notes", "Data", "Run 2"}));
    EXPECT_EQ(Read(tables, "Run 2"), "1: N2\n");
    // Tables nested in a cell are no sheets, and their cells none of the sheet's.
    EXPECT_EQ(Read(OdsTable("Data", OdsRow("<table:table-cell><table:table table:name=\"inner\">" +
                                           OdsRow(NumberCell("9")) + "</table:table>" +
                                           "</table:table-cell>" + NumberCell("1")))),
              "1: |N1\n");
    EXPECT_RAISES(InOutError, Read(tables, "data"),
                  "The workbook has no sheet \"data\" (its sheets: Notes, Data, Run 2)");
    EXPECT_RAISES(InOutError, Read(""), "The workbook holds no worksheet");
}

TEST(OdsReader, RefusalsAndBounds) {
    // Placed below 1048576 empty rows, this row's value falls in row 1048577. In the same way
    // 16384 empty cells push a number to column 16385, one past XFD.
    const std::string row = OdsRow(NumberCell("1"));
    // The numbers in the cases are chosen against these bounds. Nine copies of "12345" are 9 cells
    // of 5 characters each, within the first two bounds, but 45 bytes together, over the 40
    // allowed; six rows of two numbers make 12 cells, over the 10.
    TWorkbookLimits small;
    small.Cells = 10;
    small.TextChars = 8;
    // A cell's paragraph is already at depth 7: document-content, body, spreadsheet, table, row,
    // cell, paragraph. The first text:span is the eighth level and still allowed; the second one
    // breaks the bound.
    small.XmlDepth = 8;
    small.SheetTextBytes = 40;
    struct Row {
        const char* name;
        std::string bytes;
        TWorkbookLimits limits;
        std::string text;
    };
    // An archive without a mimetype entry is not refused for that: the malformed and the DOCTYPE
    // case get as far as the parsing of content.xml. The text document is refused by its mimetype,
    // although its content part has an office:spreadsheet element.
    const Row rows[] = {
        {"no zip archive",
         "SiO2,TiO2\r\n",
         {},
         "The file is not an .ods spreadsheet. Save the "
         "workbook as .xlsx, .ods or .csv"},
        {"a zip archive without content.xml",
         Zip({{"xl/workbook.xml", "<workbook/>"}}),
         {},
         "The file is a zip archive without content.xml, not an .ods spreadsheet. Save the "
         "workbook as .xlsx, .ods or .csv"},
        {"a text document",
         Zip({{"mimetype", "application/vnd.oasis.opendocument.text"},
              {"content.xml", ContentPart("")}}),
         {},
         "The file is an OpenDocument file but no spreadsheet. Save the workbook as .xlsx, "
         ".ods or .csv"},
        {"malformed XML",
         Zip({{"content.xml", "<office:document-content><table:table>"}}),
         {},
         "Workbook part content.xml is malformed (no element found, line 1)"},
        {"a DOCTYPE",
         Zip({{"content.xml", "<!DOCTYPE x [<!ENTITY a \"aaaa\">]><x>&a;</x>"}}),
         {},
         "Workbook part content.xml is malformed (it declares a DOCTYPE)"},
        {"cells repeated past the bound",
         OdsBytes(OdsTable("S", OdsRow("<table:table-cell table:number-columns-repeated=\"11\" "
                                       "office:value-type=\"float\" office:value=\"1\"/>"))),
         small, "Workbook too large: content.xml holds more than 10 cells"},
        {"a row repeated past the bound",
         OdsBytes(OdsTable("S", "<table:table-row table:number-rows-repeated=\"6\">" +
                                    NumberCell("1") + NumberCell("2") + "</table:table-row>")),
         small, "Workbook too large: content.xml holds more than 10 cells"},
        {"a long text", OdsBytes(OdsTable("S", OdsRow(TextCell("123456789")))), small,
         "Workbook too large: a text in content.xml holds more than 8 characters"},
        {"blanks past the bound",
         OdsBytes(OdsTable("S", OdsRow("<table:table-cell><text:p><text:s text:c=\"999999999\"/>"
                                       "</text:p></table:table-cell>"))),
         small, "Workbook too large: a text in content.xml holds more than 8 characters"},
        {"texts repeated past the bound",
         OdsBytes(OdsTable("S", "<table:table-row table:number-rows-repeated=\"9\">" +
                                    TextCell("12345") + "</table:table-row>")),
         small, "Workbook too large: the cells of content.xml hold more than 40 bytes of text"},
        {"nesting",
         OdsBytes(OdsTable("S", OdsRow("<table:table-cell><text:p><text:span><text:span>"
                                       "<text:span>x</text:span></text:span></text:span>"
                                       "</text:p></table:table-cell>"))),
         small, "Workbook too large: content.xml nests elements deeper than 8"},
        {"a value below the last row",
         OdsBytes(OdsTable("S", "<table:table-row table:number-rows-repeated=\"1048576\">"
                                "<table:table-cell/></table:table-row>" +
                                    row)),
         {},
         "Workbook too large: content.xml has a row beyond row 1048576"},
        {"a value beyond the last column",
         OdsBytes(
             OdsTable("S", OdsRow("<table:table-cell table:number-columns-repeated=\"16384\"/>" +
                                  NumberCell("1")))),
         {},
         "Workbook too large: content.xml has a cell beyond column XFD"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The block both opens the file and reads it to the end, so a refusal counts whether it
        // comes from OpenBytes or from a later NextRow. Inside it `rows` is the reader and hides
        // the table of cases.
        EXPECT_RAISES(
            InOutError,
            {
                TOdsRows rows;
                rows.OpenBytes(r.bytes, "", r.limits);
                Shown(rows);
            },
            r.text);
    }
    TempDir dir;
    // Open takes a path where OpenBytes takes the bytes; content that is no zip archive gets the
    // same refusal either way.
    EXPECT_RAISES(InOutError, TOdsRows().Open(dir.Write("t.ods", "SiO2\r\n")),
                  "The file is not an .ods spreadsheet. Save the workbook as .xlsx, .ods or .csv");
    // Path only forms the name and nothing is written under it, so the file does not exist.
    EXPECT_RAISES(InOutError, TOdsRows().Open(dir.Path("gone.ods")), "File not found");
}

} // namespace
} // namespace zelk::test

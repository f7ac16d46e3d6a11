// The rows of CSV and TSV files: delimiters, quoting, line ends, lines and spreadsheet rows.
#include "tables/csv_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/error_texts.h"
#include "support/raises.h"
#include "support/temp_dir.h"

namespace zelk::test {
namespace {

using TDelimiters = TCsvRowReader::TDelimiters;

/// Each row as "line/sheet row: cell|cell", with line ends in cells shown as \r and \n.
std::vector<std::string> RowsOf(const std::string& bytes, TDelimiters delimiters,
                                std::size_t chunkSize = TTextInFile::DefaultChunkSize,
                                char* delimiter = nullptr) {
    // The file is opened before the reader is built on it and stays alive through the last call,
    // since the reader works on this object and not on a string of its own. chunkSize sets how the
    // same bytes are cut into blocks; it must not change the rows returned.
    TTextInFile file(chunkSize);
    file.OpenBytes(bytes);
    TCsvRowReader reader(file, delimiters);
    std::vector<std::string> rows;
    TTableRow row;
    // One TTableRow serves every call, so NextRow has to replace the cells of the row before. If
    // it appended, the second row of "a,b\nc,d" would come out with four cells.
    while (reader.NextRow(row)) {
        // Both places are shown because they part after a line break inside quotes or an empty
        // line: Line counts line ends in the data, SheetRow counts rows as a spreadsheet would.
        std::string shown = std::to_string(row.Line) + "/" + std::to_string(row.SheetRow) + ":";
        for (std::size_t i = 0; i < row.Cells.size(); ++i) {
            // Even 41.07 arrives as Text here. Turning a cell into a number is left to the cell
            // functions, which know about the decimal comma.
            EXPECT_EQ(row.Cells[i].Kind, TTableCell::TKind::Text);
            // The first cell follows a blank and later ones a bar, so ",," with its three empty
            // cells reads "1/1: ||", and a single empty cell still differs from no cells by its
            // blank.
            shown += i == 0 ? " " : "|";
            for (const char c : row.Cells[i].Text)
                shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
        }
        rows.push_back(shown);
    }
    EXPECT_FALSE(reader.NextRow(row)); // the end stays the end
    // The delimiter is asked for only after the last row, when the header has surely been scanned;
    // callers that pass no pointer skip it.
    if (delimiter)
        *delimiter = reader.DelimiterChosen();
    return rows;
}

using Rows = std::vector<std::string>;

// A comma outside quotes in the header wins even when semicolons are there too; the semicolon is
// taken only without such a comma, and empty data falls back to the comma. In "\"a,b\";MgO" the
// only comma is quoted, so the semicolon is chosen and "1,5" in the next row stays one cell. With
// Tab nothing is weighed: commas and semicolons are plain text.
TEST(CsvRows, DelimiterByEndingAndHeader) {
    struct Row {
        const char* name;
        TDelimiters delimiters;
        std::string bytes;
        char delimiter;
        // Expected rows in the form RowsOf writes, so an empty list means that the first NextRow
        // already returns false.
        Rows rows;
    };
    const Row rows[] = {
        {"comma",
         TDelimiters::CommaOrSemicolon,
         "SiO2,MgO\n41.07,15.07\n",
         ',',
         {"1/1: SiO2|MgO", "2/2: 41.07|15.07"}},
        {"semicolon",
         TDelimiters::CommaOrSemicolon,
         "SiO2;MgO\n41,07;15,07\n",
         ';',
         {"1/1: SiO2|MgO", "2/2: 41,07|15,07"}},
        {"semicolon and comma in the header",
         TDelimiters::CommaOrSemicolon,
         "SiO2;MgO,note\n1;2,3\n",
         ',',
         {"1/1: SiO2;MgO|note", "2/2: 1;2|3"}},
        {"comma only inside quotes",
         TDelimiters::CommaOrSemicolon,
         "\"a,b\";MgO\nx;1,5\n",
         ';',
         {"1/1: a,b|MgO", "2/2: x|1,5"}},
        {"semicolon only inside quotes",
         TDelimiters::CommaOrSemicolon,
         "\"a;b\",MgO\n",
         ',',
         {"1/1: a;b|MgO"}},
        {"empty rows of semicolons before the header",
         TDelimiters::CommaOrSemicolon,
         ";;\n\nSiO2;MgO\n",
         ';',
         {"1/1: ||", "3/3: SiO2|MgO"}},
        {"tab",
         TDelimiters::Tab,
         "SiO2\tMgO,x;y\n41.07\t15.07\n",
         '\t',
         {"1/1: SiO2|MgO,x;y", "2/2: 41.07|15.07"}},
        {"header alone without a line end",
         TDelimiters::CommaOrSemicolon,
         "SiO2;MgO",
         ';',
         {"1/1: SiO2|MgO"}},
        {"nothing", TDelimiters::CommaOrSemicolon, "", ',', {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The header is scanned as its blocks come, however they cut it.
        for (const std::size_t chunk : {std::size_t{1}, TTextInFile::DefaultChunkSize}) {
            // Zero is no case's delimiter, so the check below fails if RowsOf leaves the variable
            // unset.
            char delimiter = 0;
            EXPECT_EQ(RowsOf(row.bytes, row.delimiters, chunk, &delimiter), row.rows);
            EXPECT_EQ(delimiter, row.delimiter);
        }
    }
}

// Line ends are CR LF, LF or a lone CR, and each counts one line wherever it stands.
TEST(CsvRows, QuotingLineEndsAndRowPlaces) {
    struct Row {
        const char* name;
        std::string bytes;
        Rows rows;
    };
    const Row rows[] = {
        {"CR LF", "a,b\r\nc,d\r\n", {"1/1: a|b", "2/2: c|d"}},
        {"LF", "a,b\nc,d", {"1/1: a|b", "2/2: c|d"}},
        {"CR", "a,b\rc,d\r", {"1/1: a|b", "2/2: c|d"}},
        {"empty lines of each kind are rows without cells",
         "a\r\n\r\n\n\rb\r\n",
         {"1/1: a", "5/5: b"}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a,b\n",
         {"1/1: a|b"}},
        {"quoted delimiter and doubled quotes", "\"x, \"\"y\"\"\",b\n", {"1/1: x, \"y\"|b"}},
        {"line breaks inside quotes count as lines, not rows",
         "\"one\r\ntwo\nthree\rfour\",b\r\nc\n",
         {"1/1: one\\r\\ntwo\\nthree\\rfour|b", "5/2: c"}},
        {"a CR closing a quoted cell and an LF ending its row are two lines",
         "\"a\r\"\nb\n",
         {"1/1: a\\r", "3/2: b"}},
        {"blanks are kept", " a ,\"b \",\t\n", {"1/1:  a |b |\t"}},
        {"empty cells", ",,\n", {"1/1: ||"}},
        {"empty quoted cell", "\"\",x\n", {"1/1: |x"}},
        {"last row without a line end", "a\nb", {"1/1: a", "2/2: b"}},
        {"bytes of every kind kept", "Müntener\x01\xff,b\n", {"1/1: Müntener\x01\xff|b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Read in blocks of the default size; the cutting of line ends and quoted cells by small
        // blocks has its own test below.
        EXPECT_EQ(RowsOf(row.bytes, TDelimiters::CommaOrSemicolon), row.rows);
    }
}

TEST(CsvRows, RowsAreTheSameWhateverTheBlocksTheyArriveIn) {
    // The lines are 1 for the header, 2 and 3 for the cell with a break, 4 for the empty one, 5
    // and 6 for the rest. The 200 x's make one field longer than the largest block below, so it
    // must be gathered over several.
    const std::string bytes = "title;SiO2;MgO\r\n\"amph\r\n5264\";41,07;15,07\r\n\r\n"
                              "\"long title " +
                              std::string(200, 'x') + "\";1;2\r\nlast;3;4";
    const Rows whole = RowsOf(bytes, TDelimiters::CommaOrSemicolon);
    // Four rows from five sheet rows, as the empty one is skipped but counted. It is an ASSERT
    // because the indexing below needs all four.
    ASSERT_EQ(whole.size(), 4u);
    EXPECT_EQ(whole[1], "2/2: amph\\r\\n5264|41,07|15,07");
    EXPECT_EQ(whole[2].substr(0, 18), "5/4: long title xx");
    EXPECT_EQ(whole[3], "6/5: last|3|4");
    // With blocks of one byte every CR is parted from its LF, and the pair must still count as one
    // line end.
    for (const std::size_t chunk : {1, 2, 3, 7, 64}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(RowsOf(bytes, TDelimiters::CommaOrSemicolon, chunk), whole);
    }
}

TEST(CsvRows, QuotesOutOfPlaceAreRefusedAtTheirRow) {
    struct Row {
        const char* name;
        std::string bytes;
        const char* text;
        long line;
    };
    // The last case has 16384 commas and so 16385 cells, one more than a worksheet holds. The rows
    // before the bad one are sound and must be returned first.
    const Row rows[] = {
        {"quote inside an unquoted cell", "a,b\nc,d \"e\"\n", MisplacedQuoteText, 2},
        {"text after a closing quote", "a,b\nc,\"d\"e\n", MisplacedQuoteText, 2},
        {"in a row after a line break in quotes", "a,b\n\"c\nc\",d\"\n", MisplacedQuoteText, 2},
        {"quote never closed", "a,b\nc,\"d\n\ne,f\n", UnclosedQuoteText, 2},
        {"quote never closed in the header", "\"a,b\n", UnclosedQuoteText, 1},
        {"a row wider than a worksheet", "a,b\nc,d\n" + std::string(16384, ',') + "\n",
         TooManyCellsText, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const std::size_t chunk : {std::size_t{1}, TTextInFile::DefaultChunkSize}) {
            TTextInFile file(chunk);
            file.OpenBytes(row.bytes);
            TCsvRowReader reader(file, TDelimiters::CommaOrSemicolon);
            TTableRow taken;
            // The whole loop is handed to the macro, so the error may come from any call of
            // NextRow, whether in the header or rows later.
            auto raised = EXPECT_RAISES(InOutError, while (reader.NextRow(taken)){}, row.text);
            ASSERT_TRUE(raised);
            EXPECT_EQ(raised->Line, row.line);
        }
    }
}

// A file without line ends or with a quote never closed would have its field gathered to the
// end of the data: fields and rows are refused past their bounds, where their row starts.
TEST(CsvRows, FieldsAndRowsWithinTheirBounds) {
    // Exactly at the bound, so one more "x" makes the smallest field that is refused.
    const std::string field(MaxFieldBytes, 'x');
    std::string fifteenFields = field, seventeenFields;
    // Starts at 1 because fifteenFields already holds one field: fourteen more make fifteen,
    // joined by fourteen commas.
    for (int i = 1; i < 15; ++i)
        fifteenFields += "," + field;
    seventeenFields = fifteenFields + "," + field + "," + field;
    struct Row {
        const char* name;
        TDelimiters delimiters;
        std::string bytes;
        const char* text; // null: read to the end
        long line;
    };
    const Row rows[] = {
        {"field at its bound", TDelimiters::CommaOrSemicolon, "a,b\n" + field + ",1\n", nullptr, 0},
        {"field past its bound", TDelimiters::CommaOrSemicolon, "a,b\n1,2\n\n" + field + "x,1\n",
         FieldTooLongText, 4},
        {"quote never closed, far past the bound", TDelimiters::CommaOrSemicolon,
         "a,b\n1,\"" + std::string(3 * MaxFieldBytes, 'x'), FieldTooLongText, 2},
        {"doubled quotes, half the bytes", TDelimiters::CommaOrSemicolon,
         "a,b\n\"" + std::string(2 * MaxFieldBytes, '"') + "\",1\n", nullptr, 0},
        {"no delimiter and no line end", TDelimiters::Tab, std::string(3 * MaxFieldBytes, '\0'),
         FieldTooLongText, 1},
        {"row of fifteen fields at the bound", TDelimiters::CommaOrSemicolon,
         "a\n" + fifteenFields + "\n", nullptr, 0},
        {"row past its bound", TDelimiters::CommaOrSemicolon, "a\n" + seventeenFields + "\n",
         RowTooLongText, 2},
        {"header past the row bound", TDelimiters::CommaOrSemicolon,
         ";;\n\n" + std::string(MaxRowBytes + 1, '\0'), RowTooLongText, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTextInFile file;
        file.OpenBytes(row.bytes);
        TCsvRowReader reader(file, row.delimiters);
        TTableRow taken;
        if (!row.text) {
            long read = 0;
            while (reader.NextRow(taken))
                ++read;
            // Each accepted case is a header and one large row, so two rows prove that the large
            // one was returned and not dropped.
            EXPECT_EQ(read, 2);
            continue;
        }
        auto raised = EXPECT_RAISES(InOutError, while (reader.NextRow(taken)){}, row.text);
        ASSERT_TRUE(raised);
        EXPECT_EQ(raised->Line, row.line);
    }
}

TEST(CsvRows, ARowAsWideAsAWorksheetIsRead) {
    // One comma fewer than the bound gives exactly MaxRowCells cells, the last of them "x"; the
    // row refused for its width above is the other side of this limit.
    const std::string widest(TCsvRowReader::MaxRowCells - 1, ',');
    TTextInFile file;
    file.OpenBytes("a\n" + widest + "x\n");
    TCsvRowReader reader(file, TDelimiters::CommaOrSemicolon);
    TTableRow row;
    ASSERT_TRUE(reader.NextRow(row));
    // The header has a single cell, so this also shows that it does not limit how wide later rows
    // may be.
    ASSERT_TRUE(reader.NextRow(row));
    ASSERT_EQ(row.Cells.size(), TCsvRowReader::MaxRowCells);
    EXPECT_EQ(row.Cells.back().Text, "x");
}

} // namespace
} // namespace zelk::test

// The CSV form of the results table: fields quoted only where RFC 4180 needs it, numbers as the
// shortest text of the same double, and whole rows ended with CR LF.
#include "report/csv_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "core/io_errors.h"
#include "support/raises.h"

namespace zelk {
namespace {

// Each row appends one field to text that is already there. Only a comma, a double quote, CR or LF
// brings the quotes on, and a quote inside is doubled, so a field that is one quote becomes four.
// Every other byte passes through unchanged.
TEST(AppendCsvField, QuotesOnlyWhatNeedsIt) {
    struct {
        const char* name;
        // A std::string, because one row holds a NUL byte: a plain C string would end after its
        // first character instead of giving all four bytes.
        std::string field;
        std::string expected;
    } const rows[] = {
        {"plain", "amph 5264", "amph 5264"},
        {"empty", "", ""},
        {"blanks kept", "  rim ", "  rim "},
        {"comma", "core, near albite", "\"core, near albite\""},
        {"quote", "the \"dark\" rim", "\"the \"\"dark\"\" rim\""},
        {"only a quote", "\"", "\"\"\"\""},
        {"carriage return", "a\rb", "\"a\rb\""},
        {"line feed", "a\nb", "\"a\nb\""},
        {"semicolon and tab", "a;b\tc", "a;b\tc"},
        {"Latin-1 bytes as they are", "caf\xe9", "caf\xe9"},
        {"UTF-8 bytes as they are", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"control bytes as they are", std::string("a\0b\x1a", 4), std::string("a\0b\x1a", 4)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The earlier text must survive, and the comma between fields is not the function's to
        // add.
        std::string out = "x,";
        AppendCsvField(out, row.field);
        EXPECT_EQ(out, "x," + row.expected);
    }
}

// Fixed and exponent form compete on length: 0.0001 takes 6 characters against 5 for 1e-04, so the
// exponent wins. For 0.001 both take 5, and the fixed form is kept.
TEST(AppendShortestNumber, ShortestTextOfTheSameDouble) {
    struct {
        const char* name;
        double value;
        const char* expected;
    } const rows[] = {
        {"as read", 41.07, "41.07"},
        {"whole", 1134, "1134"},
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "-0"},
        {"negative", -76.95, "-76.95"},
        {"needs 17 digits", 0.1 + 0.2, "0.30000000000000004"},
        {"worked example's F", 0.97849, "0.97849"},
        {"shorter in exponent form", 0.0001, "1e-04"},
        {"fixed when shorter", 0.001, "0.001"},

        {"large in exponent form", 1e21, "1e+21"},
        {"largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min(), "5e-324"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out;
        AppendShortestNumber(out, row.value);
        EXPECT_EQ(out, row.expected);
    }
}

TEST(AppendShortestNumber, EveryTextReadsBackAsTheSameDouble) {
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(14);
    for (int i = 0; i < 100000; ++i) {
        double value;
        // Random bits rather than random values reach every exponent, both signs and the
        // subnormals.
        const std::uint64_t bits = random();
        std::memcpy(&value, &bits, sizeof value);
        // NaN and the infinities are left out, about one pattern in 2048.
        if (!std::isfinite(value))
            continue;
        std::string text;
        AppendShortestNumber(text, value);
        double back = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
        // The whole text must be consumed, with nothing left behind the number.
        ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
        // Comparing bytes tells -0 from 0, which == would not.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

// Takes a plain function pointer, so the lambdas passed in cannot capture. Close comes before the
// bytes are read, because text may still sit in the file's buffer until then.
std::string Written(void (*write)(TTextOutFile&)) {
    TMemorySink sink;
    TTextOutFile out;
    out.Attach(sink);
    write(out);
    out.Close();
    return sink.Bytes;
}

TEST(WriteCsvHeader, NamesEveryColumnInOrder) {
    const std::string header = Written([](TTextOutFile& out) { WriteCsvHeader(out); });
    EXPECT_EQ(header.substr(0, 32), "title,SiO2_wt,TiO2_wt,Al2O3_wt,C");
    EXPECT_EQ(header.substr(header.size() - 42), "AS95_edri_C_lowest,T_AS95_edri_C_highest\r\n");
    // Columns are separated, not ended, by commas, so there is one fewer than there are columns.
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), ResultColumnCount - 1);
}

TEST(WriteCsvRow, EachKindOfCell) {
    const std::string row = Written([](TTextOutFile& out) {
        TResultsRow r;
        r.Cells[TitleColumn] = TextCell("core, \"dark\"");
        r.Cells[WtPctColumns] = NumberCell(41.07);
        r.Cells[EdTrValidColumn] = BooleanCell(true);
        r.Cells[EdRiValidColumn] = BooleanCell(false);
        r.Cells[ResultColumnCount - 1] = NumberCell(1031.25);
        WriteCsvRow(r, out);
    });
    // Cells left unset are written empty, so the gaps between the filled columns are runs of
    // commas. The string must be at least as long as the longest run, since substr would silently
    // return fewer.
    const std::string commas(ResultColumnCount, ',');
    EXPECT_EQ(row, "\"core, \"\"dark\"\"\",41.07" + commas.substr(0, EdTrValidColumn - 1) +
                       "true,false" + commas.substr(0, ResultColumnCount - EdRiValidColumn - 1) +
                       "1031.25\r\n");
}

TEST(WriteCsvRow, AFailingFileRaisesItsError) {
    TMemorySink sink;
    sink.Capacity = 10;
    TTextOutFile out(16);
    out.Attach(sink);
    TResultsRow r;
    r.Cells[TitleColumn] = TextCell("amph 5264");
    // Close is part of the statement because the error may come only when the buffer is emptied.
    EXPECT_RAISES(
        InOutError,
        {
            WriteCsvRow(r, out);
            out.Close();
        },
        DiskFullText);
}

} // namespace
} // namespace zelk

// The block of one analysis: the worked example byte for byte, the optional warnings line, the
// asterisks of each flag, the rounding of temperatures and the failures.
#include "report/report_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/error_texts.h"
#include "support/raises.h"
#include "support/template_analysis.h"
#include "thermo/checked_math.h"
#include "thermo/compute_analysis.h"
#include "thermo/temperatures.h"

namespace zelk::test {
namespace {

// The lines joined with CR LF, each one ended.
std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& line : lines)
        s += line + "\r\n";
    return s;
}

// Writes the shared Analysis record as it stands, so the caller must have filled it first. The
// file is closed before the bytes are read, to empty its buffer into the sink.
std::string WriteBlock() {
    TMemorySink sink;
    TTextOutFile out;
    out.Attach(sink);
    WriteReport(Analysis.WtPct, Analysis.Cats, NumOxides, out);
    out.Close();
    return sink.Bytes;
}

// The lines of a block, without their line ends.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Empty lines are kept as empty strings, so a line's index is its place in the block.
    for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(bytes.substr(at, end - at));
    // The position equals the size only if the bytes end with CR LF. An unfinished last line is
    // not returned, but it fails the test here.
    EXPECT_EQ(at, bytes.size()) << "text after the last line end";
    return lines;
}

// A computed analysis of plain values, for the tests that change one thing of it.
void LoadPlainAnalysis() {
    SetUpOxideTable();
    // The record is shared by all tests, so flags, warnings and values left by an earlier one are
    // cleared first.
    Analysis = TAnalysis{};
    Analysis.Title = "sample 12 rim";
    // Oxides count from 1, so the leading 0 only fills the unused first place.
    const double wt[] = {0, 45.21, 1.35, 10.48, 0.02, 3.10, 12.28, 0.29, 11.89, 11.08, 1.63, 0.52};
    const double cats[] = {0,     6.612, 0.149, 1.806, 0.002, 0.341,
                           1.502, 0.036, 2.592, 1.736, 0.462, 0.097};
    for (int i = 1; i <= NumOxides; ++i) {
        Analysis.WtPct[i] = wt[i];
        Analysis.Cats[i] = cats[i];
    }
    Analysis.XAb = 0.35;
    // The four temperatures stand for 0, 5, 10 and 15 kbar. One row falls from 983 to 932 and the
    // other rises from 712 to 763, so swapped rows or columns would show in the text.
    for (int k = 1; k <= 4; ++k) {
        Analysis.TEdTr[k] = 1000 - 17 * k;
        Analysis.TEdRi[k] = 695 + 17 * k;
    }
}

// Follows a template analysis through the computation to the finished text, so a change in either
// the temperatures or the layout shows up here.
TEST(WriteReport, WorkedExampleByteForByte) {
    LoadAnalysis(Template5264, 0.37);
    Analysis.Title = "amph 5264";
    // Must run before the report is written, which only prints what the record holds.
    CalcTemperatures(Analysis.WtPct);

    TMemorySink sink;
    TTextOutFile out;
    out.Attach(sink);
    // These heading lines are the test's own. The block itself opens with three blank lines, which
    // together with the one written here make the four in the expected text.
    out.WriteLn("Hornblende-plagioclase temperatures");
    out.WriteLn("from the equations in Quisteg & Sollat 1994");
    out.WriteLn();
    WriteReport(Analysis.WtPct, Analysis.Cats, NumOxides, out);
    out.Close();

    EXPECT_EQ(sink.Bytes,
              Lines({
                  "Hornblende-plagioclase temperatures",
                  "from the equations in Quisteg & Sollat 1994",
                  "",
                  "",
                  "",
                  "",
                  "amph 5264",
                  "",
                  "oxide     SiO2  TiO2 Al2O3 Cr2O3 Fe2O3   FeO   MnO   MgO   CaO  Na2O   K2O",
                  "wt %     41.07  2.46 12.79  0.00  9.08  3.72  0.29 15.07 11.08  2.29  0.41",
                  "cats     5.945 0.268 2.183 0.000 0.990 0.450 0.036 3.251 1.719 0.643 0.076",
                  "",
                  "         x(ab) in plag: 0.37",
                  "warnings:      Si<6.0",
                  "",
                  "   P             0     5    10    15   kbar",
                  "   T (ed-tr)  1134  1052   970   887   degC",
                  "   T (ed-ri)   949   959   969   979   degC",
              }));
}

// The block of a computed result is the block of the record after the same computation.
TEST(WriteReport, ResultGivesTheRecordsBlock) {
    for (const double xab : {0.37, 0.05, 0.95}) { // no flag; both flags; ed-ri's flag
        SCOPED_TRACE(xab);
        LoadAnalysis(Template5264, xab);
        TAnalysisInput input;
        input.Title = Analysis.Title = "amph 5264";
        // The input takes its weights before the computation is run on the record, so both routes
        // start from the same numbers.
        input.WtPct = Analysis.WtPct;
        input.XAb = xab;
        // Leaves its results in Analysis, where WriteBlock picks them up.
        CalcTemperatures(Analysis.WtPct);
        const std::string fromRecord = WriteBlock();

        const TAnalysisResult result = ComputeAnalysis(input);
        TMemorySink sink;
        TTextOutFile out;
        out.Attach(sink);
        WriteReport(result, out);
        out.Close();
        EXPECT_EQ(sink.Bytes, fromRecord);
        // The earlier text shows that AppendReport adds to the string instead of replacing it.
        std::string appended = "before";
        AppendReport(appended, result);
        EXPECT_EQ(appended, "before" + fromRecord);
    }
}

// The block has 14 lines, and a 15th only if the warnings text is not empty.
TEST(WriteReport, WarningsLineOnlyWhenThereAreWarnings) {
    const std::vector<std::string> withoutWarnings = {
        "",
        "",
        "",
        "sample 12 rim",
        "",
        "oxide     SiO2  TiO2 Al2O3 Cr2O3 Fe2O3   FeO   MnO   MgO   CaO  Na2O   K2O",
        "wt %     45.21  1.35 10.48  0.02  3.10 12.28  0.29 11.89 11.08  1.63  0.52",
        "cats     6.612 0.149 1.806 0.002 0.341 1.502 0.036 2.592 1.736 0.462 0.097",
        "",
        "         x(ab) in plag: 0.35",
        "",
        "   P             0     5    10    15   kbar",
        "   T (ed-tr)   983   966   949   932   degC",
        "   T (ed-ri)   712   729   746   763   degC",
    };
    LoadPlainAnalysis();
    EXPECT_EQ(WriteBlock(), Lines(withoutWarnings));

    std::vector<std::string> withWarnings = withoutWarnings;
    // Index 10 is the blank line after x(ab). The warnings go before it, so the blank still
    // separates them from the temperatures.
    withWarnings.insert(withWarnings.begin() + 10, "warnings:      XNaA<0.02   Si<6.0");
    // Each warning carries its own three leading blanks. The line adds only its label and three
    // more, hence six blanks before the first warning.
    Analysis.Warnings = "   XNaA<0.02   Si<6.0";
    const std::string block = WriteBlock();
    EXPECT_EQ(block, Lines(withWarnings));
    EXPECT_EQ(SplitLines(block).size(), 15u);
    EXPECT_EQ(withoutWarnings.size(), 14u);
}

// Each flag alone withholds its own thermometer's row, whatever the temperatures hold (here
// values that could not be written), independently of the warnings.
TEST(WriteReport, EachFlagReplacesItsOwnRowByAsterisks) {
    constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
    // An asterisk takes the same six places as a temperature, so the unit stays in its column.
    constexpr const char* Stars = "     *     *     *     *   degC";
    struct Row {
        const char* name;
        bool edTr, edRi;
        const char* warnings;
        std::string edTrLine, edRiLine;
    };
    const Row rows[] = {
        {"no flag", false, false, "", "   T (ed-tr)   983   966   949   932   degC",
         "   T (ed-ri)   712   729   746   763   degC"},
        {"ed-tr alone", true, false, "", std::string("   T (ed-tr)") + Stars,
         "   T (ed-ri)   712   729   746   763   degC"},
        {"ed-ri alone", false, true, "", "   T (ed-tr)   983   966   949   932   degC",
         std::string("   T (ed-ri)") + Stars},
        {"both, with a warning", true, true, "   XNaA<0.02", std::string("   T (ed-tr)") + Stars,
         std::string("   T (ed-ri)") + Stars},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reloaded for each row, so that flags and impossible temperatures do not carry over to
        // the next one.
        LoadPlainAnalysis();
        Analysis.EdTrInvalid = row.edTr;
        Analysis.EdRiInvalid = row.edRi;
        Analysis.Warnings = row.warnings;
        // Rounding any of these would raise an error, so the test also proves that a flagged row
        // is never rounded, rather than rounded and then hidden.
        if (row.edTr)
            Analysis.TEdTr = {0, Nan, 1e300, -1e300, Nan};
        if (row.edRi)
            Analysis.TEdRi = {0, Nan, 1e300, -1e300, Nan};
        const std::vector<std::string> lines = SplitLines(WriteBlock());
        // Guards the indexes below: with fewer than two lines the unsigned subtraction would wrap
        // around.
        ASSERT_GE(lines.size(), 2u);
        // Counted from the end, because the row with a warning has one line more.
        EXPECT_EQ(lines[lines.size() - 2], row.edTrLine);
        EXPECT_EQ(lines[lines.size() - 1], row.edRiLine);
    }
}

// Temperatures send halves to the even neighbour, so 712.5 gives 712 and 713.5 gives 714, unlike
// the fixed-point fields, where halves go away from zero. A value of -0.4 becomes a plain 0
// without a sign.
TEST(WriteReport, TemperaturesRoundHalfToEven) {
    LoadPlainAnalysis();
    Analysis.TEdTr = {0, 712.5, 713.5, 1234.4, -0.4};
    // Wide values take the room they need: 123456 fills its six places and 1234567 follows with no
    // blank between them.
    Analysis.TEdRi = {0, 123456.0, 1234567.0, -712.5, 2147483647.4};
    const std::vector<std::string> lines = SplitLines(WriteBlock());
    EXPECT_EQ(lines[12], "   T (ed-tr)   712   714  1234     0   degC");
    EXPECT_EQ(lines[13], "   T (ed-ri)1234561234567  -7122147483647   degC");
}

// The limits apply to the rounded value, not to the one given: -2147483648.5 lies below the 32-bit
// range, but its half goes to the even -2147483648, which fits.
TEST(RoundTemperature, Table) {
    struct Row {
        const char* name;
        double t;
        std::int32_t expected;
    };
    const Row rows[] = {
        {"just below a half", 712.4999999, 712}, {"half to even below", 712.5, 712},
        {"just above a half", 712.5000001, 713}, {"half to even above", 713.5, 714},
        {"negative half", -712.5, -712},         {"small negative", -0.4, 0},
        {"largest", 2147483647.4, 2147483647},   {"smallest by a half", -2147483648.5, -2147483648},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RoundTemperature(row.t), row.expected);
    }
}

// A temperature that has no 32-bit value while its flag is clear ends the run; nothing of the
// block reaches the file.
TEST(WriteReport, TemperatureWithoutAnIntegerValueIsAnInvalidOperation) {
    struct Row {
        const char* name;
        double t;
    };
    // The last two are finite and miss the range only by rounding: 2147483647.5 goes to the even
    // 2147483648, one above the largest value, and -2147483648.6 goes to -2147483649.
    const Row rows[] = {
        {"not a number", std::numeric_limits<double>::quiet_NaN()},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"negative infinity", -std::numeric_limits<double>::infinity()},
        {"rounds above the range", 2147483647.5},
        {"below the range", -2147483648.6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (bool edRi : {false, true}) {
            // Reloaded inside the inner loop, so only one thermometer holds the bad value at a
            // time. It sits at the third pressure, after two temperatures that could be written.
            LoadPlainAnalysis();
            (edRi ? Analysis.TEdRi : Analysis.TEdTr)[3] = row.t;
            TMemorySink sink;
            TTextOutFile out;
            out.Attach(sink);
            EXPECT_RAISES(ArithmeticError,
                          WriteReport(Analysis.WtPct, Analysis.Cats, NumOxides, out),
                          InvalidOperationText);
            // Closing hands over anything still buffered, so the empty sink below proves that not
            // even the lines before the temperatures were written.
            out.Close();
            EXPECT_EQ(sink.Bytes, "");
        }
    }
}

TEST(WriteReport, EmptyTitleNegativeXAbAndWideValues) {
    LoadPlainAnalysis();
    Analysis.Title = "";
    Analysis.XAb = -0.35;
    // 100.00 and 10.000 fill their six places, so only the label's blanks stand before them. The
    // -0.004 below rounds to zero but keeps its sign.
    Analysis.WtPct[SiO2] = 100.0;
    Analysis.WtPct[TiO2] = -0.004;
    Analysis.Cats[SiO2] = 10.0;
    const std::vector<std::string> lines = SplitLines(WriteBlock());
    ASSERT_EQ(lines.size(), 14u);
    // Three opening blank lines, the empty title and the blank after it: an empty title still
    // takes its line.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines[i], "") << i;
    EXPECT_EQ(lines[6],
              "wt %    100.00 -0.00 10.48  0.02  3.10 12.28  0.29 11.89 11.08  1.63  0.52");
    EXPECT_EQ(lines[7],
              "cats    10.000 0.149 1.806 0.002 0.341 1.502 0.036 2.592 1.736 0.462 0.097");
    // The x(ab) field is four wide, and the minus sign widens it to five.
    EXPECT_EQ(lines[9], "         x(ab) in plag: -0.35");
}

// The count limits the oxide, weight and cation lines alike. Zero and negative counts leave just
// the labels, and the block keeps its 14 lines.
TEST(WriteReport, CountOfOxideColumns) {
    struct Row {
        const char* name;
        std::int16_t n;
        const char* oxides;
    };
    const Row rows[] = {
        {"none", 0, "oxide   "},
        {"negative", -3, "oxide   "},
        {"two", 2, "oxide     SiO2  TiO2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadPlainAnalysis();
        TMemorySink sink;
        TTextOutFile out;
        out.Attach(sink);
        WriteReport(Analysis.WtPct, Analysis.Cats, row.n, out);
        out.Close();
        const std::vector<std::string> lines = SplitLines(sink.Bytes);
        ASSERT_EQ(lines.size(), 14u);
        EXPECT_EQ(lines[5], row.oxides);
        // The label takes 8 characters and each oxide 6, so two oxides give 20 on all three lines.
        EXPECT_EQ(lines[6].size(), std::string(row.oxides).size());
        EXPECT_EQ(lines[7].size(), std::string(row.oxides).size());
    }
}

// The error can surface at two moments: while the block is being written, or only at Close when
// the text still fits in the buffer.
TEST(WriteReport, FullFileFailsTheBlock) {
    LoadPlainAnalysis();
    {
        TMemorySink sink;
        sink.Capacity = 100;
        // The block is longer than both the 64-byte buffer and the 100 bytes of room, so
        // WriteReport itself meets the full sink.
        TTextOutFile out(64);
        out.Attach(sink);
        EXPECT_RAISES(InOutError, WriteReport(Analysis.WtPct, Analysis.Cats, NumOxides, out),
                      DiskFullText);
        // The failure has already been raised once, so closing afterwards must not raise it again.
        EXPECT_NO_THROW(out.Close());
        // What fitted stays in the sink: a failed block is left cut short, not taken back.
        EXPECT_EQ(sink.Bytes.size(), 100u);
    }
    {
        TTextOutFile out;
        // A Linux device that opens normally but refuses every write for lack of space.
        out.Create("/dev/full");
        // Must succeed, since the text is still in the default buffer. The caller learns of the
        // failure only from Close.
        WriteReport(Analysis.WtPct, Analysis.Cats, NumOxides, out);
        EXPECT_RAISES(InOutError, out.Close(), DiskFullText);
    }
}

} // namespace
} // namespace zelk::test

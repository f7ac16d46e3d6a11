// The fields of the report: fixed-point rounding at and around every half-way point, the
// exponent form, the non-finite values, integers, asterisks and text.
#include "report/report_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace zelk {
namespace {

// The value is first taken to 18 significant digits, and those digits are then rounded with halves
// going away from zero. That is why 12.125 gives 12.13, while 0.145, whose double lies just below
// the half, gives 0.14.
TEST(AppendFixed, Table) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        double value;
        // The width is a minimum: shorter text is padded on the left, longer text is never cut.
        int width, decimals;
        const char* expected;
    };
    // From 1e36 on the text has 18 digits, a four-digit exponent and a place for the sign, 26
    // characters in all, whatever the decimals asked for. In a field of 30 this leaves four blanks
    // before the sign's place.
    const Row rows[] = {
        {"half of the last decimal goes up", 12.125, 6, 2, " 12.13"},
        {"just below the half", 12.124999999, 6, 2, " 12.12"},
        {"just above the half", 12.125000001, 6, 2, " 12.13"},
        {"half below one", 0.125, 6, 2, "  0.13"},
        {"binary value above the half", 0.135, 6, 2, "  0.14"},
        {"binary value below the half", 0.145, 6, 2, "  0.14"},
        {"half with three decimals", 0.0005, 6, 3, " 0.001"},
        {"below the half with three decimals", 0.00049, 6, 3, " 0.000"},
        {"just below the next half", 0.00149, 6, 3, " 0.001"},
        {"the next half", 0.0015, 6, 3, " 0.002"},
        // The exact value ends in ...0.125; its 18 digits already end in a tie, settled to even.
        {"tie at the 18th digit goes to even", 1e15 + 0.125, 6, 2, "1000000000000000.12"},
        {"tie at the 18th digit goes to even up", 1e15 + 0.375, 6, 2, "1000000000000000.38"},
        {"tie at the 18th digit, even below", 1e15 + 0.625, 6, 2, "1000000000000000.62"},
        {"digits beyond the 18th are zeros", 123456789012345678901.0, 6, 2,
         "123456789012345684000.00"},
        {"zero", 0.0, 6, 2, "  0.00"},
        {"zero with three decimals", 0.0, 6, 3, " 0.000"},
        {"negative zero", -0.0, 6, 2, " -0.00"},
        {"small negative rounds to zero with its sign", -0.004, 6, 2, " -0.00"},
        {"negative", -1.235, 6, 2, " -1.24"},
        {"carry into the integer part", 0.9951, 6, 2, "  1.00"},
        {"below the carry", 0.995, 6, 2, "  0.99"},
        {"carry fills the field", 99.999, 6, 2, "100.00"},
        {"one hundred fills the field", 100.0, 6, 2, "100.00"},
        {"ten cations fill the field", 10.0, 6, 3, "10.000"},
        {"wider than the field", 1234.5, 6, 2, "1234.50"},
        {"negative wider than the field", -123.456, 6, 2, "-123.46"},
        {"x(ab)", 0.35, 4, 2, "0.35"},
        {"negative x(ab)", -0.35, 4, 2, "-0.35"},
        {"smallest double", 5e-324, 6, 2, "  0.00"},
        {"width zero", 3.14159, 0, 3, "3.142"},
        {"no decimals", 2.5, 4, 0, "   3"},
        {"just below 1e36", 9.99999999999999e35, 0, 2, "999999999999999009000000000000000000.00"},
        {"1e36 in exponent form", 1e36, 6, 2, " 1.00000000000000004E+0036"},
        {"exponent form ignores decimals", 1e36, 30, 3, "     1.00000000000000004E+0036"},
        {"negative exponent form", -1e40, 6, 2, "-1.00000000000000003E+0040"},
        {"largest double", std::numeric_limits<double>::max(), 6, 2, " 1.79769313486231571E+0308"},
        {"not a number", std::nan(""), 6, 2, "   NAN"},
        {"negative not a number", -std::nan(""), 6, 2, "   NAN"},
        {"infinity", Inf, 6, 2, "   INF"},
        {"negative infinity", -Inf, 6, 2, "  -INF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The bar shows that the text is appended and marks where the field's padding begins.
        std::string out = "|";
        AppendFixed(out, row.value, row.width, row.decimals);
        EXPECT_EQ(out, std::string("|") + row.expected);
        std::string exact = "|";
        // The exact route is held to the same table, because the next test uses it as the
        // reference for the short one.
        AppendFixedExact(exact, row.value, row.width, row.decimals);
        EXPECT_EQ(exact, std::string("|") + row.expected);
    }
}

// The short route of AppendFixed must give the text of the 18-digit route for every value:
// half-way points with their neighbouring doubles, ties hidden beyond the 17th digit, and
// values spread over every binary exponent the short route takes.
TEST(AppendFixed, ShortRouteAgreesWithTheEighteenDigitRoute) {
    // A fixed seed keeps the set of values the same from run to run.
    std::mt19937_64 random(20240501);
    std::vector<double> values;
    for (int d = 0; d <= 3; ++d) {
        const double unit = std::pow(10.0, -d);
        for (int i = 0; i < 20000; ++i) {
            // With d = 2 and a random 12 this gives 12.5 * 0.01 = 0.125, half-way between 0.12 and
            // 0.13. Most such products have no exact double, so the neighbours added below cover
            // both sides of the half.
            const double half = (static_cast<double>(random() % 2000000) + 0.5) * unit;
            values.push_back(half);
            values.push_back(std::nextafter(half, 0.0));
            values.push_back(std::nextafter(half, 1e300));
        }
    }
    for (int i = 0; i < 200000; ++i) {
        // Exponents run from -14 to 55.
        const int exponent = static_cast<int>(random() % 70) - 14;
        // The shift leaves 53 bits, as many as a double holds, so the fraction in [0, 1) and its
        // scaling are exact.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11) * 0x1p-53, exponent));
    }
    // Near 1e15 doubles are 0.125 apart, so the eighths are kept exactly and give ties at the 18th
    // digit. From 1e16 on the spacing is 2 or more and the fractions vanish, which leaves whole
    // numbers.
    for (double big = 1e14; big < 1e18; big *= 10)
        for (double frac : {0.125, 0.375, 0.625, 0.875, 0.0625, 0.5})
            values.push_back(big + frac);
    int mismatches = 0;
    for (double value : values) {
        // Each value is tried with every number of decimals, not just the one it was built for,
        // and with both signs.
        for (int d = 0; d <= 3; ++d) {
            for (double v : {value, -value}) {
                std::string fast, exact;
                AppendFixed(fast, v, 6, d);
                AppendFixedExact(exact, v, 6, d);
                // All mismatches are counted but only the first ten are printed, in hexadecimal so
                // that the exact double can be recovered.
                if (fast != exact && ++mismatches <= 10)
                    ADD_FAILURE() << std::hexfloat << v << " with " << d << " decimals: " << fast
                                  << " against " << exact;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The width is again a minimum: seven digits in a field of six push the text wider, with no blank
// to separate it from what stands before.
TEST(AppendInteger, Table) {
    struct Row {
        const char* name;
        std::int64_t value;
        int width;
        const char* expected;
    };
    const Row rows[] = {
        {"zero", 0, 6, "     0"},
        {"negative", -5, 6, "    -5"},
        {"four digits", 1234, 6, "  1234"},
        {"six digits fill the field", 123456, 6, "123456"},
        {"seven digits widen it", 1234567, 6, "1234567"},
        {"smallest 32-bit", -2147483648LL, 6, "-2147483648"},
        {"width zero", 15, 0, "15"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out;
        AppendInteger(out, row.value, row.width);
        EXPECT_EQ(out, row.expected);
    }
}

// All fields go into one string, so a blank too many or too few in one of them shifts the rest. "
// SiO2" gets one blank to reach six, the empty text becomes three blanks, and an asterisk in six
// places gets five blanks before it.
TEST(AppendText, FieldsAndAsterisks) {
    std::string out;
    AppendText(out, " SiO2", 6);
    AppendText(out, "longer than six", 6);
    AppendText(out, "", 3);
    AppendText(out, "bare", 0);
    AppendAsterisk(out, 6);
    AppendAsterisk(out, 0);
    EXPECT_EQ(out, "  SiO2longer than six   bare     **");
}

} // namespace
} // namespace zelk

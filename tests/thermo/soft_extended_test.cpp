// The software 80-bit type against the x87 hardware on the same operands, and its logarithm
// against MPFR's correctly rounded one.
#include "thermo/soft_extended.h"

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zelk::test {
namespace {

using Hard = long double;
static_assert(std::numeric_limits<Hard>::digits == 64, "the hardware to compare with is x87");

// The same number, or both not a number: a zero's sign counts.
bool Same(Hard a, Hard b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

Hard ToHard(const SoftExtended& x) {
    return static_cast<Hard>(x);
}

struct TOperands {
    const char* name;
    Hard a, b;
};

// Each operation and the double it stores, soft against hard; returns how many differ.
int CompareOperations(Hard a, Hard b, const char* name) {
    const SoftExtended sa{SoftExtended::Number(a)}, sb{SoftExtended::Number(b)};
    const Hard hard[] = {a + b, a - b, a * b, a / b};
    const SoftExtended soft[] = {sa + sb, sa - sb, sa * sb, sa / sb};
    const char* ops = "+-*/";
    int differing = 0;
    for (int i = 0; i < 4; ++i) {
        const bool same = Same(ToHard(soft[i]), hard[i]) &&
                          Same(static_cast<double>(soft[i]), static_cast<double>(hard[i]));
        if (!same && ++differing <= 5)
            ADD_FAILURE() << name << ": " << std::hexfloat << a << ' ' << ops[i] << ' ' << b
                          << " is " << hard[i] << " in hardware, " << ToHard(soft[i]) << " soft";
    }
    const Hard root = std::sqrt(std::fabs(a));
    if (!Same(ToHard(SoftSqrt(sa < 0 ? -sa : sa)), root) && ++differing <= 5)
        ADD_FAILURE() << name << ": the square root of " << std::hexfloat << std::fabs(a);
    if ((sa < sb) != (a < b) || (sa == sb) != (a == b) || (sa > sb) != (a > b)) {
        ADD_FAILURE() << name << ": comparison of " << std::hexfloat << a << " and " << b;
        ++differing;
    }
    return differing;
}

TEST(SoftExtended, HardCasesGiveTheHardwareResults) {
    const Hard one = 1, ulp = std::ldexp(one, -63), max = std::numeric_limits<Hard>::max();
    const Hard doubleBound = std::ldexp(one, 1024) - std::ldexp(one, 970);
    const Hard smallestDouble = std::numeric_limits<double>::denorm_min();
    const Hard near = std::nextafter(0.02, 1.0), below = std::nextafter(0.02, 0.0);
    const TOperands cases[] = {
        {"sum ties to even, down", one, ulp / 2},
        {"sum ties to even, up", one + ulp, ulp / 2},
        {"difference ties", one, ulp / 4},
        {"just past a tie", one, ulp / 2 + std::ldexp(one, -100)},
        {"65 binades apart, odd significand", one + ulp, -std::ldexp(1.5L, -65)},
        {"65 binades below a power of two", one, -std::ldexp(1.5L, -65)},
        {"product ties", one + std::ldexp(one, -32), one + std::ldexp(one, -32)},
        {"quotients that do not end", 10, 3},
        {"cancellation", one + ulp, one},
        {"signed zero", 0.0L, -0.0L},
        {"overflow of the range", max, max},
        {"just inside the range", max, 1 - ulp},
        {"at the double overflow bound", doubleBound, one},
        {"below the double overflow bound", doubleBound - std::ldexp(one, 960), one},
        {"double ties to even", one + std::ldexp(one, -53), one},
        {"double ties to even, up", one + std::ldexp(3.0L, -53), one},
        {"double subnormal tie", smallestDouble / 2, one},
        {"double subnormal, just past the tie", smallestDouble / 2 * (1 + ulp), one},
        {"double subnormal three halves", smallestDouble * 1.5L, one},
        {"zero divided by zero", 0, 0},
        {"division by zero", 1, 0},
        {"vacancy threshold", near, 0.02L},
        {"vacancy threshold from below", below, 0.02L},
        {"site fraction of Si near 7.8", (Hard(7.8) - 4), 4},
        {"X(ab) near 0.5", 1 - Hard(0.5 + 0x1p-53), Hard(0.5)},
        {"Si near 5.9 less 8", Hard(5.9), -8},
        {"NaA near 0.02", Hard(2.02), 2},
        {"NaM4 near 0.03", Hard(1.94), Hard(0.03)},
        {"log terms", Hard(0.0083143L), Hard(-3.3)},
    };
    for (const TOperands& c : cases)
        CompareOperations(c.a, c.b, c.name);
}

TEST(SoftExtended, RandomOperandsGiveTheHardwareResults) {
    std::mt19937_64 random(27);
    std::uniform_int_distribution<int> exponent(-70, 70), offset(-70, 70);
    int differing = 0;
    for (int i = 0; i < 1000000 && differing < 10; ++i) {
        const int e = exponent(random);
        // Significands with all 64 bits, exponents near each other for cancellation as often as
        // far apart.
        const Hard a = std::ldexp(static_cast<Hard>(random() | 1ULL << 63), e - 63);
        const Hard b = std::ldexp(static_cast<Hard>(random() | 1ULL << 63),
                                  (i % 2 ? e + offset(random) % 3 : exponent(random)) - 63);
        differing += CompareOperations(random() % 2 ? -a : a, b, "random");
    }
    EXPECT_EQ(differing, 0);
}

// Where x87 keeps subnormals and the software type becomes zero, as Boost's type did before it;
// overflow to infinity at the same bound. Operands next to both ends of the range, less than 65
// binades apart or thousands (where Boost's sum is off, see HardCasesGiveTheHardwareResults).
TEST(SoftExtended, AtTheEndsOfTheRangeAsBoostsType) {
    using Number = SoftExtended::Number;
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> low(-16382, -16300), high(8131, 8191), near(-60, 60);
    int differing = 0;
    for (int i = 0; i < 200000 && differing < 5; ++i) {
        const Hard sa = std::ldexp(static_cast<Hard>(random() | 1ULL << 63), -63);
        const Hard sb = std::ldexp(static_cast<Hard>(random() | 1ULL << 63), -63);
        // Tiny and tiny, tiny and huge, huge and huge: sums that cancel below the range,
        // products and quotients either side of both bounds.
        const int ea = i % 3 == 2 ? high(random) : low(random);
        const int eb = i % 3 == 0 ? ea + near(random) : (i % 3 == 1 ? -high(random) : high(random));
        const Number a = ldexp(Number(sa), ea), b = ldexp(Number(random() % 2 ? -sb : sb), eb);
        const SoftExtended x(a), y(b);
        const Number boost[] = {a + b, a - b, a * b, a / b, b / a};
        const SoftExtended soft[] = {x + y, x - y, x * y, x / y, y / x};
        for (int j = 0; j < 5; ++j) {
            if (soft[j].Value() != boost[j] ||
                SoftSignBit(soft[j]) != static_cast<bool>(boost[j].backend().sign())) {
                if (++differing <= 5)
                    ADD_FAILURE() << "operation " << j << " of " << a << " and " << b << ": "
                                  << soft[j].Value() << ", Boost " << boost[j];
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(SoftExtended, DoublesConvertExactly) {
    std::mt19937_64 random(3);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  -0x1.fffffffffffffp-1030};
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            values.push_back(v);
    }
    for (double v : values) {
        ASSERT_TRUE(Same(ToHard(SoftExtended(v)), Hard(v))) << std::hexfloat << v;
        ASSERT_TRUE(Same(static_cast<double>(SoftExtended(v)), v)) << std::hexfloat << v;
    }
}

TEST(SoftExtended, DecimalConstantsRoundOnceAsTheCompilerRoundsThem) {
    const char* constants[] = {"0.0083143", "-76.95", "-0.065", "0.79",     "39.4",  "22.4",
                               "2.89",      "78.44",  "0.0721", "33.6",     "2.92",  "66.8",
                               "9.4",       "78.5",   "41.5",   "273.0",    "12.0",  "0.001",
                               "0.02",      "0.03",   "5.9",    "7.7",      "7.8",   "0.1",
                               "0.9",       "0.01",   "12.9",   "1.111341", "0.0001"};
    for (const char* text : constants)
        EXPECT_TRUE(Same(ToHard(SoftFromText(text)), std::strtold(text, nullptr))) << text;
    std::mt19937_64 random(5);
    for (int i = 0; i < 20000; ++i) {
        const std::string text = std::to_string(random() % 100000) + "." +
                                 std::to_string(random() % 10000000000000ULL) + "e" +
                                 std::to_string(static_cast<int>(random() % 40) - 20);
        ASSERT_TRUE(Same(ToHard(SoftFromText(text.c_str())), std::strtold(text.c_str(), nullptr)))
            << text;
    }
}

// MPFR's logarithm at 64 bits, rounded to nearest: the correctly rounded value.
class TCorrectLog {
public:
    TCorrectLog() { mpfr_inits2(64, x_, y_, static_cast<mpfr_ptr>(nullptr)); }
    ~TCorrectLog() { mpfr_clears(x_, y_, static_cast<mpfr_ptr>(nullptr)); }
    TCorrectLog(const TCorrectLog&) = delete;
    TCorrectLog& operator=(const TCorrectLog&) = delete;

    Hard operator()(Hard x) {
        mpfr_set_ld(x_, x, MPFR_RNDN);
        mpfr_log(y_, x_, MPFR_RNDN);
        return mpfr_get_ld(y_, MPFR_RNDN);
    }

private:
    mpfr_t x_, y_;
};

Hard SoftLnOf(Hard x) {
    return ToHard(SoftLn(SoftExtended(SoftExtended::Number(x))));
}

TEST(SoftExtended, LnIsCorrectlyRoundedOverTheThermometersRange) {
    // The thermometers take the logarithm of equilibrium constants, stored as doubles, from
    // about 1e-6 to 1e6; every other argument has all 64 bits, and some lie next to 1, where the
    // logarithm is smallest.
    TCorrectLog correct;
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> decades(-6, 6);
    int differing = 0, hardwareDiffering = 0;
    const int arguments = 1000000;
    for (int i = 0; i < arguments; ++i) {
        Hard x = std::pow(10.0, decades(random));
        if (i % 2)
            x = std::ldexp(static_cast<Hard>(random() | 1ULL << 63), std::ilogb(x) - 63);
        if (i % 1000 == 0)
            x = 1 + std::ldexp(static_cast<Hard>(random() % 1000000), -63) * (i % 2000 ? 1 : -1);
        const Hard expected = correct(x);
        const Hard soft = SoftLnOf(x);
        if (!Same(soft, expected) && ++differing <= 5)
            ADD_FAILURE() << std::hexfloat << "ln " << x << " is " << expected << ", soft " << soft;
        hardwareDiffering += !Same(std::log(x), expected);
    }
    EXPECT_EQ(differing, 0);
    RecordProperty("HardwareLogDiffering", hardwareDiffering);
}

} // namespace
} // namespace zelk::test

namespace zelk::test {
namespace {

// The fast path's own hard cases: next to 1, where the result is tiny and the fast path must
// leave it to the slow one; every power of two; the ends of the range; both ends of each of the
// table's 256 intervals, where r is zero and largest; and arguments whose logarithm lies next
// to half a unit, made as the 64-bit rounding of e^h for a half-way point h.
TEST(SoftExtended, LnIsCorrectlyRoundedInItsHardCases) {
    const Hard one = 1;
    std::vector<Hard> arguments = {std::numeric_limits<Hard>::max(),
                                   std::numeric_limits<Hard>::min(), std::ldexp(one, -16382)};
    for (int k = 1; k <= 2000; ++k) {
        arguments.push_back(1 + std::ldexp(static_cast<Hard>(k), -63));
        arguments.push_back(1 - std::ldexp(static_cast<Hard>(k), -64));
    }
    for (int k = 1; k <= 64; ++k) {
        arguments.push_back(1 + std::ldexp(one, -k));
        arguments.push_back(1 - std::ldexp(one, -k));
    }
    for (int e = -16382; e <= 16383; ++e)
        arguments.push_back(std::ldexp(one, e));
    for (int i = 0; i < 256; ++i) {
        const Hard start = 1 + i / Hard(256), last = 1 + (i + 1) / Hard(256) - std::ldexp(one, -63);
        for (int e : {-16382, -1000, -1, 0, 1, 1000, 16383}) {
            arguments.push_back(std::ldexp(start, e));
            arguments.push_back(std::ldexp(last, e));
        }
    }
    // e^h for h = a 64-bit number and half a unit, rounded to 64 bits, has its logarithm within
    // 2^-64 of h relative to x's rounding: a small fraction of a unit from h when h is large.
    mpfr_t h, x;
    mpfr_inits2(65, h, static_cast<mpfr_ptr>(nullptr));
    mpfr_init2(x, 64);
    std::mt19937_64 random(29);
    std::uniform_int_distribution<int> binade(3, 13);
    for (int i = 0; i < 20000; ++i) {
        const Hard y = std::ldexp(static_cast<Hard>(random() | 1ULL << 63), binade(random) - 63);
        mpfr_set_ld(h, i % 2 ? -y : y, MPFR_RNDN);
        mpfr_nextabove(h); // the 65th bit: the half-way point
        mpfr_exp(x, h, MPFR_RNDN);
        arguments.push_back(mpfr_get_ld(x, MPFR_RNDN));
    }
    mpfr_clears(h, x, static_cast<mpfr_ptr>(nullptr));

    TCorrectLog correct;
    int differing = 0;
    for (Hard argument : arguments) {
        const Hard expected = correct(argument), soft = SoftLnOf(argument);
        if (!Same(soft, expected) && ++differing <= 5)
            ADD_FAILURE() << std::hexfloat << "ln " << argument << " is " << expected << ", soft "
                          << soft;
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace zelk::test

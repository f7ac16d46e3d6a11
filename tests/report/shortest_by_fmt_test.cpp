// The shortest text of a double without the floating-point std::to_chars, against it: the
// cases where the layout turns (plain against exponent, whole numbers, powers of two, whose
// neighbour below lies closer) and random doubles of every exponent.
#include "report/shortest_by_fmt.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace zelk {
namespace {

// Holds AppendShortestByFmt to the exact characters that std::to_chars gives for the same double.
// ToChars makes the reference text and ByFmt the text under test, and both tests compare the two
// strings, first for chosen values and then for a large random sample.
std::string ToChars(double value) {
    char text[32];
    // to_chars writes no terminating null; ptr is one past the last character, so it ends the
    // range.
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string ByFmt(double value) {
    std::string out;
    AppendShortestByFmt(out, value);
    return out;
}

TEST(AppendShortestByFmt, TheLayoutsOfStdToChars) {
    // Some literals test rounding: 9007199254740993 is 2^53 + 1, which no double holds, so it is
    // stored as 9007199254740992. Minus zero must keep its sign.
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            10.0,
                            0.1,
                            0.3,
                            41.07,
                            712.0634152385,
                            100000.0,
                            123456.0,
                            1e21,
                            1e22,
                            1e23,
                            1e-5,
                            1.5e-7,
                            0.0001,
                            123456789012345680.0,
                            9007199254740993.0,
                            5e-324,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::ldexp(1.0, -24),
                            std::ldexp(1.0, 89),
                            std::ldexp(1.0, -1000)};
    for (const double value : cases)
        EXPECT_EQ(ByFmt(value), ToChars(value)) << ToChars(value);
}

TEST(AppendShortestByFmt, RandomDoublesAndPowersOfTwo) {
    // A fixed seed, so that a failure repeats.
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> temperature(0, 1500);
    // Differences are counted, so a broken layout gives one failure and not hundreds of thousands.
    long differing = 0;
    for (int i = 0; i < 300000; ++i) {
        const std::uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        // Random bits can also form infinities and NaNs, which are left out.
        if (std::isfinite(any))
            differing += ByFmt(any) != ToChars(any);
        const double t = temperature(random);
        differing += ByFmt(t) != ToChars(t);
    }
    // From the smallest subnormal, 2^-1074, to the largest finite power of two.
    for (int e = -1074; e <= 1023; ++e)
        differing += ByFmt(std::ldexp(1.0, e)) != ToChars(std::ldexp(1.0, e));
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace zelk

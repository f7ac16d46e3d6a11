// The figures of a column over its draws.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "uncertainty/draw_statistics.h"

namespace zelk {
namespace {

TEST(Percentile, InterpolatesBetweenOrderStatistics) {
    const struct {
        const char* Name;
        std::vector<double> Values;
        double P;
        double Expected;
    } rows[] = {
        {"one value", {3}, 0.975, 3},
        {"two values", {20, 10}, 0.025, 10.25},
        {"at an order statistic", {4, 0, 3, 1, 2}, 0.25, 1},
        {"between two", {4, 0, 3, 1, 2}, 0.975, 3.9},
        {"the least", {4, 0, 3, 1, 2}, 0, 0},
        {"the greatest", {4, 0, 3, 1, 2}, 1, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        std::vector<double> values = row.Values;
        EXPECT_DOUBLE_EQ(Percentile(values, row.P), row.Expected);
    }
}

TEST(Summarise, MeanSdAndInterval) {
    std::vector<double> values;
    // 389 shares no factor with 1001 = 7 * 11 * 13, so the products run through every remainder
    // once.
    for (int i = 1; i <= 1001; ++i)
        values.push_back(double((i * 389) % 1001)); // 0 to 1000, shuffled
    const TDrawStatistics s = Summarise(values);
    EXPECT_EQ(s.Count, 1001);
    EXPECT_DOUBLE_EQ(s.Mean, 500);
    // The divisor is n - 1: for n consecutive whole numbers the variance is then n(n + 1) / 12.
    EXPECT_NEAR(s.Sd, std::sqrt(1001.0 * 1002 / 12), 1e-9);
    EXPECT_DOUBLE_EQ(s.P2_5, 25);
    EXPECT_DOUBLE_EQ(s.P97_5, 975);
}

TEST(Summarise, EqualValuesGiveThemselvesExactly) {
    // 0.1 summed a thousand times is not 100: the mean must not come from a plain sum.
    std::vector<double> values(1000, 1031.2345678901234);
    const TDrawStatistics s = Summarise(values);
    EXPECT_EQ(s.Mean, 1031.2345678901234);
    EXPECT_EQ(s.Sd, 0);
    EXPECT_EQ(s.P2_5, 1031.2345678901234);
    EXPECT_EQ(s.P97_5, 1031.2345678901234);
}

TEST(Summarise, FewValues) {
    std::vector<double> none;
    // Without values only the count has a meaning, so nothing else is compared.
    EXPECT_EQ(Summarise(none).Count, 0);
    std::vector<double> one{5};
    const TDrawStatistics s = Summarise(one);
    EXPECT_EQ(s.Count, 1);
    EXPECT_EQ(s.Mean, 5);
    EXPECT_EQ(s.P97_5, 5);
}

} // namespace
} // namespace zelk

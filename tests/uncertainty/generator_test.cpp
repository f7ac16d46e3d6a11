// The generator against the published known answers, and the normal deviates made from it.
#include <cmath>

#include <gtest/gtest.h>

#include "uncertainty/draw_input.h"
#include "uncertainty/normal_deviate.h"
#include "uncertainty/philox.h"

namespace zelk {
namespace {

TEST(Philox4x32, PublishedKnownAnswers) {
    // The known-answer vectors that the generator's authors publish with it (Random123).
    const struct {
        const char* Name;
        TPhiloxCounter Counter;
        TPhiloxKey Key;
        TPhiloxCounter Expected;
    } rows[] = {
        {"zeros", {0, 0, 0, 0}, {0, 0}, {0x6627e8d5, 0xe169c58d, 0xbc57ac4c, 0x9b00dbd8}},
        {"ones",
         {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff},
         {0xffffffff, 0xffffffff},
         {0x408f276d, 0x41c83b0e, 0xa20bc7c6, 0x6d5451fd}},
        {"digits of pi",
         {0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344},
         {0xa4093822, 0x299f31d0},
         {0xd16cfe09, 0x94fdcceb, 0x5001e420, 0x24126ea1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(Philox4x32(row.Counter, row.Key), row.Expected);
    }
}

TEST(OpenUniform, NeverReachesEitherEnd) {
    EXPECT_EQ(OpenUniform(0, 0), 0x1p-54);
    EXPECT_EQ(OpenUniform(0xffffffff, 0xffffffff), 1 - 0x1p-54);
    EXPECT_EQ(OpenUniform(0x80000000, 0), 0.5 + 0x1p-54);
}

// The normal distribution function, to check the quantile by its inverse.
double Phi(double z) {
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

TEST(NormalQuantile, KnownQuantilesAndTheInverseOfTheDistribution) {
    EXPECT_EQ(NormalQuantile(0.5), 0.0);
    EXPECT_NEAR(NormalQuantile(0.975), 1.959963984540054, 1e-15);
    EXPECT_NEAR(NormalQuantile(0.025), -1.959963984540054, 1e-15);
    EXPECT_NEAR(NormalQuantile(0.8413447460685429), 1.0, 1e-14);
    EXPECT_NEAR(NormalQuantile(1e-10), -6.361340902404056, 1e-13);
    // Each region of the algorithm (central, near tail, far tail) and their seams: 0.075 and
    // 0.925 sit at |q| = 0.425, and r = 5 near 1.4e-11.
    for (double p : {1e-300, 1e-20, 1.3887943864964021e-11, 1e-6, 0.01, 0.074999, 0.075, 0.075001,
                     0.2, 0.4999, 0.6, 0.925, 0.95, 0.999}) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(Phi(NormalQuantile(p)) / p, 1.0, 1e-13);
    }
}

TEST(DrawDeviate, DependsOnlyOnSeedAnalysisDrawAndSlot) {
    const double a = DrawDeviate({7, 3, 11}, SiO2);
    EXPECT_EQ(DrawDeviate({7, 3, 11}, SiO2), a);
    // Every coordinate moves it, and neighbouring slots share a block but not a deviate.
    EXPECT_NE(DrawDeviate({8, 3, 11}, SiO2), a);
    EXPECT_NE(DrawDeviate({7, 4, 11}, SiO2), a);
    EXPECT_NE(DrawDeviate({7, 3, 12}, SiO2), a);
    EXPECT_NE(DrawDeviate({7, 3, 11}, TiO2), a);
    EXPECT_NE(DrawDeviate({7, std::uint64_t(3) << 32, 11}, SiO2), a);
}

TEST(DrawDeviate, StandardNormalOverManyDraws) {
    constexpr int N = 20000;
    double sum = 0, squares = 0;
    int beyondTwo = 0;
    for (int d = 0; d < N; ++d) {
        const double z = DrawDeviate({1, 0, std::uint32_t(d)}, XAbSlot);
        sum += z;
        squares += z * z;
        beyondTwo += std::fabs(z) > 1.959963984540054 ? 1 : 0;
    }
    // Within about four standard errors of 0, 1 and 5 %.
    EXPECT_NEAR(sum / N, 0.0, 4 / std::sqrt(N));
    EXPECT_NEAR(squares / N, 1.0, 4 * std::sqrt(2.0 / N));
    EXPECT_NEAR(double(beyondTwo) / N, 0.05, 4 * std::sqrt(0.05 * 0.95 / N));
}

} // namespace
} // namespace zelk

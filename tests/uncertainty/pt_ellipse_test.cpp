// The P-T points' covariance and ellipses, ready for the columns that give a temperature with
// its pressure.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "report/uncertainty_columns.h"
#include "uncertainty/draw_statistics.h"
#include "uncertainty/pt_ellipse.h"

namespace zelk {
namespace {

// Checks the way from column names to confidence ellipses. PairsOf matches temperature and
// pressure columns by name, Covariance reduces the drawn (T, P) pairs to means, variances and a
// covariance, and EllipseOf turns these into a centre, two semi-axes and an angle. The last test
// applies the pairing to the real results table. A pair holds places in the list of propagated
// columns, not column numbers: with {0, 2, 5, 6} the pair {3, 2} means columns 6 and 5.
TEST(PairsOf, EachTemperatureWithItsPressure) {
    const TResultColumn columns[] = {
        {"T_edtr_0kbar_C", "°C", "", zelk::TColumnGroup::Temperatures},
        {"P_AS95_edtr_kbar", "kbar", "", zelk::TColumnGroup::Temperatures},
        {"T_AS95_edtr_C", "°C", "", zelk::TColumnGroup::Temperatures},
        {"P_HZ86_kbar", "kbar", "", zelk::TColumnGroup::Temperatures},
        {"T_HZ86_edri_C", "°C", "", zelk::TColumnGroup::Temperatures},
        {"P_AS95_edri_kbar", "kbar", "", zelk::TColumnGroup::Temperatures},
        {"T_AS95_edri_C", "°C", "", zelk::TColumnGroup::Temperatures},
    };
    const std::vector<int> propagated{0, 1, 2, 3, 4, 5, 6};
    // AS95 solved with each thermometer, and a barometer free of temperature with ed-ri.
    EXPECT_EQ(PairsOf(columns, propagated), (std::vector<TPropagatedPair>{{2, 1}, {4, 3}, {6, 5}}));
    // A pressure that is not propagated makes no pair.
    EXPECT_EQ(PairsOf(columns, {0, 2, 5, 6}), (std::vector<TPropagatedPair>{{3, 2}}));
}

TEST(Covariance, OfPairsAndEqualPairs) {
    // P is twice T throughout. T deviates from its mean 4 by -3, -1, 1 and 3, whose squares sum to
    // 20; divided by n - 1 = 3 that is 20/3, and doubling P makes the covariance twice and VarP
    // four times as large.
    const std::vector<std::array<double, 2>> pairs{{1, 2}, {3, 6}, {5, 10}, {7, 14}};
    const TDrawCovariance c = Covariance(pairs);
    EXPECT_EQ(c.Count, 4);
    EXPECT_DOUBLE_EQ(c.MeanT, 4);
    EXPECT_DOUBLE_EQ(c.MeanP, 8);
    EXPECT_DOUBLE_EQ(c.VarT, 20.0 / 3);
    EXPECT_DOUBLE_EQ(c.VarP, 80.0 / 3);
    EXPECT_DOUBLE_EQ(c.CovTP, 40.0 / 3);
    // Compared exactly: rounding in a running sum of 947.3 could move the mean and leave a tiny
    // variance where there is no spread.
    const std::vector<std::array<double, 2>> equal(100, {947.3, -0.944});
    const TDrawCovariance e = Covariance(equal);
    EXPECT_EQ(e.MeanT, 947.3);
    EXPECT_EQ(e.MeanP, -0.944);
    EXPECT_EQ(e.VarT, 0);
    EXPECT_EQ(e.CovTP, 0);
}

TEST(EllipseOf, AxesAndAngleOfTheCovariance) {
    // The 95 % quantile of chi-square with two degrees of freedom, which has this closed form. A
    // semi-axis is the root of q times an eigenvalue of the covariance matrix.
    const double q = -2 * std::log(0.05); // 5.991...
    ASSERT_NEAR(q, 5.991464547107979, 1e-12);
    // The angle is that of the long axis from the T axis, in radians. For "falling", variances 2
    // and 2 with covariance -1 have eigenvalues 3 and 1, and the long axis slopes down at 45
    // degrees.
    const struct {
        const char* Name;
        TDrawCovariance C;
        double A, B, Angle;
    } rows[] = {
        {"along T", {100, 900, 5, 400, 1, 0}, std::sqrt(q * 400), std::sqrt(q), 0},
        {"along P", {100, 900, 5, 1, 4, 0}, std::sqrt(q * 4), std::sqrt(q), std::numbers::pi / 2},
        {"a line at 45 degrees", {100, 900, 5, 2, 2, 2}, std::sqrt(q * 4), 0, std::numbers::pi / 4},
        {"falling", {100, 900, 5, 2, 2, -1}, std::sqrt(q * 3), std::sqrt(q), -std::numbers::pi / 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const TPtEllipse e = EllipseOf(row.C);
        EXPECT_EQ(e.CentreT, 900);
        EXPECT_EQ(e.CentreP, 5);
        EXPECT_NEAR(e.A, row.A, 1e-12);
        // Looser than for A: where the small eigenvalue should be 0, a rounding error near 1e-16
        // grows to about 1e-8 under the root.
        EXPECT_NEAR(e.B, row.B, 1e-7);
        EXPECT_NEAR(e.Angle, row.Angle, 1e-12);
    }
}

TEST(PropagatedPairs, EachPtPairOfTheResultsTable) {
    // The temperatures at the given pressure with it, each barometer's with its pressure; none
    // for the four fixed pressures.
    std::vector<std::string> names;
    // Two steps of lookup: pair.T is a place in PropagatedColumns, and the number found there is a
    // place in ResultColumns.
    for (const TPropagatedPair& pair : PropagatedPairs())
        names.push_back(std::string(ResultColumns[std::size_t(PropagatedColumns()[pair.T])].Name) +
                        "/" +
                        std::string(ResultColumns[std::size_t(PropagatedColumns()[pair.P])].Name));
    ASSERT_EQ(names.size(), 14u);
    EXPECT_EQ(names[0], "T_edtr_P_C/P_kbar");
    EXPECT_EQ(names[1], "T_edri_P_C/P_kbar");
    EXPECT_EQ(names[2], "T_HZ86_edtr_C/P_HZ86_kbar");
    EXPECT_EQ(names[12], "T_AS95_edtr_C/P_AS95_edtr_kbar");
    EXPECT_EQ(names[13], "T_AS95_edri_C/P_AS95_edri_kbar");
}

} // namespace
} // namespace zelk

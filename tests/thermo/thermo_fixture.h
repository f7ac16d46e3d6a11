// Shared set-up of the thermometry tests: the template analysis "amph 5264" in the record.
#pragma once

#include <gtest/gtest.h>

#include "thermo/oxide_table.h"

namespace zelk::test {

/// Weight percentages in oxide-table order (SiO2 ... K2O), slot 0 unused.
using Oxides = std::array<double, NumOxides + 1>;

inline constexpr Oxides Template5264 = {0,     41.07, 2.46, 12.79, 0.00,  0.00,
                                        11.89, 0.29,  15.07, 11.08, 2.29, 0.41};

inline void LoadAnalysis(const Oxides& wt, double xab) {
    SetUpOxideTable();
    Analysis = TAnalysis{};
    for (int i = 1; i <= NumOxides; ++i)
        Analysis.WtPct[i] = wt[i];
    Analysis.XAb = xab;
}

/// Checks an ArithmeticError and its exact text.
#define EXPECT_ARITHMETIC_ERROR(statement, text)                                                   \
    do {                                                                                           \
        try {                                                                                      \
            statement;                                                                             \
            ADD_FAILURE() << "no error, expected \"" << (text) << "\"";                            \
        } catch (const ArithmeticError& e) {                                                       \
            EXPECT_STREQ(e.what(), text);                                                          \
        }                                                                                          \
    } while (0)

} // namespace zelk::test

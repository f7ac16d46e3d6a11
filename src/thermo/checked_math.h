// Extended-precision arithmetic whose faults become the system's arithmetic errors.
//
// The computation evaluates every expression in 80-bit extended precision and rounds to double
// where it stores a value. With doubles as inputs, sums and products of a few terms cannot leave
// the extended range, so the faults that can occur are exactly: a division by zero, zero divided
// by zero, the logarithm of a number that is not positive, and a stored value too large for a
// double. Each is tested where it happens, so no optimisation can move or drop the test.
#pragma once

#include <cmath>
#include <limits>

#include "core/error_texts.h"
#include "core/zelk_error.h"

namespace zelk {

using Real = long double;

// With a shorter significand (53 bits where long double is a double) the checks at their
// thresholds change their verdict and reports change without a sign.
static_assert(std::numeric_limits<Real>::digits >= 64,
              "the computation needs long double with a 64-bit significand (x87 extended)");

[[noreturn]] void RaiseArithmeticError(const char* text);

/// a / b, raising the division-by-zero error for a non-zero a and the invalid-operation error
/// for zero divided by zero.
inline Real Quot(Real a, Real b) {
    if (b == 0 || std::isnan(b) || std::isnan(a)) {
        if (a == 0 || std::isnan(a) || std::isnan(b))
            RaiseArithmeticError(InvalidOperationText);
        RaiseArithmeticError(DivisionByZeroText);
    }
    return a / b;
}

/// The natural logarithm; a number that is not positive is an invalid operation.
inline Real Ln(Real x) {
    if (!(x > 0))
        RaiseArithmeticError(InvalidOperationText);
    return std::log(x);
}

/// Rounds an extended result to the double that stores it. A result that underflows becomes a
/// tiny number or zero, as IEEE arithmetic gives it; one that rounds beyond the largest double
/// overflows (the bound is half a unit above it, where round-to-nearest reaches infinity).
inline double Store(Real x) {
    constexpr Real OverflowBound = 0x1p1024L - 0x1p970L;
    if (std::isnan(x))
        RaiseArithmeticError(InvalidOperationText);
    if (std::fabs(x) >= OverflowBound)
        RaiseArithmeticError(OverflowText);
    return static_cast<double>(x);
}

} // namespace zelk

// Extended-precision arithmetic whose faults become the system's arithmetic errors.
//
// The computation evaluates every expression in 80-bit extended precision and rounds to double
// where it stores a value. With doubles as inputs, sums and products of a few terms cannot leave
// the extended range, so the faults that can occur are exactly: a division by zero, zero divided
// by zero, the logarithm of a number that is not positive, and a stored value too large for a
// double. Each is tested where it happens, so no optimisation can move or drop the test.
#pragma once

#include <array>
#include <cmath>
#include <limits>

#include "core/error_texts.h"
#include "core/zelk_error.h"
#if ZELK_SOFT_EXTENDED
#include "thermo/soft_extended.h"
#endif

namespace zelk {

#if ZELK_SOFT_EXTENDED

using Real = SoftExtended;

/// A constant of the computation, written `0.0083143_r`: rounded once from its decimal text to
/// 64 bits, the first time it is used.
template <char... Text> const Real& operator""_r() {
    static const Real value =
        SoftFromText(std::array<char, sizeof...(Text) + 1>{Text..., '\0'}.data());
    return value;
}

inline Real Log(const Real& x) {
    return SoftLn(x);
}
inline Real Sqrt(const Real& x) {
    return SoftSqrt(x);
}
inline Real Abs(const Real& x) {
    return x < 0 ? -x : x;
}
inline Real CopySign(const Real& magnitude, const Real& sign) {
    return SoftSignBit(magnitude) == SoftSignBit(sign) ? magnitude : -magnitude;
}

// Half a unit above the largest double.
inline const Real& DoubleOverflowBound() {
    static const Real bound = Real(std::numeric_limits<double>::max()) + 0x1p970;
    return bound;
}

#else

using Real = long double;

// With another significand (53 bits where long double is a double, 113 for quad precision) the
// checks at their thresholds change their verdict, or a stored value its last bit, and reports
// change without a sign: such a compiler takes the software type (the build chooses).
static_assert(std::numeric_limits<Real>::digits == 64,
              "long double has no 64-bit significand here: configure with ZELK_SOFT_EXTENDED");

/// A constant of the computation, written `0.0083143_r`; the compiler rounds it to 64 bits.
constexpr Real operator""_r(long double value) {
    return value;
}

inline Real Log(Real x) {
    return std::log(x);
}
inline Real Sqrt(Real x) {
    return std::sqrt(x);
}
inline Real Abs(Real x) {
    return std::fabs(x);
}
inline Real CopySign(Real magnitude, Real sign) {
    return std::copysign(magnitude, sign);
}

// Half a unit above the largest double.
constexpr Real DoubleOverflowBound() {
    return 0x1p1024L - 0x1p970L;
}

#endif

inline bool IsNan(const Real& x) {
    return x != x;
}

[[noreturn]] void RaiseArithmeticError(const char* text);

/// a / b, raising the division-by-zero error for a non-zero a and the invalid-operation error
/// for zero divided by zero.
inline Real Quot(Real a, Real b) {
    if (b == 0 || IsNan(b) || IsNan(a)) {
        if (a == 0 || IsNan(a) || IsNan(b))
            RaiseArithmeticError(InvalidOperationText);
        RaiseArithmeticError(DivisionByZeroText);
    }
    return a / b;
}

/// The natural logarithm; a number that is not positive is an invalid operation.
inline Real Ln(Real x) {
    if (!(x > 0))
        RaiseArithmeticError(InvalidOperationText);
    return Log(x);
}

/// Rounds an extended result to the double that stores it. A result that underflows becomes a
/// tiny number or zero, as IEEE arithmetic gives it; one that rounds beyond the largest double
/// overflows (the bound is half a unit above it, where round-to-nearest reaches infinity).
inline double Store(Real x) {
    if (IsNan(x))
        RaiseArithmeticError(InvalidOperationText);
    if (x >= DoubleOverflowBound() || x <= -DoubleOverflowBound())
        RaiseArithmeticError(OverflowText);
    return static_cast<double>(x);
}

} // namespace zelk

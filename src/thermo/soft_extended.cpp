/*
 * Holds the less frequent parts of the software extended arithmetic: sums with a special operand,
 * conversions to and from Boost's type and long double, and the square root. They all rely on a
 * finite value being significand · 2^(exponent − 63) with the significand's top bit set, and must
 * leave it so, because comparisons read the fields directly.
 */
#include "thermo/soft_extended.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace zelk {

// The sign of b comes only from negativeB, which subtraction passes flipped; b.negative_ must not
// be used here.
SoftExtended SoftExtended::SumNotFinite(const SoftExtended& a, const SoftExtended& b,
                                        bool negativeB) {
    if (a.kind_ == TKind::NotANumber || b.kind_ == TKind::NotANumber)
        return Special(TKind::NotANumber, false);
    if (a.kind_ == TKind::Infinite) {
        if (b.kind_ == TKind::Infinite && a.negative_ != negativeB)
            return Special(TKind::NotANumber, true);
        return a;
    }
    if (b.kind_ == TKind::Infinite)
        return Special(TKind::Infinite, negativeB);
    if (b.kind_ == TKind::Zero) {
        // Two zeros give a negative zero only when both signs are negative.
        if (a.kind_ == TKind::Zero)
            return Special(TKind::Zero, a.negative_ && negativeB);
        return a;
    }
    // Only a zero a and a finite b get this far, so 0 − 5 returns 5 with its sign turned.
    SoftExtended bSigned = b;
    bSigned.negative_ = negativeB;
    return bSigned;
}

SoftExtended::SoftExtended(const Number& x) {
    negative_ = x.backend().sign();
    if (boost::multiprecision::isnan(x)) {
        kind_ = TKind::NotANumber;
    } else if (boost::multiprecision::isinf(x)) {
        kind_ = TKind::Infinite;
    } else if (x != 0) {
        int exponent;
        // The fraction lies in [0.5, 1), so scaling by 2^64 sets the top bit. For 1 it is 0.5 with
        // exponent 1, stored as 2^63 with exponent 0.
        const Number fraction = frexp(abs(x), &exponent);
        kind_ = TKind::Finite;
        significand_ = ldexp(fraction, 64).convert_to<std::uint64_t>();
        exponent_ = exponent - 1;
    }
}

SoftExtended::operator long double() const {
    long double x = 0;
    if (kind_ == TKind::NotANumber)
        x = std::numeric_limits<long double>::quiet_NaN();
    else if (kind_ == TKind::Infinite)
        x = std::numeric_limits<long double>::infinity();
    else if (kind_ == TKind::Finite)
        x = std::ldexp(static_cast<long double>(significand_), exponent_ - 63);
    return negative_ ? -x : x;
}

SoftExtended::Number SoftExtended::Value() const {
    Number x;
    if (kind_ == TKind::NotANumber)
        x = std::numeric_limits<Number>::quiet_NaN();
    else if (kind_ == TKind::Infinite)
        x = std::numeric_limits<Number>::infinity();
    else if (kind_ == TKind::Finite)
        x = ldexp(Number(significand_), exponent_ - 63);
    return negative_ ? -x : x;
}

// The square root of the significand scaled to an even power of two, as a 64-bit integer
// (from a double's estimate, one Newton step and a correction); rounded up where the remainder
// shows the root above the half-way point (the root of an integer is never exactly there).
SoftExtended SoftSqrt(const SoftExtended& x) {
    using TKind = SoftExtended::TKind;
    using Wide = SoftExtended::Wide;
    // Comes before the sign test so that a negative zero is returned as it is.
    if (x.kind_ == TKind::Zero || x.kind_ == TKind::NotANumber)
        return x;
    if (x.negative_)
        return SoftExtended::Special(TKind::NotANumber, true);
    if (x.kind_ == TKind::Infinite)
        return x;
    // The shift makes the remaining exponent even and puts n in [2^126, 2^128), so the root has
    // its top bit set. For 4, n is 2^126, the root 2^63 and the halved exponent 1, which is 2.
    const bool oddExponent = x.exponent_ & 1;
    const Wide n = static_cast<Wide>(x.significand_) << (oddExponent ? 64 : 63);
    // The double may round up to 2^64, which does not fit the integer, hence the clamp.
    const double estimate = std::sqrt(static_cast<double>(n));
    std::uint64_t root =
        estimate >= 0x1p64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(estimate);
    const Wide newton = (static_cast<Wide>(root) + n / root) / 2;
    root = newton >> 64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(newton);
    // These loops leave root² ≤ n < (root + 1)², the exact integer root that the remainder test
    // needs.
    while (static_cast<Wide>(root) * root > n)
        --root;
    while (n - static_cast<Wide>(root) * root > 2 * static_cast<Wide>(root))
        ++root;
    // (root + ½)² is root² + root + ¼, so an integer n lies above half-way exactly when the
    // remainder exceeds root.
    const Wide remainder = n - static_cast<Wide>(root) * root;
    const Wide below = (remainder > root ? SoftExtended::TopBit : 0) | (remainder != 0);
    return SoftExtended::Rounded(false, static_cast<Wide>(root) << 64 | below, x.exponent_ >> 1);
}

SoftExtended SoftFromText(const char* text) {
    return SoftExtended(SoftExtended::Number(text));
}

} // namespace zelk

#include "thermo/soft_extended.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace zelk {

namespace {

constexpr int ExponentMin = -16382, ExponentMax = 16383;
constexpr std::uint64_t TopBit = std::uint64_t{1} << 63;

int LeadingZeros(std::uint64_t x) {
    return __builtin_clzll(x);
}

__extension__ typedef unsigned __int128 Wide;

int LeadingZeros(Wide x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high ? LeadingZeros(high) : 64 + LeadingZeros(static_cast<std::uint64_t>(x));
}

} // namespace

SoftExtended SoftExtended::Special(TKind kind, bool negative) {
    SoftExtended x;
    x.kind_ = kind;
    x.negative_ = negative;
    return x;
}

SoftExtended SoftExtended::Rounded(bool negative, Wide wide, int exponent) {
    const int shift = LeadingZeros(wide);
    wide <<= shift;
    exponent -= shift;
    auto significand = static_cast<std::uint64_t>(wide >> 64);
    const auto rest = static_cast<std::uint64_t>(wide);
    if (rest > TopBit || (rest == TopBit && (significand & 1))) {
        if (++significand == 0) {
            significand = TopBit;
            ++exponent;
        }
    }
    if (exponent > ExponentMax)
        return Special(TKind::Infinite, negative);
    if (exponent < ExponentMin)
        return Special(TKind::Zero, negative);
    SoftExtended x;
    x.kind_ = TKind::Finite;
    x.negative_ = negative;
    x.significand_ = significand;
    x.exponent_ = exponent;
    return x;
}

// The smaller operand is aligned to the larger in 128 bits, the larger's top bit at 126 so that
// a carry fits; bits shifted out below are kept as one sticky bit at the bottom, far below the
// rounding position, where it decides a tie as the exact value would.
SoftExtended SoftExtended::Sum(const SoftExtended& a, const SoftExtended& b, bool negativeB) {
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
        if (a.kind_ == TKind::Zero)
            return Special(TKind::Zero, a.negative_ && negativeB);
        return a;
    }
    SoftExtended bSigned = b;
    bSigned.negative_ = negativeB;
    if (a.kind_ == TKind::Zero)
        return bSigned;

    const bool aLarger = CompareMagnitudes(a, b) >= 0;
    const SoftExtended& larger = aLarger ? a : bSigned;
    const SoftExtended& smaller = aLarger ? bSigned : a;
    const int apart = larger.exponent_ - smaller.exponent_;
    const Wide high = static_cast<Wide>(larger.significand_) << 63;
    Wide low = 0;
    if (apart < 127) {
        low = (static_cast<Wide>(smaller.significand_) << 63) >> apart;
        if (apart > 63 && (smaller.significand_ & ((std::uint64_t{1} << (apart - 63)) - 1)))
            low |= 1;
    } else {
        low = 1;
    }
    if (larger.negative_ == smaller.negative_)
        return Rounded(larger.negative_, high + low, larger.exponent_ + 1);
    if (high == low)
        return Special(TKind::Zero, false);
    // A difference that falls below the range is a positive zero, as an exact one is.
    const SoftExtended difference = Rounded(larger.negative_, high - low, larger.exponent_ + 1);
    return difference.kind_ == TKind::Zero ? Special(TKind::Zero, false) : difference;
}

SoftExtended SoftExtended::Product(const SoftExtended& a, const SoftExtended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == TKind::Finite && b.kind_ == TKind::Finite)
        return Rounded(negative, static_cast<Wide>(a.significand_) * b.significand_,
                       a.exponent_ + b.exponent_ + 1);
    if (a.kind_ == TKind::NotANumber || b.kind_ == TKind::NotANumber)
        return Special(TKind::NotANumber, false);
    if (a.kind_ == TKind::Infinite || b.kind_ == TKind::Infinite) {
        if (a.kind_ == TKind::Zero || b.kind_ == TKind::Zero)
            return Special(TKind::NotANumber, true);
        return Special(TKind::Infinite, negative);
    }
    return Special(TKind::Zero, negative);
}

// The quotient of the significands with 65 bits, and whether a remainder is left below them.
SoftExtended SoftExtended::Quotient(const SoftExtended& a, const SoftExtended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == TKind::Finite && b.kind_ == TKind::Finite) {
        const Wide dividend = static_cast<Wide>(a.significand_) << 64;
        Wide quotient = dividend / b.significand_;
        Wide remainder = dividend % b.significand_;
        int exponent = a.exponent_ - b.exponent_;
        if (quotient >> 64 == 0) {
            remainder <<= 1;
            quotient <<= 1;
            if (remainder >= b.significand_) {
                quotient |= 1;
                remainder -= b.significand_;
            }
            --exponent;
        }
        return Rounded(negative, quotient << 63 | (remainder != 0), exponent);
    }
    if (a.kind_ == TKind::NotANumber || b.kind_ == TKind::NotANumber)
        return Special(TKind::NotANumber, false);
    if (a.kind_ == b.kind_) // zero by zero, infinity by infinity
        return Special(TKind::NotANumber, true);
    if (a.kind_ == TKind::Infinite || b.kind_ == TKind::Zero)
        return Special(TKind::Infinite, negative);
    return Special(TKind::Zero, negative);
}

int SoftExtended::CompareMagnitudes(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind_ != b.kind_)
        return a.kind_ < b.kind_ ? -1 : 1;
    if (a.kind_ != TKind::Finite)
        return 0;
    if (a.exponent_ != b.exponent_)
        return a.exponent_ < b.exponent_ ? -1 : 1;
    if (a.significand_ != b.significand_)
        return a.significand_ < b.significand_ ? -1 : 1;
    return 0;
}

// Zeros of either sign are equal, and below every other magnitude.
int SoftExtended::Compare(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind_ == TKind::Zero && b.kind_ == TKind::Zero)
        return 0;
    if (a.negative_ != b.negative_)
        return a.negative_ ? -1 : 1;
    const int magnitudes = CompareMagnitudes(a, b);
    return a.negative_ ? -magnitudes : magnitudes;
}

SoftExtended::SoftExtended(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    negative_ = bits >> 63;
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
        kind_ = fraction ? TKind::NotANumber : TKind::Infinite;
    } else if (biased == 0) {
        if (fraction) {
            const int shift = LeadingZeros(fraction);
            kind_ = TKind::Finite;
            significand_ = fraction << shift;
            exponent_ = -1074 + 63 - shift;
        }
    } else {
        kind_ = TKind::Finite;
        significand_ = (fraction | std::uint64_t{1} << 52) << 11;
        exponent_ = biased - 1023;
    }
}

SoftExtended::SoftExtended(int x) {
    if (x == 0)
        return;
    negative_ = x < 0;
    std::uint64_t magnitude = negative_
                                  ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(x))
                                  : static_cast<std::uint64_t>(x);
    const int shift = LeadingZeros(magnitude);
    kind_ = TKind::Finite;
    significand_ = magnitude << shift;
    exponent_ = 63 - shift;
}

SoftExtended::SoftExtended(const Number& x) {
    negative_ = x.backend().sign();
    if (boost::multiprecision::isnan(x)) {
        kind_ = TKind::NotANumber;
    } else if (boost::multiprecision::isinf(x)) {
        kind_ = TKind::Infinite;
    } else if (x != 0) {
        int exponent;
        const Number fraction = frexp(abs(x), &exponent);
        kind_ = TKind::Finite;
        significand_ = ldexp(fraction, 64).convert_to<std::uint64_t>();
        exponent_ = exponent - 1;
    }
}

// The significand cut to the 53 bits of a double, fewer where the double is subnormal, and
// rounded there; the bits then assembled as the double's.
SoftExtended::operator double() const {
    std::uint64_t bits = static_cast<std::uint64_t>(negative_) << 63;
    if (kind_ == TKind::NotANumber)
        return std::numeric_limits<double>::quiet_NaN();
    if (kind_ == TKind::Infinite) {
        bits |= std::uint64_t{0x7FF} << 52;
    } else if (kind_ == TKind::Finite && exponent_ > 1023) {
        bits |= std::uint64_t{0x7FF} << 52;
    } else if (kind_ == TKind::Finite && exponent_ >= -1075) {
        const int kept = exponent_ >= -1022 ? 53 : exponent_ + 1075;
        const int dropped = 64 - kept; // 11 to 64
        std::uint64_t significand = dropped == 64 ? 0 : significand_ >> dropped;
        const std::uint64_t rest =
            dropped == 64 ? significand_ : significand_ & ((std::uint64_t{1} << dropped) - 1);
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        if (rest > half || (rest == half && (significand & 1)))
            ++significand;
        if (exponent_ >= -1022) {
            // A carry out of the 53 bits is the next binade, and past the last one infinity.
            const std::uint64_t biased = static_cast<std::uint64_t>(exponent_ + 1023);
            bits |= (biased << 52) + (significand - (std::uint64_t{1} << 52));
        } else {
            // A subnormal that rounds up to the smallest normal double sets the exponent's bit.
            bits |= significand;
        }
    }
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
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
    if (x.kind_ == TKind::Zero || x.kind_ == TKind::NotANumber)
        return x;
    if (x.negative_)
        return SoftExtended::Special(TKind::NotANumber, true);
    if (x.kind_ == TKind::Infinite)
        return x;
    const bool oddExponent = x.exponent_ & 1;
    const Wide n = static_cast<Wide>(x.significand_) << (oddExponent ? 64 : 63);
    const double estimate = std::sqrt(static_cast<double>(n));
    std::uint64_t root =
        estimate >= 0x1p64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(estimate);
    const Wide newton = (static_cast<Wide>(root) + n / root) / 2;
    root = newton >> 64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(newton);
    while (static_cast<Wide>(root) * root > n)
        --root;
    while (n - static_cast<Wide>(root) * root > 2 * static_cast<Wide>(root))
        ++root;
    const Wide remainder = n - static_cast<Wide>(root) * root;
    const Wide below = (remainder > root ? TopBit : 0) | (remainder != 0);
    return SoftExtended::Rounded(false, static_cast<Wide>(root) << 64 | below, x.exponent_ >> 1);
}

SoftExtended SoftFromText(const char* text) {
    return SoftExtended(SoftExtended::Number(text));
}

} // namespace zelk

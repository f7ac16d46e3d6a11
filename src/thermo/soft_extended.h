// x87 extended precision in software, for compilers whose long double is another format: a
// 64-bit significand with the x87 exponent range, every operation rounded to nearest, ties to
// even, as the hardware rounds. The arithmetic works on the significand as an integer, with
// 128-bit integers for the wide intermediate results; Boost.Multiprecision's cpp_bin_float reads
// decimal constants and decides the logarithm where its fast path cannot. This class gives the
// computation only what it uses (doubles and ints mix in exactly, nothing converts to it with a
// loss).
//
// Below the x87 range a result becomes zero, where the hardware keeps a subnormal, as Boost's
// type does; a computation on doubles never comes near it.
#pragma once

#include <cstdint>

#include <cstring>
#include <limits>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include "thermo/soft_extended_wide.h"

namespace zelk {

class SoftExtended {
public:
    using Number = boost::multiprecision::number<
        boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2, void,
                                             std::int16_t, -16382, 16383>,
        boost::multiprecision::et_off>;

    SoftExtended() = default;
    SoftExtended(double x);
    SoftExtended(int x);
    /// Exactly: Boost's type has the same format.
    explicit SoftExtended(const Number& x);

    /// Rounded to nearest, ties to even, as the hardware stores it.
    explicit operator double() const;
    explicit operator long double() const;
    Number Value() const;

    /// Whether the sign is negative, of a zero too.
    bool SignBit() const { return negative_; }

    friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) {
        return Sum(a, b, b.negative_);
    }
    friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) {
        return Sum(a, b, !b.negative_);
    }
    friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) {
        return Product(a, b);
    }
    friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) {
        return Quotient(a, b);
    }
    SoftExtended operator-() const {
        SoftExtended negated = *this;
        negated.negative_ = !negative_;
        return negated;
    }

    friend bool operator==(const SoftExtended& a, const SoftExtended& b) {
        return Ordered(a, b) && Compare(a, b) == 0;
    }
    friend bool operator<(const SoftExtended& a, const SoftExtended& b) {
        return Ordered(a, b) && Compare(a, b) < 0;
    }
    friend bool operator>(const SoftExtended& a, const SoftExtended& b) {
        return Ordered(a, b) && Compare(a, b) > 0;
    }
    friend bool operator<=(const SoftExtended& a, const SoftExtended& b) {
        return Ordered(a, b) && Compare(a, b) <= 0;
    }
    friend bool operator>=(const SoftExtended& a, const SoftExtended& b) {
        return Ordered(a, b) && Compare(a, b) >= 0;
    }

    friend SoftExtended SoftLn(const SoftExtended& x);
    friend SoftExtended SoftSqrt(const SoftExtended& x);

private:
    enum class TKind : std::uint8_t { Zero, Finite, Infinite, NotANumber };
    using Wide = wide::Wide;
    static constexpr int ExponentMin = -16382, ExponentMax = 16383;
    static constexpr std::uint64_t TopBit = std::uint64_t{1} << 63;

    static SoftExtended Special(TKind kind, bool negative);
    // The number wide · 2^(exponent − 127), wide not zero, rounded to 64 bits, or the infinity or
    // zero it becomes beyond the range.
    static SoftExtended Rounded(bool negative, Wide wide, int exponent);
    // The same for a wide whose top bit is its 127th or 128th.
    static SoftExtended RoundedNear(bool negative, Wide wide, int exponent);
    // significand (top bit set) and the bits below it in rest, rounded.
    static SoftExtended RoundedFrom(bool negative, std::uint64_t significand, std::uint64_t rest,
                                    int exponent);
    static SoftExtended Sum(const SoftExtended& a, const SoftExtended& b, bool negativeB);
    // Where an operand is zero, infinite or not a number.
    static SoftExtended SumNotFinite(const SoftExtended& a, const SoftExtended& b, bool negativeB);
    static SoftExtended Product(const SoftExtended& a, const SoftExtended& b);
    static SoftExtended Quotient(const SoftExtended& a, const SoftExtended& b);

    static bool Ordered(const SoftExtended& a, const SoftExtended& b) {
        return a.kind_ != TKind::NotANumber && b.kind_ != TKind::NotANumber;
    }
    // −1, 0 or 1 as a is below, equal to or above b; neither is not a number. Zeros of either
    // sign are equal, and below every other magnitude.
    static int Compare(const SoftExtended& a, const SoftExtended& b) {
        if (a.kind_ == TKind::Zero && b.kind_ == TKind::Zero)
            return 0;
        if (a.negative_ != b.negative_)
            return a.negative_ ? -1 : 1;
        const int magnitudes = CompareMagnitudes(a, b);
        return a.negative_ ? -magnitudes : magnitudes;
    }
    // Of the magnitudes alone.
    static int CompareMagnitudes(const SoftExtended& a, const SoftExtended& b) {
        if (a.kind_ != b.kind_)
            return a.kind_ < b.kind_ ? -1 : 1;
        if (a.kind_ != TKind::Finite || a.exponent_ != b.exponent_)
            return a.exponent_ < b.exponent_ ? -1 : a.exponent_ > b.exponent_;
        return a.significand_ < b.significand_ ? -1 : a.significand_ > b.significand_;
    }
    bool SameAs(const SoftExtended& x) const {
        return kind_ == x.kind_ && negative_ == x.negative_ && significand_ == x.significand_ &&
               exponent_ == x.exponent_;
    }

    // A finite number is significand_ · 2^(exponent_ − 63), the significand's top bit set.
    std::uint64_t significand_ = 0;
    std::int32_t exponent_ = 0;
    TKind kind_ = TKind::Zero;
    bool negative_ = false;
};

// The arithmetic, inline: the computation is made of little else.

inline SoftExtended SoftExtended::Special(TKind kind, bool negative) {
    SoftExtended x;
    x.kind_ = kind;
    x.negative_ = negative;
    return x;
}

inline SoftExtended SoftExtended::Rounded(bool negative, Wide wide, int exponent) {
    auto significand = static_cast<std::uint64_t>(wide >> 64);
    auto rest = static_cast<std::uint64_t>(wide);
    if (significand == 0) {
        significand = rest;
        rest = 0;
        exponent -= 64;
    }
    if (const int shift = wide::LeadingZeros(significand)) {
        significand = significand << shift | rest >> (64 - shift);
        rest <<= shift;
        exponent -= shift;
    }
    return RoundedFrom(negative, significand, rest, exponent);
}

inline SoftExtended SoftExtended::RoundedNear(bool negative, Wide wide, int exponent) {
    auto significand = static_cast<std::uint64_t>(wide >> 64);
    auto rest = static_cast<std::uint64_t>(wide);
    if (!(significand & TopBit)) {
        significand = significand << 1 | rest >> 63;
        rest <<= 1;
        --exponent;
    }
    return RoundedFrom(negative, significand, rest, exponent);
}

inline SoftExtended SoftExtended::RoundedFrom(bool negative, std::uint64_t significand,
                                              std::uint64_t rest, int exponent) {
    // Above half a unit, or at it with an odd significand.
    if (rest > TopBit - (significand & 1)) {
        if (++significand == 0) {
            significand = TopBit;
            ++exponent;
        }
    }
    if (static_cast<unsigned>(exponent - ExponentMin) >
        static_cast<unsigned>(ExponentMax - ExponentMin))
        return Special(exponent > ExponentMax ? TKind::Infinite : TKind::Zero, negative);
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
inline SoftExtended SoftExtended::Sum(const SoftExtended& a, const SoftExtended& b,
                                      bool negativeB) {
    if (a.kind_ != TKind::Finite || b.kind_ != TKind::Finite)
        return SumNotFinite(a, b, negativeB);
    const bool aLarger = CompareMagnitudes(a, b) >= 0;
    const bool negativeLarger = aLarger ? a.negative_ : negativeB;
    const SoftExtended& larger = aLarger ? a : b;
    const SoftExtended& smaller = aLarger ? b : a;
    const int apart = larger.exponent_ - smaller.exponent_;
    const std::uint64_t s = smaller.significand_;
    const Wide high = wide::Join(larger.significand_ >> 1, larger.significand_ << 63);
    Wide low = 1;
    if (apart == 63)
        low = s;
    else if (apart < 63)
        low = wide::Join(s >> (apart + 1), s << (63 - apart));
    else if (apart < 127)
        low = s >> (apart - 63) | (s << (127 - apart) != 0);
    if (a.negative_ == negativeB)
        return RoundedNear(negativeLarger, high + low, larger.exponent_ + 1);
    if (high == low)
        return Special(TKind::Zero, false);
    // A difference that falls below the range is a positive zero, as an exact one is.
    const SoftExtended difference = Rounded(negativeLarger, high - low, larger.exponent_ + 1);
    return difference.kind_ == TKind::Zero ? Special(TKind::Zero, false) : difference;
}

inline SoftExtended SoftExtended::Product(const SoftExtended& a, const SoftExtended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == TKind::Finite && b.kind_ == TKind::Finite)
        return RoundedNear(negative, wide::Multiply(a.significand_, b.significand_),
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
inline SoftExtended SoftExtended::Quotient(const SoftExtended& a, const SoftExtended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == TKind::Finite && b.kind_ == TKind::Finite) {
        // The first bit apart, the quotient's 64 bits below it, then one more: a leading 0 leaves
        // 64 with the extra bit, a leading 1 65.
        const std::uint64_t divisor = b.significand_;
        const bool leading = a.significand_ >= divisor;
        std::uint64_t remainder;
        const std::uint64_t q = wide::Divide(leading ? a.significand_ - divisor : a.significand_, 0,
                                             divisor, remainder);
        int exponent = a.exponent_ - b.exponent_;
        Wide quotient = wide::Join(leading, q);
        if (!leading) {
            // Twice the remainder against the divisor, without the bit that falls out at the top.
            const bool extra = remainder >> 63 || remainder << 1 >= divisor;
            quotient = wide::Join(q >> 63, q << 1 | extra);
            remainder = (remainder << 1) - (extra ? divisor : 0);
            --exponent;
        }
        return RoundedNear(negative, quotient << 63 | (remainder != 0), exponent);
    }
    if (a.kind_ == TKind::NotANumber || b.kind_ == TKind::NotANumber)
        return Special(TKind::NotANumber, false);
    if (a.kind_ == b.kind_) // zero by zero, infinity by infinity
        return Special(TKind::NotANumber, true);
    if (a.kind_ == TKind::Infinite || b.kind_ == TKind::Zero)
        return Special(TKind::Infinite, negative);
    return Special(TKind::Zero, negative);
}

inline SoftExtended::SoftExtended(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    negative_ = bits >> 63;
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
        kind_ = fraction ? TKind::NotANumber : TKind::Infinite;
    } else if (biased == 0) {
        if (fraction) {
            const int shift = wide::LeadingZeros(fraction);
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

inline SoftExtended::SoftExtended(int x) {
    if (x == 0)
        return;
    negative_ = x < 0;
    std::uint64_t magnitude = negative_
                                  ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(x))
                                  : static_cast<std::uint64_t>(x);
    const int shift = wide::LeadingZeros(magnitude);
    kind_ = TKind::Finite;
    significand_ = magnitude << shift;
    exponent_ = 63 - shift;
}

// The significand cut to the 53 bits of a double, fewer where the double is subnormal, and
// rounded there; the bits then assembled as the double's.
inline SoftExtended::operator double() const {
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

/// The natural logarithm, correctly rounded.
SoftExtended SoftLn(const SoftExtended& x);

/// The square root, correctly rounded; not a number below zero.
SoftExtended SoftSqrt(const SoftExtended& x);

/// Whether the sign is negative, of a zero too.
inline bool SoftSignBit(const SoftExtended& x) {
    return x.SignBit();
}

/// A decimal constant rounded once to 64 bits. Through a long double it would be rounded twice
/// (to 113 bits first) or to 53 bits.
SoftExtended SoftFromText(const char* text);

} // namespace zelk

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

#include <boost/multiprecision/cpp_bin_float.hpp>

#if !defined(__SIZEOF_INT128__)
#error "the software 80-bit type needs unsigned __int128 (GCC, Clang, Emscripten)"
#endif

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
    // __extension__: the compilers that have it call it one under -Wpedantic.
    __extension__ typedef unsigned __int128 Wide;

    static SoftExtended Special(TKind kind, bool negative);
    // The finite number wide · 2^(exponent − 127) rounded to 64 bits, or the infinity or zero it
    // becomes beyond the range.
    static SoftExtended Rounded(bool negative, Wide wide, int exponent);
    static SoftExtended Sum(const SoftExtended& a, const SoftExtended& b, bool negativeB);
    static SoftExtended Product(const SoftExtended& a, const SoftExtended& b);
    static SoftExtended Quotient(const SoftExtended& a, const SoftExtended& b);

    static bool Ordered(const SoftExtended& a, const SoftExtended& b) {
        return a.kind_ != TKind::NotANumber && b.kind_ != TKind::NotANumber;
    }
    // −1, 0 or 1 as a is below, equal to or above b; neither is not a number.
    static int Compare(const SoftExtended& a, const SoftExtended& b);
    // Of the magnitudes alone.
    static int CompareMagnitudes(const SoftExtended& a, const SoftExtended& b);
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

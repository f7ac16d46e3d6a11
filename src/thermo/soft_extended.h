// x87 extended precision in software, for compilers whose long double is another format: a
// 64-bit significand with the x87 exponent range, every operation rounded to nearest, ties to
// even, as the hardware rounds. Boost.Multiprecision's cpp_bin_float does the arithmetic; this
// class gives the computation only what it uses (doubles and ints mix in exactly, nothing
// converts to it with a loss), and mends one rounding of Boost 1.74's.
#pragma once

#include <cmath>
#include <cstdint>

#include <boost/multiprecision/cpp_bin_float.hpp>

namespace zelk {

class SoftExtended {
public:
    using Number = boost::multiprecision::number<
        boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2, void,
                                             std::int16_t, -16382, 16383>,
        boost::multiprecision::et_off>;

    SoftExtended() = default;
    SoftExtended(double x) : value_(FromDouble(x)) {}
    SoftExtended(int x) : value_(x) {}
    explicit SoftExtended(const Number& x) : value_(x) {}

    /// Rounded to nearest, ties to even, as the hardware stores it.
    explicit operator double() const { return value_.convert_to<double>(); }
    explicit operator long double() const { return value_.convert_to<long double>(); }
    const Number& Value() const { return value_; }

    friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) {
        return Sum(a, b, false);
    }
    friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) {
        return Sum(a, b, true);
    }
    friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) {
        return SoftExtended(a.value_ * b.value_);
    }
    friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) {
        return SoftExtended(a.value_ / b.value_);
    }
    SoftExtended operator-() const { return SoftExtended(-value_); }

    friend bool operator==(const SoftExtended& a, const SoftExtended& b) {
        return a.value_ == b.value_;
    }
    friend bool operator<(const SoftExtended& a, const SoftExtended& b) {
        return a.value_ < b.value_;
    }
    friend bool operator>(const SoftExtended& a, const SoftExtended& b) {
        return a.value_ > b.value_;
    }
    friend bool operator<=(const SoftExtended& a, const SoftExtended& b) {
        return a.value_ <= b.value_;
    }
    friend bool operator>=(const SoftExtended& a, const SoftExtended& b) {
        return a.value_ >= b.value_;
    }

private:
    // Exactly, as the significand's integer scaled: Boost's own conversion adds the double's
    // bits in pieces, which is exact too but takes several times as long.
    static Number FromDouble(double x) {
        if (x == 0 || !std::isfinite(x))
            return Number(x);
        int exponent;
        const double significand = std::frexp(x, &exponent);
        return ldexp(Number(static_cast<std::int64_t>(std::ldexp(significand, 53))), exponent - 53);
    }

    static SoftExtended Sum(const SoftExtended& a, const SoftExtended& b, bool subtract);

    Number value_;
};

/// The natural logarithm of a positive number, correctly rounded: computed with 128 bits and
/// rounded once to 64.
SoftExtended SoftLn(const SoftExtended& x);

/// The square root, correctly rounded; not a number below zero.
SoftExtended SoftSqrt(const SoftExtended& x);

/// Whether the sign is negative, of a zero too.
inline bool SoftSignBit(const SoftExtended& x) {
    return x.Value().backend().sign();
}

/// A decimal constant rounded once to 64 bits. Through a long double it would be rounded twice
/// (to 113 bits first) or to 53 bits.
SoftExtended SoftFromText(const char* text);

} // namespace zelk

// x87 extended precision in software, for compilers whose long double is another format: a
// 64-bit significand with the x87 exponent range, every operation rounded to nearest, ties to
// even, as the hardware rounds.
#pragma once

#include <cstdint>

#include <boost/multiprecision/cpp_bin_float.hpp>

namespace zelk {

using SoftExtended = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2, void, std::int16_t,
                                         -16382, 16383>,
    boost::multiprecision::et_off>;

/// The natural logarithm of a positive number, correctly rounded: computed with 128 bits and
/// rounded once to 64.
SoftExtended SoftLn(const SoftExtended& x);

/// A decimal constant rounded once to 64 bits. Through a long double it would be rounded twice
/// (to 113 bits first) or to 53 bits.
SoftExtended SoftFromText(const char* text);

} // namespace zelk

#include "thermo/soft_extended.h"

#include <cstdlib>

namespace zelk {

namespace {

using Spare16 = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<80, boost::multiprecision::digit_base_2, void,
                                         std::int32_t, -16382, 16383>,
    boost::multiprecision::et_off>;

using Wide = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<128, boost::multiprecision::digit_base_2, void,
                                         std::int32_t, -16382, 16383>,
    boost::multiprecision::et_off>;

constexpr int ExponentMin = -16382, ExponentMax = 16383;

// The binary exponent of a finite number other than zero, else none.
bool Exponent(const SoftExtended::Number& x, int& exponent) {
    exponent = x.backend().exponent();
    return exponent >= ExponentMin && exponent <= ExponentMax;
}

bool IsPowerOfTwo(const SoftExtended::Number& x) {
    int e;
    return frexp(abs(x), &e) == 0.5;
}

// Whether the 16 bits below the 64 of a result lie so near half a unit that the error of the
// logarithm (a few units of the 80th bit) could put the exact value on the other side.
bool NearHalfway(const Spare16& y) {
    constexpr unsigned Half = 0x8000, Margin = 64;
    const unsigned below = static_cast<unsigned>(y.backend().bits().limbs()[0] & 0xFFFF);
    return below > Half - Margin && below < Half + Margin;
}

} // namespace

// When the smaller of two numbers of opposite sign lies 65 binades below the larger, Boost
// subtracts one unit in the last place and rounds the tie that makes to even, which goes down
// from a larger number with an odd significand; the exact difference lies above that tie, less
// than half a unit below the larger. Only a larger power of two, whose unit below is half as
// big, has its predecessor nearer, and that case Boost gets right.
SoftExtended SoftExtended::Sum(const SoftExtended& a, const SoftExtended& b, bool subtract) {
    int ea, eb;
    const bool oppositeSigns = (a.value_.backend().sign() != b.value_.backend().sign()) != subtract;
    if (oppositeSigns && Exponent(a.value_, ea) && Exponent(b.value_, eb) &&
        std::abs(ea - eb) == 65) {
        const SoftExtended larger = ea > eb ? a : (subtract ? -b : b);
        if (!IsPowerOfTwo(larger.value_))
            return larger;
    }
    return SoftExtended(subtract ? a.value_ - b.value_ : a.value_ + b.value_);
}

// Computed with 16 bits to spare, the logarithm rounds to 64 bits as the exact value does except
// next to half a unit (one argument in 500), where 128 bits decide.
SoftExtended SoftLn(const SoftExtended& x) {
    const Spare16 y = log(Spare16(x.Value()));
    if (!NearHalfway(y))
        return SoftExtended(SoftExtended::Number(y));
    return SoftExtended(SoftExtended::Number(log(Wide(x.Value()))));
}

SoftExtended SoftSqrt(const SoftExtended& x) {
    return SoftExtended(sqrt(x.Value()));
}

SoftExtended SoftFromText(const char* text) {
    return SoftExtended(SoftExtended::Number(text));
}

} // namespace zelk

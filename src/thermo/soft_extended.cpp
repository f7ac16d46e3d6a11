#include "thermo/soft_extended.h"

#include <cstdlib>

namespace zelk {

namespace {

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

} // namespace

// When the smaller of two numbers of opposite sign lies 65 binades below the larger, Boost
// subtracts one unit in the last place and rounds the tie that makes to even, which goes down
// from a larger number with an odd significand; the exact difference lies above that tie, less
// than half a unit below the larger. Only a larger power of two, whose unit below is half as
// big, has its predecessor nearer, and that case Boost gets right.
SoftExtended SoftExtended::Sum(const SoftExtended& a, const SoftExtended& b, bool subtract) {
    int ea, eb;
    const bool oppositeSigns = (a.value_.backend().sign() != b.value_.backend().sign()) != subtract;
    if (oppositeSigns && Exponent(a.value_, ea) && Exponent(b.value_, eb) && std::abs(ea - eb) == 65) {
        const SoftExtended larger = ea > eb ? a : (subtract ? -b : b);
        if (!IsPowerOfTwo(larger.value_))
            return larger;
    }
    return SoftExtended(subtract ? a.value_ - b.value_ : a.value_ + b.value_);
}

SoftExtended SoftLn(const SoftExtended& x) {
    return SoftExtended(SoftExtended::Number(log(Wide(x.Value()))));
}

SoftExtended SoftFromText(const char* text) { return SoftExtended(SoftExtended::Number(text)); }

} // namespace zelk

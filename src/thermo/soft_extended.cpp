#include "thermo/soft_extended.h"

namespace zelk {

namespace {

using Wide = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<128, boost::multiprecision::digit_base_2, void,
                                         std::int32_t, -16382, 16383>,
    boost::multiprecision::et_off>;

} // namespace

SoftExtended SoftLn(const SoftExtended& x) { return SoftExtended(log(Wide(x))); }

SoftExtended SoftFromText(const char* text) { return SoftExtended(text); }

} // namespace zelk

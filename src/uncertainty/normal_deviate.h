// Standard normal deviates from the generator's words, the same on every machine.
#pragma once

#include <cstdint>

namespace zelk {

/// The uniform number in (0, 1) that two 32-bit words give: their top 53 bits, offset by half
/// a step so that neither 0 nor 1 comes out.
double OpenUniform(std::uint32_t high, std::uint32_t low);

/// The quantile of the standard normal distribution at `p` in (0, 1): Wichura's algorithm
/// AS 241 (PPND16, Applied Statistics 37, 1988), accurate to about 1e-16. One uniform gives one
/// deviate, so each field of a draw has its own fixed place in the generator's output; the
/// central region needs only the four operations, the tails a logarithm and a square root.
double NormalQuantile(double p);

} // namespace zelk

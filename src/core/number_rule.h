// The number rule: which texts are numbers, and the double each one gives. Every reader of
// analyses calls it, so a number gives the same double wherever it was read.
#pragma once

#include <string_view>

namespace zelk {

/// The value of `text`, a decimal number: an optional sign, digits with an optional decimal
/// point (at least one of them), and an optional exponent "E" or "e" with an optional sign and
/// at least one digit. The double is the nearest to the decimal value; "." and "-." give zero.
/// Raises "Invalid numeric input" (InOutError) for any other text, and "Floating point
/// overflow" (ArithmeticError) for a number too large for a double, each with the text as read
/// as its Offending and no line; a number too small for a double becomes the tiny number or
/// zero that it rounds to.
double ReadNumberText(std::string_view text);

} // namespace zelk

// The shortest text of a double for a standard library without the floating-point
// std::to_chars (LLVM's before 14, as emscripten 3.1 has it): the digits of fmt's shortest form
// (Dragonbox, in integers; printf and strtod would go through a software long double there),
// laid out as std::to_chars lays them out.
#pragma once

#include <string>

namespace zelk {

/// Appends the fewest significant digits that read back as `value`, the nearest of them to it,
/// written plain or with an exponent ("1e+05"), whichever is shorter, plain on a tie; a whole
/// number written plain has all its digits. The same text as std::to_chars(first, last, value).
void AppendShortestByFmt(std::string& out, double value);

} // namespace zelk

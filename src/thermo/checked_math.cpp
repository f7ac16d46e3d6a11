/*
 * Throws the ArithmeticError that Quot, Ln and Store report faults with.
 */
#include "thermo/checked_math.h"

namespace zelk {

void RaiseArithmeticError(const char* text) {
    throw ArithmeticError(text);
}

} // namespace zelk

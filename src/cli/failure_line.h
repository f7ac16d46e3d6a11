// How a runner tells a failure: one line on standard error.
#pragma once

#include <string>

#include "core/zelk_error.h"

namespace zelk {

/// Writes `DATAFILE:LINE: TEXT` to standard error, then `remedy` (what would resolve it, as the
/// runner knows it), the analysis's title, the text read, the column and the file where the
/// failure has them; a workbook's cell takes the line's place.
void PrintFailure(const std::string& dataFile, const ZelkError& e, const std::string& remedy = {});

} // namespace zelk

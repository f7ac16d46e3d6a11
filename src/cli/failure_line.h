// How a runner tells a failure: one line on standard error.
#pragma once

#include <string>

#include "core/zelk_error.h"

namespace zelk {

/// The failure as a runner tells it: `DATAFILE:LINE: TEXT`, then `remedy` (what would resolve
/// it, as the runner knows it), the analysis's title, the text read, the column and the file
/// where the failure has them; a workbook's cell takes the line's place.
std::string FailureLine(const std::string& dataFile, const ZelkError& e,
                        const std::string& remedy = {});
/// Writes the FailureLine to standard error.
void PrintFailure(const std::string& dataFile, const ZelkError& e, const std::string& remedy = {});

} // namespace zelk

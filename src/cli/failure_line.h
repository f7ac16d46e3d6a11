// How a runner tells a failure: one line on standard error.
#pragma once

#include <string>

#include "core/zelk_error.h"

namespace zelk {

/// Writes `DATAFILE:LINE: TEXT` to standard error, with the analysis's title, the text read and
/// the column where the failure has them, and a workbook's cell in the line's place; `remedy`
/// (what the runner offers, such as a header's option) follows the text.
std::string FailureLine(const std::string& dataFile, const ZelkError& e,
                        const std::string& remedy = {});
void PrintFailure(const std::string& dataFile, const ZelkError& e, const std::string& remedy = {});

} // namespace zelk

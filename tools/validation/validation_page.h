// docs/validation.md: how the comparison with the experiments was made and what it found, every
// number in it taken from the figures.
#pragma once

#include <string>

#include "experiments.h"
#include "validation_figures.h"

namespace zelk::validation {

/// The page in Markdown. `tablePath` names the table as it was given, `pictureName` the
/// picture's file beside the page.
std::string ValidationPage(const TExperimentsTable& table, const TValidation& validation,
                           const std::string& tablePath, const std::string& pictureName);

} // namespace zelk::validation

// What a run's table says of its draws.
#pragma once

#include <optional>
#include <string>

#include "uncertainty/uncertainty_options.h"

namespace zelk {

/// The about sheet's line for a run that draws ("1000 draws, seed 1, Philox4x32-10; 1σ:
/// SiO2=1% XAb=0.02"); nothing for a run that does not.
std::optional<std::string> DrawsAbout(const TUncertaintyOptions& options);

} // namespace zelk

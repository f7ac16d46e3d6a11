/*
 * Words the line from the run's options alone, and gives nothing when those options are not
 * active.
 */
#include "uncertainty/draws_about.h"

namespace zelk {

std::optional<std::string> DrawsAbout(const TUncertaintyOptions& options) {
    if (!options.Active())
        return std::nullopt;
    return std::to_string(options.Draws) + " draws, seed " + std::to_string(options.Seed) +
           ", Philox4x32-10; 1σ: " + SigmasText(options.Sigmas);
}

} // namespace zelk

// The analytical errors the windows run with: remembered from one session to the next.
#pragma once

#include "uncertainty/uncertainty_options.h"
#include "widgets/prompts.h"

namespace zelk {

/// The choices kept in the application's settings; none (no draws) the first time.
TDrawChoices LoadDrawChoices();
void SaveDrawChoices(const TDrawChoices& choices);

/// The run's options of `choices`; σ that do not read are left out.
TUncertaintyOptions UncertaintyOf(const TDrawChoices& choices);

} // namespace zelk

// The picture of the validation: calculated against experimental temperature, drawn with Qt
// Charts into a PNG file.
#pragma once

#include <string>

#include "experiments.h"

namespace zelk::validation {

/// Draws each thermometer's accepted temperatures at the experiments' pressures against the
/// experiments' own, in two colours with a legend, and the 1:1 line, on square axes in degrees
/// C, and saves it as the PNG file `path`. Needs a QApplication. Raises when it cannot save.
void DrawValidationChart(const TExperimentsTable& table, const std::string& path);

} // namespace zelk::validation

// The analytical errors of a run: one standard deviation per field, absolute or relative.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "thermo/analysis_values.h"

namespace zelk {

// The fields a draw perturbs, by slot: the oxides by their index (1 to 11), then X(ab) and the
// given pressure. Each slot also has its fixed place in the generator's output.
inline constexpr int XAbSlot = NumOxides + 1;
inline constexpr int PressureSlot = NumOxides + 2;
inline constexpr int SigmaSlots = PressureSlot + 1; // slot 0 unused
static_assert(std::tuple_size_v<decltype(TAnalysisInput::Sigma)> == SigmaSlots,
              "a source gives a σ for each slot but 0");

/// One field's 1σ: in the field's unit, or as a per cent of its value.
struct TSigma {
    double Value = 0;
    bool Relative = false;

    bool operator==(const TSigma&) const = default;
};

/// The 1σ given for each slot; nothing where none is given.
using TSigmas = std::array<std::optional<TSigma>, SigmaSlots>;

/// Whether any field has a σ: a run draws only then.
bool AnySigma(const TSigmas& sigmas);

/// Adds what `FIELD=VALUE` or `FIELD=VALUE%` gives (zelk-run --sigma): FIELD an oxide, XAb
/// (as a table names it), `oxides` for every oxide, or P; VALUE a number of at least 0. A later
/// one replaces an earlier one's fields. False, with `sigmas` unchanged, for any other text.
bool AddSigma(std::string_view text, TSigmas& sigmas);

/// The σ as `AddSigma` reads them, separated by one blank ("SiO2=0.5 XAb=2%"): for the
/// workbook's about sheet and for the windows' settings. Empty when none is given.
std::string SigmasText(const TSigmas& sigmas);

/// Adds each of the blank-separated `FIELD=VALUE` of `text` (what SigmasText gives); false, with
/// `sigmas` unchanged, when one is not such.
bool ReadSigmas(std::string_view text, TSigmas& sigmas);

/// The absolute σ of a field of value `value`, 0 when none is given.
double AbsoluteSigma(const std::optional<TSigma>& sigma, double value);

} // namespace zelk

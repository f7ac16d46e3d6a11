// Pressure and temperature together: both thermometers at a pressure the user knows, and each
// barometer solved with each thermometer.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "thermo/barometers.h"
#include "thermo/oxide_table.h"
#include "thermo/temperatures.h"

namespace zelk {

/// A pressure and the temperature that goes with it, in kbar and °C.
struct TPressureTemperature {
    double P = 0;
    double T = 0;

    bool operator==(const TPressureTemperature&) const = default;
};

/// One barometer with both thermometers.
struct TBarometerResult {
    /// The barometer's pressure from Al alone; for AS95 its pressure at 675 °C.
    double P = 0;
    /// The pair with each thermometer: (P, T(P)) for a barometer free of temperature, the joint
    /// solution for AS95; nothing where the thermometer is flagged, AS95 has no real root, or
    /// the run did not choose the barometer.
    std::optional<TPressureTemperature> EdTr;
    std::optional<TPressureTemperature> EdRi;

    bool operator==(const TBarometerResult&) const = default;
};

struct TPressureResults {
    /// The pressure given for the analysis (kbar), and both thermometers at it where they are
    /// not flagged.
    std::optional<double> Pressure;
    std::optional<double> TEdTrAtP;
    std::optional<double> TEdRiAtP;
    /// By barometer, in the order of Barometers.
    std::array<TBarometerResult, BarometerCount> Barometers{};
    /// Hornblende Fe/(Fe+Mg), Fe = Fe2 + Fe3 apfu, and whether it lies outside 0.40-0.65, where
    /// the barometers give pressures far too high.
    double FeFeMg = 0;
    bool FeFeMgOutside = false;
    /// Whether X(ab) lies outside 0.65-0.75 (An25-An35), the plagioclase the barometers assume.
    bool XAbOutside = false;

    bool operator==(const TPressureResults&) const = default;
};

/// What a run is told about pressure: the pressure of every analysis whose source gives none,
/// and the barometers whose values its outputs show (zelk-run --pressure, --barometer).
struct TPressureChoices {
    std::optional<double> Pressure;
    TBarometerSet Barometers = DefaultBarometers;
};

/// What the analysis record's formula gives with both thermometers `e` at the given
/// `pressure`, and every barometer's pressure with, for those in `barometers`, its pair with
/// each thermometer, from Al, Fe2, Fe3 and Mg of `cats` (after the ferric-iron estimate) and
/// `xab`. The flags leave their thermometer's values empty.
TPressureResults ComputePressures(const TThermometerEquations& e, bool edTrInvalid,
                                  bool edRiInvalid, const OxideArray<double>& cats, double xab,
                                  std::optional<double> pressure, const TBarometerSet& barometers);

/// The warnings of the barometers in `chosen`, in their order, separated by "; ": "S92: P
/// outside 2.5–13 kbar", "AS95: P < 0 (ed-ri)", "JR89: T outside 740–780 °C (ed-tr)", then
/// "AS95, S92: Fe/(Fe+Mg) outside 0.40–0.65" and "AS95: X(ab) outside 0.65–0.75" naming every
/// chosen barometer. Empty when there is none.
std::string PressureWarnings(const TPressureResults& r, const TBarometerSet& chosen);
/// The same into `warnings`, in place of what it held, reusing its storage: for a table that
/// writes them for every analysis.
void WritePressureWarnings(const TPressureResults& r, const TBarometerSet& chosen,
                           std::string& warnings);

} // namespace zelk

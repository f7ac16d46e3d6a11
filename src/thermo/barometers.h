// The Al-in-hornblende barometers: pressure from the total aluminium of the formula.
#pragma once

#include <bitset>
#include <optional>
#include <string_view>

#include "thermo/temperatures.h"

namespace zelk {

/// In the order of their columns: the five that do not depend on temperature, then AS95.
enum class TBarometer { HZ86, H87, JR89, S92, M16, AS95 };
inline constexpr int BarometerCount = 6;
inline constexpr TBarometer Barometers[BarometerCount] = {TBarometer::HZ86, TBarometer::H87,
                                                          TBarometer::JR89, TBarometer::S92,
                                                          TBarometer::M16,  TBarometer::AS95};

/// A set of barometers, by their place in Barometers.
using TBarometerSet = std::bitset<BarometerCount>;
/// What a run computes and shows unless told otherwise: AS95.
inline constexpr TBarometerSet DefaultBarometers{1ULL << static_cast<int>(TBarometer::AS95)};

inline int BarometerIndex(TBarometer b) {
    return static_cast<int>(b);
}

/// The short name that columns and texts use: "HZ86", "AS95".
std::string_view BarometerName(TBarometer b);

/// The barometer of a short name, in any case; nothing for another name.
std::optional<TBarometer> BarometerNamed(std::string_view name);

/// What its authors calibrated a barometer on, in kbar and °C; a temperature range only where
/// the calibration fixed one that can be checked (JR89, AS95).
struct TCalibration {
    double PLow = 0;
    double PHigh = 0;
    std::optional<double> TLow;
    std::optional<double> THigh;
    std::string_view PRange; // "2.5–13", as warnings print it
    std::string_view TRange;
};

const TCalibration& CalibrationOf(TBarometer b);

/// The barometer's pressure in kbar from `al`, the total Al per 23 oxygens; AS95 at 675 °C,
/// where it is S92.
double BarometerPressure(TBarometer b, double al);

/// AS95's pressure in kbar at `al` and `T` °C.
double AS95Pressure(double al, double T);

/// The pressure P at which AS95 and the thermometer `line` agree, P = AS95(al, T(P)): of the
/// quadratic that substituting gives, the real root nearest AS95's pressure at 675 °C; nothing
/// when the roots are not real.
std::optional<double> SolveAS95(double al, const TThermometerLine& line);

} // namespace zelk

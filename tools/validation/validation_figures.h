// What the comparison with the experiments comes to: for each thermometer the temperature at
// the experiment's pressure against the experiment's own, over the analyses it accepts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "experiments.h"
#include "thermo/barometers.h"

namespace zelk::validation {

enum class TThermometer { EdTr, EdRi };
inline constexpr std::array<TThermometer, 2> Thermometers{TThermometer::EdTr, TThermometer::EdRi};

/// "ed-tr" or "ed-ri", as the report names them.
const char* ShortName(TThermometer thermometer);
/// "edenite-tremolite" or "edenite-richterite", with an en dash.
const char* LongName(TThermometer thermometer);

/// Whether the checks leave the thermometer's temperatures to be printed.
bool Accepts(const TAnalysisResult& result, TThermometer thermometer);
/// The temperature at `pKbar` on the line through those at 0 and 15 kbar: the thermometers are
/// linear in the pressure.
double TemperatureAt(const TAnalysisResult& result, TThermometer thermometer, double pKbar);
/// The temperature at the experiment's pressure: as the run computed it at the row's P_kbar
/// where the thermometer accepts the analysis, else on the line through the report's ends.
double TemperatureAtExperiment(const TExperiment& e, TThermometer thermometer);

/// Errors (calculated less experimental temperature) summed up.
struct TErrorFigures {
    long Count = 0;
    double Mean = 0;
    double MeanAbsolute = 0;
    double RootMeanSquare = 0;
    /// How many lie within 50 degrees either way.
    long Within50 = 0;
};
TErrorFigures FiguresOf(const std::vector<double>& errors);

struct TLargeError {
    std::string Title;
    double TExp = 0, PExp = 0, TCalc = 0;
    double Error() const { return TCalc - TExp; }
};

/// The analyses whose X(ab) lies from Low up to (not including) High.
struct TXAbRange {
    double Low = 0, High = 0;
};

struct TThermometerFigures {
    TErrorFigures Accepted;
    TErrorFigures Flagged;
    /// The accepted analyses' largest errors by absolute value, the largest first.
    std::vector<TLargeError> Largest;
    /// The accepted analyses' errors by range of X(ab), in the order of XAbRanges.
    std::vector<TErrorFigures> ByXAb;
    /// How much the temperature rises per kbar, the mean over the accepted analyses.
    double MeanSlope = 0;
};

/// A check of the range of validity: the warning it prints (or what it tests, when it prints
/// none), how many analyses it caught, and how many of those each thermometer then refused.
struct TCheckCount {
    std::string Check;
    long Analyses = 0;
    std::array<long, 2> Flagged{};
};

struct TDataFigures {
    long Pairs = 0, Experiments = 0, Studies = 0;
    double TMin = 0, TMax = 0, PMin = 0, PMax = 0, XAbMin = 0, XAbMax = 0;
};

/// A barometer's pressures against the experiments' (kbar), over every analysis.
struct TBarometerFigures {
    TBarometer Barometer = TBarometer::HZ86;
    TErrorFigures P;
};

/// AS95 solved with one thermometer, over the analyses the thermometer accepts: the pressure
/// (kbar) and the temperature (°C) against the experiment's, and how many had no real root.
struct TJointFigures {
    TErrorFigures P;
    TErrorFigures T;
    long NoRoot = 0;
};

struct TValidation {
    TDataFigures Data;
    std::vector<TXAbRange> XAbRanges;
    std::array<TThermometerFigures, 2> ByThermometer;
    /// Each warning that any analysis carries, and the check that prints none, the most
    /// frequent first.
    std::vector<TCheckCount> Checks;
    /// How far the temperatures at 5 and 10 kbar lie from the line through 0 and 15 kbar, the
    /// largest over every analysis and both thermometers, in degrees.
    double LargestLineDeparture = 0;
    /// How far the temperatures the run computed at the experiments' pressures lie from the
    /// line, the largest over every accepted analysis and both thermometers, in degrees.
    double LargestDepartureAtP = 0;
    /// The barometers free of temperature, in the order of Barometers, and AS95 with each
    /// thermometer.
    std::vector<TBarometerFigures> Barometers;
    std::array<TJointFigures, 2> AS95;
    /// How many experiments ran above 780 °C, the highest temperature of any calibration.
    long AboveCalibration = 0;
};

/// The figures of `table`, with the `largest` largest errors of each thermometer. Raises when
/// a temperature at 5 or 10 kbar lies off the line by more than rounding.
TValidation Validate(const TExperimentsTable& table, std::size_t largest);

} // namespace zelk::validation

#include "thermo/pressures.h"

#include <string_view>

namespace zelk {

namespace {

constexpr double FeFeMgLow = 0.40, FeFeMgHigh = 0.65;
constexpr double XAbLow = 0.65, XAbHigh = 0.75;

using TThermometerAt = double (*)(const TThermometerEquations&, double);
using TLineOf = TThermometerLine (*)(const TThermometerEquations&);

std::optional<TPressureTemperature> PairOf(TBarometer b, double al, double barometerP,
                                           const TThermometerEquations& e, TThermometerAt at,
                                           TLineOf line) {
    if (b != TBarometer::AS95)
        return TPressureTemperature{barometerP, at(e, barometerP)};
    const std::optional<double> P = SolveAS95(al, line(e));
    if (!P)
        return std::nullopt;
    return TPressureTemperature{*P, at(e, *P)};
}

bool Outside(double value, double low, double high) { return value < low || value > high; }

void AddWarning(std::string& warnings, std::string_view warning) {
    if (!warnings.empty())
        warnings += "; ";
    warnings += warning;
}

void AddPressureWarning(std::string& warnings, TBarometer b, double P, std::string_view with) {
    const TCalibration& c = CalibrationOf(b);
    std::string warning(BarometerName(b));
    if (P < 0)
        warning += ": P < 0";
    else if (Outside(P, c.PLow, c.PHigh))
        warning += ": P outside " + std::string(c.PRange) + " kbar";
    else
        return;
    AddWarning(warnings, warning + std::string(with));
}

void AddTemperatureWarning(std::string& warnings, TBarometer b, double T, std::string_view with) {
    const TCalibration& c = CalibrationOf(b);
    if (!c.TLow || !Outside(T, *c.TLow, *c.THigh))
        return;
    AddWarning(warnings, std::string(BarometerName(b)) + ": T outside " + std::string(c.TRange) +
                             " °C" + std::string(with));
}

void AddPairWarnings(std::string& warnings, TBarometer b,
                     const std::optional<TPressureTemperature>& pair, std::string_view with) {
    if (!pair)
        return;
    if (b == TBarometer::AS95) // its pressure is the pair's own
        AddPressureWarning(warnings, b, pair->P, with);
    AddTemperatureWarning(warnings, b, pair->T, with);
}

std::string ChosenNames(const TBarometerSet& chosen) {
    std::string names;
    for (const TBarometer b : Barometers)
        if (chosen[BarometerIndex(b)])
            names += (names.empty() ? "" : ", ") + std::string(BarometerName(b));
    return names;
}

} // namespace

TPressureResults ComputePressures(const TThermometerEquations& e, bool edTrInvalid,
                                  bool edRiInvalid, const OxideArray<double>& cats, double xab,
                                  std::optional<double> pressure) {
    TPressureResults r;
    r.Pressure = pressure;
    if (pressure && !edTrInvalid)
        r.TEdTrAtP = EdTrAt(e, *pressure);
    if (pressure && !edRiInvalid)
        r.TEdRiAtP = EdRiAt(e, *pressure);
    const double al = cats[Al];
    for (const TBarometer b : Barometers) {
        TBarometerResult& result = r.Barometers[BarometerIndex(b)];
        result.P = BarometerPressure(b, al);
        if (!edTrInvalid)
            result.EdTr = PairOf(b, al, result.P, e, EdTrAt, EdTrLine);
        if (!edRiInvalid)
            result.EdRi = PairOf(b, al, result.P, e, EdRiAt, EdRiLine);
    }
    const double fe = cats[Fe2] + cats[Fe3];
    // An amphibole without iron and magnesium has no ratio; it is no hornblende to trust.
    r.FeFeMg = fe + cats[Mg] > 0 ? fe / (fe + cats[Mg]) : 0;
    r.FeFeMgOutside = Outside(r.FeFeMg, FeFeMgLow, FeFeMgHigh);
    r.XAbOutside = Outside(xab, XAbLow, XAbHigh);
    return r;
}

std::string PressureWarnings(const TPressureResults& r, const TBarometerSet& chosen) {
    std::string warnings;
    for (const TBarometer b : Barometers) {
        if (!chosen[BarometerIndex(b)])
            continue;
        const TBarometerResult& result = r.Barometers[BarometerIndex(b)];
        if (b != TBarometer::AS95)
            AddPressureWarning(warnings, b, result.P, "");
        AddPairWarnings(warnings, b, result.EdTr, " (ed-tr)");
        AddPairWarnings(warnings, b, result.EdRi, " (ed-ri)");
    }
    if (chosen.none())
        return warnings;
    if (r.FeFeMgOutside)
        AddWarning(warnings, ChosenNames(chosen) + ": Fe/(Fe+Mg) outside 0.40–0.65");
    if (r.XAbOutside)
        AddWarning(warnings, ChosenNames(chosen) + ": X(ab) outside 0.65–0.75");
    return warnings;
}

} // namespace zelk

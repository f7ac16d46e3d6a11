/*
 * Combines the two thermometers with each barometer and puts the doubtful results into words.
 * ComputePressures fills a TPressureResults from the formula, leaving optional values empty where
 * a thermometer is flagged or a pair has no solution. WritePressureWarnings later reads only that
 * result and the chosen set, so it should be given the same barometers that the pairs were
 * computed for; a pair left empty produces no warning.
 */
#include "thermo/pressures.h"

#include <string_view>

namespace zelk {

namespace {

constexpr double FeFeMgLow = 0.40, FeFeMgHigh = 0.65;
constexpr double XAbLow = 0.65, XAbHigh = 0.75;

using TThermometerAt = double (*)(const TThermometerEquations&, double);
using TLineOf = TThermometerLine (*)(const TThermometerEquations&);

// Except for AS95, the pressure is already known and the thermometer is simply evaluated there.
// AS95's pressure depends on temperature, so it is solved together with the thermometer written as
// a line, and the temperature is then taken at the pressure found.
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

// Both limits count as inside, so a ratio of exactly 0.65 raises no flag. A NaN fails both
// comparisons and counts as inside too.
bool Outside(double value, double low, double high) {
    return value < low || value > high;
}

// Each warning is appended piece by piece into the row's own buffer: a table writes one for
// every analysis.
void StartWarning(std::string& warnings, TBarometer b) {
    if (!warnings.empty())
        warnings += "; ";
    warnings += BarometerName(b);
}

// A negative pressure is tested first, so it gets its own wording and not a second warning about
// the range. The suffix `with` is added only after a warning has been started; a pressure in range
// returns before it.
void AddPressureWarning(std::string& warnings, TBarometer b, double P, std::string_view with) {
    const TCalibration& c = CalibrationOf(b);
    if (P < 0) {
        StartWarning(warnings, b);
        warnings += ": P < 0";
    } else if (Outside(P, c.PLow, c.PHigh)) {
        StartWarning(warnings, b);
        warnings += ": P outside ";
        warnings += c.PRange;
        warnings += " kbar";
    } else {
        return;
    }
    warnings += with;
}

// A calibration without TLow has no temperature range to check. One with TLow must have THigh as
// well, since both are dereferenced.
void AddTemperatureWarning(std::string& warnings, TBarometer b, double T, std::string_view with) {
    const TCalibration& c = CalibrationOf(b);
    if (!c.TLow || !Outside(T, *c.TLow, *c.THigh))
        return;
    StartWarning(warnings, b);
    warnings += ": T outside ";
    warnings += c.TRange;
    warnings += " °C";
    warnings += with;
}

void AddPairWarnings(std::string& warnings, TBarometer b,
                     const std::optional<TPressureTemperature>& pair, std::string_view with) {
    if (!pair)
        return;
    if (b == TBarometer::AS95) // its pressure is the pair's own
        AddPressureWarning(warnings, b, pair->P, with);
    AddTemperatureWarning(warnings, b, pair->T, with);
}

// Writes one warning for the whole set, since the composition is the same for every barometer. The
// names follow the order of Barometers, and `chosen` must not be empty or the text would name
// none.
void AddCompositionWarning(std::string& warnings, const TBarometerSet& chosen,
                           std::string_view what) {
    if (!warnings.empty())
        warnings += "; ";
    bool first = true;
    for (const TBarometer b : Barometers)
        if (chosen[std::size_t(BarometerIndex(b))]) {
            if (!first)
                warnings += ", ";
            warnings += BarometerName(b);
            first = false;
        }
    warnings += what;
}

} // namespace

TPressureResults ComputePressures(const TThermometerEquations& e, bool edTrInvalid,
                                  bool edRiInvalid, const OxideArray<double>& cats, double xab,
                                  std::optional<double> pressure, const TBarometerSet& barometers) {
    TPressureResults r;
    r.Pressure = pressure;
    if (pressure && !edTrInvalid)
        r.TEdTrAtP = EdTrAt(e, *pressure);
    if (pressure && !edRiInvalid)
        r.TEdRiAtP = EdRiAt(e, *pressure);
    const double al = cats[Al];
    for (const TBarometer b : Barometers) {
        TBarometerResult& result = r.Barometers[BarometerIndex(b)];
        // Set for every barometer, chosen or not; only the pairs below depend on the choice.
        result.P = BarometerPressure(b, al);
        // A pair costs a thermometer's evaluation, or AS95's solution; only the chosen are shown.
        if (!barometers[std::size_t(BarometerIndex(b))])
            continue;
        if (!edTrInvalid)
            result.EdTr = PairOf(b, al, result.P, e, EdTrAt, EdTrLine);
        if (!edRiInvalid)
            result.EdRi = PairOf(b, al, result.P, e, EdRiAt, EdRiLine);
    }
    // With Fe2 1.2, Fe3 0.6 and Mg 2.2 the ratio is 1.8 / 4.0 = 0.45, inside the limits. The 0
    // used when there is neither iron nor magnesium lies below 0.40, so such an analysis is
    // flagged.
    const double fe = cats[Fe2] + cats[Fe3];
    // An amphibole without iron and magnesium has no ratio; it is no hornblende to trust.
    r.FeFeMg = fe + cats[Mg] > 0 ? fe / (fe + cats[Mg]) : 0;
    r.FeFeMgOutside = Outside(r.FeFeMg, FeFeMgLow, FeFeMgHigh);
    r.XAbOutside = Outside(xab, XAbLow, XAbHigh);
    return r;
}

void WritePressureWarnings(const TPressureResults& r, const TBarometerSet& chosen,
                           std::string& warnings) {
    warnings.clear();
    for (const TBarometer b : Barometers) {
        if (!chosen[std::size_t(BarometerIndex(b))])
            continue;
        const TBarometerResult& result = r.Barometers[std::size_t(BarometerIndex(b))];
        // A pressure from Al alone is the same for both thermometers, so it is warned of once,
        // without a suffix. AS95's stored P holds only for one fixed temperature; its pairs are
        // checked instead.
        if (b != TBarometer::AS95)
            AddPressureWarning(warnings, b, result.P, "");
        AddPairWarnings(warnings, b, result.EdTr, " (ed-tr)");
        AddPairWarnings(warnings, b, result.EdRi, " (ed-ri)");
    }
    if (chosen.none())
        return;
    if (r.FeFeMgOutside)
        AddCompositionWarning(warnings, chosen, ": Fe/(Fe+Mg) outside 0.40–0.65");
    if (r.XAbOutside)
        AddCompositionWarning(warnings, chosen, ": X(ab) outside 0.65–0.75");
}

std::string PressureWarnings(const TPressureResults& r, const TBarometerSet& chosen) {
    std::string warnings;
    WritePressureWarnings(r, chosen, warnings);
    return warnings;
}

} // namespace zelk

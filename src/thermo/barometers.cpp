/*
 * Turns an aluminium value into a pressure by one of six calibrations, and looks those up by name.
 * Five depend on Al alone; AS95 also needs a temperature, given directly or as a line in pressure
 * that is solved together with it.
 */
#include "thermo/barometers.h"

#include <cmath>

#include "core/same_letters.h"
#include "thermo/checked_math.h"

namespace zelk {

namespace {

// Indexed by BarometerIndex, as Calibrations is, so both tables must keep the same row order.
constexpr std::string_view Names[BarometerCount] = {"HZ86", "H87", "JR89", "S92", "M16", "AS95"};

const TCalibration Calibrations[BarometerCount] = {
    {2, 8, std::nullopt, std::nullopt, "2–8", ""},
    {2, 8, std::nullopt, std::nullopt, "2–8", ""},
    {2, 8, 740, 780, "2–8", "740–780"},
    {2.5, 13, std::nullopt, std::nullopt, "2.5–13", ""},
    {0.8, 10, std::nullopt, std::nullopt, "0.8–10", ""},
    {2, 13, 655, 780, "2–13", "655–780"},
};

// AS95: P = 4.76 Al - 3.01 - ((T - 675) / 85) (0.530 Al + 0.005294 (T - 675)).
const Real AS95T0 = 675, AS95Scale = 85, AS95AlT = 0.530_r, AS95TT = 0.005294_r;

// Also AS95 at 675 °C, where its temperature term vanishes; Al = 2 gives 6.51.
Real S92Pressure(Real al) {
    return -3.01_r + 4.76_r * al;
}

} // namespace

std::string_view BarometerName(TBarometer b) {
    return Names[BarometerIndex(b)];
}

std::optional<TBarometer> BarometerNamed(std::string_view name) {
    for (const TBarometer b : Barometers)
        if (SameLetters(name, BarometerName(b)))
            return b;
    return std::nullopt;
}

const TCalibration& CalibrationOf(TBarometer b) {
    return Calibrations[BarometerIndex(b)];
}

double BarometerPressure(TBarometer b, double al) {
    const Real x = al;
    switch (b) {
    case TBarometer::HZ86:
        return Store(-3.92_r + 5.03_r * x);
    case TBarometer::H87:
        return Store(-4.76_r + 5.64_r * x);
    case TBarometer::JR89:
        return Store(-3.46_r + 4.23_r * x);
    // Without a temperature, AS95 falls back to its value at 675 °C.
    case TBarometer::S92:
    case TBarometer::AS95:
        return Store(S92Pressure(x));
    case TBarometer::M16:
        return Store(0.5_r + 0.331_r * x + 0.995_r * x * x);
    }
    return 0;
}

double AS95Pressure(double al, double T) {
    const Real u = Real(T) - AS95T0;
    return Store(S92Pressure(al) - u / AS95Scale * (AS95AlT * al + AS95TT * u));
}

// Puts T = Intercept + Slope * P into AS95 and solves for P; nothing when no real root exists.
std::optional<double> SolveAS95(double al, const TThermometerLine& line) {
    const Real a = S92Pressure(al), b = AS95AlT * al, c = AS95TT;
    const Real u0 = line.Intercept - AS95T0, beta = line.Slope;
    // c beta^2 P^2 + (85 + beta (b + 2 c u0)) P + u0 (b + c u0) - 85 a = 0
    const Real qa = c * beta * beta;
    const Real qb = AS95Scale + beta * (b + 2 * c * u0);
    const Real qc = u0 * (b + c * u0) - AS95Scale * a;
    // A flat line leaves a linear equation: Al = 2 at a constant 760 °C gives about 5.00.
    if (qa == 0)
        return qb == 0 ? std::nullopt : std::optional<double>(Store(-qc / qb));
    const Real discriminant = qb * qb - 4 * qa * qc;
    if (discriminant < 0)
        return std::nullopt;
    // The form that takes no difference of near-equal numbers for either root.
    const Real q = -(qb + CopySign(Sqrt(discriminant), qb)) / 2;
    const Real first = q / qa;
    // q is zero only when qb and the discriminant are, so both roots are 0 and dividing by q must
    // be avoided.
    const Real second = q == 0 ? first : qc / q;
    // Of two crossings, takes the one nearer the 675 °C pressure.
    return Store(Abs(first - a) <= Abs(second - a) ? first : second);
}

} // namespace zelk

/*
 * Turns the cations of the shared Analysis record into site fractions, tests them against validity
 * bounds and evaluates two thermometers at four pressures. CalcTemperatures runs the steps in
 * order, each relying on what the one before left in the record or in the site fractions. The
 * checks flag and warn but stop nothing, so a flagged thermometer still gets temperatures and its
 * flag must be read with them. ThermometerEquations splits off what pressure leaves unchanged,
 * which the functions for a single pressure and for a line then share.
 */
#include "thermo/temperatures.h"

#include "thermo/checked_math.h"
#include "thermo/formula.h"

namespace zelk {

TSiteFractions CalcSiteFractions() {
    return SiteFractionsOf(Analysis.Cats, Analysis.TotalCats);
}

TSiteFractions SiteFractionsOf(const OxideArray<double>& c, double totalCats) {
    TSiteFractions x;
    // Comes first because XvA, XNaA and XNaM4 use it. Substituted, it leaves XvA = 16 − total and
    // XNaA = total − 15 − K, so the A site sums to 1: a total of 15.6 with K 0.1 gives 0.4, 0.5
    // and XKA 0.1.
    x.FeMgM4 = Store(Real(totalCats) - 13 - c[K] - c[Na] - c[Ca]);
    x.XSiT1 = Store((Real(c[Si]) - 4) / 4);
    x.XAlT1 = Store((8 - Real(c[Si])) / 4);
    x.XAlM2 = Store((Real(c[Al]) + c[Si] - 8) / 2);
    x.XKA = c[K];
    x.XvA = Store(3 - Real(c[Ca]) - c[Na] - c[K] - x.FeMgM4);
    x.XNaA = Store(Real(c[Ca]) + c[Na] + x.FeMgM4 - 2);
    x.XNaM4 = Store((2 - Real(c[Ca]) - x.FeMgM4) / 2);
    x.XCaM4 = Store(Real(c[Ca]) / 2);
    return x;
}

namespace {

const Real VacancyFloor = 0.001_r;
const Real NaAMin = 0.02_r, NaM4Min = 0.03_r;
const Real SiWarnLow = 6.0_r, SiLow = 5.9_r, SiWarnHigh = 7.7_r, SiHigh = 7.8_r;
const Real XAbLow = 0.1_r, XAbHigh = 0.9_r;

} // namespace

void CheckValidity(TSiteFractions& x) {
    TAnalysis& a = Analysis;
    const double si = a.Cats[Si];
    // The replacements keep zero and negative values of these fractions out of the quotients and
    // logarithms that follow: a vacancy of −0.01 sets the flag and goes on as 0.001.
    if (x.XvA < VacancyMin) {
        a.EdTrInvalid = true;
        x.XvA = Store(VacancyFloor);
    }
    if (x.XNaA < NaAMin) {
        a.EdTrInvalid = true;
        x.XNaA = Store(NaAMin);
        a.Warnings += "   XNaA<0.02";
    }
    if (x.XNaM4 < NaM4Min) {
        a.EdRiInvalid = true;
        x.XNaM4 = Store(NaM4Min);
        a.Warnings += "   XNaM4<0.03";
    }
    // Silicon warns before it flags: 5.95 only warns, 5.85 also flags edenite-tremolite; 7.75 only
    // warns, 7.85 flags both.
    if (si < SiWarnLow)
        a.Warnings += "   Si<6.0";
    if (si < SiLow)
        a.EdTrInvalid = true;
    if (si > SiWarnHigh)
        a.Warnings += "   Si>7.7";
    if (si > SiHigh) {
        a.EdTrInvalid = true;
        a.EdRiInvalid = true;
    }
    // The messages speak of 1 − XAb, so a low XAb is reported as a high xAn.
    if (a.XAb < XAbLow) {
        a.EdTrInvalid = true;
        a.EdRiInvalid = true;
        a.Warnings += "   xAn>0.9";
    }
    if (a.XAb > XAbHigh) {
        a.EdRiInvalid = true;
        a.Warnings += "   xAn<0.1";
    }
}

std::span<const TValidityCheck> ValidityChecks() {
    using TCats = OxideArray<double>;
    // These rows repeat the conditions under which CheckValidity sets a flag, so a change to one
    // belongs in the other. The Si limits 6.0 and 7.7 have no row because they only warn. Static
    // storage keeps the returned span valid.
    static const TValidityCheck checks[] = {
        {[](const TSiteFractions& x, const TCats&, double) { return x.XvA; }, VacancyMin, true,
         true, false},
        {[](const TSiteFractions& x, const TCats&, double) { return x.XNaA; }, NaAMin, true, true,
         false},
        {[](const TSiteFractions& x, const TCats&, double) { return x.XNaM4; }, NaM4Min, true,
         false, true},
        {[](const TSiteFractions&, const TCats& c, double) { return c[Si]; }, SiLow, true, true,
         false},
        {[](const TSiteFractions&, const TCats& c, double) { return c[Si]; }, SiHigh, false, true,
         true},
        {[](const TSiteFractions&, const TCats&, double xab) { return xab; }, XAbLow, true, true,
         true},
        {[](const TSiteFractions&, const TCats&, double xab) { return xab; }, XAbHigh, false, false,
         true},
    };
    return checks;
}

namespace {

const Real R = 0.0083143_r;
// Edenite-tremolite.
const Real EdTrA = -76.95_r, EdTrB = -0.065_r, EdTrP = 0.79_r, EdTrNaA = 39.4_r, EdTrKA = 22.4_r,
           EdTrAlM2 = 41.5_r, EdTrAlM2P = 2.89_r;
// Edenite-richterite.
const Real EdRiA = 78.44_r, EdRiB = 0.0721_r, EdRiNaM4 = 33.6_r, EdRiAlM2P = 2.92_r,
           EdRiAlM2 = 66.8_r, EdRiNaA = 9.4_r, EdRiAlT1 = 78.5_r;

} // namespace

TThermometerTerms CalcThermometers(const TSiteFractions& x) {
    TAnalysis& a = Analysis;
    const Real xab = a.XAb;
    TThermometerTerms t;
    t.KA = Store(Quot(27 * Real(x.XvA) * x.XSiT1 * xab, 256 * Real(x.XNaA) * x.XAlT1));
    t.RlnKA = Store(R * Ln(t.KA));
    // The branches meet at 0.5, where 12 · 0.25 − 3 = 0; at XAb 0.3 the term is 12 · 0.49 − 3 =
    // 2.88.
    if (xab > 0.5)
        t.YA = 0;
    else
        t.YA = Store(12.0_r * (1 - xab) * (1 - xab) - 3.0_r);

    t.KB =
        Store(Quot(27 * Real(x.XNaM4) * x.XSiT1 * (1 - xab), 64 * Real(x.XCaM4) * x.XAlT1 * xab));
    t.RlnKB = Store(R * Ln(t.KB));
    // Continuous as well: 3 at XAb 0.5, and 12 · (−0.4) + 3 = −1.8 at 0.3.
    if (xab > 0.5)
        t.YB = 3.0;
    else
        t.YB = Store(12.0_r * (2 * xab - 1.0_r) + 3.0_r);

    const TThermometerEquations e = ThermometerEquations(x, t);
    // Slot 0 is not written, and the record's Pressure ends at 15. An ArithmeticError at one
    // pressure leaves the slots of the lower ones filled.
    for (int i = 1; i <= 4; ++i) {
        a.Pressure = 5 * i - 5;
        a.TEdTr[i] = EdTrAt(e, a.Pressure);
        a.TEdRi[i] = EdRiAt(e, a.Pressure);
    }
    return t;
}

TThermometerEquations ThermometerEquations(const TSiteFractions& x, const TThermometerTerms& t) {
    TThermometerEquations e;
    e.EdTrHead = EdTrA + t.YA + EdTrNaA * x.XNaA + EdTrKA * x.XKA;
    e.EdTrDivisor = EdTrB - t.RlnKA;
    e.EdRiHead = EdRiA + t.YB - EdRiNaM4 * x.XNaM4;
    // Kept apart from EdRiHead, like EdRiNaA, because EdRiAt adds both after the pressure term;
    // adding them earlier could round differently.
    e.EdRiAlT1 = EdRiAlT1 * x.XAlT1;
    e.EdRiNaA = EdRiNaA * x.XNaA;
    e.EdRiDivisor = EdRiB - t.RlnKB;
    e.XAlM2 = x.XAlM2;
    return e;
}

double EdTrAt(const TThermometerEquations& e, double pressure) {
    const Real P = pressure;
    const Real edTr = e.EdTrHead + (EdTrAlM2 - EdTrAlM2P * P) * e.XAlM2 + EdTrP * P;
    return Store(Quot(edTr, e.EdTrDivisor) - 273.0_r);
}

double EdRiAt(const TThermometerEquations& e, double pressure) {
    const Real P = pressure;
    const Real edRi = e.EdRiHead - (EdRiAlM2 - EdRiAlM2P * P) * e.XAlM2 + e.EdRiAlT1 + e.EdRiNaA;
    return Store(Quot(edRi, e.EdRiDivisor) - 273.0_r);
}

// Gathers the coefficients of P, a regrouping that may differ from EdTrAt in the last digits. With
// XAlM2 0.5 the slope's numerator is 0.79 − 2.89 · 0.5 = −0.655.
TThermometerLine EdTrLine(const TThermometerEquations& e) {
    return {(e.EdTrHead + EdTrAlM2 * e.XAlM2) / e.EdTrDivisor - 273.0_r,
            (EdTrP - EdTrAlM2P * e.XAlM2) / e.EdTrDivisor};
}

TThermometerLine EdRiLine(const TThermometerEquations& e) {
    // EdRiAt subtracts its bracket, which turns the −EdRiAlM2P · P inside it into a plus in the
    // slope.
    return {(e.EdRiHead - EdRiAlM2 * e.XAlM2 + e.EdRiAlT1 + e.EdRiNaA) / e.EdRiDivisor - 273.0_r,
            EdRiAlM2P * e.XAlM2 / e.EdRiDivisor};
}

void CalcTemperatures(OxideArray<double>& WtPct) {
    // Reset here because CheckValidity only sets flags and appends warnings; it would otherwise
    // add to the previous analysis's.
    Analysis.EdTrInvalid = false;
    Analysis.EdRiInvalid = false;
    Analysis.Warnings.clear();
    RecalculateFormula(WtPct, Analysis.Cats, 23.0, NumOxides);
    if (WtPct[Fe2O3] < Fe2O3Given)
        EstimateFerricIron();
    TSiteFractions x = CalcSiteFractions();
    // Changes x in place, so it must run before the thermometers divide by these fractions.
    CheckValidity(x);
    CalcThermometers(x);
}

} // namespace zelk

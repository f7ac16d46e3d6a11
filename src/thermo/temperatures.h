// Site fractions, validity checks and the two amphibole-plagioclase thermometers.
#pragma once

#include <span>

#include "thermo/checked_math.h"
#include "thermo/oxide_table.h"

namespace zelk {

/// The least A-site vacancy that edenite-tremolite takes: below it the checks refuse the
/// thermometer without printing a warning.
inline const Real VacancyMin = 0.02_r;

struct TSiteFractions {
    double FeMgM4 = 0;
    double XSiT1 = 0;
    double XAlT1 = 0;
    double XAlM2 = 0;
    double XKA = 0;
    double XvA = 0;
    double XNaA = 0;
    double XNaM4 = 0;
    double XCaM4 = 0;

    bool operator==(const TSiteFractions&) const = default;
};

/// The pressure-independent terms of both thermometers.
struct TThermometerTerms {
    double KA = 0;
    double RlnKA = 0;
    double YA = 0;
    double KB = 0;
    double RlnKB = 0;
    double YB = 0;
};

/// Both thermometers as functions of pressure: the parts that the pressure does not change,
/// summed once in the order of the whole expression, so that each temperature keeps its last bit
/// whatever the pressure.
struct TThermometerEquations {
    Real EdTrHead = 0; // the terms before the first one that holds P
    Real EdTrDivisor = 0;
    Real EdRiHead = 0;
    Real EdRiAlT1 = 0;
    Real EdRiNaA = 0;
    Real EdRiDivisor = 0;
    Real XAlM2 = 0;
};

/// A thermometer written as T = Intercept + Slope * P (°C, kbar): each is linear in P.
struct TThermometerLine {
    Real Intercept = 0;
    Real Slope = 0;
};

/// The site fractions of the structural formula that Cats and TotalCats hold.
TSiteFractions CalcSiteFractions();
/// The same of the cations `cats` summing to `totalCats` (a result's Cats and TotalCats give
/// the site fractions before the checks raise them to their floors).
TSiteFractions SiteFractionsOf(const OxideArray<double>& cats, double totalCats);

/// Checks the analysis against the thermometers' range of validity: sets EdTrInvalid and
/// EdRiInvalid, appends to Warnings, and raises XvA, XNaA and XNaM4 to their floors.
void CheckValidity(TSiteFractions& x);

/// One of those checks as data: the quantity it compares (of the site fractions before their
/// floors, the cations and X(ab)), the bound that the quantity may not fall below (AtLeast) or
/// rise above, and the thermometers that fail where it does.
struct TValidityCheck {
    double (*Quantity)(const TSiteFractions& x, const OxideArray<double>& cats, double xab);
    Real Bound;
    bool AtLeast;
    bool FlagsEdTr;
    bool FlagsEdRi;
};

/// Every check that CheckValidity makes: a thermometer is flagged exactly where one of its
/// checks fails.
std::span<const TValidityCheck> ValidityChecks();

/// Evaluates both thermometers at 0, 5, 10 and 15 kbar into TEdTr and TEdRi.
TThermometerTerms CalcThermometers(const TSiteFractions& x);

/// The equations of both thermometers for the site fractions and the terms computed from them.
TThermometerEquations ThermometerEquations(const TSiteFractions& x, const TThermometerTerms& t);

/// Edenite-tremolite at `P` kbar in °C, by the arithmetic that gives the four pressures of the
/// report (at 5 kbar exactly TEdTr[2]). Raises an ArithmeticError as CalcThermometers does.
double EdTrAt(const TThermometerEquations& e, double P);
/// Edenite-richterite at `P` kbar in °C, as EdTrAt.
double EdRiAt(const TThermometerEquations& e, double P);

/// The lines of both thermometers: for solving them with a barometer, not for their values.
TThermometerLine EdTrLine(const TThermometerEquations& e);
TThermometerLine EdRiLine(const TThermometerEquations& e);

/// The whole computation of the analysis record: the formula on 23 oxygens, the ferric-iron
/// estimate when no Fe2O3 is given, the checks and both thermometers. Raises an ArithmeticError
/// at the first arithmetic fault, leaving the record as far as the steps got.
void CalcTemperatures(OxideArray<double>& WtPct);

} // namespace zelk

// The 95 % ellipse of a P-T point from its draws' covariance, as the diagram draws it.
#pragma once

#include "thermo/draw_summary.h"

namespace zelk {

/// An ellipse about (CentreT, CentreP): semi-axes A >= B, in the units of T and P, the A axis
/// at Angle radians from the T axis (counter-clockwise, in (-pi/2, pi/2]).
struct TPtEllipse {
    double CentreT = 0, CentreP = 0;
    double A = 0, B = 0;
    double Angle = 0;
};

/// The ellipse that holds `probability` of a normal distribution of the draws' means and
/// covariance: the covariance's eigen-axes scaled by the chi-square quantile of two degrees of
/// freedom, -2 ln(1 - probability) (5.991 for 95 %). Needs Count >= 2.
TPtEllipse EllipseOf(const TDrawCovariance& c, double probability = 0.95);

} // namespace zelk

/*
 * Finds the ellipse's semi-axes and tilt from the eigenvalues and main direction of the covariance
 * matrix.
 */
#include "uncertainty/pt_ellipse.h"

#include <algorithm>
#include <cmath>

namespace zelk {

TPtEllipse EllipseOf(const TDrawCovariance& c, double probability) {
    const double scale = -2 * std::log(1 - probability);
    // The eigenvalues of [[VarT, CovTP], [CovTP, VarP]], the larger first.
    const double half = (c.VarT + c.VarP) / 2;
    const double spread = std::hypot((c.VarT - c.VarP) / 2, c.CovTP);
    // For fully correlated draws rounding can take half - spread just below 0, which would make B
    // a NaN.
    const double large = half + spread, small = std::max(half - spread, 0.0);
    TPtEllipse e;
    e.CentreT = c.MeanT;
    e.CentreP = c.MeanP;
    e.A = std::sqrt(scale * large);
    e.B = std::sqrt(scale * small);
    e.Angle = 0.5 * std::atan2(2 * c.CovTP, c.VarT - c.VarP);
    return e;
}

} // namespace zelk

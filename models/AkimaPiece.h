// The two formulas every Akima spline of the program shares, whatever it does
// at its ends: the tangent at a point from the slopes of the two segments on
// each side, and the cubic of one segment from its end values and tangents.
#pragma once
#include <cmath>

namespace NAkima {

// Tangent at a point between segments of slopes left and right, with the
// slopes of the segments beyond them (farLeft, farRight). Where both weights
// vanish the two slopes are averaged.
inline double Tangent(double farLeft, double left, double right, double farRight) {
  const double wLeft = std::fabs(farRight - right);
  const double wRight = std::fabs(left - farLeft);
  if (wLeft + wRight == 0) return (left + right) / 2;
  return (wLeft * left + wRight * right) / (wLeft + wRight);
}

// The cubic of a segment of width d starting at y0 with slope s and end
// tangents t0, t1, at distance h from its start.
inline double SegmentValue(double y0, double t0, double t1, double s, double h, double d) {
  return y0 + t0 * h + (3 * s - 2 * t0 - t1) * h * h / d + (t0 + t1 - 2 * s) * h * h * h / (d * d);
}

}  // namespace NAkima

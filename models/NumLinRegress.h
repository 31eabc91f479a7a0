// CNumLinRegress: least-squares straight line from running sums of (x, y)
// points, with an intercept (mode 0) or through the origin (mode 1), its
// correlation coefficient, RMS residual and the error factors of slope and
// intercept. After ScaleByResidualVariance the square roots of the error
// factors are the standard errors of the ordinary least-squares line (0 for
// an exact fit of more than two points).
//
// The sums are kept about a shift (the first point added), so a series far
// from the origin (x ~ 1e3 with a spread of 1) loses no digits to
// cancellation in W*Sxx - Sx^2; the results are the closed formulas of the
// unshifted sums.
//
// A point may carry a weight (Add with w): every sum then counts it w times,
// which gives the weighted least-squares line. The centred sums and the
// means are public so that fits with statistics of their own (the point
// tables' straight line) share them instead of forming raw sums again.
#pragma once
#include <cstdint>

class CNumLinRegress {
 public:
  enum { kLine = 0, kThroughOrigin = 1 };

  explicit CNumLinRegress(int mode = kLine) { Reset(mode); }
  CNumLinRegress(int32_t count, const double* x, const double* y, int mode);

  void Reset(int mode);
  void Add(double x, double y) { Add(x, y, 1.0); }
  // Add of each of count points with the unit weight, in order.
  void AddPoints(int32_t count, const double* x, const double* y);
  // Inline, so a caller's loop keeps the sums in registers.
  void Add(double x, double y, double w) {
    if (mode_ == kLine && count_ == 0) {
      x0_ = x;
      y0_ = y;
    }
    const double dx = x - x0_, dy = y - y0_;
    ++count_;
    W_ += w;
    Sx_ += w * dx;
    Sxx_ += w * dx * dx;
    Sy_ += w * dy;
    Syy_ += w * dy * dy;
    Sxy_ += w * dx * dy;
  }

  double Slope() const;
  double Intercept() const;
  double CorrelationCoefficient() const;
  double RmsResidual() const;
  void ScaleByResidualVariance();
  double SlopeErrorFactor() const;
  double InterceptErrorFactor() const;

  int32_t GetCount() const { return count_; }
  int GetMode() const { return mode_; }
  double GetWeightSum() const { return W_; }

  // Centred sums (mode 0): Sum w (x - mean x)^2, Sum w (y - mean y)^2 and
  // Sum w (x - mean x)(y - mean y), formed from the shifted sums, so all x
  // equal gives Cxx exactly 0. D = W * Sxx - Sx^2 equals W * Cxx. After
  // ScaleByResidualVariance they are scaled like every sum.
  double Cxx() const;
  double Cyy() const;
  double Cxy() const;
  double D() const;
  // Weighted means of x and y (0 without points).
  double MeanX() const;
  double MeanY() const;

 private:
  int32_t count_ = 0;
  int mode_ = kLine;
  bool exactFit_ = false;  // scaled with a residual variance of 0
  double W_ = 0;
  // Shift and the sums of the shifted values (mode 0); raw sums in mode 1.
  double x0_ = 0, y0_ = 0;
  double Sx_ = 0, Sxx_ = 0, Sy_ = 0, Syy_ = 0, Sxy_ = 0;
};

// Cubic B-spline with equal knot intervals fitted by least squares to (x, y)
// data, or built directly from knots and coefficients, and evaluated.
#pragma once
#include <cstdint>
#include <vector>

#include "models/NumSVD.h"
#include "models/NumVector.h"

class CBSplineFit {
 public:
  enum EStatus { Valid = 0, NotFitted = 1, UnusableInput = 2 };  // 3 .. 9: CheckKnots

  CBSplineFit(const CNumVector<double>& knots, const CNumVector<double>& coefficients);
  CBSplineFit(const CNumVector<double>& x, const CNumVector<double>& y, int intervals);

  bool IsValid() const { return status_ == Valid; }
  int32_t GetStatus() const { return status_; }
  const CNumVector<double>& Knots() const { return t_; }
  const CNumVector<double>& Coefficients() const { return c_; }

  // Spline values at xs (non-decreasing); empty when xs is empty or not
  // sorted, or the spline has fewer than 8 knots. x is clamped to the span.
  CNumVector<double> Evaluate(const CNumVector<double>& xs) const;

  // Four copies of first, the inner knots, four copies of last.
  static CNumVector<double> MakeKnots(double first, double last, int intervals);
  // 0 when the knots suit the data for degree k, else the failing rule's code.
  static int CheckKnots(const CNumVector<double>& x, const CNumVector<double>& t, int k);
  // The k + 1 non-zero basis functions at x in knot interval l.
  static void BasisValues(const CNumVector<double>& t, int k, double x, int l, double* h);

 private:
  CNumVector<double> x_;
  CNumVector<double> t_;
  CNumVector<double> c_;
  int32_t status_ = NotFitted;
};

// The least-squares fits of many y series at one set of x values (the rows
// of a DFT kernel over its pore widths): knots, basis values, the normal
// matrix and its decomposition depend on x alone and are made once; each
// series then costs its right-hand side and a solve. The coefficients equal
// those of CBSplineFit(x, y, intervals).
class CBSplineSeriesFit {
 public:
  CBSplineSeriesFit(const CNumVector<double>& x, int intervals);
  bool IsValid() const { return status_ == CBSplineFit::Valid; }
  int32_t GetStatus() const { return status_; }
  const CNumVector<double>& Knots() const { return t_; }
  // The coefficients for y (one value per x); false when the fit is not
  // valid or y has another length.
  bool Fit(const CNumVector<double>& y, CNumVector<double>& coefficients);

 private:
  uint32_t count_ = 0;
  CNumVector<double> t_;
  std::vector<int> interval_;       // knot interval of each x
  std::vector<double> basis_;       // four basis values per x
  CNumSVD svd_;
  int32_t status_ = CBSplineFit::NotFitted;
};


// Cubic B-spline with equal knot intervals fitted by least squares to (x, y)
// data, or built directly from knots and coefficients, and evaluated.
#pragma once
#include <cstdint>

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

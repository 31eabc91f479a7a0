// Least-squares polynomial of a given degree (optionally without constant
// term) through (x, y) data, solved by singular value decomposition of the
// design matrix with its columns scaled to unit length (so that powers of
// very different magnitude keep their digits).
#pragma once
#include <cstdint>

#include "models/NumFitParams.h"
#include "models/NumLongFunction.h"
#include "models/NumSVD.h"

class CNumPolynomialFit : public CNumLongFunction {
 public:
  CNumPolynomialFit(int degree, int count, const double* x, const double* y, int throughOrigin);

  // The fitted coefficient of that power (0 when the power is not fitted).
  double Coefficient(short power);
  // 1 - SSres/SStot (the centred form, also through the origin); 1 for
  // constant data, 0 without points.
  double RSquared();
  const CNumFitParams& Result() {
    Run();
    return result_;
  }

 protected:
  void Start() override;
  bool Step() override;

 private:
  int32_t phase_ = 0;
  CNumSVD svd_;
  CNumVector<double> scaledY_;
  CNumFitParams result_;
  CNumVector<double> x_, y_, sigma_;
  CNumVector<short> powers_;
  CNumVector<double> columnScale_;  // length of each design-matrix column
  CNumMatrix<double> design_;       // the scaled design matrix until the solve
};

// Singular value decomposition A = U diag(W) V^T of an m x n matrix (m >= n)
// and the least-squares solve built on it. The singular values stay in the
// order the decomposition leaves them.
#pragma once
#include "models/NumLongFunction.h"
#include "models/NumMatrix.h"
#include "models/NumVector.h"

class CNumSVD : public CNumLongFunction {
 public:
  CNumSVD() = default;
  explicit CNumSVD(const CNumMatrix<double>& a) : a_(a) {}

  // Replaces the input (and discards any previous result).
  void SetMatrix(const CNumMatrix<double>& a) {
    Reset();
    a_ = a;
  }

  // Sets to 0 every singular value below r times the largest one. Comparing
  // with the largest (not the first) keeps the result independent of the
  // order of the columns.
  void ZeroSmallSingularValues(double r);
  // x = V diag(1/W) U^T b over the non-zero singular values: the
  // least-squares solution with the discarded directions left out.
  void Solve(const CNumVector<double>& b, CNumVector<double>& x);

  const CNumMatrix<double>& U() const { return a_; }
  const CNumVector<double>& W() const { return w_; }
  const CNumMatrix<double>& V() const { return v_; }

 protected:
  void Start() override;
  bool Step() override;

 private:
  CNumMatrix<double> a_;  // the input, overwritten by U
  CNumVector<double> w_;
  CNumMatrix<double> v_;
};

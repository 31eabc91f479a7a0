// CPsatVsT: up to ten measured or published (saturation pressure,
// temperature) pairs of an adsorptive, with the saturation pressure at a
// temperature and the saturation temperature at a pressure. Between the
// tabulated temperatures both use a vapour-pressure equation
// ln P = c0 + c1/T + c2 ln T + c3 T + c4 T^2 (as many terms as pairs, at
// most five) fitted to all pairs; outside the table they give the end pair's
// value and report false.
#pragma once
#include <cstddef>
#include <vector>

namespace NPsatVsT {
struct SElement {
  double pressure = 0;     // mmHg
  double temperature = 0;  // K
};
}  // namespace NPsatVsT

// The fitted equation; the coefficients of unused terms stay 0.
class CVaporPressureFit {
 public:
  CVaporPressureFit() = default;
  explicit CVaporPressureFit(const std::vector<NPsatVsT::SElement>& elements);
  double Pressure(double t) const;
  int GetTermCount() const { return terms_; }
  double GetCoefficient(int i) const { return c_[i]; }
  // False when a pair's pressure is 0, negative or not finite (no logarithm)
  // or a temperature is not positive: the coefficients then mean nothing.
  bool HasUsablePairs() const { return usable_; }

 private:
  int terms_ = 0;
  bool usable_ = true;
  double c_[5] = {0, 0, 0, 0, 0};
};

// Least squares min |A x - b| by Householder QR with column pivoting (HFTI):
// A is m x n row-major (m, n <= 16), pseudo-rank by |R[j][j]| > tau |R[0][0]|,
// the minimum-length solution when rank-deficient. Returns the pseudo-rank.
int SolveHFTI(int m, int n, double* a, double* b, double tau, double* x);

class CPsatVsT {
 public:
  static constexpr size_t kMaxElements = 10;
  // Steps of the saturation-temperature walk before it gives up.
  static constexpr int kMaxInversionSteps = 2000;

  CPsatVsT() { elements_.reserve(kMaxElements); }
  virtual ~CPsatVsT() = default;

  void Add(double p, double t);
  void InsertAt(size_t i, double p, double t);
  void RemoveAt(size_t i);
  size_t SetPressure(size_t i, double p);
  size_t SetTemperature(size_t i, double t);
  void Clear() { elements_.clear(); }

  size_t PsatTableSize() const { return elements_.size(); }
  double PsatTablePressure(size_t i) const { return i < elements_.size() ? elements_[i].pressure : 0; }
  double PsatTableTemperature(size_t i) const {
    return i < elements_.size() ? elements_[i].temperature : 0;
  }
  double PsatTableLastPressure() const { return elements_.empty() ? 0 : elements_.back().pressure; }
  double PsatTableLastTemperature() const {
    return elements_.empty() ? 0 : elements_.back().temperature;
  }

  // False outside the table (end pressure given) and, with P = 0, when the
  // fitted equation is not finite (a pair with a pressure of 0 or below).
  bool PsatTablePressureAt(double& p, double t) const;
  // False outside the table (end temperature given) and, with T = 0, when the
  // fitted equation is not finite or the walk along it does not settle.
  bool PsatTableTemperatureAt(double& t, double p) const;

  const std::vector<NPsatVsT::SElement>& GetElements() const { return elements_; }

 private:
  std::vector<NPsatVsT::SElement> elements_;
};

#include "models/IASTCalculation.h"

#include <algorithm>
#include <cmath>

namespace {
bool IsFraction(double v) { return std::isfinite(v) && v >= 0.0 && v <= 1.0; }
}  // namespace

CIASTCalculation::CIASTCalculation(std::shared_ptr<NIsothermModel::CModel> m1,
                                   std::shared_ptr<NIsothermModel::CModel> m2, double pMin,
                                   double P, int steps)
    : P_(P) {
  if (!m1 || !m2) {
    state_ = MissingModel;
    return;
  }
  const auto r1 = m1->SpreadingPressureRange(pMin, P);
  const auto r2 = m2->SpreadingPressureRange(pMin, P);
  const double lo = std::min(r1.first, r2.first), hi = std::max(r1.second, r2.second);
  if (!(lo > 0.0) || !(hi > 0.0)) {
    state_ = RangeNotPositive;
    return;
  }
  // The grid spans both components' ranges. A mixture exists only where
  // the spreading pressure lies between the two components' values at P,
  // but the ranges do not give those values: the virial model's upper end is
  // taken at the first decade of loading whose pressure reaches P, well
  // above its value at P, so a band cut from the upper ends can miss the
  // mixtures altogether.
  for (int i = 0; i < steps; ++i) psi.push_back(lo + i * (hi - lo) / steps);

  double pa = pMin, pb = pMin, na = 1e-5, nb = 1e-5;
  int accepted = 0;
  for (double target : psi) {
    if (!m1->SolveForSpreadingPressure(target, pa, na)) break;
    if (!m2->SolveForSpreadingPressure(target, pb, nb)) break;
    p1.push_back(pa);
    p2.push_back(pb);
    q1.push_back(na);
    q2.push_back(nb);
    if (pa == pb) {
      // Raoult's law has no solution here; dividing would give NaN, which no
      // comparison with 1 rejects.
      ++equalPressureSteps_;
      continue;
    }
    const double a1 = (P - pb) / (pa - pb);
    const double a2 = (P - pa) / (pb - pa);
    const double g1 = a1 * pa / P;
    const double g2 = a2 * pb / P;
    // A mole fraction is a fraction: P outside [pa, pb] gives negative ones
    // and a degenerate step gives NaN, neither of which "> 1" catches.
    if (!IsFraction(a1) || !IsFraction(a2) || !IsFraction(g1) || !IsFraction(g2)) continue;
    x1.push_back(a1);
    x2.push_back(a2);
    y1.push_back(g1);
    y2.push_back(g2);
    total.push_back(1.0 / (a1 / na + a2 / nb));
    ++accepted;
  }
  if (accepted == 0)
    state_ = equalPressureSteps_ > 0 ? EqualPurePressures : NoStepAccepted;
  else
    state_ = accepted < steps / 4 ? FewStepsAccepted : Computed;
}

std::vector<double> CIASTCalculation::Selectivity() const {
  std::vector<double> s;
  if (!IsValid()) return s;
  for (size_t i = 0; i < x1.size(); ++i) s.push_back((x1[i] / y1[i]) / (x2[i] / y2[i]));
  return s;
}

std::vector<std::pair<double, double>> CIASTCalculation::ExperimentalSpreadingPressure(
    const NIsothermModel::PointList& points) {
  std::vector<std::pair<double, double>> out;
  double psiSum = 0.0;
  for (size_t i = 1; i < points.size(); ++i) {
    const auto& a = points[i - 1];
    const auto& b = points[i];
    if (a.p == 0.0 || b.p == 0.0) continue;
    psiSum += (a.n + b.n) / 2.0 * NIsothermModel::L(b.p / a.p);
    out.emplace_back(b.p, psiSum);
  }
  return out;
}

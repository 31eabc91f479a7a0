#include "models/SmoothedDerivative.h"

#include <algorithm>
#include <cmath>

#include "models/NumInterpTable.h"

namespace {
constexpr int kGrid = 200;
double Log10OrTiny(double v) { return v > 0 ? std::log10(v) : 1e-9; }
}  // namespace

bool SmoothedDerivative(const CNumVector<double>& x, const CNumVector<double>& y,
                        const CNumVector<double>& xEval, CNumVector<double>& out, bool ascending,
                        bool perLog) {
  out.Fill(xEval.GetCount(), 0.0);
  const uint32_t n = std::min(x.GetCount(), y.GetCount());
  if (n < 2) return false;
  CNumVector<double> u(n), v(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t k = ascending ? i : n - 1 - i;
    u[i] = Log10OrTiny(x[k]);
    v[i] = y[k];
  }
  const double h = (u[n - 1] - u[0]) / (kGrid - 1);
  if (!(h != 0) || !std::isfinite(h)) return false;

  CNumInterpTable curve(n, u.GetData(), v.GetData(), CNumInterpTable::kAkima);
  double g[kGrid], Y[kGrid], D[kGrid];
  for (int k = 0; k < kGrid; ++k) {
    g[k] = u[0] + k * h;
    Y[k] = curve.Evaluate(g[k]);
  }
  // Samples beyond the ends are reflected through the end values.
  auto at = [&](int k) {
    if (k < 0) return 2 * Y[0] - Y[-k];
    if (k >= kGrid) return 2 * Y[kGrid - 1] - Y[2 * (kGrid - 1) - k];
    return Y[k];
  };
  static const double kLn10 = std::log(10.0);
  for (int k = 0; k < kGrid; ++k) {
    double d = 0;
    for (int m = 1; m <= 4; ++m) d += m * (at(k + m) - at(k - m));
    d /= 60;
    D[k] = perLog ? d / h : d / (kLn10 * h * std::pow(10.0, g[k]));
  }
  // The grid is rising when h > 0; a falling grid is loaded in rising order.
  CNumInterpTable deriv(CNumInterpTable::kAkima);
  deriv.SetSortedPoints(kGrid, g, D);
  for (uint32_t i = 0; i < xEval.GetCount(); ++i) {
    const double r = deriv.Evaluate(Log10OrTiny(xEval[i]));
    out[i] = ascending ? r : -r;
  }
  return true;
}

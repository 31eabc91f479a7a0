#include "gasads/IsothermSmooth.h"

#include <algorithm>
#include <cmath>

#include "models/PointTableFit.h"

const double CIsothermSmooth::kFilter[11] = {0.0029918, 0.020005, 0.061858, 0.12503, 0.18509, 0.21005,
                                             0.18509,   0.12503,  0.061858, 0.020005, 0.0029918};

namespace {
// Pressure of point i; beyond the table the default point (0, 0).
double XAt(const std::vector<CQdPoint>& t, int64_t i) {
  return i >= 0 && static_cast<size_t>(i) < t.size() ? t[static_cast<size_t>(i)].x : 0.0;
}
}  // namespace

bool CIsothermSmooth::BuildOnQuantity(const std::vector<CQdPoint>& points, uint32_t n) {
  // Quantity is the key, pressure the value, keys rising.
  const uint16_t count = static_cast<uint16_t>(std::min<uint32_t>(n, 65535));
  return Build(points, count, 0, 1, false, false, kNodeLimit);
}

uint16_t CIsothermSmooth::Smooth(double saturationPressure, std::vector<CQdPoint>& points) {
  const size_t n = points.size();
  if (n < 5) return 0;
  size_t k = 0;
  while (k < n && points[k].x / saturationPressure <= kLowRegionLimit) ++k;
  if (k == 0) return 0;
  const double plateau = kPlateauFraction * points[k - 1].y;
  double g = points[0].x;
  size_t j = 0;
  for (; j < k; ++j) {
    if (!(points[j].y > 0)) return 0;
    if (points[j].y > plateau) break;
    g = std::min(g, points[j].x);
  }
  if (j == 0) return 0;
  if (!(g > 0)) {
    const double shift = kMinimumPressure - g;
    for (CQdPoint& p : points) p.x += shift;
  }
  uint32_t count = static_cast<uint32_t>(std::min<size_t>(2 * j, kMaxResample));
  if (count < kMinResample) return 0;
  const double first = points[0].y;
  const double step = (points[j - 1].y - first) / (count - 1);
  if (!BuildOnQuantity(points, static_cast<uint32_t>(j))) return 0;
  std::vector<CQdPoint> grid(count);
  for (uint32_t i = 0; i < count; ++i) {
    const double q = first + step * i;
    grid[i] = CQdPoint(Interpolate(q), q);
  }
  const uint16_t fitted = FitLowRegion(grid, g);
  WeightedSmooth(grid, fitted != 0);
  if (!BuildOnQuantity(grid, count)) return 0;
  for (size_t i = 0; i < j; ++i) points[i].x = Interpolate(points[i].y);
  return 1;
}

uint16_t CIsothermSmooth::FitLowRegion(std::vector<CQdPoint>& table, double pressureLimit) {
  const size_t n = table.size();
  if (n == 0) return 0;
  const double limit = kFitRegion * table[n - 1].y;
  size_t a = 0;
  while (a < n && table[a].y <= limit) ++a;
  if (a < kMinFitPoints) return 0;
  std::vector<double> u(a), weight(a);
  for (size_t i = 0; i < a; ++i) {
    u[i] = std::log10(table[i].y);
    weight[i] = table[i].x * table[i].x;
  }
  double bestR = 0, bestS = 0, bestB = 0, bestC = 0;
  std::vector<CQdPoint> line(a);
  // The offsets are counted, not summed, so the last one stays below 0.1.
  for (int step = 0;; ++step) {
    const double c = -0.0999 + 0.0001 * step;
    if (step > 0 && !(std::fabs(c) < 0.1 && c < pressureLimit)) break;
    for (size_t i = 0; i < a; ++i) line[i] = CQdPoint(u[i], std::log10(table[i].x - c));
    CPointTableFit plain;
    if (!plain.FitPoints(line)) continue;
    CPointTableFit weighted;
    if (!weighted.FitWeighted(line, weight)) continue;
    const double r = plain.GetCorrelation();
    const double s = weighted.GetSlope();
    const double b = weighted.GetIntercept();
    if (r > bestR && s > 0 && std::pow(10.0, s * u[0] + b) + c >= kMinimumPressure) {
      bestR = r;
      bestS = s;
      bestB = b;
      bestC = c;
    }
  }
  if (!(bestR > kMinCorrelation)) return 0;
  for (size_t i = 0; i < a; ++i) table[i].x = std::pow(10.0, bestS * u[i] + bestB) + bestC;
  return 1;
}

void CIsothermSmooth::WeightedSmooth(std::vector<CQdPoint>& table, bool keepFirst) {
  const int64_t n = static_cast<int64_t>(table.size());
  if (n == 0) return;
  const int64_t s = keepFirst ? 5 : 0;
  std::vector<double> w;
  w.reserve(static_cast<size_t>(n + 10));
  const double x0 = XAt(table, 0);
  if (keepFirst) {
    for (int64_t i = 0; i < 5; ++i) w.push_back(XAt(table, i));
  } else {
    for (int64_t i = 5; i >= 1; --i) w.push_back(2 * x0 - XAt(table, i));
  }
  for (int64_t i = s; i < n; ++i) w.push_back(XAt(table, i));
  const double xl = XAt(table, n - 1);
  for (int64_t i = 2; i <= 6; ++i) w.push_back(2 * xl - XAt(table, n - i));
  for (int64_t k = s; k < n; ++k) {
    double sum = 0;
    for (int t = 0; t < 11; ++t) sum += w[static_cast<size_t>(k - s + t)] * kFilter[t];
    table[static_cast<size_t>(k)].x = sum;
  }
}

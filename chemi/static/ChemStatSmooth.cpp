#include "chemi/static/ChemStatSmooth.h"

#include <algorithm>
#include <limits>

uint16_t CChemStatSmooth::SmoothPressures(std::vector<CQdPoint>& points) {
  const size_t n = points.size();
  if (n < kMinPoints) return IDS_SMOOTH_TOO_FEW_POINTS;
  double minX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (const CQdPoint& p : points) {
    if (!(p.y > 0)) return IDS_SMOOTH_QUANTITY_NOT_POSITIVE;
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // The curve is built over positive pressures; a table reaching zero or
  // below is moved up so that its smallest pressure is kMinimumPressure,
  // and the smoothed pressures keep that shift.
  const double shift = minX <= 0 ? kMinimumPressure - minX : 0.0;
  std::vector<CQdPoint> work = points;
  for (CQdPoint& p : work) p.x += shift;

  const uint32_t m = static_cast<uint32_t>(std::min<size_t>(2 * n, std::numeric_limits<uint16_t>::max()));
  const double step = (maxY - minY) / static_cast<double>(m - 1);
  const uint16_t inCount = static_cast<uint16_t>(std::min<size_t>(n, std::numeric_limits<uint16_t>::max()));
  if (!Build(work, inCount, 0, 1, false, false, kNodeLimit)) return IDS_SMOOTH_TOO_FEW_POINTS;
  std::vector<CQdPoint> grid;
  grid.reserve(m);
  for (uint32_t k = 0; k < m; ++k) {
    const double y = minY + k * step;
    grid.emplace_back(Interpolate(y), y);
  }
  WeightedSmooth(grid, false);
  if (!Build(grid, static_cast<uint16_t>(m), 0, 1, false, false, kNodeLimit)) return IDS_SMOOTH_TOO_FEW_POINTS;
  for (CQdPoint& p : work) p.x = Interpolate(p.y);
  for (size_t i = 0; i < n; ++i) points[i].x = work[i].x;
  return 0;
}

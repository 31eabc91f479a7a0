#include "reports/framework/PointInterpolator.h"

#include <algorithm>
#include <cmath>

#include "models/AkimaPiece.h"

namespace {
double Log10OrFloor(double v) { return v > 0 ? std::log10(v) : -9.0; }
}  // namespace

void CPointInterpolator::TransformPoint(const CQdPoint& source, CQdPoint& destination) const {
  double x = RawX(source);
  double y = xColumn_ == 0 ? source.y : source.x;
  destination.x = logX_ ? Log10OrFloor(x) : x;
  destination.y = logY_ ? Log10OrFloor(y) : y;
}

bool CPointInterpolator::Build(const std::vector<CQdPoint>& points, uint16_t n, int direction, uint16_t xColumn,
                               bool logX, bool logY, uint16_t maxCount) {
  valid_ = 0;
  cached_ = 0;
  count_ = 0;
  n_ = n;
  direction_ = direction;
  xColumn_ = xColumn ? 1 : 0;
  yColumn_ = xColumn_ ? 0 : 1;
  logX_ = logX ? 1 : 0;
  logY_ = logY ? 1 : 0;
  maxCount_ = maxCount;
  lastX_ = -308.0;
  if (maxCount < 3 || points.size() < n || n == 0) return false;
  step_ = static_cast<uint16_t>((n - 1) / maxCount + 1);
  const size_t cap = static_cast<size_t>(std::min(n, maxCount)) + 4;
  kept_.assign(cap, CQdPoint());

  // Selection on the raw x: a point is kept only when it continues the run
  // strictly, so repeated or backward x values are dropped.
  kept_[0] = CQdPoint(0, 0);
  TransformPoint(points[0], kept_[1]);
  double lastRaw = RawX(points[0]);
  uint16_t count = 1;
  for (uint32_t i = 1; i < n && count < maxCount - 1; i += step_) {
    const double raw = RawX(points[i]);
    const bool next = direction == 1 ? raw < lastRaw : raw > lastRaw;
    if (!next) continue;
    ++count;
    TransformPoint(points[i], kept_[count]);
    lastRaw = raw;
  }
  if (direction == 1) std::reverse(kept_.begin() + 1, kept_.begin() + 1 + count);
  count_ = count;
  if (count == 1) {
    valid_ = 1;
    return true;
  }

  // Two points appended on the line through the last two, and a left guard.
  const CQdPoint q = kept_[count - 1], r = kept_[count];
  const double dx = r.x - q.x, dy = r.y - q.y;
  kept_[count + 1] = CQdPoint(r.x + dx, r.y + dy);
  kept_[count + 2] = CQdPoint(r.x + 2 * dx, r.y + 2 * dy);
  kept_[0] = CQdPoint(2 * kept_[1].x - kept_[2].x, 0);
  count_ = static_cast<uint16_t>(count + 2);
  const uint16_t c = count_;
  kept_.resize(c + 1u);
  slopes_.assign(c + 4u, 0.0);
  tangents_.assign(c + 1u, 0.0);

  // slopes_[i] is the slope of the segment that ends at kept point i - 1.
  for (uint32_t i = 3; i <= c + 1u; ++i)
    slopes_[i] = (kept_[i - 1].y - kept_[i - 2].y) / (kept_[i - 1].x - kept_[i - 2].x);
  slopes_[c + 2] = 2 * slopes_[c + 1] - slopes_[c];
  slopes_[c + 3] = 2 * slopes_[c + 2] - slopes_[c + 1];
  slopes_[2] = 2 * slopes_[3] - slopes_[4];
  slopes_[1] = 2 * slopes_[2] - slopes_[3];
  slopes_[0] = 0;
  for (uint32_t j = 1; j + 1 <= c; ++j) {
    const uint32_t i = j + 1;
    tangents_[j] = NAkima::Tangent(slopes_[i - 1], slopes_[i], slopes_[i + 1], slopes_[i + 2]);
  }
  tangents_[0] = 0;
  valid_ = 1;
  return true;
}

double CPointInterpolator::Interpolate(double x) {
  if (!valid_) return 0;
  if (count_ < 4 || x < kept_[1].x) return kept_[1].y;
  const CQdPoint& lastReal = kept_[count_ - 2];
  if (x > lastReal.x) return lastReal.y;
  uint32_t i = cached_;
  if (x >= lastX_) {
    while (i < count_ && x >= kept_[i].x) ++i;
  } else {
    while (i > 0 && x < kept_[i - 1].x) --i;
  }
  if (i == 0) i = 1;
  const CQdPoint& a = kept_[i - 1];
  const CQdPoint& b = kept_[i];
  const double d = b.x - a.x;
  double y = d == 0 ? a.y
                    : NAkima::SegmentValue(a.y, tangents_[i - 1], tangents_[i], slopes_[i + 1], x - a.x, d);
  y = std::clamp(y, std::min(a.y, b.y), std::max(a.y, b.y));
  lastX_ = x;
  cached_ = static_cast<uint16_t>(i);
  return y;
}

// CPointInterpolator: a smooth, locally monotone interpolating function
// (an Akima spline) through a strictly monotone subset of a point table,
// decimated to a maximum number of points, optionally in log10 space. Its
// ends are extended along the last segment and every value is held between
// the values at the ends of its segment, so it never overshoots. Repeated
// lookups walk from the previous segment.
#pragma once
#include <cstdint>
#include <vector>

#include "core/QdPoint.h"

class CPointInterpolator {
 public:
  CPointInterpolator() = default;

  // points[0..n-1]; direction 0 when x rises along the input, 1 when it
  // falls; xColumn 0 takes x from the points' x (1: from their y).
  bool Build(const std::vector<CQdPoint>& points, uint16_t n, int direction, uint16_t xColumn, bool logX, bool logY,
             uint16_t maxCount = 2500);
  // In the working space: log10 x in, log10 y out when built with logs.
  double Interpolate(double x);
  void TransformPoint(const CQdPoint& source, CQdPoint& destination) const;

  bool IsValid() const { return valid_ != 0; }
  uint16_t GetCount() const { return count_; }
  const std::vector<CQdPoint>& GetKeptPoints() const { return kept_; }
  const std::vector<double>& GetSlopes() const { return slopes_; }
  const std::vector<double>& GetTangents() const { return tangents_; }

 private:
  double RawX(const CQdPoint& p) const { return xColumn_ == 0 ? p.x : p.y; }

  double lastX_ = -308.0;
  uint16_t cached_ = 0;
  uint16_t count_ = 0;
  uint16_t valid_ = 0;
  uint16_t xColumn_ = 0;
  uint16_t yColumn_ = 1;
  std::vector<CQdPoint> kept_;
  std::vector<double> slopes_;
  std::vector<double> tangents_;
  uint16_t n_ = 0;
  uint16_t maxCount_ = 2500;
  uint16_t step_ = 1;
  uint16_t logX_ = 0;
  uint16_t logY_ = 0;
  int direction_ = 0;
};

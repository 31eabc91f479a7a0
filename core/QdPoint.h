// CQdPoint: an x/y point of the point tables; stored as a 16-bit version
// (written 2, not checked on reading) followed by x and y.
#pragma once
#include <iosfwd>

#include "core/DataContainer.h"

class CQdPoint : public CBaseDataContainer {
 public:
  enum : unsigned { IDS_COORDINATES = 3565 };
  CQdPoint() = default;
  CQdPoint(double x_, double y_) : x(x_), y(y_) {}
  void Reset() override { x = y = 0; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  friend bool operator==(const CQdPoint& a, const CQdPoint& b) { return a.x == b.x && a.y == b.y; }
  // x for an even axis, y for an odd one (only bit 0 counts).
  double& Coord(int axis) { return (axis & 1) ? y : x; }
  double Coord(int axis) const { return (axis & 1) ? y : x; }
  CQdPoint operator-(const CQdPoint& o) const { return CQdPoint(x - o.x, y - o.y); }
  // The reflection: one member, the coordinates (x, y) as an array.
  static void RegisterMeta();

  double x = 0;
  double y = 0;
};

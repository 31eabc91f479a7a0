#include "core/QdPoint.h"

#include "core/StreamUtil.h"

bool CQdPoint::Read(std::istream& is) {
  uint16_t version = 0;
  double nx = 0, ny = 0;
  if (!zad::ReadLE(is, version) || !zad::ReadLE(is, nx) || !zad::ReadLE(is, ny)) return false;
  x = nx;
  y = ny;
  return true;
}

bool CQdPoint::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, 2);
  zad::WriteLE(os, x);
  zad::WriteLE(os, y);
  return static_cast<bool>(os);
}

#include "core/QdPoint.h"

#include <string>
#include <type_traits>
#include <vector>

#include "core/Meta.h"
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

// Reflected as one coordinate array: elements 1 (x) and 2 (y), each a number
// of 14 significant digits. x and y lie next to each other, so the array
// starts at x and its second element is y.
void CQdPoint::RegisterMeta() {
  using namespace NMeta;
  const int32_t xAt = MemberOffset(&CQdPoint::x), yAt = MemberOffset(&CQdPoint::y);
  std::vector<SMemberDesc> elements = {MakeMemberMeta<double>(SMemberLabel(), 0),
                                       MakeMemberMeta<double>(SMemberLabel(), yAt - xAt)};
  SMemberDesc coordinates;
  coordinates.accessor = GetMetaDataFuncsArrayMember(
      std::move(elements), [](int i) { return CStr::FromUtf8(std::to_string(static_cast<unsigned>(i) + 1)); });
  coordinates.label = SMemberLabel(static_cast<unsigned short>(IDS_COORDINATES)).func;
  coordinates.offset = xAt;
  Register<CQdPoint>({std::move(coordinates)});
}

namespace {
[[maybe_unused]] const bool g_pointMeta = (CQdPoint::RegisterMeta(), true);
}  // namespace

#include "core/PressureRange.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <type_traits>
#include <vector>

#include "core/Meta.h"
#include "core/StreamUtil.h"

namespace {
enum : uint16_t {
  IDS_PRESSURE = 3514,
  IDS_RANGE_FROM = 3541,
  IDS_RANGE_TO = 3542,
  IDS_RANGE_RELATIVE = 3543,
};
// Older records kept no flag: an upper bound up to this was a relative pressure.
constexpr double kRelativeUpperLimitV1 = 1.5;
}  // namespace

void CPressureRange::Reset() {
  lower_ = 0;
  upper_ = 1.0;
  relative_ = 1;
}

void CPressureRange::Set(double lower, double upper, uint16_t relative) {
  lower_ = lower;
  upper_ = upper;
  relative_ = relative;
}

void CPressureRange::Assign(const CPressureRange& o) {
  lower_ = o.lower_;
  upper_ = o.upper_;
  relative_ = o.relative_;
}

bool CPressureRange::Between(double p, double a, double b) {
  if (b < a) std::swap(a, b);
  // A few units in the last place of the bounds, far below any typed digit.
  constexpr double kRel = 1e-12;
  return p >= a - std::fabs(a) * kRel && p <= b + std::fabs(b) * kRel;
}

bool CPressureRange::Contains(double p) const { return Between(p, lower_, upper_); }

bool CPressureRange::Read(std::istream& is) {
  double lower = 0, upper = 0;
  uint16_t relative = 0;
  if (!zad::ReadLE(is, lower) || !zad::ReadLE(is, upper)) return false;
  if (GetStoredVersion() == 1) {
    uint16_t unused1 = 0, unused2 = 0;
    if (!zad::ReadLE(is, unused1) || !zad::ReadLE(is, unused2)) return false;
    relative = upper <= kRelativeUpperLimitV1 ? 1 : 0;
  } else if (!zad::ReadLE(is, relative)) {
    return false;
  }
  // Through the setter, so a derived range keeps its own rule for the flag.
  Set(lower, upper, relative);
  return true;
}

bool CPressureRange::Write(std::ostream& os) {
  zad::WriteLE(os, lower_);
  zad::WriteLE(os, upper_);
  zad::WriteLE(os, relative_);
  return static_cast<bool>(os);
}

void CChemStatPressureRange::Reset() {
  lower_ = 0;
  upper_ = 1000;
  relative_ = 0;
}

void CChemStatPressureRange::SetRelative(uint16_t) { relative_ = 0; }

void CChemStatPressureRange::Set(double lower, double upper, uint16_t) {
  lower_ = lower;
  upper_ = upper;
  relative_ = 0;
}

void CPressureRange::RegisterMeta() {
  using namespace NMeta;
  // The same three members under both types, so that a walk finds them
  // whichever of the two an owner holds.
  auto members = [](auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    const SMemberLabel pressure(IDS_PRESSURE);
    return std::vector<SMemberDesc>{
        MakeMemberMeta<T, double>(ParenLabel(pressure, SMemberLabel(IDS_RANGE_FROM)), &CPressureRange::lower_),
        MakeMemberMeta<T, double>(ParenLabel(pressure, SMemberLabel(IDS_RANGE_TO)), &CPressureRange::upper_),
        MakeMemberMeta<T, uint16_t>(SMemberLabel(IDS_RANGE_RELATIVE), &CPressureRange::relative_,
                                    [](const uint16_t& v) { return YesNoText(v != 0); }),
    };
  };
  Register<CPressureRange>(members(static_cast<CPressureRange*>(nullptr)));
  Register<CChemStatPressureRange>(members(static_cast<CChemStatPressureRange*>(nullptr)));
}

[[maybe_unused]] const bool g_pressureRangeMeta = (CPressureRange::RegisterMeta(), true);

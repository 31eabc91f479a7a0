#include "gasads/reports/OldBJHReportConverter.h"

#include <cstring>

#include "core/Str.h"
#include "gasads/reports/BJHReportType.h"

namespace {

// Values past the end of the block are absent: the field is left alone.
bool F32(std::span<const uint8_t> b, size_t at, double& out) {
  if (at + 4 > b.size()) return false;
  float f;
  std::memcpy(&f, b.data() + at, 4);
  out = static_cast<double>(f);
  return true;
}

bool U16(std::span<const uint8_t> b, size_t at, uint16_t& out) {
  if (at + 2 > b.size()) return false;
  out = static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
  return true;
}

bool Byte(std::span<const uint8_t> b, size_t at, uint16_t& out) {
  if (at >= b.size()) return false;
  out = b[at];
  return true;
}

void SetCurve(CBJHBaseReportType& r, int type, std::span<const uint8_t> b, size_t a0, size_t a1, size_t a2,
              bool negateFirst) {
  double p[3];
  if (!F32(b, a0, p[0]) || !F32(b, a1, p[1]) || !F32(b, a2, p[2])) return;
  if (negateFirst) p[0] = -p[0];
  CThicknessFunction& f = r.Curve(type).Function();
  for (int i = 0; i < 3; ++i) f.SetCoefficient(static_cast<CThicknessFunction::EField>(i), p[i]);
}

}  // namespace

void COldBJHReportConverter::ConvertLayout1(CStr*, std::span<const uint8_t> b) {
  if (!report_ || !report_->IsBJH()) return;
  CBJHBaseReportType& r = *report_;
  if (b.size() > kL1Curve) {
    r.ThicknessType = b[kL1Curve] == 0 ? 1 : 0;
    if (r.ThicknessType == 0) SetCurve(r, 0, b, kL1P1, kL1P0, kL1P2, true);
    else SetCurve(r, 1, b, kL1P0, kL1P1, kL1P2, false);
  }
  r.TabularMode = CBJHBaseReportType::DataIntervals;
  F32(b, kL1Min, r.MinPoreWidth);
  F32(b, kL1Max, r.MaxPoreWidth);
  r.reportFlags[0] = 1;
  r.reportFlags[7] = 1;
  static const size_t ads[] = {8472, 8478, 8482, 8474, 8476, 8480};
  static const size_t des[] = {8486, 8490, 8494, 8484, 8488, 8492};
  const size_t* at = r.IsAdsorption() ? ads : des;
  for (int i = 0; i < 6; ++i) U16(b, at[i], r.reportFlags[static_cast<size_t>(i + 1)]);
}

void COldBJHReportConverter::ConvertLayout3(CStr* warnings, std::span<const uint8_t> b, const void*) {
  if (!report_ || !report_->IsBJH()) return;
  CBJHBaseReportType& r = *report_;
  if (b.size() > kL3Curve) {
    if (b[kL3Curve] == 1) {
      r.ThicknessType = 1;
      SetCurve(r, 1, b, kL3P0, kL3P1, kL3P2, false);
    } else {
      r.ThicknessType = 0;
      SetCurve(r, 0, b, kL3P1, kL3P0, kL3P2, false);
    }
  }
  r.TabularMode = CBJHBaseReportType::DataIntervals;
  if (OldBlockByte(b, kL3Warn) == 1) AppendOldSettingsWarning(warnings, CBJHBaseReportType::IDS_LEGACY_WARNING);
  F32(b, kL3Min, r.MinPoreWidth);
  F32(b, kL3Max, r.MaxPoreWidth);
  F32(b, kL3Kelvin, r.kelvinFraction);
  static const size_t flags[] = {kL3Tabular, 168, 188, 208, 228, 248, kL3Last, kL3Summary};
  for (int i = 0; i < 8; ++i) Byte(b, flags[i], r.reportFlags[static_cast<size_t>(i)]);
  for (int i = 0; i < 6; ++i) {
    uint16_t k = 0;
    if (!Byte(b, kL3Columns + static_cast<size_t>(i), k)) continue;
    if (i == 0 && k == 10) k = 11;
    r.columns.SetColumn(i, k);
  }
  for (int i = 0; i < 6; ++i) {
    const size_t at = kL3Plot0 + 20 * static_cast<size_t>(i);
    if (at + 20 <= b.size()) r.Plots[static_cast<size_t>(i)].SetFromOldRecord(b.subspan(at, 20));
  }
}

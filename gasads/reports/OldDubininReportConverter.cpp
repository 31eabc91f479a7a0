#include "gasads/reports/OldDubininReportConverter.h"

#include <cstring>

#include "core/Str.h"
#include "gasads/reports/DubininReportType.h"

namespace {

bool OldFloat(std::span<const uint8_t> b, size_t at, float& out) {
  if (at + 4 > b.size()) return false;
  std::memcpy(&out, b.data() + at, 4);
  return true;
}

bool OldByte(std::span<const uint8_t> b, size_t at, uint16_t& out) {
  if (at >= b.size()) return false;
  out = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(b[at])));
  return true;
}

}  // namespace

void COldDubininReportConverter::ConvertLayout2(CStr*, std::span<const uint8_t> b, const void* adsorptive) {
  if (!report_) return;
  CDubininReportType& r = *report_;
  if (kMethod < b.size()) {
    const uint8_t code = b[kMethod];
    r.MethodFlags[kDUBAstakhov] = code == 0 || code == 2 ? 1 : 0;
    r.MethodFlags[kDUBRadushkevich] = code == 1 || code == 2 ? 1 : 0;
  }
  OldByte(b, kFitExponent, r.MethodFlags[kDUBFitExponent]);
  float f = 0;
  if (OldFloat(b, kExponent, f)) r.FixedExponent[kDUBExponent] = f;
  OldByte(b, kTabular, r.ReportFlags[kDUBTabular]);
  OldByte(b, kPlot, r.ReportFlags[kDUBPlot]);
  OldByte(b, kDistribution, r.ReportFlags[kDUBPoreDistribution]);
  OldByte(b, kSummary, r.ReportFlags[kDUBSummary]);
  // The old block kept 1/β; a value of 0 has no coefficient to give.
  if (adsorptive && OldFloat(b, kAffinity, f) && f != 0) {
    const float beta = 1.0f / f;
    r.AdsorbateParameters.SetEntry(*static_cast<const CStr*>(adsorptive), static_cast<double>(beta), 0);
  }
  for (size_t k = 0; k < 6; ++k) {
    uint16_t v = 0;
    if (OldByte(b, kColumns + k, v)) r.Columns.kinds[k] = v;
  }
  if (kDistribution + kPlotRecord <= b.size()) {
    // An old plot record: the branch byte, three spare bytes, then the four
    // axis limits as f32.
    SLegacyPlotSettings old;
    old.branch = b[kDistribution];
    OldFloat(b, kDistribution + 4, old.xMin);
    OldFloat(b, kDistribution + 8, old.xMax);
    OldFloat(b, kDistribution + 12, old.yMin);
    OldFloat(b, kDistribution + 16, old.yMax);
    r.DistributionPlot.FromLegacy(old);
  }
}

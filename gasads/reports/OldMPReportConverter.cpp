#include "gasads/reports/OldMPReportConverter.h"

#include <cstring>

#include "gasads/reports/MPMethodReportType.h"

namespace {

bool OldFloat(std::span<const uint8_t> b, size_t at, double& out) {
  if (at + 4 > b.size()) return false;
  float f;
  std::memcpy(&f, b.data() + at, 4);
  out = static_cast<double>(f);
  return true;
}

bool OldByte(std::span<const uint8_t> b, size_t at, int16_t& out) {
  if (at >= b.size()) return false;
  out = static_cast<int8_t>(b[at]);
  return true;
}

}  // namespace

void COldMPReportConverter::ConvertLayout2(CStr*, std::span<const uint8_t> b, const void*) {
  CMPMethodReportType& r = *report_;
  int16_t byte = 0;
  if (OldByte(b, kEquation, byte)) r.thicknessEquation = byte == 1 ? 1 : 0;
  CThicknessFunction& f = r.GetThicknessEquation().Function();
  for (int i = 0; i < 3; ++i) {
    double c = 0;
    if (OldFloat(b, kCoefficients + 4 * static_cast<size_t>(i), c))
      f.SetCoefficient(static_cast<CThicknessFunction::EField>(i), c);
  }
  if (OldByte(b, kTabular, byte)) r.outputs[MPReportTabular] = byte;
  if (OldByte(b, kSummary, byte)) r.outputs[MPReportSummary] = byte;
  r.columns.kinds[0] = MPColInterval;
  r.columns.kinds[1] = MPColMeanRadius;
  for (size_t k = 0; k < 4; ++k)
    if (OldByte(b, kColumns + k, byte)) r.columns.kinds[2 + k] = static_cast<uint16_t>(byte);
  for (size_t p = 0; p < MPPlotCount; ++p) {
    const size_t at = kPlots + p * kPlotRecord;
    if (OldByte(b, at, byte)) r.outputs[MPReportPlot0 + p] = byte;
    if (at + kPlotRecord > b.size()) continue;
    // An old plot record: the selection byte, three spare bytes, then the
    // four axis limits as f32.
    SLegacyPlotSettings old;
    double v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) OldFloat(b, at + 4 + 4 * static_cast<size_t>(i), v[i]);
    old.xMin = static_cast<float>(v[0]);
    old.xMax = static_cast<float>(v[1]);
    old.yMin = static_cast<float>(v[2]);
    old.yMax = static_cast<float>(v[3]);
    r.plots[p].FromLegacy(old);
  }
}

#include "gasads/reports/OldHKReportConverter.h"

#include <cstring>

#include "gasads/reports/HKReportType.h"

namespace {

bool OldFloat(std::span<const uint8_t> b, size_t at, double& out) {
  if (at + 4 > b.size()) return false;
  float f;
  std::memcpy(&f, b.data() + at, 4);
  out = static_cast<double>(f);
  return true;
}

// An old 20-byte plot record: the selection byte, three spare bytes, then
// the four axis limits as f32.
void ConvertPlot(HKPlotData& plot, std::span<const uint8_t> b, size_t at) {
  if (at + COldHKReportConverter::kPlotRecord > b.size()) return;
  SLegacyPlotSettings old;
  old.branch = 0;
  double v[4];
  for (int i = 0; i < 4; ++i) OldFloat(b, at + 4 + 4 * static_cast<size_t>(i), v[i]);
  old.xMin = static_cast<float>(v[0]);
  old.xMax = static_cast<float>(v[1]);
  old.yMin = static_cast<float>(v[2]);
  old.yMax = static_cast<float>(v[3]);
  plot.FromLegacy(old);
}

}  // namespace

void COldHKReportConverter::ConvertLayout2(CStr*, std::span<const uint8_t> b, const void* data) {
  CHKReportType& r = *report_;
  CHKPhysicalParams& params = *r.physParams;
  const CStr adsorptive = data ? *static_cast<const CStr*>(data) : CStr();
  double v = 0;
  // A named adsorptive the table does not know gets a row of its own with
  // the stored diameters and the default row's other constants.
  if (!adsorptive.IsEmpty() && params.FindByName(adsorptive) < 0) {
    CPhysParameter row(params.Adsorbates.GetPrototype());
    row.Name = adsorptive;
    double d = 0, s = 0;
    if (OldFloat(b, kAdsorbateDiameter, d) && OldFloat(b, kAdsorbateZero, s)) {
      row.Params.diameter = d;
      row.Params.zeroDistance = s;
      params.StoreParameter(row);
    }
  }
  params.Select(kLegacyAdsorbentRow);
  CPhysParameter* adsorbent = params.GetParameter(kLegacyAdsorbentRow);
  if (OldFloat(b, kAdsorbentDiameter, v)) adsorbent->Params.diameter = v;
  if (OldFloat(b, kAdsorbentZero, v)) adsorbent->Params.zeroDistance = v;
  r.poreModel = CHKCalc::Slit;
  r.chengYang = 0;
  r.ipChoice = EHK_IPEntered;
  if (OldFloat(b, kInteraction, v)) r.enteredIP = v * 1e-43;
  if (kTabular < b.size()) r.reportFlags[HKReportTabular] = b[kTabular] ? 1 : 0;
  if (kPlot1 < b.size()) r.reportFlags[HKReportPlot1] = b[kPlot1] ? 1 : 0;
  if (kPlot2 < b.size()) r.reportFlags[HKReportPlot2] = b[kPlot2] ? 1 : 0;
  if (kSummary < b.size()) r.reportFlags[HKReportSummary] = b[kSummary] ? 1 : 0;
  for (size_t k = 0; k < HKColumnArray::kColumns; ++k) {
    if (kColumns + k >= b.size()) break;
    const int code = static_cast<int8_t>(b[kColumns + k]);
    r.columns.kinds[k] = static_cast<uint16_t>(code == 1 ? 2 : code == 2 ? 1 : code);
  }
  ConvertPlot(r.plots[HKPlot1], b, kPlot1);
  ConvertPlot(r.plots[HKPlot2], b, kPlot2);
}

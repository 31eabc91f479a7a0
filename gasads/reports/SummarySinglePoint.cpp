// The summary's own calculations: the single-point BET surface area, the
// single-point total pore volumes with the width of the largest pores they
// count, the average pore width 4V/A, the nanoparticle size and the
// porosity, and the single-point rows the isotherm editor shows. They fill
// the summary's working state; nothing here is stored.
#include <algorithm>
#include <cmath>

#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/SampleBase.h"
#include "documents/SampleInformation.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/reports/SummaryReport.h"
#include "models/BJHCalc.h"
#include "reports/framework/ReportTables.h"

namespace {

constexpr double kAvogadro = 6.02214129e23;
// The molar volume 22414 cm3 times 1e18 nm2 per m2.
constexpr double kMolarVolumeNm2 = 2.2414e22;
// Above this relative pressure no pore width is given.
constexpr double kWidestPressure = 0.9998;

const GAD* FirstDataSet(const GADList& data) { return data.empty() ? nullptr : dynamic_cast<const GAD*>(data[0].get()); }

// The Kelvin pore width at x with the BJH type's thickness curve and the
// data set's adsorptive (0 when either is missing).
double KelvinWidth(CBJHBaseReportType& bjh, const GAD& data, double x) {
  Equation* curve = bjh.GetCurrentThicknessCurve();
  if (!curve) return 0;
  const double k = bjh.adsorbateParameters.Find(data.mnemonic.ToUtf8());
  if (!(k > 0)) return 0;
  const double d = PoreDiameterAtPressure(x, k, curve->Function());
  return std::isfinite(d) && d > 0 ? d : 0;
}

CStr PoreDimensionLabel() {
  auto sel = UnitSelection_BJHPoreDim();
  return sel ? sel->GetChoiceLabel().MakeLower() : CStr();
}

}  // namespace

double CSummaryReportType::SampleDensity(const GAD& data) {
  const CSampleBase* doc = data.GetSample().GetSampleDocument();
  const CSampleInformationBase* info = doc ? doc->GetSampleInfo() : nullptr;
  return info ? info->GetMass().GetDensity().GetValue() : 0.0;
}

bool CSummaryReportType::ComputeSinglePointArea(const GAD& data) {
  double p = spPressure_;
  CPressureRange range(0, 1, 1);
  const bool automatic = !(p > 0);
  if (automatic) {
    p = kOldSinglePointPressure;
    auto* bet = dynamic_cast<CBETReportType*>(data.FindReportType(CBETReportType::kListId));
    if (!bet) return false;
    const CPressureRange& r = bet->GetPressureRange();
    range = CPressureRange(std::max(r.GetLower(), bet->betFrom.GetValue()),
                           std::min(r.GetUpper(), bet->betTo.GetValue()), 1);
  }
  double v = 0;
  if (!data.InterpolateAt(p, v, CBETReportType::kListId, range, GAD::kAdsorption, false)) {
    spAreaDone_ = 0;
    spArea_ = 0;
    return false;
  }
  if (automatic) workSpPressure_ = p;
  if (v > 0 && p < 1) {
    spAreaDone_ = 1;
    spArea_ = (1 - p) * v * data.crossSectionalArea * kAvogadro / kMolarVolumeNm2;
  } else {
    spAreaDone_ = 0;
    spArea_ = 0;
  }
  return spAreaDone_ != 0;
}

std::optional<double> CSummaryReportType::TotalPoreVolumeAt(const GAD& data, int branch, double& pressure) {
  double v = 0;
  const CPressureRange range(0, 1, 1);
  if (!data.InterpolateAt(pressure, v, kListId, range, branch ? GAD::kDesorption : GAD::kAdsorption, true))
    return std::nullopt;
  if (!(v > 0) || !std::isfinite(v)) return std::nullopt;
  // No liquid density, no volume: never a volume of 0 (the summary, the
  // live results, the spreadsheet and scripts all ask here).
  if (!PoreVolumeComputable(data.densityConversion)) return std::nullopt;
  return data.densityConversion * v;
}

bool CSummaryReportType::ComputeTotalPoreVolumes(const GADList& list, CBJHBaseReportType* bjhAd) {
  workAdPressure_ = adPressure_;
  workDesPressure_ = desPressure_;
  const GAD* data = FirstDataSet(list);
  for (int b = 0; b < 2; ++b) {
    uint8_t& done = b ? desVolumeDone_ : adVolumeDone_;
    double& volume = b ? desVolume_ : adVolume_;
    double& width = b ? desVolumeWidth_ : adVolumeWidth_;
    double& pressure = b ? workDesPressure_ : workAdPressure_;
    done = 0;
    if (!data) continue;
    const double asked = pressure;
    const std::optional<double> v = TotalPoreVolumeAt(*data, b, pressure);
    if (!v) continue;
    done = 1;
    volume = *v;
    // A pressure asked for above the widest one has no width, also when the
    // last collected point lies below it.
    const bool tooWide = asked > kWidestPressure || pressure > kWidestPressure;
    width = tooWide || !bjhAd ? 0 : KelvinWidth(*bjhAd, *data, pressure);
  }
  return adVolumeDone_ || desVolumeDone_;
}

bool CSummaryReportType::ComputeAveragePoreWidths(const GADList& data, CBETReportType* bet,
                                                  CBJHBaseReportType* bjhAd) {
  // The Langmuir report type is still to come: its area is never there.
  const double betArea = bet && bet->IsComputed() && !bet->GetWithheldReasonId(0) ? bet->GetSurfaceArea() : 0;
  return ComputeAveragePoreWidthsFromAreas(data, betArea, 0, bjhAd);
}

bool CSummaryReportType::ComputeAveragePoreWidthsFromAreas(const GADList& data, double betArea, double langmuirArea,
                                                           CBJHBaseReportType* bjhAd) {
  double area = 0;
  const struct {
    double value;
    unsigned source;
  } choices[] = {
      {betArea, IDS_SOURCE_BET},
      {langmuirArea, IDS_SOURCE_LANGMUIR},
      {spAreaDone_ ? spArea_ : 0, IDS_SOURCE_SINGLE_POINT},
  };
  for (const auto& c : choices) {
    areaSource_ = CStr(c.source);
    if (c.value > 0 && std::isfinite(c.value)) {
      area = c.value;
      break;
    }
  }
  if (!(area > 0)) return false;
  if (bjhAd && (!adVolumeDone_ || !desVolumeDone_)) ComputeTotalPoreVolumes(data, bjhAd);
  adWidthDone_ = adVolumeDone_;
  if (adWidthDone_) adWidth_ = 4 * adVolume_ / area * 1e-6 * 1e10;
  desWidthDone_ = desVolumeDone_;
  if (desWidthDone_) desWidth_ = 4 * desVolume_ / area * 1e-6 * 1e10;
  return true;
}

double CSummaryReportType::MakeNanoparticleSize(double density, double area) {
  const double product = density * area;
  if (product == 0 || !std::isfinite(product)) return 0;
  return 6 / product * 10000;
}

double CSummaryReportType::MakePorosity(double volume, double density) {
  if (density == 0) return 0;
  const double denominator = 1 / density + volume;
  if (denominator == 0) return 0;
  return volume * 100 / denominator;
}

void CSummaryReportType::AddSinglePointRows(CReportOptionsTable& table, const GADList& data) {
  const GAD* first = FirstDataSet(data);
  auto* bjh = first ? dynamic_cast<CBJHBaseReportType*>(first->FindReportType(106)) : nullptr;
  ComputeTotalPoreVolumes(data, bjh);
  const CStr notAvailable(static_cast<unsigned>(IDS_NOT_AVAILABLE));
  // Without a liquid density the volume says why it is none.
  const CStr noVolume =
      first && !PoreVolumeComputable(first->densityConversion) ? PoreVolumeText(0, 0, false) : notAvailable;
  for (int b = 0; b < 2; ++b) {
    const double pressure = b ? workDesPressure_ : workAdPressure_;
    const bool available =
        IsItemOn(b ? PF_SINGLE_POINT_VOLUME_DES : PF_SINGLE_POINT_VOLUME_AD) && pressure > 0 && HasPoreVolume(b);
    table.AddIdRow(b ? IDS_SP_ROW_DES : IDS_SP_ROW_AD, CStr(u" "));
    table.AddIdRow(IDS_SP_ROW_VOLUME, available ? DPoreVolume(GetPoreVolume(b)).FormatWithUnit() : noVolume);
    table.AddIdRow(IDS_SP_ROW_PRESSURE, available ? DPressureRel(pressure).Format()
                                                  : CStr(static_cast<unsigned>(IDS_NO_PRESSURE)));
    const double width = GetPoreVolumeWidth(b);
    table.AddTextRow(FormatTextWith(CStr(static_cast<unsigned>(IDS_SP_ROW_WIDTH)), PoreDimensionLabel().ToWide()),
                     // in the pore dimension the label names (a radius is half the width)
                     available && width > 0 ? DPoreSize(width).FormatWithUnit() : notAvailable);
    table.AddBlankRow();
  }
  const bool area = IsItemOn(PF_SINGLE_POINT_AREA) && first && ComputeSinglePointArea(*first);
  table.AddIdRow(IDS_SP_ROW_AREA, area ? DSurfaceArea(spArea_).FormatWithUnit() : notAvailable);
  table.AddIdRow(IDS_SP_ROW_PRESSURE, area ? DPressureRel(workSpPressure_).Format()
                                           : CStr(static_cast<unsigned>(IDS_NO_PRESSURE)));
}

#include "gasads/reports/HKReportType.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <new>
#include <ostream>

#include "core/StreamUtil.h"
#include "gasads/reports/AdsParameters.h"
#include "gasads/GAD.h"
#include "gasads/reports/OldHKReportConverter.h"
#include "models/PoreDistribution.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

CNumVector<double> ToNum(const std::vector<double>& v) {
  return CNumVector<double>(static_cast<uint32_t>(v.size()), v.data());
}

// The plotted quantity a graph can show: cumulative or differential.
void ClampQuantity(HKPlotData& plot, int32_t fallback) {
  if (plot.quantity < 2 || plot.quantity > 7) plot.quantity = fallback;
}

int32_t OldQuantityCode(uint16_t code) { return code == 1 ? 2 : code == 2 ? 3 : 2; }

// Adsorbent row 5 of the oldest records, which carried its two diameters.
constexpr int kLegacyAdsorbentRow = 5;

// The reflection data are registered with the type, in static initialisation.
[[maybe_unused]] const bool g_meta = (CHKReportType::RegisterMeta(), true);

}  // namespace

// ---- column array ----------------------------------------------------------

void HKColumnArray::Reset() {
  kinds = {HKColAbsPressure, HKColRelPressure, HKColQuantityAdsorbed,
           HKColPoreWidth,   HKColCumulativeVolume, HKColDifferentialVolume};
  for (auto& v : values) v.clear();
}

bool HKColumnArray::Read(std::istream& is) {
  std::array<uint16_t, kColumns> k{};
  for (uint16_t& v : k)
    if (!ReadLE(is, v)) return false;
  kinds = k;
  return true;
}

bool HKColumnArray::Write(std::ostream& os) {
  for (uint16_t v : kinds) WriteLE(os, v);
  return os.good();
}

std::vector<CStr> HKColumnArray::GetColumnChoices() {
  std::vector<CStr> out;
  for (unsigned k = 0; k < HKColCount; ++k) out.emplace_back(CHKReportType::IDS_CHOOSER + k);
  return out;
}

// ---- the report type -------------------------------------------------------

CHKReportType::CHKReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  Init();
  Register();
}

CHKReportType::CHKReportType(CCoordSubset* owner) : CReportType(owner) { Init(); }

CHKReportType::~CHKReportType() = default;

void CHKReportType::Init() {
  physParams = std::make_unique<CHKPhysicalParams>();
  Reset();
}

CReportTypeBase* CHKReportType::Clone(CCoordSubset* owner) const { return new (std::nothrow) CHKReportType(owner); }

void CHKReportType::Reset() {
  reportFlags = {1, 1, 1, 0};
  ipChoice = EHK_IPCalculated;
  enteredIP = 3.49e-43;
  poreModel = CHKCalc::Slit;
  chengYang = 0;
  smoothed = 0;
  physParams->Reset();
  columns.Reset();
  for (HKPlotData& p : plots) p.Reset();
  plots[HKPlot1].quantity = HKOverlayCumulative;
  plots[HKPlot2].quantity = HKOverlayDifferential;
  GetPressureRange().Reset();
  GetPressureRange().Set(1e-9, 0.18, 1);
}

bool CHKReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  bool ok = true;
  if (v < 6 && !ReadLegacyReportTitles(is)) ok = false;
  if (ok && v == 1) {
    double oldDiameter = 0, oldZero = 0, oldIP = 0;
    uint16_t spare = 0;
    ok = ReadLE(is, oldDiameter) && ReadLE(is, oldZero) && ReadLE(is, oldIP);
    for (uint16_t& f : reportFlags) ok = ok && ReadLE(is, f);
    ok = ok && ReadLE(is, spare);
    ok = ok && ReadNestedRecord(is, columns);
    AdsParameters adsorbates;
    ok = ok && ReadNestedRecord(is, adsorbates);
    ok = ok && ReadNestedRecord(is, plots[HKPlot1]) && ReadNestedRecord(is, plots[HKPlot2]);
    if (ok) {
      ipChoice = EHK_IPEntered;
      poreModel = CHKCalc::Slit;
      chengYang = 0;
      enteredIP = oldIP * 1e-43;
      physParams->Reset();
      physParams->Select(kLegacyAdsorbentRow);
      CPhysParameter* adsorbent = physParams->GetParameter(kLegacyAdsorbentRow);
      adsorbent->Params.diameter = oldDiameter;
      adsorbent->Params.zeroDistance = oldZero;
      for (const AdsData& e : adsorbates.entries) {
        if (e.GetName().IsEmpty()) continue;
        const int row = physParams->FindByName(e.GetName());
        if (row < 0) continue;
        CPhysParameter* p = physParams->GetAt(static_cast<uint16_t>(row));
        p->Params.diameter = e.Value(0);
        p->Params.zeroDistance = e.Value(1);
      }
    }
  } else if (ok) {
    uint16_t spare = 0, model = 0;
    for (uint16_t& f : reportFlags) ok = ok && ReadLE(is, f);
    ok = ok && ReadLE(is, spare) && ReadLE(is, ipChoice) && ReadLE(is, enteredIP) && ReadLE(is, model) &&
         ReadLE(is, chengYang);
    if (ok) poreModel = model;
    ok = ok && ReadNestedRecord(is, *physParams) && ReadNestedRecord(is, columns);
    ok = ok && ReadNestedRecord(is, plots[HKPlot1]) && ReadNestedRecord(is, plots[HKPlot2]);
  }
  ClampQuantity(plots[HKPlot1], HKOverlayCumulative);
  ClampQuantity(plots[HKPlot2], HKOverlayDifferential);
  if (ok) {
    if (v == 3 || v == 4) {
      std::array<uint16_t, 4> block{};
      for (uint16_t& b : block) ok = ok && ReadLE(is, b);
      if (ok) {
        plots[HKPlot1].quantity = OldQuantityCode(block[1]);
        plots[HKPlot2].quantity = OldQuantityCode(block[2]);
      }
    }
    if (ok && v >= 3) ok = ReadNestedRecord(is, GetPressureRange());
    else if (ok) GetPressureRange().Reset();
    if (ok && v >= 4) ok = ReadLE(is, smoothed);
  }
  // This instance's own copy: another sample's record must not decide it.
  recordSummary_ = reportFlags[HKReportSummary] ? 1 : 0;
  return ok && static_cast<bool>(is);
}

bool CHKReportType::Write(std::ostream& os) {
  for (uint16_t f : reportFlags) WriteLE(os, f);
  WriteLE(os, uint16_t{0});
  WriteLE(os, ipChoice);
  WriteLE(os, enteredIP);
  WriteLE(os, static_cast<uint16_t>(poreModel & 0xFFFF));
  WriteLE(os, chengYang);
  WriteNestedRecord(os, *physParams);
  WriteNestedRecord(os, columns);
  WriteNestedRecord(os, plots[HKPlot1]);
  WriteNestedRecord(os, plots[HKPlot2]);
  WriteNestedRecord(os, GetPressureRange());
  WriteLE(os, smoothed);
  return os.good();
}

COldReportConverter* CHKReportType::CreateOldSettingsConverter() { return new COldHKReportConverter(this); }

// ---- computation -----------------------------------------------------------

bool CHKReportType::HasOutputSelected() const {
  return (reportFlags[HKReportPlot1] && plots[HKPlot1].overlay == HKOverlaySamples) ||
         (reportFlags[HKReportPlot2] && plots[HKPlot2].overlay == HKOverlaySamples);
}

const CHKReportType::SRun& CHKReportType::GetRun(unsigned n) const {
  static const SRun empty{};
  if (n < runs_.size() && runs_[n]) return *runs_[n];
  return empty;
}

const CHKReportType::SRun* CHKReportType::GetModelRun(CHKCalc::EPoreModel model) const {
  const int m = static_cast<int>(model);
  return m >= 0 && m < 3 ? modelRuns_[static_cast<size_t>(m)].get() : nullptr;
}

int CHKReportType::GetExtraCalculationCount() const {
  return static_cast<int>(std::count_if(modelRuns_.begin(), modelRuns_.end(), [](const auto& r) { return r != nullptr; }));
}

void CHKReportType::BuildInputWith(const GAD& data, CHKCalc::SInput& in) const {
  std::vector<double> x, y;
  data.GetPointVectors(x, y, 1, kListId, const_cast<CHKReportType*>(this)->GetPressureRange(), GAD::kAdsorption);
  in.relativePressures = ToNum(x);
  in.quantities = ToNum(y);
  std::vector<double> fx, fy;
  data.GetPointVectors(fx, fy, 1, kListId, CPressureRange(0, 1, 1), GAD::kAdsorption);
  in.fitPressures = ToNum(fx);
  in.fitQuantities = ToNum(fy);
  in.geometry = static_cast<CHKCalc::EPoreModel>(std::clamp<int32_t>(poreModel, 0, 2));
  in.chengYang = chengYang ? 1 : 0;
  in.smoothDerivative = smoothed ? 1 : 0;
  in.temperature = data.analysisTemperature;
  in.densityConversion = data.densityConversion;
  in.adsorbent = physParams->GetParameter(-1)->Params;
  in.adsorbate = physParams->GetByName(data.mnemonic)->Params;
  in.computeInteraction = ipChoice == EHK_IPCalculated ? 1 : 0;
  in.enteredInteraction = ipChoice == EHK_IPEntered ? enteredIP : 0;
}

bool CHKReportType::BuildInput(const GAD& data, CHKCalc::SInput& in) {
  in = CHKCalc::SInput();
  in.relativePressures = CNumVector<double>();
  in.quantities = CNumVector<double>();
  auto* own = dynamic_cast<CHKReportType*>(data.FindReportType(kListId));
  if (!own) return false;
  own->BuildInputWith(data, in);
  return true;
}

void CHKReportType::AddOnce(CStr& remembered, const CStr& text) {
  if (text == remembered) return;
  AddMessage(text);
  remembered = text;
}

bool CHKReportType::DoPlotReport(const GADList& data, uint16_t count) {
  if (count == 0 || data.empty()) {
    AddNoDataError();
    return false;
  }
  messageFlag_ = 0;
  failed_.fill(0);
  runs_.clear();
  modelRuns_ = {};
  absPressures_.clear();
  const unsigned n = std::min<unsigned>(count, kMaxDataSets);
  for (unsigned k = 0; k < n; ++k) {
    GAD* gad = DataSetAt(data, k);
    CStr heading;
    if (k == 0) {
      heading = CStr(static_cast<unsigned>(IDS_SAMPLE_NOTE));
      AddOnce(sampleHeading_, heading);
    } else {
      heading = CStr(static_cast<unsigned>(IDS_OVERLAY_LINE));
      if (gad) heading += gad->GetSampleFileSpec().GetCompactPath(54);
      if (std::find(overlayHeadings_.begin(), overlayHeadings_.end(), heading) == overlayHeadings_.end()) {
        AddMessageId(IDS_OVERLAY_NOTE);
        AddMessage(heading);
        for (CStr& slot : overlayHeadings_)
          if (slot.IsEmpty()) {
            slot = heading;
            break;
          }
      }
    }
    auto run = std::make_shared<SRun>();
    run->haveOptions = gad && BuildInput(*gad, run->input);
    run->calc = run->haveOptions ? CHKCalc(run->input) : CHKCalc();
    if (k == 0 && run->haveOptions) {
      // The table's absolute pressures come from the very points the
      // calculation used: the same data set, report id and range.
      auto* own = dynamic_cast<CHKReportType*>(gad->FindReportType(kListId));
      std::vector<double> y;
      gad->GetPointVectors(absPressures_, y, 3, kListId, own->GetPressureRange(), GAD::kAdsorption);
    }
    runs_.push_back(run);
    const int status = run->calc.GetStatus();
    if (status == CHKCalc::Done) continue;
    failed_[k] = status > CHKCalc::MonolayerReached ? 1 : 0;
    messageFlag_ = 1;
    AddMessage(heading);
    switch (status) {
      case CHKCalc::TooFewFitPoints: AddMessageId(IDS_CY_TOO_FEW); AddMessageId(IDS_CY_NOT_APPLIED); break;
      case CHKCalc::PoorFit: AddMessageId(IDS_CY_POOR_FIT); AddMessageId(IDS_CY_NOT_APPLIED); break;
      case CHKCalc::MonolayerReached: AddMessageId(IDS_CY_MONOLAYER); AddMessageId(IDS_CY_LIMITED); break;
      case CHKCalc::TooFewPoints: AddMessageId(IDS_TOO_FEW_POINTS); break;
      case CHKCalc::ZeroTemperature: AddMessageId(IDS_ZERO_TEMPERATURE); break;
      default: AddMessageId(IDS_SEARCH_ABORTED); break;
    }
  }
  if (failed_[0]) return false;
  // The sample again with each other pore model that a graph overlays.
  for (int m = 0; m < 3; ++m) {
    const int32_t overlay = HKOverlaySlitModel + m;
    if (plots[HKPlot1].overlay != overlay && plots[HKPlot2].overlay != overlay) continue;
    auto run = std::make_shared<SRun>();
    GAD* gad = DataSetAt(data, 0);
    run->haveOptions = gad && BuildInput(*gad, run->input);
    run->input.geometry = static_cast<CHKCalc::EPoreModel>(m);
    run->calc = run->haveOptions ? CHKCalc(run->input) : CHKCalc();
    modelRuns_[static_cast<size_t>(m)] = run;
  }
  return true;
}

void CHKReportType::FollowAdsorptive(const CStr& mnemonic, bool, bool) {
  if (!physParams) return;
  if (physParams->FindByName(mnemonic) < 0) {
    CPhysParameter row;
    row.Name = mnemonic;
    physParams->StoreParameter(row);
  }
  physParams->AdsorbateName = mnemonic;
}

void CHKReportType::GetResultValues(SReportResults& results, uint16_t n) {
  if (n >= kMaxDataSets) return;
  // The record keeps the name it is asked under ("hk"); the curve is
  // described. A data set without a distribution gives one point that is
  // not a number.
  results.description = CStr(u"incremental distribution");
  results.x.clear();
  results.y.clear();
  auto none = [&] {
    results.x.assign(1, std::nan(""));
    results.y.assign(1, std::nan(""));
  };
  const CHKCalc& c = GetCalc(n);
  if (c.GetStatus() >= CHKCalc::TooFewPoints) return none();
  CNumVector<double> widths, volumes;
  c.GetPoreWidths(widths);
  c.GetCumulativeVolumes(volumes);
  double start = 0, end = 0;
  CNumVector<double> increments = volumes;
  if (widths.GetCount() < 2 || !DetectSeriesOrder(widths, increments, start, end)) return none();
  CImportedPoreDistribution dist(widths, increments, start, end);
  if (!dist.IsValid()) return none();
  CNumVector<double> x, y;
  dist.GetData(x, y);
  if (x.GetCount() != y.GetCount() || x.GetCount() == 0) return none();
  for (uint32_t i = 0; i < x.GetCount(); ++i) {
    results.x.push_back(x[i]);
    results.y.push_back(y[i]);
  }
}

bool CHKReportType::RunChecks(const GADList& data) {
  GAD* gad = DataSetAt(data, 0);
  if (!gad) return false;
  CQdPointTable points;
  gad->GetReportPoints(points, 1, *this);
  return std::any_of(points.begin(), points.end(), [](const CQdPoint& p) { return p.x >= 0.1; });
}

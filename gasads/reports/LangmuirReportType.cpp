#include "gasads/reports/LangmuirReportType.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportList.h"
#include "gasads/reports/LegacyReportSelection.h"
#include "reports/framework/PointInterpolator.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

constexpr double kAvogadro = 6.02214129e23;
// cm3 STP per mol, with nm2 -> m2 folded in.
constexpr double kMolarVolumeNm = 2.2414e22;

double ModelQuantity(double b, double vm, double p) {
  const double d = b * p + 1;
  return d == 0 ? 0 : b * vm * p / d;
}

}  // namespace

CLangmuirReportType::CLangmuirReportType(const CFileSpec& file, EHrxState state)
    : CReportType(file, state), reportPressures(GetGasAdsReportList()) {
  Init();
  Register();
}

CLangmuirReportType::CLangmuirReportType(CCoordSubset* owner)
    : CReportType(owner), reportPressures(GetGasAdsReportList()) {
  Init();
}

CLangmuirReportType::~CLangmuirReportType() = default;

void CLangmuirReportType::Init() {
  useReportPressures = 0;
  Reset();
}

CReportTypeBase* CLangmuirReportType::Clone(CCoordSubset* owner) const { return new CLangmuirReportType(owner); }

void CLangmuirReportType::Reset() {
  flags = {1, 1, 0, 0, 1, 1};
  outputs = {1, 1, 0, 0};
  scales = {CQdPoint(0, 1000), CQdPoint(0, 1000), CQdPoint(0, 1000), CQdPoint(0, 1000)};
  reportPressures.RemoveAll();
  reportPressures.Reset();
  reportPressures.SetPressureMode(1);
  for (double p : {38.0, 76.0, 114.0, 152.0, 190.0, 228.0}) {
    CPressureData row;
    row.ValueRef(3) = p;
    reportPressures.Add(row);
  }
  fitMin = 0;
  fitMax = 760;
  GetPressureRange().Set(0, 760, 0);
}

// ---- record ----------------------------------------------------------------

bool CLangmuirReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v < 7 && !ReadLegacyReportTitles(is)) return false;
  if (v >= 4) {
    for (uint16_t& f : flags) ReadLE(is, f);
    for (uint16_t& o : outputs) ReadLE(is, o);
  } else {
    for (int i = 0; i < 3; ++i) ReadLE(is, flags[static_cast<size_t>(i)]);
    flags[kIsothermAutoX] = flags[kIsothermAutoY] = 1;
    flags[kIsothermOverlays] = 0;
    uint16_t discarded = 0;
    ReadLE(is, outputs[kResultsPage]);
    ReadLE(is, outputs[kTransformPage]);
    ReadLE(is, discarded);
    outputs[kIsothermPage] = 0;
  }
  outputs[kSpareOutput] = 0;
  if (!is) return false;
  return ReadBody(is, v);
}

bool CLangmuirReportType::ReadBody(std::istream& is, uint8_t v) {
  if (!scales[kTransformX].Read(is) || !scales[kTransformY].Read(is)) return false;
  if (v >= 4) {
    if (!scales[kIsothermX].Read(is) || !scales[kIsothermY].Read(is)) return false;
  } else {
    // The older plot settings are not carried over: both graphs go back to
    // their defaults.
    flags[kTransformAutoX] = flags[kTransformAutoY] = 1;
    flags[kTransformOverlays] = 0;
    for (CQdPoint& s : scales) s = CQdPoint(0, 1000);
  }
  if (v >= 2) {
    if (!ReadNestedRecord(is, reportPressures)) return false;
    // Only columns 0-2 of a row are stored: the report pressures come back
    // in column 0 (older records never had them elsewhere).
    if (reportPressures.GetCount() > 0 && reportPressures.GetRow(0).Value(3) == 0)
      for (uint16_t r = 0; r < reportPressures.GetCount(); ++r)
        reportPressures.GetRow(r).ValueRef(3) = reportPressures.GetRow(r).Value(0);
  }
  if (v <= 4) {
    GetPressureRange().Set(10, 500, 0);
    fitMin = 0;
    fitMax = 1000;
    return static_cast<bool>(is);
  }
  {
    if (!ReadNestedRecord(is, GetPressureRange())) return false;
    GetPressureRange().SetRelative(false);
  }
  if (v == 5) {
    CPressureRange fit;
    if (!ReadNestedRecord(is, fit)) return false;
    fitMin = fit.GetLower();
    fitMax = fit.GetUpper();
  } else if (!ReadLE(is, fitMin) || !ReadLE(is, fitMax)) {
    return false;
  }
  ReadLE(is, useReportPressures);
  return static_cast<bool>(is);
}

bool CLangmuirReportType::Write(std::ostream& os) {
  for (uint16_t f : flags) WriteLE(os, f);
  for (int i = 0; i < kOutputCount; ++i) WriteLE(os, i == kSpareOutput ? uint16_t{0} : outputs[static_cast<size_t>(i)]);
  for (CQdPoint& s : scales) s.Write(os);
  SStreamRef ref(&os);
  // Column 0 carries the pressure on disk (column 3 is not stored).
  for (uint16_t r = 0; r < reportPressures.GetCount(); ++r)
    reportPressures.GetRow(r).ValueRef(0) = reportPressures.GetRow(r).Value(3);
  ::Serialize(ref, static_cast<CDataContainer&>(reportPressures));
  ::Serialize(ref, static_cast<CDataContainer&>(GetPressureRange()));
  WriteLE(os, fitMin);
  WriteLE(os, fitMax);
  WriteLE(os, useReportPressures);
  return ref.IsGood() && os.good();
}

void CLangmuirReportType::SetFitRange(double minimum, double maximum) {
  fitMin = minimum;
  fitMax = maximum;
}

void CLangmuirReportType::SetPressureLimit(double highestPressure) {
  GetPressureRange().Set(0, highestPressure, 0);
  SetFitRange(0, highestPressure);
}

// ---- the calculation -------------------------------------------------------

void CLangmuirReportType::ClearResults() {
  fit_ = CPointTableFit();
  area_ = areaError_ = constant_ = monolayer_ = 0;
}

bool CLangmuirReportType::ApplyReportPressures(const GAD& data) {
  const std::vector<CQdPoint> measured = used_;
  const uint16_t n = reportPressures.GetCount();
  if (n < 3) {
    AddMessageId(IDS_TABLE_SHORT);
    return true;
  }
  if (measured.size() < 2) {
    AddMessageId(IDS_TOO_FEW_POINTS);
    return false;
  }
  const CPressureTable& collected = data.MainIsotherm();
  const uint16_t rows = collected.GetCount();
  const double p0 = rows > 0 ? collected.GetRow(0).Value(3) : 0;
  if (!(reportPressures.GetRow(1).Value(3) > p0)) {
    AddMessageId(IDS_TABLE_OUTSIDE);
    return false;
  }
  const double q = reportPressures.GetRow(static_cast<uint16_t>(n - 2)).Value(3);
  bool covered = false;
  for (uint16_t i = 1; i < rows && !covered; ++i) covered = collected.GetRow(i).Value(3) > q;
  if (!covered) {
    AddMessageId(IDS_TABLE_OUTSIDE);
    return false;
  }
  CPointInterpolator interp;
  if (!interp.Build(measured, static_cast<uint16_t>(std::min<size_t>(measured.size(), 65535)), 0, 0, false, false,
                    2500)) {
    AddMessageId(IDS_TOO_FEW_POINTS);
    return false;
  }
  used_.clear();
  for (uint16_t j = 0; j < n; ++j) {
    const double x = reportPressures.GetRow(j).Value(3);
    used_.emplace_back(x, interp.Interpolate(x));
  }
  return true;
}

void CLangmuirReportType::Compute(const GAD& data) {
  used_.clear();
  transform_.clear();
  isotherm_.clear();
  model_.clear();
  ClearResults();
  CQdPointTable points;
  data.GetReportPoints(points, 3, *this);
  // A point without adsorbed gas has no transform P/V: it is left out
  // rather than entered as 0, which would pull the line to the origin.
  for (const CQdPoint& p : points)
    if (p.y > 0) used_.push_back(p);
  data.MainIsotherm().GetPoints(isotherm_, 3);

  if (useReportPressures && !IsBeingEdited() && !ApplyReportPressures(data)) return;
  if (used_.size() < 2) AddMessageId(IDS_TOO_FEW_POINTS);
  for (const CQdPoint& p : used_) transform_.emplace_back(p.x, p.y > 0 ? p.x / p.y : 0);

  auto* own = dynamic_cast<CLangmuirReportType*>(data.FindReportType(kListId));
  if (!own && data.FindReportType(kListId)) return;
  if (!own) own = this;
  const double lo = own->fitMin, hi = own->fitMax;
  std::vector<CQdPoint> fitted;
  for (const CQdPoint& t : transform_)
    if (t.x >= lo && t.x <= hi) fitted.push_back(t);
  crossSection_ = data.crossSectionalArea;

  if (fitted.size() >= 2) {
    fit_.FitPoints(fitted);
    if (!fit_.IsValid()) {
      AddMessageId(IDS_NO_FIT);
      return;
    }
    if (fit_.slope == 0 || fit_.intercept == 0) {
      // 1/slope and 1/(Vm intercept) do not exist: no Langmuir line.
      AddMessageId(IDS_ZERO_LINE);
      ClearResults();
      return;
    }
    area_ = crossSection_ * kAvogadro / (fit_.slope * kMolarVolumeNm);
    areaError_ = area_ * fit_.slopeError / fit_.slope;
    monolayer_ = 1 / fit_.slope;
    constant_ = 1 / (monolayer_ * fit_.intercept);
  }
  for (size_t i = 0; i < transform_.size(); ++i) transform_[i].x = ModelQuantity(constant_, monolayer_, used_[i].x);
  for (const CQdPoint& p : isotherm_) model_.push_back(ModelQuantity(constant_, monolayer_, p.x));
}

double CLangmuirReportType::ComputeSurfaceArea(const GAD& data) {
  Compute(data);
  return area_;
}

bool CLangmuirReportType::HasOutputSelected() const {
  return (outputs[kTransformPage] && flags[kTransformOverlays]) || (outputs[kIsothermPage] && flags[kIsothermOverlays]);
}

uint16_t CLangmuirReportType::GetSelectedOutputCount() {
  return static_cast<uint16_t>((outputs[kResultsPage] != 0) + (outputs[kTransformPage] != 0) +
                               (outputs[kIsothermPage] != 0) + (failedAny_ != 0));
}

bool CLangmuirReportType::DoPlotReport(const GADList& data, uint16_t count) {
  resultsValid_ = 0;
  if (count == 0 || data.empty()) {
    AddNoDataError();
    return false;
  }
  failedAny_ = 0;
  failed_.fill(0);
  for (unsigned i = 0; i < count && i < data.size(); ++i) {
    GAD* gad = DataSetAt(data, i);
    CStr text;
    if (i == 0) {
      text = CStr(static_cast<unsigned>(IDS_SAMPLE_NOTE));
    } else {
      AddMessageId(IDS_OVERLAY_NOTE);
      text = CStr(static_cast<unsigned>(IDS_OVERLAY_LINE));
      if (gad) text += gad->GetSampleFileSpec().GetCompactPath(54);
    }
    AddMessage(text);
    if (gad) Compute(*gad);
    const bool ok = gad && used_.size() >= 2 && fit_.IsValid();
    if (ok) {
      AddMessageId(IDS_OVERLAY_COMPUTED);
      continue;
    }
    failedAny_ = 1;
    if (i == 0) {
      failed_[0] = 1;
      return false;
    }
    if (i < failed_.size()) failed_[i] = 1;
  }
  resultsValid_ = 1;
  return true;
}

void CLangmuirReportType::GetResultValues(SReportResults&, uint16_t) {}

// ---- checks ----------------------------------------------------------------

namespace {

bool Verdict(CReportOptionsTable* table, unsigned label, bool problem, const CStr& verdict, unsigned note) {
  if (table) {
    if (problem) table->AddTwoLineRow(CStr(label), verdict, CStr(note));
    else table->AddTwoLineRow(CStr(label), CStr(static_cast<unsigned>(CLangmuirReportType::IDS_CHECK_PASSED)), CStr());
  }
  return problem;
}

}  // namespace

// A value that is not a number fails its check: it is never a result.
bool CLangmuirReportType::CheckSurfaceArea(CReportOptionsTable* table) const {
  return Verdict(table, IDS_CHECK_AREA, !(area_ >= 0), CStr(static_cast<unsigned>(IDS_AREA_NEGATIVE)),
                 IDS_AREA_NEGATIVE_NOTE);
}

bool CLangmuirReportType::CheckConstant(CReportOptionsTable* table) const {
  return Verdict(table, IDS_CHECK_CONSTANT, !(constant_ >= 0), CStr(static_cast<unsigned>(IDS_CONSTANT_NEGATIVE)),
                 IDS_CONSTANT_NEGATIVE_NOTE);
}

bool CLangmuirReportType::CheckCorrelation(CReportOptionsTable* table) const {
  return Verdict(table, IDS_CHECK_R, !(fit_.correlation >= 0.9975),
                 FormatTextWith(CStr(static_cast<unsigned>(IDS_R_LOW)), CStr(static_cast<unsigned>(IDS_LIST_NAME)).ToWide()),
                 IDS_R_LOW_NOTE);
}

bool CLangmuirReportType::RunChecks(const GADList& data) {
  // The checks judge the sample, whatever data set was computed last.
  if (GAD* gad = DataSetAt(data, 0)) Compute(*gad);
  return CheckConstant(nullptr) || CheckCorrelation(nullptr) || CheckSurfaceArea(nullptr);
}

CReportDataItemBase* CLangmuirReportType::AddValidationDetails(CReportPageData& page, const GADList& data,
                                                               CReportDataItemBase* last) {
  CReportDataItemBase* notGenerated = RunPlotReport(data, page, last);
  if (notGenerated != last) return notGenerated;
  if (GAD* gad = DataSetAt(data, 0)) Compute(*gad);
  CReportOptionsTable table(&page, CFormattedText(GetDisplayName()), 75, 775);
  CheckConstant(&table);
  CheckCorrelation(&table);
  CheckSurfaceArea(&table);
  table.AddBlankRow();
  return table.GetItem(last);
}

// ---- older settings --------------------------------------------------------

void CLangmuirReportType::SetStaticOption(bool on) {
  NLegacyReportSelection::SetStaticOption(NLegacyReportSelection::kLangmuir, on ? 1u : 0u);
}

COldReportConverter* CLangmuirReportType::CreateOldSettingsConverter() {
  outputs[kIsothermPage] = 0;
  flags[kIsothermAutoX] = flags[kIsothermAutoY] = 1;
  flags[kIsothermOverlays] = 0;
  scales[kIsothermX] = CQdPoint(0, 1000);
  scales[kIsothermY] = CQdPoint(0, 1000);
  SetFitRange(0, 1000);
  return new COldLangmuirReportConverter(this);
}

namespace {

float OldFloat(std::span<const uint8_t> block, size_t at) {
  if (at + 4 > block.size()) return 0;
  float f;
  std::memcpy(&f, block.data() + at, 4);
  return f;
}

void SetAxisRanges(CLangmuirReportType& r, float xMin, float xMax, float yMin, float yMax) {
  using L = CLangmuirReportType;
  r.scales[L::kTransformX] = CQdPoint(xMin, xMax);
  r.scales[L::kTransformY] = CQdPoint(yMin, yMax);
  r.flags[L::kTransformAutoX] = xMin == 0 && xMax == 0 ? 1 : 0;
  r.flags[L::kTransformAutoY] = yMin == 0 && yMax == 0 ? 1 : 0;
}

}  // namespace

void COldLangmuirReportConverter::ConvertLayout1(CStr*, std::span<const uint8_t> block) {
  using L = CLangmuirReportType;
  report_->outputs[L::kResultsPage] = 1;
  const uint16_t plot =
      static_cast<uint16_t>(OldBlockByte(block, kL1TransformPlot) | (OldBlockByte(block, kL1TransformPlot + 1) << 8));
  report_->outputs[L::kTransformPage] = plot != 0 ? 1 : 0;
  report_->flags[L::kTransformAutoX] = report_->flags[L::kTransformAutoY] = 1;
  report_->flags[L::kTransformOverlays] = 0;
}

void COldLangmuirReportConverter::ConvertLayout2(CStr*, std::span<const uint8_t> block, const void*) {
  using L = CLangmuirReportType;
  report_->outputs[L::kResultsPage] = OldBlockByte(block, kL2Results) != 0 ? 1 : 0;
  report_->outputs[L::kTransformPage] = OldBlockByte(block, kL2Transform) != 0 ? 1 : 0;
  // The old plot block: a branch byte, then four f32 limits.
  SetAxisRanges(*report_, OldFloat(block, kL2Transform + 1), OldFloat(block, kL2Transform + 5),
                OldFloat(block, kL2Transform + 9), OldFloat(block, kL2Transform + 13));
  report_->flags[L::kTransformOverlays] = 0;
}

void COldLangmuirReportConverter::ConvertLayout3(CStr*, std::span<const uint8_t> block, const void*) {
  using L = CLangmuirReportType;
  report_->outputs[L::kResultsPage] = OldBlockByte(block, kL3Results) != 0 ? 1 : 0;
  report_->outputs[L::kTransformPage] = OldBlockByte(block, kL3Transform) != 0 ? 1 : 0;
  SetAxisRanges(*report_, OldFloat(block, kL3Scales), OldFloat(block, kL3Scales + 4), OldFloat(block, kL3Scales + 8),
                OldFloat(block, kL3Scales + 12));
  report_->flags[L::kTransformOverlays] = 0;
}

#include "gasads/reports/BJHReportType.h"
#include "core/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "core/StreamUtil.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/reports/LegacyReportSelection.h"
#include "gasads/reports/OldBJHReportConverter.h"
#include "gasads/reports/ReportMetaLabels.h"
#include "models/NumInterpTable.h"
#include "reports/framework/Report.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

const CBJHCalc& EmptyCalc() {
  static const CBJHCalc empty;
  return empty;
}

bool g_staticSummary = false;

CNumVector<double> ToNum(const std::vector<double>& v) {
  CNumVector<double> out;
  out.SetSize(static_cast<uint32_t>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) out[static_cast<uint32_t>(i)] = v[i];
  return out;
}

std::vector<double> FromNum(const CNumVector<double>& v) {
  std::vector<double> out(v.GetCount());
  for (uint32_t i = 0; i < v.GetCount(); ++i) out[i] = v[i];
  return out;
}

}  // namespace

// ---- small records ---------------------------------------------------------

void CBJHPlotData::Reset() {
  CPlotData::Reset();
  OverlayData = CBJHPlotData::None;
  xAxis = 0;
}

bool CBJHPlotData::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (!CPlotData::Read(is)) return false;
  ReadLE(is, OverlayData);
  ReadLE(is, xAxis);
  if (v > 1) ReadLE(is, yData);
  return static_cast<bool>(is);
}

bool CBJHPlotData::Write(std::ostream& os) {
  if (!CPlotData::Write(os)) return false;
  WriteLE(os, OverlayData);
  WriteLE(os, xAxis);
  WriteLE(os, yData);
  return os.good();
}

void CBJHPlotData::FromLegacy(const SLegacyPlotSettings& old) { CPlotData::FromLegacy(old); }

void CBJHPlotData::SetFromOldRecord(std::span<const uint8_t> r) {
  CPlotData::SetFromOldRecord(r);
  xAxis = OldBlockByte(r, 1) ? 1 : 0;
}

// The same texts at every position; the width texts follow the radius or
// diameter choice.
void BJHColumnArray::GetColumnChoices(unsigned, std::vector<CStr>& out) const {
  const std::wstring dim = UnitSelection_BJHPoreDim()->GetChoiceLabel().ToWide();
  const std::wstring unit = UT_BJHPoreDim().GetLabel().ToWide();
  for (unsigned id = 5290; id <= 5301; ++id) {
    const CStr pattern(id);
    switch (id) {
      case 5291:
      case 5301: out.push_back(FormatTextWith(pattern, dim)); break;
      case 5294:
      case 5295:
      case 5298:
      case 5299: out.push_back(FormatTextWith(pattern, unit)); break;
      default: out.push_back(pattern); break;
    }
  }
}

// ---- the report type -------------------------------------------------------

// The concrete types register themselves once their identity exists.
CBJHBaseReportType::CBJHBaseReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) { Init(); }

CBJHBaseReportType::CBJHBaseReportType(CCoordSubset* owner) : CReportType(owner) { Init(); }

CBJHBaseReportType::~CBJHBaseReportType() = default;

void CBJHBaseReportType::Init() {
  Reset();
  // A constructed object names no curve until its first reset or read.
  ThicknessType = 0;
}

void CBJHBaseReportType::Reset() {
  ThicknessType = CThicknessFunction::Harkins;
  for (auto& c : curves) c->Reset();
  // A new report shows what a lab reads first, the tabular report and the
  // dV/dlog(w) distribution: ticked with no output of its own, a report
  // would print nothing but the note that it produced no pages. Stored
  // records always carry their own selection.
  reportFlags.fill(0);
  reportFlags[kBJHTabular] = 1;
  reportFlags[kBJHVolLogDeriv] = 1;
  correction = CBJHCalc::ThinningLimited;
  DerivativeAtBoundaries = 0;
  CumulativeOrder = 0;
  TabularMode = CBJHBaseReportType::DataIntervals;
  MinPoreWidth = 17.0;
  MaxPoreWidth = 3000.0;
  kelvinFraction = 0;
  FixedPores.Reset();
  columns.Reset();
  adsorbateParameters.Reset();
  adsorbateParameters.SetEntry(CStr(u"N2"), 9.53, 0);
  adsorbateParameters.SetEntry(CStr(u"Ar"), 10.44, 0);
  for (int i = 0; i < kPlotCount; ++i) {
    Plots[static_cast<size_t>(i)].Reset();
    Plots[static_cast<size_t>(i)].yData = static_cast<uint16_t>(i + 2);
  }
  GetPressureRange().Set(0.1, 0.995, 1);
}

bool CBJHBaseReportType::BelongsToBJH() const {
  const uint16_t id = GetReportListId();
  return id == 106 || id == 107;
}

Equation* CBJHBaseReportType::GetCurrentThicknessCurve() {
  return ThicknessType < curves.size() ? curves[ThicknessType].get() : nullptr;
}

bool CBJHBaseReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  // Only a record of the current version can be one of this program's
  // earlier layout; an older one always comes from an instrument.
  const auto start = is.tellg();
  if (ReadBody(is, v, false) && (v != GetVersion() || EndsAtExclusionTrailer(is))) return true;
  if (v != GetVersion() || start < 0) return false;
  is.clear();
  is.seekg(start);
  if (ReadBody(is, v, true) && EndsAtExclusionTrailer(is)) return true;
  is.clear();
  is.seekg(start);
  return ReadBody(is, v, false);
}

bool CBJHBaseReportType::ReadBody(std::istream& is, uint8_t v, bool earlierCurves) {
  auto curve = [&](int i) {
    Equation& c = *curves[static_cast<size_t>(i)];
    return earlierCurves ? ReadEarlierBJHCurve(is, c) : ReadNestedRecord(is, c);
  };
  const bool bjh = BelongsToBJH(), dh = !bjh;
  if (v < 8 && !ReadLegacyReportTitles(is)) return false;
  uint16_t type = 0;
  if (!ReadLE(is, type)) return false;
  if (type <= 5) ThicknessType = type;
  if (!curve(0) || !curve(1)) return false;
  for (int i = 2; i <= 4; ++i) {
    if (dh || v >= 4) {
      if (!curve(i)) return false;
    } else {
      curves[static_cast<size_t>(i)]->Reset();
    }
  }
  if (dh || v >= 5) {
    if (!curve(5)) return false;
  } else {
    curves[5]->Reset();
  }
  ReadLE(is, MinPoreWidth);
  ReadLE(is, MaxPoreWidth);
  if (bjh || v >= 7) ReadLE(is, kelvinFraction);
  for (uint16_t& f : reportFlags) ReadLE(is, f);
  ReadLE(is, TabularMode);
  if (!is) return false;
  // Kept on this instance: another sample's record must not decide whether
  // this sample's summary shows its values.
  if (bjh) recordSummary_ = reportFlags[kBJHSummary] ? 1 : 0;
  if (dh || v >= 2) ReadLE(is, DerivativeAtBoundaries);
  if (v >= 7 || (bjh && v >= 5)) {
    uint16_t c = 0;
    ReadLE(is, c);
    correction = c;
  } else {
    correction = CBJHCalc::ThinningLimited;
  }
  if ((dh && v >= 2) || (bjh && v >= 6)) ReadLE(is, CumulativeOrder);
  else CumulativeOrder = 0;
  if (!is) return false;
  if (!ReadNestedRecord(is, FixedPores) || !ReadNestedRecord(is, adsorbateParameters) ||
      !ReadNestedRecord(is, columns))
    return false;
  for (int i = 0; i < kPlotCount; ++i) {
    CBJHPlotData& p = Plots[static_cast<size_t>(i)];
    if (!ReadNestedRecord(is, p)) return false;
    if (p.yData < 2 || p.yData > 8) p.yData = static_cast<uint16_t>(i + 2);
  }
  if (dh || v >= 3) {
    if (!ReadNestedRecord(is, GetPressureRange())) return false;
  } else {
    GetPressureRange().Reset();
  }
  if ((dh && v <= 2) || (bjh && v >= 3 && v <= 6)) {
    std::array<uint16_t, 8> block{};
    for (uint16_t& b : block) ReadLE(is, b);
    if (!is) return false;
    for (int i = 0; i < kPlotCount; ++i) {
      const uint16_t code = block[static_cast<size_t>(i + 1)];
      if (code >= 1 && code <= 6) Plots[static_cast<size_t>(i)].yData = static_cast<uint16_t>(code + 1);
    }
  }
  return static_cast<bool>(is);
}

bool CBJHBaseReportType::Write(std::ostream& os) {
  WriteLE(os, ThicknessType);
  for (auto& c : curves) WriteNestedRecord(os, *c);
  WriteLE(os, MinPoreWidth);
  WriteLE(os, MaxPoreWidth);
  WriteLE(os, kelvinFraction);
  for (uint16_t f : reportFlags) WriteLE(os, f);
  WriteLE(os, TabularMode);
  WriteLE(os, DerivativeAtBoundaries);
  WriteLE(os, static_cast<uint16_t>(correction & 0xFFFF));
  WriteLE(os, CumulativeOrder);
  WriteNestedRecord(os, FixedPores);
  WriteNestedRecord(os, adsorbateParameters);
  WriteNestedRecord(os, columns);
  for (CBJHPlotData& p : Plots) WriteNestedRecord(os, p);
  WriteNestedRecord(os, GetPressureRange());
  return os.good();
}

// Both branches, as the older options records select the report as a whole.
void CBJHBaseReportType::SetStaticOption(bool on) {
  g_staticSummary = on;
  NLegacyReportSelection::SetStaticOption(NLegacyReportSelection::kBJHAd, on ? 1u : 0u);
  NLegacyReportSelection::SetStaticOption(NLegacyReportSelection::kBJHDes, on ? 1u : 0u);
}
bool CBJHBaseReportType::GetStaticSummaryOption() { return g_staticSummary; }
bool CBJHBaseReportType::ShowsSummaryValues() const { return recordSummary_ != 0 && g_staticSummary; }

double CBJHBaseReportType::GetAveragePoreWidth() const {
  const double v = GetCumulativePoreVolume(), a = GetCumulativeSurfaceArea();
  return 4 * v / a * 1e-6 * 1e10;
}

// ---- the run ---------------------------------------------------------------

const CBJHCalc& CBJHBaseReportType::GetResult(unsigned d) const {
  if (d < Results.size() && Results[d]) return *Results[d];
  return EmptyCalc();
}

const CStr& CBJHBaseReportType::GetErrorText(unsigned d) const {
  static const CStr none;
  return d < ErrorTexts.size() ? ErrorTexts[d] : none;
}

void CBJHBaseReportType::AddOnce(CStr& remembered, const CStr& text) {
  if (text == remembered) return;
  AddMessage(text);
  remembered = text;
}

CBJHBaseReportType::BJHCalcInput CBJHBaseReportType::PrepareInput(const GAD& data) {
  BJHCalcInput in;
  CReportType* ownType = data.FindReportType(GetReportListId());
  auto* own = dynamic_cast<CBJHBaseReportType*>(ownType);
  // An overlay whose sample holds no report of this kind has no range,
  // thickness curve or settings to be calculated with: it fails (no
  // thickness curve) rather than borrowing the main sample's. The main data
  // set may be a bare one handed to an editor; it is calculated with this
  // report's settings.
  if (!own && &data != firstData_) return in;
  if (!own) own = this;
  std::vector<double> x, y;
  data.GetPointVectors(x, y, 1, GetReportListId(), own->GetPressureRange(),
                       IsAdsorption() ? GAD::kAdsorption : GAD::kDesorption);
  in.relativePressures = ToNum(x);
  if (&data == firstData_) lastPoints_ = x;
  in.quantities = ToNum(y);
  Equation* tc = own->GetCurrentThicknessCurve();
  in.thickness = tc ? &tc->Function() : nullptr;
  in.bjh = IsBJH() ? 1 : 0;
  in.adsorption = IsAdsorption() ? 1 : 0;
  in.correction = own->correction;
  in.densityConversion = data.densityConversion;
  in.kelvinConstant = own->adsorbateParameters.Find(data.mnemonic.ToUtf8());
  in.kelvinFactor = own->GetKelvinFraction();
  in.largestDiameter = own->MaxPoreWidth;
  in.smallestDiameter = own->MinPoreWidth;
  return in;
}

// The headline and detail of a data set whose calculation failed: listed on
// the messages page and kept as the data set's error text.
void CBJHBaseReportType::FailDataSet(unsigned d, int status, const GAD* gad) {
  (void)gad;
  DataSetFailed[d] = 1;
  AnyFailed = 1;
  const std::wstring method = GetMethodName().ToWide();
  const std::wstring longName = CStr(GetLongNameId()).ToWide();
  const CStr headline =
      FormatTextWith(CStr(static_cast<unsigned>(d == 0 ? IDS_SAMPLE_FAILED : IDS_OVERLAY_FAILED)), method);
  AddMessage(headline);
  CStr detail;
  switch (status) {
    case CBJHCalc::kTooFewInputPoints:
      detail = FormatTextWith(CStr(static_cast<unsigned>(IDS_TOO_FEW_POINTS)), method, longName);
      break;
    case CBJHCalc::kTooFewPreparedPoints:
      detail = FormatTextWith(CStr(static_cast<unsigned>(IDS_TOO_FEW_SORTED)), method, longName, method);
      break;
    case CBJHCalc::kNoGroups: detail = FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_PORES)), method); break;
    case CBJHCalc::kNoGroupInRange:
      detail = FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_PORES_IN_RANGE)), method);
      break;
    case CBJHCalc::kKelvinConstantNotPositive: detail = CStr(static_cast<unsigned>(IDS_NO_KELVIN_FACTOR)); break;
    case CBJHCalc::kDensityConversionNotPositive: detail = CStr(static_cast<unsigned>(IDS_NO_DENSITY)); break;
    default:
      detail = FormatTextWith(CStr(u"%s: %s %s"), CStr(static_cast<unsigned>(IDS_NOTE)).ToWide(), method, longName);
      break;
  }
  AddMessage(detail);
  ErrorTexts[d] = headline + CStr(u"\r\n") + detail;
}

// What a calculation was made from: its input with the thickness curve's
// own values in place of its address.
struct CBJHBaseReportType::SKeptCalc {
  BJHCalcInput input;
  int32_t thicknessType = 0;
  double coefficients[3] = {0, 0, 0};
  CNumVector<double> tableX, tableT;
  std::shared_ptr<CBJHCalc> calc;

  static bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  static bool Same(const CNumVector<double>& a, const CNumVector<double>& b) {
    return a.GetCount() == b.GetCount() &&
           (a.GetCount() == 0 || std::memcmp(&a[0], &b[0], sizeof(double) * a.GetCount()) == 0);
  }
  bool MadeFrom(const BJHCalcInput& in) const {
    const CThicknessFunction* t = in.thickness;
    if (!t || t != input.thickness || t->GetType() != thicknessType) return false;
    for (int k = 0; k < 3; ++k)
      if (!Same(t->GetCoefficient(static_cast<CThicknessFunction::EField>(k)), coefficients[k])) return false;
    return Same(t->GetTablePressures(), tableX) && Same(t->GetTableThicknesses(), tableT) &&
           Same(in.relativePressures, input.relativePressures) && Same(in.quantities, input.quantities) &&
           in.bjh == input.bjh && in.adsorption == input.adsorption && in.correction == input.correction &&
           Same(in.densityConversion, input.densityConversion) && Same(in.kelvinConstant, input.kelvinConstant) &&
           Same(in.kelvinFactor, input.kelvinFactor) && Same(in.largestDiameter, input.largestDiameter) &&
           Same(in.smallestDiameter, input.smallestDiameter);
  }
};

std::shared_ptr<CBJHCalc> CBJHBaseReportType::CalcFor(unsigned d, const BJHCalcInput& input) {
  if (d < keptCalcs_.size() && keptCalcs_[d] && keptCalcs_[d]->MadeFrom(input)) return keptCalcs_[d]->calc;
  auto kept = std::make_shared<SKeptCalc>();
  kept->calc = std::make_shared<CBJHCalc>(input);
  // Without a curve the calculation fails at once: nothing worth keeping.
  if (const CThicknessFunction* t = input.thickness) {
    kept->input = input;
    kept->thicknessType = t->GetType();
    for (int k = 0; k < 3; ++k) kept->coefficients[k] = t->GetCoefficient(static_cast<CThicknessFunction::EField>(k));
    kept->tableX = t->GetTablePressures();
    kept->tableT = t->GetTableThicknesses();
    if (keptCalcs_.size() <= d) keptCalcs_.resize(d + 1);
    keptCalcs_[d] = kept;
  }
  return kept->calc;
}

bool CBJHBaseReportType::DoPlotReport(const GADList& data, uint16_t count) {
  if (count == 0) {
    AddNoDataError();
    return false;
  }
  Results.clear();
  ErrorTexts.clear();
  DataSetFailed.fill(0);
  AnyFailed = 0;
  const unsigned n = std::min<unsigned>(count, kMaxDataSets);
  lastPoints_.clear();
  firstData_ = DataSetAt(data, 0);
  for (unsigned d = 0; d < n; ++d) {
    GAD* gad = DataSetAt(data, d);
    // Each notice once per report object: the sample's, then one per overlay.
    if (d == 0) {
      AddOnce(MainNotice, CStr(static_cast<unsigned>(IDS_SAMPLE_NOTICE)));
    } else {
      const CStr notice = CStr(static_cast<unsigned>(IDS_OVERLAY_NOTICE)) +
                          (gad ? gad->GetSampleFileSpec().GetCompactPath(54) : CStr());
      if (std::find(OverlayNotices.begin(), OverlayNotices.end(), notice) == OverlayNotices.end()) {
        AddMessageId(IDS_OVERLAY_MESSAGE);
        AddMessage(notice);
        for (CStr& slot : OverlayNotices) {
          if (!slot.IsEmpty()) continue;
          slot = notice;
          break;
        }
      }
    }
    std::shared_ptr<CBJHCalc> calc;
    if (gad) calc = CalcFor(d, PrepareInput(*gad));
    else calc = std::make_shared<CBJHCalc>();
    const int status = calc->GetStatus();
    Results.push_back(calc);
    ErrorTexts.emplace_back();
    if (status == CBJHCalc::kDone) {
      AddOnce(SuccessNotice, CStr(static_cast<unsigned>(IDS_SUCCESS_NOTICE)));
      continue;
    }
    FailDataSet(d, status, gad);
    // A desorption distribution of an isotherm measured without a
    // desorption branch says so, not only that too few points were found.
    if (gad && !IsAdsorption() && gad->MainIsotherm().GetCount() <= gad->adsorptionCount) {
      const CStr why(static_cast<unsigned>(IDS_NO_DESORPTION_BRANCH));
      AddMessage(why);
      ErrorTexts[d] += CStr(u"\r\n") + why;
    }
    // The overlays are not computed without the sample's distribution.
    if (d == 0) return false;
  }
  return true;
}

double CBJHBaseReportType::PoreWidthAtPressure(double x, const CStr& mnemonic) {
  const Equation* curve = GetCurrentThicknessCurve();
  const double k = adsorbateParameters.Find(mnemonic.ToUtf8());
  if (!curve || !curve->Function().IsValid() || !(k > 0)) return 0;
  return PoreDiameterAtPressure(x, k, curve->Function());
}

// ---- columns ---------------------------------------------------------------

bool CBJHBaseReportType::GetColumnData(int kind, unsigned d, std::vector<double>& out) const {
  return GetColumnData(kind, d, out, TabularMode);
}

bool CBJHBaseReportType::GetColumnData(int kind, unsigned d, std::vector<double>& out, uint16_t mode) const {
  // A failed data set or a column that does not exist leaves out as the
  // caller had it.
  const CBJHCalc& c = GetResult(d);
  if (c.GetStatus() != CBJHCalc::kDone) return false;
  // Column 0 is no quantity: an empty column, and no failure.
  if (kind == kBJHColNone) {
    out.clear();
    return true;
  }
  CNumVector<double> v;
  const bool forward = CumulativeOrder == 0;
  const bool smoothed = DerivativeAtBoundaries != 0;
  switch (kind) {
    case kBJHColAverageWidth: c.GetGroupDiameters(v); break;
    case kBJHColIncVolume: c.GetVolumeIncrements(v); break;
    case kBJHColCumVolume: c.GetVolumeCumulative(v, forward); break;
    case kBJHColVolDeriv: c.GetVolumeDensity(v, smoothed); break;
    case kBJHColVolLogDeriv: c.GetVolumeLogDensity(v, smoothed); break;
    case kBJHColIncArea: c.GetAreaIncrements(v); break;
    case kBJHColCumArea: c.GetAreaCumulative(v, forward); break;
    case kBJHColAreaDeriv: c.GetAreaDensity(v, smoothed); break;
    case kBJHColAreaLogDeriv: c.GetAreaLogDensity(v, smoothed); break;
    case kBJHColRelPressure: c.GetBoundaryPressures(v); break;
    case kBJHColWidthRange: c.GetBoundaryDiameters(v); break;
    default: return false;
  }
  out.clear();
  if (mode == CBJHBaseReportType::DataIntervals) {
    out = FromNum(v);
    return true;
  }
  // Fixed pore widths: the column is read off a table of log10(width) at the
  // widths of the fixed-pore table; increments become differences of the
  // cumulative values at consecutive fixed widths.
  const std::vector<double>& F = FixedPores.widths;
  const size_t n = F.size();
  if (kind == kBJHColWidthRange) {
    out = F;
    return true;
  }
  if (kind == kBJHColAverageWidth) {
    for (size_t k = 1; k < n; ++k) out.push_back((F[k - 1] + F[k]) / 2);
    return true;
  }
  const bool incremental = kind == kBJHColIncVolume || kind == kBJHColIncArea;
  if (kind == kBJHColIncVolume) c.GetVolumeCumulative(v, true);
  if (kind == kBJHColIncArea) c.GetAreaCumulative(v, true);
  const bool atMidpoints = kind == kBJHColVolDeriv || kind == kBJHColVolLogDeriv || kind == kBJHColAreaDeriv ||
                           kind == kBJHColAreaLogDeriv;
  CNumVector<double> grid;
  if (atMidpoints) {
    c.GetGroupDiameters(grid);
  } else {
    CNumVector<double> bounds;
    c.GetBoundaryDiameters(bounds);
    if (bounds.GetCount() > 0) {
      grid.SetSize(bounds.GetCount() - 1);
      for (uint32_t k = 1; k < bounds.GetCount(); ++k) grid[k - 1] = bounds[k];
    }
  }
  std::vector<double> values = FromNum(v);
  if (kind == kBJHColRelPressure && !values.empty()) values.erase(values.begin());
  if (grid.GetCount() != values.size() || values.empty()) return false;
  auto logOf = [](double w) { return w > 0 ? std::log10(w) : 1e-9; };
  std::vector<std::pair<double, double>> pairs;
  for (uint32_t k = 0; k < grid.GetCount(); ++k) pairs.emplace_back(logOf(grid[k]), values[k]);
  std::sort(pairs.begin(), pairs.end());
  auto at = [&](double lx) {
    if (lx <= pairs.front().first) return pairs.front().second;
    if (lx >= pairs.back().first) return pairs.back().second;
    if (pairs.size() < 3) {
      const auto hi = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(lx, -HUGE_VAL));
      const auto lo = hi - 1;
      const double t = (lx - lo->first) / (hi->first - lo->first);
      return lo->second + t * (hi->second - lo->second);
    }
    std::vector<double> xs, ys;
    for (const auto& p : pairs) {
      xs.push_back(p.first);
      ys.push_back(p.second);
    }
    CNumInterpTable table(static_cast<uint32_t>(xs.size()), xs.data(), ys.data(), CNumInterpTable::kAkima);
    const double value = table.Evaluate(lx);
    // Clamped between the bracketing values.
    const auto hi = std::lower_bound(xs.begin(), xs.end(), lx);
    const size_t j = static_cast<size_t>(hi - xs.begin());
    const double a = ys[j - 1], b = ys[j];
    return std::clamp(value, std::min(a, b), std::max(a, b));
  };
  for (size_t k = 1; k < n; ++k) out.push_back(at(logOf(atMidpoints ? (F[k - 1] + F[k]) / 2 : F[k])));
  if (incremental) {
    std::vector<double> diffs = out;
    for (size_t k = 1; k < out.size(); ++k) diffs[k] = out[k] - out[k - 1];
    out = std::move(diffs);
  }
  return true;
}

bool CBJHBaseReportType::GetDisplayColumnData(int kind, unsigned d, std::vector<double>& out) const {
  if (!GetColumnData(kind, d, out)) return false;
  if (kind == kBJHColAverageWidth || kind == kBJHColWidthRange) {
    const CUnits& units = PoreSizeFmt().units;
    for (double& v : out) v = units.ToDisplay(v);
  } else if (kind == kBJHColVolDeriv || kind == kBJHColAreaDeriv) {
    // Per Å of width becomes per display unit of the chosen pore dimension.
    const CUnits perDimension = UT_SmallLength_Inv().Combine(UT_BJHPoreDim_Inv());
    for (double& v : out) v = perDimension.ToDisplay(v);
  }
  return true;
}

bool CBJHBaseReportType::MakeTabularColumns() {
  if (GetResult(0).GetReportedGroupCount() < 2) {
    AddMessage(FormatTextWith(CStr(u"1028-  INTERNAL: Cannot make %s tabular report columns: less than 2 report intervals."),
                              GetMethodName().ToWide()));
    return false;
  }
  for (int i = 0; i < 6; ++i) {
    std::vector<double>& buffer = columnBuffers_[static_cast<size_t>(i)];
    const int kind = columns.GetColumn(i);
    if (kind == kBJHColNone) {
      buffer.clear();
      continue;
    }
    if (!GetDisplayColumnData(kind, 0, buffer)) {
      AddMessage(FormatTextWith(CStr(u"1029-  INTERNAL: one or more %s tabular columns failed."), GetMethodName().ToWide()));
      return false;
    }
  }
  return true;
}

bool CBJHBaseReportType::ExportDistribution(unsigned d, SBJHDistribution& out) const {
  out = SBJHDistribution();
  if (d >= kMaxDataSets) return false;
  out.name = CStr(u"incremental distribution");
  std::vector<double> bounds, volumes;
  if (!GetColumnData(kBJHColWidthRange, d, bounds, CBJHBaseReportType::DataIntervals) ||
      !GetColumnData(kBJHColIncVolume, d, volumes, CBJHBaseReportType::DataIntervals) || bounds.size() != volumes.size() + 1) {
    // A failed data set is one point that is not a number; why it failed
    // goes to the log.
    out.x.push_back(std::nan(""));
    out.y.push_back(std::nan(""));
    if (d < ErrorTexts.size() && !ErrorTexts[d].IsEmpty()) LogWarning(ErrorTexts[d], 2);
    return false;
  }
  // Each interval's volume at the boundary that follows it.
  out.x.assign(bounds.begin() + 1, bounds.end());
  out.y = volumes;
  return true;
}

void CBJHBaseReportType::GetResultValues(SReportResults& results, uint16_t dataSetIndex) {
  if (dataSetIndex >= kMaxDataSets) return;
  SBJHDistribution dist;
  ExportDistribution(dataSetIndex, dist);
  results.description = dist.name;
  results.x = std::move(dist.x);
  results.y = std::move(dist.y);
}

bool CBJHBaseReportType::GetPlotCurve(uint16_t q, unsigned d, std::vector<double>& x, std::vector<double>& y) const {
  if (q < 2 || q > 7) q = CBJHPlotData::CumulativeVolume;
  static const int kinds[] = {kBJHColCumVolume, kBJHColVolDeriv, kBJHColVolLogDeriv,
                              kBJHColCumArea,   kBJHColAreaDeriv, kBJHColAreaLogDeriv};
  // Cumulative curves pair each value with the boundary that ends its
  // interval; the others are drawn at the average widths.
  const bool cumulative = q == CBJHPlotData::CumulativeVolume || q == CBJHPlotData::CumulativeArea;
  if (!GetColumnData(cumulative ? kBJHColWidthRange : kBJHColAverageWidth, d, x, CBJHBaseReportType::DataIntervals) ||
      !GetColumnData(kinds[q - 2], d, y, CBJHBaseReportType::DataIntervals))
    return false;
  if (cumulative && !x.empty()) x.erase(x.begin());
  return x.size() == y.size();
}

// ---- checks ----------------------------------------------------------------

std::vector<CBJHBaseReportType::SCheck> CBJHBaseReportType::EvaluateChecks() const {
  std::vector<SCheck> out;
  CheckPressureCoverage(&out);
  CheckMinimumWidth(&out);
  CheckCarbonCurve(&out);
  return out;
}

bool CBJHBaseReportType::CheckPressureCoverage(std::vector<SCheck>* table) const {
  // The branch must reach close to saturation, and an adsorption branch
  // must not hold points where the desorption branch's forced closure
  // (0.40-0.45) puts an artificial peak.
  if (lastPoints_.empty()) return false;
  const CStr passed(static_cast<unsigned>(IDS_CHECK_PASSED));
  std::vector<SCheck> rows;
  const double top = IsAdsorption() ? lastPoints_.back() : lastPoints_.front();
  if (top < 0.95)
    rows.push_back({IDS_CHECK_COVERAGE,
                    FormatTextWith(CStr(static_cast<unsigned>(IDS_COVERAGE_LOW)), GetMethodName().ToWide()),
                    CStr(static_cast<unsigned>(IDS_COVERAGE_LOW_NOTE)), true});
  else
    rows.push_back({IDS_CHECK_COVERAGE, passed, CStr(), false});
  if (IsAdsorption()) {
    const bool closure =
        std::any_of(lastPoints_.begin(), lastPoints_.end(), [](double x) { return x >= 0.40 && x <= 0.45; });
    if (closure)
      rows.push_back({IDS_CHECK_CLOSURE, CStr(static_cast<unsigned>(IDS_CLOSURE_POINTS)),
                      CStr(static_cast<unsigned>(IDS_CLOSURE_NOTE)), true});
    else
      rows.push_back({IDS_CHECK_CLOSURE, passed, CStr(), false});
  }
  const bool problem = std::any_of(rows.begin(), rows.end(), [](const SCheck& r) { return r.problem; });
  if (table) table->insert(table->end(), rows.begin(), rows.end());
  return problem;
}

bool CBJHBaseReportType::CheckMinimumWidth(std::vector<SCheck>* table) const {
  const bool problem = MinPoreWidth < 17;
  if (!table) return problem;
  if (problem)
    table->push_back({IDS_CHECK_MIN_WIDTH, CStr(static_cast<unsigned>(IDS_MIN_WIDTH_LOW)),
                      CStr(static_cast<unsigned>(IDS_MIN_WIDTH_NOTE)), true});
  else
    table->push_back({IDS_CHECK_MIN_WIDTH, CStr(static_cast<unsigned>(IDS_CHECK_PASSED)), CStr(), false});
  // The item names the pore dimension the user chose (radius, diameter or
  // width).
  auto dimension = UnitSelection_BJHPoreDim();
  const int32_t choice = dimension ? dimension->GetCurrent() : 0;
  const unsigned name = choice == 29 ? 10107u : choice == 31 ? 10009u : 10011u;
  table->back().labelText = FormatTextWith(CStr(static_cast<unsigned>(IDS_CHECK_MIN_WIDTH)), CStr(name).ToWide());
  return problem;
}

bool CBJHBaseReportType::CheckCarbonCurve(std::vector<SCheck>* table) const {
  const bool problem = ThicknessType == CThicknessFunction::Carbon;
  if (!table) return problem;
  if (problem)
    table->push_back({IDS_CHECK_CARBON, CStr(static_cast<unsigned>(IDS_CARBON_USED)),
                      CStr(static_cast<unsigned>(IDS_CARBON_NOTE)), true});
  else
    table->push_back({IDS_CHECK_CARBON, CStr(static_cast<unsigned>(IDS_CHECK_PASSED)), CStr(), false});
  return problem;
}

bool CBJHBaseReportType::RunChecks(const GADList& data) {
  DoPlotReport(data, GetDataSetCount(data));
  return CheckPressureCoverage(nullptr) || CheckMinimumWidth(nullptr) || CheckCarbonCurve(nullptr);
}


// ---- reflection ------------------------------------------------------------

namespace NBJHMeta {

using namespace NReportMeta;

const std::vector<L>& ReportLabels() {
  static const std::vector<L> l = {Id(3567),          Paren(3525, 3581, 3584), Paren(8777, 3581), Paren(8778, 3581),
                                   Paren(3585, 3581, 3584), Paren(8779, 3581), Paren(8780, 3581), Id(3578)};
  return l;
}
const std::vector<L>& PlotLabels() {
  static const std::vector<L> l = {Paren(3525, 3581, 3584), Paren(8777, 3581), Paren(8778, 3581),
                                   Paren(3585, 3581, 3584), Paren(8779, 3581), Paren(8780, 3581)};
  return l;
}
const std::vector<L>& PlotDataLabels() {
  static const std::vector<L> l = {Id(3590),          Id(3434),          Paren(3525, 3581, 3584),
                                   Paren(8777, 3581), Paren(8778, 3581), Paren(3585, 3581, 3584),
                                   Paren(8779, 3581), Paren(8780, 3581), Id(3598)};
  return l;
}
const std::vector<L>& ColumnLabels() {
  static const std::vector<L> l = {Id(3590),          Paren(3644, 3581, 3591), Paren(3525, 3581, 3532),
                                   Paren(3525, 3581, 3584), Paren(8777, 3581), Paren(8778, 3581),
                                   Paren(3585, 3581, 3532), Paren(3585, 3581, 3584), Paren(8779, 3581),
                                   Paren(8780, 3581), Paren(3514, 3543),       Paren(3644, 3536)};
  return l;
}
const std::vector<L>& ThicknessLabels() {
  static const std::vector<L> l = {Id(8770), Id(8771), Id(8772), Id(8773), Id(3615), Id(8774)};
  return l;
}
const std::vector<L>& TabularLabels() {
  static const std::vector<L> l = {Id(3466), Id(3438)};
  return l;
}
const std::vector<L>& CorrectionLabels() {
  static const std::vector<L> l = {Id(3586), Id(8774), Id(8775)};
  return l;
}
const std::vector<L>& OrderLabels() {
  static const std::vector<L> l = {NMeta::ParenLabel(L(uint16_t{3525}), NMeta::ParenLabel(L(uint16_t{3584}), L(uint16_t{3587}))),
                                   NMeta::ParenLabel(L(uint16_t{3525}), NMeta::ParenLabel(L(uint16_t{3584}), L(uint16_t{3588})))};
  return l;
}
const std::vector<L>& XAxisLabels() {
  static const std::vector<L> l = {Id(3593), Id(3594), NMeta::CommaLabel(Id(3593), Id(3544)),
                                   NMeta::CommaLabel(Id(3594), Id(3544)), Id(3595)};
  return l;
}
const std::vector<L>& PositionLabels() {
  static const std::vector<L> l = {L(u"1"), L(u"2"), L(u"3"), L(u"4"), L(u"5"), L(u"6")};
  return l;
}

// A member computed from the report object.
NMeta::SMemberDesc Computed(const L& label,
                            std::function<void(const CBJHBaseReportType&, const NMeta::LabelFunc&, NMeta::STypeValue&)> add) {
  NMeta::SMemberDesc d;
  d.label = label.func;
  d.offset = 0;
  d.accessor = [add](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) {
      NMeta::detail::AddAbsent(ref, target);
      return target;
    }
    add(*static_cast<const CBJHBaseReportType*>(ref.address), ref.label, target);
    return target;
  };
  return d;
}

// One of the six thickness curves, described by its own registration.
template <class E>
NMeta::SMemberDesc CurveMember(unsigned short label, int index) {
  return Computed(Id(label), [index](const CBJHBaseReportType& r, const NMeta::LabelFunc& l, NMeta::STypeValue& t) {
    const Equation& e = *r.curves[static_cast<size_t>(index)];
    if (const E* typed = dynamic_cast<const E*>(&e)) t.AddMember(NMeta::Walk(*typed, NMeta::SMemberLabel(l)));
  });
}

// A concrete type: one record under the type's own label holding the
// family's members.
template <class D>
void RegisterConcreteBJH(unsigned short classLabel) {
  NMeta::SMemberDesc base;
  base.accessor = [classLabel](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) return target;
    const CBJHBaseReportType* family = static_cast<const D*>(ref.address);
    NMeta::SMeta record(CStr(), CStr(), L(classLabel).func);
    NMeta::FindMetaData(typeid(CBJHBaseReportType)).accessor(NMeta::SMemberRef{family, NMeta::DefaultLabel(), nullptr}, record);
    target.AddMember(std::move(record));
    return target;
  };
  base.label = NMeta::DefaultLabel();
  NMeta::Register<D>({base});
}

}  // namespace NBJHMeta

void CBJHBaseReportType::RegisterMeta() {
  using namespace NBJHMeta;
  using NReportMeta::Id;
  using NReportMeta::Paren;
  {
    using C = BJHColumnArray;
    NMeta::Register<C>({ArrayMember<C, uint16_t, 6>(Id(3589), &C::kinds, PositionLabels(),
                                                    [](const uint16_t& v) { return EnumText(ColumnLabels(), v); })});
  }
  {
    using C = CBJHPlotData;
    NMeta::Register<C>({
        PlotDataBase<C>(),
        EnumMember<C, uint16_t>(Paren(3596, 3571), &C::xAxis, XAxisLabels()),
        EnumMember<C, uint16_t>(Paren(3597, 3465), &C::yData, PlotDataLabels()),
        EnumMember<C, uint16_t>(Id(3465), &C::OverlayData, PlotDataLabels()),
    });
  }
  using C = CBJHBaseReportType;
  NMeta::Register<C>({
      EnumMember<C, uint16_t>(Id(8776), &C::ThicknessType, ThicknessLabels()),
      CurveMember<HalseyEquation>(8770, 0),
      CurveMember<HarkinsEquation>(8771, 1),
      CurveMember<CCarbonEquation>(8772, 2),
      CurveMember<BroekhoffDeBoerEquation>(8773, 3),
      CurveMember<UserDefinedEquation>(3615, 4),
      CurveMember<KrukJaroniecSayariEquation>(8774, 5),
      NMeta::MakeMemberMeta<C, double>(Paren(3644, 3581, 3549), &C::MinPoreWidth),
      NMeta::MakeMemberMeta<C, double>(Paren(3644, 3581, 3550), &C::MaxPoreWidth),
      NMeta::MakeMemberMeta<C, double>(NMeta::ParenLabel(L(uint16_t{3583}), L(uint16_t{3581})), &C::kelvinFraction),
      ArrayMember<C, uint16_t, kBJHReportCount>(Id(3564), &C::reportFlags, ReportLabels()),
      EnumMember<C, uint16_t>(Id(3567), &C::TabularMode, TabularLabels()),
      NMeta::MakeMemberMeta<C, uint16_t>(Id(3555), &C::DerivativeAtBoundaries),
      EnumMember<C, int32_t>(Id(3592), &C::correction, CorrectionLabels()),
      EnumMember<C, uint16_t>(Id(3584), &C::CumulativeOrder, OrderLabels()),
      Computed(NMeta::ParenLabel(L(uint16_t{3466}), L(uint16_t{3581})),
               [](const C& r, const NMeta::LabelFunc& label, NMeta::STypeValue& t) {
                 NMeta::SMeta record(CStr(), CStr(), label);
                 for (size_t i = 0; i < r.FixedPores.widths.size(); ++i) {
                   CFixedPoreData row;
                   row.poreSize = r.FixedPores.widths[i];
                   const int n = static_cast<int>(i) + 1;
                   record.AddMember(NMeta::Walk(row, NMeta::SMemberLabel([n] { return FormatTextWith(CStr(u"%d"), n); })));
                 }
                 t.AddMember(std::move(record));
               }),
      NMeta::MakeMemberMeta<C, AdsParameters>(Id(3468), &C::adsorbateParameters),
      NMeta::MakeMemberMeta<C, BJHColumnArray>(Id(3589), &C::columns),
      ArrayMember<C, CBJHPlotData, kPlotCount>(Id(3559), &C::Plots, PlotLabels()),
      PressureRangeMember<C>(),
  });
  RegisterConcreteBJH<CBJHAdReportType>(3406);
  RegisterConcreteBJH<CBJHDesReportType>(3407);
  RegisterConcreteBJH<CDHAdReportType>(3420);
  RegisterConcreteBJH<CDHDesReportType>(3421);
}

namespace {
[[maybe_unused]] const bool g_bjhMeta = (CBJHBaseReportType::RegisterMeta(), true);
}  // namespace

// ---- converters ------------------------------------------------------------

#define ZAD_BJH_CONVERTER(NAME) \
  COldReportConverter* NAME::CreateOldSettingsConverter() { return new COldBJHReportConverter(this); }
ZAD_BJH_CONVERTER(CBJHAdReportType)
ZAD_BJH_CONVERTER(CBJHDesReportType)
#undef ZAD_BJH_CONVERTER
COldReportConverter* CDHAdReportType::CreateOldSettingsConverter() { return nullptr; }
COldReportConverter* CDHDesReportType::CreateOldSettingsConverter() { return nullptr; }

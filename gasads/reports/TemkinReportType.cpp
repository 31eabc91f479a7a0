#include "gasads/reports/TemkinReportType.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/ModelReportsMeta.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

const CFmtNum& LnPressureAbsFmt() {
  static const CFmtNum fmt(-99.9999, 99.9999, 0, SNumFormatSpec{9, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_GasLnPressure());
  return fmt;
}

const CFmtNum& HeatOfAdsorptionFmt() {
  static const CFmtNum fmt(0.0001, 9999.9999, 1, SNumFormatSpec{9, 4, 0}, SNumFormatSpec{0, 4, 0}, CUnits());
  return fmt;
}

namespace {

[[maybe_unused]] const bool g_modelReportsMeta = (RegisterModelReportsMeta(), true);

CStr Text(unsigned id) { return CStr(id); }
CStr WithLabel(unsigned id, const CUnits& units) { return FormatTextWith(CStr(id), units.GetLabel().ToWide()); }

double VolumeToDisplay(double v) { return DVolumeAds().GetUnits().ToDisplay(v); }

const CLinearModelReportType::SModelIds& TemkinIds() {
  using R = CTemkinReportType;
  static const CLinearModelReportType::SModelIds ids{
      R::kTypeId,        R::kListId,        R::kOptionsDialog,
      R::IDS_LIST_NAME, R::IDS_NAME,          R::IDS_NO_FIT,        R::IDS_TEMKIN_TITLE, R::IDS_ISOTHERM_TITLE, R::IDS_MODEL_CURVE,
      R::IDS_AXIS_LN,   R::IDS_AXIS_QUANTITY, R::IDS_AXIS_QUANTITY, 3,                    2,
      true};
  return ids;
}

}  // namespace

CTemkinReportType::CTemkinReportType(const CFileSpec& file, EHrxState state)
    : CLinearModelReportType(TemkinIds(), file, state) {
  Reset();
  Register();
}

CTemkinReportType::CTemkinReportType(CCoordSubset* owner) : CLinearModelReportType(TemkinIds(), owner) { Reset(); }

CTemkinReportType::~CTemkinReportType() = default;

CReportTypeBase* CTemkinReportType::Clone(CCoordSubset* owner) const { return new CTemkinReportType(owner); }

void CTemkinReportType::Reset() {
  useCapacity = 0;
  capacity = 1.0;
  useHeat = 0;
  heat = 1.0;
  ResetOutputs();
}

const CUnits& CTemkinReportType::LineXUnits() const { return LnPressureAbsFmt().units; }
const CUnits& CTemkinReportType::LineYUnits() const { return DVolumeAds().GetUnits(); }

// ---- record ----------------------------------------------------------------

bool CTemkinReportType::ReadModelSettings(std::istream& is) {
  ReadLE(is, useCapacity);
  ReadLE(is, capacity);
  if (is) {
    ReadLE(is, useHeat);
    ReadLE(is, heat);
  }
  return static_cast<bool>(is);
}

bool CTemkinReportType::StoredSettingsInRange() const {
  const CFmtNum& xf = LnPressureAbsFmt();
  const CFmtNum& yf = DVolumeAds().GetFmt();
  const CQdPoint& lo = temkinSettings.GetCorner(kPlotMinCorner);
  const CQdPoint& hi = temkinSettings.GetCorner(kPlotMaxCorner);
  return DMonolayerCapacity(capacity).IsInRange() && HeatOfAdsorptionFmt().IsInRange(heat) && xf.IsInRange(lo.x) &&
         xf.IsInRange(hi.x) && yf.IsInRange(lo.y) && yf.IsInRange(hi.y);
}

void CTemkinReportType::WriteModelSettings(std::ostream& os) {
  WriteLE(os, useCapacity);
  WriteLE(os, capacity);
  WriteLE(os, useHeat);
  WriteLE(os, heat);
}

// ---- the calculation -------------------------------------------------------

bool CTemkinReportType::FitLine(const GAD& data) { return Fit(data.analysisTemperature); }

bool CTemkinReportType::Fit(double t) {
  // Results belong to this fit alone, never to the data set before.
  fit_ = CPointTableFit();
  energy_ = energyError_ = constant_ = constantError_ = 0;
  // A negative pressure is no reading a line can be drawn through: the
  // data set fails (the caller says why).
  for (const CQdPoint& p : points_)
    if (!(p.x >= 0)) return false;
  // ln 0 does not exist: points at zero pressure are left out instead of
  // entering the line as -infinity and turning every number into NaN.
  const size_t before = points_.size();
  std::erase_if(points_, [](const CQdPoint& p) { return p.x == 0; });
  for (const CQdPoint& p : points_) linePoints_.emplace_back(std::log(p.x), p.y);
  // Too few points left: the failure is the one message.
  if (linePoints_.size() < 2) return false;
  if (points_.size() != before) {
    AddMessageId(IDS_ZERO_LEFT_OUT);
    ShowMessagesPage();
  }
  fit_.FitPoints(linePoints_);
  if (!fit_.IsValid()) {
    AddMessageId(IDS_INVALID_FIT);
    return true;
  }
  const double s = VolumeToDisplay(fit_.slope), e = VolumeToDisplay(fit_.slopeError);
  const double i = VolumeToDisplay(fit_.intercept), f = VolumeToDisplay(fit_.interceptError);
  const double rt = t * kGasConstant;
  energy_ = rt / s;
  energyError_ = rt * e / (s * s);
  if (useCapacity) {
    const double vm = DMonolayerCapacity().GetUnits().ToDisplay(capacity);
    energy_ *= vm;
    energyError_ *= vm;
  }
  if (useHeat) {
    energy_ /= heat;
    energyError_ /= heat;
  }
  // V = s ln(K P): K is a reciprocal pressure, found per stored pressure
  // unit and shown per the one displayed. Its error comes from those of
  // the slope and the intercept and from their covariance (-mean(ln P)
  // times the slope's variance), without which it would depend on the
  // pressure unit the line was drawn in.
  const double k = std::exp(i / s);
  double meanX = 0;
  for (const CQdPoint& p : linePoints_) meanX += p.x;
  meanX /= static_cast<double>(linePoints_.size());
  const double variance = (f / s) * (f / s) + (i * e / (s * s)) * (i * e / (s * s)) + 2 * i * meanX * e * e / (s * s * s);
  const CUnits& perPressure = UT_GasPressureInv();
  constant_ = perPressure.ToDisplay(k);
  constantError_ = perPressure.ToDisplay(k * std::sqrt(std::max(variance, 0.0)));
  for (const CQdPoint& p : points_) modelPoints_.emplace_back(p.x, fit_.slope * std::log(p.x) + fit_.intercept);
  return true;
}

// ---- checks ----------------------------------------------------------------

// A value that is not a number (no valid fit) fails, as it is no result.
bool CTemkinReportType::CheckBindingConstant(CReportOptionsTable* table) const {
  return Verdict(table, IDS_K, !(constant_ >= 1), IDS_K_LOW, IDS_K_LOW_NOTE);
}

bool CTemkinReportType::CheckEnergy(CReportOptionsTable* table) const {
  return Verdict(table, IDS_E_CAPACITY, !(energy_ >= 0), IDS_E_NEGATIVE, IDS_E_NEGATIVE_NOTE);
}

bool CTemkinReportType::CheckResults(CReportOptionsTable* table) const {
  const bool k = CheckBindingConstant(table);
  const bool e = CheckEnergy(table);
  return k || e;
}

// ---- pages -----------------------------------------------------------------

CStr CTemkinReportType::OverlayTitle(const GAD& gad, bool failed) const {
  CStr title = gad.GetDescription();
  if (failed) title = Text(IDS_FAILED_PREFIX) + title;
  return title;
}

CReportDataItemBase* CTemkinReportType::BuildTabularPage(CReportPageData& page, CReportDataItemBase* last) {
  CReportOptionsTable params(&page, CFormattedText(Text(IDS_RESULTS_TABLE)), 75, 775);
  const CStr heatUnit = Text(IDS_HEAT_UNIT);
  if (useCapacity && useHeat) {
    AddReportValueRow(params, Text(IDS_CAPACITY), DMonolayerCapacity(capacity), nullptr);
    params.AddNumberTextRow(Text(IDS_HEAT), 4, heat, heatUnit.Std().c_str());
    params.AddNumberWithErrorRow(IDS_E_BOTH, 4, energy_, energyError_, u"");
  } else if (useCapacity) {
    AddReportValueRow(params, Text(IDS_CAPACITY), DMonolayerCapacity(capacity), nullptr);
    params.AddNumberWithErrorRow(IDS_E_CAPACITY, 4, energy_, energyError_, heatUnit.Std().c_str());
  } else if (useHeat) {
    params.AddNumberTextRow(Text(IDS_HEAT), 4, heat, heatUnit.Std().c_str());
    params.AddNumberWithErrorRow(IDS_E_HEAT, 6, energy_, energyError_,
                                 UT_GasAmountAdsorbedInv().GetLabel().Std().c_str());
  } else {
    params.AddNumberWithErrorRow(IDS_E, 6, energy_, energyError_,
                                 WithLabel(IDS_E_UNIT, DVolumeAds().GetUnits()).Std().c_str());
  }
  params.AddNumberWithErrorRow(IDS_K, 4, constant_, constantError_, UT_GasPressureInv().GetLabel().Std().c_str());
  params.AddNumberRow(IDS_CORRELATION, 6, fit_.correlation, u"");
  CReportDataItemBase* item = params.GetItem(last);

  CReportStdTable table(&page, CFormattedText(CStr()), 3, 75, 775);
  table.SetColumnTitle(0, CFormattedText(UnitColumnTitle(CStr(static_cast<unsigned>(IDS_COL_PRESSURE)))));
  table.SetColumnTitle(1, CFormattedText(UnitColumnTitle(CStr(static_cast<unsigned>(IDS_COL_QUANTITY)))));
  table.SetColumnTitle(2, CFormattedText(WithLabel(IDS_COL_LN, UT_GasPressureSym())));
  table.SetColumnFormat(0, DPressureAbs().GetFmt());
  table.SetColumnFormat(1, DVolumeAds().GetFmt());
  table.SetColumnFormat(2, LnPressureAbsFmt());
  const int widths[] = {100, 80, 100};
  for (uint16_t c = 0; c < 3; ++c) {
    table.RightAlignColumn(c);
    table.SetColumnWidth(c, widths[c]);
  }
  for (size_t i = 0; i < points_.size(); ++i) {
    table.AddColumnNumber(0, points_[i].x);
    table.AddColumnNumber(1, points_[i].y);
    table.AddColumnNumber(2, i < linePoints_.size() ? linePoints_[i].x : 0);
  }
  return table.GetItem(item);
}

void CTemkinReportType::AddModelSettingRows(CReportOptionsTable& table) {
  table.AddBoolRow(IDS_OPT_USE_CAPACITY, useCapacity != 0);
  if (useCapacity) AddReportValueRow(table, Text(IDS_OPT_CAPACITY), DMonolayerCapacity(capacity), nullptr);
  table.AddBoolRow(IDS_OPT_USE_HEAT, useHeat != 0);
  if (useHeat) table.AddNumberTextRow(Text(IDS_OPT_HEAT), 4, heat, Text(IDS_HEAT_UNIT).Std().c_str());
}

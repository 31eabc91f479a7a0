#include "gasads/reports/FreundlichReportType.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsQuantities.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

const CFmtNum& LogPressureAbsFmt() {
  static const CFmtNum fmt(-99.9999, 99.9999, 0, SNumFormatSpec{9, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_GasLogPressure());
  return fmt;
}

const CFmtNum& LogVolumeAdsFmt() {
  static const CFmtNum fmt(-99.9999, 99.9999, 0, SNumFormatSpec{9, 4, 0}, SNumFormatSpec{0, 4, 0},
                           UT_GasLogAmountAdsorbed());
  return fmt;
}

namespace {

CStr Text(unsigned id) { return CStr(id); }
CStr WithLabel(unsigned id, const CUnits& units) { return FormatTextWith(CStr(id), units.GetLabel().ToWide()); }

const CLinearModelReportType::SModelIds& FreundlichIds() {
  using R = CFreundlichReportType;
  static const CLinearModelReportType::SModelIds ids{
      R::kTypeId,        R::kListId,        R::kOptionsDialog,
      R::IDS_LIST_NAME,  R::IDS_NAME,       R::IDS_NO_FIT,     R::IDS_LOGLOG_TITLE, R::IDS_ISOTHERM_TITLE, R::IDS_MODEL_CURVE,
      R::IDS_AXIS_LOG_P, R::IDS_AXIS_LOG_V, R::IDS_COL_QUANTITY, 4,                     3,
      false};
  return ids;
}

}  // namespace

CFreundlichReportType::CFreundlichReportType(const CFileSpec& file, EHrxState state)
    : CLinearModelReportType(FreundlichIds(), file, state) {
  Reset();
  Register();
}

CFreundlichReportType::CFreundlichReportType(CCoordSubset* owner) : CLinearModelReportType(FreundlichIds(), owner) {
  Reset();
}

CFreundlichReportType::~CFreundlichReportType() = default;

CReportTypeBase* CFreundlichReportType::Clone(CCoordSubset* owner) const { return new CFreundlichReportType(owner); }

void CFreundlichReportType::ResetLinePlotSettings() {
  logLogSettings.SetDefaults();
  logLogSettings.Corner(kPlotMinCorner) = CQdPoint(-5, -4);
  logLogSettings.Corner(kPlotMaxCorner) = CQdPoint(3, 4);
}

void CFreundlichReportType::Reset() {
  relativeToMonolayer = 0;
  capacity = 1.0;
  ResetOutputs();
}

const CUnits& CFreundlichReportType::LineXUnits() const { return LogPressureAbsFmt().units; }
const CUnits& CFreundlichReportType::LineYUnits() const { return LogVolumeAdsFmt().units; }

// ---- record ----------------------------------------------------------------

bool CFreundlichReportType::ReadModelSettings(std::istream& is) {
  ReadLE(is, relativeToMonolayer);
  ReadLE(is, capacity);
  return static_cast<bool>(is);
}

bool CFreundlichReportType::StoredSettingsInRange() const {
  // The bounds hold per point: both coordinates of the minimum to -5..3,
  // both of the maximum to -4..4.
  const CQdPoint& lo = logLogSettings.GetCorner(kPlotMinCorner);
  const CQdPoint& hi = logLogSettings.GetCorner(kPlotMaxCorner);
  auto within = [](double v, double a, double b) { return v >= a && v <= b; };
  return DMonolayerCapacity(capacity).IsInRange() && within(lo.x, -5, 3) && within(lo.y, -5, 3) &&
         within(hi.x, -4, 4) && within(hi.y, -4, 4);
}

void CFreundlichReportType::WriteModelSettings(std::ostream& os) {
  WriteLE(os, relativeToMonolayer);
  WriteLE(os, capacity);
}

// ---- the calculation -------------------------------------------------------

bool CFreundlichReportType::FitLine(const GAD&) { return Fit(); }

bool CFreundlichReportType::Fit() {
  // n, K and their errors belong to this fit only: a failed fit must not
  // show the previous data set's values.
  fit_ = CPointTableFit();
  n_ = nError_ = std::numeric_limits<double>::quiet_NaN();
  k_ = kError_ = std::numeric_limits<double>::quiet_NaN();
  for (const CQdPoint& p : points_)
    if (p.x > 0 && p.y > 0) linePoints_.emplace_back(std::log10(p.x), std::log10(p.y));
  if (linePoints_.size() < 2) return false;
  fit_.FitPoints(linePoints_);
  if (!fit_.IsValid()) return true;
  n_ = 1 / fit_.slope;
  nError_ = fit_.slopeError / (fit_.slope * fit_.slope);
  const double aV = LogVolumeAdsFmt().units.ToDisplay(0);
  const double aP = LogPressureAbsFmt().units.ToDisplay(0);
  const double b = aV + fit_.intercept - aP * fit_.slope;
  k_ = std::pow(10.0, b);
  kError_ = k_ * std::numbers::ln10 * fit_.interceptError;
  if (relativeToMonolayer) {
    const double vm = DMonolayerCapacity().GetUnits().ToDisplay(capacity);
    k_ /= vm;
    kError_ /= vm;
  }
  for (const CQdPoint& p : points_) {
    const double g = p.x > 0 ? std::log10(p.x) : 1e-9;
    modelPoints_.emplace_back(p.x, std::pow(10.0, g * fit_.slope + fit_.intercept));
  }
  return true;
}

// ---- checks ----------------------------------------------------------------

// Without a fit n and K are not numbers, which fails both checks.
bool CFreundlichReportType::CheckN(CReportOptionsTable* table) const {
  return Verdict(table, IDS_N, !(n_ >= 1), IDS_N_LOW, IDS_N_LOW_NOTE);
}

bool CFreundlichReportType::CheckK(CReportOptionsTable* table) const {
  return Verdict(table, IDS_K, !(k_ >= 0), IDS_K_NEGATIVE, IDS_K_NEGATIVE_NOTE);
}

bool CFreundlichReportType::CheckResults(CReportOptionsTable* table) const {
  const bool n = CheckN(table);
  const bool k = CheckK(table);
  return n || k;
}

// ---- pages -----------------------------------------------------------------

CStr CFreundlichReportType::OverlayTitle(const GAD& gad, bool failed) const {
  CStr name = gad.GetSampleFileSpec().GetStem();
  if (failed) name = Text(IDS_FAILED_PREFIX) + name;
  return FormatTextWith(Text(IDS_LEGEND), name.ToWide(), gad.mnemonic.ToWide());
}

CReportDataItemBase* CFreundlichReportType::BuildTabularPage(CReportPageData& page, CReportDataItemBase* last) {
  CReportOptionsTable params(&page, CFormattedText(Text(IDS_RESULTS_TABLE)), 75, 775);
  if (relativeToMonolayer) {
    AddReportValueRow(params, Text(IDS_CAPACITY), DMonolayerCapacity(capacity), nullptr);
    params.AddNumberWithErrorRow(IDS_K_RELATIVE, 4, k_, kError_, u"");
  } else {
    params.AddNumberWithErrorRow(IDS_K, 4, k_, kError_, DVolumeAds().GetUnits().GetLabel().Std().c_str());
  }
  params.AddNumberWithErrorRow(IDS_N, 4, n_, nError_, u"");
  params.AddNumberRow(IDS_CORRELATION, 6, fit_.correlation, u"");
  CReportDataItemBase* item = params.GetItem(last);

  CReportStdTable table(&page, CFormattedText(CStr()), 4, 75, 775);
  table.SetColumnTitle(0, CFormattedText(UnitColumnTitle(CStr(static_cast<unsigned>(IDS_COL_PRESSURE)))));
  table.SetColumnTitle(1, CFormattedText(UnitColumnTitle(CStr(static_cast<unsigned>(IDS_COL_QUANTITY)))));
  table.SetColumnTitle(2, CFormattedText(WithLabel(IDS_COL_LOG_P, UT_GasPressureSym())));
  table.SetColumnTitle(3, CFormattedText(Text(IDS_COL_LOG_V)));
  table.SetColumnFormat(0, DPressureAbs().GetFmt());
  table.SetColumnFormat(1, DVolumeAds().GetFmt());
  table.SetColumnFormat(2, LogPressureAbsFmt());
  table.SetColumnFormat(3, LogVolumeAdsFmt());
  const int widths[] = {100, 80, 100, 80};
  for (uint16_t c = 0; c < 4; ++c) {
    table.RightAlignColumn(c);
    table.SetColumnWidth(c, widths[c]);
  }
  // A point without a logarithm (P or V not positive) shows a dash there.
  for (const CQdPoint& p : points_) {
    table.AddColumnNumber(0, p.x);
    table.AddColumnNumber(1, p.y);
    if (p.x > 0) table.AddColumnNumber(2, std::log10(p.x));
    else table.AddColumnText(2, CStr(u"-"));
    if (p.y > 0) table.AddColumnNumber(3, std::log10(p.y));
    else table.AddColumnText(3, CStr(u"-"));
  }
  return table.GetItem(item);
}

void CFreundlichReportType::AddModelSettingRows(CReportOptionsTable& table) {
  table.AddBoolRow(IDS_OPT_RELATIVE, relativeToMonolayer != 0);
  if (relativeToMonolayer) AddReportValueRow(table, Text(IDS_OPT_CAPACITY), DMonolayerCapacity(capacity), nullptr);
}

#include "gasads/FreundlichReportType.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <numbers>
#include <ostream>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsQuantities.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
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

GAD* DataSetAt(const GADList& data, size_t i) { return i < data.size() ? dynamic_cast<GAD*>(data[i].get()) : nullptr; }
CStr Text(unsigned id) { return CStr(id); }
CStr WithLabel(unsigned id, const CUnits& units) { return FormatTextWith(CStr(id), units.GetLabel().ToWide()); }

}  // namespace

CFreundlichReportType::CFreundlichReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  Init();
  Register();
}

CFreundlichReportType::CFreundlichReportType(CCoordSubset* owner) : CReportType(owner) { Init(); }

CFreundlichReportType::~CFreundlichReportType() = default;

void CFreundlichReportType::Init() {
  Reset();
  failedAny_ = 0;
  failed_.fill(0);
}

CReportTypeBase* CFreundlichReportType::Clone(CCoordSubset* owner) const { return new CFreundlichReportType(owner); }

void CFreundlichReportType::SetLogLogDefaults() {
  logLogSettings.SetDefaults();
  logLogSettings.Corner(kPlotMinCorner) = CQdPoint(-5, -4);
  logLogSettings.Corner(kPlotMaxCorner) = CQdPoint(3, 4);
}

void CFreundlichReportType::Reset() {
  relativeToMonolayer = 0;
  capacity = 1.0;
  tabular = 1;
  logLogPlot = 1;
  isothermPlot = 0;
  options = {1, 0, 0};
  SetLogLogDefaults();
  isothermSettings.SetDefaults();
  GetPressureRange().Set(0, 1000.0, 0);
}

// ---- record ----------------------------------------------------------------

bool CFreundlichReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  uint8_t m = 3;
  if (v < 4) {
    if (!ReadLegacyReportTitles(is) || !ReadLE(is, m)) return false;
  }
  bool failed = false;
  ReadLE(is, relativeToMonolayer);
  ReadLE(is, capacity);
  const bool goodAfterCapacity = static_cast<bool>(is);
  ReadLE(is, tabular);
  ReadLE(is, logLogPlot);
  if (!is || !goodAfterCapacity) failed = true;
  if (!failed) {
    SStreamRef ref(&is);
    ::Serialize(ref, static_cast<CDataContainer&>(logLogSettings));
    if (!ref.IsGood()) failed = true;
  }
  if (!failed) {
    // The bounds hold per point: both coordinates of the minimum to -5..3,
    // both of the maximum to -4..4.
    const CQdPoint& lo = logLogSettings.GetCorner(kPlotMinCorner);
    const CQdPoint& hi = logLogSettings.GetCorner(kPlotMaxCorner);
    auto within = [](double v, double a, double b) { return v >= a && v <= b; };
    const bool ok = DMonolayerCapacity(capacity).IsInRange() && within(lo.x, -5, 3) && within(lo.y, -5, 3) &&
                    within(hi.x, -4, 4) && within(hi.y, -4, 4);
    if (!ok) Reset();
  }
  isothermPlot = 0;
  if (m >= 2) {
    ReadLE(is, isothermPlot);
    if (!is) failed = true;
    if (!failed) {
      SStreamRef ref(&is);
      ::Serialize(ref, static_cast<CDataContainer&>(isothermSettings));
      if (!ref.IsGood()) failed = true;
    }
  }
  if (m >= 3) {
    for (uint16_t& o : options) ReadLE(is, o);
    if (!is) failed = true;
  } else {
    options = {1, 0, 0};
  }
  if (failed) return false;
  if (v <= 2) {
    double lower = 0, upper = 0;
    if (!ReadLE(is, lower) || !ReadLE(is, upper)) return false;
    GetPressureRange().Set(lower, upper, 0);
  } else {
    SStreamRef ref(&is);
    ::Serialize(ref, static_cast<CDataContainer&>(GetPressureRange()));
    if (!ref.IsGood()) return false;
  }
  return static_cast<bool>(is);
}

bool CFreundlichReportType::Write(std::ostream& os) {
  WriteLE(os, relativeToMonolayer);
  WriteLE(os, capacity);
  WriteLE(os, tabular);
  WriteLE(os, logLogPlot);
  SStreamRef ref(&os);
  ::Serialize(ref, static_cast<CDataContainer&>(logLogSettings));
  WriteLE(os, isothermPlot);
  ::Serialize(ref, static_cast<CDataContainer&>(isothermSettings));
  for (uint16_t o : options) WriteLE(os, o);
  ::Serialize(ref, static_cast<CDataContainer&>(GetPressureRange()));
  return ref.IsGood() && os.good();
}

// ---- the calculation -------------------------------------------------------

void CFreundlichReportType::Compute(const GAD& data) {
  points_.clear();
  logPoints_.clear();
  fitted_.clear();
  data.GetReportPoints(points_, 3, *this);
  if (!Fit()) AddMessageId(IDS_NO_FIT);
}

bool CFreundlichReportType::Fit() {
  // n, K and their errors belong to this fit only: a failed fit must not
  // show the previous data set's values.
  fit_ = CPointTableFit();
  n_ = nError_ = std::numeric_limits<double>::quiet_NaN();
  k_ = kError_ = std::numeric_limits<double>::quiet_NaN();
  for (const CQdPoint& p : points_)
    if (p.x > 0 && p.y > 0) logPoints_.emplace_back(std::log10(p.x), std::log10(p.y));
  if (logPoints_.size() < 2) return false;
  fit_.FitPoints(logPoints_);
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
    fitted_.emplace_back(p.x, std::pow(10.0, g * fit_.slope + fit_.intercept));
  }
  return true;
}

bool CFreundlichReportType::DoPlotReport(const GADList& data, uint16_t count) {
  if (count == 0 || count >= 65535 || data.empty()) {
    AddNoDataError();
    return false;
  }
  failedAny_ = 0;
  failed_.fill(0);
  for (unsigned i = 0; i < count && i < data.size(); ++i) {
    GAD* gad = DataSetAt(data, i);
    CStr text;
    if (i == 0) {
      text = Text(IDS_SAMPLE_NOTE);
    } else {
      AddMessageId(IDS_OVERLAY_NOTE);
      text = Text(IDS_OVERLAY_LINE);
      if (gad) text += gad->GetSampleFileSpec().GetCompactPath(54);
    }
    AddMessage(text);
    if (gad) Compute(*gad);
    if (gad && points_.size() >= 2 && fit_.IsValid()) {
      AddMessageId(IDS_OVERLAY_COMPUTED);
      continue;
    }
    failedAny_ = 1;
    if (i == 0) return false;
    if (i < failed_.size()) failed_[i] = 1;
  }
  return true;
}

bool CFreundlichReportType::HasOutputSelected() const {
  return (logLogPlot && logLogSettings.GetFlag(kPlotAllDataSets)) ||
         (isothermPlot && isothermSettings.GetFlag(kPlotAllDataSets));
}

uint16_t CFreundlichReportType::GetSelectedOutputCount() {
  return static_cast<uint16_t>((tabular == 1) + (logLogPlot == 1) + (isothermPlot == 1) + (failedAny_ == 1));
}

// ---- checks ----------------------------------------------------------------

namespace {

bool Verdict(CReportOptionsTable* table, unsigned label, bool problem, unsigned verdict, unsigned note) {
  if (table) {
    if (problem) table->AddTwoLineRow(CStr(label), CStr(verdict), CStr(note));
    else
      table->AddTwoLineRow(CStr(label), CStr(static_cast<unsigned>(CFreundlichReportType::IDS_CHECK_PASSED)), CStr());
  }
  return problem;
}

}  // namespace

// Without a fit n and K are not numbers, which fails both checks.
bool CFreundlichReportType::CheckN(CReportOptionsTable* table) const {
  return Verdict(table, IDS_N, !(n_ >= 1), IDS_N_LOW, IDS_N_LOW_NOTE);
}

bool CFreundlichReportType::CheckK(CReportOptionsTable* table) const {
  return Verdict(table, IDS_K, !(k_ >= 0), IDS_K_NEGATIVE, IDS_K_NEGATIVE_NOTE);
}

bool CFreundlichReportType::RunChecks(const GADList& data) {
  if (GAD* gad = DataSetAt(data, 0)) Compute(*gad);
  if (CheckN(nullptr)) return true;
  return CheckK(nullptr);
}

CReportDataItemBase* CFreundlichReportType::AddValidationDetails(CReportPageData& page, const GADList& data,
                                                                 CReportDataItemBase* last) {
  CReportDataItemBase* notGenerated = RunPlotReport(data, page, last);
  if (notGenerated != last) return notGenerated;
  if (GAD* gad = DataSetAt(data, 0)) Compute(*gad);
  CReportOptionsTable table(&page, CFormattedText(GetDisplayName()), 75, 775);
  CheckN(&table);
  CheckK(&table);
  table.AddBlankRow();
  return table.GetItem(last);
}

// ---- pages -----------------------------------------------------------------

int CFreundlichReportType::PageKindOf(uint16_t k) const {
  std::vector<int> kinds;
  if (failedAny_) kinds.push_back(kMessagesKind);
  if (tabular) kinds.push_back(kResultsKind);
  if (logLogPlot) kinds.push_back(kLogLogKind);
  if (isothermPlot) kinds.push_back(kIsothermKind);
  return k < kinds.size() ? kinds[k] : kMessagesKind;
}

CStr CFreundlichReportType::GetPageTitle(uint16_t k) {
  static const unsigned ids[] = {IDS_MSG_PAGE, IDS_RESULTS_PAGE, IDS_GRAPH_PAGE, IDS_ISOTHERM_PAGE};
  return Text(IDS_LIST_NAME) + Text(ids[PageKindOf(k)]);
}

CReportDataItemBase* CFreundlichReportType::BuildPage(uint16_t k, CReportPageData& page, const GADList& data,
                                                      CReportDataItemBase* last) {
  last = AddValidationWarning(data, page, last);
  const int kind = PageKindOf(k);
  if (kind == kMessagesKind) return AddMessagesTable(page, last);
  GAD* sample = DataSetAt(data, 0);
  if (!sample) {
    AddNoDataError();
    return last;
  }
  Compute(*sample);
  if (kind == kResultsKind) return BuildTabularPage(page, last);
  const bool isotherm = kind == kIsothermKind;
  CReportDataItemBase* graph = BuildGraphPage(sample->GetDescription(), page, last, isotherm);
  if (HasOutputSelected()) {
    for (size_t i = 1; i < data.size() && i < kMaxDataSets; ++i) {
      GAD* gad = DataSetAt(data, i);
      if (!gad) continue;
      CStr name = gad->GetSampleFileSpec().GetStem();
      if (IsDataSetFailed(static_cast<unsigned>(i))) name = Text(IDS_FAILED_PREFIX) + name;
      Compute(*gad);
      if (CReportGraphCurve* c = AddFreundlichCurve(static_cast<unsigned>(i), isotherm))
        c->SetTitle(CFormattedText(FormatTextWith(Text(IDS_LEGEND), name.ToWide(), gad->mnemonic.ToWide())));
    }
  }
  return graph;
}

CReportDataItemBase* CFreundlichReportType::BuildTabularPage(CReportPageData& page, CReportDataItemBase* last) {
  CReportOptionsTable params(&page, CFormattedText(Text(IDS_RESULTS_TABLE)), 75, 775);
  if (relativeToMonolayer) {
    AddReportValueRow(params, Text(IDS_CAPACITY), DMonolayerCapacity(capacity), nullptr);
    params.AddNumberWithErrorRow(IDS_K_RELATIVE, 4, k_, kError_, u"");
  } else {
    params.AddNumberWithErrorRow(IDS_K, 4, k_, kError_, (CStr(u" ") + DVolumeAds().GetUnits().GetLabel()).Std().c_str());
  }
  params.AddNumberWithErrorRow(IDS_N, 4, n_, nError_, u"");
  params.AddNumberRow(IDS_CORRELATION, 6, fit_.correlation, u"");
  CReportDataItemBase* item = params.GetItem(last);

  CReportStdTable table(&page, CFormattedText(CStr()), 4, 75, 775);
  table.SetColumnTitle(0, CFormattedText(WithLabel(IDS_COL_PRESSURE, DPressureAbs().GetUnits())));
  table.SetColumnTitle(1, CFormattedText(WithLabel(IDS_COL_QUANTITY, DVolumeAds().GetUnits())));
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

CReportDataItemBase* CFreundlichReportType::BuildGraphPage(const CStr& description, CReportPageData& page,
                                                           CReportDataItemBase* last, bool isotherm) {
  graph_ = page.AddGraph(last, 75, 775);
  graph_->SetTitle(CFormattedText(Text(isotherm ? IDS_ISOTHERM_TITLE : IDS_LOGLOG_TITLE)));
  const CStr xTitle = isotherm ? WithLabel(IDS_AXIS_PRESSURE, UT_GasPressure()) : WithLabel(IDS_AXIS_LOG_P, UT_GasPressureSym());
  const CStr yTitle = WithLabel(isotherm ? IDS_COL_QUANTITY : IDS_AXIS_LOG_V, DVolumeAds().GetUnits());
  CReportGraphAxis* x = graph_->AddAxis(0, 1, xTitle);
  CReportGraphAxis* y = graph_->AddAxis(2, 2, yTitle);
  const CPlotData& s = isotherm ? isothermSettings : logLogSettings;
  if (x && y) {
    x->SetTitle(CFormattedText(xTitle));
    y->SetTitle(CFormattedText(yTitle));
    if (s.GetFlag(kPlotAutoX)) {
      x->SetScale(true, true, true, 0, 1);
      x->reversed = false;
    } else {
      double a = s.GetCorner(kPlotMinCorner).x, b = s.GetCorner(kPlotMaxCorner).x;
      x->reversed = a > b;
      if (a > b) std::swap(a, b);
      x->SetScale(true, false, false, a, b);
    }
    if (s.GetFlag(kPlotAutoY)) y->SetScale(true, true, true, 0, 1);
    else y->SetScale(true, false, false, s.GetCorner(kPlotMinCorner).y, s.GetCorner(kPlotMaxCorner).y);
    y->reversed = false;
  }
  graph_->SetViewFlag(1);
  if (CReportGraphCurve* c = AddFreundlichCurve(0, isotherm)) c->SetTitle(CFormattedText(description));
  return graph_;
}

CReportGraphCurve* CFreundlichReportType::AddFreundlichCurve(unsigned n, bool isotherm) {
  if (!graph_) return nullptr;
  const COLORREF_t colour = GetSeriesColor(static_cast<uint16_t>(n));
  const COLORREF_t pale = PaleColor(colour, 0.5f);
  const CStr title = FormatTextWith(CStr(u"%s %d"), Text(isotherm ? IDS_ISOTHERM_TITLE : IDS_LOGLOG_TITLE).ToWide(),
                                    static_cast<int>(n));
  CReportGraphCurve* curve = graph_->AddCurve(title, 1, 2, 0);
  curve->SetXData(CDataSetColumn::Create(), 1);
  curve->SetYData(CDataSetColumn::Create(), 2);
  for (const CQdPoint& p : isotherm ? points_ : logPoints_) curve->AddPoint(p.x, p.y);
  curve->SetDrawMode(2);
  curve->SetLineColor(colour);
  curve->SetPenStyle(0);
  curve->SetSymbol(GetSeriesSymbol(static_cast<uint16_t>(n)), false);
  curve->Show();
  if (isotherm) {
    CReportGraphCurve* model = curve->AddTwin(CFormattedText(CStr()));
    model->SetXData(CDataSetColumn::Create(), 1);
    model->SetYData(CDataSetColumn::Create(), 2);
    for (const CQdPoint& p : fitted_) model->AddPoint(p.x, p.y);
    model->SetDrawMode(1);
    model->SetSmooth(1);
    model->SetTitle(CFormattedText(Text(IDS_MODEL_CURVE)));
    model->SetLineColor(pale);
    model->SetPenStyle(0);
    model->Show();
    graph_->SetViewFlag(1);
  } else if (fit_.IsValid() && logPoints_.size() >= 2 &&
             std::fabs(fit_.slope) != std::numeric_limits<double>::max()) {
    if (CReportGraphLine* line = curve->SetFitLine(fit_.slope, fit_.intercept)) {
      line->colour = static_cast<int32_t>(pale);
      line->penStyle = 0;
    }
  }
  return curve;
}

CReportDataItemBase* CFreundlichReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                           CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  table->AddBoolRow(IDS_OPT_RELATIVE, relativeToMonolayer != 0);
  if (relativeToMonolayer) AddReportValueRow(*table, Text(IDS_OPT_CAPACITY), DMonolayerCapacity(capacity), nullptr);
  table->AddBoolRow(IDS_OPT_TABULAR, tabular != 0);
  table->AddBoolRow(IDS_OPT_PLOT, logLogPlot != 0);
  table->AddBoolRow(IDS_OPT_ISOTHERM, isothermPlot != 0);
  CReportDataItemBase* lastItem = table->GetItem(anchor);
  if (logLogPlot)
    if (CReportDataItemBase* axes = logLogSettings.BuildAxisData(page, lastItem, LogPressureAbsFmt().units,
                                                                 LogVolumeAdsFmt().units, Text(IDS_OPT_PLOT_AXES),
                                                                 true, true, true))
      lastItem = axes;
  if (isothermPlot)
    if (CReportDataItemBase* axes = isothermSettings.BuildAxisData(page, lastItem, UT_GasPressure(),
                                                                   UT_GasAmountAdsorbed(), Text(IDS_OPT_ISOTHERM_AXES),
                                                                   true, true, true))
      lastItem = axes;
  return lastItem;
}

#include "gasads/TemkinReportType.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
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

const CFmtNum& LnPressureAbsFmt() {
  static const CFmtNum fmt(-99.9999, 99.9999, 0, SNumFormatSpec{9, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_GasLnPressure());
  return fmt;
}

const CFmtNum& HeatOfAdsorptionFmt() {
  static const CFmtNum fmt(0.0001, 9999.9999, 1, SNumFormatSpec{9, 4, 0}, SNumFormatSpec{0, 4, 0}, CUnits());
  return fmt;
}

namespace {

GAD* DataSetAt(const GADList& data, size_t i) { return i < data.size() ? dynamic_cast<GAD*>(data[i].get()) : nullptr; }
CStr Text(unsigned id) { return CStr(id); }
CStr WithLabel(unsigned id, const CUnits& units) { return FormatTextWith(CStr(id), units.GetLabel().ToWide()); }

double VolumeToDisplay(double v) { return DVolumeAds().GetUnits().ToDisplay(v); }

}  // namespace

CTemkinReportType::CTemkinReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  Init();
  Register();
}

CTemkinReportType::CTemkinReportType(CCoordSubset* owner) : CReportType(owner) { Init(); }

CTemkinReportType::~CTemkinReportType() = default;

void CTemkinReportType::Init() {
  failed_.fill(0);
  failedAny_ = 0;
  Reset();
}

CReportTypeBase* CTemkinReportType::Clone(CCoordSubset* owner) const { return new CTemkinReportType(owner); }

void CTemkinReportType::Reset() {
  useCapacity = 0;
  capacity = 1.0;
  useHeat = 0;
  heat = 1.0;
  tabular = 1;
  temkinPlot = 1;
  isothermPlot = 0;
  options = {1, 0, 0};
  temkinSettings.SetDefaults();
  isothermSettings.SetDefaults();
  GetPressureRange().Set(0, 1000, 0);
}

// ---- record ----------------------------------------------------------------

bool CTemkinReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  uint8_t m = 3;
  if (v < 3) {
    if (!ReadLegacyReportTitles(is) || !ReadLE(is, m)) return false;
  }
  bool failed = false;
  ReadLE(is, useCapacity);
  ReadLE(is, capacity);
  if (is) {
    ReadLE(is, useHeat);
    ReadLE(is, heat);
  }
  if (!is) failed = true;
  ReadLE(is, tabular);
  ReadLE(is, temkinPlot);
  if (!is) failed = true;
  if (!failed) {
    SStreamRef ref(&is);
    ::Serialize(ref, static_cast<CDataContainer&>(temkinSettings));
    if (!ref.IsGood()) failed = true;
  }
  if (!failed) {
    const CFmtNum& xf = LnPressureAbsFmt();
    const CFmtNum& yf = DVolumeAds().GetFmt();
    const CQdPoint& lo = temkinSettings.GetCorner(kPlotMinCorner);
    const CQdPoint& hi = temkinSettings.GetCorner(kPlotMaxCorner);
    const bool inRange = DMonolayerCapacity(capacity).IsInRange() && HeatOfAdsorptionFmt().IsInRange(heat) &&
                         xf.IsInRange(lo.x) && xf.IsInRange(hi.x) && yf.IsInRange(lo.y) && yf.IsInRange(hi.y);
    if (!inRange) Reset();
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
  if (v == 1) {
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

bool CTemkinReportType::Write(std::ostream& os) {
  WriteLE(os, useCapacity);
  WriteLE(os, capacity);
  WriteLE(os, useHeat);
  WriteLE(os, heat);
  WriteLE(os, tabular);
  WriteLE(os, temkinPlot);
  SStreamRef ref(&os);
  ::Serialize(ref, static_cast<CDataContainer&>(temkinSettings));
  WriteLE(os, isothermPlot);
  ::Serialize(ref, static_cast<CDataContainer&>(isothermSettings));
  for (uint16_t o : options) WriteLE(os, o);
  ::Serialize(ref, static_cast<CDataContainer&>(GetPressureRange()));
  return ref.IsGood() && os.good();
}

// ---- the calculation -------------------------------------------------------

void CTemkinReportType::Compute(const GAD& data) {
  points_.clear();
  logPoints_.clear();
  modelPoints_.clear();
  data.GetReportPoints(points_, 3, *this);
  if (!Fit(data.analysisTemperature)) AddMessageId(IDS_NO_FIT);
}

bool CTemkinReportType::Fit(double t) {
  // Results belong to this fit alone, never to the data set before.
  fit_ = CPointTableFit();
  energy_ = energyError_ = constant_ = constantError_ = 0;
  // ln P does not exist for P <= 0: such points are left out (with the
  // message) instead of entering the line as -infinity.
  const size_t before = points_.size();
  std::erase_if(points_, [](const CQdPoint& p) { return !(p.x > 0); });
  if (points_.size() != before) AddMessageId(IDS_NO_FIT);
  for (const CQdPoint& p : points_) logPoints_.emplace_back(std::log(p.x), p.y);
  if (logPoints_.size() < 2) return false;
  fit_.FitPoints(logPoints_);
  if (!fit_.IsValid()) {
    AddMessageId(IDS_INVALID_FIT);
    return true;
  }
  const double s = VolumeToDisplay(fit_.slope), e = VolumeToDisplay(fit_.slopeError);
  const double i = VolumeToDisplay(fit_.intercept), f = VolumeToDisplay(fit_.interceptError);
  const double a = LnPressureAbsFmt().units.ToDisplay(0);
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
  const double c = i - s * a;
  constant_ = std::exp(c / s);
  constantError_ = std::hypot(c * constant_ * e / (s * s), constant_ * f / s);
  for (const CQdPoint& p : points_) modelPoints_.emplace_back(p.x, fit_.slope * std::log(p.x) + fit_.intercept);
  return true;
}

bool CTemkinReportType::DoPlotReport(const GADList& data, uint16_t count) {
  if (count == 0 || data.empty()) {
    AddNoDataError();
    return false;
  }
  failedAny_ = 0;
  failed_.fill(0);
  for (unsigned i = 0; i < count && i < data.size(); ++i) {
    GAD* gad = DataSetAt(data, i);
    if (i == 0) {
      AddMessageId(IDS_SAMPLE_NOTE);
    } else {
      AddMessageId(IDS_OVERLAY_NOTE);
      CStr line = Text(IDS_OVERLAY_LINE);
      if (gad) line += gad->GetSampleFileSpec().GetCompactPath(54);
      AddMessage(line);
    }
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

bool CTemkinReportType::HasOutputSelected() const {
  return (temkinPlot && temkinSettings.GetFlag(kPlotAllDataSets)) ||
         (isothermPlot && isothermSettings.GetFlag(kPlotAllDataSets));
}

uint16_t CTemkinReportType::GetSelectedOutputCount() {
  return static_cast<uint16_t>((tabular == 1) + (temkinPlot == 1) + (isothermPlot == 1) + (failedAny_ == 1));
}

// ---- checks ----------------------------------------------------------------

namespace {

bool Verdict(CReportOptionsTable* table, unsigned label, bool problem, unsigned verdict, unsigned note) {
  if (table) {
    if (problem) table->AddTwoLineRow(CStr(label), CStr(verdict), CStr(note));
    else table->AddTwoLineRow(CStr(label), CStr(static_cast<unsigned>(CTemkinReportType::IDS_CHECK_PASSED)), CStr());
  }
  return problem;
}

}  // namespace

// A value that is not a number (no valid fit) fails, as it is no result.
bool CTemkinReportType::CheckBindingConstant(CReportOptionsTable* table) const {
  return Verdict(table, IDS_K, !(constant_ >= 1), IDS_K_LOW, IDS_K_LOW_NOTE);
}

bool CTemkinReportType::CheckEnergy(CReportOptionsTable* table) const {
  return Verdict(table, IDS_E_CAPACITY, !(energy_ >= 0), IDS_E_NEGATIVE, IDS_E_NEGATIVE_NOTE);
}

bool CTemkinReportType::RunChecks(const GADList& data) {
  if (GAD* gad = DataSetAt(data, 0)) Compute(*gad);
  return CheckBindingConstant(nullptr) || CheckEnergy(nullptr);
}

CReportDataItemBase* CTemkinReportType::AddValidationDetails(CReportPageData& page, const GADList& data,
                                                             CReportDataItemBase* last) {
  CReportDataItemBase* notGenerated = RunPlotReport(data, page, last);
  if (notGenerated != last) return notGenerated;
  if (GAD* gad = DataSetAt(data, 0)) Compute(*gad);
  CReportOptionsTable table(&page, CFormattedText(GetDisplayName()), 75, 775);
  CheckBindingConstant(&table);
  CheckEnergy(&table);
  table.AddBlankRow();
  return table.GetItem(last);
}

// ---- pages -----------------------------------------------------------------

int CTemkinReportType::PageKindOf(uint16_t k) const {
  std::vector<int> kinds;
  if (failedAny_) kinds.push_back(kMessagesKind);
  if (tabular) kinds.push_back(kResultsKind);
  if (temkinPlot) kinds.push_back(kTemkinKind);
  if (isothermPlot) kinds.push_back(kIsothermKind);
  return k < kinds.size() ? kinds[k] : kMessagesKind;
}

CStr CTemkinReportType::GetPageTitle(uint16_t k) {
  std::vector<unsigned> ids;
  if (failedAny_) ids.push_back(IDS_MSG_PAGE);
  if (tabular) ids.push_back(IDS_RESULTS_PAGE);
  if (temkinPlot) ids.push_back(IDS_GRAPH_PAGE);
  if (isothermPlot) ids.push_back(IDS_ISOTHERM_PAGE);
  if (k >= ids.size()) return CStr();
  return Text(IDS_LIST_NAME) + Text(ids[k]);
}

CReportDataItemBase* CTemkinReportType::BuildPage(uint16_t k, CReportPageData& page, const GADList& data,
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
  CReportDataItemBase* graph = AddGraphPage(sample->GetDescription(), page, last, isotherm);
  if (HasOutputSelected()) {
    for (size_t i = 1; i < data.size() && i < kMaxDataSets; ++i) {
      GAD* gad = DataSetAt(data, i);
      if (!gad) continue;
      Compute(*gad);
      CStr title = gad->GetDescription();
      if (IsDataSetFailed(static_cast<unsigned>(i))) title = Text(IDS_FAILED_PREFIX) + title;
      AddTemkinCurve(static_cast<unsigned>(i), isotherm, title);
    }
  }
  return graph;
}

CReportDataItemBase* CTemkinReportType::BuildTabularPage(CReportPageData& page, CReportDataItemBase* last) {
  CReportOptionsTable params(&page, CFormattedText(Text(IDS_RESULTS_TABLE)), 75, 775);
  const CStr heatUnit = CStr(u" ") + Text(IDS_HEAT_UNIT);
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
                                 (CStr(u" ") + UT_GasAmountAdsorbedInv().GetLabel()).Std().c_str());
  } else {
    params.AddNumberWithErrorRow(IDS_E, 6, energy_, energyError_,
                                 (CStr(u" ") + WithLabel(IDS_E_UNIT, DVolumeAds().GetUnits())).Std().c_str());
  }
  params.AddNumberWithErrorRow(IDS_K, 4, constant_, constantError_,
                               (CStr(u" ") + UT_GasPressure().GetLabel()).Std().c_str());
  params.AddNumberRow(IDS_CORRELATION, 6, fit_.correlation, u"");
  CReportDataItemBase* item = params.GetItem(last);

  CReportStdTable table(&page, CFormattedText(CStr()), 3, 75, 775);
  table.SetColumnTitle(0, CFormattedText(WithLabel(IDS_COL_PRESSURE, DPressureAbs().GetUnits())));
  table.SetColumnTitle(1, CFormattedText(WithLabel(IDS_COL_QUANTITY, DVolumeAds().GetUnits())));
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
    table.AddColumnNumber(2, i < logPoints_.size() ? logPoints_[i].x : 0);
  }
  return table.GetItem(item);
}

CReportDataItemBase* CTemkinReportType::AddGraphPage(const CStr& title, CReportPageData& page,
                                                     CReportDataItemBase* last, bool isotherm) {
  graph_ = page.AddGraph(last, 75, 775);
  graph_->SetTitle(CFormattedText(Text(isotherm ? IDS_ISOTHERM_TITLE : IDS_TEMKIN_TITLE)));
  CReportGraphAxis* x = graph_->AddAxis(
      0, 1, isotherm ? WithLabel(IDS_AXIS_PRESSURE, UT_GasPressure()) : WithLabel(IDS_AXIS_LN, UT_GasPressureSym()));
  CReportGraphAxis* y = graph_->AddAxis(2, 2, WithLabel(IDS_AXIS_QUANTITY, DVolumeAds().GetUnits()));
  if (x) x->SetTitle(CFormattedText(isotherm ? WithLabel(IDS_AXIS_PRESSURE, UT_GasPressure())
                                             : WithLabel(IDS_AXIS_LN, UT_GasPressureSym())));
  if (y) y->SetTitle(CFormattedText(WithLabel(IDS_AXIS_QUANTITY, DVolumeAds().GetUnits())));
  const CPlotData& s = isotherm ? isothermSettings : temkinSettings;
  if (x && y) {
    if (s.GetFlag(kPlotAutoX)) {
      x->SetScale(true, true, true, 0, 1);
      x->reversed = false;
    } else {
      double a = s.GetCorner(kPlotMinCorner).x, b = s.GetCorner(kPlotMaxCorner).x;
      x->reversed = b < a;
      if (b < a) std::swap(a, b);
      x->SetScale(true, false, false, a, b);
    }
    if (s.GetFlag(kPlotAutoY)) y->SetScale(true, true, true, 0, 1);
    else y->SetScale(true, false, false, s.GetCorner(kPlotMinCorner).y, s.GetCorner(kPlotMaxCorner).y);
    y->reversed = false;
  }
  graph_->SetViewFlag(1);
  AddTemkinCurve(0, isotherm, title);
  return graph_;
}

CReportGraphCurve* CTemkinReportType::AddTemkinCurve(unsigned n, bool isotherm, const CStr& title) {
  if (!graph_) return nullptr;
  const COLORREF_t colour = GetSeriesColor(static_cast<uint16_t>(n));
  const COLORREF_t pale = PaleColor(colour, 0.5f);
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
    graph_->SetViewFlag(1);
    CReportGraphCurve* model = curve->AddTwin(CFormattedText(CStr()));
    model->SetXData(CDataSetColumn::Create(), 1);
    model->SetYData(CDataSetColumn::Create(), 2);
    for (const CQdPoint& p : modelPoints_) model->AddPoint(p.x, p.y);
    model->SetDrawMode(1);
    model->SetSmooth(1);
    model->SetTitle(CFormattedText(Text(IDS_MODEL_CURVE)));
    model->SetLineColor(pale);
    model->SetPenStyle(0);
    model->Show();
  } else if (fit_.IsValid() && logPoints_.size() >= 2 &&
             std::fabs(std::fabs(fit_.slope) - std::numeric_limits<double>::max()) > 2.220446049250313e-16) {
    if (CReportGraphLine* line = curve->SetFitLine(fit_.slope, fit_.intercept)) {
      line->colour = static_cast<int32_t>(pale);
      line->penStyle = 0;
    }
  }
  return curve;
}

CReportDataItemBase* CTemkinReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                       CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  table->AddBoolRow(IDS_OPT_USE_CAPACITY, useCapacity != 0);
  if (useCapacity) AddReportValueRow(*table, Text(IDS_OPT_CAPACITY), DMonolayerCapacity(capacity), nullptr);
  table->AddBoolRow(IDS_OPT_USE_HEAT, useHeat != 0);
  if (useHeat) table->AddNumberTextRow(Text(IDS_OPT_HEAT), 4, heat, (CStr(u" ") + Text(IDS_HEAT_UNIT)).Std().c_str());
  table->AddBoolRow(IDS_OPT_TABULAR, tabular != 0);
  table->AddBoolRow(IDS_OPT_PLOT, temkinPlot != 0);
  table->AddBoolRow(IDS_OPT_ISOTHERM, isothermPlot != 0);
  CReportDataItemBase* lastItem = table->GetItem(anchor);
  if (temkinPlot)
    if (CReportDataItemBase* axes = temkinSettings.BuildAxisData(page, lastItem, LnPressureAbsFmt().units,
                                                                 DVolumeAds().GetUnits(), Text(IDS_OPT_PLOT_AXES),
                                                                 true, true, true))
      lastItem = axes;
  if (isothermPlot)
    if (CReportDataItemBase* axes = isothermSettings.BuildAxisData(page, lastItem, UT_GasPressure(),
                                                                   UT_GasAmountAdsorbed(), Text(IDS_OPT_ISOTHERM_AXES),
                                                                   true, true, true))
      lastItem = axes;
  return lastItem;
}

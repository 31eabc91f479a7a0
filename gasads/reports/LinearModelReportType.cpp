#include "gasads/reports/LinearModelReportType.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <vector>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/reports/PressureRangeRecord.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

CStr LinearModelText(unsigned id) { return CStr(id); }

// An axis title that names a unit: the unit's label is filled in each time
// the title is shown, so that after a change of the user's units it names
// the unit the axis' numbers are then shown in.
CFormattedText LinearModelLabel(unsigned id, const CFmtNum& fmt) {
  CFormattedText title(FormatTextWith(CStr(id), std::wstring(L"{%0-u%}")));
  title.AddValue(&fmt, 0);
  return title;
}

const CFmtNum& PressureSymbolFmt() {
  static const CFmtNum fmt(UT_GasPressureSym(), SNumFormatSpec{}, SNumFormatSpec{});
  return fmt;
}

// The units of an axis whose title names them: the same conversion without
// a label of its own, so that the unit is not written twice.
CUnits UnitsNamedByTitle(const CUnits& units) {
  if (units.GetLabel().IsEmpty() || units.Factors().size() != 1) return units;
  const auto& f = units.Factors().front();
  std::vector<NBaseUnit::SUnitChoice> unlabelled = f->choices;
  for (NBaseUnit::SUnitChoice& c : unlabelled) c.label = 0;
  return CUnits(f->name.c_str(), f->selection, std::move(unlabelled), false);
}

}  // namespace

CLinearModelReportType::CLinearModelReportType(const SModelIds& ids, const CFileSpec& file, EHrxState state)
    : CReportType(file, state), ids_(ids) {}

CLinearModelReportType::CLinearModelReportType(const SModelIds& ids, CCoordSubset* owner)
    : CReportType(owner), ids_(ids) {}

CLinearModelReportType::~CLinearModelReportType() = default;

void CLinearModelReportType::ResetOutputs() {
  tabular = 1;
  LinePlot() = 1;
  isothermPlot = 0;
  options = {1, 0, 0};
  ResetLinePlotSettings();
  isothermSettings.SetDefaults();
  GetPressureRange().Set(0, 1000.0, 0);
}

// ---- record ----------------------------------------------------------------

bool CLinearModelReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  uint8_t m = 3;
  if (v < ids_.firstUntitledVersion) {
    if (!ReadLegacyReportTitles(is) || !ReadLE(is, m)) return false;
  }
  bool failed = !ReadModelSettings(is);
  ReadLE(is, tabular);
  ReadLE(is, LinePlot());
  if (!is) failed = true;
  if (!failed && !ReadNestedRecord(is, LinePlotSettings())) failed = true;
  if (!failed && !StoredSettingsInRange()) Reset();
  isothermPlot = 0;
  if (m >= 2) {
    ReadLE(is, isothermPlot);
    if (!is) failed = true;
    if (!failed && !ReadNestedRecord(is, isothermSettings)) failed = true;
  }
  if (m >= 3) {
    for (uint16_t& o : options) ReadLE(is, o);
    if (!is) failed = true;
  } else {
    options = {1, 0, 0};
  }
  if (failed) return false;
  if (!ReadPressureRangeRecord(is, GetPressureRange(), v < ids_.firstRangeRecordVersion, 0)) return false;
  return static_cast<bool>(is);
}

bool CLinearModelReportType::Write(std::ostream& os) {
  WriteModelSettings(os);
  WriteLE(os, tabular);
  WriteLE(os, LinePlot());
  SStreamRef ref(&os);
  ::Serialize(ref, static_cast<CDataContainer&>(LinePlotSettings()));
  WriteLE(os, isothermPlot);
  ::Serialize(ref, static_cast<CDataContainer&>(isothermSettings));
  for (uint16_t o : options) WriteLE(os, o);
  ::Serialize(ref, static_cast<CDataContainer&>(GetPressureRange()));
  return ref.IsGood() && os.good();
}

// ---- the calculation -------------------------------------------------------

void CLinearModelReportType::Compute(const GAD& data) {
  points_.clear();
  linePoints_.clear();
  modelPoints_.clear();
  data.GetReportPoints(points_, 3, *this);
  // What a fit has to say is said by the run. The pages, the checks and the
  // validation report compute the same data sets again: they say nothing a
  // second time, so each message stands once on the messages page.
  const bool enabled = AreMessagesEnabled();
  EnableMessages(enabled && running_);
  if (!FitLine(data)) AddMessageId(ids_.noFit);
  EnableMessages(enabled);
}

bool CLinearModelReportType::DoPlotReport(const GADList& data, uint16_t count) {
  // A count at the top of its range is no real count of data sets.
  if (count == 0 || count >= 65535 || data.empty()) {
    AddNoDataError();
    return false;
  }
  failedAny_ = 0;
  noteShown_ = false;
  failed_.fill(0);
  running_ = true;
  struct SRunEnd {
    bool& running;
    ~SRunEnd() { running = false; }
  } runEnd{running_};
  for (unsigned i = 0; i < count && i < data.size(); ++i) {
    GAD* gad = DataSetAt(data, i);
    if (i == 0) {
      AddMessageId(IDS_SAMPLE_NOTE);
    } else {
      AddMessageId(IDS_OVERLAY_NOTE);
      CStr line = LinearModelText(IDS_OVERLAY_LINE);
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

bool CLinearModelReportType::HasOutputSelected() const {
  return (LinePlotOn() && LinePlotSettings().GetFlag(kPlotAllDataSets)) ||
         (isothermPlot && isothermSettings.GetFlag(kPlotAllDataSets));
}

uint16_t CLinearModelReportType::GetSelectedOutputCount() {
  return static_cast<uint16_t>((tabular == 1) + (LinePlot() == 1) + (isothermPlot == 1) + (HasMessagesPage() ? 1 : 0));
}

// ---- checks ----------------------------------------------------------------

bool CLinearModelReportType::Verdict(CReportOptionsTable* table, unsigned label, bool problem, unsigned verdict,
                                     unsigned note) {
  if (table) {
    if (problem) table->AddTwoLineRow(CStr(label), CStr(verdict), CStr(note));
    else table->AddTwoLineRow(CStr(label), CStr(static_cast<unsigned>(IDS_CHECK_PASSED)), CStr());
  }
  return problem;
}

bool CLinearModelReportType::RunChecks(const GADList& data) {
  if (GAD* gad = DataSetAt(data, 0)) Compute(*gad);
  return CheckResults(nullptr);
}

CReportDataItemBase* CLinearModelReportType::AddValidationDetails(CReportPageData& page, const GADList& data,
                                                                  CReportDataItemBase* last) {
  CReportDataItemBase* notGenerated = RunPlotReport(data, page, last);
  if (notGenerated != last) return notGenerated;
  if (GAD* gad = DataSetAt(data, 0)) Compute(*gad);
  CReportOptionsTable table(&page, CFormattedText(GetDisplayName()), 75, 775);
  CheckResults(&table);
  table.AddBlankRow();
  return table.GetItem(last);
}

// ---- pages -----------------------------------------------------------------

int CLinearModelReportType::PageKindOf(uint16_t k) const {
  std::vector<int> kinds;
  if (HasMessagesPage()) kinds.push_back(kMessagesPage);
  if (tabular) kinds.push_back(kResultsPage);
  if (LinePlotOn()) kinds.push_back(kLinePage);
  if (isothermPlot) kinds.push_back(kIsothermPage);
  return k < kinds.size() ? kinds[k] : kMessagesPage;
}

CStr CLinearModelReportType::GetPageTitle(uint16_t k) {
  static const unsigned ids[] = {IDS_MSG_PAGE, IDS_RESULTS_PAGE, IDS_GRAPH_PAGE, IDS_ISOTHERM_PAGE};
  if (ids_.noTitlePastLastPage) {
    const unsigned pages = (HasMessagesPage() ? 1u : 0u) + (tabular != 0) + (LinePlot() != 0) + (isothermPlot != 0);
    if (k >= pages) return CStr();
  }
  return LinearModelText(ids_.listName) + LinearModelText(ids[PageKindOf(k)]);
}

CReportDataItemBase* CLinearModelReportType::BuildPage(uint16_t k, CReportPageData& page, const GADList& data,
                                                       CReportDataItemBase* last) {
  last = AddValidationWarning(data, page, last);
  const int kind = PageKindOf(k);
  if (kind == kMessagesPage) return AddMessagesTable(page, last);
  GAD* sample = DataSetAt(data, 0);
  if (!sample) {
    AddNoDataError();
    return last;
  }
  Compute(*sample);
  if (kind == kResultsPage) return BuildTabularPage(page, last);
  const bool isotherm = kind == kIsothermPage;
  CReportDataItemBase* graph = BuildGraphPage(sample->GetDescription(), page, last, isotherm);
  if (HasOutputSelected()) {
    for (size_t i = 1; i < data.size() && i < kMaxDataSets; ++i) {
      GAD* gad = DataSetAt(data, i);
      if (!gad) continue;
      Compute(*gad);
      AddModelCurve(static_cast<unsigned>(i), isotherm, OverlayTitle(*gad, IsDataSetFailed(static_cast<unsigned>(i))));
    }
  }
  return graph;
}

CReportDataItemBase* CLinearModelReportType::BuildGraphPage(const CStr& title, CReportPageData& page,
                                                            CReportDataItemBase* last, bool isotherm) {
  graph_ = page.AddGraph(last, 75, 775);
  // Below an item already on the page (the validation warning) the graph
  // gives up the room that item takes.
  if (last) graph_->SetRect(CRect4{75, 0, 775, 630}, true);
  graph_->SetTitle(CFormattedText(LinearModelText(isotherm ? ids_.isothermTitle : ids_.lineTitle)));
  const CFormattedText xTitle = isotherm ? LinearModelLabel(IDS_AXIS_PRESSURE, PressureAbsFmt())
                                        : LinearModelLabel(ids_.lineAxisX, PressureSymbolFmt());
  const CFormattedText yTitle =
      LinearModelLabel(isotherm ? ids_.isothermAxisY : ids_.lineAxisY, VolumeAdsFmt());
  CReportGraphAxis* x = graph_->AddAxisFormatted(0, 1, xTitle);
  CReportGraphAxis* y = graph_->AddAxisFormatted(2, 2, yTitle);
  const CPlotData& s = isotherm ? isothermSettings : LinePlotSettings();
  if (x && y) {
    // Points, ranges and the fit line are held in stored units; the axes
    // show them in the units their titles name.
    x->SetUnits(UnitsNamedByTitle(isotherm ? DPressureAbs().GetUnits() : LineXUnits()));
    y->SetUnits(UnitsNamedByTitle(isotherm ? DVolumeAds().GetUnits() : LineYUnits()));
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
  AddModelCurve(0, isotherm, title);
  return graph_;
}

CReportGraphCurve* CLinearModelReportType::AddModelCurve(unsigned n, bool isotherm, const CStr& title) {
  if (!graph_) return nullptr;
  const COLORREF_t colour = GetSeriesColor(static_cast<uint16_t>(n));
  const COLORREF_t pale = PaleColor(colour, 0.5f);
  CReportGraphCurve* curve = graph_->AddCurve(title, 1, 2, 0);
  curve->SetXData(CDataSetColumn::Create(), 1);
  curve->SetYData(CDataSetColumn::Create(), 2);
  for (const CQdPoint& p : isotherm ? points_ : linePoints_) curve->AddPoint(p.x, p.y);
  curve->SetDrawMode(2);
  curve->SetLineColor(colour);
  curve->SetPenStyle(0);
  curve->SetSymbol(GetSeriesSymbol(static_cast<uint16_t>(n)), false);
  curve->Show();
  if (isotherm) {
    CReportGraphCurve* model = curve->CloneForSeries(CFormattedText(CStr()));
    model->SetXData(CDataSetColumn::Create(), 1);
    model->SetYData(CDataSetColumn::Create(), 2);
    for (const CQdPoint& p : modelPoints_) model->AddPoint(p.x, p.y);
    model->SetDrawMode(1);
    model->SetSmooth(1);
    model->SetTitle(CFormattedText(LinearModelText(ids_.modelCurve)));
    model->SetLineColor(pale);
    model->SetPenStyle(0);
    model->Show();
    graph_->SetViewFlag(1);
  } else if (fit_.IsValid() && linePoints_.size() >= 2 &&
             std::fabs(fit_.slope) != std::numeric_limits<double>::max()) {
    if (CReportGraphLine* line = curve->SetFitLine(fit_.slope, fit_.intercept)) {
      line->colour = static_cast<int32_t>(pale);
      line->penStyle = 0;
    }
  }
  return curve;
}

CReportDataItemBase* CLinearModelReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                            CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  AddModelSettingRows(*table);
  table->AddBoolRow(IDS_OPT_TABULAR, tabular != 0);
  table->AddBoolRow(IDS_OPT_PLOT, LinePlot() != 0);
  table->AddBoolRow(IDS_OPT_ISOTHERM, isothermPlot != 0);
  CReportDataItemBase* lastItem = table->GetItem(anchor);
  if (LinePlot())
    if (CReportDataItemBase* axes = LinePlotSettings().BuildAxisData(page, lastItem, LineXUnits(), LineYUnits(),
                                                                     LinearModelText(IDS_OPT_PLOT_AXES), true, true,
                                                                     true))
      lastItem = axes;
  if (isothermPlot)
    if (CReportDataItemBase* axes = isothermSettings.BuildAxisData(page, lastItem, UT_GasPressure(),
                                                                   UT_GasAmountAdsorbed(),
                                                                   LinearModelText(IDS_OPT_ISOTHERM_AXES), true, true,
                                                                   true))
      lastItem = axes;
  return lastItem;
}

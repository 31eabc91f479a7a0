#include "chemi/static/reports/ui/ChemStatInteractiveReport.h"

#include <algorithm>
#include <map>

#include "chemi/static/CollectedData.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportType.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"
#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "documents/FileSubsystem.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/OverlayList.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/output/GraphRangeWin.h"

namespace {

constexpr int kChemXAxis = 1, kChemYAxis = 2;
constexpr int kChemHandledWithoutAction = 0x10000;

plat::MenuItemInfo ChemMenuItem(int id, unsigned text, bool checked = false) {
  plat::MenuItemInfo m;
  m.id = id;
  m.text = CStr(text).Std();
  m.checked = checked;
  return m;
}

plat::MenuItemInfo ChemMenuSeparator() {
  plat::MenuItemInfo m;
  m.isSeparator = true;
  return m;
}

// The editors open on each report: the report stays "being edited" until
// the last of them closes (several views of one sample may show the same
// report, one per slot of the user-defined report for one).
std::map<const CChemStatReportType*, int>& OpenEditorCounts() {
  static std::map<const CChemStatReportType*, int> counts;
  return counts;
}

}  // namespace

CChemStatInteractiveReport::CChemStatInteractiveReport(plat::Window* host, plat::Size templateExtent,
                                                       CChemStatReportType* report, CChemiIsothermReport* isotherm,
                                                       std::shared_ptr<CChemStatReportGen> data,
                                                       ISettingsAccess* settings, SHooks hooks)
    : CInteractive(host, templateExtent), host_(host), report_(report), isotherm_(isotherm), data_(std::move(data)),
      hooks_(std::move(hooks)) {
  graph_ = std::make_shared<CReportGraphData>();
  window_ = std::make_shared<CReportGraphRangeWin>();
  size_ = std::make_unique<CInteractiveSize>(settings, CStr(u"ChemiReportSize"), kDefaultWidth, kDefaultHeight);
  if (report_) {
    ++OpenEditorCounts()[report_];
    report_->SetBeingEdited(true);
    if (data_ && data_->GetCount() == 1) report_->useAllDataSets = false;
  }
}

CChemStatInteractiveReport::~CChemStatInteractiveReport() {
  if (report_) {
    auto& counts = OpenEditorCounts();
    const auto it = counts.find(report_);
    const bool last = it == counts.end() || --it->second <= 0;
    if (it != counts.end() && last) counts.erase(it);
    if (last) report_->SetBeingEdited(false);
  }
  // The size is stored (when it changed) as the size memory goes.
  size_.reset();
}

CReportOptionsBase* CChemStatInteractiveReport::Options() const {
  return report_ ? dynamic_cast<CReportOptionsBase*>(report_->GetParent()) : nullptr;
}

void CChemStatInteractiveReport::FillGraph() {
  graph_->ClearCurves();
  const CUnits& pu = PressureAbsFmt().units;
  const CUnits& vu = VolumeAdsFmt().units;
  if (!graph_->HasAxis(kChemXAxis)) {
    graph_->SetTitle(CFormattedText(CStr(static_cast<unsigned>(CChemiIsothermReport::IDS_NAME))));
    graph_->AddAxis(0, kChemXAxis, CStr(u"X-Axis"))->SetScale(true, false, true, 0, 1);
    graph_->AddAxis(2, kChemYAxis, CStr(u"Y-Axis"))->SetScale(true, false, true, 0, 1);
  }
  // The range window compares its range with the curves' x: both in the
  // user's units, and the titles say which.
  const CChemStatDataSet* first = data_ ? data_->GetAt(0) : nullptr;
  graph_->GetAxis(kChemXAxis)->SetTitle(CFormattedText(FormatTextWith(
      CStr(u"%s (%s)"), CStr(static_cast<unsigned>(CChemiIsothermReport::IDS_AXIS_PRESSURE)).ToWide(),
      pu.GetLabel().ToWide())));
  graph_->GetAxis(kChemYAxis)->SetTitle(CFormattedText(FormatTextWith(
      CStr(u"%s (%s)"),
      CStr(static_cast<unsigned>(CChemiIsothermReport::IDS_AXIS_QUANTITY + (first && first->LacksFreeSpace() ? 1 : 0)))
          .ToWide(),
      vu.GetLabel().ToWide())));
  rows_.clear();
  if (!data_ || !report_) return;
  const size_t sets = report_->useAllDataSets ? data_->GetCount() : std::min<size_t>(1, data_->GetCount());
  for (size_t i = 0; i < sets; ++i) {
    const CChemStatDataSet& set = *data_->GetAt(i);
    for (int kind = CAD::kFirst; kind <= CAD::kRepeat; ++kind) {
      const CChemStatPressureTable& t = set.GetTable(kind);
      std::vector<double> xs, ys;
      for (uint16_t r = 0; r < t.GetCount(); ++r) {
        const double x = pu.ToDisplay(t.GetRow(r).Value(3));
        if (x == 0) continue;
        xs.push_back(x);
        ys.push_back(vu.ToDisplay(t.GetRow(r).Value(4)));
        if (i == 0 && kind == CAD::kFirst) rows_.push_back(r);
      }
      auto cx = CDataSetColumn::Create();
      auto cy = CDataSetColumn::Create();
      cx->SetNumbers(xs);
      cy->SetNumbers(ys);
      // Each isotherm under its own name in the legend: the range window
      // edits the first analysis, the repeat is drawn pale beside it.
      const unsigned curveName = kind == CAD::kFirst ? CChemiIsothermReport::IDS_FIRST_CURVE
                                                     : CChemiIsothermReport::IDS_REPEAT_CURVE;
      const CStr title = set.GetTitle() + CStr(u" : ") + CStr(curveName);
      CReportGraphCurve* c = graph_->AddCurveWithData(title, cx, kChemXAxis, cy, kChemYAxis, nullptr, 0, {});
      const COLORREF_t colour = GetSeriesColor(static_cast<uint16_t>(i));
      c->SetLineColor(kind == CAD::kFirst ? colour : PaleColor(colour, 0.4f));
      c->SetDrawMode(i == 0 ? 3 : 1);
      c->SetSymbol(i == 0 ? 4 : GetSeriesSymbol(static_cast<uint16_t>(i)), false);
    }
  }
}

void CChemStatInteractiveReport::SetupRangeGraph(bool track) {
  track_ = track;
  // A restricted user sees the range and the points and changes neither:
  // the range window takes no mouse on a graph that cannot take the focus.
  graph_->SetFocusable(!(g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()));
  FillGraph();
  excluded_.assign(rows_.size(), 0);
  const int bit = report_ ? report_->GetReportBit() : -1;
  if (const CChemStatDataSet* first = data_ ? data_->GetAt(0) : nullptr; first && bit >= 0)
    for (size_t i = 0; i < rows_.size(); ++i)
      excluded_[i] = first->GetTable(CAD::kFirst).GetRow(rows_[i]).TestFlag(static_cast<uint32_t>(bit)) ? 1 : 0;
  const CUnits& pu = PressureAbsFmt().units;
  const double low = report_ ? pu.ToDisplay(report_->firstRange.GetLower()) : 0;
  const double high = report_ ? pu.ToDisplay(report_->firstRange.GetUpper()) : 0;
  if (host_ && host_->Exists() && !window_->Exists()) window_->CreateItemWindow(graph_.get(), *host_);
  else window_->AttachItem(graph_.get());
  window_->SetSelection(low, high, excluded_, this, 0);
  window_->AddContext(this);
  OnRangeSelected(0, true, low, high, excluded_);
}

plat::Window* CChemStatInteractiveReport::GetExtraPaneWindow() {
  return window_->Exists() ? window_.get() : nullptr;
}

void CChemStatInteractiveReport::OnRangeAndPointsChanged(int index, bool final, double low, double high,
                                                         const CShortArray& excluded) {
  OnRangeSelected(index, final, low, high, excluded);
}

void CChemStatInteractiveReport::OnPointsToggled(int index, const CShortArray& excluded) {
  // A toggled point counts even when the range stayed where it was.
  OnRangeSelected(index, true, window_->GetLow(), window_->GetHigh(), excluded);
}

void CChemStatInteractiveReport::OnRangeSelected(int, bool forced, double low, double high,
                                                 const CShortArray& excluded) {
  if (!track_ && !forced) return;
  // The window shows the range that is applied, whoever chose it.
  window_->SetRange(low, high);
  SetReportRange(low, high, excluded);
  MarkUsedPoints();
  window_->OnItemUpdate(5);
  window_->InvalidateWindow();
}

void CChemStatInteractiveReport::SetReportRange(double low, double high, const CShortArray& excluded) {
  if (!report_) return;
  // Held to the limits of the pressure format.
  const CFmtNum& f = PressureAbsFmt();
  const double lo = std::clamp(f.units.FromDisplay(low), f.minimum, f.maximum);
  const double hi = std::clamp(f.units.FromDisplay(high), f.minimum, f.maximum);
  report_->firstRange.Set(lo, hi, 0);
  excluded_ = excluded;
  excluded_.resize(rows_.size(), 0);
  CChemStatDataSet* first = data_ ? data_->GetAt(0) : nullptr;
  const int bit = report_->GetReportBit();
  if (first && bit >= 0) {
    CChemStatPressureTable& t = first->GetTable(CAD::kFirst);
    for (size_t i = 0; i < rows_.size(); ++i) t.GetRow(rows_[i]).SetFlag(static_cast<uint32_t>(bit), excluded_[i] != 0);
    first->CopyExclusions();
    // Onto the collected rows the points came from, duplicates dropped or not.
    if (CollectedData* data = report_->GetOwnerCollectedData()) first->WriteExclusions(report_->GetReportListId(), *data);
  }
  UpdateViews();
  MarkModified();
}

void CChemStatInteractiveReport::MarkUsedPoints() {
  if (graph_->GetCurves().empty()) return;
  const double low = std::min(window_->GetLow(), window_->GetHigh());
  const double high = std::max(window_->GetLow(), window_->GetHigh());
  MarkPoints(*graph_->GetCurve(0), low, high, excluded_);
  if (graph_->GetCurves().size() < 2) return;
  // The repeat points follow their own flags.
  CShortArray repeat;
  const int bit = report_ ? report_->GetReportBit() : -1;
  if (const CChemStatDataSet* first = data_ ? data_->GetAt(0) : nullptr; first && bit >= 0) {
    const CChemStatPressureTable& t = first->GetTable(CAD::kRepeat);
    for (uint16_t r = 0; r < t.GetCount(); ++r)
      if (PressureAbsFmt().units.ToDisplay(t.GetRow(r).Value(3)) != 0)
        repeat.push_back(t.GetRow(r).TestFlag(static_cast<uint32_t>(bit)) ? 1 : 0);
  }
  MarkPoints(*graph_->GetCurve(1), low, high, repeat);
}

void CChemStatInteractiveReport::UpdateViews() {
  if (report_ && data_) report_->DoPlotReport(*data_);
  CInteractive::UpdateViews();
  FillGraph();
  MarkUsedPoints();
  window_->InvalidateWindow();
}

void CChemStatInteractiveReport::ShowReportRange() {
  if (!report_) return;
  const CUnits& pu = PressureAbsFmt().units;
  window_->SetRange(pu.ToDisplay(report_->firstRange.GetLower()), pu.ToDisplay(report_->firstRange.GetUpper()));
}

void CChemStatInteractiveReport::OnUnitSelectionChange() {
  ShowReportRange();
  FillGraph();
  OnUnitsChanged();
}

int CChemStatInteractiveReport::AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) {
  CReportOptionsBase* options = Options();
  const bool selected = options && report_ && options->IsReportSelected(report_->GetReportListId());
  const std::vector<plat::MenuItemInfo> items = {
      ChemMenuItem(ID_SELECT_REPORT, IDS_SELECT_REPORT, selected),
      ChemMenuItem(ID_SHOW_OVERLAYS, IDS_SHOW_OVERLAYS, report_ && report_->useAllDataSets),
      ChemMenuSeparator(),
      ChemMenuItem(ID_EDIT_OPTIONS, IDS_EDIT_OPTIONS),
      ChemMenuItem(ID_OVERLAY_FILES, IDS_OVERLAY_FILES),
      ChemMenuSeparator(),
  };
  pos = std::clamp(pos, 0, static_cast<int>(menu.size()));
  menu.insert(menu.begin() + pos, items.begin(), items.end());
  return static_cast<int>(items.size());
}

bool CChemStatInteractiveReport::OnContextCommand(int id, long) {
  if (id >= kChemHandledWithoutAction) return true;
  if (!report_) return false;
  CReportOptionsBase* options = Options();
  switch (id) {
    case ID_SHOW_OVERLAYS:
      report_->useAllDataSets = !report_->useAllDataSets;
      if (!options || options->GetOverlayList()->IsEmpty()) return true;
      UpdateViews();
      Save();
      return true;
    case ID_SELECT_REPORT:
      if (!options) return true;
      if (options->IsReportSelected(report_->GetReportListId())) options->DeselectReport(report_->GetReportListId());
      else options->SelectReport(report_->GetReportListId());
      MarkModified();
      return true;
    case ID_OVERLAY_FILES:
      if (!options || !hooks_.selectOverlays || !hooks_.selectOverlays(*options)) return true;
      MarkModified();
      report_->useAllDataSets = !options->GetOverlayList()->IsEmpty();
      Save();
      return true;
    case ID_EDIT_OPTIONS:
      // Without a host's own dialog the report's options dialog opens over the editor.
      if (hooks_.editOptions ? !hooks_.editOptions() : !(report_ && RunChemStatReportOptionsDialog(*report_, host_, nullptr)))
        return true;
      // The dialog's pressures may have moved the range: the window follows.
      ShowReportRange();
      UpdateViews();
      MarkModified();
      Save();
      return true;
    default: return false;
  }
}

void CChemStatInteractiveReport::MarkModified() {
  if (hooks_.markModified) hooks_.markModified();
}

bool CChemStatInteractiveReport::Save() { return hooks_.save && hooks_.save(); }

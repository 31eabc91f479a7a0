#include "chemi/dynamic/peakedit/GraphEditBase.h"

#include <algorithm>
#include <set>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/PeakQuantities.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "chemi/dynamic/peakedit/PeakEditSettings.h"
#include "chemi/dynamic/peakedit/PeakEditor.h"
#include "chemi/dynamic/ui/SelectExperimentsDlg.h"
#include "documents/SubsetOptions.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdComboField.h"
#include "forms/QdFormView.h"
#include "platform/ui/DeferredCall.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/InteractiveSize.h"
#include "reports/output/ReportGraphWin.h"

namespace NFlowChem {

namespace {

// More detector signals than this are drawn without their peak marks.
constexpr size_t kMostMarkedSignals = 99;

CStr FormatWith(unsigned id, const CStr& value) {
  CStr text(id);
  text.Replace(CStr(u"%s"), value);
  return text;
}

CStr TemperatureItem() { return FormatWith(CPeakEditor::IDS_TEMPERATURE_AXIS, DCelsius0(0).GetUnits().GetLabel()); }

}  // namespace

CGraphEditBase::CGraphEditBase(CContainer* frame, CFlowChemSample& sample, bool stacked)
    : CQdEditor(IDD_GRAPH_EDIT, frame, sample.GetChemCollectedData(), sample.GetFileSpec()),
      CInteractive(this, GetDialogTemplateExtent(IDD_GRAPH_EDIT)),
      sample_(sample),
      options_(dynamic_cast<CNexilReportOptions*>(sample.GetReportOptions())),
      stacked_(stacked),
      alive_(std::make_shared<bool>(true)) {
  SetSplitFactors(1.0, 0.9);
  SetMinRightWidth(0);
  SetLayoutKind(2);
  CChemLibCollectedData* collected = sample.GetChemCollectedData();
  std::vector<CExperiment*> shown;
  std::shared_ptr<CExperimentList> groups = collected ? collected->BuildExperimentGroups() : nullptr;
  if (groups && options_) {
    std::shared_ptr<CSelectedExperiments> selection = options_->GetSelectedExperiments();
    if (selection) selection->SyncExperimentSelection(*groups, sample.GetFileSpec(), false, 0);
    for (size_t i = 0; i < groups->GetCount(); ++i)
      if (CExperiment* x = groups->GetAt(i); x && (!selection || selection->IsExperimentIdIncluded(*x)))
        shown.push_back(x);
  }
  data_ = std::make_shared<CPeakEditorData>(shown, nullptr);
  prep_ = std::make_shared<CPrepPeakData>(*data_);
  if (auto list = data_->GetPreparedDataList()) list->UpdateLabels(false);
  for (size_t i = 0; i < data_->GetExperimentCount(); ++i) {
    data_->SetCurrentExperiment(static_cast<uint32_t>(i));
    records_.push_back(data_->GetPeakRecords(i));
    views_.push_back(data_->GetViewState());
  }
  data_->SetCurrentExperiment(0);
  timeAxis_ = data_->GetXAxisType() == CPeakEditorData::TimeAxis;
  if (!sample.IsSelective()) {
    xAxis_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxTypedField<int>(IDC_XAXIS, &xChoice_)));
    if (xAxis_) {
      xAxis_->AddItem(CStr(CPeakEditor::IDS_TIME_AXIS), 0, true);
      xAxis_->AddItem(TemperatureItem(), 1, false);
      xAxis_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CGraphEditBase::OnXAxisSelected);
    }
  }
  SetTitle(CStr(stacked ? CFlowChemSample::IDS_EDITOR_STACKED : CFlowChemSample::IDS_EDITOR_OVERLAY));
}

CGraphEditBase::~CGraphEditBase() {
  *alive_ = false;
  if (CContainer* frame = GetDocumentFrame()) frame->SetSizeCallbacks({}, {});
}

void CGraphEditBase::Start() {
  if (!Exists()) return;
  InitFields();
  auto window = std::make_shared<CReportGraphWin>();
  window->SetStacked(stacked_);
  SetGraphWin(0, false, window);
  if (CContainer* frame = GetDocumentFrame()) {
    std::weak_ptr<bool> alive = alive_;
    const plat::Size form = GetDialogTemplateExtent(IDD_GRAPH_EDIT);
    const int bands = stacked_ ? static_cast<int>(std::max<size_t>(1, GetShownCount())) : 1;
    // The size the user left the last graph editor at; at first wide
    // enough for the form and high enough for the bands.
    size_ = std::make_unique<CInteractiveSize>(CPeakEditSettings::Get(), CStr(u"PeakGraphSize"),
                                               std::max(form.cx + 44, 900), std::min(900, 420 + 140 * (bands - 1)));
    CInteractiveSize* size = size_.get();
    frame->SetSizeCallbacks(
        [size] { return size->GetInitialSize(); },
        [this, alive, size](plat::Size) {
          if (auto a = alive.lock(); a && *a) {
            // The frame's own size, which the next editor asks for (the
            // listener hears the smaller client area).
            if (CContainer* f = GetDocumentFrame(); f && f->Exists()) {
              const plat::Rect r = f->GetFrameRect();
              if (r.Width() > 0 && r.Height() > 0) size->RecordSize(r.Width(), r.Height());
            }
            LayoutPanes();
            plat::CallLater([this, alive] {
              if (auto b = alive.lock(); b && *b) LayoutPanes();
            });
          }
        });
  }
  LayoutPanes();
}

void CGraphEditBase::LayoutPanes() {
  if (!Exists()) return;
  const plat::Rect r = GetClientRect();
  const int w = r.Width(), h = r.Height();
  if (w <= 0 || h <= 0) return;
  LayoutWindows(w, h);
  if (!stacked_) return;
  // The bands keep the height they need: a lower window scrolls instead.
  CReportGraphWin* graph = GetGraphWin(0);
  const int shown = graph && graph->Exists() ? graph->GetClientRect().Height() : 0;
  const int needed = graph ? graph->GetStackedHeight() : 0;
  if (shown > 0 && shown < needed) {
    const int total = static_cast<int>(static_cast<long long>(needed) * h / shown) + 1;
    SetScrollSize(plat::Size{w, total});
    LayoutWindows(w, total);
  } else if (shown >= needed) {
    SetScrollSize(plat::Size{0, 0});
  }
}

plat::Rect CGraphEditBase::GetPaneRect(int pane, int width, int height, int splitX, int splitY) const {
  if (pane != 0) return plat::Rect{};
  const plat::Point s = GetScrollPosition();
  return plat::Rect{-s.x, -s.y, width - s.x, splitY - s.y};
}

void CGraphEditBase::FillGraph(int pane, CReportGraphData& graph) {
  if (pane != 0) return;
  markCurves_.clear();
  curveOf_.assign(GetShownCount(), -1);
  BuildCurves(graph);
  AddPeakMarks(graph);
}

int CGraphEditBase::OnXAxisSelected(zEvent*) {
  if (xAxis_ && xAxis_->Exists() && xAxis_->GetCurSel() >= 0) xChoice_ = xAxis_->GetCurSel();
  RebuildGraph();
  return 1;
}

void CGraphEditBase::RebuildGraph() {
  timeAxis_ = xChoice_ == 0;
  auto window = std::make_shared<CReportGraphWin>();
  window->SetStacked(stacked_);
  ReplaceGraph(0, false, window);
  LayoutPanes();
}

void CGraphEditBase::AddXAxis(CReportGraphData& graph) {
  CReportGraphAxis* x = graph.AddAxis(0, 1, timeAxis_ ? CStr(CPeakEditor::IDS_TIME_AXIS) : TemperatureItem());
  x->SetScale(true, true, true, 0, 1);
}

CStr CGraphEditBase::DetectorTitle(size_t i) const {
  if (prep_ && prep_->UsesInvalidCalibration(i))
    return FormatWith(CPeakEditor::IDS_Y_FLOW, DFlowRateChemL(0).GetUnits().GetLabel());
  return CStr(CPeakEditor::IDS_Y_SIGNAL);
}

void CGraphEditBase::AddExperimentCurve(CReportGraphData& graph, int axisId, size_t i, bool rightAxis,
                                        const CStr& title, const CStr& yTitle) {
  if (!graph.HasAxis(axisId)) {
    CReportGraphAxis* y = graph.AddAxis(rightAxis ? 3 : 2, axisId, yTitle);
    y->SetScale(true, true, true, 0, 1);
  }
  CDataSetColumn::Ptr xs = timeAxis_ ? prep_->GetTimeColumn(i) : prep_->GetTemperatureColumn(i);
  CReportGraphCurve* c = graph.AddCurveWithData(title, xs, 1, prep_->GetSignalColumn(i), axisId, nullptr, 0, {});
  if (!c) return;
  if (i < curveOf_.size()) curveOf_[i] = static_cast<int>(graph.GetCurves().size()) - 1;
  // The first experiment in the first series colour, the others paled.
  const uint16_t n = static_cast<uint16_t>(i);
  const COLORREF_t colour = i == 0 ? GetSeriesColor(0) : PaleColor(GetSeriesColor(static_cast<uint16_t>(n + 2)), 0.4f);
  c->SetSymbol(i == 0 ? GetSeriesSymbol(0) : 11, false);
  c->SetSmooth(0);
  c->SetLineColor(colour);
  c->SetDrawMode(1);
  c->SetPenStyle(0);
  c->Show();
}

void CGraphEditBase::AddPeakMarks(CReportGraphData& graph) {
  markCurves_.clear();
  // Each curve of the stacked editor is a band of its own: marks would
  // take bands too.
  if (stacked_ || !prep_) return;
  if (prep_->GetEntryCount() - prep_->GetMassSpecEntryCount() > kMostMarkedSignals) return;
  prep_->ClearKeptColumns();
  for (size_t i = 0; i < prep_->GetEntryCount() && i < records_.size() && i < curveOf_.size(); ++i) {
    if (curveOf_[i] < 0) continue;
    CReportGraphCurve* signal = graph.GetCurve(static_cast<size_t>(curveOf_[i]));
    const int axis = signal->GetYAxis();
    const int type = prep_->GetExperimentType(i);
    if (!timeAxis_ && (type == 6 || type == 11)) continue;
    for (const auto& mark : prep_->BuildPeakMarkCurves(records_[i], views_[i], timeAxis_, axis, false)) {
      if (!mark->IsActive() || mark->HasNoPoints(false)) continue;
      CReportGraphCurve* c = graph.AddCurveWithData(CStr(), mark->GetXData(), 1, mark->GetYData(), axis, nullptr, 0, {});
      if (!c) continue;
      c->CopyStyle(*mark);
      c->SetVisible(signal->IsVisible());
      markCurves_.push_back(graph.GetCurves().size() - 1);
    }
  }
  const bool show = !options_ || options_->GetEditorFlag2() != 0;
  for (size_t k : markCurves_)
    if (k < graph.GetCurves().size()) graph.GetCurve(k)->SetVisible(show);
}

void CGraphEditBase::ApplyPeakMarkVisibility() {
  CReportGraphData* graph = GetGraphItem(0);
  if (!graph) return;
  const bool show = !options_ || options_->GetEditorFlag2() != 0;
  for (size_t k : markCurves_)
    if (k < graph->GetCurves().size()) graph->GetCurve(k)->SetVisible(show);
  if (CReportGraphWin* w = GetGraphWin(0)) {
    w->OnItemUpdate(5);
    w->InvalidateWindow(false);
  }
}

size_t CountShownExperiments(const CChemLibCollectedData* collected, const CPrepPeakData* prepared) {
  const CCoordSubset* root = collected ? collected->GetRootRecord() : nullptr;
  const CSubsetOptions* options = root ? &root->GetSubsetOptions() : nullptr;
  if (options && options->IsOn(6158)) {
    CExperiment* first = collected->GetExperimentCount() > 0 ? collected->GetExperiment(0) : nullptr;
    if (!first) return 0;
    CExperimentList linked(false);
    collected->AddToExperimentGroup(linked, first, false);
    return linked.GetCount();
  }
  return prepared ? prepared->GetEntryCount() : 0;
}

size_t CGraphEditBase::GetShownCount() const {
  return std::min(CountShownExperiments(sample_.GetChemCollectedData(), prep_.get()),
                  prep_ ? prep_->GetEntryCount() : size_t{0});
}

int CGraphEditBase::AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) {
  const bool marks = !options_ || options_->GetEditorFlag2() != 0;
  const bool overlays = options_ && options_->GetEditorFlag1() != 0;
  std::vector<plat::MenuItemInfo> items(4);
  items[0].id = ID_TOGGLE_PEAK_MARKS;
  items[0].text = CStr(IDS_HIDE_PEAK_MARKS).Std();
  items[0].checked = !marks;
  items[1].id = ID_TOGGLE_OVERLAYS;
  items[1].text = CStr(IDS_INCLUDE_OVERLAYS).Std();
  items[1].checked = overlays;
  items[2].id = ID_SELECT_EXPERIMENTS;
  items[2].text = CStr(static_cast<unsigned>(IDS_SELECT_EXPERIMENTS)).Std();
  items[3].isSeparator = true;
  const size_t at = std::min(menu.size(), static_cast<size_t>(std::max(0, pos)));
  menu.insert(menu.begin() + static_cast<std::ptrdiff_t>(at), items.begin(), items.end());
  return pos + static_cast<int>(items.size());
}

bool CGraphEditBase::OnContextCommand(int id, long extra) {
  if (!GetGraphWin(0)) return false;
  if (id == ID_TOGGLE_PEAK_MARKS && options_) {
    options_->SetEditorFlag2(options_->GetEditorFlag2() != 0 ? 0 : 1);
    ApplyPeakMarkVisibility();
  } else if (id == ID_TOGGLE_OVERLAYS && options_) {
    // No overlay samples are read into these editors: only the flag
    // changes.
    options_->SetEditorFlag1(options_->GetEditorFlag1() != 0 ? 0 : 1);
  } else if (id == ID_SELECT_EXPERIMENTS && options_) {
    std::shared_ptr<CSelectedExperiments> selection = options_->GetSelectedExperiments();
    CSelectExperimentsDlg dlg(GetWnd(), sample_.GetChemCollectedData(), sample_.GetFileSpec(), options_,
                              selection.get());
    if (dlg.RunModal()) SetModified(true);
    // The dialog brings the selection in step with the sample even when it
    // is cancelled, and the report options tell their views: the graph is
    // built anew either way, so that no drawing outlives its curves. The
    // command came from the graph window that the rebuild replaces: not
    // while that window is still handling it.
    std::weak_ptr<bool> alive = alive_;
    plat::CallLater([this, alive] {
      if (auto a = alive.lock(); a && *a) RebuildGraph();
    });
  }
  return true;
}

void CGraphEditBase::OnUnitSelectionChange() {
  if (xAxis_ && xAxis_->Exists()) {
    const int keep = xChoice_;
    xAxis_->ResetContent();
    xAxis_->AddItem(CStr(CPeakEditor::IDS_TIME_AXIS), 0, keep == 0);
    xAxis_->AddItem(TemperatureItem(), 1, keep == 1);
    xAxis_->SetCurSel(keep, true);
  }
  std::weak_ptr<bool> alive = alive_;
  plat::CallLater([this, alive] {
    if (auto a = alive.lock(); a && *a) {
      for (size_t i = 0; prep_ && i < data_->GetExperimentCount(); ++i)
        if (CExperiment* x = data_->GetExperiment(i)) prep_->RefreshTemperatures(*x, i);
      RebuildGraph();
    }
  });
}

// ---- the two editors ----------------------------------------------------

void CStackedEdit::BuildCurves(CReportGraphData& graph) {
  AddXAxis(graph);
  auto prep = GetPreparedData();
  for (size_t i = 0; prep && i < GetShownCount(); ++i) {
    if (!prep->IsPlottable(i)) continue;
    const CStr t = prep->GetLabel(i);
    if (prep->IsMassSpecSignal(i)) {
      const CStr title = FormatWith(CPeakEditor::IDS_Y_MASS_SPEC, t);
      AddExperimentCurve(graph, static_cast<int>(i) + 107, i, false, title, title);
    } else {
      AddExperimentCurve(graph, static_cast<int>(i) + 7, i, false, t, DetectorTitle(i));
    }
  }
}

bool COverlayEdit::IsRightAxis(int kind, const std::vector<int>& kinds) {
  std::set<int> distinct(kinds.begin(), kinds.end());
  const bool mass = distinct.count(kMassSpecKind) != 0;
  if (distinct.size() == 2) return kind == kMassSpecKind || (kind == kDetectorKind && !mass);
  if (distinct.size() == 3) return kind == kMassSpecKind;
  return false;
}

void COverlayEdit::BuildCurves(CReportGraphData& graph) {
  AddXAxis(graph);
  auto prep = GetPreparedData();
  if (!prep) return;
  std::vector<int> kinds(prep->GetEntryCount(), 0), shown;
  for (size_t i = 0; i < GetShownCount(); ++i) {
    kinds[i] = prep->IsMassSpecSignal(i) ? kMassSpecKind : prep->UsesInvalidCalibration(i) ? kFlowKind : kDetectorKind;
    if (prep->IsPlottable(i)) shown.push_back(kinds[i]);
  }
  for (size_t i = 0; i < GetShownCount(); ++i) {
    if (!prep->IsPlottable(i)) continue;
    const int k = kinds[i];
    const CStr label = prep->GetLabel(i);
    const CStr title = k == kMassSpecKind ? FormatWith(CPeakEditor::IDS_Y_MASS_SPEC, label) : label;
    const CStr yTitle = k == kMassSpecKind ? CStr(IDS_Y_MASS_SPEC_AXIS) : DetectorTitle(i);
    AddExperimentCurve(graph, k, i, IsRightAxis(k, shown), title, yTitle);
  }
}

}  // namespace NFlowChem

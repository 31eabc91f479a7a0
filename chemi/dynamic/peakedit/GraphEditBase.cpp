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
#include "reports/framework/OverlayList.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdComboField.h"
#include "forms/QdFormView.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/Menu.h"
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
  size_t experiments = 0;
  if (groups && options_) {
    std::shared_ptr<CSelectedExperiments> selection = options_->GetSelectedExperiments();
    if (selection) selection->SyncExperimentSelection(*groups, sample.GetFileSpec(), false, 0);
    for (size_t i = 0; i < groups->GetCount(); ++i)
      if (CExperiment* x = groups->GetAt(i); x && (!selection || selection->IsExperimentIdIncluded(*x)))
        shown.push_back(x);
    experiments = groups->GetCount();
  }
  data_ = std::make_shared<CPeakEditorData>(shown, nullptr);
  prep_ = std::make_shared<CPrepPeakData>(*data_);
  for (size_t i = 0; i < data_->GetExperimentCount(); ++i) {
    data_->SetCurrentExperiment(static_cast<uint32_t>(i));
    records_.push_back(data_->GetPeakRecords(i));
    views_.push_back(data_->GetViewState());
  }
  data_->SetCurrentExperiment(0);
  if (groups && options_) AddOverlaySamples(experiments);
  // With overlay samples each signal names its file.
  if (auto list = data_->GetPreparedDataList()) list->UpdateLabels(sampleCount_ > 1);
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

void CGraphEditBase::AddOverlaySamples(size_t& experiments) {
  OverlayList* overlays = options_->GetOverlayList();
  if (options_->GetEditorFlag1() == 0 || !overlays) return;
  std::shared_ptr<CSelectedExperiments> selection = options_->GetSelectedExperiments();
  for (size_t k = 0; k < overlays->GetCount(); ++k) {
    // Open only while its signals are prepared; one that does not open is
    // left out.
    std::unique_ptr<CFlowChemSample> overlay = sample_.OpenOverlaySample(k);
    CChemLibCollectedData* collected = overlay ? overlay->GetChemCollectedData() : nullptr;
    std::shared_ptr<CExperimentList> groups = collected ? collected->BuildExperimentGroups() : nullptr;
    if (!groups) continue;
    if (selection)
      selection->SyncExperimentSelection(*groups, overlay->GetFileSpec(), false, static_cast<uint16_t>(experiments));
    experiments += groups->GetCount();
    std::vector<CExperiment*> shown;
    for (size_t i = 0; i < groups->GetCount(); ++i)
      if (CExperiment* x = groups->GetAt(i); x && (!selection || selection->IsExperimentIdIncluded(*x)))
        shown.push_back(x);
    if (shown.empty()) continue;
    CPeakEditorData other(shown, nullptr);
    const size_t offset = prep_->GetEntryCount();
    prep_->Append(other);
    for (size_t i = 0; i < other.GetExperimentCount(); ++i) {
      other.SetCurrentExperiment(static_cast<uint32_t>(i));
      records_.push_back(other.GetPeakRecords(i));
      CPeakEditorData::SViewState view = other.GetViewState();
      view.index = static_cast<uint32_t>(view.index + offset);
      views_.push_back(view);
    }
    ++sampleCount_;
  }
}

CGraphEditBase::~CGraphEditBase() {
  *alive_ = false;
  if (CContainer* frame = GetDocumentFrame()) frame->SetSizeCallbacks({}, {});
}

CReportGraphWin* CGraphEditBase::GraphWindow() const { return GetGraphWin(0); }

void CGraphEditBase::InitGraph(bool stacked) {
  if (!Exists()) return;
  stacked_ = stacked;
  InitFields();
  AttachGraph();
  if (CContainer* frame = GetDocumentFrame()) {
    std::weak_ptr<bool> alive = alive_;
    const plat::Size form = GetDialogTemplateExtent(IDD_GRAPH_EDIT);
    CReportGraphWin* window = GraphWindow();
    // The size the user left the last graph editor at; at first what the
    // graph needs (the stacked one a band per signal), within reason.
    const int width = std::max({form.cx + 44, 900, window ? window->GetRequiredWidth() : 0});
    const int height = stacked_ && window ? std::min(900, window->GetRequiredHeight() + 130) : 420;
    size_ = std::make_unique<CInteractiveSize>(CPeakEditSettings::Get(), CStr(u"PeakGraphSize"), width, height);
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
            UpdateScrollSizes();
            plat::CallLater([this, alive] {
              if (auto b = alive.lock(); b && *b) UpdateScrollSizes();
            });
          }
        });
  }
  UpdateScrollSizes();
}

void CGraphEditBase::AttachGraph() {
  auto window = std::make_shared<CReportGraphWin>();
  window->SetZoomed(stacked_);
  // The window is given the item built for it (FillGraph) and the editor's
  // context-menu items.
  if (GraphWindow())
    ReplaceGraph(0, false, window);
  else
    SetGraphWin(0, false, window);
}

void CGraphEditBase::UpdateScrollSizes() {
  if (!Exists()) return;
  SetScrollSize(plat::Size{0, 0});
  const plat::Rect r = GetClientRect();
  ResizeContent(0, r.Width(), r.Height());
}

void CGraphEditBase::ResizeContent(int, int width, int height) {
  CReportGraphWin* window = GraphWindow();
  if (!Exists() || !window || width <= 0 || height <= 0) return;
  LayoutWindows(width, height);
  const plat::Point s = GetScrollPosition();
  SetGraphWindowRegion(window, xAxis_ && xAxis_->Exists() ? xAxis_ : nullptr, width, height, s.x, s.y);
}

void CStackedEdit::UpdateScrollSizes() {
  CReportGraphWin* window = GraphWindow();
  if (!Exists() || !window) return;
  const plat::Rect r = GetClientRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const int w = window->GetRequiredWidth(), h = window->GetRequiredHeight();
  // A view that holds the bands has no scroll bars.
  SetScrollSize(w <= r.Width() && h <= r.Height() ? plat::Size{0, 0} : plat::Size{w, h});
  const plat::Rect c = GetClientRect();
  ResizeContent(0, c.Width(), c.Height());
}

void CStackedEdit::ResizeContent(int type, int width, int height) {
  CReportGraphWin* window = GraphWindow();
  if (window) {
    width = std::max(width, window->GetRequiredWidth());
    height = std::max(height, window->GetRequiredHeight());
  }
  CGraphEditBase::ResizeContent(type, width, height);
}

void SetGraphWindowRegion(plat::Window* graph, plat::Window* field, int width, int height, int hScroll, int vScroll) {
  if (!graph || !graph->Exists()) return;
  graph->MoveWindow(plat::Rect{-hScroll, -vScroll, width - hScroll, height - vScroll});
  graph->ShowWindow(true);
  if (!field || !field->Exists()) return;
  // The field takes the place of the x axis's title, over the graph.
  const plat::Rect f = field->GetWindowRect();
  const int x = (width - f.Width()) / 2 - hScroll, y = height - f.Height() - vScroll;
  field->MoveWindow(plat::Rect{x, y, x + f.Width(), y + f.Height()});
  // Over the graph: after every sibling in the order of painting.
  if (plat::Window* parent = field->GetParent()) {
    const std::vector<plat::Window*> siblings = parent->GetChildren();
    if (!siblings.empty()) field->SetZOrderAfter(siblings.back());
  }
}

plat::Rect CGraphEditBase::GetPaneRect(int pane, int width, int height, int splitX, int splitY) const {
  if (pane != 0) return plat::Rect{};
  const plat::Point s = GetScrollPosition();
  return plat::Rect{-s.x, -s.y, width - s.x, height - s.y};
}

void CGraphEditBase::FillGraph(int pane, CReportGraphData& graph) {
  if (pane != 0) return;
  markCurves_.clear();
  curveOf_.assign(GetShownCount(), -1);
  graph.ClearAnchor();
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
  // Nothing of the old graph survives: a new item in a new window.
  AttachGraph();
  UpdateScrollSizes();
}

int CGraphEditBase::OnRebuildRequest(int selection) {
  if (CContainer* frame = GetDocumentFrame()) frame->SaveAndCheck();
  if (xAxis_ && xAxis_->Exists() && selection >= 0 && selection < xAxis_->GetCount()) {
    xAxis_->SetCurSel(selection, false);
    xChoice_ = selection;
  }
  RebuildGraph();
  return 1;
}

void CGraphEditBase::OnMessage(unsigned message, int64_t wParam, int64_t lParam) {
  if (message == WM_REBUILD_REQUEST) {
    OnRebuildRequest(static_cast<int>(wParam));
    return;
  }
  CQdEditor::OnMessage(message, wParam, lParam);
}

CReportGraphAxis* AddXAxis(CReportGraphData& graph, bool timeAxis, int flag, bool breakthrough) {
  CReportGraphAxis* x = graph.AddAxis(0, 1, timeAxis ? CStr(CPeakEditor::IDS_TIME_AXIS) : TemperatureItem());
  x->SetScale(true, true, true, timeAxis ? 0.0 : x->GetFixedMin(), x->GetFixedMax());
  x->flagOption = flag != 0;
  x->intOption = 0;
  (void)breakthrough;
  return x;
}

CReportGraphCurve* AddSignalCurve(CReportGraphData& graph, CDataSetColumn::Ptr x, CDataSetColumn::Ptr y,
                                  CDataSetColumn::Ptr extra, int xAxis, int yAxis, uint16_t colourIndex,
                                  uint16_t pale, const CStr& title) {
  CReportGraphCurve* c = graph.AddCurveWithData(title, std::move(x), xAxis, std::move(y), yAxis, nullptr, 0, {});
  if (!c) return nullptr;
  if (extra) c->SetExtraData(std::move(extra));
  COLORREF_t colour = 0;
  if (colourIndex == 0) {
    c->SetSymbol(GetSeriesSymbol(pale), false);
    colour = GetSeriesColor(pale);
  } else {
    c->SetSymbol(11, false);
    colour = GetSeriesColor(static_cast<uint16_t>(colourIndex + 2));
    if (pale != 0) colour = PaleColor(colour, 0.4f);
  }
  c->SetSmooth(0);
  c->SetLineColor(colour);
  c->SetDrawMode(1);
  c->SetPenStyle(0);
  c->Show();
  return c;
}

size_t LinkPeakMarks(CReportGraphCurve& signal, const CPrepPeakData::Curves& marks) {
  size_t linked = 0;
  for (const auto& mark : marks) {
    if (!mark || !mark->IsActive() || mark->HasNoPoints(false)) continue;
    auto copy = std::make_unique<CReportGraphCurve>(mark->GetFormattedTitle(), mark->GetXAxis(), signal.GetYAxis(), 0);
    for (int k = 0; k < CReportGraphCurve::kSlots; ++k)
      if (const CReportGraphCurve::SSlot& slot = mark->GetSlot(k); slot.present)
        copy->SetData(k, slot.data, k == 1 ? signal.GetYAxis() : slot.axis);
    copy->CopyStyle(*mark);
    copy->SetSymbol(mark->GetSymbol(), mark->IsHollow());
    // The curve's own appending adds the mark at the end of the chain.
    signal.CopyVisibilityTo(*copy);
    signal.AttachTwin(std::move(copy));
    ++linked;
  }
  return linked;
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
    y->flagOption = true;
    y->intOption = 0;
  }
  CDataSetColumn::Ptr xs = timeAxis_ ? prep_->GetTimeColumn(i) : prep_->GetTemperatureColumn(i);
  // The first experiment in the first series colour, the others paled.
  const auto n = static_cast<uint16_t>(i);
  if (!AddSignalCurve(graph, xs, prep_->GetSignalColumn(i), nullptr, 1, axisId, n, n, title)) return;
  if (i < curveOf_.size()) curveOf_[i] = static_cast<int>(graph.GetCurves().size()) - 1;
}

void CGraphEditBase::AddPeakMarks(CReportGraphData& graph) {
  markCurves_.clear();
  if (!prep_) return;
  if (static_cast<uint16_t>(prep_->GetEntryCount() - prep_->GetMassSpecEntryCount()) > kMostMarkedSignals) return;
  prep_->ClearKeptColumns();
  for (size_t i = 0; i < prep_->GetEntryCount() && i < records_.size() && i < curveOf_.size(); ++i) {
    if (curveOf_[i] < 0) continue;
    CReportGraphCurve* signal = graph.GetCurve(static_cast<size_t>(curveOf_[i]));
    const int axis = signal->GetYAxis();
    const int ii = static_cast<int>(i);
    if (axis != kFlowKind && axis != kDetectorKind && axis != kMassSpecKind && axis != ii + 7 && axis != ii + 107)
      continue;
    const int type = prep_->GetExperimentType(i);
    if (!timeAxis_ && (type == 6 || type == 11)) continue;
    if (LinkPeakMarks(*signal, prep_->BuildPeakMarkCurves(records_[i], views_[i], timeAxis_, axis, false)) > 0)
      markCurves_.push_back(static_cast<size_t>(curveOf_[i]));
  }
  ApplyPeakMarkVisibility();
}

void CGraphEditBase::ApplyPeakMarkVisibility() {
  CReportGraphData* graph = GetGraphItem(0);
  if (!graph) return;
  const bool show = !options_ || options_->GetEditorFlag2() != 0;
  for (const auto& c : graph->GetCurves())
    if (CReportGraphCurve* marks = c->GetTwin()) marks->SetVisible(show);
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

int CGraphEditBase::AddMenuItems(std::vector<plat::MenuItemInfo>& menu, int pos) {
  const bool marks = !options_ || options_->GetEditorFlag2() != 0;
  const bool overlays = options_ && options_->GetEditorFlag1() != 0;
  // The items and their order come from the editors' menu; the texts are
  // the strings of the commands.
  std::vector<plat::MenuItemInfo> items;
  plat::Menu layout;
  if (layout.LoadMenu(IDR_GRAPH_EDIT_MENU)) items = layout.GetItems({0});
  if (items.empty()) {
    items.resize(4);
    items[0].id = ID_TOGGLE_PEAK_MARKS;
    items[1].id = ID_TOGGLE_OVERLAYS;
    items[2].id = ID_SELECT_EXPERIMENTS;
    items[3].isSeparator = true;
  }
  for (plat::MenuItemInfo& item : items) {
    if (item.id == ID_TOGGLE_PEAK_MARKS) {
      item.text = CStr(IDS_HIDE_PEAK_MARKS).Std();
      item.checked = !marks;
    } else if (item.id == ID_TOGGLE_OVERLAYS) {
      item.text = CStr(IDS_INCLUDE_OVERLAYS).Std();
      item.checked = overlays;
    } else if (item.id == ID_SELECT_EXPERIMENTS) {
      item.text = CStr(static_cast<unsigned>(IDS_SELECT_EXPERIMENTS)).Std();
    }
  }
  const size_t at = std::min(menu.size(), static_cast<size_t>(std::max(0, pos)));
  menu.insert(menu.begin() + static_cast<std::ptrdiff_t>(at), items.begin(), items.end());
  return static_cast<int>(items.size());
}

int CGraphEditBase::OnMenuCommand(int command) {
  if (!GetGraphWin(0)) return 0;
  // Commands of other owners (a high word set) are answered, not acted on.
  if ((command >> 16) != 0 || !options_) return 1;
  // The command came from the graph window that a rebuild replaces: not
  // while that window is still handling it.
  auto rebuildLater = [this] {
    std::weak_ptr<bool> alive = alive_;
    const int selection = XAxisSelection();
    plat::CallLater([this, alive, selection] {
      if (auto a = alive.lock(); a && *a) OnRebuildRequest(selection);
    });
  };
  if (command == ID_TOGGLE_PEAK_MARKS) {
    options_->SetEditorFlag2(options_->GetEditorFlag2() != 0 ? 0 : 1);
    ApplyPeakMarkVisibility();
  } else if (command == ID_TOGGLE_OVERLAYS) {
    // The overlay samples' signals were prepared with the editor: the flag
    // is kept for the next editor, and the graph saved and drawn again.
    options_->SetEditorFlag1(options_->GetEditorFlag1() != 0 ? 0 : 1);
    if (OverlayList* overlays = options_->GetOverlayList(); overlays && !overlays->IsEmpty()) rebuildLater();
  } else if (command == ID_SELECT_EXPERIMENTS) {
    std::shared_ptr<CSelectedExperiments> selection = options_->GetSelectedExperiments();
    CSelectExperimentsDlg dlg(GetWnd(), sample_.GetChemCollectedData(), sample_.GetFileSpec(), options_,
                              selection.get());
    if (dlg.RunModal()) {
      SetModified(true);
      rebuildLater();
    } else {
      // The dialog brings the selection in step with the sample even when
      // it is cancelled, and the report options tell their views: the
      // graph is drawn anew so that no drawing outlives its curves.
      std::weak_ptr<bool> alive = alive_;
      plat::CallLater([this, alive] {
        if (auto a = alive.lock(); a && *a) RebuildGraph();
      });
    }
  }
  return 1;
}

void CGraphEditBase::OnUnitSelectionChange() {
  if (xAxis_ && xAxis_->Exists()) {
    const int keep = xChoice_;
    xAxis_->ResetContent();
    xAxis_->AddItem(CStr(CPeakEditor::IDS_TIME_AXIS), 0, keep == 0);
    xAxis_->AddItem(TemperatureItem(), 1, keep == 1);
    xAxis_->SetCurSel(keep, true);
  }
  // The temperatures in the new unit, then the graph once every observer
  // heard of the change.
  for (size_t i = 0; prep_ && i < data_->GetExperimentCount(); ++i)
    if (CExperiment* x = data_->GetExperiment(i)) prep_->RefreshTemperatures(*x, i);
  PostMessage(WM_REBUILD_REQUEST, XAxisSelection(), 0);
}

// ---- the two editors ----------------------------------------------------

void CStackedEdit::BuildCurves(CReportGraphData& graph) {
  AddXAxis(graph, IsTimeAxis(), 1, GetSample().IsSelective());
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
  graph.ResetAxes();
}

bool COverlayEdit::IsRightAxis(int kind, const std::vector<int>& kinds) {
  std::set<int> distinct(kinds.begin(), kinds.end());
  const bool mass = distinct.count(kMassSpecKind) != 0;
  if (distinct.size() == 2) return kind == kMassSpecKind || (kind == kDetectorKind && !mass);
  if (distinct.size() == 3) return kind == kMassSpecKind;
  return false;
}

void COverlayEdit::BuildCurves(CReportGraphData& graph) {
  AddXAxis(graph, IsTimeAxis(), 1, GetSample().IsSelective());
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
  graph.ResetAxes();
}

COverlayEdit* CreateOverlayEditor(CContainer* frame, CChemLibCollectedData* collected, CNexilReportOptions* options,
                                  CFlowChemSample* sample) {
  if (!sample || !collected || !options) return nullptr;
  auto* editor = new COverlayEdit(frame, *sample);
  editor->InitGraph(false);
  return editor;
}

CStackedEdit* CreateStackedEditor(CContainer* frame, CChemLibCollectedData* collected, CNexilReportOptions* options,
                                  CFlowChemSample* sample) {
  (void)collected;
  if (!options || !sample) return nullptr;
  auto* editor = new CStackedEdit(frame, *sample);
  editor->InitGraph(true);
  return editor;
}

}  // namespace NFlowChem

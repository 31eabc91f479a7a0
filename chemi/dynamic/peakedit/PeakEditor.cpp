#include "chemi/dynamic/peakedit/PeakEditor.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/PeakQuantities.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "chemi/dynamic/peakedit/BreakthroughEditor.h"
#include "chemi/dynamic/peakedit/EditPeaksListCtrl.h"
#include "chemi/dynamic/peakedit/GraphEditBase.h"
#include "chemi/dynamic/peakedit/PeakFitGraphWin.h"
#include "chemi/dynamic/peakedit/PeakEditSettings.h"
#include "chemi/dynamic/peakedit/PeakEditorSubEditor.h"
#include "chemi/dynamic/peakedit/PeaksGraph.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "platform/ui/DeferredCall.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/InteractiveSize.h"

namespace {

constexpr double kSameMaxTime = 2.220446049250313e-16;

CStr WithUnit(unsigned id, const CStr& unit) {
  CStr text(id);
  text.Replace(CStr(u"%s"), unit);
  return text;
}

CStr TemperatureUnitText() { return DCelsius2(0).GetUnits().GetLabel(); }

std::shared_ptr<MetalTable> SampleMetals(CFlowChemSample& sample) {
  auto* info = dynamic_cast<NFlowChem::CSampleInfo*>(sample.GetSampleInfo());
  return info ? info->GetMetalTable() : nullptr;
}

// Linear interpolation of ys over ascending xs, held at the ends.
double Interpolate(double x, const std::vector<double>& xs, const std::vector<double>& ys) {
  if (xs.empty() || ys.size() != xs.size()) return 0.0;
  if (x <= xs.front()) return ys.front();
  if (x >= xs.back()) return ys.back();
  const auto it = std::upper_bound(xs.begin(), xs.end(), x);
  const size_t i = static_cast<size_t>(it - xs.begin());
  const double x0 = xs[i - 1], x1 = xs[i];
  return x1 == x0 ? ys[i - 1] : ys[i - 1] + (ys[i] - ys[i - 1]) * (x - x0) / (x1 - x0);
}

}  // namespace

std::vector<CExperiment*> PeakEditorGroup(const CChemLibCollectedData& data, CExperiment* e) {
  std::vector<CExperiment*> out;
  if (!e) return out;
  CExperimentList group(false);
  data.AddToExperimentGroup(group, e, e->GetPointCount() > 0);
  for (size_t i = 0; i < group.GetCount(); ++i)
    if (CExperiment* x = group.GetAt(i)) out.push_back(x);
  if (out.empty()) out.push_back(e);
  return out;
}

CPeakEditor::CPeakEditor(CContainer* frame, CFlowChemSample& sample, const std::vector<CExperiment*>& group)
    : CQdEditor(sample.IsSelective() ? IDD_BREAKTHROUGH_EDITOR : IDD_PEAK_EDITOR, frame, sample.GetChemCollectedData(),
                sample.GetFileSpec()),
      CInteractive(this, GetDialogTemplateExtent(sample.IsSelective() ? IDD_BREAKTHROUGH_EDITOR : IDD_PEAK_EDITOR)),
      breakthrough_(sample.IsSelective()),
      sample_(sample),
      alive_(std::make_shared<bool>(true)) {
  SetSplitFactors(0.5, 0.5);
  SetMinRightWidth(0);
  if (group.empty() && sample.GetChemCollectedData())
    data_ = std::make_shared<CPeakEditorData>(sample.GetChemCollectedData()->GetExperimentList(), SampleMetals(sample));
  else
    data_ = std::make_shared<CPeakEditorData>(group, SampleMetals(sample));
  prep_ = std::make_shared<CPrepPeakData>(*data_);
  SetLayoutKind(2);
  CExperiment* x = data_->GetExperiment(0);
  SetTitle(CStr(CFlowChemSample::IDS_EDITOR_EXPERIMENT) + CStr(u" - ") + (x ? x->GetDescription() : CStr()));
}

CPeakEditor::~CPeakEditor() {
  *alive_ = false;
  if (CContainer* frame = GetDocumentFrame()) frame->SetSizeCallbacks({}, {});
  // The graph goes before the data it draws.
  graph_.reset();
}

void CPeakEditor::CreateSubEditor() {
  if (!Exists()) return;
  panel_ = static_cast<CParamSubEditor*>(AddSubEditor(NewPanel()));
  InitFields();
  if (panel_) panel_->InitPanel();
  if (CHrxHub* hub = CHrxHub::Get()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response == HRX_ACCEPTED) ApplySampleStatus(answer.status, true);
  }
  if (CContainer* frame = GetDocumentFrame()) {
    std::weak_ptr<bool> alive = alive_;
    // The size the user left the last editor at; at first the form's own
    // size, a little wider, over as much again for the graph.
    const plat::Size form = GetFormSize();
    size_ = std::make_unique<CInteractiveSize>(CPeakEditSettings::Get(), CStr(u"PeakEditorSize"), form.cx + 24,
                                               form.cy + 90);
    CInteractiveSize* size = size_.get();
    frame->SetSizeCallbacks([size] { return size->GetInitialSize(); },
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

CPeakEditor::CParamSubEditor* CPeakEditor::NewPanel() {
  const auto* conditions = dynamic_cast<const CChemLibAnalysisConditions*>(sample_.GetAnalysisConditions());
  return new CPeakEditorSubEditor(*this, data_, conditions ? conditions->GetModel() : NFlowChem::EModel{CChemLibTaskBase::kModelNone});
}

void CPeakEditor::LayoutPanes() {
  if (!Exists()) return;
  const plat::Rect r = GetClientRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  ResizeContent(0, r.Width(), r.Height());
  UpdateScrollSizes(plat::Size{r.Width(), r.Height()});
}

plat::Size CPeakEditor::GetFormSize() const {
  const plat::Size form = GetDialogTemplateExtent(GetResourceId());
  return plat::Size{form.cx + 20, 2 * form.cy};
}

void CPeakEditor::ResizeContent(int, int width, int height) {
  if (!Exists() || width <= 0 || height <= 0) return;
  LayoutWindows(width, height);
  if (!panel_ || !graph_ || !graph_->Exists()) return;
  // The graph at the top of the view, as wide as its pane and as high; the
  // x-axis choice stays on the panel.
  const plat::Point s = GetScrollPosition();
  const plat::Rect g = graph_->GetWindowRect();
  NFlowChem::SetGraphWindowRegion(graph_.get(), nullptr, g.Width(), g.Height(), s.x, s.y);
}

void CPeakEditor::UpdateScrollSizes(plat::Size size) {
  if (!graph_ || !graph_->Exists()) return;
  const int needed = graph_->GetWindowRect().Height() + GetDialogTemplateExtent(GetResourceId()).cy;
  SetScrollSize(needed > size.cy ? plat::Size{size.cx, needed} : plat::Size{0, 0});
}

CChemLibCollectedData* CPeakEditor::GetCollectedData() const { return sample_.GetChemCollectedData(); }

std::vector<CPeakSet>& CPeakEditor::GetCurrentFitSets() {
  static std::vector<CPeakSet> none;
  none.clear();
  return data_ ? data_->GetFitSets(data_->GetCurrentIndex()) : none;
}

const CSubsetOptions& CPeakEditor::GetCollectedDataOptions() const { return sample_.GetSubsetOptions(); }

std::vector<SPeakRecord>& CPeakEditor::GetCurrentPeakRecords() {
  static std::vector<SPeakRecord> none;
  none.clear();
  return data_ ? data_->GetPeakRecords(data_->GetCurrentIndex()) : none;
}

bool CPeakEditor::IsCurrentExperimentType14() const {
  const CExperiment* x = GetCurrentExperiment();
  return x && x->GetExperimentType() == 14;
}

bool CPeakEditor::IsEditingAllowed() const { return panel_ ? panel_->IsEditingAllowed() : true; }

void CPeakEditor::EnableSnapButton(bool on) {
  if (panel_) panel_->EnableSnapButton(on);
}

CPeakTableListCtrl* CPeakEditor::GetActiveList() const { return panel_ ? panel_->GetListControl() : nullptr; }

bool CPeakEditor::IsDeleteEnabled() const { return panel_ && panel_->IsDeleteEnabled(); }

CPeaksGraph* CPeakEditor::GetGraphWindow() const { return graph_.get(); }

double CPeakEditor::GetSignalSign() const {
  if (!data_ || !prep_) return 1.0;
  const size_t i = data_->GetCurrentIndex();
  if (prep_->UsesInvalidCalibration(i) && prep_->GetCalibration(i).IsInverted()) return 1.0;
  return data_->IsSignalInverted() ? -1.0 : 1.0;
}

double CPeakEditor::GetSignalOffset() const {
  if (!data_ || !prep_ || !data_->HasCurrentLists() || !GetCurrentExperiment()) return 0.0;
  const size_t i = data_->GetCurrentIndex();
  if (prep_->UsesInvalidCalibration(i) && prep_->GetCalibration(i).IsInverted()) return 0.0;
  return data_->HasStartValueFlag() ? prep_->GetStartValue(i) * GetSignalSign() : 0.0;
}

void CPeakEditor::Refresh() {
  CInteractive::UpdateViews();
  if (CPeakTableListCtrl* list = GetActiveList()) list->Fill(list->GetSelectedRow());
  if (graph_) graph_->InvalidateWindow(false);
}

void CPeakEditor::OnShowExperiment(uint32_t selection, bool timeAxis, std::function<void()> before) {
  if (data_) data_->Commit(true);
  if (CChemLibCollectedData* c = GetCollectedData()) c->SetPeakEditorSelection(selection);
  auto* container = dynamic_cast<CDocumentContainer*>(GetDocumentFrame());
  if (!container) return;
  SetModified(true);
  // The record is saved before the switch takes effect.
  container->SaveAndCheck();
  // The editor is rebuilt by its container, which deletes it: not while it
  // is handling the message.
  std::weak_ptr<bool> alive = alive_;
  plat::CallLater([alive, container, before, timeAxis] {
    if (auto a = alive.lock(); !a || !*a) return;
    const int view = container->GetView();
    container->SelectView(1);
    if (before) before();
    container->SelectView(view);
    container->SetModified(true);
    // The editor that took this one's place shows the x axis this one
    // showed (the integrated peaks only: the fitted view is on time).
    CPeakEditor* shown = dynamic_cast<CPeakEditor*>(container->GetActivePage());
    for (CQdEditor* p : container->GetPages())
      if (!shown) shown = dynamic_cast<CPeakEditor*>(p);
    CParamSubEditor* panel = shown ? shown->GetSubEditor() : nullptr;
    if (panel && !shown->IsFitView() && shown->IsTimeAxis() != timeAxis) panel->SetXAxis(timeAxis ? 0 : 1);
  });
}

void CPeakEditor::ClearPeaks(bool all) {
  if (graph_) graph_->GetController().ResetMarks();
  if (!data_) return;
  if (!IsFitView() || all) {
    GetCurrentPeakRecords().clear();
    if (CPeakTableListCtrl* list = GetActiveList()) list->Select(-1);
  }
  if (IsFitView() || all) GetCurrentFitSets().clear();
  data_->Commit(all);
  Refresh();
  SetModified(true);
}

bool CPeakEditor::DeletePeak(int k) {
  if (!data_ || !data_->HasCurrentLists() || k < 0) return false;
  int n = 0;
  if (IsFitView()) {
    auto* list = dynamic_cast<CFitPeaksListCtrl*>(GetActiveList());
    const auto [set, curve] = list ? list->FindRow(k) : std::pair<int, int>{-1, -1};
    auto& sets = GetCurrentFitSets();
    if (set < 0 || curve < 0 || set >= static_cast<int>(sets.size())) return false;
    sets[static_cast<size_t>(set)].RemoveCurve(static_cast<size_t>(curve));
    if (auto* fit = dynamic_cast<CPeakFitGraphWin*>(graph_.get())) fit->RebuildSetMarks(sets[static_cast<size_t>(set)], set);
    n = list->CurveCount();
  } else {
    auto& records = GetCurrentPeakRecords();
    if (k >= static_cast<int>(records.size())) return false;
    records.erase(records.begin() + k);
    n = static_cast<int>(records.size());
  }
  if (CPeakTableListCtrl* list = GetActiveList()) list->Fill(n == 0 ? -1 : k < n ? k : k - 1);
  data_->Commit(false);
  SetModified(true);
  return true;
}

void CPeakEditor::ClearAllExperiments() {
  if (graph_) graph_->GetController().ResetMarks();
  if (!data_) return;
  for (size_t i = 0; i < data_->GetExperimentCount(); ++i) {
    CExperiment* x = data_->GetExperiment(i);
    // An empty slot holds nothing to clear; the experiments after it still
    // have their intervals.
    if (!x) continue;
    x->GetPeakTable().Clear();
    data_->GetPeakRecords(i).clear();
  }
  OnAllCleared();
  Refresh();
  SetModified(true);
}

bool CPeakEditor::DeleteRecordInAllExperiments(int k) {
  if (!data_ || !data_->HasCurrentLists() || k < 0 || k >= static_cast<int>(GetCurrentPeakRecords().size()))
    return false;
  for (size_t i = 0; i < data_->GetExperimentCount(); ++i) {
    if (i == data_->GetCurrentIndex()) continue;
    auto& records = data_->GetPeakRecords(i);
    if (k < static_cast<int>(records.size())) records.erase(records.begin() + k);
  }
  return DeletePeak(k);
}

bool CPeakEditor::InsertPeakRecord(int k, const SPeakRecord& record) {
  if (!data_ || IsFitView() || !data_->HasCurrentLists()) return false;
  auto& records = GetCurrentPeakRecords();
  if (k < 0 || k > static_cast<int>(records.size())) return false;
  records.insert(records.begin() + k, record);
  std::stable_sort(records.begin(), records.end(),
                   [](const SPeakRecord& a, const SPeakRecord& b) { return a.maxTime < b.maxTime; });
  int row = 0;
  for (size_t i = 0; i < records.size(); ++i)
    if (std::fabs(records[i].maxTime - record.maxTime) <= kSameMaxTime) {
      row = static_cast<int>(i);
      break;
    }
  if (CPeakTableListCtrl* list = GetActiveList()) list->Fill(row);
  data_->Commit(false);
  SetModified(true);
  return true;
}

bool CPeakEditor::InsertFitSet(int k, const CPeakSet& set) {
  if (!data_ || !IsFitView() || !data_->HasCurrentLists()) return false;
  auto& sets = data_->GetFitSets(data_->GetCurrentIndex());
  if (k < 0 || k > static_cast<int>(sets.size())) return false;
  sets.insert(sets.begin() + k, set);
  std::stable_sort(sets.begin(), sets.end(), [](const CPeakSet& a, const CPeakSet& b) { return a.GetX1() < b.GetX1(); });
  int row = 0;
  for (const CPeakSet& s : sets) {
    if (s.GetX1() == set.GetX1() && s.GetX2() == set.GetX2()) break;
    row += static_cast<int>(s.GetCurveCount());
  }
  if (CPeakTableListCtrl* list = GetActiveList()) list->Fill(row);
  data_->Commit(false);
  SetModified(true);
  return true;
}

int CPeakEditor::GetCurveModelType() const { return panel_ ? panel_->GetCurveModel() : 0; }

void CPeakEditor::RecomputePeakTemperatures() {
  CExperiment* x = GetCurrentExperiment();
  if (!x || !data_) return;
  std::vector<double> values, times;
  x->GetSeries(1, values, times, true, true);
  const std::vector<double> temperatures = NPeakSource::TemperaturesAt(*x, times);
  for (SPeakRecord& r : GetCurrentPeakRecords()) {
    r.startTemperature = Interpolate(r.startTime, times, temperatures);
    r.endTemperature = Interpolate(r.endTime, times, temperatures);
    r.maxTemperature = Interpolate(r.maxTime, times, temperatures);
    // A stored peak may have no width; it has no ramp either.
    const double dt = r.endTime - r.startTime;
    r.rampRate = dt != 0.0 ? (r.endTemperature - r.startTemperature) / dt : 0.0;
  }
  data_->Commit(true);
  if (prep_) {
    data_->GetPreparedDataList()->GetAt(data_->GetCurrentIndex()).SetTemperatures(temperatures);
    prep_->RefreshTemperatures(*x, data_->GetCurrentIndex());
  }
  Refresh();
}

void CPeakEditor::KeepCurveStyle(const CReportGraphCurve& curve) {
  keptStyle_ = std::make_unique<CReportGraphCurve>();
  keptStyle_->CopyStyle(curve);
}

void CPeakEditor::ShowGraph(std::shared_ptr<CPeaksGraph> window) {
  if (!window) return;
  graph_ = window;
  if (GetGraphWin(0))
    ReplaceGraph(0, false, window);
  else
    SetGraphWin(0, false, window);
  LayoutPanes();
}

plat::Rect CPeakEditor::GetPaneRect(int pane, int width, int height, int splitX, int splitY) const {
  plat::Rect r = CInteractive::GetPaneRect(pane, width, height, splitX, splitY);
  if (pane == 0) r.right = width - GetScrollPosition().x;
  if (pane == 1) r = plat::Rect{};
  return r;
}

void CPeakEditor::FillGraph(int pane, CReportGraphData& graph) {
  if (pane != 0 || !prep_) return;
  BuildPeakGraph(*this, graph, IsTimeAxis(), true);
  if (keptStyle_ && !graph.GetCurves().empty()) graph.GetCurve(0)->CopyStyle(*keptStyle_);
  temperatureChoice_ = -1;
  RefreshGraph(pane, graph);
}

void CPeakEditor::RefreshGraph(int pane, CReportGraphData& graph) {
  if (pane != 0 || graph.GetCurves().empty() || !data_ || !data_->HasCurrentLists()) return;
  if (CReportGraphAxis* y = graph.GetAxis(2)) y->SetTitle(CFormattedText(GetPeakGraphYTitle(*this)));
  // The fitted view draws each set's model curves and its residual over
  // the signal, the selected curve lit: linked behind the signal, shown and
  // hidden with it.
  CReportGraphCurve* signal = graph.GetCurve(0);
  signal->DeleteTwins();
  if (!IsFitView() || !prep_) return;
  int set = -1, curve = -1;
  auto* list = dynamic_cast<CFitPeaksListCtrl*>(GetActiveList());
  if (list && editedMark_ < 0) std::tie(set, curve) = list->FindRow(list->GetSelectedRow());
  const size_t i = data_->GetCurrentIndex();
  const CPeakEditorData::SViewState view = data_->GetViewState();
  const bool inverted = prep_->GetCalibration(i).IsInverted();
  for (const auto& model : prep_->BuildFitCurves(GetCurrentFitSets(), set, curve, editedMark_)) {
    if (!model || !model->IsActive() || model->HasNoPoints(false) || !model->GetXData() || !model->GetYData()) continue;
    std::vector<double> y = model->GetYData()->GetNumbers();
    prep_->TransformSeries(y, view, i, inverted);
    if (data_->IsPeaksOff()) continue;
    CDataSetColumn::Ptr ys = CDataSetColumn::Create();
    ys->SetNumbers(y);
    auto c = std::make_unique<CReportGraphCurve>(CFormattedText(), 1, 2, 0);
    c->SetXData(model->GetXData(), 1);
    c->SetYData(ys, 2);
    c->CopyStyle(*model);
    signal->CopyVisibilityTo(*c);
    signal->AttachTwin(std::move(c));
  }
}

void CPeakEditor::OnUnitSelectionChange() {
  CExperiment* x = GetCurrentExperiment();
  if (!panel_ || !x || !prep_) return;
  const size_t i = data_->GetCurrentIndex();
  prep_->RefreshSeries(*x, data_->GetViewState(), prep_->GetCalibration(i).IsInverted());
  prep_->RefreshTemperatures(*x, i);
  panel_->OnUnitsChanged();
  panel_->ShowCurrentExperiment();
}

CStr CPeakEditor::GetPeakGraphYTitle(const CPeakEditor& editor) {
  const CExperiment* x = editor.GetCurrentExperiment();
  if (!x || !CExperiment::IsMassChannel(x->GetChannelName())) {
    if (editor.data_ && editor.data_->CurrentUsesInvalidCalibration())
      return WithUnit(IDS_Y_FLOW, DFlowRateChemL(0).GetUnits().GetLabel());
    return CStr(IDS_Y_SIGNAL);
  }
  return WithUnit(IDS_Y_MASS_SPEC, editor.prep_ ? editor.prep_->GetLabel(editor.data_->GetCurrentIndex()) : CStr());
}

void CPeakEditor::BuildPeakGraph(CPeakEditor& editor, CReportGraphData& graph, bool timeAxis, bool hideTemperature) {
  auto prep = editor.prep_;
  auto data = editor.data_;
  if (!prep || !data) return;
  const size_t i = data->GetCurrentIndex();
  const CStr unit = TemperatureUnitText();
  NFlowChem::AddXAxis(graph, timeAxis, 0, false);
  CReportGraphAxis* y = graph.AddAxis(2, 2, GetPeakGraphYTitle(editor));
  y->SetScale(true, true, true, 0, 1);
  y->flagOption = false;
  y->intOption = 0;
  CDataSetColumn::Ptr xs = timeAxis ? prep->GetTimeColumn(i) : prep->GetTemperatureColumn(i);
  CDataSetColumn::Ptr ys = prep->GetSignalColumn(i);
  if (!xs || !ys) {
    graph.ResetAxes();
    return;
  }
  const bool flow = data->CurrentUsesInvalidCalibration();
  NFlowChem::AddSignalCurve(graph, xs, ys, nullptr, 1, 2, static_cast<uint16_t>(i), 0,
                            CStr(flow ? IDS_CURVE_FLOW : IDS_CURVE_SIGNAL));
  if (timeAxis) {
    if (CDataSetColumn::Ptr temps = prep->GetTemperatureColumn(i); temps && temps->GetCount() > 0) {
      CStr title = WithUnit(IDS_TEMPERATURE_CURVE, unit);
      title.Replace(CStr(u"%s"), prep->GetLabel(i));
      CReportGraphCurve* tc = AddAuxiliaryCurve(graph, xs, temps, 3, WithUnit(IDS_TEMPERATURE_AXIS, unit), title,
                                                static_cast<uint16_t>(i));
      if (tc && hideTemperature) tc->Hide();
    }
    // The auxiliary inputs, on axes of their own, hidden until the graph's
    // menu shows them.
    const bool peakAnalysis = editor.GetCollectedDataOptions().IsOn(6147);
    const struct {
      CDataSetColumn::Ptr series;
      int axis;
      unsigned axisTitle, nameOn, nameOff;
    } extras[] = {{prep->GetChannelFiveColumn(i), 4, IDS_EXTRA_AXIS_1, IDS_EXTRA_1_ON, IDS_EXTRA_1_OFF},
                  {prep->GetChannelSixColumn(i), 5, IDS_EXTRA_AXIS_2, IDS_EXTRA_2_ON, IDS_EXTRA_2_OFF}};
    for (const auto& e : extras) {
      if (!e.series || e.series->GetCount() == 0) continue;
      const CStr name(peakAnalysis ? e.nameOn : e.nameOff);
      if (CReportGraphCurve* c = AddAuxiliaryCurve(graph, xs, e.series, e.axis, CStr(e.axisTitle),
                                                   name + CStr(u" - ") + prep->GetLabel(i), static_cast<uint16_t>(i)))
        c->Hide();
    }
  }
  graph.ResetAxes();
}

CReportGraphCurve* CPeakEditor::AddAuxiliaryCurve(CReportGraphData& graph, CDataSetColumn::Ptr times,
                                                  CDataSetColumn::Ptr series, int axisId, const CStr& axisTitle,
                                                  const CStr& title, uint16_t colourIndex) {
  CReportGraphAxis* a = graph.AddAxis(3, axisId, axisTitle);
  a->SetScale(true, true, true, 0.0, 1.0);
  CReportGraphCurve* c = NFlowChem::AddSignalCurve(graph, std::move(times), series, nullptr, 1, axisId, colourIndex, 0, title);
  if (!c) return nullptr;
  a->SetViewRange(series->GetMin(), series->GetMax());
  return c;
}

// ---- the sample's interactive editors ---------------------------------------

namespace {

bool OpenPeakEditor(CDocumentContainer& container, CFlowChemSample& sample, int n) {
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  if (!data || n < 0) return false;
  if (n < 2) {
    if (!GetDialogTemplateSize(NFlowChem::CGraphEditBase::IDD_GRAPH_EDIT).created) return false;
    auto* options = dynamic_cast<CNexilReportOptions*>(sample.GetReportOptions());
    NFlowChem::CGraphEditBase* editor = nullptr;
    if (n == 0)
      editor = NFlowChem::CreateOverlayEditor(&container, data, options, &sample);
    else
      editor = NFlowChem::CreateStackedEditor(&container, data, options, &sample);
    return editor && editor->Exists();
  }
  const int page = sample.IsSelective() ? CPeakEditor::IDD_BREAKTHROUGH_EDITOR : CPeakEditor::IDD_PEAK_EDITOR;
  if (!GetDialogTemplateSize(page).created) return false;
  int k = n - 2;
  CExperiment* chosen = nullptr;
  for (CExperiment* e : data->GetExperimentList().Items()) {
    if (!e || (e->GetPointCount() == 0 && data->GetLinkCount(e->GetGuid()) == 0)) continue;
    if (k-- == 0) {
      chosen = e;
      break;
    }
  }
  if (!chosen) return false;
  CPeakEditor* editor = sample.IsSelective() ? new CBreakthroughEditor(&container, sample, PeakEditorGroup(*data, chosen))
                                             : new CPeakEditor(&container, sample, PeakEditorGroup(*data, chosen));
  editor->SetBaseExperiment(chosen);
  editor->CreateSubEditor();
  return editor->Exists();
}

}  // namespace

void InstallPeakEditors() {
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        auto* sample = dynamic_cast<CFlowChemSample*>(&record);
        if (sample && operation == 26 && OpenPeakEditor(container, *sample, extra)) return true;
        return previous ? previous(container, record, operation, extra) : false;
      });
}

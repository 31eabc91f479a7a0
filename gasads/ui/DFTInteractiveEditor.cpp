#include "gasads/ui/DFTInteractiveEditor.h"
#include "gasads/ui/DFTResultGraphDlg.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "adsorptive/ui/DFTRegularizationEdit.h"
#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "documents/FileSubsystem.h"
#include "forms/Container.h"
#include "forms/FieldData.h"
#include "forms/RadioField.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/GAD.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/GraphPointWin.h"

// ---------------------------------------------------------------- idle steps

namespace {

struct SPendingStep {
  CDFTScanSteps::Step step;
  bool cancelled = false;
};

struct SStepState {
  CDFTScanSteps::SQueue queue;
  std::list<std::shared_ptr<SPendingStep>> pending;
  bool hookInstalled = false;
};

SStepState& Steps() {
  static SStepState s;
  return s;
}

}  // namespace

void CDFTScanSteps::SetQueue(SQueue queue) { Steps().queue = std::move(queue); }

void* CDFTScanSteps::Push(Step step) {
  SStepState& s = Steps();
  if (s.queue.push) return s.queue.push(std::move(step));
  auto entry = std::make_shared<SPendingStep>();
  entry->step = std::move(step);
  s.pending.push_back(entry);
  if (!s.hookInstalled) {
    s.hookInstalled = true;
    plat::SetIdleHook([](long) { return RunPending(); });
  }
  return entry.get();
}

void CDFTScanSteps::Cancel(void* handle) {
  if (!handle) return;
  SStepState& s = Steps();
  if (s.queue.cancel) {
    s.queue.cancel(handle);
    return;
  }
  for (auto& e : s.pending)
    if (e.get() == handle) e->cancelled = true;
  s.pending.remove_if([](const std::shared_ptr<SPendingStep>& e) { return e->cancelled; });
}

bool CDFTScanSteps::RunPending() {
  SStepState& s = Steps();
  // A step may cancel or push steps; the pass runs the ones there now.
  std::vector<std::shared_ptr<SPendingStep>> now(s.pending.begin(), s.pending.end());
  for (auto& e : now) {
    if (e->cancelled) continue;
    if (!e->step()) e->cancelled = true;
  }
  s.pending.remove_if([](const std::shared_ptr<SPendingStep>& e) { return e->cancelled; });
  return !s.pending.empty();
}

size_t CDFTScanSteps::PendingCount() { return Steps().pending.size(); }

// ---------------------------------------------------------------- editor

namespace {

CStr Text(unsigned id) { return CStr(id); }

}  // namespace

CDFTInteractiveEditor::CDFTInteractiveEditor(CQdEditor& page, CDFTReportType& report, CReportType* isotherm,
                                             std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks)
    : CInteractiveReport(page.GetWnd(), plat::Size{400, 300}, &report, isotherm, std::move(data), settings,
                         std::move(hooks)),
      CDFTBaseReportEditor(page, report, report.IsDualModel() ? IDD_DFT_DUAL_INTERACTIVE : IDD_DFT_SINGLE_INTERACTIVE),
      dft_(report),
      dual_(report.IsDualModel()) {
  pointWin_ = std::make_shared<CReportGraphPointWin>(1);
  // The isotherm pane, its range and the points the user excludes belong to
  // the branch the report fits.
  SetDesorptionBranch(!dual_ && report.branch != CDFTReportType::kAdsorptionBranch);
  BuildFields();
  TellSample(GetFirstDataSet());
  if (dual_) {
    if (auto* radio = static_cast<CQdRadioField*>(
            page.AddField(new CQdRadioField(IDC_DFT_ISO_FIRST, IDC_DFT_ISO_SECOND, MakeFieldData(&isoSelection_)))))
      radio->setNotifyChanged([this] { OnIsothermSelectionChanged(); });
    dft_.SetAllDataSets(false);
    ShowSampleNames();
  }
  InitDFTFields(false);
}

CDFTInteractiveEditor::~CDFTInteractiveEditor() {
  *alive_ = false;
  CancelStep();
}

void CDFTInteractiveEditor::Start() {
  CreateGraphWin(0, false);
  SetGraphWin(2, false, pointWin_);
  started_ = true;
  // Reads the stored range and exclusions and computes the first step.
  StartEditing(false);
}

void CDFTInteractiveEditor::CancelStep() {
  if (!queued_) return;
  CDFTScanSteps::Cancel(queued_);
  queued_ = nullptr;
}

void CDFTInteractiveEditor::Recalculate() {
  if (!started_) return;
  // Options that leave the scan's inputs alone (the graphs shown, the
  // overlays) refit the data sets only, not the sixteen regularisation
  // values again.
  if (!scanKey_.empty() && dft_.GetScanCount() > 0 && ScanKey() == scanKey_) dft_.ClearDataSetResults();
  else dft_.ClearResults();
  StartCalculation();
}

std::string CDFTInteractiveEditor::ScanKey() {
  SDFTCalcInput in;
  dft_.FillCalcInput(in, GetFirstDataSet());
  std::string key;
  auto add = [&key](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
  auto addNumbers = [&](const CNumVector<double>& v) {
    const uint32_t n = v.GetCount();
    add(&n, sizeof n);
    for (uint32_t i = 0; i < n; ++i) {
      const double x = v[i];
      add(&x, sizeof x);
    }
  };
  auto addText = [&](const CStr& t) {
    const std::string u = t.ToUtf8();
    const size_t n = u.size();
    add(&n, sizeof n);
    key += u;
  };
  auto addModel = [&](const CDFTModelSpecBase& m) {
    add(&m.valid, sizeof m.valid);
    addText(m.path);
    addText(m.name);
  };
  addNumbers(in.firstPressures);
  addNumbers(in.firstAmounts);
  addModel(in.firstModel);
  addText(in.firstAdsorptive);
  add(&in.firstTemperature, sizeof in.firstTemperature);
  addNumbers(in.secondPressures);
  addNumbers(in.secondAmounts);
  addModel(in.secondModel);
  addText(in.secondAdsorptive);
  add(&in.secondTemperature, sizeof in.secondTemperature);
  for (double w : in.candidateWeights) add(&w, sizeof w);
  add(&in.logSpacingAdaptation, 1);
  add(&in.splineRepresentation, 1);
  for (uint16_t i = 0; i < CDFTRegularization::kChoices; ++i) {
    const double p = dft_.regularization.GetParam(i);
    add(&p, sizeof p);
  }
  return key;
}

void CDFTInteractiveEditor::StartCalculation() {
  CancelStep();
  ++starts_;
  // The scan now under way is made from what the inputs are now.
  scanKey_ = ScanKey();
  const uint16_t count = dft_.GetDataSetCount(*GetDataSets());
  if (!dft_.DoPlotReport(*GetDataSets(), count)) {
    Refresh();
    return;
  }
  if (!dft_.IsComplete(*GetDataSets())) {
    std::weak_ptr<bool> alive = alive_;
    queued_ = CDFTScanSteps::Push([this, alive] {
      if (alive.expired() || !*alive.lock()) return false;
      const bool again = RunStep();
      if (!again) queued_ = nullptr;
      return again;
    });
  }
  Refresh();
}

bool CDFTInteractiveEditor::RunStep() {
  const GADList& data = *GetDataSets();
  if (dft_.IsComplete(data)) return false;
  if (!dft_.DoPlotReport(data, dft_.GetDataSetCount(data))) return false;
  ++steps_;
  Refresh();
  return !dft_.IsComplete(data);
}

void CDFTInteractiveEditor::Refresh() {
  dft_.ApplySelectedScan();
  // The panes (distribution and regularisation graphs) and the isotherm.
  Redraw();
  AddFittedCurves();
  if (CReportGraphRangeWin* w = GetIsothermWin()) {
    w->OnItemUpdate(5);
    w->InvalidateWindow();
  }
}

void CDFTInteractiveEditor::AddFittedCurves() {
  CReportGraphData* graph = GetIsothermGraph();
  if (!graph || !GetIsothermReportType()) return;
  const std::shared_ptr<CDFTCalc> result = dft_.GetResult(0);
  const GAD* gad = GetFirstDataSet();
  const CStr name = gad ? gad->GetDescription() : CStr();
  // A fit of both branches joins the adsorption points below the
  // desorption branch's last pressure: the pane shows them beside the
  // desorption points the range and the exclusions work on.
  if (!dual_ && gad && dft_.branch == CDFTReportType::kBothBranches) {
    std::vector<double> dx, dy, x, y;
    CPressureRange unlimited = gad->fullRange;
    gad->GetPointVectors(dx, dy, 1, dft_.GetReportListId(), unlimited, GAD::kDesorption);
    CPressureRange below;
    below.Assign(unlimited);
    below.SetLower(0);
    below.SetUpper(dx.empty() ? 1.0 : dx.back());
    gad->GetPointVectors(x, y, 1, dft_.GetReportListId(), below, GAD::kAdsorption);
    CReportGraphCurve* ads = graph->AddCurve(
        FormatTextWith(CStr(u"%1% : %2%"), name.ToWide(), Text(CDFTReportType::IDS_ADSORPTION).ToWide()), 1, 2, 0);
    ads->ApplySeriesStyle(2, 1, 0);
    ads->SetSymbol(4, false);
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) ads->AddPoint(x[i], y[i]);
  }
  if (!result || !result->IsSuccess()) return;
  // The dual fit names its curve after the sample's adsorption points it
  // fits, as the second sample's fit is named after that sample's points.
  const CStr fitTitle =
      dual_ ? FormatTextWith(CStr(u"%1% : %2% - %3%"), name.ToWide(), Text(CDFTReportType::IDS_ADSORPTION).ToWide(),
                             Text(IDS_FITTED).ToWide())
            : FormatTextWith(CStr(u"%1%: %2%"), name.ToWide(), Text(IDS_FITTED).ToWide());
  CReportGraphCurve* fit = graph->AddCurve(fitTitle, 1, 2, 0);
  fit->ApplySeriesStyle(1, 0, 0);
  fit->SetLineColor(GetSeriesColor(1));
  dft_.AddFittedCurve(*fit, *result);
  if (!dual_) return;
  const CStr second = dft_.GetSecondSampleDescription();
  CReportGraphCurve* points = graph->AddCurve(
      FormatTextWith(CStr(u"%1% : %2%"), second.ToWide(), Text(CDFTReportType::IDS_ADSORPTION).ToWide()), 1, 2, 0);
  points->ApplySeriesStyle(2, 2, 0);
  points->SetSymbol(4, false);
  if (dft_.AddSecondIsothermCurve(*points) < 0) return;
  CReportGraphCurve* secondFit =
      graph->AddCurve(FormatTextWith(CStr(u"%1% - %2%"), points->GetTitle().ToWide(), Text(IDS_FITTED).ToWide()), 1, 2, 0);
  secondFit->ApplySeriesStyle(1, 3, 0);
  secondFit->SetLineColor(GetSeriesColor(3));
  dft_.AddSecondFittedCurve(*secondFit, *result);
}

// ---------------------------------------------------------------- graphs

void CDFTInteractiveEditor::SetupRegularizationGraph(CReportGraphData& graph) {
  graph.SetTitle(CFormattedText(Text(IDS_REG_TITLE)));
  CReportGraphAxis* x = graph.AddAxis(0, 1, Text(IDS_REG_X));
  x->SetScale(false, false, false, kZeroMarker, 100);
  CReportGraphAxis* left = graph.AddAxis(2, 2, Text(IDS_REG_RESIDUAL));
  left->SetScale(true, true, true, 0, 1);
  left->SetUnits(UT_GasAmountAdsorbed());
  CReportGraphAxis* right = graph.AddAxis(3, 3, Text(IDS_REG_ROUGHNESS));
  right->SetScale(true, true, true, 0, 1);
  // Each y axis takes the colour of its curve, so the two scales read apart.
  left->titleColour = left->labelColour = GetSeriesColor(0);
  right->titleColour = right->labelColour = GetSeriesColor(1);
  CReportGraphCurve* residual = graph.AddCurve(Text(IDS_REG_RESIDUAL), 1, 2, 0);
  residual->ApplySeriesStyle(3, 0, 0);
  residual->SetSymbol(4, false);
  residual->SetLineColor(GetSeriesColor(0));
  CReportGraphCurve* roughness = graph.AddCurve(Text(IDS_REG_ROUGHNESS), 1, 3, 0);
  roughness->ApplySeriesStyle(3, 1, 0);
  roughness->SetSymbol(4, false);
  roughness->SetLineColor(GetSeriesColor(1));
}

// The fit reaches down to the micropores: the pane shows the relative
// pressure from 1e-6 on a log scale, the quantity from 0.
void CDFTInteractiveEditor::DecorateIsothermGraph(CReportGraphData& graph) {
  graph.SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_ISOTHERM_TITLE))));
  if (CReportGraphAxis* x = graph.GetAxis(1)) {
    x->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_ISOTHERM_X))));
    x->SetUnits(UT_RelativePressure());
    // The dual fit compares two samples over the whole low-pressure end.
    if (dual_)
      x->SetScale(false, false, false, 1e-10, 1.0);
    else
      x->SetScale(false, true, false, 1e-6, 1.0);
  }
  if (CReportGraphAxis* y = graph.GetAxis(2)) {
    y->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_ISOTHERM_Y))));
    y->SetScale(true, false, true, 0, 1);
  }
  // The measured points are named after the sample and the branch they are.
  if (!graph.GetCurves().empty()) {
    const GAD* gad = GetFirstDataSet();
    const bool desorption = !dual_ && dft_.branch != CDFTReportType::kAdsorptionBranch;
    CReportGraphCurve* measured = graph.GetCurve(0);
    measured->SetTitle(CFormattedText(FormatTextWith(
        CStr(u"%1% : %2%"), (gad ? gad->GetDescription() : CStr()).ToWide(),
        Text(desorption ? CDFTReportType::IDS_DESORPTION : CDFTReportType::IDS_ADSORPTION).ToWide())));
    measured->ApplySeriesStyle(2, 0, 0);
    measured->SetSymbol(4, false);
  }
}

void CDFTInteractiveEditor::FillScanCurve(CReportGraphCurve& curve, const CDFTReportType& report, int kind) {
  curve.ClearPoints();
  if (kind != 2 && kind != 3) return;
  std::vector<std::pair<double, double>> points;
  const DFTCalcList& scans = report.GetScanResults();
  for (size_t i = 0; i < scans.size(); ++i) {
    // Each fit at the weight it was made with: the automatic entry's place
    // in the list (100) is no weight, and its fit is that of the weight it
    // chose.
    const double value = report.GetScanParameter(i);
    if (!scans[i] || !scans[i]->IsSuccess() || value == 0) continue;
    const double y = kind == 2 ? scans[i]->GetRmsResidual() : scans[i]->GetRoughness();
    if (!std::isfinite(y)) continue;
    points.emplace_back(value, y);
  }
  // The user's own value (entry 14) lies anywhere among the fixed ones; the
  // automatic fit repeats the fixed one it chose.
  std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& p : points) curve.AddPoint(p.first, p.second);
}

void CDFTInteractiveEditor::BuildGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) {
    dft_.SetupEditorGraph(graph);
    dft_.FillEditorGraph(graph, *GetDataSets());
  } else if (pane == 2) {
    SetupRegularizationGraph(graph);
  }
}

void CDFTInteractiveEditor::UpdateGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) {
    dft_.FillEditorGraph(graph, *GetDataSets());
    return;
  }
  if (pane != 2) return;
  const size_t computed = std::min<size_t>(dft_.GetScanCount(), CDFTReportType::kScanCount);
  graph.SetSubtitle(CFormattedText(FormatTextWith(Text(IDS_SCAN_SUBTITLE), static_cast<int>(computed), static_cast<int>(CDFTReportType::kScanCount))));
  if (graph.GetCurves().size() >= 2) {
    FillScanCurve(*graph.GetCurve(0), dft_, 2);
    FillScanCurve(*graph.GetCurve(1), dft_, 3);
  }
  const double selected = dft_.regularization.GetSelectedParam();
  pointWin_->SetMarker(0, selected == 0 ? kZeroMarker : selected, this);
}

// ---------------------------------------------------------------- reactions

// The field reactions mark the page itself modified: the hook would load
// every field again, also the one being typed in.
void CDFTInteractiveEditor::OnModelSpecChanged() {
  CDFTBaseReportEditor::host_.SetModified(true);
  StartCalculation();
}

void CDFTInteractiveEditor::OnRegularizationEdited() {
  // The entries from the user's own on were dropped: the stepping computes
  // them again.
  CDFTBaseReportEditor::host_.SetModified(true);
  StartCalculation();
}

void CDFTInteractiveEditor::OnRegularizationSelected() {
  CDFTBaseReportEditor::host_.SetModified(true);
  Refresh();
}

int CDFTInteractiveEditor::BranchChanged() {
  CDFTBaseReportEditor::host_.SetModified(true);
  SetDesorptionBranch(!dual_ && dft_.branch != CDFTReportType::kAdsorptionBranch);
  // The new branch's points and exclusions take the pane; the fit follows.
  if (started_ && GetIsothermWin() && GetIsothermWin()->Exists())
    ReloadRangeAndExclusions();
  else
    Recalculate();
  return 1;
}

void CDFTInteractiveEditor::SetSecondSample(const CStr& path) {
  CDFTBaseReportEditor::SetSecondSample(path);
  Recalculate();
}

int CDFTInteractiveEditor::NearestComputedIndex(double x) const {
  int choice = dft_.regularization.GetSelection();
  double best = -1000;
  const size_t computed = dft_.GetScanCount();
  for (uint16_t i = 0; i < CDFTRegularization::kChoices; ++i) {
    if (i >= computed) break;
    const double value = i == 0 ? kZeroMarker : dft_.regularization.GetParam(i);
    if (std::fabs(x - value) < std::fabs(x - best)) {
      best = value;
      choice = i;
    }
  }
  return choice;
}

void CDFTInteractiveEditor::OnPointMoved(int index, bool, double x) {
  if (index != 0) return;
  // A restricted user sees the graphs but changes nothing: the marker goes
  // back to the selected value.
  const bool restricted = g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser();
  const int choice = restricted ? dft_.regularization.GetSelection() : NearestComputedIndex(x);
  if (choice != dft_.regularization.GetSelection()) {
    dft_.regularization.selection = static_cast<uint16_t>(choice);
    // The hook shows the new choice in the option fields.
    MarkModified();
    if (regularization_) regularization_->UpdateFields();
  }
  Refresh();
}

void CDFTInteractiveEditor::OnGraphRangeChanged(int pane, double low, double) {
  if (pane == 2) OnPointMoved(0, true, low);
}

int CDFTInteractiveEditor::OnIsothermSelectionChanged() {
  CReportGraphRangeWin* w = GetIsothermWin();
  if (!w) return 1;
  if (isoSelection_ == 1) {
    CPressureRange& r = dft_.GetSecondPressureRange();
    w->SetRange(r.GetLower(), r.GetUpper());
  } else {
    double low, high;
    GetDisplayedRange(low, high);
    w->SetRange(low, high);
  }
  Refresh();
  return 1;
}

void CDFTInteractiveEditor::OnRangeAndPointsChanged(int index, bool final, double low, double high,
                                                    const CShortArray& excluded) {
  // Reports made while an end is still being dragged are ignored.
  if (!final) return;
  if (dual_ && isoSelection_ == 1) {
    dft_.SetSecondRange(std::min(low, high), std::max(low, high));
    MarkModified();
    Recalculate();
    return;
  }
  CInteractiveReport::OnRangeAndPointsChanged(index, true, low, high, excluded);
}

void CDFTInteractiveEditor::OnPointsToggled(int index, const CShortArray& excluded) {
  // The second sample's points are its own file's: not toggled here.
  if (dual_ && isoSelection_ == 1) return;
  CInteractiveReport::OnPointsToggled(index, excluded);
}

// ---------------------------------------------------------------- install

namespace {

void InstallFor(uint16_t listId) {
  SReportEditors editors;
  editors.options = [](CReportType& report, plat::Window* frame) {
    auto* dft = dynamic_cast<CDFTReportType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!dft || !container) return false;
    const int templateId = static_cast<int>(dft->GetOptionsTemplateId());
    if (!GetDialogTemplateSize(templateId).created) return false;
    new CDFTReportEditor(templateId, *dft, container);
    if (!container->GetPages().empty()) container->ShowPage(static_cast<int>(container->GetPages().size()) - 1, true);
    return true;
  };
  editors.interactive = [](CReportType& report, plat::Window* parent, CReportType* isotherm,
                           std::shared_ptr<void> generator, uint16_t) {
    auto* dft = dynamic_cast<CDFTReportType*>(&report);
    if (!dft) return false;
    const int templateId = dft->IsDualModel() ? IDD_DFT_DUAL_INTERACTIVE : IDD_DFT_SINGLE_INTERACTIVE;
    return OpenInteractiveReportPage(
        templateId, report, parent, isotherm, std::move(generator),
        [](CInteractiveReportPage::SContext& c) -> std::unique_ptr<CInteractiveReport> {
          auto& r = static_cast<CDFTReportType&>(c.report);
          auto editor = std::make_unique<CDFTInteractiveEditor>(c.page, r, c.isotherm, c.data, c.settings, c.hooks);
          if (g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()) c.page.DisableAllFields();
          editor->Start();
          return editor;
        });
  };
  editors.dialog = [](CReportType& report, CInteractive* editor, int) {
    auto* dft = dynamic_cast<CDFTReportType*>(&report);
    if (!dft || !GetDialogTemplateSize(IDD_DFT_SUBREPORTS).created) return false;
    CDFTReportDlg dlg(IDD_DFT_SUBREPORTS, CInteractiveReportPage::Of(editor), *dft);
    return dlg.RunModal();
  };
  CReportType::SetEditors(listId, std::move(editors));
}

}  // namespace

void InstallDFTEditors() {
  for (uint16_t id : {uint16_t{118}, uint16_t{119}, uint16_t{125}}) InstallFor(id);
  InstallDFTSubReportEditors();
}

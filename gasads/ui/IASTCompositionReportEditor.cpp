#include "gasads/ui/IASTCompositionReportEditor.h"

#include <algorithm>

#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"
#include "gasads/ui/IASTCompositionReport.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "platform/ui/Application.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/MainFrame.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/InteractiveSize.h"

int CIASTCompositionReport::EditWithDialogs(plat::Window* parent) {
  auto* frame = dynamic_cast<CContainer*>(parent);
  if (!frame) return 0;
  // The window's size is remembered in the program's settings.
  auto* editor = new CIASTCompositionReportEditor(this, frame, ProgramSettingsAccess());
  if (!editor->Exists()) {
    delete editor;
    return 0;
  }
  return 1;
}

CIASTCompositionReportEditor::CIASTCompositionReportEditor(CIASTCompositionReport* report, CContainer* frame,
                                                           ISettingsAccess* settings)
    : CQdEditor(IDD_EDITOR, frame, report, CFileSpec()),
      CInteractive(this, GetDialogTemplateExtent(IDD_EDITOR)),
      report_(report),
      host_(frame),
      size_(std::make_unique<CInteractiveSize>(settings, CStr(u"IASTReportSize"), kDefaultWidth, kDefaultHeight)) {
  if (!report_) return;
  for (int c = 0; c < 2; ++c) {
    if (auto* set = report_->GetIsothermSet(c))
      grids_[c] = NIASTEditorParts::CreateIsothermGrid(this, c == 0 ? IDC_GRID_1 : IDC_GRID_2, &set->GetIsotherms(),
                                                       [this](auto iso) { OnIsothermPicked(std::move(iso)); });
    if (CQdButtonField* b = AddButtonField(c == 0 ? IDC_FILES_1 : IDC_FILES_2))
      b->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CIASTCompositionReportEditor::OnFiles);
    auto* combo = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(c == 0 ? IDC_MODEL_1 : IDC_MODEL_2)));
    models_[c] = combo;
    uint16_t* orders = report_->VirialOrders(c);
    orders_[c] = NIASTEditorParts::CreateOrderSubEditor(
        this, &orders[0], &orders[1], c == 0 ? IDC_ORDER_1A : IDC_ORDER_2A,
        c == 0 ? IDC_ORDER_1A_LABEL : IDC_ORDER_2A_LABEL, c == 0 ? IDC_ORDER_1B : IDC_ORDER_2B,
        c == 0 ? IDC_ORDER_1B_LABEL : IDC_ORDER_2B_LABEL, c == 0 ? IDC_ORDERS_1 : IDC_ORDERS_2,
        // A picked order is stored with the report: the change is marked.
        [this] {
          SetModified(true);
          RecalculateAndUpdate();
        });
  }
  if (auto* p = AddNumericEditField(IDC_PRESSURE, report_->TotalPressure(), IDC_PRESSURE_LABEL, IDC_PRESSURE_UNIT)) {
    p->updateImmediately = true;
    p->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CIASTCompositionReportEditor::OnModel);
  }
  if (auto* t = AddNumericEditField(IDC_TEMPERATURE, report_->Temperature(), IDC_TEMPERATURE_LABEL,
                                    IDC_TEMPERATURE_UNIT)) {
    t->updateImmediately = true;
    t->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CIASTCompositionReportEditor::OnModel);
    temperature_[0] = t;
  }
  const std::pair<int, int> checks[] = {{IDC_OUTPUT_0, 0}, {IDC_OUTPUT_1, 1}, {IDC_OUTPUT_2, 2},
                                        {IDC_OUTPUT_3, 3}, {IDC_OUTPUT_4, 4}, {IDC_OUTPUT_5, 5}};
  for (const auto& [id, output] : checks)
    AddShortCheckField(reinterpret_cast<short&>(report_->OutputFlag(output)), id);
  InitFields();
  for (int c = 0; c < 2; ++c) {
    NIASTEditorParts::InitOrderSubEditor(orders_[c]);
    CQdComboBoxField* combo = models_[c];
    if (!combo) continue;
    combo->SetStoreOnSelection(false);
    for (uint16_t m = 0; m < 6; ++m) {
      combo->AddString(CIASTCompositionReport::GetModelName(m));
      combo->SetItemData(m, m);
    }
    combo->SetCurSel(report_->GetModel(c) < 6 ? report_->GetModel(c) : -1, true);
    combo->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CIASTCompositionReportEditor::OnModelPicked);
  }
  // Four panes in a square, the form's own controls beside them.
  SetLayoutKind(5);
  CreateGraphWin(0, true);
  CreateGraphWin(1, true);
  CreateGraphWin(2, true);
  CreateGraphRangeWin(3, true);
  SetGraphRange(3, 0, 0);
  // The range window edits an isotherm from the start: the first of the
  // first component's set, else of the second's.
  std::shared_ptr<NGasNotebook::CIso> first;
  for (int c = 0; c < 2 && !first; ++c)
    if (auto* set = report_->GetIsothermSet(c); set && !set->GetIsotherms().empty())
      first = set->GetIsotherms().front();
  OnIsothermPicked(std::move(first));
  Layout();
  OnModel();
  if (host_) {
    // The document window sizes itself to the editor and tells it its size;
    // the page is placed after the listener hears it, so the layout waits.
    std::weak_ptr<bool> alive = alive_;
    host_->SetSizeCallbacks([this] { return GetPreferredSize(); },
                            [this, alive](plat::Size s) {
                              if (size_) size_->RecordSize(s.cx, s.cy);
                              plat::CallLater([this, alive] {
                                if (alive.lock()) Layout();
                              });
                            });
  }
}

plat::Size CIASTCompositionReportEditor::GetPreferredSize() const {
  plat::Size want = size_ ? size_->GetInitialSize() : plat::Size{kDefaultWidth, kDefaultHeight};
  // Never larger than the main window's child area.
  if (auto* main = dynamic_cast<plat::MainFrame*>(plat::GetMainWindow())) {
    const plat::Size area = main->GetChildAreaSize();
    if (area.cx > 0) want.cx = std::min(want.cx, area.cx);
    if (area.cy > 0) want.cy = std::min(want.cy, area.cy);
  }
  return want;
}

CIASTCompositionReportEditor::~CIASTCompositionReportEditor() {
  alive_.reset();
  if (host_) host_->SetSizeCallbacks({}, {});
  selected_.reset();
  // The grids and sub-editors belong to the field container; only their
  // pick owners are the editor's.
  for (auto* g : grids_) NIASTEditorParts::DeleteGridOwner(g);
  for (auto* o : orders_) NIASTEditorParts::DeleteOrders(o);
}

void CIASTCompositionReportEditor::Layout() {
  const plat::Rect r = GetClientRect();
  if (r.Width() > 0 && r.Height() > 0) LayoutWindows(r.Width(), r.Height());
}

int CIASTCompositionReportEditor::OnModelPicked(zEvent* e) {
  bool changed = false;
  for (int c = 0; c < 2; ++c) {
    if (!models_[c]) continue;
    const int sel = models_[c]->GetCurSel();
    if (sel < 0 || sel == report_->GetModel(c)) continue;
    report_->SetModel(c, static_cast<uint16_t>(sel));
    changed = true;
  }
  // The combos do not store through the form, so the change is marked here:
  // a model picked and then saved is kept.
  if (changed) SetModified(true);
  return OnModel(e);
}

int CIASTCompositionReportEditor::OnModel(zEvent*) {
  if (!report_) return 0;
  const bool v1 = report_->GetModel(0) == CIASTCompositionReport::kVirial;
  const bool v2 = report_->GetModel(1) == CIASTCompositionReport::kVirial;
  NIASTEditorParts::ShowOrderSubEditor(orders_[0], v1);
  NIASTEditorParts::ShowOrderSubEditor(orders_[1], v2);
  // The mixture temperature matters only when neither model brings one.
  if (temperature_[0]) temperature_[0]->Show(v1 && v2);
  RecalculateAndUpdate();
  return 0;
}

void CIASTCompositionReportEditor::RecalculateAndUpdate() {
  if (!report_) return;
  report_->Calculate();
  ++recalculations_;
  CInteractive::UpdateViews();
}

int CIASTCompositionReportEditor::OnFiles(zEvent* e) {
  const int c = e && e->id == IDC_FILES_2 ? 1 : 0;
  auto* set = report_ ? report_->GetIsothermSet(c) : nullptr;
  if (!set || !set->ChooseIsothermSampleFiles()) return 0;
  NIASTEditorParts::RefillIsothermGrid(grids_[c]);
  SetModified(true);
  return OnModel();
}

void CIASTCompositionReportEditor::OnIsothermPicked(std::shared_ptr<NGasNotebook::CIso> iso) {
  selected_ = std::move(iso);
  if (selected_)
    SetGraphRange(3, selected_->GetLowerPressure().GetValue(), selected_->GetUpperPressure().GetValue());
  else
    SetGraphRange(3, 0, 0);
}

void CIASTCompositionReportEditor::OnUnitSelectionChange() {
  // The grids' pressure and temperature columns follow the units too.
  for (auto* g : grids_)
    if (g) NIASTEditorParts::RefillIsothermGrid(g);
  CInteractive::OnUnitSelectionChange();
}

void CIASTCompositionReportEditor::OnGraphRangeChanged(int pane, double low, double high) {
  if (pane != 3) return;
  if (selected_) selected_->SetPressureRange(std::min(low, high), std::max(low, high));
  RecalculateAndUpdate();
  SetModified(true);
}

void CIASTCompositionReportEditor::BuildGraph(int pane, CReportGraphData& graph) {
  if (!report_) return;
  static constexpr int outputs[] = {2, 3, 4, 1};
  if (pane < 0 || pane > 3) return;
  report_->BuildGraph(outputs[pane], graph, true);
}

void CIASTCompositionReportEditor::UpdateGraph(int pane, CReportGraphData& graph) {
  if (!report_) return;
  if (pane == 0 || pane == 1) {
    if (report_->GetCalculation()->IsValid()) {
      HideTable(pane);
      report_->BuildGraph(pane == 0 ? 2 : 3, graph, true);
    } else {
      // In place of an empty graph, why there is none.
      ShowTable(CStr(IDS_MESSAGES_TITLE), report_->JoinMessages(), pane);
    }
  } else if (pane == 2) {
    report_->BuildGraph(4, graph, false);
  } else if (pane == 3) {
    report_->BuildGraph(1, graph, false);
  }
}

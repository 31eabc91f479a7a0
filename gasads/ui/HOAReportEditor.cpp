#include "gasads/ui/HOAReportEditor.h"

#include <algorithm>

#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "gasads/ui/HOAReport.h"
#include "gasads/ui/IASTEditorParts.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/MainFrame.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/InteractiveSize.h"
#include "reports/output/ReportGraphWin.h"

namespace {

constexpr double kEmptyRangeEnd = 0.0001;

short& AsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

}  // namespace

namespace NHOAEditor {

void AttachToHost(CContainer* host, CInteractive& editor, CQdEditor& form, CInteractiveSize* size,
                  std::function<plat::Size()> preferred, std::weak_ptr<bool> alive) {
  if (!host) return;
  // The document window sizes itself to the editor and tells it its size;
  // the page is placed after the listener hears it, so the layout waits.
  host->SetSizeCallbacks(std::move(preferred), [&editor, &form, size, alive](plat::Size s) {
    if (size) size->RecordSize(s.cx, s.cy);
    plat::CallLater([&editor, &form, alive] {
      if (!alive.lock()) return;
      const plat::Rect r = form.GetClientRect();
      if (r.Width() > 0 && r.Height() > 0) editor.LayoutWindows(r.Width(), r.Height());
    });
  });
}

void DetachFromHost(CContainer* host) {
  if (host) host->SetSizeCallbacks({}, {});
}

plat::Size PreferredSize(const CInteractiveSize* size, int defaultWidth, int defaultHeight) {
  plat::Size want = size ? size->GetInitialSize() : plat::Size{defaultWidth, defaultHeight};
  // Never larger than the main window's child area.
  if (auto* main = dynamic_cast<plat::MainFrame*>(plat::GetMainWindow())) {
    const plat::Size area = main->GetChildAreaSize();
    if (area.cx > 0) want.cx = std::min(want.cx, area.cx);
    if (area.cy > 0) want.cy = std::min(want.cy, area.cy);
  }
  return want;
}

}  // namespace NHOAEditor

int CHOAReport::EditWithDialogs(plat::Window* parent) {
  auto* frame = dynamic_cast<CContainer*>(parent);
  // A missing template is logged by the measuring.
  if (!frame || !GetDialogTemplateSize(CHOAReportEditor::IDD_EDITOR).created) return 0;
  auto* editor = new CHOAReportEditor(this, frame, ProgramSettingsAccess());
  if (!editor->Exists()) {
    delete editor;
    return 0;
  }
  return 1;
}

CHOAReportEditor::CHOAReportEditor(CHOAReport* report, CContainer* frame, ISettingsAccess* settings)
    : CQdEditor(IDD_EDITOR, frame, report, CFileSpec()),
      CInteractive(this, GetDialogTemplateExtent(IDD_EDITOR)),
      report_(report),
      host_(frame),
      size_(std::make_unique<CInteractiveSize>(settings, CStr(u"HOAReportSize"), kDefaultWidth, kDefaultHeight)) {
  if (!report_) return;
  report_->SetBeingEdited(true);
  count_ = static_cast<uint16_t>(std::clamp<size_t>(report_->GetConfigs().size(), kMinLoadings, kMaxLoadings));
  grid_ = NIASTEditorParts::CreateIsothermGrid(this, IDC_GRID, &report_->GetIsothermSet().GetIsotherms(),
                                               [this](auto iso) { OnIsothermPicked(std::move(iso)); });
  if (CQdButtonField* b = AddButtonField(IDC_FILES)) b->setNotifyClicked([this] { OnFiles(); });
  if (CQdButtonField* b = AddButtonField(IDC_REMOVE)) b->setNotifyClicked([this] { OnRemove(); });
  countField_ = static_cast<CQdNumericEditField<unsigned short>*>(
      AddField(new CQdNumericEditField<unsigned short>(IDC_COUNT, count_, 4, 0, 0, 0, NoUnits())));
  // A count below 2 is raised to 2 and one above 1000 cut to 1000 by the
  // grid itself, so the field takes any count.
  if (countField_) countField_->setNotifyChanged([this] { NewLoadingGrid(count_); });
  // The output choices go straight into the report.
  for (int k = 0; k < 3; ++k) {
    static constexpr int ids[] = {IDC_SHOW_TABLE, IDC_SHOW_ISOSTERES, IDC_SHOW_HEAT};
    if (CQdCheckField* c = AddShortCheckField(AsShort(report_->OutputFlag(k)), ids[k]))
      c->setNotifyChanged([this] { SetModified(true); });
  }
  InitFields();
  report_->Calculate();
  SetSplitFactors(0.5, 0.5);
  SetMinRightWidth(300);
  SetLayoutKind(5);
  SetGraphWin(1, false, std::make_shared<CReportGraphYRangeWin>());
  SetGraphWin(3, false, std::make_shared<CReportGraphYRangeWin>());
  ShowLoadingRange();
  CreateGraphWin(0, false);
  CreateGraphWin(2, false);
  Layout();
  Recalculate();
  NHOAEditor::AttachToHost(host_, *this, *this, size_.get(), [this] { return GetPreferredSize(); }, alive_);
}

plat::Size CHOAReportEditor::GetPreferredSize() const {
  return NHOAEditor::PreferredSize(size_.get(), kDefaultWidth, kDefaultHeight);
}

CHOAReportEditor::~CHOAReportEditor() {
  alive_.reset();
  NHOAEditor::DetachFromHost(host_);
  if (report_) report_->SetBeingEdited(false);
  picked_.reset();
  NIASTEditorParts::DeleteGridOwner(grid_);
}

void CHOAReportEditor::Layout() {
  const plat::Rect r = GetClientRect();
  if (r.Width() > 0 && r.Height() > 0) LayoutWindows(r.Width(), r.Height());
}

void CHOAReportEditor::Recalculate() {
  if (!report_) return;
  report_->Calculate();
  ++recalculations_;
  CInteractive::UpdateViews();
}

void CHOAReportEditor::ShowLoadingRange() {
  const auto& c = report_->GetConfigs();
  const double low = c.empty() ? 0 : c.front().GetLoading();
  const double high = c.size() < 2 ? kEmptyRangeEnd : c.back().GetLoading();
  SetGraphRange(1, low, high);
  SetGraphRange(3, low, high);
}

void CHOAReportEditor::NewLoadingGrid(uint16_t count) {
  if (!report_) return;
  count = std::max(count, kMinLoadings);
  const auto& c = report_->GetConfigs();
  const double start = c.empty() ? 0 : c.front().GetLoading();
  const double end = c.size() < 2 ? kEmptyRangeEnd : c.back().GetLoading();
  report_->SpaceIsostereLoadings(start, end, count);
  // The field shows the count the grid took (a typed 1 shows as 2).
  const uint16_t taken = static_cast<uint16_t>(std::min<size_t>(report_->GetConfigs().size(), kMaxLoadings));
  if (taken != count_) {
    count_ = taken;
    if (countField_) countField_->Load();
  }
  SetModified(true);
  Recalculate();
}

void CHOAReportEditor::RangeChanged(int pane, double low, double high) {
  if (!report_ || (pane != 1 && pane != 3)) return;
  const uint16_t count =
      static_cast<uint16_t>(std::clamp<size_t>(report_->GetConfigs().size(), kMinLoadings, kMaxLoadings));
  report_->SpaceIsostereLoadings(std::min(low, high), std::max(low, high), count);
  // Both isotherm graphs show the one range.
  SetGraphRange(pane == 1 ? 3 : 1, low, high);
  Recalculate();
  SetModified(true);
}

void CHOAReportEditor::AfterSetChanged() {
  NIASTEditorParts::RefillIsothermGrid(grid_);
  SetModified(true);
  NewLoadingGrid(count_);
}

int CHOAReportEditor::OnFiles() {
  if (!report_ || !report_->GetIsothermSet().ChooseIsothermSampleFiles()) return 0;
  picked_.reset();
  AfterSetChanged();
  return 1;
}

int CHOAReportEditor::OnRemove() {
  if (!report_ || !picked_) return 0;
  auto& isos = report_->GetIsothermSet().GetIsotherms();
  const auto at = std::find(isos.begin(), isos.end(), picked_);
  if (at == isos.end()) return 0;
  if (!report_->GetIsothermSet().RemoveAt(static_cast<int>(at - isos.begin()))) return 0;
  picked_.reset();
  AfterSetChanged();
  return 1;
}

void CHOAReportEditor::FillGraph(int pane, CReportGraphData& graph) {
  if (!report_) return;
  const auto& isos = report_->GetIsothermSet().GetIsotherms();
  switch (pane) {
    case 0: report_->BuildHeatCurveGraph(graph, true); break;
    case 2: report_->BuildIsosteresGraph(graph, true); break;
    case 1:
    case 3:
      NGasNotebook::FillIsothermSetGraph(graph, isos, true);
      if (pane == 1) NGasNotebook::SetPressureAxisLinear(graph);
      else NGasNotebook::SetPressureAxisLogarithmic(graph);
      break;
    default: break;
  }
}

void CHOAReportEditor::RefreshGraph(int pane, CReportGraphData& graph) {
  if (!report_) return;
  switch (pane) {
    case 0: report_->BuildHeatCurveGraph(graph, false); break;
    case 2: report_->BuildIsosteresGraph(graph, false); break;
    case 1:
    case 3: NGasNotebook::FillIsothermSetGraph(graph, report_->GetIsothermSet().GetIsotherms(), false); break;
    default: break;
  }
}

void CHOAReportEditor::OnUnitSelectionChange() { NIASTEditorParts::RefillIsothermGrid(grid_); }

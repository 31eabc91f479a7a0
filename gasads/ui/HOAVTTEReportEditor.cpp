#include "gasads/ui/HOAVTTEReportEditor.h"

#include <algorithm>

#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "gasads/ui/HOAReportEditor.h"
#include "gasads/ui/HOAVTTEReport.h"
#include "gasads/ui/IASTEditorParts.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "reports/output/InteractiveSize.h"
#include "platform/ui/Menu.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/ReportGraphWin.h"

namespace {

short& AsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

}  // namespace

CHOAVTTEReportDlg::CHOAVTTEReportDlg(CQdEditorBase* editor, CHOAVTTEReport& report)
    : CInteractiveModalDialog(editor, IDD_DIALOG, &report), report_(report) {
  static constexpr int ids[] = {IDC_SHOW_TABLE, IDC_SHOW_LINEAR, IDC_SHOW_LOG, IDC_SHOW_HEAT, IDC_SHOW_HENRY};
  for (int k = 0; k < CHOAVTTEReport::kOutputCount; ++k) {
    before_[static_cast<size_t>(k)] = report.OutputFlag(k);
    AddShortCheckField(AsShort(report.OutputFlag(k)), ids[k]);
  }
}

void CHOAVTTEReportDlg::RevertData() {
  CInteractiveModalDialog::RevertData();
  for (int k = 0; k < CHOAVTTEReport::kOutputCount; ++k) report_.OutputFlag(k) = before_[static_cast<size_t>(k)];
}

int CHOAVTTEReport::EditWithDialogs(plat::Window* parent) {
  auto* frame = dynamic_cast<CContainer*>(parent);
  // A missing template is logged by the measuring.
  if (!frame || !GetDialogTemplateSize(CHOAVTTEReportEditor::IDD_EDITOR).created) return 0;
  auto* editor = new CHOAVTTEReportEditor(this, frame, ProgramSettingsAccess());
  if (!editor->Exists()) {
    delete editor;
    return 0;
  }
  return 1;
}

CHOAVTTEReportEditor::CHOAVTTEReportEditor(CHOAVTTEReport* report, CContainer* frame, ISettingsAccess* settings)
    : CQdEditor(IDD_EDITOR, frame, report, CFileSpec()),
      CInteractive(this, GetDialogTemplateExtent(IDD_EDITOR)),
      report_(report),
      host_(frame),
      size_(std::make_unique<CInteractiveSize>(settings, CStr(u"HOAVTTEReportSize"), kDefaultWidth, kDefaultHeight)) {
  if (!report_) return;
  report_->SetBeingEdited(true);
  grid_ = NIASTEditorParts::CreateIsothermGrid(this, IDC_GRID, &report_->GetIsothermSet().GetIsotherms(),
                                               [this](auto iso) { OnIsothermPicked(std::move(iso)); });
  if (CQdButtonField* b = AddButtonField(IDC_FILES)) b->setNotifyClicked([this] { OnFiles(); });
  if (CQdButtonField* b = AddButtonField(IDC_REMOVE)) b->setNotifyClicked([this] { OnRemove(); });
  orders_ = NIASTEditorParts::CreateOrderSubEditor(this, report_->OrderData(), report_->OrderKData(), IDC_ORDER_M,
                                                   IDC_ORDER_M_LABEL, IDC_ORDER_K, IDC_ORDER_K_LABEL, 0, [this] {
                                                     SetModified(true);
                                                     Recalculate();
                                                   });
  InitFields();
  NIASTEditorParts::InitOrderSubEditor(orders_);
  report_->Calculate();
  SetSplitFactors(0.5, 0.5);
  SetMinRightWidth(300);
  SetGraphWin(3, true, std::make_shared<CReportGraphYRangeWin>());
  SetGraphRange(3, report_->GetRangeStart(), report_->GetRangeEnd());
  CreateGraphWin(0, true);
  CreateGraphWin(2, true);
  Layout();
  Recalculate();
  NHOAEditor::AttachToHost(host_, *this, *this, size_.get(), [this] { return GetPreferredSize(); }, alive_);
}

plat::Size CHOAVTTEReportEditor::GetPreferredSize() const {
  return NHOAEditor::PreferredSize(size_.get(), kDefaultWidth, kDefaultHeight);
}

CHOAVTTEReportEditor::~CHOAVTTEReportEditor() {
  alive_.reset();
  NHOAEditor::DetachFromHost(host_);
  if (report_) report_->SetBeingEdited(false);
  picked_.reset();
  NIASTEditorParts::DeleteGridOwner(grid_);
  NIASTEditorParts::DeleteOrders(orders_);
}

void CHOAVTTEReportEditor::Layout() {
  const plat::Rect r = GetClientRect();
  if (r.Width() > 0 && r.Height() > 0) LayoutWindows(r.Width(), r.Height());
}

void CHOAVTTEReportEditor::Recalculate() {
  if (!report_) return;
  report_->Calculate();
  ++recalculations_;
  CInteractive::UpdateViews();
}

void CHOAVTTEReportEditor::RangeChanged(int pane, double low, double high) {
  if (!report_ || pane != 3) return;
  report_->SetRange(std::min(low, high), std::max(low, high));
  Recalculate();
  SetModified(true);
}

void CHOAVTTEReportEditor::AfterSetChanged() {
  NIASTEditorParts::RefillIsothermGrid(grid_);
  SetModified(true);
  Recalculate();
}

int CHOAVTTEReportEditor::OnFiles() {
  if (!report_ || !report_->GetIsothermSet().ChooseIsothermSampleFiles()) return 0;
  picked_.reset();
  AfterSetChanged();
  return 1;
}

int CHOAVTTEReportEditor::OnRemove() {
  if (!report_ || !picked_) return 0;
  auto& isos = report_->GetIsothermSet().GetIsotherms();
  const auto at = std::find(isos.begin(), isos.end(), picked_);
  if (at == isos.end()) return 0;
  if (!report_->GetIsothermSet().RemoveAt(static_cast<int>(at - isos.begin()))) return 0;
  picked_.reset();
  AfterSetChanged();
  return 1;
}

void CHOAVTTEReportEditor::FillGraph(int pane, CReportGraphData& graph) {
  if (!report_) return;
  switch (pane) {
    case 0: report_->BuildHeatCurveGraph(graph, true); break;
    case 2: report_->BuildHenryPlotGraph(graph, true); break;
    case 3: NGasNotebook::FillIsothermSetGraph(graph, report_->GetIsothermSet().GetIsotherms(), true); break;
    default: break;
  }
}

void CHOAVTTEReportEditor::RefreshGraph(int pane, CReportGraphData& graph) {
  if (!report_) return;
  switch (pane) {
    case 0:
      if (report_->HasHeatCurve()) {
        HideTable(0);
        report_->BuildHeatCurveGraph(graph, false);
      } else {
        // In place of an empty graph, why there is none.
        ShowTable(CStr(static_cast<unsigned>(IDS_MESSAGES_TITLE)), report_->JoinMessages(), 0);
      }
      break;
    case 2: report_->BuildHenryPlotGraph(graph, false); break;
    case 3: NGasNotebook::FillIsothermSetGraph(graph, report_->GetIsothermSet().GetIsotherms(), false); break;
    default: break;
  }
}

int CHOAVTTEReportEditor::AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) {
  pos = std::clamp(pos, 0, static_cast<int>(menu.size()));
  plat::MenuItemInfo options;
  options.id = ID_CMD_OPTIONS;
  options.text = CStr(static_cast<unsigned>(IDS_OPTIONS_COMMAND)).Std();
  plat::MenuItemInfo separator;
  separator.isSeparator = true;
  menu.insert(menu.begin() + pos, {options, separator});
  return pos + 2;
}

bool CHOAVTTEReportEditor::OnContextCommand(int id, long) {
  if (id != ID_CMD_OPTIONS) return false;
  RunOptionsDialog();
  return true;
}

bool CHOAVTTEReportEditor::RunOptionsDialog() {
  if (!report_) return false;
  CHOAVTTEReportDlg dlg(this, *report_);
  if (!dlg.RunModal()) return false;
  Recalculate();
  SetModified(true);
  // Kept from the report's older form: OK stores the notebook at once.
  if (CContainer* frame = GetDocumentFrame()) frame->Save(1);
  return true;
}

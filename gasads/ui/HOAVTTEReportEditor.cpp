#include "gasads/ui/HOAVTTEReportEditor.h"

#include <algorithm>

#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "gasads/ui/HOAVTTEReport.h"
#include "gasads/ui/IASTEditorParts.h"
#include "gasads/ui/InteractiveReportPage.h"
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
  return NHOAEditor::OpenEditor(parent, CHOAVTTEReportEditor::IDD_EDITOR,
                                [this](CContainer* frame, ISettingsAccess* s) {
                                  return new CHOAVTTEReportEditor(this, frame, s);
                                });
}

CHOAVTTEReportEditor::CHOAVTTEReportEditor(CHOAVTTEReport* report, CContainer* frame, ISettingsAccess* settings,
                                           int dialogId)
    : CHOAEditorBase(dialogId, frame, report, report ? &report->GetIsothermSet() : nullptr, settings,
                     CStr(u"HOAVTTEReportSize"), kDefaultWidth, kDefaultHeight),
      report_(report) {
  if (!report_) return;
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
  // A drag on the isotherm graph chooses the loading range.
  auto isotherms = std::make_shared<CReportGraphYRangeWin>();
  isotherms->EnableRangeSweep(true);
  SetGraphWin(3, true, isotherms);
  SetGraphRange(3, report_->GetRangeStart(), report_->GetRangeEnd());
  CreateGraphWin(0, true);
  CreateGraphWin(2, true);
  Layout();
  Recalculate();
  AttachToHost();
}

CHOAVTTEReportEditor::~CHOAVTTEReportEditor() {
  // The report and host are let go before the orders' fields are freed.
  ReleaseEditing();
  NIASTEditorParts::DeleteOrders(orders_);
}

void CHOAVTTEReportEditor::RangeChanged(int pane, double low, double high) {
  if (!report_ || pane != 3) return;
  report_->SetRange(std::min(low, high), std::max(low, high));
  Recalculate();
  SetModified(true);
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

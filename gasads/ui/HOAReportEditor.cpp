#include "gasads/ui/HOAReportEditor.h"

#include <algorithm>

#include "forms/CheckField.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "gasads/ui/HOAReport.h"
#include "gasads/ui/IASTEditorParts.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "forms/Container.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/ReportGraphWin.h"

namespace {

constexpr double kEmptyRangeEnd = 0.0001;

short& AsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

}  // namespace

int CHOAReport::EditWithDialogs(plat::Window* parent) {
  return NHOAEditor::OpenEditor(parent, CHOAReportEditor::IDD_EDITOR, [this](CContainer* frame, ISettingsAccess* s) {
    return new CHOAReportEditor(this, frame, s);
  });
}

CHOAReportEditor::CHOAReportEditor(CHOAReport* report, CContainer* frame, ISettingsAccess* settings, int dialogId)
    : CHOAEditorBase(dialogId, frame, report, report ? &report->GetIsothermSet() : nullptr, settings,
                     CStr(u"HOAReportSize"), kDefaultWidth, kDefaultHeight),
      report_(report) {
  if (!report_) return;
  count_ = static_cast<uint16_t>(std::clamp<size_t>(report_->GetConfigs().size(), kMinLoadings, kMaxLoadings));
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
  // A drag on either isotherm graph chooses the loadings.
  for (int pane : {1, 3}) {
    auto win = std::make_shared<CReportGraphYRangeWin>();
    win->EnableRangeSweep(true);
    SetGraphWin(pane, false, win);
  }
  ShowLoadingRange();
  CreateGraphWin(0, false);
  CreateGraphWin(2, false);
  Layout();
  Recalculate();
  AttachToHost();
}

CHOAReportEditor::~CHOAReportEditor() = default;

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

void CHOAReportEditor::OnSetChanged() {
  if (report_ && report_->SpaceLoadingsOverSharedRange(std::max(count_, kMinLoadings))) {
    ShowLoadingRange();
    SetModified(true);
    Recalculate();
    return;
  }
  NewLoadingGrid(count_);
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

void CHOAReportEditor::OnUnitSelectionChange() {
  RefillGrid();
  // The graphs' points and axis titles follow the units too.
  CInteractive::OnUnitSelectionChange();
}

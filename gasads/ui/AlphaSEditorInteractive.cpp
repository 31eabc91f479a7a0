#include "gasads/ui/AlphaSEditorInteractive.h"

#include <algorithm>

#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "gasads/AlphaSReportType.h"
#include "gasads/GAD.h"
#include "gasads/ui/AlphaSEditor.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportOptionsBase.h"

// ---------------------------------------------------------------- interactive

CAlphaSInteractive::CAlphaSInteractive(plat::Window* host, CAlphaSReportType& report, CReportType* isotherm,
                                       std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks)
    : CInteractiveReport(host, plat::Size{600, 400}, &report, isotherm, std::move(data), settings, std::move(hooks)),
      report_(report) {}

void CAlphaSInteractive::Start() {
  report_.DoPlotReport(*GetDataSets(), report_.GetDataSetCount(*GetDataSets()));
  AddGraphPage(2, 0.5);
  CreateGraphRangeWin(0, true);
  // alpha-s has no unit: the stored range is the displayed one.
  SetGraphRange(0, report_.lowerLimit, report_.upperLimit);
  StartEditing(true);
}

void CAlphaSInteractive::RangeChanged(int pane, double low, double high) {
  if (pane != 0) return;
  report_.SetAlphaSRange(std::min(low, high), std::max(low, high));
  MarkModified();
  Recalculate();
}

void CAlphaSInteractive::Recalculate() {
  ++recalcs_;
  CInteractiveReport::Recalculate();
}

void CAlphaSInteractive::FillGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) report_.BuildEditorGraph(graph, *GetDataSets());
}

void CAlphaSInteractive::RefreshGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) report_.RecalculateGraph(graph, *GetDataSets());
}

void CAlphaSInteractive::FillMainPage(CReportOptionsTable& table) { report_.AddResultRows(table, *GetDataSets()); }

// ---------------------------------------------------------------- install

void InstallAlphaSEditors() {
  SReportEditors editors;
  editors.options = [](CReportType& report, plat::Window* frame) {
    auto* alphaS = dynamic_cast<CAlphaSReportType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!alphaS || !container || !GetDialogTemplateSize(CAlphaSEditor::IDD).created) return false;
    auto* page = new CAlphaSEditor(CAlphaSEditor::IDD, *alphaS, container);
    return page->Exists();
  };
  editors.dialog = [](CReportType& report, CInteractive* editor, int) {
    auto* alphaS = dynamic_cast<CAlphaSReportType*>(&report);
    if (!alphaS) return false;
    CAlphaSDlg dlg(dynamic_cast<CQdEditorBase*>(editor), *alphaS);
    return dlg.RunModal();
  };
  CReportType::SetEditors(CAlphaSReportType::kListId, std::move(editors));
}

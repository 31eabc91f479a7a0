#include "porosimetry/reports/ui/PoreThroatInteractiveEditor.h"

#include <algorithm>

#include "documents/DocText.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/PoreThroatRatio.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr PtEditorText(unsigned id) { return CStr(id); }

}  // namespace

CPoreThroatInteractiveEditor::CPoreThroatInteractiveEditor(CJaxtilSample& sample, CPoreThroatRatio& report,
                                                           CContainer* frame)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()), CJaxtilInteractiveReport(this, IDD, &sample, &report), report_(report) {
  CreateGraphWin(kRatioPane, true);
  SetupTablePage(kTablePane, PtEditorText(CPoreThroatRatio::IDS_NAME));
  CreateBlankWin(kBlankPane);
  CreateGraphRangeWin(kRangePane, true);
  const std::pair<double, double> r = GetReportRange();
  SetGraphRange(kRangePane, r.first, r.second);
  InitFields();
  SetTitle(report_.GetName());
  UpdateViews();
  LayoutPanes();
}

void CPoreThroatInteractiveEditor::UpdateViews() {
  report_.ComputeRatios(GetReportData());
  CInteractive::UpdateViews();
}

void CPoreThroatInteractiveEditor::FillGraph(int pane, CReportGraphData& graph) {
  graph.SetUnitsContext(GetHgPoroUnitsContext());
  if (pane == kRangePane) {
    SetupPreparedDataGraph(graph);
    FillPreparedDataGraph(graph);
    return;
  }
  if (pane != kRatioPane) return;
  graph.Reset();
  graph.SetUnitsContext(GetHgPoroUnitsContext());
  graph.SetTitle(CFormattedText(PtEditorText(CPoreThroatRatio::IDS_NAME)));
  graph.SetViewFlag(0);
  if (CReportGraphAxis* x = graph.AddAxis(
          0, 1, FormatText(CStr(u"%s (%%)"), {PtEditorText(CPoreThroatRatio::IDS_PERCENT_COLUMN)}))) {
    // Percents of a few pores and of most of them on one axis.
    x->SetScale(false, true, true, 0, 0);
    x->SetRange(0, x->GetFixedMax());
  }
  if (CReportGraphAxis* y = graph.AddAxis(2, 2, PtEditorText(CPoreThroatRatio::IDS_RATIO_COLUMN)))
    y->SetScale(true, true, true, 0, 0);
  if (CReportGraphCurve* c = graph.AddCurve(CStr(), 1, 2, 0)) c->ApplySeriesStyle(3, 0, 0);
  RefreshGraph(pane, graph);
}

void CPoreThroatInteractiveEditor::RefreshGraph(int pane, CReportGraphData& graph) {
  if (pane == kRangePane) {
    FillPreparedDataGraph(graph);
    return;
  }
  if (pane != kRatioPane || graph.GetCurves().empty()) return;
  const size_t n = std::min(report_.m_percents.size(), report_.m_ratios.size());
  graph.GetCurve(0)->SetXYValues(report_.m_percents.data(), report_.m_ratios.data(), n);
}

std::shared_ptr<CReportStdTable> CPoreThroatInteractiveEditor::CreateSecondPageTable(CReportPageData& page) {
  auto table = std::make_shared<CReportStdTable>(&page, CFormattedText(PtEditorText(CPoreThroatRatio::IDS_NAME)), 2,
                                                 0, 450);
  report_.SetupTableColumns(*table);
  return table;
}

void CPoreThroatInteractiveEditor::FillSecondPage(CReportStdTable& table) {
  table.ClearColumns();
  if (report_.m_computed) {
    HideTable(kTablePane);
    report_.FillTable(table);
  } else {
    ShowTable(PtEditorText(CJaxtilInteractiveReport::IDS_RANGE_TITLE), PtEditorText(CPoreThroatRatio::IDS_NOT_SHOWN),
              kTablePane);
  }
}

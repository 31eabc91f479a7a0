#include "porosimetry/reports/ui/ReverberiInteractiveEditor.h"

#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "porosimetry/reports/ReverberiReport.h"
#include "reports/framework/ReportGraphData.h"

CReverberiReportInteractiveEditor::CReverberiReportInteractiveEditor(CJaxtilSample& sample, CReverberiReport& report,
                                                         CContainer* frame)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()), CJaxtilInteractiveReport(this, IDD, &sample, &report), report_(report) {
  // Every pair on self-scaling axes while the editor shows the report.
  report_.m_inInteractiveEditor = true;
  // The cycles are what the report compares: all of them on the runs' graph.
  intrusionCurves = 2;
  extrusionCurves = 2;
  CreateGraphWin(kMapPane, true);
  CreateGraphWin(kCumulativePane, true);
  CreateGraphWin(kLogDiffPane, true);
  CreateGraphRangeWin(kRangePane, true);
  const std::pair<double, double> r = GetReportRange();
  SetGraphRange(kRangePane, r.first, r.second);
  InitFields();
  SetTitle(report_.GetName());
  UpdateViews();
  LayoutPanes();
}

CReverberiReportInteractiveEditor::~CReverberiReportInteractiveEditor() { report_.m_inInteractiveEditor = false; }

void CReverberiReportInteractiveEditor::UpdateViews() {
  if (GetReportData()) report_.Calculate(*GetReportData());
  CInteractive::UpdateViews();
}

void CReverberiReportInteractiveEditor::FillGraph(int pane, CReportGraphData& graph) {
  if (pane == kRangePane) {
    graph.SetUnitsContext(GetHgPoroUnitsContext());
    SetupPreparedDataGraph(graph);
    // The runs as measured: intrusions by their raw cumulative volume.
    FillPreparedDataGraph(graph, CPorosityInfo::rawCumVolume);
    return;
  }
  graph.Reset();
  if (pane == kCumulativePane || pane == kLogDiffPane) {
    report_.SetupKindGraph(graph, static_cast<unsigned>(pane));
    report_.FillKindGraph(graph, static_cast<unsigned>(pane));
    return;
  }
  if (pane != kMapPane) return;
  report_.SetupMapGraph(graph);
  if (report_.HasMessages() || !report_.HasValidCalc()) {
    ShowTable(CStr(static_cast<unsigned>(CJaxtilInteractiveReport::IDS_RANGE_TITLE)), report_.JoinMessages(), pane);
    return;
  }
  HideTable(pane);
  report_.FillMapGraph(graph);
}

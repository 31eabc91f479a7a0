#include "porosimetry/reports/ui/MayerStoweInteractiveEditor.h"

#include <algorithm>
#include <vector>

#include "core/UnitTypes.h"
#include "documents/DocText.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/MayerStoweReport.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTables.h"

namespace {

enum : unsigned { IDS_MS_NO_PARTICLES = 20230 };

CStr MsEditorText(unsigned id) { return CStr(id); }

}  // namespace

CMayerStoweInteractiveEditor::CMayerStoweInteractiveEditor(CJaxtilSample& sample, CMayerStoweReport& report,
                                                           CContainer* frame)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()), CJaxtilInteractiveReport(this, IDD, &sample, &report), report_(report) {
  CreateGraphWin(kPercentPane, true);
  CreateGraphWin(kIncrementPane, true);
  SetupPage(kResultPane, MsEditorText(CMayerStoweReport::IDS_RESULTS), 0.5);
  CreateGraphRangeWin(kRangePane, true);
  const std::pair<double, double> r = GetReportRange();
  SetGraphRange(kRangePane, r.first, r.second);
  InitFields();
  SetTitle(report_.GetName());
  UpdateViews();
  LayoutPanes();
}

void CMayerStoweInteractiveEditor::UpdateViews() {
  // Without prepared data there is nothing to show.
  if (!GetReportData()) return;
  report_.Calculate(*GetReportData());
  CInteractive::UpdateViews();
}

void CMayerStoweInteractiveEditor::FillGraph(int pane, CReportGraphData& graph) {
  graph.SetUnitsContext(GetHgPoroUnitsContext());
  if (pane == kRangePane) {
    SetupPreparedDataGraph(graph);
    FillPreparedDataGraph(graph);
    return;
  }
  if (pane != kPercentPane && pane != kIncrementPane) return;
  const CJaxtilPreparedData* data = GetReportData();
  if (!data) return;
  const unsigned yColumn = pane == kPercentPane ? CPorosityInfo::particlePercent : CPorosityInfo::incVolumePercent;
  const CUnitsContext::Ptr ctx = GetHgPoroUnitsContext();
  graph.Reset();
  graph.SetUnitsContext(ctx);
  const CStr yTitle = CJaxtilPreparedData::GetColumnTitle(yColumn, true);
  graph.SetTitle(CFormattedText(yTitle));
  CJaxtilPreparedData::BuildGraphAxes(graph, kHgRangeParticleSize, yColumn, CPorosityInfo::kNoColumn);
  CReportGraphCurve* c = graph.AddCurve(
      yTitle + FormatText(CStr(u" %s %d"), {MsEditorText(CMayerStoweReport::IDS_RUN), int64_t{1}}), 1, 2, 0);
  if (!c) return;
  c->SetUnitsContext(ctx);
  c->ApplySeriesStyle(3, 0, 0);
  if (report_.HasMessages()) {
    ShowTable(MsEditorText(CJaxtilInteractiveReport::IDS_RANGE_TITLE), report_.JoinMessages(), pane);
    return;
  }
  HideTable(pane);
  CJaxtilPreparedData::UpdateGraphAxes(graph, kHgRangeParticleSize, yColumn, CPorosityInfo::kNoColumn);
  std::vector<double> x, y;
  if (data->GetSegmentCount() > 0) data->GetCurve(x, CPorosityInfo::particleSize, y, yColumn, 0);
  c->SetXYValues(x.data(), y.data(), std::min(x.size(), y.size()));
}

void CMayerStoweInteractiveEditor::FillMainPage(CReportOptionsTable& table) {
  table.SetUnitsContext(GetHgPoroUnitsContext());
  HideTable(kResultPane);
  const CJaxtilPreparedData* data = GetReportData();
  if (data && data->m_particleSizesValid) CMayerStoweReport::AddResultRows(table, *data);
  else ShowTable(MsEditorText(CJaxtilInteractiveReport::IDS_RANGE_TITLE), MsEditorText(IDS_MS_NO_PARTICLES), kResultPane);
}

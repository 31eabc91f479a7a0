#include "porosimetry/reports/ui/MaterialCompressibilityInteractiveEditor.h"

#include <algorithm>

#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/CurveFits.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr CompressibilityText(unsigned id) { return CStr(id); }

// The points outside the fit window, paler than those inside.
constexpr uint32_t kExcludedColor = 0x00A6F0A6;

}  // namespace

CMaterialCompressibilityInteractiveEditor::CMaterialCompressibilityInteractiveEditor(CJaxtilSample& sample,
                                                                                     CMaterialCompressibility& report,
                                                                                     CContainer* frame)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()), CJaxtilInteractiveReport(this, IDD, &sample, &report), report_(report) {
  if (const CJaxtilReportOptions* o = sample.GetReportOptions())
    rebuild_ = o->ReportParams.CorrectCompressibility && o->ReportParams.CompressibilitySource == 0;
  Fit();
  CreateGraphRangeWin(kFitPane, true);
  SetGraphRange(kFitPane, report_.m_fitLow.GetValue(), report_.m_fitHigh.GetValue());
  SetupTablePage(kTablePane, CompressibilityText(CMaterialCompressibility::IDS_NAME));
  AddGraphPage(kResultPane, 0.5);
  CreateGraphRangeWin(kRangePane, true);
  const std::pair<double, double> r = GetReportRange();
  SetGraphRange(kRangePane, r.first, r.second);
  InitFields();
  SetTitle(report_.GetName());
  if (rebuild_) RebuildPreparedData();
  CInteractive::UpdateViews();
  LayoutPanes();
  building_ = false;
}

bool CMaterialCompressibilityInteractiveEditor::Fit() {
  CQuadraticFit fit;
  fit.status = CQuadraticFit::kNotComputed;
  return GetReportData() && report_.FitCompressibility(*GetReportData(), fit);
}

void CMaterialCompressibilityInteractiveEditor::UpdateViews() {
  // The reduction's correction follows the fit window.
  if (rebuild_) RebuildPreparedData();
  Fit();
  CInteractive::UpdateViews();
}

void CMaterialCompressibilityInteractiveEditor::FillGraph(int pane, CReportGraphData& graph) {
  graph.SetUnitsContext(GetHgPoroUnitsContext());
  if (pane == kRangePane) {
    SetupPreparedDataGraph(graph);
    FillPreparedDataGraph(graph);
    return;
  }
  if (pane != kFitPane) return;
  const CUnitsContext::Ptr ctx = GetHgPoroUnitsContext();
  graph.Reset();
  graph.SetUnitsContext(ctx);
  graph.SetTitle(CFormattedText(CompressibilityText(CMaterialCompressibility::IDS_NAME)));
  if (CReportGraphAxis* x = graph.AddAxisFormatted(0, 1, CFormattedText(CompressibilityText(19295)))) {
    x->SetScale(true, true, true, 0, 0);
    x->SetUnits(NHgPoro::JaxtilPressureFmt().units);
    x->SetUnitsContext(ctx);
  }
  if (CReportGraphAxis* y =
          graph.AddAxisFormatted(2, 2, CFormattedText(CompressibilityText(CMaterialCompressibility::IDS_VOLUME_AXIS)))) {
    y->SetScale(true, true, true, 0, 0);
    y->SetUnits(NHgPoro::JaxtilPoreVolumeFmt().units);
    y->SetUnitsContext(ctx);
  }
  auto points = [](CReportGraphCurve* c, const std::vector<double>& x, const std::vector<double>& y) {
    if (c) c->SetXYValues(x.data(), y.data(), std::min(x.size(), y.size()));
  };
  if (CReportGraphCurve* c = graph.AddCurve(CompressibilityText(CMaterialCompressibility::IDS_MEASURED), 1, 2, 0)) {
    c->SetUnitsContext(ctx);
    c->SetDrawMode(2);
    c->SetSymbol(4, false);
    c->SetLineColor(0x0000DC00);
    points(c, report_.m_fitPressures, report_.m_fitVolumes);
  }
  if (CReportGraphCurve* c = graph.AddCurve(CStr(), 1, 2, 0)) {
    c->SetUnitsContext(ctx);
    c->SetDrawMode(2);
    c->SetSymbol(7, false);
    c->SetLineColor(kExcludedColor);
    points(c, report_.m_excludedPressures, report_.m_excludedVolumes);
  }
  if (CReportGraphCurve* c = graph.AddCurve(CompressibilityText(CMaterialCompressibility::IDS_FIT), 1, 2, 0)) {
    c->SetUnitsContext(ctx);
    c->SetDrawMode(1);
    c->SetLineColor(0x00FF0000);
    points(c, report_.m_fitPressures, report_.m_fittedVolumes);
  }
}

void CMaterialCompressibilityInteractiveEditor::FillMainPage(CReportOptionsTable& table) {
  table.SetUnitsContext(GetHgPoroUnitsContext());
  report_.AddResultRows(table);
}

std::shared_ptr<CReportStdTable> CMaterialCompressibilityInteractiveEditor::CreateSecondPageTable(CReportPageData& page) {
  auto table = CReportStdTable::CreateTitled(false, &page, CFormattedText(CStr(u" ")), 4, 0, 450);
  const unsigned titles[4] = {CMaterialCompressibility::IDS_PRESSURE_COLUMN, CMaterialCompressibility::IDS_MEASURED,
                              CMaterialCompressibility::IDS_FIT, CMaterialCompressibility::IDS_DIFFERENCE};
  for (uint16_t c = 0; c < 4; ++c) {
    table->SetColumnTitle(c, CFormattedText(CompressibilityText(titles[c])));
    table->CenterColumn(c);
    table->SetColumnFormat(c, c == 0 ? NHgPoro::JaxtilPressureFmt() : NHgPoro::JaxtilPoreVolumeFmt());
  }
  table->SetUnitsContext(GetHgPoroUnitsContext());
  return table;
}

void CMaterialCompressibilityInteractiveEditor::FillSecondPage(CReportStdTable& table) {
  table.ClearColumns();
  if (report_.m_fitPressures.empty() || report_.m_fittedVolumes.empty() ||
      (report_.m_linearCoefficient == 0 && report_.m_quadraticCoefficient == 0 && report_.m_rmsResidual == 0)) {
    ShowTable(CompressibilityText(CJaxtilInteractiveReport::IDS_RANGE_TITLE),
              CompressibilityText(CMaterialCompressibility::IDS_NOT_FITTED), kTablePane);
    return;
  }
  HideTable(kTablePane);
  table.AddColumnNumbers(0, report_.m_fitPressures);
  table.AddColumnNumbers(1, report_.m_fitVolumes);
  table.AddColumnNumbers(2, report_.m_fittedVolumes);
  for (size_t i = 0; i < report_.m_fitVolumes.size() && i < report_.m_fittedVolumes.size(); ++i)
    table.AddColumnNumber(3, report_.m_fittedVolumes[i] - report_.m_fitVolumes[i]);
}

void CMaterialCompressibilityInteractiveEditor::ApplyGraphRange(int pane, double low, double high) {
  if (pane == kRangePane) {
    CJaxtilInteractiveReport::ApplyGraphRange(pane, low, high);
    return;
  }
  if (pane != kFitPane) return;
  report_.m_fitLow = DJaxtilPressure(std::min(low, high));
  report_.m_fitHigh = DJaxtilPressure(std::max(low, high));
  UpdateViews();
  if (!building_) MarkModified();
}

#include "porosimetry/reports/ui/FractalDimensionInteractiveEditor.h"

#include <algorithm>
#include <vector>

#include "core/FormatText.h"
#include "documents/DocText.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/FractalDimension.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"

namespace {

CStr FractalText(unsigned id) { return CStr(id); }

// Pressure against cumulative volume, both logarithmic, with the editor's
// axis titles; xMax: the top of the x axis before it scales itself.
void FractalEditorAxes(CReportGraphData& graph, double xMax) {
  const CUnitsContext::Ptr ctx = GetHgPoroUnitsContext();
  graph.SetUnitsContext(ctx);
  if (CReportGraphAxis* x = graph.AddAxisFormatted(0, 1, CFormattedText(FractalText(CFractalDimension::IDS_X_AXIS)))) {
    x->SetScale(false, true, true, 0, xMax);
    x->SetUnits(NHgPoro::JaxtilPressureFmt().units);
    x->SetUnitsContext(ctx);
  }
  if (CReportGraphAxis* y = graph.AddAxisFormatted(2, 2, CFormattedText(FractalText(CFractalDimension::IDS_Y_AXIS)))) {
    y->SetScale(false, true, true, 0, 0);
    y->SetUnits(NHgPoro::JaxtilPoreVolumeFmt().units);
    y->SetUnitsContext(ctx);
  }
}

void FractalSetPoints(CReportGraphCurve* c, const std::vector<double>& x, const std::vector<double>& y) {
  if (c) c->SetXYValues(x.data(), y.data(), std::min(x.size(), y.size()));
}

}  // namespace

CFractalDimensionInteractiveEditor::CFractalDimensionInteractiveEditor(CJaxtilSample& sample, CFractalDimension& report,
                                                                       CContainer* frame)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()), CJaxtilInteractiveReport(this, IDD, &sample, &report), report_(report) {
  CreateGraphRangeWin(kWindow1Pane, true);
  SetGraphRange(kWindow1Pane, report_.m_low1.GetValue(), report_.m_high1.GetValue());
  CreateGraphRangeWin(kWindow2Pane, true);
  SetGraphRange(kWindow2Pane, report_.m_low2.GetValue(), report_.m_high2.GetValue());
  CreateGraphWin(kThresholdPane, true);
  CreateGraphRangeWin(kRangePane, true);
  const std::pair<double, double> r = GetReportRange();
  SetGraphRange(kRangePane, r.first, r.second);
  InitFields();
  SetTitle(report_.GetName());
  UpdateViews();
  LayoutPanes();
  building_ = false;
}

void CFractalDimensionInteractiveEditor::FillGraph(int pane, CReportGraphData& graph) {
  graph.SetUnitsContext(GetHgPoroUnitsContext());
  if (pane == kRangePane) {
    SetupPreparedDataGraph(graph);
    FillPreparedDataGraph(graph);
  } else if (pane == kWindow1Pane || pane == kWindow2Pane) {
    FillWindowGraph(pane, graph);
  } else if (pane == kThresholdPane) {
    FillThresholdGraph(graph);
  }
}

void CFractalDimensionInteractiveEditor::FillWindowGraph(int pane, CReportGraphData& graph) {
  graph.Reset();
  const bool first = pane == kWindow1Pane;
  graph.SetTitle(CFormattedText(FractalText(first ? CFractalDimension::IDS_GRAPH1 : CFractalDimension::IDS_GRAPH2)));
  FractalEditorAxes(graph, first ? NHgPoro::JaxtilPressureFmt().maximum : 10000.0);
  CReportGraphCurve* measured = graph.AddCurve(FractalText(CFractalDimension::IDS_MEASURED), 1, 2, 0);
  CReportGraphCurve* excluded = graph.AddCurve(CStr(), 1, 2, 0);
  CReportGraphCurve* fitted = graph.AddCurve(FractalText(CFractalDimension::IDS_FIT), 1, 2, 0);
  const CUnitsContext::Ptr ctx = GetHgPoroUnitsContext();
  for (CReportGraphCurve* c : {measured, excluded, fitted})
    if (c) c->SetUnitsContext(ctx);
  if (measured) {
    measured->SetDrawMode(2);
    measured->SetSymbol(4, false);
    measured->SetLineColor(0x0000DC00);
  }
  if (excluded) {
    // The points outside the window, paler, so the user sees what a drag
    // would take in.
    excluded->SetDrawMode(2);
    excluded->SetSymbol(7, false);
    excluded->SetLineColor(0x00A6F0A6);
  }
  if (fitted) {
    fitted->SetDrawMode(1);
    fitted->SetLineColor(0x00FF0000);
  }
  CPowerLawFit fit;
  const CJaxtilPreparedData* data = GetReportData();
  const bool ok = data && report_.FitRange(first ? CFractalDimension::kWindow1 : CFractalDimension::kWindow2, *data, fit);
  FractalSetPoints(measured, report_.m_fitPressures, report_.m_fitVolumes);
  FractalSetPoints(excluded, report_.m_excludedPressures, report_.m_excludedVolumes);
  FractalSetPoints(fitted, report_.m_fitPressures, report_.m_fittedVolumes);
  const CStr value = ok ? FormatTextWith(CStr(u"%.3f"), 3.0 - fit.GetRegression().Slope()) : FractalText(IDS_NOT_FITTED);
  graph.SetSubtitle(CFormattedText(FormatText(CStr(u"%s %s"), {FractalText(CFractalDimension::IDS_DIMENSION), value})));
}

void CFractalDimensionInteractiveEditor::FillThresholdGraph(CReportGraphData& graph) {
  graph.Reset();
  graph.SetTitle(CFormattedText(FractalText(CFractalDimension::IDS_THRESHOLD_TITLE)));
  FractalEditorAxes(graph, 0);
  CReportGraphCurve* c = graph.AddCurve(FractalText(CFractalDimension::IDS_FIT), 1, 2, 0);
  if (c) {
    c->SetUnitsContext(GetHgPoroUnitsContext());
    c->SetDrawMode(3);
    c->SetSymbol(7, false);
    c->SetLineColor(0x00FF0000);
  }
  const CJaxtilPreparedData* data = GetReportData();
  if (!data) return;
  CPowerLawFit fit;
  report_.FitRange(CFractalDimension::kThresholdRange, *data, fit);
  if (c) report_.FillThresholdCurve(*c);
  const DJaxtilPressure threshold(report_.m_thresholdPressure);
  graph.SetSubtitle(CFormattedText(FormatStringId(
      IDS_THRESHOLD_SUBTITLE,
      {FractalText(report_.m_thresholdEntered ? CFractalDimension::IDS_ENTERED : CFractalDimension::IDS_COMPUTED),
       threshold.GetTextWithUnit()})));
}

void CFractalDimensionInteractiveEditor::ApplyGraphRange(int pane, double low, double high) {
  if (pane == kRangePane) {
    CJaxtilInteractiveReport::ApplyGraphRange(pane, low, high);
    return;
  }
  if (pane == kWindow1Pane) {
    report_.m_low1 = DJaxtilPressure(low);
    report_.m_high1 = DJaxtilPressure(high);
  } else if (pane == kWindow2Pane) {
    report_.m_low2 = DJaxtilPressure(low);
    report_.m_high2 = DJaxtilPressure(high);
  } else {
    return;
  }
  UpdateViews();
  if (!building_) MarkModified();
}

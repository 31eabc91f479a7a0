#include "chemi/static/reports/ui/HOAVTTEReportChemStat.h"

#include "chemi/static/IsothermSetChemiPhysi.h"
#include "gasads/ui/HOAReport.h"
#include "reports/crosssample/Notebook.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"

CHOAVTTEReportChemStat::CHOAVTTEReportChemStat(CCoordSubset* owner)
    : CHOAVTTEReport(owner, std::make_unique<NChemiNotebook::CIsothermSetChemiPhysi>()) {
  CHOAVTTEReportChemStat::Reset();
}

CHOAVTTEReportChemStat::CHOAVTTEReportChemStat(const CFileSpec& path, EHrxState mode)
    : CHOAVTTEReport(path, mode, std::make_unique<NChemiNotebook::CIsothermSetChemiPhysi>()) {
  CHOAVTTEReportChemStat::Reset();
}

void CHOAVTTEReportChemStat::Reset() {
  CHOAVTTEReport::Reset();
  showFirst = showRepeat = 1;
  repeat_.clear();
}

void CHOAVTTEReportChemStat::Serialize(SStreamRef& ref, uint8_t version) {
  CHOAVTTEReport::Serialize(ref, version);
  if (!ref.IsGood()) return;
  ref.Value(showFirst);
  ref.Value(showRepeat);
}

bool CHOAVTTEReportChemStat::IsPlainSet() {
  for (const auto& iso : GetIsothermSet().GetIsotherms())
    if (iso && (iso->IsKind1() || iso->IsKind2())) return false;
  return true;
}

bool CHOAVTTEReportChemStat::Compute() {
  repeat_.clear();
  if (IsPlainSet()) return Calculate();
  MutableHeatCurve().clear();
  ClearMessages();
  NGasNotebook::CIsothermSet::Isotherms first, repeat;
  for (const auto& iso : GetIsothermSet().GetIsotherms()) {
    if (!iso) continue;
    if (!iso->IsKind2()) first.push_back(iso);
    if (!iso->IsKind1()) repeat.push_back(iso);
  }
  if (!showFirst && !showRepeat) {
    AddMessageId(IDS_NONE_CHOSEN);
    return false;
  }
  PrepareLoadingGrid();
  bool ok = false;
  if (showFirst) {
    CStr error;
    ok = FitVirialHeat(first, GetLoadingGrid(), GetOrderM(), GetOrderK(), MutableHeatCurve(), error) || ok;
    if (!error.IsBlank()) AddMessage(error);
  }
  if (showRepeat) {
    CStr error;
    ok = FitVirialHeat(repeat, GetLoadingGrid(), GetOrderM(), GetOrderK(), repeat_, error) || ok;
    if (!error.IsBlank()) AddMessage(error);
  }
  return ok;
}

CReportDataItemBase* CHOAVTTEReportChemStat::BuildPart(int kind, CReportPageData& page, CReportDataItemBase* after) {
  if (IsPlainSet() || kind < 3) return BuildOutput(kind, page, after);
  if (kind != 3 && kind != 4) return after;
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  if (!graph) return after;
  if (kind == 4) FillHeatGraph(*graph, true);
  else FillIsothermGraph(*graph, true);
  graph->SetRect(CRect4{30, 0, 775, 600}, true);
  graph->SetViewFlag(1);
  return graph;
}

void CHOAVTTEReportChemStat::FillHeatGraph(CReportGraphData& graph, bool setUp) {
  if (IsPlainSet()) {
    BuildHeatCurveGraph(graph, setUp);
    return;
  }
  if (setUp) BuildHeatCurveGraph(graph, true);
  graph.ClearCurves();
  auto add = [&](const std::vector<std::pair<double, double>>& heat, uint16_t series, unsigned title) {
    CReportGraphCurve* curve = graph.AddCurve(CStr(title), 1, 2, 0);
    if (!curve) return;
    curve->ApplySeriesStyle(1, series, 0);
    for (const auto& [n, q] : heat) curve->AddPoint(n, q);
  };
  if (showFirst) add(GetHeatCurve(), 0, IDS_FIRST);
  if (showRepeat) add(repeat_, 1, IDS_REPEAT);
}

void CHOAVTTEReportChemStat::FillIsothermGraph(CReportGraphData& graph, bool setUp) {
  const auto& all = GetIsothermSet().GetIsotherms();
  if (IsPlainSet()) {
    NGasNotebook::FillIsothermSetGraph(graph, all, setUp);
    return;
  }
  // The isotherms of both passes: one of kind 0 is drawn in each, the
  // numbers running through both.
  NGasNotebook::CIsothermSet::Isotherms shown;
  for (const auto& iso : all)
    if (showFirst && iso && !iso->IsKind2()) shown.push_back(iso);
  for (const auto& iso : all)
    if (showRepeat && iso && !iso->IsKind1()) shown.push_back(iso);
  NGasNotebook::FillIsothermSetGraph(graph, shown, setUp);
}

bool RegisterChemStatHOAVTTENotebookKind(const CFileSpec& prototypeFile) {
  auto prototype = std::make_shared<CHOAVTTEReportChemStat>(prototypeFile, HRX_READER);
  const bool valid = prototype->IsValid();
  return CNotebookKinds::Get().Register(
      {CHOAVTTEReportChemStat::kReportListId, CHOAVTTEReportChemStat::kTypeId, CStr(8871u), std::move(prototype)},
      valid, prototypeFile);
}

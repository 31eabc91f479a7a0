#include "chemi/static/reports/ui/HOAReportChemStat.h"

#include "chemi/static/IsothermSetChemiPhysi.h"
#include "core/FormatText.h"
#include "forms/QdMenu.h"
#include "gasads/reports/HOAFile.h"
#include "gasads/ui/HOAConvert.h"
#include "reports/crosssample/Notebook.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"

CHOAReportChemStat::CHOAReportChemStat(CCoordSubset* owner)
    : CHOAReport(owner, std::make_unique<NChemiNotebook::CIsothermSetChemiPhysi>()) {
  CHOAReportChemStat::Reset();
}

CHOAReportChemStat::CHOAReportChemStat(const CFileSpec& path, EHrxState mode)
    : CHOAReport(path, mode, std::make_unique<NChemiNotebook::CIsothermSetChemiPhysi>()) {
  CHOAReportChemStat::Reset();
}

void CHOAReportChemStat::Reset() {
  CHOAReport::Reset();
  showFirst = showRepeat = 1;
  repeat_.clear();
}

void CHOAReportChemStat::Serialize(SStreamRef& ref, uint8_t version) {
  CHOAReport::Serialize(ref, version);
  if (!ref.IsGood()) return;
  ref.Value(showFirst);
  ref.Value(showRepeat);
}

bool CHOAReportChemStat::IsPlainSet() {
  for (const auto& iso : GetIsothermSet().GetIsotherms())
    if (iso && (iso->IsKind1() || iso->IsKind2())) return false;
  return true;
}

bool CHOAReportChemStat::Compute() {
  repeat_.clear();
  if (IsPlainSet()) return Calculate();
  ResetResults();
  ClearMessages();
  MutableIsosteres().clear();
  const auto& all = GetIsothermSet().GetIsotherms();
  if (all.size() < 2) {
    AddMessageId(IDS_TOO_FEW_ISOTHERMS);
    return false;
  }
  NGasNotebook::CIsothermSet::Isotherms first, repeat;
  for (const auto& iso : all) {
    if (!iso) continue;
    if (showFirst && !iso->IsKind2()) first.push_back(iso);
    if (showRepeat && !iso->IsKind1()) repeat.push_back(iso);
  }
  size_t withPoints = 0;
  if (showFirst) {
    ComputeIsosteres(MutableIsosteres(), first);
    for (const auto& i : GetIsosteres()) withPoints += i && i->HasPoints() ? 1 : 0;
  }
  if (showRepeat) {
    ComputeIsosteres(repeat_, repeat);
    for (const auto& i : repeat_) withPoints += i && i->HasPoints() ? 1 : 0;
  }
  if (withPoints == 0) {
    AddMessageId(IDS_NO_ISOSTERE);
    return false;
  }
  return true;
}

CReportDataItemBase* CHOAReportChemStat::BuildPart(int kind, CReportPageData& page, CReportDataItemBase* after) {
  if (IsPlainSet()) return BuildOutput(kind, page, after);
  const CStr firstTitle(static_cast<unsigned>(IDS_FIRST)), repeatTitle(static_cast<unsigned>(IDS_REPEAT));
  // The first page shown lists the isotherms the heats come from.
  int shown = 0;
  while (shown < 3 && !IsOutputSelected(shown)) ++shown;
  if (kind == shown) after = AddIsothermTable(page, after);
  if (kind == 0) {
    if (showFirst) after = AddIsostereTable(GetIsosteres(), firstTitle, page, after);
    if (showRepeat) after = AddIsostereTable(repeat_, repeatTitle, page, after);
    return after;
  }
  if (kind != 1 && kind != 2) return after;
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  if (!graph) return after;
  // The base sets up the graph's title and axes; the curves are the two
  // lists', each in its series.
  if (kind == 1) BuildIsosteresGraph(*graph, true);
  else BuildHeatCurveGraph(*graph, true);
  graph->ClearCurves();
  auto add = [&](const std::vector<std::shared_ptr<CIsostereCalc>>& list, uint16_t series, const CStr& title) {
    if (kind == 1) {
      for (const auto& i : list) {
        if (!i) continue;
        CReportGraphCurve* curve = graph->AddCurve(title, 1, 2, 0);
        if (!curve) continue;
        curve->ApplySeriesStyle(2, series, 0);
        for (const auto& [x, y] : i->GetPoints()) curve->AddPoint(x, y);
      }
      return;
    }
    CReportGraphCurve* curve = graph->AddCurve(title, 1, 2, 0);
    if (!curve) return;
    curve->ApplySeriesStyle(2, series, 0);
    for (const auto& i : list)
      if (i && i->HasPoints()) curve->AddPoint(i->GetLoading(), i->IsostericHeat());
  };
  if (showFirst) add(GetIsosteres(), 0, firstTitle);
  if (showRepeat) add(repeat_, 1, repeatTitle);
  graph->SetRect(CRect4{30, 0, 775, 600}, true);
  graph->SetViewFlag(kind == 2 ? 1 : 0);
  return graph;
}

void CHOAReportChemStat::FillIsostereGraph(CReportGraphData& graph, bool setUp) {
  if (IsPlainSet()) {
    BuildIsosteresGraph(graph, setUp);
    return;
  }
  if (setUp) BuildIsosteresGraph(graph, true);
  graph.ClearCurves();
  const CStr repeatTitle(static_cast<unsigned>(IDS_REPEAT));
  auto add = [&](const std::vector<std::shared_ptr<CIsostereCalc>>& list, uint16_t series, bool repeat) {
    for (const auto& i : list) {
      if (!i) continue;
      CStr title = FormatTextWith(CStr(u"%d"), static_cast<int>(i->GetLoading()));
      if (repeat) title += CStr(u" ") + repeatTitle;
      CReportGraphCurve* curve = graph.AddCurve(title, 1, 2, 0);
      if (!curve) continue;
      curve->ApplySeriesStyle(2, series, 0);
      for (const auto& [x, y] : i->GetPoints()) curve->AddPoint(x, y);
    }
  };
  if (showFirst) add(GetIsosteres(), 0, false);
  if (showRepeat) add(repeat_, 1, true);
}

void CHOAReportChemStat::FillHeatGraph(CReportGraphData& graph, bool setUp) {
  if (IsPlainSet()) {
    BuildHeatCurveGraph(graph, setUp);
    return;
  }
  if (setUp) BuildHeatCurveGraph(graph, true);
  graph.ClearCurves();
  auto add = [&](const std::vector<std::shared_ptr<CIsostereCalc>>& list, uint16_t series, unsigned title) {
    CReportGraphCurve* curve = graph.AddCurve(CStr(title), 1, 2, 0);
    if (!curve) return;
    curve->ApplySeriesStyle(2, series, 0);
    for (const auto& i : list)
      if (i && i->HasPoints()) curve->AddPoint(i->GetLoading(), i->IsostericHeat());
  };
  if (showFirst) add(GetIsosteres(), 0, IDS_FIRST);
  if (showRepeat) add(repeat_, 1, IDS_REPEAT);
}

void CHOAReportChemStat::ImportHOAFile(const SHOAFileData& contents, CStr* errors) {
  CHOAReport::ImportHOAFile(contents, errors);
  showFirst = contents.firstSetFlag != 0 ? 1 : 0;
  showRepeat = contents.secondSetFlag != 0 ? 1 : 0;
}

void CHOAReportChemStat::SetupMenuProcessing(CQdMenu& menu, std::function<bool(const CFileSpec&)> openNotebook) {
  // One owner for the command, whoever installs it.
  static int owner = 0;
  menu.AddCommand(
      [open = std::move(openNotebook)](zEvent*) {
        OpenHOAFileAsNotebook(kReportListId, open);
        return 1;
      },
      &owner, ID_CMD_OPEN_HOA_FILE);
}

bool RegisterChemStatHOANotebookKind(const CFileSpec& prototypeFile) {
  // The prototype is made for the program's own notebook file, read only;
  // one that cannot be made there is refused.
  auto prototype = std::make_shared<CHOAReportChemStat>(prototypeFile, HRX_READER);
  const bool valid = prototype->IsValid();
  return CNotebookKinds::Get().Register(
      {CHOAReportChemStat::kReportListId, CHOAReportChemStat::kTypeId, CStr(8870u), std::move(prototype)},
      valid, prototypeFile);
}

#include "porosimetry/reports/HgSummaryReportTypes.h"

#include <memory>

#include "porosimetry/reports/FractalDimension.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/MayerStoweReport.h"
#include "porosimetry/reports/PoreStructureReport.h"
#include "porosimetry/reports/PorosimetrySummary.h"
#include "porosimetry/reports/PorosimetryTable.h"

void InstallHgSummaryReportTypes() {
  // The summary reads the list it lives in, which owns it and outlives it.
  CHgReportList::SetEntryMaker(NHgReportList::kSummary, [](CHgReportList& list) -> std::unique_ptr<CJaxtilReport> {
    auto s = std::make_unique<CPorosimetrySummary>();
    CHgReportList* owner = &list;
    s->SetReportLookup([owner](unsigned position) { return owner->GetReport(position); });
    return s;
  });
  CHgReportList::SetEntryMaker(NHgReportList::kTable, [](CHgReportList&) -> std::unique_ptr<CJaxtilReport> {
    return std::make_unique<CPorosimetryTable>();
  });
  CHgReportList::SetEntryMaker(NHgReportList::kMayerStowe, [](CHgReportList&) -> std::unique_ptr<CJaxtilReport> {
    return std::make_unique<CMayerStoweReport>();
  });
  CHgReportList::SetEntryMaker(NHgReportList::kPoreStructure, [](CHgReportList& list) -> std::unique_ptr<CJaxtilReport> {
    auto r = std::make_unique<CPoreStructureReport>();
    r->SetPrimaryGraph(list.GetReport(NHgReportList::kPrimaryGraph));
    return r;
  });
  CHgReportList::SetEntryMaker(NHgReportList::kFractalDimension,
                               [](CHgReportList&) -> std::unique_ptr<CJaxtilReport> {
                                 return std::make_unique<CFractalDimension>();
                               });
  CHgReportList::SetOldListFixUp([](CHgReportList& list) {
    auto* summary = dynamic_cast<CPorosimetrySummary*>(list.GetReport(NHgReportList::kSummary));
    auto* structure = dynamic_cast<CPoreStructureReport*>(list.GetReport(NHgReportList::kPoreStructure));
    if (!summary || !structure) return;
    structure->m_PoreShapeExp = summary->GetPoreShapeExpOption();
    structure->m_PermConstant = summary->GetPermConstantOption();
    // Lists of that age computed the tortuosity from the BET area.
    structure->m_Area = CPoreStructureReport::kBetArea;
  });
}

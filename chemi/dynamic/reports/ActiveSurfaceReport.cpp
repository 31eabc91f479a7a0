#include "chemi/dynamic/reports/ActiveSurfaceReport.h"

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

const GasDescription& ActiveSurfaceGas(CExperiment& experiment) {
  int selection = experiment.GetGasSelection();
  if (selection == 5) selection = experiment.GetGas1().IsValidBlend() ? 0 : 1;
  switch (selection) {
    case 0: case 4: return experiment.GetGas1();
    case 1: return experiment.GetGas2();
    case 2: return experiment.GetGas3();
    default: return GasDescription::Default();
  }
}

CActiveSurfaceReport::CActiveSurfaceReport(const CFileSpec& file, EHrxState state) : CNexilReport(file, state) {
  Reset();
  Register();
}

CActiveSurfaceReport::CActiveSurfaceReport(CCoordSubset* owner) : CNexilReport(owner) {
  Reset();
  SetValid(true);
}

CReportTypeBase* CActiveSurfaceReport::Clone(CCoordSubset* owner) const {
  auto* copy = new CActiveSurfaceReport(owner);
  copy->Register();
  return copy;
}

bool CActiveSurfaceReport::PrepareCalcs(CFlowChemSample& sample) {
  // Nothing of an earlier run may stay for the page or the statistics.
  calcs_.clear();
  ClearMessages();
  auto* info = dynamic_cast<NFlowChem::CSampleInfo*>(sample.GetSampleInfo());
  std::shared_ptr<MetalTable> metals = info ? info->GetMetalTable() : nullptr;
  if (!metals) return false;
  const double mass = info->GetSampleMass().GetValue();
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  std::shared_ptr<CExperimentList> list = data ? data->BuildExperimentGroups() : nullptr;
  if (!list) return true;
  const CSelectedExperiments& selection = *GetSelectedExperiments();
  for (size_t i = 0; i < list->GetCount() && i <= 0xFFFF; ++i) {
    CExperiment* e = list->GetAt(i);
    if (!e || !selection.IsExperimentIncluded(i) || !UsesExperimentType(e->GetExperimentType())) continue;
    calcs_.push_back(std::make_shared<CActiveSurfacePeakCalc>(*e, static_cast<int32_t>(i), metals,
                                                              UptakeGasName(ActiveSurfaceGas(*e)), mass));
  }
  return true;
}

CReportDataItemBase* CActiveSurfaceReport::BuildPage(uint16_t, CFlowChemSample&, CReportPageData& page,
                                                     CReportDataItemBase* after) {
  CReportOptionsTable title(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_PAGE_TABLE))), 75, 775);
  CReportDataItemBase* item = title.GetItem(after);
  if (!after) item->ClearAnchor();
  return BuildUptakePages(page, item, calcs_, *this);
}

CReportDataItemBase* CActiveSurfaceReport::AddReportTable(CReportPageData& page, bool showLabels,
                                                          CReportDataItemBase* anchor) {
  CReportOptionsTable::Ptr table = CReportOptionsTable::CreateWithLabels(
      showLabels, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_NAME))), 75, 775);
  AddSelectionRows(*table);
  return table->GetItem(anchor);
}

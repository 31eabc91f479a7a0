#include "chemi/dynamic/reports/FlowChemSPCOpt.h"

#include "chemi/dynamic/reports/FlowChemSPCRecords.h"
#include "chemi/dynamic/reports/FlowChemSPCVarList.h"
#include "core/Log.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "documents/FileSubsystem.h"
#include "reports/framework/ReportListBase.h"
#include "reports/spc/SPCGraphSet.h"

namespace {

CFlowChemSPCOpt::OptionsEditorOpener& Opener() {
  static CFlowChemSPCOpt::OptionsEditorOpener opener;
  return opener;
}

bool AnalyzerFilesAccepted() {
  const std::shared_ptr<CSubsetOptions> options = GetCurrentSubsetOptions();
  return options && options->Contains(CFlowChemSPCOpt::kAnalyzerFilesOption) &&
         options->IsOn(CFlowChemSPCOpt::kAnalyzerFilesOption);
}

}  // namespace

const std::vector<CStr>& CFlowChemSPCOpt::AnalyzerAppNames() {
  static const std::vector<CStr> names{CStr(u"Zorp"), CStr(u"Jevk"), CStr(u"Zorp Zadoravo"), CStr(u"Jevk Zadoravo")};
  return names;
}

CFlowChemSPCOpt::CFlowChemSPCOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode)
    : CSPCReportOpt(path, prototypes, mode, std::make_unique<CFlowChemSPCVarList>(), kTypeId) {
  Register();
  CheckGraphSetVariables();
  NumberDuplicateGraphSets();
  if (AnalyzerFilesAccepted())
    for (const CStr& name : AnalyzerAppNames()) GetSampleList().AddFilePattern(name);
  GetOverlayList()->SetChooserMode(5, 5);
}

CFlowChemSPCOpt::~CFlowChemSPCOpt() = default;

std::vector<std::shared_ptr<CSPCData>> CFlowChemSPCOpt::MakeSampleRecords(
    const CFileSpec& file, const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) {
  return NFlowChemSPC::MakeSampleRecords(file, vars);
}

void CFlowChemSPCOpt::CheckGraphSetVariables() {
  std::vector<CSPCGraphSet*> missing;
  const CReportListBase& reports = GetReports();
  for (uint16_t i = 0; i < reports.GetCount(); ++i)
    if (auto* set = dynamic_cast<CSPCGraphSet*>(reports.GetAt(i)); set && !set->AllVariablesPresent())
      missing.push_back(set);
  if (missing.empty()) return;
  if (!LogYesNoId(IDS_MISSING_GRAPH_VARIABLES, nullptr, 2).IsYes()) return;
  for (CSPCGraphSet* set : missing) set->ClearMissingVariables();
}

void CFlowChemSPCOpt::SetOptionsEditorOpener(OptionsEditorOpener opener) { Opener() = std::move(opener); }

bool CFlowChemSPCOpt::EditOptions(plat::Window* parent) { return Opener() ? Opener()(*this, parent) : false; }

CCoordSubset* CreateFlowChemSPCOpt(const CFileSpec& path, EHrxState mode) {
  const CReportListBase* prototypes =
      g_pFileSubsystem
          ? dynamic_cast<const CReportListBase*>(g_pFileSubsystem->GetReportList(CFlowChemSPCOpt::kReportListId))
          : nullptr;
  return new CFlowChemSPCOpt(path, prototypes, mode);
}

void RegisterFlowChemSPCOptions() { RegisterSampleType(CFlowChemSPCOpt::kTypeId, &CreateFlowChemSPCOpt, 0, 0); }

bool CreateFlowChemSPCPrototypes(CFileSubsystem* files) {
  return RegisterSPCPrototypeList(files, CFlowChemSPCOpt::kReportListId, CFlowChemSPCOpt::kFamily);
}

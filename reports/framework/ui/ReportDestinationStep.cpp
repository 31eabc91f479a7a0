#include "reports/framework/ui/ReportDestinationStep.h"

#include "forms/QdComboField.h"
#include "platform/ui/Application.h"
#include "reports/framework/ui/ReportDestDlg.h"
#include "reports/framework/ui/ReportDestSubEditor.h"

CReportDestinationStep::CReportDestinationStep(const SFileSelectParams& params) : kind_(params.kind) {
  working_.SetFileSpec(params.destinationPattern.IsEmpty() ? CStr(u"*.RPT") : params.destinationPattern);
  backup_.Assign(working_);
}

bool CReportDestinationStep::Run(CFileSelector& selector, const CFileSpec& path, bool severalFiles) {
  backup_.Assign(working_);
  working_.SetFileSpec(path);
  CReportDest copy(working_);
  bool accepted = false;
  if (kind_ == 9) {
    CExportDestDlg dlg(plat::GetMainWindow(), copy, severalFiles);
    if (dlg.GetSubEditor() && dlg.GetSubEditor()->GetTypeField())
      dlg.GetSubEditor()->GetTypeField()->InsertItem(0, CStr(IDS_EACH_OWN_TYPE), 0, false);
    accepted = dlg.RunModal();
  } else {
    CReportDestDlg dlg(selector.GetParentWindow(), copy, false, severalFiles);
    accepted = dlg.RunModal();
  }
  if (!accepted) {
    working_.Assign(backup_);
    return false;
  }
  if (severalFiles) copy.FileSpec().SetStem(CStr(u"*"));
  working_.Assign(copy);
  return true;
}

CReportDest* GetSelectorReportDest(CFileSelector& selector) {
  auto* step = dynamic_cast<CReportDestinationStep*>(selector.GetDestinationStep());
  return step ? &step->GetReportDest() : nullptr;
}

void InstallReportDestinationStep() {
  CFileSelector::SetDestinationStepFactory(
      [](const SFileSelectParams& params) { return std::make_unique<CReportDestinationStep>(params); });
}

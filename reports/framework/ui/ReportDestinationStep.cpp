#include "reports/framework/ui/ReportDestinationStep.h"

#include <map>

#include "forms/QdComboField.h"
#include "platform/ui/Application.h"
#include "reports/framework/ui/ReportDestDlg.h"
#include "reports/framework/ui/ReportDestSubEditor.h"

namespace {

// The destination last accepted in a selector of each kind while the program
// runs: the next selector of that kind starts with it (its kind, type,
// copies and folder), so a batch's folder stays what the user chose.
std::map<int32_t, CReportDest>& LastAccepted() {
  static std::map<int32_t, CReportDest> last;
  return last;
}

}  // namespace

CReportDestinationStep::CReportDestinationStep(const SFileSelectParams& params) : kind_(params.kind) {
  auto last = LastAccepted().find(kind_);
  if (last != LastAccepted().end()) {
    working_.Assign(last->second);
    folder_ = last->second.GetFileSpec().GetFolder();
  }
  working_.SetFileSpec(params.destinationPattern.IsEmpty() ? CStr(u"*.RPT") : params.destinationPattern);
  if (!folder_.IsEmpty()) working_.FileSpec().SetFolder(folder_);
  backup_.Assign(working_);
}

bool CReportDestinationStep::Run(CFileSelector& selector, const CFileSpec& path, bool severalFiles) {
  backup_.Assign(working_);
  working_.SetFileSpec(path);
  if (!folder_.IsEmpty() && CFileSpec(folder_).FolderExists()) working_.FileSpec().SetFolder(folder_);
  CReportDest copy(working_);
  bool accepted = false;
  if (kind_ == 9) {
    CExportDestDlg dlg(plat::GetMainWindow(), copy, severalFiles);
    if (dlg.GetSubEditor() && dlg.GetSubEditor()->GetTypeField())
      dlg.GetSubEditor()->GetTypeField()->InsertItem(0, CStr(IDS_EACH_OWN_TYPE), 0, false);
    accepted = dlg.RunModal();
  } else {
    CReportDestDlg dlg(selector.GetParentWindow(), copy, false, severalFiles);
    dlg.KeepSettings();
    accepted = dlg.RunModal();
  }
  if (!accepted) {
    working_.Assign(backup_);
    return false;
  }
  if (severalFiles) copy.FileSpec().SetStem(CStr(u"*"));
  working_.Assign(copy);
  LastAccepted()[kind_] = working_;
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

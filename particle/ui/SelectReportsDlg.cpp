#include "particle/ui/SelectReportsDlg.h"

#include "forms/QdListField.h"
#include "particle/ParticleReport.h"

CSelectReportsDlg::CSelectReportsDlg(plat::Window* parent, CParticleReportList& list)
    : CQdFormDialog(parent, IDD), reports_(list) {
  list_ = new CQdCheckListBoxField(IDC_REPORTS);
  if (!AddField(list_)) {
    list_ = nullptr;
    return;
  }
  list_->GetCheckedServer().AddHandler(
      SEventRegistration{0, 0, [this](zEvent* e) { return OnCheckChanged(e); }, kEventChecked, this});
}

bool CSelectReportsDlg::InitFields() {
  const bool ok = CQdFormDialog::InitFields();
  Fill();
  return ok;
}

void CSelectReportsDlg::Fill() {
  if (!list_ || !list_->GetWnd()) return;
  list_->ResetContent();
  const auto& reports = reports_.Reports();
  for (size_t i = 0; i < reports.size(); ++i) {
    const CParticleReport* r = reports[i].get();
    if (!r || r->GetDisplayName().IsEmpty()) continue;
    list_->AddItem(r->GetDisplayName(), static_cast<int>(i), r->GetEnabled() != 0);
  }
}

int CSelectReportsDlg::OnCheckChanged(zEvent*) {
  if (!list_) return 1;
  const int line = list_->GetCurSel();
  if (line < 0) return 1;
  const int index = list_->GetItemData(line);
  const auto& reports = reports_.Reports();
  if (index < 0 || static_cast<size_t>(index) >= reports.size() || !reports[static_cast<size_t>(index)]) return 1;
  reports[static_cast<size_t>(index)]->SetEnabled(list_->IsItemChecked(line) ? 1 : 0);
  return 1;
}

bool SelectParticleReports(CParticleReportList& list, plat::Window* parent) {
  CSelectReportsDlg dlg(parent, list);
  return dlg.RunModal();
}

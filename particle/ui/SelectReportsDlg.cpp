#include "particle/ui/SelectReportsDlg.h"

#include "particle/ParticleReport.h"
#include "particle/ui/RptListSubEditor.h"

CSelectReportsDlg::CSelectReportsDlg(plat::Window* parent, CParticleReportList& list) : CQdFormDialog(parent, IDD) {
  AddSubEditor(new CRptListSubEditor(this, list, 0, IDC_REPORTS));
}

CReportCheckListBoxField* CSelectReportsDlg::GetList() {
  return dynamic_cast<CReportCheckListBoxField*>(FindField(IDC_REPORTS));
}

bool SelectParticleReports(CParticleReportList& list, plat::Window* parent) {
  CSelectReportsDlg dlg(parent, list);
  return dlg.RunModal();
}

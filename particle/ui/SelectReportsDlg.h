// The dialog in which the user ticks which particle reports of a sample are
// produced. Each tick sets that report's enabled word at once; the list is
// the report list's check list without an options button.
#pragma once
#include "forms/QdFormDialog.h"

class CParticleReportList;
class CReportCheckListBoxField;

class CSelectReportsDlg : public CQdFormDialog {
 public:
  enum : int { IDD = 24008, IDC_REPORTS = 1221 };
  CSelectReportsDlg(plat::Window* parent, CParticleReportList& list);
  CReportCheckListBoxField* GetList();
};

// Runs the dialog modally; true when the user accepted.
bool SelectParticleReports(CParticleReportList& list, plat::Window* parent);

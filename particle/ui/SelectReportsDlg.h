// The dialog in which the user ticks which particle reports of a sample are
// produced. Each tick sets that report's enabled word at once. Reports
// without a name, and positions without a report, are not listed, so a
// line finds its report through the line's item data, never its number.
#pragma once
#include "forms/EventServer.h"
#include "forms/QdFormDialog.h"

class CParticleReportList;
class CQdCheckListBoxField;

class CSelectReportsDlg : public CQdFormDialog {
 public:
  enum : int { IDD = 24008, IDC_REPORTS = 1221 };
  CSelectReportsDlg(plat::Window* parent, CParticleReportList& list);
  bool InitFields() override;
  int OnCheckChanged(zEvent* e);
  CQdCheckListBoxField* GetList() const { return list_; }

 private:
  void Fill();
  CParticleReportList& reports_;
  CQdCheckListBoxField* list_ = nullptr;
};

// Runs the dialog modally; true when the user accepted.
bool SelectParticleReports(CParticleReportList& list, plat::Window* parent);

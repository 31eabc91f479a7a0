// CReportSelectDlg: the user ticks which report types of report options a
// report run produces. Every tick is applied to the options at once; report
// types whose output is not enabled are not listed. The list widens (by at
// most 600 pixels) to the longest name.
#pragma once
#include <vector>

#include "forms/EventServer.h"
#include "forms/QdFormDialog.h"

class CReportOptionsBase;
class CQdCheckListBoxField;

class CReportSelectDlg : public CQdFormDialog {
 public:
  enum : int { IDD_REPORT_SELECT = 1198, IDC_REPORT_LIST = 1148 };
  CReportSelectDlg(plat::Window* parent, CReportOptionsBase& options);
  bool InitFields() override;
  int OnCheckChanged(zEvent* e);
  CQdCheckListBoxField* GetList() const { return list_; }

  // The widening of InitFields: the extra width (0 when none, at most 600)
  // and the moves of the accept and cancel buttons.
  static int ExtraWidth(int listLeft, int textWidth, int listRight);
  static void ButtonShifts(int extra, int& accept, int& cancel);

 private:
  CReportOptionsBase& options_;
  CQdCheckListBoxField* list_ = nullptr;
  std::vector<CStr> names_;
};

// Installs the dialog as the options' report selection (RunReportSelectDialog).
void InstallReportSelectDialog();

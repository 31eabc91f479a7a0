// The two dialogs that edit a report destination in place: CReportDestDlg
// (template 1262 with the output check box, 1264 without it and with a file
// name instead), which remembers the user's last kind and export type in the
// settings; and CExportDestDlg (template 1266), which writes nothing to the
// settings. Cancel puts the destination back as it was at opening.
#pragma once
#include "forms/QdFormDialog.h"
#include "reports/framework/ReportDest.h"

class CReportDestSubEditor;
class CExportDestSubEditor;

class CReportDestDlg : public CQdFormDialog {
 public:
  enum : int { IDD_WITH_CHECK = 1262, IDD_WITHOUT_CHECK = 1264 };
  CReportDestDlg(plat::Window* parent, CReportDest& destination, bool withCheck, bool fixedName);
  bool InitFields() override;
  bool CanAccept() override;
  bool CanCancel() override;
  CReportDestSubEditor* GetSubEditor() const { return sub_; }
  // A destination of its own (a run over many files) leaves the user's last
  // kind and export type in the settings as they were: it is not what the
  // next single report is to start with.
  void KeepSettings() { keepSettings_ = true; }

 private:
  CReportDest& dest_;
  CReportDest opened_;
  CReportDest settings_;
  bool keepSettings_ = false;
  CReportDestSubEditor* sub_ = nullptr;
};

class CExportDestDlg : public CQdFormDialog {
 public:
  enum : int { IDD_EXPORT = 1266 };
  CExportDestDlg(plat::Window* parent, CReportDest& destination, bool fixedName);
  bool InitFields() override;
  bool CanAccept() override;
  bool CanCancel() override;
  CExportDestSubEditor* GetSubEditor() const { return sub_; }

 private:
  CReportDest& dest_;
  CReportDest opened_;
  CExportDestSubEditor* sub_ = nullptr;
};

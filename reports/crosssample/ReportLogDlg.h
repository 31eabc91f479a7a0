// CReportLogDlg: the audit trail's dialog. It asks for the start date (a date
// picker, remembered in the private settings as seconds of local midnight),
// the log file (the current database or one of its archives) and the report
// destination, which it edits in place and puts back on cancel.
#pragma once
#include <cstdint>
#include <vector>

#include "core/FileSpec.h"
#include "forms/QdFormDialog.h"
#include "reports/crosssample/AuditTrailReport.h"
#include "reports/framework/ReportDest.h"

class CIniSettings;
class CReportDestSubEditor;
class CQdComboBoxField;
class CQdStaticField;

namespace plat {
class DateTimePicker;
}

enum : int {
  IDC_AUDIT_DATE = 1000,
  IDC_AUDIT_FILE_LABEL = 1002,
  IDC_AUDIT_FILE_LIST = 1003,
};

enum : unsigned {
  IDS_AUDIT_DATE_OUT_OF_RANGE = 3675,
  IDS_AUDIT_DATE_NOT_CONVERTIBLE = 3677,
};

class CReportLogDlg : public CMessageFormDlg {
 public:
  CReportLogDlg(plat::Window* parent, int templateId, CReportDest& destination, unsigned titleId,
                std::vector<CFileSpec> logFiles, CIniSettings& settings);

  bool InitFields() override;
  bool CanAccept() override;
  bool CanCancel() override;

  // Seconds of the chosen start date's local midnight; 0 until set.
  int64_t GetStartTime() const { return start_; }
  CFileSpec GetChosenFile() const { return chosen_; }
  plat::DateTimePicker* GetDateControl() const { return date_; }
  CReportDestSubEditor* GetSubEditor() const { return sub_; }
  const std::vector<CFileSpec>& GetLogFiles() const { return files_; }

 private:
  int64_t start_ = 0;
  plat::DateTimePicker* date_ = nullptr;
  CReportDestSubEditor* sub_ = nullptr;
  CReportDest& dest_;
  CReportDest saved_;
  CQdComboBoxField* list_ = nullptr;
  CQdStaticField* label_ = nullptr;
  std::vector<CFileSpec> files_;
  CFileSpec chosen_;
  CIniSettings& settings_;
};

// The audit-trail command: the dialog over the log files beside the current
// database, then the report to the chosen destination. Returns false when
// the dialog was cancelled.
bool RunAuditTrailCommand(plat::Window* parent, const CFileSpec& currentDatabase, const CFileSpec& dataDir,
                          CIniSettings& settings);

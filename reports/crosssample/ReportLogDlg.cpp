#include "reports/crosssample/ReportLogDlg.h"

#include <ctime>
#include <string>

#include "forms/QdComboField.h"
#include "forms/StaticField.h"
#include "platform/ui/DateTimePicker.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ui/ReportDestSubEditor.h"
#include "services/IniSettings.h"

namespace {

constexpr int kPrivateSection = 1;

plat::DateTime LocalDate(int64_t t) {
  std::tm tm{};
  const std::time_t tt = static_cast<std::time_t>(t);
  plat::DateTime d;
  if (localtime_r(&tt, &tm)) {
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
  }
  return d;
}

}  // namespace

CReportLogDlg::CReportLogDlg(plat::Window* parent, int templateId, CReportDest& destination, unsigned titleId,
                             std::vector<CFileSpec> logFiles, CIniSettings& settings)
    : CMessageFormDlg(parent, templateId), dest_(destination), files_(std::move(logFiles)), settings_(settings) {
  saved_.Assign(dest_);
  sub_ = CReportDestSubEditor::Create(dest_, this);
  label_ = static_cast<CQdStaticField*>(AddField(new CQdStaticField(IDC_AUDIT_FILE_LABEL)));
  list_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_AUDIT_FILE_LIST)));
  SetTitle(CStr(titleId));
}

bool CReportLogDlg::InitFields() {
  const bool result = CMessageFormDlg::InitFields();
  if (sub_) sub_->Refresh();
  date_ = dynamic_cast<plat::DateTimePicker*>(GetDlgItem(IDC_AUDIT_DATE));
  // Without the date control the template is not this dialog's: no file list
  // and no stored start date.
  if (!date_) return result;
  if (list_) {
    list_->ResetContent();
    for (size_t i = 0; i < files_.size(); ++i)
      list_->InsertItem(static_cast<int>(i), files_[i].GetFileName(), static_cast<int>(i), i == 0);
  }
  CStr stored;
  settings_.ReadSectionString(kPrivateSection, CStr(kAuditTrailStartKey), stored, 512, CStr());
  int64_t t = ParseAuditStartSetting(stored);
  if (t > 0) start_ = t;
  else t = static_cast<int64_t>(std::time(nullptr));  // missing, zero or garbage: today
  date_->SetTime(LocalDate(t));
  return result;
}

bool CReportLogDlg::CanAccept() {
  if (sub_ && sub_->HasFieldErrors()) return false;
  if (!CMessageFormDlg::CanAccept()) return false;
  if (!date_) return false;
  // The picker gives the date itself; only the range rules remain.
  const plat::DateTime d = date_->GetTime();
  int64_t start = 0;
  switch (AuditStartOfDate(d.year, d.month, d.day, start)) {
    case EAuditDate::kOutOfRange:
      ShowStatusText(CStr(IDS_AUDIT_DATE_OUT_OF_RANGE));
      return false;
    case EAuditDate::kNotConvertible:
      ShowStatusText(CStr(IDS_AUDIT_DATE_NOT_CONVERTIBLE));
      return false;
    case EAuditDate::kOk:
      break;
  }
  start_ = start;
  settings_.WriteSectionString(kPrivateSection, CStr(kAuditTrailStartKey), CStr::FromUtf8(std::to_string(start)));
  const int s = list_ ? list_->GetCurSel() : -1;
  if (s >= 0 && static_cast<size_t>(s) < files_.size()) chosen_ = files_[static_cast<size_t>(s)];
  return true;
}

bool CReportLogDlg::CanCancel() {
  dest_.Assign(saved_);
  return true;
}

bool RunAuditTrailCommand(plat::Window* parent, const CFileSpec& currentDatabase, const CFileSpec& dataDir,
                          CIniSettings& settings) {
  CReportDest dest;
  dest.SetDefaults();
  dest.SetFileSpec(AuditTrailReportName(dataDir));
  CReportLogDlg dlg(parent, IDD_REPORT_LOG, dest, IDS_AUDIT_TRAIL_TITLE, ListAuditLogFiles(currentDatabase),
                    settings);
  if (!dlg.RunModal()) return false;
  std::tm tm{};
  const std::time_t t = static_cast<std::time_t>(dlg.GetStartTime());
  CReportDateTime start;
  if (localtime_r(&t, &tm)) start = CReportDateTime::FromTm(tm);
  OutputAuditTrail(dest, start, dlg.GetChosenFile().GetFullPath(), dataDir);
  return true;
}

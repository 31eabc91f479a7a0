#include "reports/framework/ui/ReportDestDlg.h"

#include "documents/DocumentShell.h"
#include "forms/ButtonField.h"
#include "forms/QdSpinButtonField.h"
#include "reports/framework/ui/ReportDestSubEditor.h"

namespace {

bool AnyFieldError(CQdEditorBase& editor) {
  for (CSubEditor* s : editor.GetSubEditors())
    if (s && s->HasFieldErrors()) return true;
  return false;
}

// A copies value typed but not yet taken by its timer is taken now.
void StorePendingCopies(CReportDestSubEditor* sub) {
  if (sub && sub->GetCopiesField() && sub->GetCopiesField()->IsStorePending()) sub->GetCopiesField()->StoreNow();
}

void WriteIfChanged(const char16_t* key, int value) {
  const CStr section(CReportDest::kSection);
  if (ReadProfileInt(section, CStr(key), -1) != value) WriteProfileInt(section, CStr(key), value);
}

}  // namespace

CReportDestDlg::CReportDestDlg(plat::Window* parent, CReportDest& destination, bool withCheck, bool fixedName)
    : CQdFormDialog(parent, withCheck ? IDD_WITH_CHECK : IDD_WITHOUT_CHECK), dest_(destination), opened_(destination) {
  settings_.SetDefaults();
  sub_ = CReportDestSubEditor::Create(dest_, this);
  if (!sub_) return;
  if (withCheck) sub_->AddCheck(dest_.outputFlag);
  else sub_->AddFileNameField(fixedName);
}

bool CReportDestDlg::InitFields() {
  CQdFormDialog::InitFields();
  if (acceptField_) acceptField_->Enable(true);
  if (sub_) {
    sub_->Refresh();
    sub_->FillFileList(true, CStr());
  }
  return true;
}

bool CReportDestDlg::CanAccept() {
  StorePendingCopies(sub_);
  if (AnyFieldError(*this)) return false;
  if (!keepSettings_ && (dest_.kind != settings_.kind || dest_.exportType != settings_.exportType)) {
    WriteIfChanged(CReportDest::kKeyDestination, dest_.kind);
    WriteIfChanged(CReportDest::kKeyFileType, dest_.exportType);
  }
  return true;
}

bool CReportDestDlg::CanCancel() {
  // The destination as it was when the dialog opened (not the settings'
  // defaults): the caller keeps what it handed in.
  dest_.Assign(opened_);
  return true;
}

CExportDestDlg::CExportDestDlg(plat::Window* parent, CReportDest& destination, bool fixedName)
    : CQdFormDialog(parent, IDD_EXPORT), dest_(destination), opened_(destination) {
  sub_ = new CExportDestSubEditor(dest_, this);
  if (!AddSubEditor(sub_)) {
    sub_ = nullptr;
    return;
  }
  sub_->AddCheck(dest_.exportFlag);
  sub_->AddFileNameField(fixedName);
}

bool CExportDestDlg::InitFields() {
  CQdFormDialog::InitFields();
  if (acceptField_) acceptField_->Enable(true);
  if (sub_) sub_->Refresh();
  return true;
}

bool CExportDestDlg::CanAccept() {
  StorePendingCopies(sub_);
  return !AnyFieldError(*this);
}

bool CExportDestDlg::CanCancel() {
  dest_.Assign(opened_);
  return true;
}

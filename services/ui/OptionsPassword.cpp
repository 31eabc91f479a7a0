#include "services/ui/OptionsPassword.h"

#include "core/Log.h"
#include "forms/EditField.h"
#include "services/Passwords.h"
#include "services/ui/SecurityDialogs.h"

namespace {
constexpr uint32_t kEntryStyle = 0x20 | kEditAllowEmpty;
}  // namespace

COptionsPassword::COptionsPassword(plat::Window* parent, int mode, ISettingsAccess* profile)
    : CMessageFormDlg(parent, mode == kCheck ? IDD_OPTIONS_PASSWORD_CHECK : IDD_OPTIONS_PASSWORD_SET, false, true),
      mode_(mode),
      profile_(profile ? profile : NSecurityUi::ProfileSettings()) {
  field_ = AddTextEditField(entered_, NSecurity::kPasswordEntryLimit, kEntryStyle, IDC_OPTIONS_PASSWORD);
  if (mode != kCheck)
    confirm_ = AddTextEditField(confirmed_, NSecurity::kPasswordEntryLimit, kEntryStyle, IDC_OPTIONS_PASSWORD_CONFIRM);
  if (field_) {
    SetDefaultFirstField(field_);
    SetCurrentField(field_);
  }
}

COptionsPassword::~COptionsPassword() {
  if (field_) field_->SetText(CStr());
  if (confirm_) confirm_->SetText(CStr());
  NSecurityUi::WipeText(entered_);
  NSecurityUi::WipeText(confirmed_);
}

bool COptionsPassword::OnInitDialog() {
  bool result = CMessageFormDlg::OnInitDialog();
  if (field_ && field_->Exists()) field_->SetPassword(true);
  if (confirm_ && confirm_->Exists()) confirm_->SetPassword(true);
  return result;
}

bool COptionsPassword::CanAccept() {
  if (!CMessageFormDlg::CanAccept() || !field_) return false;
  CStr entry = field_->GetText();
  if (mode_ == kCheck) {
    accepted_ = profile_ && NSecurity::CheckOptionsPassword(*profile_, entry);
    // Refused: the entry stays in the field to be corrected.
    if (!accepted_) LogMessageBoxId(IDS_PASSWORD_WRONG, this, 2);
  } else {
    // A password mistyped once would lock the options for good: it is
    // typed twice, and two entries that differ set nothing and stay to be
    // corrected.
    CStr again = confirm_ ? confirm_->GetText() : entry;
    const bool same = again == entry;
    NSecurityUi::WipeText(again);
    if (!same) {
      NSecurityUi::WipeText(entry);
      accepted_ = false;
      LogMessageBoxId(IDS_PASSWORDS_DIFFER, this, 2);
      return false;
    }
    // Only a password that was really stored counts as set; the dialog
    // closes either way, and the caller sees the flag.
    accepted_ = profile_ && NSecurity::SetOptionsPassword(*profile_, entry);
    NSecurityUi::WipeText(entry);
    return true;
  }
  NSecurityUi::WipeText(entry);
  return accepted_;
}

bool COptionsPassword::CanCancel() {
  accepted_ = false;
  return true;
}

#include "reports/python/UDRScriptEditor.h"

#include "forms/ButtonField.h"
#include "forms/EditField.h"
#include "platform/ui/Font.h"
#include "reports/python/UDRScriptList.h"

namespace {
// No length limit worth the name: a script file holds at most 1 MiB.
constexpr int kNoLimit = 0x7FFFFFFE;
// Printable characters without the double quote.
constexpr uint32_t kNameStyle = 0x20;
}  // namespace

CUDRScriptEditor::CUDRScriptEditor(plat::Window* parent, CStr& name, CStr& text)
    : CMessageFormDlg(parent, IDD_UDR_SCRIPT_EDITOR), name_(name), text_(text) {}

bool CUDRScriptEditor::InitFields() {
  nameField_ = static_cast<CQdTextEditField*>(
      AddField(new CQdTextEditField(IDC_UDR_NAME, &name_, kNoLimit, kNameStyle, 0, 0)));
  textField_ = static_cast<CQdTextEditField*>(AddField(new CQdTextEditField(IDC_UDR_TEXT, &text_, kNoLimit, 0u, 0, 0)));
  nameField_->GetChangedServer().AddHandler(
      SEventRegistration{0, 0, [this](zEvent*) { return OnNameChanged(), 0; }, kEventEditChanged, this});
  const bool ok = CMessageFormDlg::InitFields();
  if (textField_->Exists()) {
    plat::Font font = textField_->GetFont();
    font.face = u"Courier New";
    textField_->SetFont(font);
  }
  OnNameChanged();
  return ok;
}

void CUDRScriptEditor::OnNameChanged() {
  if (!nameField_ || !nameField_->Exists()) return;
  CStr typed = nameField_->GetText();
  typed.Trim();
  if (CQdButtonField* ok = GetAcceptField()) ok->Enable(!typed.IsEmpty());
}

bool CUDRScriptEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  CStr trimmed = name_;
  trimmed.Trim();
  if (trimmed.IsEmpty()) return false;
  name_ = trimmed;
  return true;
}

#include "forms/EditField.h"

#include <cwctype>

#include "core/FmtNum.h"
#include "forms/EditorBase.h"
#include "platform/ui/Styles.h"

namespace {
constexpr plat::Color kWhite = 0xFFFFFF, kRed = 0x0000FF, kYellow = 0x00FFFF;

bool AnyRefused(const CStr& text, const CQdEditField& f) {
  for (char16_t c : text.Std()) {
    if (!f.IsCharAllowed(c)) return true;
  }
  return false;
}
}  // namespace

CQdEditField::CQdEditField(int controlId, int labelId, int unitId) : CQdField(controlId), labelId_(labelId), unitId_(unitId) {
  if (labelId) label_ = std::make_unique<CQdStaticField>(labelId);
  if (unitId) unit_ = std::make_unique<CQdStaticField>(unitId);
}

CQdEditField::~CQdEditField() = default;

bool CQdEditField::IsCharAllowed(char32_t ch) const {
  // Characters beyond the 16-bit range only pass where any text may go.
  if (ch > 0xFFFF) return editStyle_ == 0 || (editStyle_ & 0x20) != 0;
  return ::IsCharAllowed(static_cast<char16_t>(ch), editStyle_);
}

bool CQdEditField::ContainsRejectedChar(const CStr& text) const { return AnyRefused(text, *this); }

void CQdEditField::SetLabelText(const CStr& text) {
  if (label_) label_->SetText(text);
}

void CQdEditField::SetUnitText(const CStr& text) {
  if (unit_) unit_->SetText(text);
}

void CQdEditField::SetBackgroundColor(plat::Color color, bool opaque) {
  custom_ = color;
  customOpaque_ = opaque;
}

bool CQdEditField::GetBackgroundBrush(plat::Color& color, bool& opaque) {
  if (errorCode_ == 5) {
    color = kYellow;
    opaque = false;
  } else if (errorCode_ != 0) {
    color = kRed;
    opaque = false;
  } else if (!IsEnabled()) {
    color = plat::GetSysColor(plat::SysColor::ButtonFace);
    opaque = false;
  } else if (custom_) {
    color = *custom_;
    opaque = customOpaque_;
  } else {
    color = kWhite;
    opaque = true;
  }
  return true;
}

bool CQdEditField::OnCtlColor(plat::Color& color) {
  bool opaque = true;
  return GetBackgroundBrush(color, opaque);
}

bool CQdEditField::SetContainer(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!CQdField::SetContainer(container) || controlId_ == 0) return false;
  plat::Window* wnd = container_ ? container_->GetWnd() : nullptr;
  if (!wnd || !SubclassDlgItem(controlId_, *wnd)) return false;
  ApplyRememberedState();
  uint32_t style = GetStyle(), add = 0;
  if ((style & plat::ES_MULTILINE) && !(style & plat::ES_WANTRETURN)) add |= plat::ES_WANTRETURN;
  if ((editStyle_ & kEditLowerCase) && !(style & plat::ES_LOWERCASE)) add |= plat::ES_LOWERCASE;
  if ((editStyle_ & kEditUpperCase) && !(style & plat::ES_UPPERCASE)) add |= plat::ES_UPPERCASE;
  if (add) ModifyStyle(0, add);
  if (label_) label_->SetContainer(container_);
  if (unit_) unit_->SetContainer(container_);
  SetText(textCache_);
  return true;
}

void CQdEditField::SetText(const CStr& text) {
  bool was = notifyOnChange_;
  notifyOnChange_ = false;
  CQdField::SetText(text);
  notifyOnChange_ = was;
}

void CQdEditField::Enable(bool enable) {
  CQdField::Enable(enable);
  if (label_) label_->Enable(enable);
  if (unit_) unit_->Enable(enable);
}

void CQdEditField::Show(bool show) {
  CQdField::Show(show);
  if (label_) label_->Show(show);
  if (unit_) unit_->Show(show);
}

std::vector<plat::Window*> CQdEditField::GetWindows() {
  std::vector<plat::Window*> out{this};
  if (label_) out.push_back(label_.get());
  if (unit_) out.push_back(unit_.get());
  return out;
}

bool CQdEditField::EnableNotify(bool enable) {
  bool was = CQdField::EnableNotify(enable);
  changedServer_.Enable(enable);
  return was;
}

void CQdEditField::OnTextChange() {
  int code = Validate();
  if (notifyOnChange_) MarkModified();
  bool hadError = HasError();
  if (code == 0) {
    if (hadError) SetError(true);
    if (notifyOnChange_) {
      dirty_ = true;
      if (container_) {
        container_->SetModified(true);
        container_->OnFieldErrorCleared(this);
      }
      if (updateImmediately) StoreImmediately();
      changedServer_.Fire(this, kEventEditChanged, static_cast<uint32_t>(controlId_), 0, nullptr);
    }
  } else if (!hadError) {
    SetError(false, code, true);
  } else if (GetErrorCode() != code) {
    // The message follows the text as it now stands: a warning left by an
    // earlier keystroke ("0" below the other bound) is not what is wrong
    // with a text that is no number at all.
    errorCode_ = code;
    SetErrorText(code);
    ShowStatusText();
  }
  InvalidateWindow(true);
}

bool CQdEditField::OnChar(char32_t ch) {
  if (std::iswprint(static_cast<wint_t>(ch)) && !IsCharAllowed(ch)) return false;
  return true;
}

void CQdEditField::OnKeyUp(int vk) {
  if (vk == plat::VK_DELETE) OnTextChange();
}

bool CQdEditField::OnPaste() {
  CStr clip(plat::GetClipboardText());
  if (ContainsRejectedChar(clip)) {
    errorCode_ = 4;
    SetErrorText(4);
    ShowStatusText();
    CQdField::Invalidate(true);
  }
  return true;
}

void CQdEditField::OnFocusIn(plat::Window* previous) {
  CQdField::OnSetFocus(previous);
  SetSel(0, -1);
}

void CQdEditField::OnFocusOut(plat::Window* next) {
  bool wasDirty = dirty_;
  CQdField::OnKillFocus(next);
  if (container_ && wasDirty && !HasError() && !IsBeingDestroyed())
    changedServer_.Fire(this, kEventChanged, static_cast<uint32_t>(controlId_), 0, nullptr);
}

void CQdEditField::CommitEdit() {
  const bool wasDirty = dirty_;
  CQdField::CommitEdit();
  if (container_ && wasDirty && !HasError() && !IsBeingDestroyed())
    changedServer_.Fire(this, kEventChanged, static_cast<uint32_t>(controlId_), 0, nullptr);
}

void CQdEditField::OnReflectedNotify(int code) {
  if (code == plat::EN_CHANGE) OnTextChange();
}

CQdTextEditField::CQdTextEditField(int controlId, CStr* data, int maxLength, int labelId, int unitId)
    : CQdTextEditField(controlId, data, maxLength, 0x10020, labelId, unitId) {}

CQdTextEditField::CQdTextEditField(int controlId, CStr* data, int maxLength, uint32_t editStyle, int labelId, int unitId)
    : CQdEditField(controlId, labelId, unitId), data_(data), maxLength_(maxLength) {
  editStyle_ = editStyle;
  if (data_) SetText(*data_);
}

bool CQdTextEditField::SetContainer(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!CQdEditField::SetContainer(container)) return false;
  SetLimitText(maxLength_);
  if (ContainsRejectedChar(textCache_)) errorCode_ = 4;
  SetErrorText(errorCode_);
  ShowStatusText();
  CQdField::Invalidate(true);
  return true;
}

bool CQdTextEditField::Save() {
  if (!CQdField::Save()) return false;
  if (data_) *data_ = CStr(GetWindowText());
  return true;
}

void CQdTextEditField::Load() {
  if (data_) SetText(*data_);
}

int CQdTextEditField::Validate() {
  if (editStyle_ == 0) return 0;
  CStr text = GetText();
  text.Trim();
  if (ContainsRejectedChar(text)) return 4;
  if (text.IsEmpty() && !(editStyle_ & kEditAllowEmpty)) return HasError() ? 0 : 1;
  return 0;
}

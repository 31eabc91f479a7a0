#include "forms/Field.h"

#include "forms/EditorBase.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/Window.h"

CQdField::CQdField(int controlId, CQdEditorBase* container) : container_(container), controlId_(controlId) {}

CQdField::~CQdField() = default;

bool CQdField::SetContainer(CQdEditorBase* container) {
  if (container) {
    if (!container->GetWnd()) return false;
    container_ = container;
    return true;
  }
  return container_ && container_->GetWnd();
}

void CQdField::SetText(const CStr& text) {
  if (&text != &textCache_) {
    if (text == GetText()) return;
    textCache_ = text;
  }
  if (plat::Window* w = GetWnd()) {
    w->SetWindowText(textCache_.View());
    if (container_) container_->CheckControlSize(w);
  }
}

CStr CQdField::GetText() {
  if (plat::Window* w = GetWnd()) textCache_ = CStr(w->GetWindowText());
  return textCache_;
}

void CQdField::Enable(bool enable) {
  rememberedEnabling_ = enable ? 3 : 4;
  if (plat::Window* w = GetWnd()) w->EnableWindow(enable);
}

void CQdField::Disable() { Enable(false); }

bool CQdField::IsEnabled() {
  if (plat::Window* w = GetWnd()) return w->IsWindowEnabled();
  return rememberedEnabling_ == 3;
}

void CQdField::Show(bool show) {
  rememberedVisibility_ = show ? 1 : 2;
  if (plat::Window* w = GetWnd()) w->ShowWindow(show);
}

void CQdField::Hide() { Show(false); }

bool CQdField::IsVisible() {
  if (plat::Window* w = GetWnd()) return w->IsWindowVisible();
  return rememberedVisibility_ == 1;
}

bool CQdField::IsActive() {
  plat::Window* w = GetWnd();
  return w && w->IsWindowVisible() && w->IsWindowEnabled();
}

bool CQdField::HasFocus() {
  plat::Window* w = GetWnd();
  return w && w->HasKeyboardFocus();
}

void CQdField::SetFocus() {
  plat::Window* w = GetWnd();
  if (w && !w->HasKeyboardFocus()) w->TakeFocus();
}

std::vector<plat::Window*> CQdField::GetWindows() {
  std::vector<plat::Window*> out;
  out.push_back(&GetControl());
  return out;
}

bool CQdField::EnableNotify(bool enable) {
  bool was = notify_;
  notify_ = enable;
  return was;
}

bool CQdField::Save() {
  if (!storingEnabled_ || !container_) return false;
  if (notify_ && marksModified_) container_->SetModified(true);
  dirty_ = false;
  return true;
}

void CQdField::OnSetFocus(plat::Window*) {
  if (container_) container_->SetCurrentField(this);
  ShowStatusText();
}

void CQdField::OnKillFocus(plat::Window*) {
  if (!container_) return;
  TakeEdit();
  if (container_ && container_->GetCurrentField() == this) container_->SetCurrentField(nullptr);
}

void CQdField::CommitEdit() {
  if (container_) TakeEdit();
}

void CQdField::TakeEdit() {
  // Losing the focus because the form goes away is no edit to keep: the
  // data the field is bound to may be gone already.
  plat::Window* w = GetWnd();
  const bool destroying = w && w->IsBeingDestroyed();
  if (dirty_ && !destroying) {
    bool hadError = HasError();
    int code = Validate();
    errorCode_ = code;
    SetErrorText(code);
    if (code == 0) {
      Save();
      if (hadError) container_->OnFieldErrorCleared(this);
    } else if (!hadError) {
      container_->OnFieldError(this);
    }
  }
}

unsigned CQdField::ErrorMessageId(int code) {
  switch (code) {
    case 0: return 0;
    case 1: return IDS_FIELD_EMPTY;
    case 2: return IDS_FIELD_OUT_OF_RANGE;
    case 3: return IDS_FIELD_ERROR_3;
    case 4: return IDS_FIELD_BAD_CHARACTER;
    case 5: return IDS_FIELD_WARNING;
    case 6: return IDS_FIELD_ERROR;
    case 7: return IDS_FIELD_ERROR_7;
    case 8: return IDS_FIELD_NO_FOLDER;
    default: return IDS_FIELD_ERROR;
  }
}

void CQdField::SetErrorText(int code) {
  unsigned id = ErrorMessageId(code);
  if (id == 0) errorText_.Empty();
  else errorText_ = CStr(id);
}

void CQdField::ShowStatusText() {
  if (container_ && IsActive() && container_->GetCurrentField() == this) container_->ShowStatusText(errorText_);
}

void CQdField::MarkModified() {
  if (container_ && marksModified_) container_->SetModified(true);
}

void CQdField::SetError(bool clear, int code, bool refresh) {
  if (clear) {
    if (!HasError()) return;
    errorCode_ = 0;
    if (container_) container_->OnFieldErrorCleared(this);
    if (refresh) {
      errorText_.Empty();
      ShowStatusText();
    }
    return;
  }
  if (HasError()) return;
  errorCode_ = code;
  if (refresh) {
    SetErrorText(code);
    ShowStatusText();
  }
  if (container_) container_->OnFieldError(this);
}

void CQdField::Invalidate(bool erase) {
  if (plat::Window* w = GetWnd()) w->InvalidateWindow(erase);
}

void CQdField::ApplyRememberedState() {
  if (rememberedVisibility_ != 0) Show(rememberedVisibility_ == 1);
  if (rememberedEnabling_ == 3) Enable(true);
  else if (rememberedEnabling_ == 4) Disable();
}

namespace {

// "Sample &mass:" reads "Sample mass": the mnemonic mark ("&&" is an
// ampersand) and the closing colon go.
CStr CaptionOf(std::u16string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') out += u'&', ++i;
      continue;
    }
    out += text[i];
  }
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00A0'; };
  while (!out.empty() && (blank(out.back()) || out.back() == u':')) out.pop_back();
  size_t lead = 0;
  while (lead < out.size() && blank(out[lead])) ++lead;
  return CStr(out.substr(lead));
}

}  // namespace

CStr CQdField::GetLabelText() {
  plat::Window* control = GetWnd();
  plat::Window* parent = control ? control->GetParent() : nullptr;
  if (!parent) return CStr();
  // The form's caption stands just before its control (a unit text or a
  // group's frame may lie between two fields, another input never does).
  const std::vector<plat::Window*> siblings = parent->GetChildren();
  size_t at = 0;
  while (at < siblings.size() && !siblings[at]->IsSameWindow(control)) ++at;
  while (at-- > 0) {
    const plat::ControlKind kind = plat::GetControlKind(*siblings[at]);
    if (kind == plat::ControlKind::Label) {
      CStr caption = CaptionOf(siblings[at]->GetWindowText());
      if (!caption.IsEmpty()) return caption;
      continue;
    }
    if (kind != plat::ControlKind::Other) break;
  }
  return CStr();
}

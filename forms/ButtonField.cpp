#include "forms/ButtonField.h"

#include "forms/DialogFont.h"
#include "forms/EditorBase.h"
#include "platform/ui/Styles.h"

CQdButtonField::CQdButtonField(int controlId, CQdEditorBase* container) : CQdField(controlId, container) {}

CQdButtonField::CQdButtonField(int controlId, std::function<void()> onClick) : CQdField(controlId) {
  setNotifyClicked(std::move(onClick));
}

CQdButtonField::CQdButtonField(int controlId, std::function<void(unsigned)> onClick) : CQdField(controlId) {
  setNotifyClicked(std::move(onClick));
}

CQdButtonField::~CQdButtonField() = default;

CQdButtonField* CQdButtonField::CreateIconButton(CQdEditorBase* container, int controlId, int iconId, uint32_t style) {
  auto* f = new CQdButtonField(controlId, container);
  plat::Window* parent = container ? container->GetWnd() : nullptr;
  plat::Window* item = parent ? parent->GetDlgItem(controlId) : nullptr;
  if (!item) return f;
  const std::u16string text = item->GetWindowText();
  const plat::Rect place = item->GetWindowRect();
  // The rectangle is in the client coordinates of the item's own parent.
  plat::Window* holder = item->GetParent();
  if (!holder) return f;
  // The sibling before the item, so that the button takes its turn in the tab order.
  plat::Window* before = nullptr;
  for (plat::Window* c : holder->GetChildren()) {
    if (c->IsSameWindow(item)) break;
    before = c;
  }
  parent->DestroyDlgItem(controlId);
  if (!f->Create(*holder, controlId, text, place, style)) return f;
  f->SetZOrderAfter(before);
  f->SetImage(plat::Icon::Load(iconId));
  return f;
}

CQdButtonField* CQdButtonField::CreateButton(CQdEditorBase* container, const plat::Rect& pixels, uint32_t style,
                                             const CStr& caption, int controlId, int iconId) {
  auto* f = new CQdButtonField(controlId, container);
  plat::Window* parent = container ? container->GetWnd() : nullptr;
  if (!parent) return f;
  if (style == 0) style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP;
  if (iconId) style |= plat::BS_ICON;
  if (f->Create(*parent, controlId, caption.View(), pixels, style)) {
    f->SetFont(GetDialogFont());
    if (iconId) {
      f->SetImage(plat::Icon::Load(iconId));
      // Only the first "&" marks a mnemonic; a doubled one stands for itself.
      CStr tip = caption;
      int amp = tip.Find(u'&');
      if (amp >= 0) tip = tip.Left(amp) + tip.Mid(amp + 1);
      f->SetToolTip(tip.View());
    }
  }
  return f;
}

bool CQdButtonField::AttachButton(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!CQdField::SetContainer(container) || controlId_ == 0) return false;
  plat::Window* wnd = container_ ? container_->GetWnd() : nullptr;
  if (!wnd || !SubclassDlgItem(controlId_, *wnd)) return false;
  ApplyRememberedState();
  if (!textCache_.IsEmpty()) SetText(textCache_);
  return true;
}

bool CQdButtonField::SetContainer(CQdEditorBase* container) { return AttachButton(container); }

bool CQdButtonField::EnableNotify(bool enable) {
  bool was = CQdField::EnableNotify(enable);
  clickedServer_.Enable(enable);
  return was;
}

void CQdButtonField::OnClicked() { clickedServer_.Fire(this, kEventClicked, static_cast<uint32_t>(controlId_), 0, nullptr); }

void CQdButtonField::OnReflectedNotify(int code) {
  if (code == plat::BN_CLICKED) OnClicked();
}

void CQdButtonField::OnKeyDown(int virtualKey) {
  if (virtualKey != plat::VK_RETURN || !Exists() || !IsWindowEnabled() || ClicksOnEnter()) return;
  OnClicked();
}

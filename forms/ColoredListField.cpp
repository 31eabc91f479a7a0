#include "forms/ColoredListField.h"

#include <map>

#include "forms/DialogFont.h"
#include "forms/EditorBase.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/ColoredList.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/Styles.h"

namespace {

// Registered message numbers start where the classic ones did.
std::map<std::u16string, unsigned>& MessageNames() {
  static std::map<std::u16string, unsigned> names;
  return names;
}

// The message targets by class name (the stand-in for message-only windows).
std::map<std::u16string, CQdFancyListCtrl*>& Targets() {
  static std::map<std::u16string, CQdFancyListCtrl*> targets;
  return targets;
}

int g_fancyListCount = 0;

}  // namespace

unsigned RegisterMessageName(const CStr& name) {
  auto& names = MessageNames();
  const std::u16string key(name.View());
  auto it = names.find(key);
  if (it != names.end()) return it->second;
  unsigned id = 0xC000u + static_cast<unsigned>(names.size());
  names.emplace(key, id);
  return id;
}

unsigned GetMoveListBoxEntryMessage() {
  static const unsigned id = RegisterMessageName(u"WM_MOVELISTBOXENTRY");
  return id;
}

struct SFancyListDispatch {
  static void Deliver(CQdFancyListCtrl* target, unsigned message, int64_t wParam, int64_t lParam) {
    target->OnMessage(message, wParam, lParam);
  }
};

// ------------------------------------------------------------- the list field

CQdFancyListField::CQdFancyListField(int controlId, const CStr* ownerClassName)
    : CQdListBoxField(controlId), ownerClassName_(ownerClassName) {}

bool CQdFancyListField::SetContainer(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!CQdListBoxField::SetContainer(container)) return false;
  enabled_ = IsEnabled();
  SetFont(GetDialogFont());
  ApplyColors();
  return true;
}

void CQdFancyListField::ResetContent() {
  CQdListBoxField::ResetContent();
  colors_.clear();
}

void CQdFancyListField::DeselectAll() {
  if (!Exists() || !(GetStyle() & (plat::LBS_EXTENDEDSEL | plat::LBS_MULTIPLESEL))) return;
  for (int i = 0, n = GetCount(); i < n; ++i) SetCurSel(i, false);
}

void CQdFancyListField::InsertColor(int index, plat::Color color) {
  if (index < 0 || static_cast<size_t>(index) > colors_.size()) index = static_cast<int>(colors_.size());
  colors_.insert(colors_.begin() + index, color);
}

void CQdFancyListField::RemoveColor(int index) {
  if (index >= 0 && static_cast<size_t>(index) < colors_.size()) colors_.erase(colors_.begin() + index);
}

plat::Color CQdFancyListField::GetItemColor(int index) const {
  return index >= 0 && static_cast<size_t>(index) < colors_.size() ? colors_[static_cast<size_t>(index)] : plat::Color(0);
}

void CQdFancyListField::DeleteEntry(int index) {
  RemoveColor(index);
  if (Exists()) DeleteString(index);
  else if (index >= 0 && static_cast<size_t>(index) < pending_.size()) pending_.erase(pending_.begin() + index);
}

void CQdFancyListField::ApplyColors() {
  if (!Exists()) return;
  for (int i = 0, n = GetCount(); i < n; ++i) plat::SetListItemColor(*this, i, GetItemColor(i));
}

int CQdFancyListField::HandleVirtualKey(int virtualKey, bool control) {
  if (!Exists()) return -1;
  int last = GetCount() - 1;
  int current = currentIndex_;
  if (virtualKey == plat::VK_UP) {
    if (current <= 0) return -2;
    if (control) {
      CQdFancyListCtrl::PostMoveRequest(ownerClassName_ ? *ownerClassName_ : CStr(), plat::VK_UP, current);
    } else {
      DeselectAll();
      SetCurSel(current - 1, true);
      UpdateNow();
    }
    return -2;
  }
  if (virtualKey == plat::VK_DOWN) {
    if (current < 0 || current >= last) return -2;
    if (control) {
      CQdFancyListCtrl::PostMoveRequest(ownerClassName_ ? *ownerClassName_ : CStr(), plat::VK_DOWN, current);
    } else {
      DeselectAll();
      SetCurSel(current + 1, true);
      UpdateNow();
    }
    return -2;
  }
  return -1;
}

void CQdFancyListField::OnKeyDown(int virtualKey) {
  // Plain arrows move the selection in the list box itself (which reports
  // the change, so the owner hears code 2); Ctrl with an arrow asks the
  // owner to move the item.
  if ((virtualKey == plat::VK_UP || virtualKey == plat::VK_DOWN) && plat::IsControlKeyDown())
    HandleVirtualKey(virtualKey, true);
}

// ----------------------------------------------------------- the sub-editor

CQdFancyListCtrl::CQdFancyListCtrl(CQdEditorBase* parent, int listControlId) : CSubEditor(parent) {
  ++g_fancyListCount;
  className_ = CStr(u"CQdFancyListCtrl") + CStr(std::to_string(g_fancyListCount).c_str());
  GetMoveListBoxEntryMessage();
  list_ = static_cast<CQdFancyListField*>(AddField(new CQdFancyListField(listControlId, &className_)));
  Targets()[std::u16string(className_.View())] = this;
}

CQdFancyListCtrl::~CQdFancyListCtrl() {
  auto& targets = Targets();
  auto it = targets.find(std::u16string(className_.View()));
  if (it != targets.end() && it->second == this) targets.erase(it);
}

bool CQdFancyListCtrl::PostMoveRequest(const CStr& className, int virtualKey, int index) {
  std::u16string key(className.View());
  if (Targets().find(key) == Targets().end()) return false;
  unsigned message = GetMoveListBoxEntryMessage();
  // Handled after the key message, and only if the target still exists then.
  plat::CallLater([key, virtualKey, index, message] {
    auto it = Targets().find(key);
    if (it != Targets().end()) SFancyListDispatch::Deliver(it->second, message, virtualKey, index);
  });
  return true;
}

void CQdFancyListCtrl::OnMessage(unsigned message, int64_t wParam, int64_t lParam) {
  if (message == GetMoveListBoxEntryMessage()) OnVKey(static_cast<int>(wParam), static_cast<int>(lParam));
}

void CQdFancyListCtrl::InsertEntry(int index, const CStr& text, int data, bool select, plat::Color color) {
  if (!list_) return;
  list_->InsertColor(index, color);
  int at = list_->InsertItem(index, text, data, select);
  if (list_->Exists() && at >= 0) plat::SetListItemColor(*list_, at, color);
}

void CQdFancyListCtrl::DeleteEntry(int index) {
  if (!list_) return;
  list_->DeleteEntry(index);
}

void CQdFancyListCtrl::ResetContent() {
  if (list_) list_->ResetContent();
}

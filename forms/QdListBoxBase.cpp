#include "forms/QdListBoxBase.h"

#include "forms/EditorBase.h"
#include "platform/ui/Window.h"

void CQdFieldDragAndDropMixin::setNotifyDropped(std::function<void()> f) {
  dropServer_.AddHandler(SEventRegistration{0, 0, [f = std::move(f)](zEvent*) { return f(), 0; }, kEventFilesDropped, nullptr});
}

CQdListBoxBase::CQdListBoxBase(int controlId) : CQdField(controlId) {}

CQdListBoxBase::~CQdListBoxBase() = default;

int CQdListBoxBase::AddItemObject(const CStr& text, void* object, bool select) {
  return AddEntry(SPendingItem{text, kNoData, select, object}, kDataObject);
}

int CQdListBoxBase::AddItem(const CStr& text, int data, bool select) {
  return AddEntry(SPendingItem{text, data, select, nullptr}, kDataInteger);
}

int CQdListBoxBase::InsertItemObject(int index, const CStr& text, void* object, bool select) {
  return InsertEntry(index, SPendingItem{text, kNoData, select, object}, kDataObject);
}

int CQdListBoxBase::InsertItem(int index, const CStr& text, int data, bool select) {
  return InsertEntry(index, SPendingItem{text, data, select, nullptr}, kDataInteger);
}

// The first item decides whether the items carry integers or objects.
int CQdListBoxBase::AddEntry(SPendingItem item, int kind) {
  if (itemDataKind_ == kDataUndecided) itemDataKind_ = kind;
  if (GetWnd()) {
    int index = AddStringRaw(item.text);
    WriteItemData(index, item);
    SelectRaw(index, item.select);
    if (item.select) currentIndex_ = index;
    return index;
  }
  pending_.push_back(std::move(item));
  return static_cast<int>(pending_.size()) - 1;
}

int CQdListBoxBase::InsertEntry(int index, SPendingItem item, int kind) {
  if (itemDataKind_ == kDataUndecided) itemDataKind_ = kind;
  if (GetWnd()) {
    int at = InsertStringRaw(index, item.text);
    WriteItemData(at, item);
    SelectRaw(at, item.select);
    return at;
  }
  size_t pos = index < 0 || static_cast<size_t>(index) > pending_.size() ? pending_.size() : static_cast<size_t>(index);
  pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
  return static_cast<int>(pos);
}

void CQdListBoxBase::WriteItemData(int index, const SPendingItem& item) {
  if (index < 0) return;
  if (itemDataKind_ == kDataObject) SetItemObject(index, item.object);
  else if (itemDataKind_ == kDataInteger) SetItemData(index, item.data);
}

int CQdListBoxBase::FindPending(const CStr& text) const {
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i].text == text) return static_cast<int>(i);
  }
  return -1;
}

void CQdListBoxBase::ResetContent() {
  dirty_ = false;
  pending_.clear();
  currentIndex_ = -1;
}

bool CQdListBoxBase::SetContainer(CQdEditorBase* container) {
  plat::Window& control = GetControl();
  if (control.Exists()) return true;
  currentIndex_ = -1;
  if (!CQdField::SetContainer(container) || controlId_ == 0) return false;
  plat::Window* wnd = container_ ? container_->GetWnd() : nullptr;
  if (!wnd || !wnd->GetDlgItem(controlId_) || !control.SubclassDlgItem(controlId_, *wnd)) return false;
  ApplyRememberedState();
  // Move the waiting items in; a sorting control may reorder them, so each
  // is found again by its text. The control's own search ignores case, so
  // "COM7" and "com7" would both land on the first of them: each item takes
  // the first one of exactly its text that no earlier item took.
  std::vector<SPendingItem> items;
  items.swap(pending_);
  for (auto& p : items) AddStringRaw(p.text);
  std::vector<bool> taken(items.size(), false);
  for (auto& p : items) {
    int index = -1;
    for (size_t i = 0; i < items.size(); ++i) {
      if (taken[i] || GetText(static_cast<int>(i)) != p.text) continue;
      index = static_cast<int>(i);
      taken[i] = true;
      break;
    }
    if (index < 0) index = FindStringExact(p.text);
    WriteItemData(index, p);
    if (p.select) currentIndex_ = SelectRaw(index, true);
  }
  return true;
}

void CQdListBoxBase::Load() {
  if (GetWnd()) SetCurSel(currentIndex_, true);
}

bool CQdListBoxBase::EnableNotify(bool enable) {
  bool was = CQdField::EnableNotify(enable);
  changedServer_.Enable(enable);
  selChangedServer_.Enable(enable);
  clickedServer_.Enable(enable);
  dropServer_.Enable(enable);
  checkedServer_.Enable(enable);
  return was;
}

void CQdListBoxBase::FireSelChanged() {
  selChangedServer_.Fire(GetWnd(), kEventSelChanged, static_cast<uint32_t>(controlId_), currentIndex_, nullptr);
}

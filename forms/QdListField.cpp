#include "forms/QdListField.h"

#include "forms/DialogFont.h"
#include "forms/EditorBase.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FileDrop.h"
#include "platform/ui/Styles.h"

namespace {

int64_t ObjectWord(void* object) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(object)); }
void* WordObject(int64_t word) { return reinterpret_cast<void*>(static_cast<intptr_t>(word)); }

bool IsMultiStyle(uint32_t style) { return (style & (plat::LBS_EXTENDEDSEL | plat::LBS_MULTIPLESEL)) != 0; }

}  // namespace

// ------------------------------------------------------- shared item operations

bool CQdListBoxItems::IsSelected(int index) { return Exists() && GetSel(index); }

CStr CQdListBoxItems::GetText(int index) { return CStr(plat::ListBox::GetText(index)); }

int CQdListBoxItems::GetItemData(int index) { return static_cast<int>(plat::ListBox::GetItemData(index)); }

void* CQdListBoxItems::GetItemObject(int index) { return WordObject(plat::ListBox::GetItemData(index)); }

void CQdListBoxItems::SetItemData(int index, int data) { plat::ListBox::SetItemData(index, data); }

void CQdListBoxItems::SetItemObject(int index, void* object) { plat::ListBox::SetItemData(index, ObjectWord(object)); }

void CQdListBoxItems::ResetContent() {
  CQdListBoxBase::ResetContent();
  if (Exists()) plat::ListBox::ResetContent();
}

std::vector<int> CQdListBoxItems::GetSelectedIndexes() {
  selectedIndexes_.clear();
  for (int i = 0, n = Exists() ? GetCount() : 0; i < n; ++i) {
    if (GetSel(i)) selectedIndexes_.push_back(i);
  }
  return selectedIndexes_;
}

int CQdListBoxItems::AddStringRaw(const CStr& text) { return plat::ListBox::AddString(text.View()); }

int CQdListBoxItems::InsertStringRaw(int index, const CStr& text) { return plat::ListBox::InsertString(index, text.View()); }

int CQdListBoxItems::FindStringExact(const CStr& text) {
  if (text.IsEmpty() && !pending_.empty()) return FindPending(text);
  if (!Exists()) return FindPending(text);
  return plat::ListBox::FindStringExact(-1, text.View());
}

// ---------------------------------------------------------------- list box

CQdListBoxField::CQdListBoxField(int controlId) : CQdListBoxItems(controlId) {}

CQdListBoxField::~CQdListBoxField() {
  if (Exists()) plat::DisableFileDrop(*this);
}

bool CQdListBoxField::IsMultipleSelection() const { return Exists() && (IsMultiStyle(GetStyle()) || IsMultiSelect()); }

int CQdListBoxField::SelectString(const CStr& text, bool select) { return SetCurSel(FindStringExact(text), select); }

int CQdListBoxField::SetCurSel(int index, bool select) {
  currentIndex_ = SelectRaw(index, select);
  Save();
  FireSelChanged();
  return currentIndex_;
}

int CQdListBoxField::SelectRaw(int index, bool select) {
  if (!enabled_ || !Exists()) return -1;
  if (IsMultipleSelection()) {
    if (!SetSel(index, select)) return -1;
  } else if (select || index < 0) {
    if (plat::ListBox::SetCurSel(index) < 0 && index >= 0) return -1;
  } else {
    // Unselecting one item of a single-selection list leaves the selection as it is.
  }
  // A negative index clears (or, in a multiple-selection list, sets) every
  // item; no single item is current then.
  return index < 0 ? -1 : index;
}

int CQdListBoxField::AddStringRaw(const CStr& text) {
  WidenExtentFor(text);
  return CQdListBoxItems::AddStringRaw(text);
}

int CQdListBoxField::InsertStringRaw(int index, const CStr& text) {
  WidenExtentFor(text);
  return CQdListBoxItems::InsertStringRaw(index, text);
}

void CQdListBoxField::WidenExtentFor(const CStr& text) {
  if (!Exists()) return;
  const int width = (GetStyle() & plat::LBS_USETABSTOPS) ? GetTabbedTextExtent(text.View()) + 2 : GetTextExtent(text.View()) + 3;
  if (width + 3 > GetHorizontalExtent()) SetHorizontalExtent(width + 3);
}

void CQdListBoxField::Load() {
  // Nothing chosen yet: a multiple-selection list must not select every item.
  if (currentIndex_ < 0 && IsMultipleSelection()) return;
  CQdListBoxBase::Load();
}

bool CQdListBoxField::SetContainer(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!CQdListBoxBase::SetContainer(container)) return false;
  enabled_ = rememberedEnabling_ != 4;
  SetFont(GetDialogFont());
  plat::EnableFileDrop(*this, [this](const std::vector<std::string>& paths) { OnFilesDropped(paths); });
  return true;
}

void CQdListBoxField::Enable(bool enable) {
  // The window stays enabled so that a disabled list can still be scrolled.
  rememberedEnabling_ = enable ? 3 : 4;
  enabled_ = enable;
}

void CQdListBoxField::OnReflectedNotify(int code) {
  if (!enabled_) return;
  if (code == plat::LBN_SELCHANGE) {
    currentIndex_ = plat::GetCaretIndex(*this);
    Save();
    OnSelectionChange();
    FireSelChanged();
  } else if (code == plat::LBN_DBLCLK) {
    clickedServer_.Fire(this, kEventDoubleClick, static_cast<uint32_t>(controlId_), plat::GetCaretIndex(*this), nullptr);
  }
}

void CQdListBoxField::OnFocusIn(plat::Window* previous) {
  if (enabled_) CQdField::OnSetFocus(previous);
}

void CQdListBoxField::OnFocusOut(plat::Window* next) {
  if (enabled_) CQdField::OnKillFocus(next);
}

void CQdListBoxField::OnFilesDropped(const std::vector<std::string>& nativePaths) {
  if (!enabled_) return;
  std::vector<CFileSpec> files;
  files.reserve(nativePaths.size());
  for (const auto& p : nativePaths) files.push_back(CFileSpec::FromNative(p));
  dropServer_.Fire(this, kEventFilesDropped, static_cast<uint32_t>(controlId_), currentIndex_, &files);
}

std::vector<CFileSpec> CQdListBoxField::GetDroppedFiles(const zEvent* event) {
  if (!event || event->code != kEventFilesDropped || !event->data) return {};
  return *static_cast<const std::vector<CFileSpec>*>(event->data);
}

// -------------------------------------------------------------- check list

CQdCheckListBoxField::CQdCheckListBoxField(int controlId) : CQdListBoxItems(controlId) {}

CQdCheckListBoxField::~CQdCheckListBoxField() = default;

void CQdCheckListBoxField::SetCheckNotify(int index, bool check) {
  if (!plat::SetListCheck(*this, index, check)) return;
  checkedServer_.Fire(this, kEventChecked, static_cast<uint32_t>(controlId_), index, nullptr);
}

bool CQdCheckListBoxField::IsItemChecked(int index) const { return plat::GetListCheck(*this, index) == 1; }

int CQdCheckListBoxField::SelectString(const CStr& text, bool select) { return SelectRaw(FindStringExact(text), select); }

int CQdCheckListBoxField::SetCurSel(int index, bool select) {
  bool ok = false;
  if (Exists()) {
    if (IsMultiStyle(GetStyle()) || IsMultiSelect()) ok = SetSel(index, select);
    else ok = plat::ListBox::SetCurSel(index) >= 0 || index < 0;
  }
  currentIndex_ = !ok || index < 0 ? -1 : index;
  FireSelChanged();
  return currentIndex_;
}

int CQdCheckListBoxField::SelectRaw(int index, bool select) {
  plat::SetListCheck(*this, index, select);
  return index;
}

bool CQdCheckListBoxField::SetContainer(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!CQdListBoxBase::SetContainer(container)) return false;
  plat::EnableCheckList(*this);
  EnableNotify(false);
  SetCurSel(0, true);
  EnableNotify(true);
  SetFont(GetDialogFont());
  return true;
}

void CQdCheckListBoxField::OnReflectedNotify(int code) {
  if (code == plat::CLBN_CHKCHANGE) {
    currentIndex_ = plat::GetCaretIndex(*this);
    Save();
    OnSelectionChange();
    checkedServer_.Fire(this, kEventChecked, static_cast<uint32_t>(controlId_), currentIndex_, nullptr);
  } else if (code == plat::LBN_DBLCLK) {
    clickedServer_.Fire(this, kEventDoubleClick, static_cast<uint32_t>(controlId_), plat::GetCaretIndex(*this), nullptr);
  } else if (code == plat::LBN_SELCHANGE) {
    currentIndex_ = plat::GetCaretIndex(*this);
    FireSelChanged();
  }
}

void CQdCheckListBoxField::OnFocusIn(plat::Window* previous) { CQdField::OnSetFocus(previous); }

void CQdCheckListBoxField::OnFocusOut(plat::Window* next) { CQdField::OnKillFocus(next); }

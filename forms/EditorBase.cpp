#include "forms/QdGridField.h"
#include "forms/EditorBase.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <optional>

#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EditField.h"
#include "forms/Field.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "forms/SubEditor.h"
#include "platform/FileSystem.h"
#include "platform/ui/Window.h"

bool HasMemberStatusMask(const CMemberRuleEntry& e) { return e.HasStatusMask(); }
uint16_t GetMemberStatusMask(const CMemberRuleEntry& e) { return e.GetStatusMask(); }
bool RunTypePairValidators(const CMemberRuleEntry& e, const void* owner) { return e.RunValidators(owner); }

namespace {

struct SizeLog {
  std::function<int()> readSwitch;
  std::function<CStr()> folder;
  std::optional<bool> on;  // read once per run
  std::ofstream out;
};
SizeLog& Log() {
  static SizeLog s;
  return s;
}

bool SizeLogOn() {
  SizeLog& s = Log();
  // The switch is read once its source is installed; windows made before
  // that (the start-up's own) find the log off without fixing the answer.
  if (!s.on && s.readSwitch) s.on = s.readSwitch() != 0;
  return s.on.value_or(false);
}

void WriteSizeLine(const std::string& line) {
  SizeLog& s = Log();
  if (!s.out.is_open()) {
    if (!s.folder) return;
    std::string path = plat::JoinPath(CStr(s.folder()).ToUtf8(), "FieldSizes.txt");
    s.out.open(path, std::ios::app);
    if (!s.out) {
      s.out = std::ofstream();
      return;  // dropped; the next line tries again
    }
    char when[64] = {};
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(when, sizeof when, "%x %X", &tm);
    s.out << "---------------------------------------------------------------------\n";
    s.out << "Start: " << when << "\n";
  }
  s.out << line << "\n";
  s.out.flush();
}

}  // namespace

void SetControlSizeLogSource(std::function<int()> readSwitch, std::function<CStr()> dataFolder) {
  SizeLog& s = Log();
  s.readSwitch = std::move(readSwitch);
  s.folder = std::move(dataFolder);
  s.on.reset();
}

void ResetControlSizeLogForTests() {
  SizeLog& s = Log();
  s.on.reset();
  if (s.out.is_open()) s.out.close();
  s.out = std::ofstream();
}

CQdEditorBase::CQdEditorBase(int resourceId) : resourceId_(resourceId) {}

CQdEditorBase::~CQdEditorBase() {
  current_ = nullptr;
  destroying_ = true;
  auto owned = std::move(ownedSubEditors_);
  for (CSubEditor* s : owned) delete s;
  auto registered = std::move(registeredSubEditors_);
  for (CSubEditor* s : registered) delete s;
  auto fields = std::move(fields_);
  for (CQdField* f : fields) delete f;
}

CQdField* CQdEditorBase::FindField(int id) {
  for (CQdField* f : fields_) {
    if (f && f->GetControlId() == id) return f;
  }
  return nullptr;
}

CQdField* CQdEditorBase::FindFieldByKey(bool byId, uintptr_t key) {
  if (byId) return FindField(static_cast<int>(key));
  for (CQdField* f : fields_) {
    if (f && reinterpret_cast<uintptr_t>(f->GetDataAddress()) == key) return f;
  }
  return nullptr;
}

CQdField* CQdEditorBase::AddField(CQdField* field) {
  if (!field) return nullptr;
  if (FindField(field->GetControlId())) {
    delete field;
    return nullptr;
  }
  if (!fields_.empty() && (!fields_.back() || fields_.back()->GetControlId() == kTrailingTabFieldId))
    fields_.insert(fields_.end() - 1, field);
  else
    fields_.push_back(field);
  return field;
}

CQdField* CQdEditorBase::InsertField(CQdField* field, int position) {
  if (!field) return nullptr;
  if (FindField(field->GetControlId())) {
    delete field;
    return nullptr;
  }
  if (position < 0 || position >= static_cast<int>(fields_.size())) return AddField(field);
  fields_.insert(fields_.begin() + position, field);
  return field;
}

CSubEditor* CQdEditorBase::AddSubEditor(CSubEditor* s) {
  if (!s) return nullptr;
  UnregisterSubEditor(s);
  if (!OwnsSubEditor(s)) ownedSubEditors_.push_back(s);
  return s;
}

void CQdEditorBase::RegisterSubEditor(CSubEditor* s) {
  if (std::find(registeredSubEditors_.begin(), registeredSubEditors_.end(), s) == registeredSubEditors_.end())
    registeredSubEditors_.push_back(s);
}

void CQdEditorBase::UnregisterSubEditor(CSubEditor* s) {
  registeredSubEditors_.erase(std::remove(registeredSubEditors_.begin(), registeredSubEditors_.end(), s), registeredSubEditors_.end());
  if (!destroying_) ownedSubEditors_.erase(std::remove(ownedSubEditors_.begin(), ownedSubEditors_.end(), s), ownedSubEditors_.end());
}

bool CQdEditorBase::OwnsSubEditor(const CSubEditor* s) const {
  return std::find(ownedSubEditors_.begin(), ownedSubEditors_.end(), s) != ownedSubEditors_.end();
}

CQdField* CQdEditorBase::FirstFieldInError() const {
  for (CQdField* f : fields_)
    if (f && f->HasError() && f->IsEnabled()) return f;
  return nullptr;
}

bool CQdEditorBase::HasFieldErrors() { return GetFieldInError() != nullptr; }

CQdField* CQdEditorBase::GetFieldInError() { return FirstFieldInError(); }

void CQdEditorBase::SetTitle(const CStr& title) {
  title_ = title;
  if (plat::Window* w = GetWnd()) w->SetWindowText(title.View());
}

CStr CQdEditorBase::GetTitle() {
  plat::Window* w = GetWnd();
  return w ? CStr(w->GetWindowText()) : CStr();
}

bool CQdEditorBase::IsWindowEnabled() {
  plat::Window* w = GetWnd();
  return w && w->IsWindowEnabled();
}

void CQdEditorBase::EnableStoring(bool enable) {
  for (CQdField* f : fields_) {
    if (f) f->EnableStoring(enable);
  }
}

void CQdEditorBase::DisableAllFields() {
  for (CQdField* f : fields_) {
    if (f) f->Disable();
  }
}

void CQdEditorBase::AddStatusFields(uint16_t mask, const std::vector<SFieldKey>& keys) {
  for (const SFieldKey& k : keys) {
    if (CQdField* f = FindFieldByKey(k.byId, k.key)) AddStatusField(f, mask);
  }
}

void CQdEditorBase::AddMemberRule(const void* address, const CMemberRuleEntry* entry, const void* owner) {
  memberMap_[address] = {entry, owner};
}

void CQdEditorBase::ApplyMemberRules() {
  for (CQdField* f : fields_) {
    if (!f) continue;
    auto it = memberMap_.find(f->GetDataAddress());
    if (it == memberMap_.end() || !it->second.entry) continue;
    f->Enable(RunTypePairValidators(*it->second.entry, it->second.owner));
  }
  RefreshSampleStatus(true);
}

void CQdEditorBase::TrackData(CDataContainer& data) { tracked_.Add(data); }
void CQdEditorBase::UntrackData(CDataContainer& data, bool restore) { tracked_.Remove(data, restore); }

void CQdEditorBase::RevertData() {
  tracked_.Restore();
  UpdateFields();
}

void CQdEditorBase::RefreshSubEditors() {
  auto all = ownedSubEditors_;
  all.insert(all.end(), registeredSubEditors_.begin(), registeredSubEditors_.end());
  for (CSubEditor* s : all) {
    if (s && s->GetParent() && s->GetParent()->GetWnd()) s->Refresh();
  }
}

bool CQdEditorBase::InitFields() {
  plat::Window* wnd = GetWnd();
  if (!wnd) return false;
  bool all = true;
  for (CQdField* f : std::vector<CQdField*>(fields_)) {
    if (!f || f->IsInitialised() || !wnd->GetDlgItem(f->GetControlId())) continue;
    auto it = memberMap_.find(f->GetDataAddress());
    if (it != memberMap_.end() && it->second.entry && HasMemberStatusMask(*it->second.entry))
      AddStatusField(f, GetMemberStatusMask(*it->second.entry));
    if (!f->SetContainer(this)) all = false;
  }
  for (CQdField* f : fields_) {
    if (f && f->HasError()) {
      OnFieldError(nullptr);
      break;
    }
  }
  for (CQdField* f : std::vector<CQdField*>(fields_)) {
    if (!f || f->IsInitialised()) continue;
    bool was = f->EnableNotify(false);
    f->SetContainer(this);
    f->Load();
    f->EnableNotify(was);
    f->SetInitialised(true);
  }
  RefreshSubEditors();
  if (wnd->Exists()) {
    for (plat::Window* c : wnd->GetChildren()) CheckControlSize(c);
  }
  for (CQdField* f : fields_) {
    if (!f) continue;
    auto it = memberMap_.find(f->GetDataAddress());
    if (it != memberMap_.end() && it->second.entry) f->Enable(RunTypePairValidators(*it->second.entry, it->second.owner));
  }
  RefreshSampleStatus(true);
  return all;
}

void CQdEditorBase::UpdateFields() {
  for (CQdField* f : fields_) {
    if (f && f->GetWnd()) f->Load();
  }
  RefreshSubEditors();
}

bool CQdEditorBase::SaveFields() {
  bool all = true;
  for (CQdField* f : fields_) {
    if (f && !f->Save()) all = false;
  }
  return all;
}

CQdField* CQdEditorBase::FieldOfWindow(const plat::Window* w, size_t from, bool backwards) {
  if (!w) return nullptr;
  if (!backwards) {
    for (size_t i = from; i < fields_.size(); ++i) {
      CQdField* f = fields_[i];
      if (f && f->GetControl().IsSameWindow(w)) return f;
    }
  } else {
    for (size_t i = fields_.size(); i-- > 0;) {
      CQdField* f = fields_[i];
      if (f && f->GetControl().IsSameWindow(w)) return f;
    }
  }
  return nullptr;
}

CQdField* CQdEditorBase::GetFirstFocusField() {
  if (defaultFirst_ && defaultFirst_->IsActive()) return defaultFirst_;
  if (fields_.size() < 3) return nullptr;
  plat::Window* wnd = GetWnd();
  if (wnd && fields_.back() && fields_.front() && fields_.front()->GetControlId() == kLeadingTabFieldId) {
    plat::Window* next = wnd->GetNextTabItem(&fields_.front()->GetControl());
    if (next && dynamic_cast<CQdTextEditField*>(plat::Window::PermanentOf(next))) next = wnd->GetNextTabItem(next);
    if (CQdField* f = FieldOfWindow(next, 1, false)) return f;
  }
  for (CQdField* f : fields_) {
    if (f && f->IsActive() && f->GetControlId() != kLeadingTabFieldId && f->GetControlId() != kTrailingTabFieldId) return f;
  }
  return nullptr;
}

CQdField* CQdEditorBase::GetLastFocusField() {
  if (defaultLast_ && defaultLast_->IsActive()) return defaultLast_;
  if (fields_.empty()) return nullptr;
  plat::Window* wnd = GetWnd();
  size_t n = fields_.size();
  if (wnd && n >= 3 && fields_.back() && fields_.back()->GetControlId() == kTrailingTabFieldId && fields_[n - 2]) {
    plat::Window* prev = wnd->GetNextTabItem(&fields_.back()->GetControl(), true);
    auto isTab = [](plat::Window* w) {
      int id = w ? w->GetDlgCtrlID() : 0;
      return id == kLeadingTabFieldId || id == kTrailingTabFieldId;
    };
    if (prev && isTab(prev)) prev = wnd->GetNextTabItem(&fields_[n - 2]->GetControl(), true);
    if (prev && !isTab(prev)) {
      if (CQdField* f = FieldOfWindow(prev, 0, true)) return f;
    }
  }
  for (size_t i = n; i-- > 0;) {
    CQdField* f = fields_[i];
    if (f && f->IsActive() && f->GetControlId() != kLeadingTabFieldId && f->GetControlId() != kTrailingTabFieldId) return f;
  }
  return nullptr;
}

void CQdEditorBase::FocusFirstField() {
  if (fields_.empty()) return;
  if (!current_) current_ = GetFirstFocusField();
  if (current_ && !current_->HasFocus()) {
    current_->SetFocus();
    return;
  }
  if (plat::Window* w = GetWnd()) w->TakeFocus();
}

void CQdEditorBase::FocusCurrentField() {
  if (fields_.empty()) return;
  if (!current_) current_ = GetFirstFocusField();
  if (current_) current_->SetFocus();
}

bool CQdEditorBase::HandleMnemonic(char16_t key) {
  CStr wanted = CStr(u"&") + CStr(std::u16string(1, key));
  wanted.MakeUpper();
  plat::Window* wnd = GetWnd();
  if (!wnd) return false;
  for (plat::Window* child : wnd->GetChildren()) {
    if (!child->IsWindowEnabled()) continue;
    CStr text(child->GetWindowText());
    if (text.IsEmpty() || !child->IsWindowVisible()) continue;
    auto* field = dynamic_cast<CQdField*>(child);
    if (!field || !field->AcceptsMnemonic()) continue;
    text.MakeUpper();
    if (text.Find(wanted) < 0) continue;
    wnd->TakeFocus();
    child->PostMnemonic();
    return true;
  }
  return false;
}

void CQdEditorBase::CheckControlSize(plat::Window* window) {
  if (!window || !SizeLogOn()) return;
  plat::Window* perm = plat::Window::PermanentOf(window);
  int margin = 0;
  if (dynamic_cast<CQdCheckField*>(perm)) margin = 18;
  else if (dynamic_cast<CQdButtonField*>(perm) || dynamic_cast<CQdGridField*>(perm)) margin = 8;
  else if (dynamic_cast<CQdStaticField*>(perm)) margin = 2;
  CStr text(window->GetWindowText());
  if (text.IsEmpty()) return;
  text.RemoveAll(CStr(u"&"));
  int need = window->MeasureText(text.View()) + margin;
  int avail = window->GetClientRect().Width();
  if (avail > 0 && avail < need) {
    char line[160];
    std::snprintf(line, sizeof line, "Dialog %d: Control %d: need %d  avail %d ", resourceId_, window->GetDlgCtrlID(), need, avail);
    WriteSizeLine(line);
  }
}

void CQdEditorBase::CheckAllControlSizes() {
  plat::Window* wnd = GetWnd();
  if (!wnd) return;
  for (plat::Window* c : wnd->GetChildren()) CheckControlSize(c);
}

void CQdEditorBase::UnsubclassFields() {
  for (CQdField* f : fields_) {
    if (!f) continue;
    for (plat::Window* w : f->GetWindows()) {
      if (w && w->Exists()) w->UnsubclassWindow();
    }
  }
}

#include "reports/python/UDRScriptList.h"

#include <fstream>
#include <string>

#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/EditorBase.h"
#include "forms/QdListField.h"
#include "forms/RedrawLock.h"
#include "platform/Text.h"
#include "reports/python/ScriptApproval.h"
#include "reports/python/UDRScriptEditor.h"
#include "services/TextEncoding.h"

namespace {

constexpr int kUserScriptDirKind = 16;

bool IsScriptExtension(const CFileSpec& path) {
  const CStr& ext = path.GetExtension();
  return ext.CollateNoCase(u".PY") == 0 || ext.CollateNoCase(u".PYW") == 0;
}

bool HasZeroByte(const std::string& bytes) { return bytes.find('\0') != std::string::npos; }

// Well-formed UTF-16 little-endian: whole code units, surrogates in pairs.
bool DecodeUtf16Le(const std::string& bytes, std::u16string& out) {
  if (bytes.size() % 2 != 0) return false;
  out.resize(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  for (size_t i = 0; i < out.size(); ++i) {
    const char16_t c = out[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= out.size() || out[i + 1] < 0xDC00 || out[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace

int LoadScriptFile(const CFileSpec& path, SScriptFile& out) {
  std::ifstream in(path.NativePath(), std::ios::binary);
  if (!in) return kScriptFileUnreadable;
  int32_t encoding = NDataImport::kEncodingNone;
  int64_t size = 0, mark = 0;
  {
    NDataImport::CTextEncoding detect(in);
    encoding = detect.GetEncoding();
    size = detect.GetSize();
    mark = detect.GetMarkLength();
  }
  in.clear();
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (end < 0) return kScriptFileUnreadable;
  // The detection needs four bytes; a shorter script without control bytes
  // (say "1\n") is 8-bit text like any other.
  if (encoding == NDataImport::kEncodingNone && end > 0 && end < 4) {
    encoding = NDataImport::kEncodingUtf8;
    size = end;
    mark = 0;
  }
  if (encoding != NDataImport::kEncodingAnsi && encoding != NDataImport::kEncodingUtf8 &&
      encoding != NDataImport::kEncodingUtf16Le)
    return kScriptFileEncoding;
  if (size > kMaxScriptFileBytes || end > kMaxScriptFileBytes) return kScriptFileTooLarge;
  in.seekg(mark, std::ios::beg);
  std::string bytes(static_cast<size_t>(end - mark), '\0');
  if (!bytes.empty() && !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return kScriptFileUnreadable;

  std::u16string text;
  switch (encoding) {
    case NDataImport::kEncodingUtf16Le:
      if (!DecodeUtf16Le(bytes, text)) return kScriptFileEncoding;
      break;
    case NDataImport::kEncodingUtf8: {
      if (HasZeroByte(bytes)) return kScriptFileEncoding;
      text = plat::Utf8ToUtf16(bytes);
      // A replacement character the file did not hold means bytes that are
      // not UTF-8 (the detection looks at the first 4,000 only).
      if (text.find(u'\uFFFD') != std::u16string::npos && bytes.find("\xEF\xBF\xBD") == std::string::npos)
        return kScriptFileEncoding;
      break;
    }
    default:
      if (HasZeroByte(bytes)) return kScriptFileEncoding;
      text = plat::AnsiToUtf16(bytes);
      break;
  }
  out.text = CStr(std::move(text));
  out.name = path.GetStem();
  return kScriptFileOk;
}

int LoadScriptFiles(const std::vector<CFileSpec>& paths, std::vector<SScriptFile>& out) {
  out.clear();
  int result = kScriptFileOk;
  for (const CFileSpec& path : paths) {
    if (out.size() >= kMaxScriptFilesPerLoad) break;
    if (path.IsEmpty() || !IsScriptExtension(path)) continue;
    SScriptFile file;
    const int code = LoadScriptFile(path, file);
    if (code != kScriptFileOk) {
      result = code;
      continue;
    }
    out.push_back(std::move(file));
  }
  return result;
}

int ChooseScriptFiles(std::vector<SScriptFile>& out, const CStr& title, int maximumFiles, plat::Window* parent) {
  out.clear();
  SFileSelectParams params = GetFileSelectParams(1);
  params.SetTitle(title);
  params.SetActionTextId(IDS_UDR_SELECT);
  params.SetMultiSelect(maximumFiles > 1);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(kUserScriptDirKind) : nullptr;
  CFileSpec initial;
  if (dir) initial.SetFolder(GetDirectoryInfoDisplay(*dir));
  initial.SetFileName(u"*.PY");
  CFileSelector selector(params, initial.GetFullPath(), dir, 0u, CStr(), parent);
  selector.SetFileTypeFilter({35, 36}, CStr(IDS_UDR_SCRIPT_FILES));
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (files.empty()) return kScriptFileCancelled;
  if (maximumFiles >= 0 && files.size() > static_cast<size_t>(maximumFiles)) files.resize(static_cast<size_t>(maximumFiles));
  return LoadScriptFiles(files, out);
}

unsigned ScriptFileMessageId(int code) {
  switch (code) {
    case kScriptFileUnreadable: return IDS_UDR_READ_FAILED;
    case kScriptFileEncoding: return IDS_UDR_ENCODING;
    case kScriptFileTooLarge: return IDS_UDR_TOO_LARGE;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------

CUDRScriptsCombo::CUDRScriptsCombo(int controlId, std::shared_ptr<CUDRScripts> scripts,
                                   std::shared_ptr<SUDRConfigBase> config)
    : CQdComboBoxField(controlId), scripts_(std::move(scripts)), config_(std::move(config)) {}

void CUDRScriptsCombo::Fill() {
  if (!scripts_ || !config_) return;
  const bool found = scripts_->HasScript(config_->scriptId);
  if ((config_->hasScript == 0 && found) || (config_->hasScript != 0 && !found)) {
    config_->hasScript = 0;
    config_->scriptId = 0;
  }
  ResetContent();
  AddItem(CStr(IDS_UDR_NO_SCRIPT), 0, false);
  bool selected = false;
  for (const CUDRScripts::SEntry& e : scripts_->GetEntries()) {
    const bool pick = e.id == config_->scriptId && config_->scriptId != 0;
    AddItem(e.name, e.id, pick);
    selected = selected || pick;
  }
  if (!selected) SetCurSel(0, true);
}

bool CUDRScriptsCombo::OnSelChange() {
  if (!scripts_ || !config_) return false;
  const int32_t before = config_->scriptId;
  const int count = static_cast<int>(GetCount());
  if (count == 0 || count > scripts_->GetMaximumCount() + 1) {
    config_->hasScript = 0;
    config_->scriptId = 0;
  } else {
    const int i = GetCurSel();
    const int data = i > 0 ? GetItemData(i) : 0;
    config_->hasScript = i > 0 && data != 0 ? 1 : 0;
    config_->scriptId = config_->hasScript ? data : 0;
  }
  return config_->scriptId != before;
}

// ---------------------------------------------------------------------------

CUDRScriptListEdit::CUDRScriptListEdit(CQdEditorBase* owner, std::shared_ptr<CUDRScripts> scripts,
                                       std::array<std::shared_ptr<SUDRConfigBase>, 5> configs,
                                       CUDRScriptsChangeNotify* listener, const CFileSpec& source)
    : owner_(owner), scripts_(std::move(scripts)), configs_(std::move(configs)), listener_(listener), source_(source) {}

void CUDRScriptListEdit::CreateFields(CQdFieldContainerBase& group) {
  list_ = static_cast<CQdListBoxField*>(group.AddField(new CQdListBoxField(IDC_UDR_LIST)));
  list_->GetClickedServer().AddHandler(SEventRegistration{
      0, 0, [this](zEvent*) { return OnEdit(), 0; }, kEventDoubleClick, this});
  list_->GetDropServer().AddHandler(SEventRegistration{
      0, 0, [this](zEvent* e) { return OnFilesDropped(CQdListBoxField::GetDroppedFiles(e)), 0; }, kEventFilesDropped,
      this});
  auto button = [&](int id, int (CUDRScriptListEdit::*f)()) {
    return static_cast<CQdButtonField*>(
        group.AddField(new CQdButtonField(id, std::function<void()>([this, f] { (this->*f)(); }))));
  };
  add_ = button(IDC_UDR_ADD, &CUDRScriptListEdit::OnAdd);
  replace_ = button(IDC_UDR_REPLACE, &CUDRScriptListEdit::OnReplace);
  edit_ = button(IDC_UDR_EDIT, &CUDRScriptListEdit::OnEdit);
  remove_ = button(IDC_UDR_REMOVE, &CUDRScriptListEdit::OnRemove);
}

void CUDRScriptListEdit::FillList() {
  if (!list_ || !scripts_) return;
  const int remembered = list_->GetCurSel();
  list_->ResetContent();
  for (const CUDRScripts::SEntry& e : scripts_->GetEntries()) list_->AddItem(e.name, e.id, false);
  const int count = scripts_->GetCount();
  if (count > 0) list_->SetCurSel(std::min(std::max(remembered, 0), count - 1), true);
  const bool any = count > 0;
  if (replace_) replace_->Enable(any);
  if (edit_) edit_->Enable(any);
  if (remove_) remove_->Enable(any);
  if (add_) add_->Enable(count < scripts_->GetMaximumCount());
}

int32_t CUDRScriptListEdit::SelectedId() {
  if (!list_ || !scripts_) return 0;
  const int sel = list_->GetCurSel();
  if (sel < 0 || sel >= scripts_->GetCount()) return 0;
  const int id = list_->GetItemData(sel);
  return scripts_->HasScript(id) ? id : 0;
}

void CUDRScriptListEdit::Approve(const CStr& text) {
  NScriptApproval::AllowForSource(NScriptApproval::DigestOf(text), source_);
}

void CUDRScriptListEdit::SelectId(int32_t id) {
  if (!list_ || !scripts_) return;
  for (int i = 0; i < scripts_->GetCount(); ++i)
    if (list_->GetItemData(i) == id) list_->SetCurSel(i, true);
}

plat::Window* CUDRScriptListEdit::OwnerWindow() const { return owner_ ? owner_->GetWnd() : nullptr; }

int CUDRScriptListEdit::AfterChange(int32_t id) {
  FillList();
  if (owner_) owner_->SetModified(true);
  return listener_ ? listener_->OnScriptsChanged(id) : 0;
}

std::vector<int32_t> CUDRScriptListEdit::AddFromFiles(const CStr& title, int32_t replaceId, bool replace) {
  std::vector<int32_t> ids;
  if (!scripts_) return ids;
  const int allowed = replace ? 1 : std::max(0, scripts_->GetMaximumCount() - scripts_->GetCount());
  std::vector<SScriptFile> files;
  const int code = ChooseScriptFiles(files, title, allowed, OwnerWindow());
  if (code != kScriptFileOk) {
    if (const unsigned message = ScriptFileMessageId(code)) LogMessageBoxId(message, OwnerWindow(), 2);
    return ids;
  }
  if (replace && replaceId != 0) scripts_->Remove(replaceId);
  for (const SScriptFile& f : files) {
    const int32_t id = scripts_->Add(f.name, f.text);
    if (id == 0) continue;
    Approve(f.text);
    ids.push_back(id);
  }
  return ids;
}

int CUDRScriptListEdit::OnAdd() {
  if (!scripts_ || scripts_->GetCount() >= scripts_->GetMaximumCount()) return 0;
  const std::vector<int32_t> ids = AddFromFiles(CStr(IDS_UDR_ADD_TITLE), 0, false);
  if (ids.empty()) return 0;
  SelectId(ids.front());
  const int result = AfterChange(ids.front());
  SelectId(ids.front());
  return result;
}

int CUDRScriptListEdit::OnReplace() {
  const int32_t oldId = SelectedId();
  if (oldId == 0) return 0;
  const CStr oldName = scripts_->GetScriptName(oldId);
  const std::vector<int32_t> ids = AddFromFiles(CStr(IDS_UDR_REPLACE_TITLE), oldId, true);
  if (ids.size() != 1) return 0;
  const int32_t newId = ids.front();
  scripts_->Update(newId, oldName, scripts_->GetScriptText(newId));
  for (const std::shared_ptr<SUDRConfigBase>& c : configs_)
    if (c && c->scriptId == oldId) {
      c->scriptId = newId;
      c->hasScript = 1;
    }
  return AfterChange(newId);
}

int CUDRScriptListEdit::OnRemove() {
  const int32_t id = SelectedId();
  if (id == 0) return 0;
  if (!scripts_->Remove(id)) return 0;
  for (const std::shared_ptr<SUDRConfigBase>& c : configs_)
    if (c && c->scriptId == id) {
      c->scriptId = 0;
      c->hasScript = 0;
    }
  return AfterChange(0);
}

int CUDRScriptListEdit::OnEdit() {
  const int32_t id = SelectedId();
  if (id == 0) return 0;
  const CStr oldName = scripts_->GetScriptName(id);
  const CStr oldText = scripts_->GetScriptText(id);
  CStr name = oldName, text = oldText;
  CUDRScriptEditor editor(OwnerWindow(), name, text);
  if (!editor.RunModal()) return 0;
  name.Trim();
  const bool nameChanged = !name.IsEmpty() && name.Collate(oldName) != 0;
  const bool textChanged = text.Std() != oldText.Std();
  if (!nameChanged && !textChanged) return 0;
  if (!scripts_->Update(id, nameChanged ? name : oldName, text)) return 0;
  if (textChanged) Approve(text);
  return AfterChange(id);
}

int CUDRScriptListEdit::OnFilesDropped(const std::vector<CFileSpec>& files) {
  if (!scripts_) return 0;
  std::vector<SScriptFile> loaded;
  LoadScriptFiles(files, loaded);  // load errors are not reported for a drop
  int result = 0;
  for (const SScriptFile& f : loaded) {
    const int32_t id = scripts_->Add(f.name, f.text);
    if (id == 0) continue;
    Approve(f.text);
    result = AfterChange(id);
  }
  return result;
}

// ---------------------------------------------------------------------------

CUDRScriptsSubEditor::CUDRScriptsSubEditor(CQdEditorBase* owner, std::shared_ptr<CUDRScripts> scripts,
                                           std::array<std::shared_ptr<SUDRConfigBase>, 5> configs,
                                           CUDRScriptsChangeNotify* listener, const CFileSpec& source)
    : CSubEditor(owner), edit_(owner, std::move(scripts), std::move(configs), listener, source) {
  edit_.CreateFields(*this);
}

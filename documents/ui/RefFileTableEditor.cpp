#include "documents/ui/RefFileTableEditor.h"

#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/StaticField.h"

CRefFileTableSubEditor::CRefFileTableSubEditor(CQdEditorBase* parent, unsigned titleId, int firstBrowseId,
                                               int firstClearId, int firstTextId, bool readOnly,
                                               uint32_t filterMask)
    : CSubEditor(parent),
      titleId_(titleId),
      firstBrowse_(firstBrowseId),
      firstClear_(firstClearId),
      firstText_(firstTextId),
      readOnly_(readOnly),
      filterMask_(filterMask) {}

bool CRefFileTableSubEditor::InsertRow(CSpecAndID* row) {
  const size_t n = rows_.GetCount();
  if (!row || n >= kMaxRows) return false;
  rows_.Add(row);
  texts_[n] = row->File.IsEmpty() ? CStr() : row->File.GetCompactPath(kShownChars);
  fields_.push_back(static_cast<CQdStaticField*>(
      AddField(new CQdStaticField(firstText_ + static_cast<int>(n), texts_[n]))));
  const int browseId = firstBrowse_ + static_cast<int>(n), clearId = firstClear_ + static_cast<int>(n);
  auto* browse = static_cast<CQdButtonField*>(
      AddField(new CQdButtonField(browseId, std::function<void()>([this, browseId] { OnBrowse(browseId); }))));
  auto* clear = static_cast<CQdButtonField*>(
      AddField(new CQdButtonField(clearId, std::function<void()>([this, clearId] { OnClear(clearId); }))));
  // A control id another field of the page already holds gives no field:
  // that row then has no button (or no text) of its own, never a null one.
  if (readOnly_) {
    if (browse) browse->Enable(false);
    if (clear) clear->Enable(false);
  }
  return true;
}

void CRefFileTableSubEditor::Show(size_t n) {
  if (CQdStaticField* f = n < fields_.size() ? fields_[n] : nullptr) {
    f->SetText(texts_[n]);
    f->SetError(true);
  }
  if (GetParent()) GetParent()->SetModified(true);
}

void CRefFileTableSubEditor::SetRowFile(size_t n, const CFileSpec& file, const CStr& id) {
  if (readOnly_ || n >= rows_.GetCount() || !rows_.GetRow(n)) return;
  rows_.GetRow(n)->File = file;
  rows_.GetRow(n)->ID = id;
  texts_[n] = file.IsEmpty() ? CStr() : file.GetCompactPath(kShownChars);
  Show(n);
}

void CRefFileTableSubEditor::OnBrowse(int controlId) {
  const int n = controlId - firstBrowse_;
  if (readOnly_ || n < 0 || static_cast<size_t>(n) >= rows_.GetCount()) return;
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(titleId_);
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSpec initial;
  if (dir) initial.SetFolder(GetDirectoryInfoDisplay(*dir));
  CFileSelector selector(params, initial.GetFullPath(), dir, filterMask_, CStr(),
                         GetParent() ? GetParent()->GetWnd() : nullptr);
  const std::vector<CFileSpec> files = selector.ChooseFiles();
  if (files.empty()) return;
  // The row's id is what the user typed into the selector's identification field.
  SetRowFile(static_cast<size_t>(n), files.front(), selector.GetIdentificationText());
}

void CRefFileTableSubEditor::OnClear(int controlId) {
  const int n = controlId - firstClear_;
  if (readOnly_ || n < 0 || static_cast<size_t>(n) >= rows_.GetCount() || !rows_.GetRow(n)) return;
  rows_.GetRow(n)->Clear();
  texts_[n] = CStr();
  Show(static_cast<size_t>(n));
}

#include "reports/python/ImportedDataDialog.h"

#include <fstream>
#include <sstream>

#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/EditField.h"
#include "forms/QdListField.h"
#include "platform/Text.h"
#include "platform/ui/Controls.h"

CImportedDataDialog::CImportedDataDialog(plat::Window* parent, CImportedPoreDataSetList& list)
    : CQdFormDialog(parent, IDD_IMPORTED_DATA), list_(list) {}

bool CImportedDataDialog::InitFields() {
  TrackData(list_);
  listField_ = static_cast<CQdListBoxField*>(AddField(new CQdListBoxField(IDC_IMPORTED_LIST)));
  importButton_ = static_cast<CQdButtonField*>(
      AddField(new CQdButtonField(IDC_IMPORTED_IMPORT, std::function<void()>([this] { OnImport(); }))));
  deleteButton_ = static_cast<CQdButtonField*>(
      AddField(new CQdButtonField(IDC_IMPORTED_DELETE, std::function<void()>([this] { DeleteSelected(); }))));
  const bool ok = CQdFormDialog::InitFields();
  Refresh();
  return ok;
}

void CImportedDataDialog::Refresh() {
  if (!listField_) return;
  listField_->ResetContent();
  for (size_t i = 0; i < list_.GetCount(); ++i) {
    const int at = listField_->AddString(list_.GetDataSet(i).Name);
    listField_->SetItemData(at, static_cast<int>(i));
  }
  if (list_.GetCount() > 0) listField_->SetCurSel(0, true);
  importButton_->Enable(list_.GetCount() < CImportedPoreDataSetList::kMaxSets);
  deleteButton_->Enable(listField_->GetCurSel() >= 0);
}

void CImportedDataDialog::ImportFile(const CFileSpec& file) {
  std::ifstream in(file.NativePath(), std::ios::binary);
  CStr message;
  CImportedPoreDataSetList::ImportFromStream(in, list_, message, file.GetFullPath());
  if (!message.IsEmpty()) LogMessageBox(message, this, 2);
  Refresh();
}

void CImportedDataDialog::OnImport() {
  SFileSelectParams params = GetFileSelectParams(1);
  params.SetTitleId(IDS_IMPORT_PORE_TITLE);
  params.SetFilter(CStr(u"*.TXT"));
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSpec initial;
  if (dir) initial.SetFolder(GetDirectoryInfoDisplay(*dir));
  initial.SetFileName(u"*.TXT");
  CFileSelector selector(params, initial.GetFullPath(), dir, 0u, CStr(), this);
  selector.AddPattern(CStr(u"*.TXT"));
  const std::vector<CFileSpec> files = selector.ChooseFiles();
  if (!files.empty()) ImportFile(files.front());
}

void CImportedDataDialog::DeleteSelected() {
  std::vector<size_t> chosen;
  for (int i : listField_->GetSelectedIndexes()) chosen.push_back(static_cast<size_t>(listField_->GetItemData(i)));
  list_.RemoveAt(chosen);
  Refresh();
}

bool CImportedPrefixDialog::InitFields() {
  AddField(new CQdTextEditField(IDC_IMPORTED_PREFIX, &Prefix, 64));
  return CQdFormDialog::InitFields();
}

// ---------------------------------------------------------------------------
// The list's interactive commands.

bool CImportedPoreDataSetList::EditDialog(plat::Window* parent) {
  CImportedDataDialog dialog(parent, *this);
  return dialog.RunModal();
}

bool CImportedPoreDataSetList::PasteFromClipboard(plat::Window* window) {
  const size_t before = GetCount();
  const std::u16string text = plat::GetClipboardText();
  CStr message;
  if (text.empty()) {
    message = CStr(IDS_NO_CLIPBOARD_TEXT);
  } else {
    // The clipboard speaks Unicode; the importer reads UTF-8 as readily as
    // the older narrow text.
    std::istringstream is(plat::Utf16ToUtf8(text));
    ImportFromStream(is, *this, message, CStr(IDS_CLIPBOARD_SOURCE));
  }
  if (!message.IsEmpty()) LogMessageBox(message, window, 2);
  if (GetCount() <= before) return false;
  if (GetDataSet(before).Name.ToUtf8().find("trusion for Cycle") != std::string::npos) {
    CImportedPrefixDialog prompt(window);
    if (prompt.RunModal()) PrefixNames(before, prompt.Prefix);
  }
  return true;
}

#include "pycnometry/ui/PycReportOptsEditor.h"

#include <memory>
#include <sstream>

#include "core/DataContainer.h"
#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/ui/FileSelectCombo.h"
#include "forms/ButtonField.h"
#include "forms/EventServer.h"
#include "forms/StaticField.h"
#include "platform/ui/Application.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/reports/PycReportEntries.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/ui/PycEntryEditors.h"

namespace NPyc {

namespace {

enum : unsigned { IDS_PAGE_TITLE = 23113 };
constexpr int kReportOptionsKind = 4;  // "*.RPO"

CFileSelectorInfo* ReportOptionsDirectory() {
  return g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(kReportOptionsKind) : nullptr;
}

}  // namespace

CPycReportCheckList::CPycReportCheckList(int controlId, CReportListZiri& list)
    : CQdCheckListBoxField(controlId), list_(list) {}

bool CPycReportCheckList::SetContainer(CQdEditorBase* container) {
  if (!CQdCheckListBoxField::SetContainer(container)) return false;
  GetCheckedServer().AddHandler(
      SEventRegistration{0, 0, [this](zEvent* e) { return OnChecked(e); }, kEventChecked, this});
  return true;
}

void CPycReportCheckList::Load() {
  if (!GetWnd()) return;
  const int selected = GetCurSel();
  ResetContent();
  for (uint16_t i = 0; i < list_.GetCount(); ++i) {
    const CReportZiri* e = list_.GetAt(i);
    if (!e) continue;
    const CStr name = list_.GetEntryName(i);
    if (name.IsEmpty()) continue;
    AddItem(name, static_cast<int>(i), e->GetEnabled() != 0);
  }
  if (selected >= 0) SetCurSel(selected, true);
}

int CPycReportCheckList::EntryIndexOfLine(int line) {
  if (line < 0) return -1;
  const int index = GetItemData(line);
  return index >= 0 && index < list_.GetCount() ? index : -1;
}

int CPycReportCheckList::SelectedEntry() { return EntryIndexOfLine(GetCurSel()); }

int CPycReportCheckList::OnChecked(zEvent*) {
  const int line = GetCurSel();
  const int index = EntryIndexOfLine(line);
  CReportZiri* e = index >= 0 ? list_.GetAt(static_cast<size_t>(index)) : nullptr;
  if (!e) return 1;
  const uint16_t on = IsItemChecked(line) ? 1 : 0;
  if (e->GetEnabled() == on) return 1;
  e->SetEnabled(on);
  if (CQdEditorBase* c = GetContainer()) c->SetModified(true);
  return 1;
}

CReportOptsEditor::CReportOptsEditor(CContainer* frame, CReportOptionsZiri& record)
    : CQdEditor(IDD, frame, &record, record.GetFileSpec()), record_(record) {
  displayName_ = record_.GetDisplayName();
  AddField(new CQdButtonField(IDC_OVERLAYS, [this] {
    if (record_.GetOverlayList().ChooseFiles()) SetModified(true);
  }));
  file_ = static_cast<CFileSelectComboField*>(
      AddField(new CFileSelectComboField(IDC_FILE, ReportOptionsDirectory(), &record_.title,
                                         FindFileKindRow(kReportOptionsKind).pattern, true, displayName_, 0, false)));
  if (file_) {
    // The page marks itself changed once a chosen file has read; a choice
    // that fails, or that picks the file already shown, changes nothing.
    file_->SuppressModifiedNotice();
    file_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CReportOptsEditor::OnFileSelected);
  }
  edit_ = static_cast<CQdButtonField*>(AddField(new CQdButtonField(IDC_EDIT, [this] { EditSelectedReport(); })));
  if (CReportListStandard* list = StandardListOf(record_)) {
    reports_ = static_cast<CPycReportCheckList*>(AddField(new CPycReportCheckList(IDC_REPORTS, *list)));
    if (reports_) {
      reports_->setNotifyDoubleClick([this] { EditSelectedReport(); });
      reports_->setNotifySelChanged([this] { UpdateEditButton(); });
    }
  }
  for (int id : {IDC_REPORTS_LABEL, IDC_OVERLAYS_LABEL, IDC_FOAM_NOTE}) AddField(new CQdStaticField(id));
  InitFields();
  UpdateFields();
  shownTitle_ = record_.title;
  UpdateEditButton();
  ApplyVisibility();
  SetTitle(CStr(static_cast<unsigned>(IDS_PAGE_TITLE)));
}

void CReportOptsEditor::UpdateEditButton() {
  // The line that is current when the list fills counts as selected.
  const int index = reports_ ? reports_->SelectedEntry() : -1;
  CReportListStandard* list = StandardListOf(record_);
  const CReportZiri* e = list && index >= 0 ? list->GetAt(static_cast<size_t>(index)) : nullptr;
  if (edit_) edit_->Enable(e && e->HasEditor());
}

void CReportOptsEditor::ApplyVisibility() {
  // A foam analysis reports through its own list: nothing to choose here.
  auto* sample = dynamic_cast<CSampleZiri*>(record_.GetParent());
  const bool visible = !sample || sample->IsStandardTechnique();
  for (int id : {static_cast<int>(IDC_OVERLAYS), static_cast<int>(IDC_FILE), static_cast<int>(IDC_EDIT),
                 static_cast<int>(IDC_REPORTS), static_cast<int>(IDC_REPORTS_LABEL),
                 static_cast<int>(IDC_OVERLAYS_LABEL)})
    ShowField(id, visible);
  ShowField(IDC_FOAM_NOTE, !visible);
}

void CReportOptsEditor::FocusFirstField() {
  CQdEditor::FocusFirstField();
  ApplyVisibility();
}

void CReportOptsEditor::EditSelectedReport() {
  if (!reports_) return;
  const int index = reports_->SelectedEntry();
  CReportListStandard* list = StandardListOf(record_);
  CReportZiri* e = list && index >= 0 ? list->GetAt(static_cast<size_t>(index)) : nullptr;
  if (!e || !e->HasEditor()) return;
  OpenPycEntryEditor(*this, *e);
}

int CReportOptsEditor::OnFileSelected(zEvent*) {
  CFileSpec chosen;
  if (!file_) return 1;
  // The combo wrote the chosen entry's name into the title already; the
  // title is the file's once it reads, else the one shown before.
  if (!file_->GetSelectedFile(chosen)) {
    shownTitle_ = record_.title;
    return 1;
  }
  record_.title = shownTitle_;
  // Title, selection, every entry's options and the overlays come at once.
  // The file is read into a record of its own first: one that fails part
  // way leaves the page's record as it was, and the user is told once.
  bool loaded = false;
  {
    CLogQuietScope quiet;
    std::unique_ptr<CCoordSubset> doc(CreatePycReportOptions(chosen, HRX_READER));
    auto* read = dynamic_cast<CReportOptionsZiri*>(doc.get());
    if (read && read->IsValid()) {
      std::stringstream bytes(std::ios::in | std::ios::out | std::ios::binary);
      CDataContainerSnapshot image(record_);
      loaded = read->Save(bytes) && record_.Load(bytes);
      if (!loaded) image.Restore();
    }
  }
  if (!loaded) {
    CFileManager* fm = CFileManager::Get();
    const int32_t pending = fm ? fm->GetPendingError() : 0;
    LogSystemError(pending ? pending : SUBSET_ERR_NO_BLOCK, chosen.GetDisplayPath(), 2);
    // The record is as it was, so the fields are too; only the combo shows
    // the chosen file's entry until told otherwise.
    if (file_) file_->SelectText(shownTitle_);
    return 1;
  }
  shownTitle_ = record_.title;
  UpdateFields();
  UpdateEditButton();
  // Marked modified: an unmodified page cannot be saved and closes without
  // asking, so the options just taken would be thrown away unseen.
  SetModified(true);
  return 1;
}

CReportListDlg::CReportListDlg(plat::Window* parent, CReportListZiri& list) : CQdFormDialog(parent, IDD) {
  // Cancel gives the selection back as it was.
  TrackData(list);
  reports_ = static_cast<CPycReportCheckList*>(AddField(new CPycReportCheckList(IDC_REPORTS, list)));
}

void InstallPycReportChooser() {
  CReportOptionsZiri::SetChooser([](CReportOptionsZiri& options) {
    CReportListStandard* list = StandardListOf(options);
    if (!list) return false;
    CReportListDlg dlg(plat::GetMainWindow(), *list);
    return dlg.RunModal();
  });
}

}  // namespace NPyc

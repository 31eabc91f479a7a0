#include "reports/framework/ui/ReportOptionsEditorBase.h"

#include <algorithm>

#include "core/DataContainer.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleBase.h"
#include "documents/SubsetFile.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectCombo.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/QdListField.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTypeBase.h"

namespace {

bool TemplateHas(int templateId, int id) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(id);
}

}  // namespace

CROBaseEditor::CROBaseEditor(int templateId, CReportOptionsBase* options, CContainer* frame)
    : CQdEditor(templateId, frame, options, options ? options->GetFileSpec() : CFileSpec()), options_(options) {
  if (!options_) return;
  // Settings come from files of the options' own kind: SPC options from
  // SPC files, every other from report-options files.
  const int kind = options_->GetFileSpec().SameExtension(CFileSpec(u"*.SPC")) ? kSpcFileKind : kRpoFileKind;
  CFileSelectorInfo* directory = g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(kind) : nullptr;
  settingsCombo_ = new CFileSelectComboField(IDC_SETTINGS_FILE, directory, &const_cast<CStr&>(options_->GetDescription()),
                                             FindFileKindRow(kind).pattern, true, options_->GetDisplayName(), 0, false);
  if (AddField(settingsCombo_))
    settingsCombo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CROBaseEditor::OnLoadSettingsFile);
  else
    settingsCombo_ = nullptr;

  if (TemplateHas(templateId, IDC_OVERLAYS)) {
    if (CQdButtonField* overlays = AddButtonField(IDC_OVERLAYS))
      overlays->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CROBaseEditor::OnChooseOverlays);
  }

  editButton_ = AddButtonField(IDC_EDIT_REPORT);
  reportList_ = new CQdCheckListBoxField(IDC_REPORT_LIST);
  if (!AddField(reportList_)) reportList_ = nullptr;
  if (reportList_) {
    reportList_->GetCheckedServer().AddHandler(kEventChecked, 0, 0, this, &CROBaseEditor::OnReportChecked);
    reportList_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CROBaseEditor::OnReportSelected);
    reportList_->GetClickedServer().AddHandler(kEventDoubleClick, 0, 0, this, &CROBaseEditor::OnEditReportOptions);
  }

  RefreshSampleStatus(false);
  if (editButton_)
    editButton_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CROBaseEditor::OnEditReportOptions);
  InitFields();
  CROBaseEditor::UpdateFields();
}

CROBaseEditor::~CROBaseEditor() { monitors_.clear(); }

void CROBaseEditor::UpdateFields() {
  CQdEditor::UpdateFields();
  if (!reportList_ || !reportList_->GetWnd() || !options_) return;
  const bool wasRefreshing = refreshing_;
  refreshing_ = true;
  const int current = reportList_->GetCurSel();
  reportList_->ResetContent();
  const CReportListBase& reports = options_->GetReports();
  for (uint16_t i = 0; i < reports.GetCount(); ++i) {
    CReportTypeBase* t = reports.GetAt(i);
    if (!t || !t->IsOutputEnabled()) continue;
    // The list shows each type under its report-list name, the name the
    // options report and the selection rows use too.
    reportList_->AddItem(t->ListName(), i, options_->IsSelectedAt(i));
  }
  if (reportList_->GetCount() > 0) {
    reportList_->SetCurSel(current < 0 || current >= reportList_->GetCount() ? 0 : current, true);
  }
  refreshing_ = wasRefreshing;
  OnReportSelected(nullptr);
}

bool CROBaseEditor::LoadKeepingOnFailure(CReportOptionsBase& options, const std::function<bool()>& load) {
  CDataContainerSnapshot before;
  before.Add(options);
  const CReportListBase& reports = options.GetReports();
  for (uint16_t i = 0; i < reports.GetCount(); ++i)
    if (CReportTypeBase* t = reports.GetAt(i)) before.Add(*t);
  if (load()) return true;
  before.Restore();
  return false;
}

bool CROBaseEditor::LoadSettingsFile(const CFileSpec& file) { return options_ && options_->LoadFromFile(file); }

int CROBaseEditor::CurrentReportIndex() const {
  if (!reportList_ || !reportList_->GetWnd()) return -1;
  const int line = reportList_->GetCurSel();
  if (line < 0 || line >= reportList_->GetCount()) return -1;
  const int index = reportList_->GetItemData(line);
  if (index < 0 || !options_ || index >= options_->GetReports().GetCount()) return -1;
  return index;
}

void CROBaseEditor::AddOverlaysMonitor(COverlaysMonitor* monitor) {
  if (!monitor) return;
  RemoveOverlaysMonitor(monitor);
  monitors_.push_back(monitor);
}

void CROBaseEditor::RemoveOverlaysMonitor(COverlaysMonitor* monitor) {
  if (!monitor) return;
  monitors_.erase(std::remove(monitors_.begin(), monitors_.end(), monitor), monitors_.end());
}

int CROBaseEditor::OnReportChecked(zEvent*) {
  if (refreshing_) return 0;
  const int index = CurrentReportIndex();
  if (index < 0) return 0;
  const bool checked = reportList_->IsItemChecked(reportList_->GetCurSel());
  const auto i = static_cast<uint16_t>(index);
  if (checked == options_->IsSelectedAt(i)) return 0;
  const ReportID id = options_->GetReports().GetAt(i)->GetReportListId();
  if (checked) options_->SelectReport(id);
  else options_->DeselectReport(id);
  SetModified(true);
  return 0;
}

int CROBaseEditor::OnReportSelected(zEvent*) {
  if (!editButton_ || !editButton_->GetWnd()) return 0;
  const int index = CurrentReportIndex();
  CReportTypeBase* t = index < 0 ? nullptr : options_->GetReports().GetAt(static_cast<uint16_t>(index));
  editButton_->Enable(t && t->HasOptions());
  return 0;
}

CROBaseEditor* CROBaseEditor::FindEditing(CContainer* frame, const CReportOptionsBase* options) {
  if (!options) return nullptr;
  for (CContainer* c = frame; c; c = c->GetParentContainer())
    for (CQdEditor* page : c->GetPages())
      if (auto* editor = dynamic_cast<CROBaseEditor*>(page); editor && editor->GetOptions() == options) return editor;
  return nullptr;
}

int CROBaseEditor::OnEditReportOptions(zEvent*) {
  const int index = CurrentReportIndex();
  if (index < 0) return 0;
  CReportTypeBase* t = options_->GetReports().GetAt(static_cast<uint16_t>(index));
  if (!t || !t->HasOptions() || t->GetOptionsPageId() == 0) return 0;
  CContainer* frame = GetDocumentFrame();
  if (!frame) return 0;
  // A report's options open once per document; asking again shows them.
  // Report types that share an options page (the graph sets of an SPC
  // document) each get their own: the page must edit this report type.
  int existing = -1;
  for (int i = 0; i < frame->GetChildCount() && existing < 0; ++i) {
    CContainer* child = frame->GetChild(i);
    CQdEditor* p = child ? child->GetActivePage() : nullptr;
    if (p && p->GetTemplateId() == static_cast<int64_t>(t->GetOptionsPageId()) &&
        p->GetEditedObject() == static_cast<CDataContainer*>(t))
      existing = i;
  }
  if (existing >= 0) {
    frame->ShowChild(existing, true);
    frame->ActivateChild(existing);
    return 0;
  }
  auto* doc = dynamic_cast<CDocumentContainer*>(frame);
  if (!doc) return 0;
  const int child = doc->AddChild(this, nullptr);
  if (child < 0) return 0;
  if (GetDialogTemplateSize(static_cast<int>(t->GetOptionsTemplateId())).created)
    t->EditWithDialogs(frame->GetChildWnd(child));
  // The report's options page is what the child window shows: an editor
  // that made its page without showing it would leave the window empty.
  if (CContainer* window = frame->GetChildWnd(child); window && !window->GetPages().empty() && !window->GetActivePage())
    window->ShowPage(static_cast<int>(window->GetPages().size()) - 1, true);
  // A form that brings no name (its editor sets none, its template has no
  // caption) goes by its report's name, as the list shows it: the window
  // and its tab are never blank.
  if (CContainer* window = frame->GetChildWnd(child))
    if (CQdEditor* page = window->GetActivePage(); page && page->GetTitle().IsEmpty()) {
      const CStr name = t->ListName();
      page->SetTitle(name);
      window->SetWindowText(name.View());
    }
  frame->ActivateChild(child);
  return 0;
}

int CROBaseEditor::OnChooseOverlays(zEvent*) {
  if (!options_ || !options_->GetOverlayList()->ChooseFiles()) return 0;
  SetModified(true);
  // The list may change while the monitors are told.
  const std::vector<COverlaysMonitor*> monitors = monitors_;
  for (COverlaysMonitor* m : monitors) m->OnOverlaysChanged();
  return 0;
}

int CROBaseEditor::OnLoadSettingsFile(zEvent*) {
  CFileSpec chosen;
  CFileManager* fm = CFileManager::Get();
  if (!settingsCombo_ || !options_) return 1;
  // The combo writes the chosen entry's name into the title; the title is
  // the file's once it loads, and stays the old one otherwise.
  const CStr title = options_->GetDescription();
  const bool picked = settingsCombo_->GetSelectedFile(chosen);
  options_->SetDescription(title);
  if (!picked || !fm || !chosen.FileExists()) return 1;
  const CStr app = fm->GetCachedAttribute(chosen, FATTR_APP_NAME);
  if (!fm->IsProductFileType(0) && !fm->IsKnownAppName(app)) {
    CStr general;
    if (g_pFileSubsystem)
      if (CSampleBase* def = g_pFileSubsystem->GetDefaultSample(0))
        if (CSubsetFile* f = def->GetSubsetFile()) general = f->GetAttribute(FATTR_APP_NAME);
    LogMessageBox(CStr(FormatFromStringId(IDS_FOREIGN_SETTINGS_FILE) % general.ToWide()), GetWnd(), 2);
    return 1;
  }
  CSubsetFile* own = options_->GetSubsetFile();
  const CStr ownName = own ? own->GetAttribute(FATTR_APP_NAME) : CStr();
  if (!ownName.IsEmpty() && g_pFileSubsystem) {
    for (const SFileKind& k : g_pFileSubsystem->GetRegisteredFileKinds()) {
      if (k.text != ownName || g_pFileSubsystem->IsFileOfCategory(chosen, k.key)) continue;
      LogMessageBox(CStr(FormatFromStringId(IDS_OTHER_KIND_SETTINGS_FILE) % chosen.GetFileName().ToWide() %
                         app.ToWide()),
                    GetWnd(), 2);
      return 1;
    }
  }
  if (LoadKeepingOnFailure(*options_, [&] { return LoadSettingsFile(chosen); })) {
    if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
    UpdateFields();
    SetModified(true);
  } else {
    LogSystemError(options_->GetFileError(), chosen.GetDisplayPath(), 2);
  }
  return 1;
}

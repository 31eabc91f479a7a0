#include "chemi/dynamic/ui/FlowChemSampleInfoEditor.h"

#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/ui/BaselineEditor.h"
#include "chemi/dynamic/ui/FlowChemBasicEditors.h"
#include "chemi/dynamic/ui/IntegrationOptionsDlg.h"
#include "chemi/dynamic/ui/MetalTableEditor.h"
#include "chemi/dynamic/ui/NexilReportOptsEditor.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SampleBase.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "documents/ui/MassFieldsSubEditor.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdFormView.h"
#include "forms/RadioField.h"

namespace NFlowChem {

namespace {

enum : unsigned { IDS_IMPORT_TITLE = 1643, IDS_IMPORT_ACTION = 2429 };
constexpr int kMetalPageWidth = 1010;
constexpr int kMetalPageHeight = 420;

CSampleSubEditor::FileChooser& Chooser() {
  static CSampleSubEditor::FileChooser c;
  return c;
}

bool ChooseSampleFile(CFileSpec& out) {
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(IDS_IMPORT_TITLE);
  params.SetActionTextId(IDS_IMPORT_ACTION);
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 0);
  selector.SetFileType(1);
  selector.SetFileType(2);
  // Left out: the static-chemisorption and the other families' files; this
  // family's own samples are the ones to take the set-up of.
  selector.AddKinds2();
  selector.AddKinds1();
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (selector.IsCancelled() || files.empty()) return false;
  out = files.front();
  return true;
}

bool IsBreakthrough(const CCoordSubset* record) {
  return record && record->GetSubsetOptions().IsOn(kOptionBreakthrough);
}

SampleStatus StatusOf(const CCoordSubset* sample) {
  auto* s = dynamic_cast<const CSampleBase*>(sample);
  return s ? s->GetStatusBits() : 0;
}

// The collected-data kind as two radio buttons, hidden: the flow
// instruments record every sample, but the record keeps the member.
void AddHiddenDataKind(CQdEditor& editor, CSampleInfo& info) {
  if (info.GetDataKind() >= 2) info.SetDataKind(0);
  if (CQdRadioField* kind = editor.AddRadioField(reinterpret_cast<short&>(info.DataKindMember()),
                                                 CSampleInfoEditor::IDC_KIND_FIRST, CSampleInfoEditor::IDC_KIND_LAST)) {
    (void)kind;
    editor.ShowField(CSampleInfoEditor::IDC_KIND_FIRST, false);
    editor.ShowField(CSampleInfoEditor::IDC_KIND_LAST, false);
  }
  editor.ShowField(CSampleInfoEditor::IDC_KIND_GROUP, false);
}

}  // namespace

void CSampleSubEditor::SetFileChooserForTests(FileChooser chooser) { Chooser() = std::move(chooser); }

CSampleSubEditor::CSampleSubEditor(CQdEditor* owner, CCoordSubset* sample, CSampleInfo* info)
    : CSubEditor(owner), owner_(owner), sample_(sample), info_(info) {
  const bool breakthrough = IsBreakthrough(info ? static_cast<CCoordSubset*>(info) : sample);
  if (owner_) {
    if (CQdButtonField* b = owner_->AddButtonField(IDC_METAL_TABLE)) {
      b->GetClickedServer().AddHandler(kEventClicked, IDC_METAL_TABLE, IDC_METAL_TABLE, this,
                                       &CSampleSubEditor::OnMetalTable);
      if (breakthrough) owner_->ShowField(IDC_METAL_TABLE, false);
    }
  }
  if (CQdButtonField* b = AddButtonField(IDC_IMPORT_SAMPLE)) {
    b->GetClickedServer().AddHandler(kEventClicked, IDC_IMPORT_SAMPLE, IDC_IMPORT_SAMPLE, this,
                                     &CSampleSubEditor::OnImportSampleFile);
    if (owner_) owner_->AddStatusField(b, kImportStatusMask);
  }
  if (CQdButtonField* b = AddButtonField(IDC_LOG_ENTRY)) {
    b->GetClickedServer().AddHandler(kEventClicked, IDC_LOG_ENTRY, IDC_LOG_ENTRY, this,
                                     &CSampleSubEditor::OnAddLogEntry);
    if (breakthrough) ShowField(IDC_LOG_ENTRY, false);
  }
}

int CSampleSubEditor::OnMetalTable(zEvent*) {
  if (!owner_ || !info_) return 1;
  auto* container = dynamic_cast<CDocumentContainer*>(owner_->GetDocumentFrame());
  if (!container) return 1;
  const bool readOnly = (StatusOf(sample_) & kMetalReadOnlyMask) != 0;
  if (MetalTableEditor* page = OpenMetalTablePage(*container, owner_, *info_, readOnly)) {
    metalPage_ = page;
    metalPage_->SetClosingCallback([this] { metalPage_ = nullptr; });
  }
  return 1;
}

MetalTableEditor* OpenMetalTablePage(CDocumentContainer& container, CQdEditor* owner, CSampleInfo& info,
                                     bool readOnly) {
  const int templateId = MetalTableEditor::GetTemplateId();
  if (const int open = container.FindChildWithPage(templateId); open >= 0) {
    container.ShowChild(open, true);
    container.ActivateChild(open);
    return nullptr;
  }
  if (!GetDialogTemplateSize(templateId).created) return nullptr;
  const int index = container.AddChild(owner, nullptr);
  CContainer* child = index >= 0 ? container.GetChild(index) : nullptr;
  if (!child) return nullptr;
  auto* page = new MetalTableEditor(templateId, child, info.GetMetalTable().get(), info.GetFileSpec(), readOnly);
  child->SetTitle(page->GetTitle());
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  // The sample columns need more room than a child window starts with.
  const plat::Rect r = child->GetFrameRect();
  child->MoveFrame({r.left, r.top, r.left + kMetalPageWidth, r.top + kMetalPageHeight});
  container.ActivateChild(index);
  return page;
}

int CSampleSubEditor::OnImportSampleFile(zEvent*) {
  auto* sample = dynamic_cast<CSampleBase*>(sample_);
  if (!sample) return 1;
  CFileSpec path;
  const bool chosen = Chooser() ? Chooser()(path) : ChooseSampleFile(path);
  if (!chosen) return 1;
  if (!sample->LoadSetupFrom(path, 0)) {
    CSubsetFile* f = sample->GetSubsetFile();
    LogSystemError(f ? f->GetLastError() : 0, path.GetDisplayPath(), 2);
    return 1;
  }
  if (CContainer* c = owner_ ? owner_->GetDocumentFrame() : nullptr) c->RefreshAll();
  if (owner_) owner_->SetModified(true);
  return 1;
}

int CSampleSubEditor::OnAddLogEntry(zEvent*) {
  std::shared_ptr<CSampleLog> log = info_ ? info_->GetSampleLog() : nullptr;
  if (!log) {
    auto* sample = dynamic_cast<CSampleBase*>(sample_);
    log = sample ? sample->GetSampleLog() : nullptr;
  }
  if (log && log->EditDialog(owner_ ? owner_->GetWnd() : nullptr) && owner_) owner_->SetModified(true);
  return 1;
}

// ---- the pages

CSampleInfoEditor::CSampleInfoEditor(int templateId, CSampleInfo* info, CContainer* parent, CCoordSubset* sample)
    : SmpInfoEditorBase(parent, info, templateId) {
  if (!info || !Exists()) return;
  sub_ = new CSampleSubEditor(this, sample, info);
  AddSubEditor(sub_);
  AddHiddenDataKind(*this, *info);
  InitFields();
  CHrxHub* hub = CHrxHub::Get();
  if (hub && !GetKey().IsNull()) {
    const CHrxHub::SGetStatusRequest r = hub->GetStatusRequest(this, GetKey());
    if (r.response == HRX_ACCEPTED) ApplySampleStatus(r.status, false);
  }
}

CDefSampleInfoEditor::CDefSampleInfoEditor(int templateId, CSampleInfo* info, CContainer* parent, CSampleBase* owner)
    : SampleIDEditor(parent, owner ? &owner->GetNamingControl() : nullptr, info, templateId) {
  if (!info || !Exists()) return;
  // The page edits the record in place: typed masses and density are written at once.
  auto* mass = new CMassFieldsSubEditor(this, &info->GetMass(), [this](int id) { return HasControl(id); });
  mass->SetStoreOnChange(true);
  AddSubEditor(mass);
  sub_ = new CSampleSubEditor(this, owner, info);
  AddSubEditor(sub_);
  AddHiddenDataKind(*this, *info);
  InitFields();
  // The tab reads as the sample's information page does.
  CStr title(static_cast<unsigned>(SmpInfoEditorBase::IDS_PAGE_TITLE));
  title.RemoveAll(CStr(u"&"));
  SetTitle(title);
}

}  // namespace NFlowChem

void InstallFlowChemSampleInfoEditors() {
  // The first page of a flow-chemisorption document's settings.
  CFlowChemSample::GetSettingsPages().information = [](CFlowChemSample& sample, plat::Window* parent) {
    auto* container = dynamic_cast<CContainer*>(parent);
    auto* info = dynamic_cast<NFlowChem::CSampleInfo*>(sample.GetSampleInfo());
    if (!container || !info) return false;
    if (sample.GetTypeId() == SUBSET_FLOWCHEM_METHOD) return info->CreateMethodEditor(container, &sample);
    if (sample.IsDefaultSample()) return info->CreateDefaultSampleEditor(container, &sample);
    return info->CreateSampleEditor(container, &sample);
  };
  NFlowChem::CSampleInfo::SetEditorOpener(
      [](NFlowChem::CSampleInfo& info, int templateId, CContainer* parent, CCoordSubset* owner) {
        if (!parent || !GetDialogTemplateSize(templateId).created) return false;
        // The container owns its pages.
        if (templateId == NFlowChem::CSampleInfo::IDD_SAMPLE_EDITOR)
          new NFlowChem::CSampleInfoEditor(templateId, &info, parent, owner);
        else
          new NFlowChem::CDefSampleInfoEditor(templateId, &info, parent, dynamic_cast<CSampleBase*>(owner));
        return true;
      });
}

namespace {

// A flow-chemisorption document whose information is the family's record
// shows its sample-information page; anything else goes to the provider
// installed before.
bool ShowFlowChemPages(CDocumentContainer& container, CCoordSubset& record, int operation) {
  const EFMDataID type = record.GetTypeId();
  // A report-options document on its own: its one page.
  if (auto* options = dynamic_cast<CNexilReportOptions*>(&record)) return options->EditOptions(&container);
  if (type != SUBSET_FLOWCHEM_SAMPLE && type != SUBSET_FLOWCHEM_METHOD &&
      type != SUBSET_BREAKTHROUGH_SAMPLE)
    return false;
  auto* flow = dynamic_cast<CFlowChemSample*>(&record);
  if (!flow) return false;
  // The overview is the one-page editor; the edit view has every page.
  if (operation == 23) return flow->CreateEditorView(&container);
  // The pages made stand even when a later one of the sequence could not be.
  flow->EditSettings(&container);
  return !container.GetPages().empty();
}

}  // namespace

void InstallFlowChemEditors() {
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        if ((operation == 21 || operation == 23) && ShowFlowChemPages(container, record, operation)) return true;
        return previous ? previous(container, record, operation, extra) : false;
      });
  InstallMetalTableEditors();
  InstallFlowChemSampleInfoEditors();
  InstallFlowChemBasicEditors();
  InstallIntegrationOptionsDialog();
  InstallNexilReportOptsEditor();
  InstallBaselineEditor();
}

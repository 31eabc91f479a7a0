#include "gasads/ui/GasAdsSampleInfoEditor.h"

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/MassFieldsSubEditor.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EditField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleInfo.h"
#include "gasads/SampleTube.h"
#include "gasads/ui/SampleTubeEditor.h"
#include "platform/ui/DialogTemplate.h"

namespace {

enum : unsigned { IDS_TAKE_OVER_TITLE = 1617, IDS_TAKE_SETTINGS = 2429, IDS_PER_GRAM_IMPORT = 1918 };

CGasAdsSmpInfoEditor::FileChooser& Chooser() {
  static CGasAdsSmpInfoEditor::FileChooser c;
  return c;
}

bool ChooseSampleFile(CFileSpec& out) {
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(IDS_TAKE_OVER_TITLE);
  params.SetActionTextId(IDS_TAKE_SETTINGS);
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 0);
  selector.SetFileType(1);
  selector.SetFileType(2);
  selector.AddKinds1();
  selector.AddKinds5();
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (selector.IsCancelled() || files.empty()) return false;
  out = files.front();
  return true;
}


}  // namespace

namespace {

}  // namespace

void CGasAdsSmpInfoEditor::SetFileChooserForTests(FileChooser chooser) { Chooser() = std::move(chooser); }

CGasAdsSmpInfoEditor::CGasAdsSmpInfoEditor(int templateId, CGasAdsSmpInfo* info, CContainer* parent,
                                           CCoordSubset* owner)
    : CGasAdsSmpInfoEditor(templateId, info, parent, owner, false, false) {}

CGasAdsSmpInfoEditor::CGasAdsSmpInfoEditor(int templateId, CGasAdsSmpInfo* info, CContainer* parent,
                                           CCoordSubset* owner, bool isDefault, bool isMethod)
    : SmpInfoEditorBase(parent, info, templateId), info_(info), owner_(owner), isDefault_(isDefault) {
  if (!info_ || !Exists()) return;
  Build(isDefault, isMethod);
}

void CGasAdsSmpInfoEditor::Build(bool isDefault, bool isMethod) {
  const CSubsetOptions& o = info_->GetSubsetOptions();
  CSampleTube* tube = info_->GetSampleTube();
  if (o.IsOn(kOptionTube) && tube && HasControl(IDC_TUBE)) {
    novice_ = CreateNoviceSampleTubeEditor(tube, this, IDC_TUBE);
    if (CQdButtonField* b = AddButtonField(IDC_EDIT_TUBE))
      b->GetClickedServer().AddHandler(kEventClicked, IDC_EDIT_TUBE, IDC_EDIT_TUBE, this,
                                       &CGasAdsSmpInfoEditor::OnEditSampleTube);
  } else {
    for (int id : {IDC_TUBE_AREA, IDC_TUBE, IDC_EDIT_TUBE})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  }

  // A method's samples start as analysed samples.
  if (isMethod) info_->SetDataKind(0);
  if (info_->GetDataKind() > 1) info_->SetDataKind(0);
  if (HasControl(IDC_KIND_ANALYSED)) {
    kind_ = AddRadioField(reinterpret_cast<short&>(info_->DataKindMember()), IDC_KIND_ANALYSED, IDC_KIND_ENTERED);
    if (kind_ && !isMethod) {
      AddStatusField(kind_, kDataKindMask);
      if (isDefault)
        kind_->setNotifyChanged([this] { static_cast<CGasAdsDefSmpInfoEditor*>(this)->OnCollectedDataTypeChanged(); });
      else
        kind_->setNotifyChanged([this] { OnDataKindChanged(); });
    }
    if (kind_ && GetDocumentShell().GetAppFlag(kFlagNoDataKind)) kind_->Enable(false);
  }

  if (CQdButtonField* b = AddButtonField(IDC_SAMPLE_LOG))
    b->GetClickedServer().AddHandler(kEventClicked, IDC_SAMPLE_LOG, IDC_SAMPLE_LOG, this,
                                     &CGasAdsSmpInfoEditor::OnEditSampleLog);
  if (CQdButtonField* b = AddButtonField(IDC_LOAD_FROM_SAMPLE)) {
    b->GetClickedServer().AddHandler(kEventClicked, IDC_LOAD_FROM_SAMPLE, IDC_LOAD_FROM_SAMPLE, this,
                                     &CGasAdsSmpInfoEditor::OnLoadFromSample);
    AddStatusField(b, isDefault ? kDefaultLoadMask : kSampleLoadMask);
  }
  // A mass changed on a sample whose quantities were imported per gram: the
  // user is told once that they stay per gram.
  if (CMassFieldsSubEditor* mass = GetMassEditor(); mass && !isDefault && !isMethod)
    mass->SetPerGramImportNote([owner = owner_] { return CPerGramImportNote::ImportMassOf(owner); },
                               IDS_PER_GRAM_IMPORT);
  AttachToDialog(info_->GetUserParameterList(), *this);
  InitFields();
  if (isMethod && kind_) kind_->Enable(false);
  RefreshSampleStatus(true);
  if (novice_)
    if (plat::Window* combo = GetDlgItem(IDC_TUBE)) comboWasEnabled_ = combo->IsWindowEnabled();
  SetCurrentField(nullptr);
}

CGasAdsSmpInfoEditor::~CGasAdsSmpInfoEditor() {
  if (tubeEditor_) tubeEditor_->SetClosedCallback(nullptr);
}

int CGasAdsSmpInfoEditor::OnMerge(zEvent* event) {
  SmpInfoEditorBase::OnMerge(event);
  return 1;
}

int CGasAdsSmpInfoEditor::OnEditSampleTube(zEvent*) {
  CSampleTube* tube = info_ ? info_->GetSampleTube() : nullptr;
  auto* container = dynamic_cast<CDocumentContainer*>(GetDocumentFrame());
  if (!tube || !container) return 1;
  const int templateId = tube->GetEditorTemplateId();
  // One tube window per form: a second request shows the open one.
  if (const int open = container->FindChildWithPage(templateId); open >= 0) {
    container->ShowChild(open, true);
    return 1;
  }
  if (!GetDialogTemplateSize(templateId).created) return 1;
  const int index = container->AddChild(this, nullptr);
  CContainer* child = index >= 0 ? container->GetChild(index) : nullptr;
  if (!child) return 1;
  if (plat::Window* combo = GetDlgItem(IDC_TUBE)) combo->EnableWindow(false);
  tubeEditor_ = new CSampleTubeEditor(templateId, tube, child);
  // While the tube's window is open the main window knows it as a modeless
  // owner (it is asked before the program closes).
  if (IContainerRegistry* registry = GetContainerRegistry()) registry->AddModelessOwner(child);
  tubeEditor_->SetClosedCallback([this, child] {
    if (IContainerRegistry* registry = GetContainerRegistry()) registry->RemoveModelessOwner(child);
    OnTubeEditorClosed();
  });
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  container->ActivateChild(index);
  return 1;
}

void CGasAdsSmpInfoEditor::OnTubeEditorClosed() {
  tubeEditor_ = nullptr;
  if (!novice_ || (!isDefault_ && !comboWasEnabled_)) return;
  if (plat::Window* combo = GetDlgItem(IDC_TUBE)) combo->EnableWindow(true);
  if (CSampleTube* tube = info_ ? info_->GetSampleTube() : nullptr) novice_->SetDescriptionText(tube->GetDescription());
}

int CGasAdsSmpInfoEditor::OnEditSampleLog(zEvent*) {
  std::shared_ptr<CSampleLog> log = info_ ? info_->GetSampleLog() : nullptr;
  if (log && log->EditDialog(GetWnd())) SetModified(true);
  return 1;
}

int CGasAdsSmpInfoEditor::OnLoadFromSample(zEvent*) {
  CFileSpec path;
  const bool chosen = Chooser() ? Chooser()(path) : ChooseSampleFile(path);
  if (chosen) LoadFromSample(path);
  return 1;
}

bool CGasAdsSmpInfoEditor::LoadFromSample(const CFileSpec& path) {
  auto* sample = dynamic_cast<CGasAdsSample*>(owner_);
  if (!sample) return false;
  if (!sample->LoadDefinitionFrom(path, false)) {
    CSubsetFile* f = sample->GetSubsetFile();
    LogSystemError(f ? f->GetLastError() : 0, path.GetDisplayPath(), 2);
    return false;
  }
  if (CContainer* c = GetDocumentFrame()) c->RefreshAll();
  else UpdateFields();
  SetModified(true);
  return true;
}

// ---- default sample and method

CGasAdsDefSmpInfoEditor::CGasAdsDefSmpInfoEditor(int templateId, CGasAdsSmpInfo* info, CContainer* parent,
                                                 CCoordSubset* owner, bool isMethod)
    : CGasAdsSmpInfoEditor(templateId, info, parent, owner, true, isMethod) {}

void CGasAdsDefSmpInfoEditor::OnCollectedDataTypeChanged() {
  CGasAdsSmpInfo* info = GetInfo();
  CHrxHub* hub = CHrxHub::Get();
  if (!info || !hub) return;
  const SampleStatus next = info->GetDataKind() == 0 ? SAMPLE_STATUS_NEW : SAMPLE_STATUS_ENTERED;
  if (hub->SetStatusRequest(this, GetKey(), next) != HRX_ACCEPTED) LogMessageBoxId(IDS_DATA_KIND_REFUSED, nullptr, 2);
}

void InstallGasAdsSmpInfoEditors() {
  CGasAdsSmpInfo::SetEditorOpener([](CGasAdsSmpInfo& info, int templateId, CContainer* parent, CCoordSubset* owner,
                                     bool isMethod, bool isDefaultSample) {
    if (!parent || !GetDialogTemplateSize(templateId).created) return false;
    // The container owns its pages.
    if (isMethod || isDefaultSample)
      new CGasAdsDefSmpInfoEditor(templateId, &info, parent, owner, isMethod);
    else
      new CGasAdsSmpInfoEditor(templateId, &info, parent, owner);
    return true;
  });
}

#include "chemi/dynamic/ui/FlowChemBasicEditors.h"

#include <sstream>

#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"
#include "chemi/dynamic/ui/FlowChemExport.h"
#include "chemi/dynamic/ui/FlowChemSampleInfoEditor.h"
#include "chemi/dynamic/ui/NoviceFlowingReportsSubEditor.h"
#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleBase.h"
#include "documents/SampleNaming.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/MassFieldsSubEditor.h"
#include "documents/ui/SampleNamingFields.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdComboField.h"
#include "platform/ui/DialogTemplate.h"

namespace NFlowChem {

namespace {

// Single line, empty allowed.
constexpr uint32_t kSingleLine = 65568;

bool TemplateHas(int templateId, int id) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(id);
}

bool IsBreakthrough(const CCoordSubset& record) { return record.GetSubsetOptions().IsOn(kOptionBreakthrough); }

}  // namespace

// ---------------------------------------------------------------- conditions area

CNoviceAnalysisCondSubEditor::CNoviceAnalysisCondSubEditor(CQdEditorBase* parent, CChemLibAnalysisConditions& conditions)
    : CSubEditor(parent), conditions_(conditions) {
  if (!parent) return;
  displayName_ = conditions_.GetDisplayName();
  shown_ = ShownName();
  const SFileKindRow& kind = FindFileKindRowByKind(kAncFileKind);
  CFileSelectorInfo* directory = g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(kind.fileType) : nullptr;
  combo_ = static_cast<CFileSelectComboField*>(AddField(new CFileSelectComboField(
      IDC_CONDITIONS, directory, &shown_, kind.pattern, true, displayName_, 0, false)));
  if (combo_) {
    parent->AddStatusField(combo_, kStatusMask);
    combo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CNoviceAnalysisCondSubEditor::OnFileChosen);
  }
  if (CQdField* text = AddStaticField(IDC_TEXT, CStr())) parent->AddStatusField(text, kStatusMask);
}

CStr CNoviceAnalysisCondSubEditor::ShownName() const {
  const auto* flow = dynamic_cast<const NFlowChem::CAnalysisConditions*>(&conditions_);
  if (flow && !flow->GetLoadedFromName().IsEmpty()) return flow->GetLoadedFromName();
  return conditions_.GetDescription();
}

void CNoviceAnalysisCondSubEditor::Refresh() {
  shown_ = ShownName();
  CSubEditor::Refresh();
}

int CNoviceAnalysisCondSubEditor::OnFileChosen(zEvent*) {
  CFileSpec chosen;
  if (!combo_) return 1;
  // The combo wrote the entry's name into the text it shows: a file that
  // reads keeps it there (the program's own description stays the file's),
  // one that does not puts back what was shown.
  if (!combo_->GetSelectedFile(chosen)) return 1;
  std::stringstream before;
  conditions_.Save(before);
  CQdEditorBase* parent = GetParent();
  // A program of no step family (a new sample's) or of another one takes
  // the file's instrument model along, so its steps are read and saved.
  auto* flow = dynamic_cast<NFlowChem::CAnalysisConditions*>(&conditions_);
  int32_t error = 0;
  if (flow ? flow->LoadProgramFrom(chosen, &error) != 0 : conditions_.Load(chosen, HRX_READER) != 0) {
    shown_ = flow ? ShownName() : chosen.GetStem();
    if (parent) {
      parent->UpdateFields();
      parent->SetModified(true);
    }
    return 1;
  }
  const int32_t code = error ? error : conditions_.GetFileError();
  before.seekg(0);
  conditions_.Load(before);
  shown_ = ShownName();
  LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, chosen.GetDisplayPath(), 2);
  if (parent) parent->UpdateFields();
  return 1;
}

// ---------------------------------------------------------------- information section

CSubEditor* BuildBasicEditorFields(CSampleInfo& info, CQdEditor& editor, CCoordSubset* sample) {
  auto* section = static_cast<CSubEditor*>(editor.AddSubEditor(new CSubEditor(&editor)));
  if (!section) return nullptr;
  section->AddTextEditField(const_cast<CStr&>(info.GetUserText(1)), 51, kSingleLine, CBasicSampleEditor::IDC_TEXT1);
  section->AddTextEditField(const_cast<CStr&>(info.GetUserText(2)), 51, kSingleLine, CBasicSampleEditor::IDC_TEXT2);
  const int templateId = editor.GetTemplateId();
  LayoutStaticLabels(&info, templateId, section);
  auto* mass = new CMassFieldsSubEditor(&editor, &info.GetMass(), [templateId](int id) { return TemplateHas(templateId, id); });
  mass->SetStoreOnChange(true);
  section->AddSubEditor(mass);
  section->AddSubEditor(new CSampleSubEditor(&editor, sample, &info));
  auto* flow = dynamic_cast<CFlowChemSample*>(sample);
  if (flow && TemplateHas(templateId, 10009))
    AddNoviceFlowingReportsSubEditor(dynamic_cast<CNexilReportOptions*>(flow->GetReportOptions()), &editor, 10009);
  const bool breakthrough = IsBreakthrough(sample ? *sample : static_cast<CCoordSubset&>(info));
  auto* conditions = flow ? dynamic_cast<CChemLibAnalysisConditions*>(flow->GetAnalysisConditions()) : nullptr;
  if (!breakthrough && conditions && TemplateHas(templateId, CNoviceAnalysisCondSubEditor::IDC_CONDITIONS))
    section->AddSubEditor(new CNoviceAnalysisCondSubEditor(&editor, *conditions));
  for (int id : {static_cast<int>(CNoviceAnalysisCondSubEditor::IDC_CONDITIONS),
                 static_cast<int>(CNoviceAnalysisCondSubEditor::IDC_TEXT),
                 static_cast<int>(CNoviceAnalysisCondSubEditor::IDC_LABEL)})
    editor.ShowField(id, !breakthrough);
  return section;
}

// ---------------------------------------------------------------- sample

CBasicSampleEditor::CBasicSampleEditor(int templateId, CFlowChemSample& sample, CContainer* parent)
    : CQdEditor(templateId, parent, &sample, sample.GetFileSpec()), sample_(sample) {
  auto* info = dynamic_cast<CSampleInfo*>(sample_.GetSampleInfo());
  if (!Exists() || !info) return;
  info_ = info->AddBasicEditorFields(*this, &sample_);
  if (TemplateHas(templateId, IDC_METHOD)) {
    CFileManager* fm = CFileManager::Get();
    const CStr appName = fm ? fm->GetCachedAttribute(sample_.GetFileSpec(), FATTR_APP_NAME) : CStr();
    method_ = AddMethodCombo(info, *this, IDC_METHOD, sample_.GetTypeId(), appName);
    if (method_) method_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CBasicSampleEditor::OnMethodSelected);
  }
  InitFields();
  if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) {
    const CHrxHub::SGetStatusRequest r = hub->GetStatusRequest(this, GetKey());
    if (r.response == HRX_ACCEPTED) ApplySampleStatus(r.status, false);
  }
  UpdateFields();
  if (info_)
    for (CSubEditor* sub : GetSubEditors()) sub->Refresh();
  // The program's conditions belong to this page too: what the hub tells
  // their holders reaches it.
  if (CHrxHub* hub = CHrxHub::Get())
    if (CCoordSubset* conditions = sample_.GetAnalysisConditions())
      conditionsKey_ = hub->HubRegister(this, conditions->GetTypeId(), conditions->GetFileSpec(), HRX_HOLDER);
  SetTitle(CStr(static_cast<unsigned>(IDS_PAGE_TITLE)));
  SetCurrentField(nullptr);
}

CBasicSampleEditor::~CBasicSampleEditor() {
  if (CHrxHub* hub = CHrxHub::Get(); hub && !conditionsKey_.IsNull()) hub->HubUnregister(this, conditionsKey_);
}

int CBasicSampleEditor::OnMethodSelected(zEvent*) {
  CFileSpec method;
  if (!method_ || !GetMethodComboFile(*method_, method)) return 1;
  auto* info = dynamic_cast<CSampleInfo*>(sample_.GetSampleInfo());
  if (!sample_.ApplyMethod(method, true)) {
    // The error of the record that stopped the take-over, else the file's.
    CSubsetFile* file = sample_.GetSubsetFile();
    int32_t code = info ? info->GetFileError() : 0;
    if (!code && file) code = file->GetLastError();
    if (CFileManager* fm = CFileManager::Get(); !code && fm) code = fm->GetPendingError();
    LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, method.GetDisplayPath(), 2);
    UpdateFields();
    return 1;
  }
  if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
  else UpdateFields();
  if (info) {
    if (plat::Window* w = GetDlgItem(IDC_LABEL1)) w->SetWindowText(info->GetUserTextLabel(1).View());
    if (plat::Window* w = GetDlgItem(IDC_LABEL2)) w->SetWindowText(info->GetUserTextLabel(2).View());
  }
  SetModified(true);
  if (CContainer* frame = GetDocumentFrame()) frame->SetModified(true);
  return 1;
}

// ---------------------------------------------------------------- method

CBasicMethodEditor::CBasicMethodEditor(CFlowChemSample& method, CContainer* parent)
    : CBasicSampleEditor(IDD_METHOD, method, parent) {
  if (!Exists()) return;
  AddDirectoryFields(method.GetNamingControl(), *this);
  InitFields();
}

// ---------------------------------------------------------------- default sample

CBasicDefaultEditor::CBasicDefaultEditor(CFlowChemSample& sample, CContainer* parent)
    : CQdEditor(CBasicSampleEditor::IDD_DEFAULT, parent, &sample, sample.GetFileSpec()) {
  auto* info = dynamic_cast<CSampleInfo*>(sample.GetSampleInfo());
  if (!Exists() || !info) return;
  NewSampleIDControl& naming = sample.GetNamingControl();
  AddSequenceField(naming, *this, IDC_NAMING_SEQUENCE);
  AddFileNameTemplateField(naming, *this, IDC_NAMING_TEMPLATE);
  info_ = info->AddBasicEditorFields(*this, &sample);
  InitFields();
  UpdateFields();
  for (CSubEditor* sub : GetSubEditors()) sub->Refresh();
  SetTitle(CStr(static_cast<unsigned>(CBasicSampleEditor::IDS_PAGE_TITLE)));
  SetCurrentField(nullptr);
}

}  // namespace NFlowChem

bool CreateFlowChemBasicEditor(CFlowChemSample& sample, CContainer* parent) {
  using NFlowChem::CBasicSampleEditor;
  if (!parent) return false;
  // The breakthrough default sample is edited on its settings pages only.
  if (dynamic_cast<CSelectiveAdsDefaultSample*>(&sample)) return true;
  if (sample.GetTypeId() == FLOWCHEM_SUBSET_METHOD) {
    if (!GetDialogTemplateSize(CBasicSampleEditor::IDD_METHOD).created) return false;
    return (new NFlowChem::CBasicMethodEditor(sample, parent))->Exists();
  }
  if (sample.IsDefaultSample()) {
    if (!GetDialogTemplateSize(CBasicSampleEditor::IDD_DEFAULT).created) return false;
    return (new NFlowChem::CBasicDefaultEditor(sample, parent))->Exists();
  }
  if (!GetDialogTemplateSize(CBasicSampleEditor::IDD_SAMPLE).created) return false;
  return (new CBasicSampleEditor(CBasicSampleEditor::IDD_SAMPLE, sample, parent))->Exists();
}

void InstallFlowChemBasicEditors() {
  NFlowChem::CSampleInfo::SetBasicFieldsBuilder(&NFlowChem::BuildBasicEditorFields);
  CFlowChemSample::SetEditorViewFactory(&CreateFlowChemBasicEditor);
  CFlowChemSample::SetOptionsSectionsBuilder(&NFlowChem::AddOptionsSections);
}

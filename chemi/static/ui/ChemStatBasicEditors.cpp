#include "chemi/static/ui/ChemStatBasicEditors.h"

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/ui/ChemStatConditionsEditor.h"
#include "chemi/static/ui/ChemStatSampleInfoEditor.h"
#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SampleNaming.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/MassFieldsSubEditor.h"
#include "documents/ui/SampleNamingFields.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/RadioField.h"
#include "gasads/DegasCond.h"
#include "gasads/ui/DegasCondEditor.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/framework/ui/ReportOptionsEditorBase.h"

// ---------------------------------------------------------------- report panel

CChemStatNoviceReportsSubEditor::CChemStatNoviceReportsSubEditor(CQdEditorBase* parent, CChemStatReportOptions& options)
    : CSubEditor(parent), options_(options) {
  displayName_ = options_.GetDisplayName();
  CFileSelectorInfo* directory = g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(kRpoFileKind) : nullptr;
  auto* combo = new CFileSelectComboField(IDC_REPORT_OPTIONS, directory, &const_cast<CStr&>(options_.GetDescription()),
                                          FindFileKindRow(kRpoFileKind).pattern, true, displayName_, 0, false);
  combo_ = static_cast<CFileSelectComboField*>(AddField(combo));
  if (combo_)
    combo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CChemStatNoviceReportsSubEditor::OnFileChosen);
}

int CChemStatNoviceReportsSubEditor::OnFileChosen(zEvent*) {
  CFileSpec chosen;
  if (!combo_) return 0;
  // The combo wrote the entry's name into the title: the file's own title
  // replaces it, a file that does not load puts the old one back.
  const CStr title = options_.GetDescription();
  if (!combo_->GetSelectedFile(chosen)) return 0;
  options_.SetDescription(title);
  const bool loaded =
      CROBaseEditor::LoadKeepingOnFailure(options_, [&] { return options_.Load(chosen, HRX_READER) != 0; });
  CQdEditorBase* parent = GetParent();
  if (loaded) {
    if (parent) {
      parent->UpdateFields();
      parent->SetModified(true);
    }
    return 0;
  }
  CFileManager* fm = CFileManager::Get();
  const int32_t code = fm && fm->GetPendingError() ? fm->GetPendingError() : options_.GetFileError();
  LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, chosen.GetDisplayPath(), 2);
  if (parent) parent->UpdateFields();
  return 0;
}

// ---------------------------------------------------------------- overview

CChemStatBasicSampleEditor::CChemStatBasicSampleEditor(int templateId, CContainer* parent, CChemStatSample& sample)
    : SmpInfoEditorBase(parent, sample.GetChemStatSampleInfo(), templateId), sample_(sample) {
  if (!Exists() || !sample_.GetChemStatSampleInfo()) return;
  // Where a method's samples go, or the default sample's numbering.
  NewSampleIDControl& naming = sample_.GetNamingControl();
  if (templateId == IDD_METHOD) {
    AddDirectoryFields(naming, *this);
  } else if (templateId == IDD_DEFAULT) {
    if (HasControl(IDC_NAMING_SEQUENCE)) AddSequenceField(naming, *this, IDC_NAMING_SEQUENCE);
    if (HasControl(IDC_NAMING_TEMPLATE)) AddFileNameTemplateField(naming, *this, IDC_NAMING_TEMPLATE);
  }
  AddSamplePanel();
  InitFields();
  UpdateFields();
  for (CSubEditor* sub : GetSubEditors()) sub->Refresh();
  if (!degasSub_)
    for (int id : {static_cast<int>(IDC_DEGAS), static_cast<int>(IDC_DEGAS_TEXT), static_cast<int>(IDC_DEGAS_LABEL)})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  SetTitle(CStr(static_cast<unsigned>(IDS_PAGE_TITLE)));
  RefreshSampleStatus(true);
  SetCurrentField(nullptr);
}

void CChemStatBasicSampleEditor::AddSamplePanel() {
  sampleSub_ = new CChemStatSampleSubEditor(this, &sample_);
  AddSubEditor(sampleSub_);
  // The degas conditions only where the model degasses and the user shows them.
  CDegasCond* degas = sample_.GetDegasConditions();
  const bool showDegas = degas && sample_.GetSubsetOptions().IsOn(CChemStatSample::kOptDegas) && g_pFileSubsystem &&
                         g_pFileSubsystem->ShowDegasConditions();
  if (showDegas && HasControl(IDC_DEGAS)) degasSub_ = CreateNoviceDegasCondEditor(degas, this, IDC_DEGAS, IDC_DEGAS_TEXT);
  if (CChemStatReportOptions* options = sample_.GetReportOptions();
      options && HasControl(CChemStatNoviceReportsSubEditor::IDC_REPORT_OPTIONS))
    reportsSub_ = static_cast<CChemStatNoviceReportsSubEditor*>(
        AddSubEditor(new CChemStatNoviceReportsSubEditor(this, *options)));
  if (CAnalysisConditions* conditions = sample_.GetAnalysisConditions();
      conditions && HasControl(CNoviceAnalysisCondSubEditor::IDC_CONDITIONS))
    conditionsSub_ = AddSubEditor(new CNoviceAnalysisCondSubEditor(this, *conditions));
}

// ---------------------------------------------------------------- information pages

CChemStatDefaultSmpInfoEditor::CChemStatDefaultSmpInfoEditor(int templateId, CContainer* parent, CChemStatSample& sample)
    : SampleIDEditor(parent, &sample.GetNamingControl(), sample.GetChemStatSampleInfo(), templateId),
      sample_(sample),
      method_(templateId == IDD_METHOD) {
  CChemStatSampleInfo* info = sample_.GetChemStatSampleInfo();
  if (!info || !Exists()) return;
  auto* mass = new CMassFieldsSubEditor(this, &info->GetMass(), [this](int id) { return HasControl(id); });
  // On a page the record is what the container saves.
  mass->SetStoreOnChange(true);
  AddSubEditor(mass);
  sub_ = new CChemStatSampleSubEditor(this, &sample_);
  AddSubEditor(sub_);
  // A method makes samples to be analysed.
  if (method_ || info->GetDataKind() > 1) info->SetDataKind(0);
  kindShown_ = static_cast<uint16_t>(info->GetDataKind());
  kind_ = AddRadioField(reinterpret_cast<short&>(info->DataKindMember()), IDC_KIND_ANALYSED, IDC_KIND_ENTERED);
  if (kind_ && !method_) kind_->setNotifyChanged([this] { OnKindClicked(); });
  InitFields();
  mass->Refresh();
  if (method_) {
    EnableField(IDC_KIND_ANALYSED, false);
    EnableField(IDC_KIND_ENTERED, false);
  }
  CStr title(static_cast<unsigned>(SmpInfoEditorBase::IDS_PAGE_TITLE));
  title.RemoveAll(CStr(u"&"));
  SetTitle(title);
  RefreshSampleStatus(true);
  SetCurrentField(nullptr);
}

void CChemStatDefaultSmpInfoEditor::OnKindClicked() {
  CChemStatSampleInfo* info = sample_.GetChemStatSampleInfo();
  if (!info || method_) return;
  const uint16_t now = static_cast<uint16_t>(info->GetDataKind());
  if (now == kindShown_) return;
  CHrxHub* hub = CHrxHub::Get();
  const SampleStatus before = sample_.GetStatus();
  const SampleStatus next = now != 0 ? SAMPLE_STATUS_ENTERED : SAMPLE_STATUS_NEW;
  if (hub && hub->SetStatusRequest(this, GetKey(), next) == HRX_ACCEPTED) {
    kindShown_ = now;
    sample_.SetStatus(next);
    SetModified(true);
    if (CContainer* c = GetDocumentFrame()) c->SetModified(true);
  } else {
    // A holder asked before the one that refused may have switched already.
    if (sample_.GetStatus() != before) sample_.SetStatus(before);
    LogMessageBoxId(IDS_KIND_REFUSED, nullptr, 2);
    info->SetDataKind(kindShown_);
  }
  if (!kind_) return;
  kind_->Load();
  kind_->SetFocus();
}

// ---------------------------------------------------------------- page choice

bool CreateChemStatBasicEditor(CChemStatSample& sample, CContainer* parent) {
  if (!parent || !sample.GetChemStatSampleInfo()) return false;
  int templateId = CChemStatBasicSampleEditor::IDD_SAMPLE;
  if (sample.GetTypeId() == CChemStatMethod::kTypeId) templateId = CChemStatBasicSampleEditor::IDD_METHOD;
  else if (sample.IsDefaultSample()) templateId = CChemStatBasicSampleEditor::IDD_DEFAULT;
  if (!GetDialogTemplateSize(templateId).created) return false;
  CChemStatBasicSampleEditor* page = nullptr;
  if (templateId == CChemStatBasicSampleEditor::IDD_METHOD) page = new CChemStatBasicMethodEditor(parent, sample);
  else if (templateId == CChemStatBasicSampleEditor::IDD_DEFAULT) page = new CChemStatBasicDefaultEditor(parent, sample);
  else page = new CChemStatBasicSampleEditor(templateId, parent, sample);
  return page->Exists();
}

bool EditSampleInformation(CContainer* parent, CChemStatSample& sample) {
  if (!parent || !sample.GetChemStatSampleInfo()) return false;
  if (!GetDialogTemplateSize(CChemStatSampleInfoEditor::IDD_TEMPLATE).created) return false;
  return (new CChemStatSampleInfoEditor(parent, sample))->Exists();
}

namespace {

bool EditNamingInformation(CContainer* parent, CChemStatSample& sample, NewSampleIDControl& naming, int templateId) {
  if (!parent || !sample.GetChemStatSampleInfo() || &naming != &sample.GetNamingControl()) return false;
  if (!GetDialogTemplateSize(templateId).created) return false;
  return (new CChemStatDefaultSmpInfoEditor(templateId, parent, sample))->Exists();
}

}  // namespace

bool EditDefaultSampleInformation(CContainer* parent, CChemStatSample& sample, NewSampleIDControl& naming) {
  return EditNamingInformation(parent, sample, naming, CChemStatDefaultSmpInfoEditor::IDD_DEFAULT);
}

bool EditMethodInformation(CContainer* parent, CChemStatSample& sample, NewSampleIDControl& naming) {
  return EditNamingInformation(parent, sample, naming, CChemStatDefaultSmpInfoEditor::IDD_METHOD);
}

bool CreateChemStatInformationPage(CChemStatSample& sample, CContainer* parent) {
  if (sample.GetTypeId() == CChemStatMethod::kTypeId)
    return EditMethodInformation(parent, sample, sample.GetNamingControl());
  if (sample.IsDefaultSample()) return EditDefaultSampleInformation(parent, sample, sample.GetNamingControl());
  return EditSampleInformation(parent, sample);
}

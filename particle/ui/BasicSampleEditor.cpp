#include "particle/ui/BasicSampleEditor.h"

#include "documents/FileSubsystem.h"
#include "documents/SubsetTypeIds.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "documents/ui/SampleNamingFields.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdListField.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleReportDesc.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/VedezeSample.h"
#include "particle/ui/AnlCondEditors.h"
#include "particle/ui/ReportOptionEditors.h"
#include "particle/ui/RptListSubEditor.h"
#include "platform/ui/DialogTemplate.h"

namespace NPartlib {

CBasicSampleEditor::CBasicSampleEditor(int templateId, CContainer* parent, CVedezeSample& sample)
    : CPartSampleInfoEditor(parent, sample.GetParticleSampleInfo(), templateId, &sample) {
  if (!Exists()) return;
  if (HasControl(IDC_LOG))
    if (CQdButtonField* log = AddButtonField(IDC_LOG))
      log->setNotifyClicked([this] { OnEditSampleLog(nullptr); });
  if (CVedezeAnalysisCond* cond = sample.GetAnalysisCond())
    AddSubEditor(new CVedezeAnlCondNoviceSubEditor(this, *cond, sample.GetVedezeCollectedData()));
  if (CVedezeReportDesc* desc = sample.GetReportDesc()) {
    desc->CreateNoviceSubEditor(this);
    reports_ = static_cast<CReportCheckListBoxField*>(
        AddField(new CReportCheckListBoxField(IDC_REPORT_LIST, desc->GetReportList().Reports())));
    if (reports_) reports_->SetOnReportChecked([this] { SetModified(true); });
  }
}

void CBasicSampleEditor::Finish() {
  if (!Exists()) return;
  InitFields();
  UpdateFields();
  RefreshSampleStatus(true);
  SetTitle(CStr(static_cast<unsigned>(IDS_BASIC_PAGE)));
}

void CBasicSampleEditor::UpdateFields() {
  CPartSampleInfoEditor::UpdateFields();
  for (CSubEditor* sub : GetSubEditors())
    if (sub) sub->Refresh();
  if (reports_) reports_->Load();
}

int CBasicSampleEditor::OnLoadSetup(zEvent*) {
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(IDS_TAKE_OVER_TITLE);
  params.SetActionTextId(IDS_TAKE_SETTINGS);
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 15);
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (!selector.IsCancelled() && !files.empty()) LoadSetupFromFile(files.front());
  return 1;
}

CBasicMethodEditor::CBasicMethodEditor(CContainer* parent, CVedezeSample& method)
    : CBasicSampleEditor(IDD_BASIC_METHOD, parent, method) {
  // Where the method's samples go and how they are numbered.
  if (Exists()) AddDirectoryFields(method.GetNamingControl(), *this);
  Finish();
}

CBasicDefaultMethodEditor::CBasicDefaultMethodEditor(CContainer* parent, CVedezeSample& sample)
    : CBasicSampleEditor(IDD_BASIC_DEFAULT, parent, sample) {
  if (Exists()) {
    NewSampleIDControl& naming = sample.GetNamingControl();
    if (HasControl(IDC_NAMING_SEQUENCE)) AddSequenceField(naming, *this, IDC_NAMING_SEQUENCE);
    if (HasControl(IDC_NAMING_TEMPLATE)) AddFileNameTemplateField(naming, *this, IDC_NAMING_TEMPLATE);
  }
  Finish();
}

namespace {

class CBasicSamplePage : public CBasicSampleEditor {
 public:
  CBasicSamplePage(CContainer* parent, CVedezeSample& sample) : CBasicSampleEditor(IDD_BASIC_SAMPLE, parent, sample) {
    Finish();
  }
};

}  // namespace

bool CreateBasicEditor(CVedezeSample& sample, CContainer* parent) {
  if (!parent || !sample.GetParticleSampleInfo()) return false;
  CQdEditor* page = nullptr;
  if (sample.GetTypeId() == SUBSET_PSIZE_METHOD) {
    if (!GetDialogTemplateSize(CBasicSampleEditor::IDD_BASIC_METHOD).created) return false;
    page = new CBasicMethodEditor(parent, sample);
  } else if (sample.IsDefaultSample()) {
    if (!GetDialogTemplateSize(CBasicSampleEditor::IDD_BASIC_DEFAULT).created) return false;
    page = new CBasicDefaultMethodEditor(parent, sample);
  } else {
    if (!GetDialogTemplateSize(CBasicSampleEditor::IDD_BASIC_SAMPLE).created) return false;
    page = new CBasicSamplePage(parent, sample);
  }
  if (!parent->GetPages().empty()) parent->ShowPage(0);
  return page->Exists();
}

}  // namespace NPartlib

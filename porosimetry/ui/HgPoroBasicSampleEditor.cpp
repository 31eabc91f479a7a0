#include "porosimetry/ui/HgPoroBasicSampleEditor.h"

#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "documents/ui/SampleNamingFields.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/ui/HgPoroEditors.h"
#include "porosimetry/ui/MaterialEditor.h"
#include "porosimetry/ui/NoviceAnlCondSubEditor.h"
#include "porosimetry/ui/NovicePenPropSubEditor.h"

namespace {

CHgPoroBasicSampleEditor::FileChooser& TakeOverChooser() {
  static CHgPoroBasicSampleEditor::FileChooser c;
  return c;
}

// The program's file selector over the sample folder, one existing sample.
bool ChooseWholeSample(CFileSpec& out) {
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(CHgPoroBasicSampleEditor::IDS_TAKE_OVER_TITLE);
  params.SetActionTextId(CHgPoroBasicSampleEditor::IDS_TAKE_OVER);
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 0);
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (selector.IsCancelled() || files.empty()) return false;
  out = files.front();
  return true;
}

}  // namespace

void CHgPoroBasicSampleEditor::SetFileChooserForTests(FileChooser chooser) { TakeOverChooser() = std::move(chooser); }

CHgPoroBasicSampleEditor::CHgPoroBasicSampleEditor(int templateId, CContainer* parent, CJaxtilSample* sample)
    : SmpInfoEditorBase(parent, sample ? sample->GetJaxtilSampleInfo() : nullptr, templateId), sample_(sample) {
  CJaxtilSampleInfo* info = sample_ ? sample_->GetJaxtilSampleInfo() : nullptr;
  if (!info || !Exists()) return;
  using namespace NHgPoroUi;
  if (info->MaterialProp && HasControl(IDC_MATERIAL))
    info->MaterialProp->AddNoviceSubEditor(this, IDC_MATERIAL);
  if (info->PenetrometerProp && HasControl(IDC_PENETROMETER))
    CreateNovicePenPropSubEditor(*info->PenetrometerProp, *this, IDC_PENETROMETER);
  AddSubEditor(new NHgPoroUi::CHgSampleMassSubEditor(*this, *info));
  // The assembly mass is weighed after filling: typed here under the same
  // statuses as on the sample-information page, so the two never disagree.
  if (auto* f = AddNumericEditField(IDC_ASSEMBLY_MASS, info->AssemblyMass, IDC_ASSEMBLY_LABEL, IDC_ASSEMBLY_UNIT))
    AddStatusField(f, NHgPoroUi::kAssemblyMassMask);
  if (sample_->GetAnalysisCond() && HasControl(CNoviceAnlCondSubEditor::IDC_CONDITIONS))
    sample_->GetAnalysisCond()->AddNoviceSubEditor(this);
  if (sample_->GetReportOptions() && HasControl(CNoviceReportOptionsSubEditor::IDC_REPORT_OPTIONS))
    AddSubEditor(new CNoviceReportOptionsSubEditor(this, sample_->GetReportOptions()));
  if (HasControl(IDC_TAKE_SAMPLE))
    if (CQdButtonField* take = AddButtonField(IDC_TAKE_SAMPLE)) {
      take->GetClickedServer().AddHandler(kEventClicked, IDC_TAKE_SAMPLE, IDC_TAKE_SAMPLE, this,
                                          &CHgPoroBasicSampleEditor::OnTakeSample);
      AddStatusField(take, kTakeOverMask);
    }
  if (HasControl(IDC_SAMPLE_LOG))
    if (CQdButtonField* log = AddButtonField(IDC_SAMPLE_LOG))
      log->GetClickedServer().AddHandler(kEventClicked, IDC_SAMPLE_LOG, IDC_SAMPLE_LOG, this,
                                         &CHgPoroBasicSampleEditor::OnSampleLog);
}

void CHgPoroBasicSampleEditor::Finish() {
  if (!sample_ || !Exists()) return;
  InitFields();
  UpdateFields();
  for (CSubEditor* sub : GetSubEditors()) sub->Refresh();
  CStr title(static_cast<unsigned>(IDS_PAGE_TITLE));
  SetTitle(title);
  RefreshSampleStatus(false);
}

int CHgPoroBasicSampleEditor::OnTakeSample(zEvent*) {
  CFileSpec path;
  const bool chosen = TakeOverChooser() ? TakeOverChooser()(path) : ChooseWholeSample(path);
  if (chosen) TakeSampleFrom(path);
  return 1;
}

bool CHgPoroBasicSampleEditor::TakeSampleFrom(const CFileSpec& file) {
  if (!sample_) return false;
  return NHgPoroUi::LoadRecordFrom(*this, *sample_, file);
}

int CHgPoroBasicSampleEditor::OnSampleLog(zEvent*) {
  std::shared_ptr<CSampleLog> log = sample_ ? sample_->GetSampleLog() : nullptr;
  if (log && log->EditDialog(GetWnd())) SetModified(true);
  return 0;
}

CHgPoroBasicMethodEditor::CHgPoroBasicMethodEditor(CContainer* parent, CJaxtilSample* method)
    : CHgPoroBasicSampleEditor(IDD_METHOD, parent, method) {
  // Where the method's samples go and how they are numbered.
  if (method && Exists()) AddDirectoryFields(method->GetNamingControl(), *this);
  Finish();
}

CHgPoroBasicDefaultMethodEditor::CHgPoroBasicDefaultMethodEditor(CContainer* parent, CJaxtilSample* defaultSample)
    : CHgPoroBasicSampleEditor(IDD_DEFAULT_SAMPLE, parent, defaultSample) {
  if (defaultSample && Exists()) {
    NewSampleIDControl& naming = defaultSample->GetNamingControl();
    if (HasControl(IDC_NAMING_SEQUENCE)) AddSequenceField(naming, *this, IDC_NAMING_SEQUENCE);
    if (HasControl(IDC_NAMING_TEMPLATE)) AddFileNameTemplateField(naming, *this, IDC_NAMING_TEMPLATE);
  }
  Finish();
}

namespace {

class CBasicSamplePage : public CHgPoroBasicSampleEditor {
 public:
  CBasicSamplePage(CContainer* parent, CJaxtilSample* sample) : CHgPoroBasicSampleEditor(IDD_SAMPLE, parent, sample) {
    Finish();
  }
};

}  // namespace

bool CreateHgPoroBasicEditor(CJaxtilSample& sample, CContainer* parent) {
  if (!parent) return false;
  CQdEditor* page = nullptr;
  if (sample.GetTypeId() == SUBSET_HGPORO_METHOD) {
    if (!GetDialogTemplateSize(CHgPoroBasicSampleEditor::IDD_METHOD).created) return false;
    page = new CHgPoroBasicMethodEditor(parent, &sample);
  } else if (sample.IsDefaultSample()) {
    if (!GetDialogTemplateSize(CHgPoroBasicSampleEditor::IDD_DEFAULT_SAMPLE).created) return false;
    page = new CHgPoroBasicDefaultMethodEditor(parent, &sample);
  } else {
    if (!GetDialogTemplateSize(CHgPoroBasicSampleEditor::IDD_SAMPLE).created) return false;
    page = new CBasicSamplePage(parent, &sample);
  }
  return page->Exists();
}

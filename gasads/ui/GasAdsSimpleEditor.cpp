#include "gasads/ui/GasAdsSimpleEditor.h"

#include "documents/ui/SampleNamingFields.h"

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "documents/ui/MassFieldsSubEditor.h"
#include "documents/ui/SampleIDEditor.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/SubEditor.h"
#include "gasads/DegasCond.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsDefaultSample.h"
#include "gasads/GasAdsMethod.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleInfo.h"
#include "gasads/ui/CondSubPages.h"
#include "gasads/ui/GasAdsAnalysisCondEditor.h"
#include "platform/ui/DialogTemplate.h"
#include "services/AccountInfo.h"

namespace {

constexpr uint32_t kSingleLine = 65568;  // empty allowed, single line

bool TemplateHas(int templateId, int id) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(id);
}

CGasAdsSimpleSampleEditor::FileChooser& Chooser() {
  static CGasAdsSimpleSampleEditor::FileChooser c;
  return c;
}

// The program's own file selector over the sample folder, one existing file.
bool ChooseSampleFile(CFileSpec& out) {
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(CGasAdsSimpleSampleEditor::IDS_TAKE_OVER_TITLE);
  params.SetActionTextId(CGasAdsSimpleSampleEditor::IDS_TAKE_SETTINGS);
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

SGasAdsSimpleEditorParts& GasAdsSimpleEditorParts() {
  static SGasAdsSimpleEditorParts parts;
  return parts;
}

void CGasAdsSimpleSampleEditor::SetFileChooserForTests(FileChooser chooser) { Chooser() = std::move(chooser); }

CGasAdsSimpleSampleEditor::CGasAdsSimpleSampleEditor(int templateId, CGasAdsSample* sample, CContainer* parent)
    : SmpInfoEditorBase(parent, sample ? sample->GetSampleInfo() : nullptr, templateId), sample_(sample) {
  if (!sample_) return;
  const SGasAdsSimpleEditorParts& parts = GasAdsSimpleEditorParts();
  MakePart(parts.tube, IDC_TUBE, IDC_TUBE_AREA, sample_->GetSubsetOptions().IsOn(CGasAdsSample::kOptionTube));
  MakePart(parts.degas, IDC_DEGAS, IDC_DEGAS_AREA, g_pFileSubsystem && g_pFileSubsystem->ShowDegasConditions());
  MakePart(parts.analysis, IDC_ANALYSIS, 0, true);
  if (TemplateHas(templateId, IDC_ADSORPTIVE) && sample_->GetAdsorptive())
    adsorptive_ = AddNoviceAdsDataSubEditor(*sample_->GetAdsorptive(), *this, IDC_ADSORPTIVE);
  // One rule for the gas on every page of the sample: the record's own. The
  // gas of measured points is locked, as on the analysis conditions, while
  // the status holds data; one the points do not state (entered per gram,
  // combined) stays open, and a choice keeps the stated amounts there too.
  if (auto* gas = dynamic_cast<CNoviceAdsDataSubEditor*>(adsorptive_); gas && gas->GetCombo()) {
    AddStatusField(gas->GetCombo(), sample_->GetAdsorptive()->GetStatusMask());
    auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(sample_->GetAnalysisConditions());
    if (conditions && conditions->AnalysisAdsorptive) {
      gasBefore_ = std::make_unique<CAnalysisCondAdsorptiveData>(static_cast<CCoordSubset*>(nullptr));
      gasBefore_->CopyDataFrom(*conditions->AnalysisAdsorptive);
      gas->SetChosenHandler([this, conditions] { FollowChosenGas(*this, *conditions, *gasBefore_); });
    }
  }
  reports_ = MakePart(parts.reports, IDC_REPORTS, IDC_REPORTS_AREA, true);

  if (CQdButtonField* log = AddButtonField(IDC_EDIT_SAMPLE_LOG))
    log->GetClickedServer().AddHandler(kEventClicked, IDC_EDIT_SAMPLE_LOG, IDC_EDIT_SAMPLE_LOG, this,
                                       &CGasAdsSimpleSampleEditor::OnEditSampleLog);
  // A mass changed on a sample whose quantities were imported per gram: the
  // user is told once that they stay per gram.
  if (CMassFieldsSubEditor* mass = GetMassEditor())
    mass->SetPerGramImportNote([s = sample_] { return CPerGramImportNote::ImportMassOf(s); }, IDS_PER_GRAM_IMPORT);
  load_ = AddButtonField(IDC_LOAD_FROM_SAMPLE);
  if (load_) {
    load_->GetClickedServer().AddHandler(kEventClicked, IDC_LOAD_FROM_SAMPLE, IDC_LOAD_FROM_SAMPLE, this,
                                         &CGasAdsSimpleSampleEditor::OnLoadFromSample);
    AddStatusField(load_, kLoadStatusMask);
  }
  SetTitle(CStr(IDS_TITLE));
}

CSubEditor* CGasAdsSimpleSampleEditor::MakePart(const SGasAdsSimpleEditorParts::Maker& maker, int controlId,
                                                int areaId, bool wanted) {
  CSubEditor* part = wanted && maker && HasControl(controlId) ? maker(*this, *sample_, controlId) : nullptr;
  if (!part) {
    // No editor for this record (yet): its area goes.
    for (int id : {controlId, areaId})
      if (plat::Window* w = id ? GetDlgItem(id) : nullptr) w->ShowWindow(false);
  }
  return part;
}

void CGasAdsSimpleSampleEditor::Finish() {
  InitFields();
  UpdateFields();
  // An analyst who may edit reports has the full report editor beside the
  // form; the selection here would be a second one.
  if (CanAnalystEditReports())
    for (int id : {IDC_REPORTS, IDC_REPORTS_AREA})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  status_ = sample_ ? sample_->GetStatus() : 0;
  ApplySampleStatus(status_, true);
}

void CGasAdsSimpleSampleEditor::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  if (!GetKey().IsNull() && key == GetKey()) status_ = status;
  CQdEditor::OnEditDisableNotify(key, status);
}

int CGasAdsSimpleSampleEditor::OnLoadFromSample(zEvent*) {
  CFileSpec path;
  const bool chosen = Chooser() ? Chooser()(path) : ChooseSampleFile(path);
  if (chosen) LoadFromSample(path);
  return 1;
}

bool CGasAdsSimpleSampleEditor::LoadFromSample(const CFileSpec& path) {
  if (!sample_) return false;
  if (!sample_->LoadDefinitionFrom(path, false)) {
    CSubsetFile* f = sample_->GetSubsetFile();
    LogSystemError(f ? f->GetLastError() : 0, path.GetDisplayPath(), 2);
    return false;
  }
  if (CContainer* c = GetDocumentFrame()) c->RefreshAll();
  else UpdateFields();
  SetModified(true);
  return true;
}

int CGasAdsSimpleSampleEditor::OnEditSampleLog(zEvent*) {
  std::shared_ptr<CSampleLog> log = sample_ ? sample_->GetSampleLog() : nullptr;
  if (log && log->EditDialog(GetWnd())) SetModified(true);
  return 0;
}

CGasAdsSimpleMethodEditor::CGasAdsSimpleMethodEditor(CGasAdsSample* method, CContainer* parent)
    : CGasAdsSimpleSampleEditor(IDD_METHOD, method, parent) {
  // Where the method's samples go and how they are numbered.
  if (method && Exists()) AddDirectoryFields(method->GetNamingControl(), *this);
  Finish();
}

CGasAdsSimpleDefSampleEditor::CGasAdsSimpleDefSampleEditor(CGasAdsSample* defaultSample, CContainer* parent)
    : CGasAdsSimpleSampleEditor(IDD_DEFAULT_SAMPLE, defaultSample, parent) {
  if (defaultSample) {
    // The next sample id as the other families' default samples take it: a
    // typed id sets the pattern and the number the next sample gets, and a
    // template without "$" is refused.
    NewSampleIDControl& naming = defaultSample->GetNamingControl();
    if (HasControl(IDC_SEQUENCE)) AddSequenceField(naming, *this, IDC_SEQUENCE);
    if (HasControl(IDC_FILE_NAME_TEMPLATE)) AddFileNameTemplateField(naming, *this, IDC_FILE_NAME_TEMPLATE);
  }
  Finish();
}

namespace {

class CSampleForm : public CGasAdsSimpleSampleEditor {
 public:
  CSampleForm(CGasAdsSample* sample, CContainer* parent) : CGasAdsSimpleSampleEditor(IDD_SAMPLE, sample, parent) {
    Finish();
  }
};

bool MakeSimplePage(CGasAdsSample& sample, CContainer* parent) {
  CQdEditor* page = nullptr;
  if (dynamic_cast<CGasAdsMethod*>(&sample)) {
    if (!parent) return false;
    page = new CGasAdsSimpleMethodEditor(&sample, parent);
  } else if (dynamic_cast<CGasAdsDefaultSample*>(&sample)) {
    page = new CGasAdsSimpleDefSampleEditor(&sample, parent);
  } else {
    page = new CSampleForm(&sample, parent);
  }
  if (!page->Exists()) return false;
  // An analyst who may edit reports edits them in the full report editor beside the form.
  if (CanAnalystEditReports())
    if (auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions())) options->CreateFullEditor(parent);
  return true;
}

bool MakeFullPage(CGasAdsSample& sample, CContainer* parent) {
  CSampleInformationBase* info = sample.GetSampleInfo();
  if (!info) return false;
  // The family's own information form (user parameters, tube) once it is
  // installed; the common form otherwise.
  auto* family = dynamic_cast<CGasAdsSmpInfo*>(info);
  const bool isMethod = dynamic_cast<CGasAdsMethod*>(&sample) != nullptr;
  const bool own = family && (isMethod                    ? family->CreateMethodEditor(parent, &sample)
                              : sample.IsDefaultSample() ? family->CreateDefaultSampleEditor(parent, &sample)
                                                         : family->CreateEditor(parent, &sample));
  if (own && (parent->GetPages().empty() || !parent->GetPages().back()->Exists())) return false;
  if (!own && !(new SmpInfoEditorBase(parent, info))->Exists()) return false;
  if (sample.IsDefaultSample() || dynamic_cast<CGasAdsMethod*>(&sample)) {
    auto* naming = new SampleIDEditor(parent, &sample.GetNamingControl(), info);
    if (!naming->Exists()) return false;
  }
  // The records the user sets up before an analysis, each on its page: the
  // degas conditions (when the program shows them), the analysis conditions
  // and the report options.
  bool ok = true;
  if (g_pFileSubsystem && g_pFileSubsystem->ShowDegasConditions())
    if (auto* degas = dynamic_cast<CDegasCond*>(sample.GetDegasConditions())) ok = degas->CreateEditorPage(parent) && ok;
  if (auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions()))
    ok = CreateAnalysisCondEditorPage(*conditions, parent) && ok;
  if (auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions()))
    ok = options->CreateFullEditor(parent) && ok;
  return ok;
}

}  // namespace

void InstallGasAdsEditorPages() {
  CGasAdsSample::SetEditorPageFactories(&MakeSimplePage, &MakeFullPage);
  NCondPages::InstallGasPropertyPages();
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        auto* sample = dynamic_cast<CGasAdsSample*>(&record);
        if (!sample) return previous ? previous(container, record, operation, extra) : false;
        if (operation == 23) return sample->CreateSimpleEditor(&container);
        if (operation == 21) return sample->CreateFullEditor(&container);
        if (operation == 26) return sample->OpenInteractiveEditor(&container, extra);
        return false;
      });
}

#include "pycnometry/ui/PycBasicSampleEditor.h"

#include "core/DataContainer.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "documents/ui/SampleNamingFields.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/StaticField.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/ui/PycAnalCondEditor.h"
#include "pycnometry/ui/PycSampleInfoEditor.h"
#include "pycnometry/ui/PycReportOptsEditor.h"

namespace NPyc {

namespace {

constexpr int kCupFileKind = 16;          // "*.CUP"
constexpr int kReportOptionsFileType = 4;  // "*.RPO"

CBasicSampleEditor::FileChooser& SetupChooser() {
  static CBasicSampleEditor::FileChooser c;
  return c;
}

// The program's file selector over the sample folder, one existing sample.
bool ChooseSetupSample(CFileSpec& out) {
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(CBasicSampleEditor::IDS_TAKE_OVER_TITLE);
  params.SetActionTextId(CBasicSampleEditor::IDS_TAKE_OVER);
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 0);
  // Samples and methods alike can lend their set-up.
  selector.SetFileType(1);
  selector.SetFileType(2);
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (selector.IsCancelled() || files.empty()) return false;
  out = files.front();
  return true;
}

}  // namespace

// ---------------------------------------------------------------- cup selector

CCupSelector::CCupSelector(CQdEditor* owner, CCupProperties& cup, bool enabled)
    : CSubEditor(owner), owner_(owner), cup_(cup) {
  const bool shown = enabled && GetDocumentShell().GetAppFlag(CCupProperties::kShowCupFlag);
  plat::Window* w = owner_ ? owner_->GetWnd() : nullptr;
  if (!shown || !w) {
    if (owner_)
      for (int id : {IDC_LABEL, IDC_TITLE, IDC_EDIT, IDC_MASS_LABEL, IDC_MASS, IDC_MASS_UNIT}) owner_->ShowField(id, false);
    return;
  }
  if (w->GetDlgItem(IDC_TITLE)) {
    displayName_ = cup_.title;
    const SFileKindRow& kind = FindFileKindRowByKind(kCupFileKind);
    combo_ = static_cast<CFileSelectComboField*>(AddField(new CFileSelectComboField(
        IDC_TITLE, g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(kind.fileType) : nullptr, &cup_.title,
        kind.pattern, true, cup_.GetDisplayName(), 0, false)));
    // The cup counts as changed once a chosen cup file has read.
    if (combo_) combo_->SuppressModifiedNotice();
    if (combo_)
      combo_->GetSelChangedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
        CFileSpec chosen;
        const CStr before = cup_.title;
        if (!combo_ || !combo_->GetSelectedFile(chosen)) return 1;
        cup_.title = before;
        // The cup file is read into a cup of its own: a damaged one leaves
        // the sample's cup as it was.
        CCupProperties read(static_cast<CCoordSubset*>(nullptr));
        bool ok = false;
        {
          CLogQuietScope quiet;
          ok = read.LoadFromCupFile(chosen);
        }
        if (!ok) {
          CFileManager* fm = CFileManager::Get();
          const int32_t pending = fm ? fm->GetPendingError() : 0;
          LogSystemError(pending ? pending : SUBSET_ERR_NO_BLOCK, chosen.GetDisplayPath(), 2);
          combo_->Load();
          return 1;
        }
        cup_.title = read.title;
        cup_.cupMass = read.cupMass;
        cup_.cupDensity = read.cupDensity;
        owner_->UpdateFields();
        owner_->SetModified(true);
        return 1;
      }, kEventSelChanged, owner_});
  }
  if (w->GetDlgItem(IDC_EDIT))
    if (CQdButtonField* edit = AddButtonField(IDC_EDIT))
      edit->GetClickedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
        EditCupInDialog();
        return 1;
      }, kEventClicked, owner_});
  if (w->GetDlgItem(IDC_MASS)) AddNumericEditField(IDC_MASS, cup_.cupMass, IDC_MASS_LABEL, IDC_MASS_UNIT);
}

void CCupSelector::EditCupInDialog() {
  if (!owner_) return;
  CCupPropertiesModalEditor dialog(owner_->GetWnd(), cup_);
  if (!dialog.RunModal()) return;
  owner_->UpdateFields();
  owner_->SetModified(true);
}

CCupPropertiesModalEditor::CCupPropertiesModalEditor(plat::Window* parent, CCupProperties& cup)
    : CMessageFormDlg(parent, IDD), cup_(cup) {
  TrackData(cup_);
  AddTextEditField(cup_.title, 41, 0x20, IDC_TITLE);
  AddNumericEditField(IDC_MASS, cup_.cupMass, IDC_MASS_LABEL, IDC_MASS_UNIT);
  AddNumericEditField(IDC_DENSITY, cup_.cupDensity, IDC_DENSITY_LABEL, IDC_DENSITY_UNIT);
}

void CCupSelector::DisableAll() {
  CSubEditor::DisableAll();
  if (owner_)
    for (int id : {IDC_LABEL, IDC_TITLE, IDC_EDIT, IDC_MASS_LABEL, IDC_MASS, IDC_MASS_UNIT}) owner_->EnableField(id, false);
}

// ---------------------------------------------------------------- main page

void CBasicSampleEditor::SetFileChooserForTests(FileChooser chooser) { SetupChooser() = std::move(chooser); }

CBasicSampleEditor::CBasicSampleEditor(int templateId, CContainer* parent, CSampleZiri& sample)
    : SmpInfoEditorBase(parent, sample.GetPycSampleInfo(), templateId),
      sample_(sample),
      info_(*sample.GetPycSampleInfo()),
      mass_(info_.GetSampleMass().GetValue()) {
  if (!Exists()) return;
  if (HasControl(IDC_MASS)) {
    massField_ = AddNumericEditField(IDC_MASS, mass_, IDC_MASS_LABEL, IDC_MASS_UNIT);
    if (massField_) massField_->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CBasicSampleEditor::OnMassChanged);
  }
  if (HasControl(IDC_SAMPLE_LOG))
    if (CQdButtonField* log = AddButtonField(IDC_SAMPLE_LOG))
      log->GetClickedServer().AddHandler(kEventClicked, IDC_SAMPLE_LOG, IDC_SAMPLE_LOG, this, &CBasicSampleEditor::OnSampleLog);
  if (HasControl(IDC_REPORTS_LABEL)) AddField(new CQdStaticField(IDC_REPORTS_LABEL));
  if (HasControl(IDC_REPORTS))
    if (CReportOptionsZiri* options = sample_.GetReportOptions())
      if (CReportListStandard* list = StandardListOf(*options))
        reports_ = static_cast<CPycReportCheckList*>(AddField(new CPycReportCheckList(IDC_REPORTS, *list)));
  const CSubsetOptions& models = info_.GetSubsetOptions();
  cup_ = new CCupSelector(this, info_.GetCupProperties(), !models.IsOn(kOptionCup));
  AddSubEditor(cup_);
  if (HasControl(IDC_MATERIAL)) AddSubEditor(new CNoviceMatParamSubEditor(this, info_));
  if (HasControl(IDC_GEOMETRY)) AddSubEditor(new CNoviceSampleGeomSubEditor(this, info_));
  if (CAnalysisCondZiri* conditions = sample_.GetAnalysisCond();
      conditions && HasControl(CNoviceAnlCondSubEditor::IDC_CONDITIONS))
    AddSubEditor(new CNoviceAnlCondSubEditor(this, *conditions));
  if (CReportOptionsZiri* options = sample_.GetReportOptions(); options && HasControl(IDC_REPORT_OPTIONS)) {
    reportOptionsShown_ = options->GetDisplayName();
    reportOptions_ = static_cast<CFileSelectComboField*>(AddField(new CFileSelectComboField(
        IDC_REPORT_OPTIONS,
        g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(kReportOptionsFileType) : nullptr,
        &options->title, FindFileKindRow(kReportOptionsFileType).pattern, true, reportOptionsShown_, 0, false)));
    if (reportOptions_) reportOptions_->SuppressModifiedNotice();
    if (reportOptions_)
      reportOptions_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this,
                                                       &CBasicSampleEditor::OnReportOptionsChosen);
  }
  if (HasControl(IDC_TAKE_OVER))
    if (CQdButtonField* take = AddButtonField(IDC_TAKE_OVER)) {
      take->GetClickedServer().AddHandler(kEventClicked, IDC_TAKE_OVER, IDC_TAKE_OVER, this, &CBasicSampleEditor::OnTakeOver);
      AddStatusField(take, kTakeOverMask);
    }
}

CBasicSampleEditor::~CBasicSampleEditor() { Detach(); }

void CBasicSampleEditor::Finish() {
  if (!Exists()) return;
  InitFields();
  for (CSubEditor* sub : GetSubEditors()) sub->Refresh();
  UpdateFields();
  // Models without foam specimens have no geometry to enter.
  if (!info_.GetSubsetOptions().IsOn(kOptionFoam)) ShowField(IDC_GEOMETRY, false);
  RefreshSampleStatus(false);
  Attach(CCommBalance::Instance());
}

void CBasicSampleEditor::UpdateFields() {
  mass_.SetValue(info_.GetSampleMass().GetValue());
  SmpInfoEditorBase::UpdateFields();
  ApplyTechnique();
}

void CBasicSampleEditor::ApplyTechnique() {
  // A foam analysis reports through its own list: nothing to choose here.
  const bool standard = sample_.IsStandardTechnique();
  ShowField(IDC_REPORTS_LABEL, standard);
  ShowField(IDC_REPORTS, standard);
}

int CBasicSampleEditor::OnMassChanged(zEvent*) {
  info_.SetSampleMass(mass_.GetValue());
  return 1;
}

void CBasicSampleEditor::OnReading(double value) {
  // A reading belongs to the mass only while the user stands in its field.
  if (!massField_ || !massField_->HasFocus()) return;
  info_.SetSampleMass(value);
  mass_.SetValue(info_.GetSampleMass().GetValue());
  massField_->Load();
  SetModified(true);
}

int CBasicSampleEditor::OnSampleLog(zEvent*) {
  std::shared_ptr<CSampleLog> log = sample_.GetSampleLog();
  if (log && log->EditDialog(GetWnd())) SetModified(true);
  return 1;
}

int CBasicSampleEditor::OnTakeOver(zEvent*) {
  CFileSpec chosen;
  const bool picked = SetupChooser() ? SetupChooser()(chosen) : ChooseSetupSample(chosen);
  if (picked) ImportSetupFromSampleFile(chosen);
  return 1;
}

bool CBasicSampleEditor::ImportSetupFromSampleFile(const CFileSpec& file) {
  // The records are read in place; a file that fails part way would leave
  // them half read, so they are kept and put back on failure.
  CDataContainerSnapshot image;
  image.Add(info_);
  if (CAnalysisCondZiri* c = sample_.GetAnalysisCond()) image.Add(*c);
  if (CReportOptionsZiri* r = sample_.GetReportOptions()) image.Add(*r);
  bool loaded = false;
  {
    CLogQuietScope quiet;
    loaded = sample_.LoadSetupFrom(file, 0) != 0;
  }
  if (!loaded) {
    image.Restore();
    int32_t code = sample_.GetFileError();
    if (CFileManager* fm = CFileManager::Get(); code == 0 && fm) code = fm->GetPendingError();
    LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, file.GetDisplayPath(), 2);
    UpdateFields();
    return false;
  }
  if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
  else UpdateFields();
  SetModified(true);
  return true;
}

int CBasicSampleEditor::OnReportOptionsChosen(zEvent*) {
  CReportOptionsZiri* options = sample_.GetReportOptions();
  CFileSpec chosen;
  if (!options || !reportOptions_) return 1;
  const CStr before = options->title;
  if (!reportOptions_->GetSelectedFile(chosen)) return 1;
  options->title = before;
  // Title, selection, every entry's options and the overlays come at once;
  // a file that does not read leaves them as they were.
  CDataContainerSnapshot image(*options);
  bool loaded = false;
  {
    CLogQuietScope quiet;
    loaded = options->Load(chosen, HRX_READER) != 0;
  }
  if (!loaded) {
    image.Restore();
    CFileManager* fm = CFileManager::Get();
    const int32_t pending = fm ? fm->GetPendingError() : 0;
    LogSystemError(pending ? pending : SUBSET_ERR_NO_BLOCK, chosen.GetDisplayPath(), 2);
    reportOptions_->Load();
    return 1;
  }
  if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
  else UpdateFields();
  SetModified(true);
  return 1;
}

CBasicMethodEditor::CBasicMethodEditor(CContainer* parent, CSampleZiri& method)
    : CBasicSampleEditor(IDD_METHOD, parent, method) {
  // Where the method's samples go and how they are numbered.
  if (Exists()) AddDirectoryFields(method.GetNamingControl(), *this);
  Finish();
}

CBasicDefaultMethodEditor::CBasicDefaultMethodEditor(CContainer* parent, CSampleZiri& defaultSample)
    : CBasicSampleEditor(IDD_DEFAULT_SAMPLE, parent, defaultSample) {
  if (Exists()) {
    NewSampleIDControl& naming = defaultSample.GetNamingControl();
    if (HasControl(IDC_NAMING_SEQUENCE)) AddSequenceField(naming, *this, IDC_NAMING_SEQUENCE);
    if (HasControl(IDC_NAMING_TEMPLATE)) AddFileNameTemplateField(naming, *this, IDC_NAMING_TEMPLATE);
  }
  Finish();
}

namespace {

class CBasicSamplePage : public CBasicSampleEditor {
 public:
  CBasicSamplePage(CContainer* parent, CSampleZiri& sample) : CBasicSampleEditor(IDD_SAMPLE, parent, sample) { Finish(); }
};

}  // namespace

bool CreateBasicSampleEditor(CSampleZiri& sample, CContainer* parent) {
  if (!parent || !sample.GetPycSampleInfo()) return false;
  CQdEditor* page = nullptr;
  if (sample.GetTypeId() == SUBSET_PYC_METHOD) {
    if (!GetDialogTemplateSize(CBasicSampleEditor::IDD_METHOD).created) return false;
    page = new CBasicMethodEditor(parent, sample);
  } else if (dynamic_cast<CDefaultSampleZiri*>(&sample) || sample.IsDefaultSample()) {
    if (!GetDialogTemplateSize(CBasicSampleEditor::IDD_DEFAULT_SAMPLE).created) return false;
    page = new CBasicDefaultMethodEditor(parent, sample);
  } else {
    if (!GetDialogTemplateSize(CBasicSampleEditor::IDD_SAMPLE).created) return false;
    page = new CBasicSamplePage(parent, sample);
  }
  return page->Exists();
}

}  // namespace NPyc

#include "pycnometry/ui/PycSampleInfoEditor.h"

#include "core/DataContainer.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "documents/ui/UserParameterEditor.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/ui/PycBasicSampleEditor.h"
#include "pycnometry/ui/PycMaterialPages.h"

namespace NPyc {

namespace {

constexpr int kOptionCupOnInstrument = 7169;

// The program's file selector over the sample folder, one existing sample.
bool ChooseOtherSample(CFileSpec& out) {
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(CSampleInfoZiriEditor::IDS_TAKE_OVER_TITLE);
  params.SetActionTextId(CSampleInfoZiriEditor::IDS_TAKE_OVER);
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

template <class Base>
double TPycInfoPage<Base>::InitialMass(const CSampleInfoZiri& info) {
  return info.GetSampleMass().GetValue();
}

template <class Base>
void TPycInfoPage<Base>::BuildPycFields(bool lockTakeOverByStatus) {
  if (!this->Exists()) return;
  if (this->HasControl(IDC_MASS)) {
    massField_ = this->AddNumericEditField(IDC_MASS, mass_, IDC_MASS_LABEL, IDC_MASS_UNIT);
    if (massField_) massField_->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &TPycInfoPage::OnMassChanged);
  }
  AttachToDialog(info_.UserParameters, *this);
  if (CQdButtonField* take = this->HasControl(IDC_TAKE_OVER) ? this->AddButtonField(IDC_TAKE_OVER) : nullptr) {
    take->GetClickedServer().AddHandler(kEventClicked, IDC_TAKE_OVER, IDC_TAKE_OVER, this, &TPycInfoPage::OnTakeOver);
    if (lockTakeOverByStatus) this->AddStatusField(take, kTakeOverMask);
  }
  if (CQdButtonField* log = this->HasControl(IDC_SAMPLE_LOG) ? this->AddButtonField(IDC_SAMPLE_LOG) : nullptr)
    log->GetClickedServer().AddHandler(kEventClicked, IDC_SAMPLE_LOG, IDC_SAMPLE_LOG, this, &TPycInfoPage::OnSampleLog);
  // The cup, where the instrument leaves it to the user.
  this->AddSubEditor(
      new CCupSelector(this, info_.GetCupProperties(), !info_.GetSubsetOptions().IsOn(kOptionCupOnInstrument)));
  this->AddSubEditor(new CNoviceMatParamSubEditor(this, info_));
  this->AddSubEditor(new CNoviceSampleGeomSubEditor(this, info_));
  this->InitFields();
  this->UpdateFields();
  // Models without foam specimens have no geometry to enter.
  if (!info_.GetSubsetOptions().IsOn(CSampleInfoZiri::kOptionGeometry)) this->ShowField(IDC_GEOMETRY, false);
  Attach(CCommBalance::Instance());
}

template <class Base>
TPycInfoPage<Base>::~TPycInfoPage() {
  Detach();
}

template <class Base>
int TPycInfoPage<Base>::OnMassChanged(zEvent*) {
  info_.SetSampleMass(mass_.GetValue());
  return 1;
}

template <class Base>
void TPycInfoPage<Base>::OnReading(double value) {
  // A reading belongs to the mass only while the user stands in its field.
  if (!massField_ || !massField_->HasFocus()) return;
  mass_.SetValue(value);
  info_.SetSampleMass(mass_.GetValue());
  massField_->Load();
  this->SetModified(true);
}

template <class Base>
int TPycInfoPage<Base>::OnTakeOver(zEvent*) {
  CFileSpec chosen;
  if (ChooseOtherSample(chosen)) TakeOverFrom(chosen);
  return 1;
}

template <class Base>
bool TPycInfoPage<Base>::TakeOverFrom(const CFileSpec& file) {
  // The records are read in place; a file that fails part way would leave
  // them half read, so they are kept as they were and put back on failure.
  CDataContainerSnapshot image;
  image.Add(info_);
  if (CAnalysisCondZiri* c = sample_.GetAnalysisCond()) image.Add(*c);
  if (CReportOptionsZiri* r = sample_.GetReportOptions()) image.Add(*r);
  bool loaded = false;
  {
    // Every record that fails would tell of the file; the user gets one message.
    CLogQuietScope quiet;
    loaded = sample_.LoadSetupFrom(file, 1) != 0;
  }
  if (loaded) {
    mass_.SetValue(info_.GetSampleMass().GetValue());
    if (CContainer* frame = this->GetDocumentFrame()) frame->RefreshAll();
    else this->UpdateFields();
    this->SetModified(true);
    return true;
  }
  int32_t code = info_.GetFileError();
  if (CAnalysisCondZiri* c = sample_.GetAnalysisCond(); code == 0 && c) code = c->GetFileError();
  if (CReportOptionsZiri* r = sample_.GetReportOptions(); code == 0 && r) code = r->GetFileError();
  if (CFileManager* fm = CFileManager::Get(); code == 0 && fm) code = fm->GetPendingError();
  image.Restore();
  LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, file.GetDisplayPath(), 2);
  mass_.SetValue(info_.GetSampleMass().GetValue());
  if (CContainer* frame = this->GetDocumentFrame()) frame->RefreshAll();
  else this->UpdateFields();
  return false;
}

template <class Base>
int TPycInfoPage<Base>::OnSampleLog(zEvent*) {
  std::shared_ptr<CSampleLog> log = sample_.GetSampleLog();
  if (log && log->EditDialog(this->GetWnd())) this->SetModified(true);
  return 1;
}

template class TPycInfoPage<SmpInfoEditorBase>;
template class TPycInfoPage<SampleIDEditor>;

CSampleInfoZiriEditor::CSampleInfoZiriEditor(CContainer* parent, CSampleZiri& sample)
    : TPycInfoPage(sample, *sample.GetPycSampleInfo(), parent, sample.GetPycSampleInfo(), TemplateFor(sample)) {
  // Only a sample has an analysis that locks it.
  BuildPycFields(TemplateFor(sample) == IDD);
  if (Exists()) RefreshSampleStatus(false);
}

int CSampleInfoZiriEditor::TemplateFor(const CSampleZiri& sample) {
  if (sample.GetTypeId() == SUBSET_PYC_METHOD) return IDD_METHOD;
  return dynamic_cast<const CDefaultSampleZiri*>(&sample) || sample.IsDefaultSample() ? IDD_DEFAULT_SAMPLE : IDD;
}

CDefSampleInfoEditorZiri::CDefSampleInfoEditorZiri(int templateId, CContainer* parent, CSampleZiri& document)
    : TPycInfoPage(document, *document.GetPycSampleInfo(), parent, &document.GetNamingControl(),
                   document.GetPycSampleInfo(), templateId) {
  // Methods and the default sample take settings over at any time.
  BuildPycFields(false);
  // Its tab reads as the sample's page does (it had no text at all).
  CStr title(static_cast<unsigned>(SmpInfoEditorBase::IDS_PAGE_TITLE));
  title.RemoveAll(CStr(u"&"));
  SetTitle(title);
}

CNoviceInfoPageButton::CNoviceInfoPageButton(CQdEditor* owner, int buttonId,
                                             std::function<void(CQdEditor& owner)> open)
    : CSubEditor(owner), owner_(owner), open_(std::move(open)) {
  button_ = AddButtonField(buttonId);
  if (button_) button_->GetClickedServer().AddHandler(kEventClicked, buttonId, buttonId, this,
                                                      &CNoviceInfoPageButton::OnClicked);
}

int CNoviceInfoPageButton::OnClicked(zEvent*) {
  if (owner_ && open_) open_(*owner_);
  return 1;
}

CNoviceMatParamSubEditor::CNoviceMatParamSubEditor(CQdEditor* owner, CSampleInfoZiri& info)
    : CNoviceInfoPageButton(owner, IDC_BUTTON, [&info](CQdEditor& o) { OpenMaterialPropertiesPage(o, info.Material); }) {}

CNoviceSampleGeomSubEditor::CNoviceSampleGeomSubEditor(CQdEditor* owner, CSampleInfoZiri& info)
    : CNoviceInfoPageButton(owner, IDC_BUTTON, [&info](CQdEditor& o) { OpenSampleGeometryPage(o, info.Geometry); }) {}

bool CreatePycSampleInfoPage(CSampleZiri& sample, CContainer* parent) {
  if (!parent || !sample.GetPycSampleInfo()) return false;
  const int templateId = CSampleInfoZiriEditor::TemplateFor(sample);
  if (!GetDialogTemplateSize(templateId).created) return false;
  // The container owns its pages.
  if (templateId == CSampleInfoZiriEditor::IDD) return (new CSampleInfoZiriEditor(parent, sample))->Exists();
  return (new CDefSampleInfoEditorZiri(templateId, parent, sample))->Exists();
}

}  // namespace NPyc

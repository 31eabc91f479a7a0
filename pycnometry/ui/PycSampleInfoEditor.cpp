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
#include "gasads/ui/GasAdsSampleInfoEditor.h"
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
  params.SetTitleId(CSampleInfoZiriEditor::IDS_OPEN_SAMPLE);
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

CSampleInfoZiriEditor::CSampleInfoZiriEditor(CContainer* parent, CSampleZiri& sample)
    : SmpInfoEditorBase(parent, sample.GetPycSampleInfo(), TemplateFor(sample)),
      sample_(sample),
      info_(*sample.GetPycSampleInfo()),
      mass_(info_.GetSampleMass().GetValue()) {
  if (!Exists()) return;
  if (HasControl(IDC_MASS)) {
    massField_ = AddNumericEditField(IDC_MASS, mass_, IDC_MASS_LABEL, IDC_MASS_UNIT);
    if (massField_) massField_->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CSampleInfoZiriEditor::OnMassChanged);
  }
  AttachToDialog(info_.UserParameters, *this);
  if (CQdButtonField* take = HasControl(IDC_TAKE_OVER) ? AddButtonField(IDC_TAKE_OVER) : nullptr) {
    take->GetClickedServer().AddHandler(kEventClicked, IDC_TAKE_OVER, IDC_TAKE_OVER, this,
                                        &CSampleInfoZiriEditor::OnTakeOver);
    // Only a sample has an analysis that locks it; methods and the default
    // sample take settings over at any time.
    if (TemplateFor(sample_) == IDD) AddStatusField(take, kTakeOverMask);
  }
  if (CQdButtonField* log = HasControl(IDC_SAMPLE_LOG) ? AddButtonField(IDC_SAMPLE_LOG) : nullptr)
    log->GetClickedServer().AddHandler(kEventClicked, IDC_SAMPLE_LOG, IDC_SAMPLE_LOG, this,
                                       &CSampleInfoZiriEditor::OnSampleLog);
  if (CQdButtonField* b = HasControl(IDC_MATERIAL) ? AddButtonField(IDC_MATERIAL) : nullptr)
    b->GetClickedServer().AddHandler(kEventClicked, IDC_MATERIAL, IDC_MATERIAL, this, &CSampleInfoZiriEditor::OnMaterial);
  if (CQdButtonField* b = HasControl(IDC_GEOMETRY) ? AddButtonField(IDC_GEOMETRY) : nullptr)
    b->GetClickedServer().AddHandler(kEventClicked, IDC_GEOMETRY, IDC_GEOMETRY, this, &CSampleInfoZiriEditor::OnGeometry);
  // The cup, where the instrument leaves it to the user.
  new CCupSelector(this, info_.GetCupProperties(), !info_.GetSubsetOptions().IsOn(kOptionCupOnInstrument));
  InitFields();
  UpdateFields();
  // Models without foam specimens have no geometry to enter.
  if (!info_.GetSubsetOptions().IsOn(CSampleInfoZiri::kOptionGeometry)) ShowField(IDC_GEOMETRY, false);
  RefreshSampleStatus(false);
  Attach(CCommBalance::Instance());
}

CSampleInfoZiriEditor::~CSampleInfoZiriEditor() { Detach(); }

int CSampleInfoZiriEditor::TemplateFor(const CSampleZiri& sample) {
  if (sample.GetTypeId() == SUBSET_PYC_METHOD) return IDD_METHOD;
  return dynamic_cast<const CDefaultSampleZiri*>(&sample) || sample.IsDefaultSample() ? IDD_DEFAULT_SAMPLE : IDD;
}

int CSampleInfoZiriEditor::OnMassChanged(zEvent*) {
  info_.SetSampleMass(mass_.GetValue());
  return 1;
}

void CSampleInfoZiriEditor::OnReading(double value) {
  // A reading belongs to the mass only while the user stands in its field.
  if (!massField_ || !massField_->HasFocus()) return;
  mass_.SetValue(value);
  info_.SetSampleMass(mass_.GetValue());
  massField_->Load();
  SetModified(true);
}

int CSampleInfoZiriEditor::OnTakeOver(zEvent*) {
  CFileSpec chosen;
  if (ChooseOtherSample(chosen)) TakeOverFrom(chosen);
  return 1;
}

bool CSampleInfoZiriEditor::TakeOverFrom(const CFileSpec& file) {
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
    if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
    else UpdateFields();
    SetModified(true);
    return true;
  }
  int32_t code = info_.GetFileError();
  if (CAnalysisCondZiri* c = sample_.GetAnalysisCond(); code == 0 && c) code = c->GetFileError();
  if (CReportOptionsZiri* r = sample_.GetReportOptions(); code == 0 && r) code = r->GetFileError();
  if (CFileManager* fm = CFileManager::Get(); code == 0 && fm) code = fm->GetPendingError();
  image.Restore();
  LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, file.GetDisplayPath(), 2);
  mass_.SetValue(info_.GetSampleMass().GetValue());
  if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
  else UpdateFields();
  return false;
}

int CSampleInfoZiriEditor::OnSampleLog(zEvent*) {
  std::shared_ptr<CSampleLog> log = sample_.GetSampleLog();
  if (log && log->EditDialog(GetWnd())) SetModified(true);
  return 1;
}

int CSampleInfoZiriEditor::OnMaterial(zEvent*) {
  OpenMaterialPropertiesPage(*this, info_.Material);
  return 1;
}

int CSampleInfoZiriEditor::OnGeometry(zEvent*) {
  OpenSampleGeometryPage(*this, info_.Geometry);
  return 1;
}

bool CreatePycSampleInfoPage(CSampleZiri& sample, CContainer* parent) {
  if (!parent || !sample.GetPycSampleInfo()) return false;
  if (!GetDialogTemplateSize(CSampleInfoZiriEditor::TemplateFor(sample)).created) return false;
  auto* page = new CSampleInfoZiriEditor(parent, sample);
  return page->Exists();
}

}  // namespace NPyc

#include "gasads/ui/DFTEditor.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSampleSource.h"
#include "gasads/GasAdsSample.h"

#include <algorithm>

#include "adsorptive/ui/DFTModelSpecEdit.h"
#include "adsorptive/ui/DFTRegularizationEdit.h"
#include "core/FormatText.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/FieldData.h"
#include "forms/QdListField.h"
#include "forms/RadioField.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/GAD.h"
#include "platform/FileSystem.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kMaxRow = 65535;
// The instrument family of the gas-adsorption samples, as the model list
// filters it.
constexpr uint16_t kGasAdsFamily = 2;

bool Has(int templateId, std::initializer_list<int> ids) {
  return std::find(ids.begin(), ids.end(), templateId) != ids.end();
}

bool IsDualTemplate(int t) { return Has(t, {IDD_DFT_DUAL_OPTIONS, IDD_DFT_DUAL_INTERACTIVE}); }
bool IsBranchTemplate(int t) { return Has(t, {IDD_DFT_PORE_OPTIONS, IDD_DFT_SINGLE_INTERACTIVE}); }
bool IsListTemplate(int t) {
  return Has(t, {IDD_DFT_PORE_OPTIONS, IDD_DFT_ENERGY_OPTIONS, IDD_DFT_DUAL_OPTIONS, IDD_DFT_SUBREPORTS});
}
bool IsPoreOrDual(const CDFTReportType& r) { return r.IsPoreSizeType() || r.IsDualModel(); }

void SetItemText(CQdEditorBase& host, int id, const CStr& text) {
  if (plat::Window* w = host.GetWnd())
    if (plat::Window* item = w->GetDlgItem(id)) item->SetWindowText(text.Std());
}

}  // namespace

CDFTBaseReportEditor::FileChooser& CDFTBaseReportEditor::SecondSampleChooser() {
  static FileChooser chooser;
  return chooser;
}

CDFTBaseReportEditor::SampleOpener& CDFTBaseReportEditor::SecondSampleWindowOpener() {
  static SampleOpener opener;
  return opener;
}

CDFTBaseReportEditor::CDFTBaseReportEditor(CQdEditorBase& host, CDFTReportType& report, int templateId)
    : host_(host), dft_(report), templateId_(templateId) {}

CDFTBaseReportEditor::~CDFTBaseReportEditor() = default;

void CDFTBaseReportEditor::BuildFields() {
  const int t = templateId_;
  if (t != IDD_DFT_SUBREPORTS) {
    regularization_ = CreateDFTRegularizationEdit(dft_.regularization, host_, this, IsPoreOrDual(dft_));
    model_ = CreateDFTModelSpecEdit(dft_.modelSpec, host_,
                                    {IDC_DFT_MODEL_TYPE, IDC_DFT_MODEL_GEOMETRY, IDC_DFT_MODEL_GEOMETRY_LABEL, IDC_DFT_MODEL},
                                    this, !dft_.IsDualModel(), dft_.IsDualModel() ? 1 : 0);
  }
  if (IsListTemplate(t)) {
    if (CQdButtonField* b = host_.AddButtonField(IDC_DFT_PRESSURES)) b->setNotifyClicked([this] { OnReportPressures(); });
    subReports_ = static_cast<CQdCheckListBoxField*>(host_.AddField(new CQdCheckListBoxField(IDC_DFT_SUBREPORTS)));
    if (subReports_) {
      subReports_->setNotifySelChanged([this] { OnSubReportSelected(); });
      subReports_->setNotifyChecked([this] { OnSubReportChecked(); });
      subReports_->setNotifyDoubleClick([this] { EditSelectedSubReport(); });
    }
    subReportOptions_ = host_.AddButtonField(IDC_DFT_SUBREPORT_OPTIONS);
    if (subReportOptions_) subReportOptions_->setNotifyClicked([this] { EditSelectedSubReport(); });
  }
  if (IsDualTemplate(t)) {
    secondModel_ = CreateDFTModelSpecEdit(
        dft_.secondModelSpec, host_,
        {IDC_DFT_MODEL2_TYPE, IDC_DFT_MODEL2_GEOMETRY, IDC_DFT_MODEL2_GEOMETRY_LABEL, IDC_DFT_MODEL2}, this, false, 1);
    if (CQdButtonField* b = host_.AddButtonField(IDC_DFT_BROWSE_SECOND)) b->setNotifyClicked([this] { BrowseSecondSample(); });
    clearSecond_ = host_.AddButtonField(IDC_DFT_CLEAR_SECOND);
    if (clearSecond_) clearSecond_->setNotifyClicked([this] { ClearSecondSample(); });
    openSecond_ = host_.AddButtonField(IDC_DFT_OPEN_SECOND);
    if (openSecond_) openSecond_->setNotifyClicked([this] { OpenSecondSample(); });
  }
  if (IsBranchTemplate(t)) {
    branch_ = static_cast<CQdRadioField*>(host_.AddField(
        new CQdRadioField(IDC_DFT_BRANCH_ADS, IDC_DFT_BRANCH_BOTH, MakeFieldData(&dft_.branch))));
    if (branch_) {
      branch_->setNotifyChanged([this] { BranchChanged(); });
      branch_->Show(IsPoreOrDual(dft_));
    }
  }
}

void CDFTBaseReportEditor::TellSample(const GAD* data) {
  // The model list follows the sample's adsorptive and temperature.
  if (!data) return;
  firstName_ = data->GetDescription();
  if (model_) model_->SetModelSpec(kGasAdsFamily, data->analysisTemperature, data->mnemonic);
}

void CDFTBaseReportEditor::InitDFTFields(bool formView) {
  const bool poreOrDual = IsPoreOrDual(dft_);
  if (model_) model_->ShowGeometryChoice(poreOrDual);
  FillSubReportList();
  if (subReports_) OnSubReportSelected();
  if (branch_) branch_->Show(poreOrDual);
  if (formView) host_.ShowField(IDC_DFT_BRANCH_GROUP, poreOrDual);
  if (formView)
    if (plat::Window* w = host_.GetWnd())
      if (plat::Window* item = w->GetDlgItem(IDC_DFT_BRANCH_GROUP)) item->ShowWindow(poreOrDual);
}

CDFTSubReport* CDFTBaseReportEditor::SelectedSubReportWithOptions() const {
  const int row = SelectedRow();
  if (row < 0 || row >= kMaxRow) return nullptr;
  CDFTSubReport* s = dft_.GetOutput(static_cast<uint16_t>(row));
  return s && s->HasOptions() ? s : nullptr;
}

int CDFTBaseReportEditor::SelectedRow() const { return subReports_ ? subReports_->GetCurSel() : -1; }

void CDFTBaseReportEditor::FillSubReportList() {
  if (!subReports_) return;
  const int row = std::max(subReports_->GetCurSel(), 0);
  subReports_->ResetContent();
  CBaseReportList& outputs = dft_.GetOutputs();
  for (uint16_t i = 0; i < outputs.GetCount(); ++i)
    if (CDFTSubReport* s = dft_.GetOutput(i)) subReports_->AddItem(s->GetDisplayName(), i, s->IsIncluded());
  const bool was = subReports_->EnableNotify(false);
  subReports_->SetCurSel(row, true);
  subReports_->EnableNotify(was);
  subReports_->Load();
}

int CDFTBaseReportEditor::OnSubReportSelected() {
  const int row = SelectedRow();
  if (row < 0 || row >= kMaxRow) return 1;
  const CDFTSubReport* s = dft_.GetOutput(static_cast<uint16_t>(row));
  if (subReportOptions_) subReportOptions_->Enable(s && s->HasOptions());
  return 1;
}

int CDFTBaseReportEditor::OnSubReportChecked() {
  const int row = SelectedRow();
  if (row < 0 || row >= kMaxRow) return 1;
  if (CDFTSubReport* s = dft_.GetOutput(static_cast<uint16_t>(row))) {
    s->SetEnabled(subReports_->IsItemChecked(row) ? 1 : 0);
    host_.SetModified(true);
  }
  return 1;
}

void CDFTBaseReportEditor::OnReportPressures() {
  dft_.EditReportPressures(host_.GetWnd(), dft_.GetPressureRange(), nullptr, nullptr,
                         [this] { host_.SetModified(true); });
}

int CDFTBaseReportEditor::BrowseSecondSample() {
  CStr path;
  if (SecondSampleChooser()) {
    if (!SecondSampleChooser()(path)) return 0;
  } else {
    CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(1) : nullptr;
    CFileSpec initial;
    if (dir) initial.SetFolder(GetDirectoryInfoDisplay(*dir));
    initial.SetFileName(u"*.SMP");
    SFileSelectParams params = GetFileSelectParams(3);
    params.SetTitleId(IDS_DFT_OPEN_SAMPLE);
    params.SetFilter(CStr(u"*.SMP"));
    params.SetMultiSelect(false);
    params.SetMustExist(true);
    CFileSelector selector(params, initial.GetFullPath(), dir, 0);
    selector.AddPattern(CStr(u"*.SMP"));
    std::vector<CFileSpec> files = selector.ChooseFiles();
    if (selector.IsCancelled() || files.empty()) return 0;
    path = files.front().GetFullPath();
  }
  if (path.IsEmpty()) return 0;
  SetSecondSample(path);
  return 1;
}

int CDFTBaseReportEditor::ClearSecondSample() {
  SetSecondSample(CStr());
  return 1;
}

bool CDFTBaseReportEditor::OpenSecondSample() {
  if (dft_.secondSampleFile.IsEmpty()) return false;
  CFileSpec file;
  file = dft_.secondSampleFile;
  if (!file.FileExists()) return false;
  return SecondSampleWindowOpener() ? SecondSampleWindowOpener()(dft_.secondSampleFile) : false;
}

void CDFTBaseReportEditor::ShowSecondSample(const SDFTSecondSample& second) {
  secondLoaded_ = second.data != nullptr;
  if (secondModel_ && second.data)
    secondModel_->SetModelSpec(kGasAdsFamily, second.data->analysisTemperature, second.data->mnemonic);
  CStr text;
  if (second.data) {
    text = second.description;
  } else {
    CFileSpec file;
    file = dft_.secondSampleFile;
    text = FormatTextWith(CStr(static_cast<unsigned>(IDS_DFT_NO_SECOND)), file.GetCompactPath(54).ToWide());
  }
  SetItemText(host_, IDC_DFT_SECOND_NAME, text);
  if (secondModel_) secondModel_->EnableModelChoice(secondLoaded_);
  for (int id : {IDC_DFT_CLEAR_SECOND, IDC_DFT_OPEN_SECOND, IDC_DFT_MODEL2_GEOMETRY_LABEL, IDC_DFT_MODEL2_LABEL,
                 IDC_DFT_MODEL2_GEOMETRY, IDC_DFT_MODEL2})
    host_.EnableField(id, secondLoaded_);
  // Controls without a field of their own follow by window.
  if (plat::Window* w = host_.GetWnd())
    for (int id : {IDC_DFT_MODEL2_GEOMETRY_LABEL, IDC_DFT_MODEL2_LABEL})
      if (plat::Window* item = w->GetDlgItem(id)) item->EnableWindow(secondLoaded_);
}

void CDFTBaseReportEditor::SetSecondSample(const CStr& path) {
  dft_.secondSampleFile = path;
  ShowSecondSample(dft_.OpenSecondSample());
  host_.UpdateFields();
  host_.SetModified(true);
}

void CDFTBaseReportEditor::ShowSampleNames() {
  SetItemText(host_, IDC_DFT_FIRST_NAME, firstName_);
  ShowSecondSample(dft_.OpenSecondSample());
}

void CDFTBaseReportEditor::OnModelChanged() {
  dft_.ClearResults();
  OnModelSpecChanged();
}

void CDFTBaseReportEditor::OnRegularizationValueChanged() {
  // The user's own value is scan entry 14: that entry and the one after it
  // go, so the stepping computes entry 14 with the new value (dropping only
  // the last entry would leave entry 14 fitted with the old one).
  while (dft_.GetScanCount() > CDFTRegularization::kUserChoice) dft_.DropLastScan();
  OnRegularizationEdited();
}

// ---------------------------------------------------------------- form view

namespace {

// The model list of a page opened on a sample's report follows that
// sample's adsorptive and temperature, and names it as the first sample.
void TellOwningSample(CDFTBaseReportEditor& editor, CDFTReportType& report) {
  auto* sample = dynamic_cast<CGasAdsSample*>(report.GetRootRecord());
  auto* data = sample ? dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()) : nullptr;
  if (!data) return;
  CGasAdsSampleSource source(*sample);
  GAD gad(source);
  data->FillGAD(gad);
  editor.TellSample(&gad);
}

}  // namespace

CDFTReportEditor::CDFTReportEditor(int templateId, CDFTReportType& report, CContainer* frame)
    : CQdEditor(templateId, frame, &report, report.GetFileSpec()), CDFTBaseReportEditor(*this, report, templateId) {
  BuildFields();
  TellOwningSample(*this, report);
  if (IsDualTemplate(templateId)) ShowSampleNames();
  InitFields();
  SetTitle(report.GetEditorTitle());
  RefreshSampleStatus(false);
  if (g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()) DisableAllFields();
}

bool CDFTReportEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  InitDFTFields(true);
  return ok;
}

int CDFTReportEditor::EditSelectedSubReport() {
  if (CDFTSubReport* s = SelectedSubReportWithOptions()) s->Edit(this);
  return 1;
}

void CDFTReportEditor::SetSecondSample(const CStr& path) {
  CDFTBaseReportEditor::SetSecondSample(path);
  // A new second isotherm makes the computed results stale.
  OnModelChanged();
}

// ---------------------------------------------------------------- dialog

CDFTReportDlg::CDFTReportDlg(int templateId, CQdEditorBase* owner, CDFTReportType& report)
    : CInteractiveModalDialog(owner, templateId, &report), CDFTBaseReportEditor(*this, report, templateId),
      owner_(owner) {
  BuildFields();
  TellOwningSample(*this, report);
  SetOpenCallback([this] {
    if (CDFTBaseReportEditor::templateId_ == IDD_DFT_DUAL_OPTIONS) ShowSampleNames();
    SetTitle(dft_.GetEditorTitle());
  });
}

bool CDFTReportDlg::InitFields() {
  const bool ok = CInteractiveModalDialog::InitFields();
  InitDFTFields(false);
  return ok;
}

int CDFTReportDlg::EditSelectedSubReport() {
  if (CDFTSubReport* s = SelectedSubReportWithOptions()) s->EditOptionsModal(owner_, this);
  return 1;
}

#include "particle/ui/AnlCondEditors.h"

#include <string>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FileKinds.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SampleBase.h"
#include "documents/SubsetFile.h"
#include "documents/ui/FileSelectCombo.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "particle/AnlCondEstimates.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleAnalysisOptions.h"
#include "particle/ParticleAppData.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleQuantities.h"
#include "particle/TestData.h"
#include "particle/ui/LiquidEditors.h"
#include "particle/ui/ParticleSamplePages.h"
#include "particle/ui/RecordLoad.h"
#include "particle/ui/ReportOptionEditors.h"
#include "particle/ui/SampleListSubEditor.h"
#include "platform/ui/DialogTemplate.h"

namespace NPartlib {

namespace {

// Conditions files: file type 1, listed from its folder.
constexpr int kConditionsFileType = 1;
// Bits of the sample status that lock a field: unfinished and entered (6),
// also new (14), also analysed (7), analysed or unfinished (3).
constexpr uint16_t kCondMask = 6;
constexpr uint16_t kUpdateMask = 14;
constexpr uint16_t kNoviceMask = 7;

CQdComboBoxField* AddConditionsFileCombo(CQdFieldContainerBase& form, int controlId, CStr& bound) {
  CFileSelectorInfo* directory =
      g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(kConditionsFileType) : nullptr;
  auto* combo = new CFileSelectComboField(controlId, directory, &bound, FindFileKindRow(kConditionsFileType).pattern,
                                          true, CStr(u"Vizi"), 0, false);
  return static_cast<CQdComboBoxField*>(form.AddField(combo));
}

bool ChosenFile(CQdComboBoxField* combo, CFileSpec& out) {
  auto* files = dynamic_cast<CFileSelectComboField*>(combo);
  return files && files->GetSelectedFile(out);
}

bool ShowsRadius() { return GetParticleCircleAreaUnitType()->GetCurrent() == 3; }

// The hub's answer for the edited document: analysed (1), and said so by
// its holder.
bool IsAnalysedSample(CBaseHrx* asker, const CHrxKey& key) {
  CHrxHub* hub = CHrxHub::Get();
  if (!hub || key.IsNull()) return false;
  const CHrxHub::SGetStatusRequest r = hub->GetStatusRequest(asker, key);
  return r.response == HRX_ACCEPTED && r.status == 1;
}

// The first counter of the collected data records that the options or
// conditions were changed after the analysis (the report header warns).
void MarkChangedAfterAnalysis(CBaseHrx* asker, const CHrxKey& key, CVedezeCollectedData* data, bool modified) {
  if (!data || data->GetCount() != 0) return;
  if (IsAnalysedSample(asker, key)) data->SetCount(modified ? 1 : 0);
}

std::u16string FillPlaces(unsigned id, std::initializer_list<std::u16string> args) {
  std::u16string text = CStr(id).GetString();
  int n = 1;
  for (const std::u16string& a : args) {
    const std::u16string key = u"%" + std::u16string(1, static_cast<char16_t>(u'0' + n++));
    const size_t at = text.find(key);
    if (at != std::u16string::npos) text.replace(at, key.size(), a);
  }
  return text;
}

}  // namespace

SAnlCondInputs EstimateInputs(const CVedezeAnalysisCond& cond, double cellTemperature) {
  SAnlCondInputs in;
  const CParticleAppData* app = CParticleAppData::Get();
  in.reynolds = app ? app->GetReynoldsNumber().GetValue() : 0.1;
  in.adjustHighSpeed = app ? app->IsAdjustHighSpeed() : true;
  in.liquidDensity = cond.GetLiquidProperties().GetDensityAt(cellTemperature).GetValue();
  in.viscosity = cond.GetLiquidProperties().GetViscosityAt(cellTemperature).GetValue();
  in.sampleDensity = cond.GetSampleProperties().Density.GetValue();
  in.startSize = cond.StartingSize.GetValue();
  in.endSize = cond.EndingSize.GetValue();
  in.analysisType = cond.AnalysisType;
  return in;
}

// ---------------------------------------------------------------- instruments

CInstListComboField::CInstListComboField(int controlId, CStr& name, DVedezeCellTemperature& temperature)
    : CQdComboBoxField(controlId, true), name_(name), temperature_(temperature) {}

void CInstListComboField::Load() {
  if (!GetWnd()) return;
  const bool was = EnableNotify(false);
  ResetContent();
  temperature_ = DVedezeCellTemperature();
  entries_.clear();
  entries_.push_back({DVedezeCellTemperature(), CStr()});
  for (int n = 0; n < GetAnalyzerCount(); ++n)
    if (const IParticleAnalyzer* a = GetAnalyzer(n)) {
      DVedezeCellTemperature t;
      t.SetValue(a->GetCellTemperature());
      entries_.push_back({t, a->GetName()});
    }
  for (size_t i = 0; i < entries_.size(); ++i) {
    const SEntry& e = entries_[i];
    const std::u16string degrees = e.temperature.GetFmt().Format(e.temperature.GetValue()).GetString();
    const CStr text = e.name.IsEmpty() ? CStr(FillPlaces(IDS_INSTRUMENT_DEFAULT, {degrees}).c_str())
                                       : CStr(FillPlaces(IDS_INSTRUMENT_NAMED, {e.name.GetString(), degrees}).c_str());
    AddItem(text, static_cast<int>(i), e.name == name_);
  }
  EnableNotify(was);
  ApplySelection();
}

void CInstListComboField::ApplySelection() {
  if (entries_.empty()) return;
  int at = GetWnd() ? GetCurSel() : -1;
  if (at < 0 || static_cast<size_t>(at) >= entries_.size()) at = entries_.size() > 1 ? 1 : 0;
  name_ = entries_[static_cast<size_t>(at)].name;
  temperature_ = entries_[static_cast<size_t>(at)].temperature;
}

bool CInstListComboField::Save() {
  const CStr before = name_;
  ApplySelection();
  if (!(before == name_))
    if (CQdEditorBase* c = GetContainer()) c->SetModified(true);
  return true;
}

// ---------------------------------------------------------------- material file

namespace {

// The material lists of the editors read and write the application's
// material file.
EMaterialStore StoreMaterials(const CSamplePropList& list) {
  CParticleAppData* a = CParticleAppData::Get();
  return a ? a->StoreSamplePropList(list) : EMaterialStore::kFailed;
}

CSamplePropList LoadMaterials() {
  const CParticleAppData* a = CParticleAppData::Get();
  return a ? a->GetSamplePropList() : CSamplePropList();
}

}  // namespace

// ---------------------------------------------------------------- full editor

CVedezeAnlCondEditor::CVedezeAnlCondEditor(CContainer* parent, CVedezeAnalysisCond& cond, CVedezeCollectedData* data)
    : CQdEditor(IDD_ANL_COND, parent, &cond, cond.GetFileSpec()), cond_(cond), data_(data) {
  const CParticleAppData* app = CParticleAppData::Get();
  if (app) library_ = app->GetSamplePropList();
  instrumentText_ = cond_.InstrumentName;
  file_ = AddConditionsFileCombo(*this, IDC_COND_FILE, cond_.Description);
  if (file_) {
    AddStatusField(file_, kCondMask);
    file_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CVedezeAnlCondEditor::OnFileChosen);
  }
  auto estimates = [this] { UpdateEstimates(); };
  materials_ = new CSampleListSubEditor(this, library_, cond_.GetSampleProperties(), StoreMaterials, LoadMaterials,
                                        [this](int) { UpdateEstimates(); });
  AddSubEditor(materials_);
  if (materials_->GetPropEditor() && materials_->GetPropEditor()->GetDensityField())
    materials_->GetPropEditor()->GetDensityField()->GetChangedServer().AddHandler(
        SEventRegistration{0, 0, [this](zEvent*) { return UpdateEstimates(), 0; }, kEventChanged, this});
  // A liquid of a file that holds analysed or unfinished data is shown,
  // not changed, in the details.
  bool editable = true;
  if (CSubsetFile* f = cond_.GetSubsetFile()) {
    const CStr status = f->GetAttribute(3);
    editable = !(status == CStr(u"1") || status == CStr(u"2"));
  }
  liquids_ = AddLiquidListSubEditor(cond_.GetLiquidProperties(), *this, &instrumentText_, &cellTemperature_, editable,
                                    [this](int) { UpdateEstimates(); });
  for (auto [id, quantity, label, unit] :
       {std::tuple<int, TFormattedNumeric<double>*, int, int>{IDC_COND_START, &cond_.StartingSize, 6760, 6761},
        std::tuple<int, TFormattedNumeric<double>*, int, int>{IDC_COND_END, &cond_.EndingSize, 6763, 6764}}) {
    if (auto* f = AddNumericEditField(id, *quantity, label, unit)) {
      AddStatusField(f, kCondMask);
      f->GetChangedServer().AddHandler(
          SEventRegistration{0, 0, [estimates](zEvent*) { return estimates(), 0; }, kEventChanged, this});
    }
  }
  if (CQdField* type = AddField(new COverlayTypeCombo(IDC_COND_TYPE, &cond_.AnalysisType, 18209, 3))) {
    AddStatusField(type, kCondMask);
    static_cast<COverlayTypeCombo*>(type)->GetChangedServer().AddHandler(
        SEventRegistration{0, 0, [estimates](zEvent*) { return estimates(), 0; }, kEventChanged, this});
  }
  if (CQdField* s = AddStaticField(6758, CStr())) AddStatusField(s, kCondMask);
  instruments_ = static_cast<CInstListComboField*>(
      AddField(new CInstListComboField(IDC_COND_INSTRUMENT, cond_.InstrumentName, cellTemperature_)));
  if (instruments_) {
    AddStatusField(instruments_, kCondMask);
    instruments_->GetSelChangedServer().AddHandler(SEventRegistration{
        0, 0, [this](zEvent*) { return instruments_->Save(), UpdateEstimates(), 0; }, kEventSelChanged, this});
    instruments_->GetClickedServer().AddHandler(SEventRegistration{
        0, 0, [this](zEvent*) { return instruments_->Load(), UpdateEstimates(), 0; }, kEventClicked, this});
  }
  if (CQdField* s = AddStaticField(6767, CStr())) AddStatusField(s, kCondMask);
  update_ = AddButtonField(IDC_COND_UPDATE);
  if (update_) {
    AddStatusField(update_, kUpdateMask);
    update_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CVedezeAnlCondEditor::OnUpdateMaterial);
  }
  for (int id : {IDC_COND_REYNOLDS, IDC_COND_LARGEST, IDC_COND_TIME, IDC_COND_REYNOLDS_NOTE, IDC_COND_LARGEST_NOTE})
    AddStaticField(id, CStr());
  InitFields();
  materials_->Init();
  liquids_->Init();
  UpdateFields();
  RefreshSampleStatus(false);
  SetUnitTexts();
  if (update_ && (!data_ || data_->IsMtrlPropUpdateLocked())) update_->Enable(false);
  SetTitle(CStr(static_cast<unsigned>(IDS_COND_PAGE)));
}

CVedezeAnlCondEditor::~CVedezeAnlCondEditor() = default;

void CVedezeAnlCondEditor::UpdateFields() {
  shownDescription_ = cond_.Description;
  CQdEditor::UpdateFields();
  if (materials_) materials_->Init();
  if (liquids_) liquids_->Init();
  UpdateEstimates();
}

void CVedezeAnlCondEditor::SetModified(bool modified) {
  MarkChangedAfterAnalysis(this, GetKey(), data_, modified);
  CQdEditor::SetModified(modified);
  if (modified) ShowChangeOnOtherPages(*this);
}

void CVedezeAnlCondEditor::OnUnitSelectionChange() {
  if (Exists()) SetUnitTexts();
}

void CVedezeAnlCondEditor::SetUnitTexts() {
  const bool radius = ShowsRadius();
  // The size labels name diameters or radii as the user's unit choice shows them.
  if (plat::Window* w = GetDlgItem(6760)) w->SetWindowText(CStr(static_cast<unsigned>(radius ? 18265 : 18264)).View());
  if (plat::Window* w = GetDlgItem(6763)) w->SetWindowText(CStr(static_cast<unsigned>(radius ? 18267 : 18266)).View());
  const DVedezeReynoldsNumber r = MakeReynoldsNumber();
  if (CQdField* f = FindField(IDC_COND_REYNOLDS_NOTE))
    f->SetText(FormatTextWith(CStr(static_cast<unsigned>(radius ? IDS_REYNOLDS_NOTE_RADIUS : IDS_REYNOLDS_NOTE)),
                              r.GetFmt().Format(r.GetValue()).ToWide()));
  if (CQdField* f = FindField(IDC_COND_LARGEST_NOTE))
    f->SetText(CStr(static_cast<unsigned>(radius ? IDS_LARGEST_NOTE_RADIUS : IDS_LARGEST_NOTE)));
  UpdateEstimates();
}

void CVedezeAnlCondEditor::UpdateEstimates() {
  if (instruments_ && instruments_->GetWnd()) instruments_->ApplySelection();
  instrumentText_ = cond_.InstrumentName;
  const SAnlCondInputs in = EstimateInputs(cond_, cellTemperature_.GetValue());
  if (CQdField* f = FindField(IDC_COND_LARGEST)) {
    // A size: shown with the unit it is shown in ("XXX" when there is none).
    const CStr size = CAnlCondEstimates::LargestSizeText(in);
    const CStr unit = VedezeStartSizeFmt().units.GetLabel();
    f->SetText(CAnlCondEstimates::LargestSize(in) && !unit.IsEmpty() ? size + CStr(u" ") + unit : size);
  }
  if (CQdField* f = FindField(IDC_COND_REYNOLDS)) f->SetText(CAnlCondEstimates::ReynoldsText(in));
  if (CQdField* f = FindField(IDC_COND_TIME)) f->SetText(CAnlCondEstimates::AnalysisTimeText(in));
}

bool CVedezeAnlCondEditor::LoadFrom(const CFileSpec& file) {
  if (!LoadRecordOrKeep(cond_, file, {&cond_.GetOptions(), &cond_.GetLiquidProperties()})) {
    UpdateFields();
    // The combo shows the chosen file's entry until told otherwise.
    if (auto* files = dynamic_cast<CFileSelectComboField*>(file_)) files->SelectText(shownDescription_);
    return false;
  }
  // The options' page shows the options the file brought.
  if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
  else UpdateFields();
  SetModified(true);
  return true;
}

int CVedezeAnlCondEditor::OnFileChosen(zEvent*) {
  CFileSpec chosen;
  if (!ChosenFile(file_, chosen)) return 1;
  cond_.Description = shownDescription_;
  LoadFrom(chosen);
  return 1;
}

int CVedezeAnlCondEditor::OnUpdateMaterial(zEvent*) {
  if (!IsAnalysedSample(this, GetKey())) return 1;
  if (!data_ || data_->IsMtrlPropUpdateLocked()) return 1;
  CVedezeUpdateMtrlPropEditor dialog(GetWnd(), cond_, *data_);
  dialog.TrackData(cond_);
  dialog.TrackData(cond_.GetLiquidProperties());
  dialog.TrackData(*data_);
  if (dialog.RunModal()) {
    if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
    else UpdateFields();
    SetModified(true);
  } else {
    dialog.RevertData();
    UpdateFields();
  }
  return 1;
}

// ---------------------------------------------------------------- novice panel

CVedezeAnlCondNoviceSubEditor::CVedezeAnlCondNoviceSubEditor(CQdEditor* editor, CVedezeAnalysisCond& cond, void* data)
    : CSubEditor(editor), editor_(editor), cond_(cond), data_(data), shownDescription_(cond.Description) {
  file_ = AddConditionsFileCombo(*this, IDC_NOVICE_COND_FILE, cond_.Description);
  if (file_) {
    AddStatusField(file_, kNoviceMask);
    file_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CVedezeAnlCondNoviceSubEditor::OnFileChosen);
  }
  for (int id : {6621, 6625, static_cast<int>(IDC_NOVICE_MATERIAL), 6627, static_cast<int>(IDC_NOVICE_LIQUID)})
    if (CQdField* s = AddStaticField(id, CStr())) AddStatusField(s, kNoviceMask);
  if (auto* d = AddNumericEditField(6635, cond_.GetSampleProperties().Density, 6636, 6637))
    AddStatusField(d, kNoviceMask);
  AddAnlOptsNoviceFields(*this, cond_.GetOptions());
}

void CVedezeAnlCondNoviceSubEditor::Refresh() {
  shownDescription_ = cond_.Description;
  if (CQdField* f = FindField(IDC_NOVICE_MATERIAL)) f->SetText(cond_.GetSampleProperties().Name);
  if (CQdField* f = FindField(IDC_NOVICE_LIQUID)) f->SetText(cond_.GetLiquidProperties().Name);
}

int CVedezeAnlCondNoviceSubEditor::OnFileChosen(zEvent*) {
  CFileSpec chosen;
  if (!ChosenFile(file_, chosen)) return 1;
  cond_.Description = shownDescription_;
  const bool loaded = LoadRecordOrKeep(cond_, chosen, {&cond_.GetOptions(), &cond_.GetLiquidProperties()});
  if (editor_) {
    editor_->UpdateFields();
    if (loaded) editor_->SetModified(true);
  }
  if (auto* files = dynamic_cast<CFileSelectComboField*>(file_); files && !loaded) files->SelectText(shownDescription_);
  Refresh();
  return 1;
}

// ---------------------------------------------------------------- material update

CVedezeUpdateMtrlPropEditor::CVedezeUpdateMtrlPropEditor(plat::Window* parent, CVedezeAnalysisCond& cond,
                                                         CVedezeCollectedData& data)
    : CMessageFormDlg(parent, IDD_UPDATE_MATERIAL), cond_(cond), data_(data) {
  if (const CParticleAppData* app = CParticleAppData::Get()) library_ = app->GetSamplePropList();
  instrumentText_ = cond_.InstrumentName;
  if (CQdButtonField* b = AddButtonField(IDC_UPDATE_BASELINE))
    b->setNotifyClicked([this] {
      CSelectBaselineDlg baseline(this, data_);
      if (baseline.RunModal()) EnableAccept();
    });
  auto* materials = new CSampleListSubEditor(this, library_, cond_.GetSampleProperties(), StoreMaterials, LoadMaterials,
                                             [this](int) { EnableAccept(); });
  AddSubEditor(materials);
  if (materials->GetPropEditor() && materials->GetPropEditor()->GetDensityField())
    materials->GetPropEditor()->GetDensityField()->GetChangedServer().AddHandler(
        SEventRegistration{0, 0, [this](zEvent*) { return EnableAccept(), 0; }, kEventChanged, this});
  CLiquidListSubEditor* liquids = AddLiquidListSubEditor(cond_.GetLiquidProperties(), *this, &instrumentText_,
                                                         &cellTemperature_, true, [this](int) { EnableAccept(); });
  SetOpenCallback([materials, liquids] {
    materials->Init();
    liquids->Init();
  });
}

CVedezeUpdateMtrlPropEditor::~CVedezeUpdateMtrlPropEditor() = default;

void CVedezeUpdateMtrlPropEditor::EnableAccept() {
  if (CQdButtonField* ok = GetAcceptField()) ok->Enable(true);
}

bool CVedezeUpdateMtrlPropEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  if (!LogYesNoId(IDS_CONFIRM_REDUCE_ALL, this, 2).IsYes()) return false;
  return cond_.ReduceAllTests(data_);
}

// ---------------------------------------------------------------- baseline choice

CSelectBaselineDlg::CSelectBaselineDlg(plat::Window* parent, CVedezeCollectedData& data)
    : CMessageFormDlg(parent, IDD_SELECT_BASELINE), data_(data), use_(data.UsesSelectedBaseline()) {
  check_ = AddBoolCheckField(use_, IDC_BASELINE_USE);
  combo_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_BASELINE_CHOICE)));
  if (combo_) combo_->setNotifySelChanged([this] { OnSelection(); });
  AddStaticField(IDC_BASELINE_DATE, CStr());
  AddStaticField(IDC_BASELINE_INTENSITY, CStr());
}

bool CSelectBaselineDlg::OnInitDialog() {
  const bool ok = CMessageFormDlg::OnInitDialog();
  if (!combo_ || !combo_->GetWnd()) return ok;
  const bool was = combo_->EnableNotify(false);
  combo_->ResetContent();
  combo_->AddItem(CStr(u"[-]"), -1, false);
  bool any = false;
  const CReportDateTime selected = data_.GetSelectedBaseline().GetDateTime();
  for (int n = 0; n < GetAnalyzerCount(); ++n) {
    const IParticleAnalyzer* a = GetAnalyzer(n);
    const CBaseline* b = a ? a->GetCurrentBaseline() : nullptr;
    if (!b) continue;
    any = true;
    combo_->AddItem(FormatTextWith(CStr(static_cast<unsigned>(IDS_BASELINE_OF)), a->GetName().ToWide()), n,
                    b->GetDateTime() == selected);
  }
  if (combo_->GetCurSel() < 0) combo_->SetCurSel(0, true);
  combo_->EnableNotify(was);
  if (!any) combo_->Enable(false);
  UpdateFields();
  return ok;
}

void CSelectBaselineDlg::OnSelection() {
  if (!combo_) return;
  int at = combo_->GetCurSel();
  if (at < 0) at = combo_->GetCount() == 1 ? 0 : 1;
  const int n = at < combo_->GetCount() ? combo_->GetItemData(at) : -1;
  const IParticleAnalyzer* a = n >= 0 ? GetAnalyzer(n) : nullptr;
  if (const CBaseline* b = a ? a->GetCurrentBaseline() : nullptr) {
    data_.SetSelectedBaseline(*b, a->GetBaselinePeriod());
    if (check_) check_->Enable(true);
  } else {
    combo_->SetCurSel(0, true);
  }
  if (combo_->GetCurSel() == 0) {
    if (check_) check_->Enable(false);
    data_.SetSelectedBaseline(CBaseline(), 0.0);
  }
  RefreshTexts();
}

void CSelectBaselineDlg::RefreshTexts() {
  CBaseline& b = data_.GetSelectedBaseline();
  const bool empty = b.GetCurve().GetCount() == 0;
  CReportDateTime when = b.GetDateTime();
  const DVedezeKiloCounts k = data_.GetSelectedBaselineIntensity();
  if (CQdField* f = FindField(IDC_BASELINE_DATE)) f->SetText(empty ? CStr() : when.Format());
  if (CQdField* f = FindField(IDC_BASELINE_INTENSITY)) f->SetText(empty ? CStr() : k.GetFmt().Format(k.GetValue()));
}

void CSelectBaselineDlg::UpdateFields() {
  CMessageFormDlg::UpdateFields();
  if (check_) check_->Enable(use_ || data_.GetSelectedBaseline().GetCurve().GetCount() != 0);
  RefreshTexts();
}

bool CSelectBaselineDlg::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  if (use_ != data_.UsesSelectedBaseline()) data_.SetUseSelectedBaseline(use_);
  return true;
}

// ---------------------------------------------------------------- options

namespace {

CQdNumericEditField<unsigned short>* AddCount(CQdFieldContainerBase& form, int id, TFormattedNumeric<unsigned short>& q,
                                              int label, int unit) {
  return static_cast<CQdNumericEditField<unsigned short>*>(
      form.AddField(new CQdNumericEditField<unsigned short>(id, q, label, unit)));
}

short& OptionWord(uint16_t& v) { return reinterpret_cast<short&>(v); }

}  // namespace

void AddAnlOptsNoviceFields(CQdFieldContainerBase& form, CVedezeAnalysisOptions& options) {
  if (auto* tests = AddCount(form, IDC_NOVICE_TESTS, options.NumberOfTests, 6641, 0)) form.AddStatusField(tests, kNoviceMask);
  if (CQdCheckField* rinse = form.AddShortCheckField(OptionWord(options.RinseSwitch), IDC_NOVICE_RINSE))
    form.AddStatusField(rinse, kNoviceMask);
}

CAnlOptionsEditor::CAnlOptionsEditor(CContainer* parent, CVedezeAnalysisOptions& options, CVedezeCollectedData* data)
    : CQdEditor(IDD_ANL_OPTIONS, parent, &options, options.GetFileSpec()), options_(options), data_(data) {
  CQdCheckField* rinse = AddShortCheckField(OptionWord(options_.RinseSwitch), 6744);
  CQdRadioField* rinseType = AddRadioField(OptionWord(options_.RinseType), 6745, 6746);
  AddField(new COverlayTypeCombo(6728, &options_.StirSpeed, CVedezeAnalysisOptions::IDS_STIR_NAME0, 2));
  AddShortCheckField(OptionWord(options_.StopAtMassPercent), 6733);
  if (auto* n = AddCount(*this, 6736, options_.NumberOfTests, 6737, 0)) (void)n;
  AddShortCheckField(OptionWord(options_.LeavePumpOn), 6738);
  AddShortCheckField(OptionWord(options_.WaitForTemperature), 6739);
  AddField(new COverlayTypeCombo(6742, &options_.BubbleDetection, CVedezeAnalysisOptions::IDS_BUBBLE_NAME0, 3));
  AddStaticField(6729, CStr());
  AddStaticField(6743, CStr());
  AddCount(*this, 6725, options_.StirTime, 6726, 6727);
  AddCount(*this, 6730, options_.ProbeTime, 6731, 6732);
  AddNumericEditField(6734, options_.EndingPercent, 0, 6735);
  AddCount(*this, 6747, options_.RinseCycles, 0, 0);
  AddCount(*this, 6740, options_.PumpSpeed, 6741, 0);
  AddCount(*this, 6748, options_.RinsePumpSpeed, 6749, 0);
  auto* mix = static_cast<CQdNumericEditField<unsigned short>*>(
      AddField(new CQdNumericEditField<unsigned short>(6750, options_.MixStirSpeed, 3, 0, 6751, 0, NoUnits())));
  if (mix) mix->SetRange(1, 10);
  const auto rules = [this] { ApplyRules(); };
  if (rinse) rinse->setNotifyChanged(rules);
  if (rinseType) rinseType->setNotifyChanged(rules);
  InitFields();
  UpdateFields();
  RefreshSampleStatus(true);
  SetTitle(CStr(static_cast<unsigned>(IDS_OPTIONS_PAGE)));
}

void CAnlOptionsEditor::UpdateFields() {
  CQdEditor::UpdateFields();
  ApplyRules();
}

void CAnlOptionsEditor::ApplyRules() {
  const bool rinse = options_.RinseSwitch != 0;
  for (int id : {6745, 6746, 6748, 6749}) EnableField(id, rinse);
  EnableField(6747, rinse && options_.RinseType == 1);
}

void CAnlOptionsEditor::SetModified(bool modified) {
  MarkChangedAfterAnalysis(this, GetKey(), data_, modified);
  CQdEditor::SetModified(modified);
  if (modified) ShowChangeOnOtherPages(*this);
}

bool CreateAnlCondEditors(CContainer* parent, CVedezeAnalysisCond& cond, CVedezeCollectedData* data) {
  if (!parent || !GetDialogTemplateSize(IDD_ANL_COND).created) return false;
  auto* page = new CVedezeAnlCondEditor(parent, cond, data);
  if (!page->Exists()) return false;
  if (!GetDialogTemplateSize(IDD_ANL_OPTIONS).created) return false;
  return (new CAnlOptionsEditor(parent, cond.GetOptions(), data))->Exists();
}

}  // namespace NPartlib

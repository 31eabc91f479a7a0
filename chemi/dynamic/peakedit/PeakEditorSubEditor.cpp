#include "chemi/dynamic/peakedit/PeakEditorSubEditor.h"

#include "core/Log.h"

#include <algorithm>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/PeakQuantities.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/ui/MassSpecImport.h"
#include "chemi/dynamic/PeakEditorData.h"
#include "chemi/dynamic/PrepPeakData.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/ui/FlowChemSampleInfoEditor.h"
#include "chemi/dynamic/ui/IntegrationOptionsDlg.h"
#include "chemi/dynamic/ui/StoParamEditor.h"
#include "chemi/dynamic/peakedit/EditPeaksListCtrl.h"
#include "chemi/dynamic/peakedit/PeakEditGraphWin.h"
#include "chemi/dynamic/peakedit/PeakEditor.h"
#include "chemi/dynamic/peakedit/PeakFitGraphWin.h"
#include "chemi/dynamic/peakedit/NexilxxStoParamDlg.h"
#include "chemi/dynamic/peakedit/SelectCalDlg.h"
#include "chemi/dynamic/peakedit/TemperatureOptionsDlg.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "chemi/dynamic/calibration/CalibrationDirectory.h"
#include "chemi/dynamic/calibration/SavedCalibration.h"
#include "core/FormatText.h"
#include "chemi/dynamic/calibration/ui/CalibrationCommands.h"
#include "core/Units.h"
#include "platform/ui/Application.h"
#include "documents/DocumentShell.h"
#include "documents/FAttrGroup.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EventServer.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "reports/framework/ReportGraphData.h"
#include "services/IniSettings.h"

namespace {

const CStr& HideMarksKey() {
  static const CStr key(u"HidePeakMarks");
  return key;
}

CStr TemperatureAxisItem() {
  CStr text(CPeakEditor::IDS_TEMPERATURE_AXIS);
  text.Replace(CStr(u"%s"), DCelsius2(0).GetUnits().GetLabel());
  return text;
}

}  // namespace

CPeakEditorSubEditor::CPeakEditorSubEditor(CPeakEditor& editor, std::shared_ptr<CPeakEditorData> data, NFlowChem::EModel model)
    : CPeakEditorPanel(&editor), editor_(editor), data_(std::move(data)), model_(model) {
  if (data_) {
    startValue_ = data_->HasStartValueFlag();
    inverted_ = data_->IsSignalInverted();
    smoothing_ = data_->IsSmoothingEnabled();
    order_ = data_->GetSmoothingOrder();
    width_ = data_->GetSmoothingWidth();
    xAxis_ = data_->GetXAxisType();
    experiment_ = data_->GetCurrentIndex();
    viewType_ = data_->GetViewType();
    data_->SetPeaksOff(ReadProfileInt(CIniSettings::SectionName(1), HideMarksKey(), 0) != 0);
    hideMarks_ = data_->IsPeaksOff();
  }
  viewRadio_ = AddRadioField(viewType_, IDC_VIEW_INTEGRATED, IDC_VIEW_FITTED);
  if (viewRadio_) viewRadio_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CPeakEditorSubEditor::OnViewChanged);
  experimentCombo_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxTypedField<uint32_t>(IDC_EXPERIMENT, &experiment_)));
  if (experimentCombo_)
    experimentCombo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CPeakEditorSubEditor::OnExperimentSelected);
  FillExperimentCombo(static_cast<int>(experiment_));
  auto check = [this](bool& member, int id, int (CPeakEditorSubEditor::*handler)(zEvent*)) {
    CQdCheckField* f = AddBoolCheckField(id, member);
    if (f) f->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, handler);
    return f;
  };
  check(startValue_, IDC_START_VALUE, &CPeakEditorSubEditor::OnStartValueChanged);
  check(inverted_, IDC_INVERT, &CPeakEditorSubEditor::OnInvertChanged);
  check(smoothing_, IDC_SMOOTHING, &CPeakEditorSubEditor::OnSmoothingChanged);
  hideField_ = check(hideMarks_, IDC_HIDE_MARKS, &CPeakEditorSubEditor::OnHidePeakMarksChanged);
  // Hiding the marks is the user's setting: the sample does not change.
  if (hideField_) hideField_->SuppressModifiedNotice();
  struct SSmoothingField {
    int id;
    uint16_t* member;
    uint16_t minimum, maximum;
  };
  const SSmoothingField smoothingFields[] = {
      {IDC_SMOOTHING_ORDER, &order_, CPeakEditorData::kSmoothingOrderMin, CPeakEditorData::kSmoothingOrderMax},
      {IDC_SMOOTHING_WIDTH, &width_, CPeakEditorData::kSmoothingWidthMin, CPeakEditorData::kSmoothingWidthMax}};
  for (const SSmoothingField& s : smoothingFields) {
    auto* f = static_cast<CQdNumericEditField<unsigned short>*>(
        AddField(new CQdNumericEditField<unsigned short>(s.id, *s.member, 3, 0, 0, 0, NoUnits())));
    if (!f) continue;
    // A value the filter does not take is refused as typed.
    f->SetRange(s.minimum, s.maximum);
    f->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CPeakEditorSubEditor::OnSmoothingChanged);
  }
  xAxisCombo_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxTypedField<int>(IDC_XAXIS, &xAxis_)));
  if (xAxisCombo_) {
    // The axis shows the data another way; the sample does not change.
    xAxisCombo_->SuppressModifiedNotice();
    xAxisCombo_->AddItem(CStr(CPeakEditor::IDS_TIME_AXIS), 0, xAxis_ == 0);
    xAxisCombo_->AddItem(TemperatureAxisItem(), 1, xAxis_ == 1);
    xAxisCombo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CPeakEditorSubEditor::OnXAxisSelected);
  }
  modelCombo_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxTypedField<uint32_t>(IDC_CURVE_MODEL, &curveModel_)));
  if (modelCombo_) {
    for (int t = 0; t <= 5; ++t)
      modelCombo_->AddItem(CStr(static_cast<unsigned>(CFitPeaksListCtrl::IDS_SHAPE_FIRST + t)), t, t == 0);
    modelCombo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CPeakEditorSubEditor::OnCurveModelChanged);
  }
  find_ = Button(IDC_FIND, &CPeakEditorSubEditor::OnFindAllPeaks);
  clear_ = Button(IDC_CLEAR, &CPeakEditorSubEditor::OnClearPeaks);
  Button(IDC_INTEGRATION, &CPeakEditorSubEditor::OnIntegrationSettings);
  Button(IDC_STOICHIOMETRY, &CPeakEditorSubEditor::OnStoichiometry);
  Button(IDC_METALS, &CPeakEditorSubEditor::OnMetals);
  Button(IDC_TEMPERATURE_OPTIONS, &CPeakEditorSubEditor::OnTemperatureOptions);
  Button(IDC_CALIBRATE, &CPeakEditorSubEditor::OnCalibrate);
  if (CQdButtonField* b = Button(IDC_IMPORT_MASS_SPEC, &CPeakEditorSubEditor::OnImportMassSpec))
    editor_.AddStatusField(b, 2);
  removeMassSpec_ = Button(IDC_REMOVE_MASS_SPEC, &CPeakEditorSubEditor::OnRemoveMassSpec);
  if (removeMassSpec_) editor_.AddStatusField(removeMassSpec_, 2);
  if (const CSampleInformationBase* info = editor_.GetSample().GetSampleInfo()) mass_ = info->GetSampleMass();
  massField_ = AddNumericEditField(IDC_SAMPLE_MASS, mass_, IDC_SAMPLE_MASS_LABEL, IDC_SAMPLE_MASS_UNIT);
  if (massField_)
    massField_->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CPeakEditorSubEditor::OnSampleMassChanged);
  fitFromPeaks_ = Button(IDC_FIT_FROM_PEAKS, &CPeakEditorSubEditor::OnFitFromPeaks);
  clearSets_ = Button(IDC_CLEAR_SETS, &CPeakEditorSubEditor::OnClearPeaks);
  fitSets_ = Button(IDC_FIT_SETS, &CPeakEditorSubEditor::OnFitSets);
  snap_ = Button(IDC_SNAP, &CPeakEditorSubEditor::OnSnapToSignal);
  delete_ = Button(IDC_DELETE, &CPeakEditorSubEditor::OnDeleteSelected);
  deleteSet_ = Button(IDC_DELETE_SET, &CPeakEditorSubEditor::OnDeleteSet);
  listField_ = static_cast<CPeakListCtrlField*>(AddField(new CPeakListCtrlField(IDC_PEAK_LIST)));
  if (listField_) {
    auto list = std::make_unique<CEditPeaksListCtrl>(editor_, *listField_);
    list_ = list.get();
    listField_->SetList(std::move(list));
  }
  fitListField_ = static_cast<CPeakListCtrlField*>(AddField(new CPeakListCtrlField(IDC_FIT_LIST)));
  if (fitListField_) {
    auto list = std::make_unique<CFitPeaksListCtrl>(editor_, *fitListField_);
    fitList_ = list.get();
    fitListField_->SetList(std::move(list));
  }
}

CPeakEditorSubEditor::~CPeakEditorSubEditor() = default;

CQdButtonField* CPeakEditorSubEditor::Button(int id, int (CPeakEditorSubEditor::*handler)(zEvent*)) {
  CQdButtonField* b = AddButtonField(id);
  if (b) b->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, handler);
  return b;
}

void CPeakEditorSubEditor::FillExperimentCombo(int selected) {
  if (!experimentCombo_ || !data_) return;
  experimentCombo_->ResetContent();
  for (size_t i = 0; i < data_->GetExperimentCount(); ++i)
    if (CExperiment* x = data_->GetExperiment(i))
      experimentCombo_->AddItem(x->GetDescription(), static_cast<int>(i), static_cast<int>(i) == selected);
  if (experimentCombo_->Exists() && selected >= 0) experimentCombo_->SetCurSel(selected, true);
  experiment_ = static_cast<uint32_t>(selected < 0 ? 0 : selected);
  experimentCombo_->Enable(data_->GetExperimentCount() > 1);
}

void CPeakEditorSubEditor::InitPanel() {
  auto prep = editor_.GetPreparedData();
  const size_t i = data_ ? data_->GetCurrentIndex() : 0;
  if (prep && prep->IsPlottable(i)) {
    const int t = prep->GetExperimentType(i);
    if (xAxisCombo_) xAxisCombo_->Enable(t != 6 && t != 11);
    if (viewRadio_) viewRadio_->Enable(t != 6 && t != 11);
    if (experimentCombo_) experimentCombo_->Enable(data_->GetExperimentCount() > 1);
  } else {
    DisableAll();
  }
  if (modelCombo_ && modelCombo_->Exists()) modelCombo_->SetCueBanner(CStr(IDS_CURVE_MODEL_CUE).View());
  ShowCurrentExperiment();
  CChemLibCollectedData* collected = editor_.GetCollectedData();
  const uint32_t remembered = collected ? collected->GetPeakEditorSelection() : 0;
  if (remembered > 0 && data_ && remembered < data_->GetExperimentCount()) {
    FillExperimentCombo(static_cast<int>(remembered));
    OnExperimentSelected(nullptr);
  }
}

void CPeakEditorSubEditor::OnUnitsChanged() {
  if (!xAxisCombo_ || !xAxisCombo_->Exists()) return;
  // The temperature entry names the unit: the list is made again with the
  // same entry chosen.
  const int chosen = xAxisCombo_->GetCurSel() >= 0 ? xAxisCombo_->GetCurSel() : xAxis_;
  xAxisCombo_->ResetContent();
  xAxisCombo_->AddItem(CStr(CPeakEditor::IDS_TIME_AXIS), 0, chosen == 0);
  xAxisCombo_->AddItem(TemperatureAxisItem(), 1, chosen == 1);
  xAxisCombo_->SetCurSel(chosen == 1 ? 1 : 0, true);
}

void CPeakEditorSubEditor::Reload() {
  if (!data_) return;
  startValue_ = data_->HasStartValueFlag();
  inverted_ = data_->IsSignalInverted();
  smoothing_ = data_->IsSmoothingEnabled();
  order_ = data_->GetSmoothingOrder();
  width_ = data_->GetSmoothingWidth();
  hideMarks_ = data_->IsPeaksOff();
  viewType_ = data_->GetViewType();
  for (CQdField* f : GetFields())
    if (f != experimentCombo_ && f != xAxisCombo_) f->Load();
}

void CPeakEditorSubEditor::ShowCurrentExperiment() {
  EnableRemoveMassSpec();
  if (!data_ || !experimentCombo_) return;
  const int s = experimentCombo_->Exists() ? experimentCombo_->GetCurSel() : static_cast<int>(experiment_);
  if (s < 0) return;
  if (CPeaksGraph* g = editor_.GetGraphWindow())
    if (CReportGraphData* item = g->GetGraph(); item && !item->GetCurves().empty()) editor_.KeepCurveStyle(*item->GetCurve(0));
  data_->SetCurrentExperiment(static_cast<uint32_t>(s));
  CExperiment* x = data_->GetCurrentExperiment();
  const bool fit = viewRadio_ && x && x->UsesFitPeaks();
  ShowControlSets(fit);
  data_->SetViewType(fit ? CPeakEditorData::FittedPeaks : CPeakEditorData::IntegratedPeaks);
  EnableSnapButton(false);
  Reload();
  const int type = x ? x->GetExperimentType() : 0;
  std::shared_ptr<CPeaksGraph> window;
  if (fit) {
    if (xAxisCombo_) xAxisCombo_->Enable(false);
    xAxis_ = 0;
    data_->SetXAxisType(CPeakEditorData::TimeAxis);
    if (xAxisCombo_ && xAxisCombo_->Exists()) xAxisCombo_->SetCurSel(0, true);
    if (fitList_) fitList_->Select(-1);
    window = std::make_shared<CPeakFitGraphWin>(editor_);
  } else {
    if (xAxisCombo_) xAxisCombo_->Enable(type != 6 && type != 11);
    if (type == 6 || type == 11) xAxis_ = 0;
    data_->SetXAxisType(static_cast<CPeakEditorData::EXAxisType>(xAxis_));
    if (find_) {
      // Greyed on the temperature axis: the tip says why.
      find_->Enable(xAxis_ == 0);
      find_->SetToolTip(xAxis_ == 0 ? std::u16string_view() : CStr(IDS_FIND_ON_TIME_AXIS).View());
    }
    if (xAxisCombo_ && xAxisCombo_->Exists()) xAxisCombo_->SetCurSel(xAxis_, true);
    if (list_) list_->Select(-1);
    window = std::make_shared<CPeakEditGraphWin>(editor_);
  }
  editor_.ShowGraph(window);
  window->GetController().ResetState();
  if (smoothing_ != (smoothingShown_ != 0)) {
    window->RefreshPlateauPeaks();
    smoothingShown_ = smoothing_ ? 1 : 0;
  }
  if (CPeakTableListCtrl* list = GetListControl()) list->Fill(-1);
  EnableDeleteButtons(false);
  OfferSavedCalibration();
}

void CPeakEditorSubEditor::OfferSavedCalibration() {
  CExperiment* x = data_ ? data_->GetCurrentExperiment() : nullptr;
  auto prep = editor_.GetPreparedData();
  if (!x || !prep || !NPeakSource::UsesValidCalibration(*x)) return;
  const size_t i = data_->GetCurrentIndex();
  if (!prep->IsPlottable(i) || !offered_.insert(x).second) return;
  const CStr serial = x->GetChannelName().IsEmpty() ? CStr(u"MASS") : x->GetChannelName();
  SSavedCalibrationState s = FindSavedCalibration(serial, x->GetCalibration());
  if (!s.found || !s.differs) return;
  // Asked as the sample's window opened: that answer stands.
  if (CChemLibCollectedData* collected = editor_.GetCollectedData())
    for (size_t k = 0; k < collected->GetExperimentCount(); ++k)
      if (collected->GetExperiment(k) == x && WasSavedCurveOffered(collected->GetFileSpec(), k, s.saved)) return;
  const CStr name = FormatTextWith(CStr(u"%1% (%2%)"), static_cast<int>(i + 1), x->GetDescription().ToWide());
  // A signal calibration's peaks come from the converted signal: another
  // curve finds them anew, which the user does in the calibration dialog.
  if (!s.saved.IsPeakArea() || !x->GetCalibration().IsPeakArea()) {
    LogMessageBox(SavedCalibrationNotTaken(name, x->GetShownCalibrationName(), x->GetCalibration(), s),
                  plat::GetMainWindow());
    return;
  }
  if (!LogYesNo(SavedCalibrationQuestion(name, x->GetShownCalibrationName(), x->GetCalibration(), s),
                plat::GetMainWindow())
           .IsYes())
    return;
  NFlowChem::CPreparedData& entry = data_->GetPreparedDataList()->GetAt(i);
  x->SetCalibration(s.saved);
  x->SetUseCalibration(1);
  entry.SetCalibration(x->GetCalibration());
  entry.SetUsesInvalidCalibration(NPeakSource::UsesInvalidCalibration(*x));
  entry.SetUsesValidCalibration(NPeakSource::UsesValidCalibration(*x));
  // The saved curve converts every peak's area; the limits stay.
  for (SPeakRecord& r : editor_.GetCurrentPeakRecords()) data_->UpdateQuantity(r);
  data_->Commit(true);
  AfterGraphEdit();
  if (CPeakTableListCtrl* list = GetListControl()) list->Fill(-1);
  editor_.SetModified(true);
}

void CPeakEditorSubEditor::ShowControlSets(bool fit) {
  for (int id : {IDC_FIT_FROM_PEAKS, IDC_CLEAR_SETS, IDC_FIT_SETS, IDC_DELETE_SET, IDC_CURVE_MODEL, IDC_FIT_LIST})
    ShowField(id, fit);
  for (int id : {IDC_FIND, IDC_CLEAR, IDC_PEAK_LIST}) ShowField(id, !fit);
}

void CPeakEditorSubEditor::SetCurveModel(int type) {
  if (type < 0 || type > 5) return;
  curveModel_ = static_cast<uint32_t>(type);
  if (modelCombo_ && modelCombo_->Exists()) modelCombo_->SetCurSel(type, true);
}

int CPeakEditorSubEditor::OnViewChanged(zEvent*) {
  if (!data_ || !viewRadio_ || !data_->GetCurrentExperiment()) return 1;
  viewRadio_->Save();
  data_->SetViewType(viewType_ == 1 ? CPeakEditorData::FittedPeaks : CPeakEditorData::IntegratedPeaks);
  // The view decides which peaks the experiment reports.
  data_->Commit(false);
  editor_.SetModified(true);
  ShowCurrentExperiment();
  return 1;
}

int CPeakEditorSubEditor::OnCurveModelChanged(zEvent*) {
  if (!data_ || !editor_.IsFitView()) return 1;
  if (modelCombo_) modelCombo_->Save();
  auto& sets = data_->GetFitSets(data_->GetCurrentIndex());
  const int row = fitList_ ? fitList_->GetSelectedRow() : -1;
  const auto [set, curve] = fitList_ ? fitList_->FindRow(row) : std::pair<int, int>{-1, -1};
  const auto model = static_cast<uint16_t>(curveModel_);
  if (row < 0) {
    for (CPeakSet& s : sets)
      for (size_t k = 0; k < s.GetCurveCount(); ++k) s.SetCurveType(model, k);
  } else if (set >= 0 && curve >= 0 && set < static_cast<int>(sets.size())) {
    sets[static_cast<size_t>(set)].SetCurveType(model, static_cast<size_t>(curve));
  }
  data_->Commit(false);
  editor_.SetModified(true);
  if (fitList_) fitList_->Fill(row);
  AfterGraphEdit();
  return 1;
}

int CPeakEditorSubEditor::OnFitFromPeaks(zEvent*) {
  if (auto* g = dynamic_cast<CPeakFitGraphWin*>(editor_.GetGraphWindow())) g->FitAllFoundPeaks();
  editor_.SetModified(true);
  AfterGraphEdit();
  return 1;
}

int CPeakEditorSubEditor::OnIntegrationSettings(zEvent*) {
  if (!data_ || !data_->GetCurrentExperiment()) return 1;
  CIntegrationOptions options;
  options.FromSettings(data_->GetIntegrationSettings());
  // Cancel leaves the settings, the experiment and the document as they were.
  if (!EditIntegrationOptions(options, false)) return 1;
  data_->SetIntegrationSettings(options.ToSettings());
  ShowCurrentExperiment();
  // The experiment keeps the settings the search uses.
  data_->ApplyIntegrationSettings();
  editor_.SetModified(true);
  return 1;
}

int CPeakEditorSubEditor::OnTemperatureOptions(zEvent*) {
  CExperiment* x = data_ ? data_->GetCurrentExperiment() : nullptr;
  if (!x) return 1;
  const uint16_t type = x->GetExperimentType();
  const bool offerCorrection =
      editor_.GetSample().GetSubsetOptions().IsOn(6148) && type != 6 && type != 7 && type != 11;
  const bool corrected = x->GetSignalCorrection() != 0;
  CInterpOptsDlg dlg(plat::GetMainWindow(), &editor_, x->GetInterpolateTemperature() != 0, x->GetInterpolationStart(),
                     x->GetInterpolationEnd(), corrected, offerCorrection);
  if (!dlg.RunModal()) return 1;
  plat::WaitCursor wait;
  x->SetTemperatureInterpolation(dlg.IsInterpolating());
  x->SetInterpolationRange(dlg.GetStart(), dlg.GetEnd());
  const bool correctionChanged = dlg.IsSignalCorrected() != corrected;
  if (correctionChanged) x->SetSignalCorrection(dlg.IsSignalCorrected());
  // The peaks take the temperatures of their times again.
  editor_.RecomputePeakTemperatures();
  if (correctionChanged) {
    // Another signal: the peaks found on the old one no longer hold, and
    // the peaks drawn next are integrated on the new one.
    editor_.ClearPeaks(true);
    if (auto prep = editor_.GetPreparedData()) {
      const size_t i = data_->GetCurrentIndex();
      prep->ReloadSignal(*x, i);
      prep->RefreshSeries(*x, data_->GetViewState(), prep->GetCalibration(i).IsInverted());
      prep->RefreshTemperatures(*x, i);
    }
    AfterGraphEdit();
  }
  editor_.SetModified(true);
  ShowCurrentExperiment();
  return 1;
}

int CPeakEditorSubEditor::OnStoichiometry(zEvent*) {
  CExperiment* x = data_ ? data_->GetCurrentExperiment() : nullptr;
  if (!x) return 1;
  // The sample's metals with the experiment's own stoichiometry.
  MetalTable working;
  if (auto metals = data_->GetMetalTable()) working = *metals;
  if (working.GetCount() == 0) working.Append(working.GetAt(0));
  working.ApplyStoichiometryMap(x->GetMetalTable().RebuildStoichiometryMap());
  MetalTable::StoMap map = working.RebuildStoichiometryMap();
  if (map.empty()) return 1;
  // The first-generation instruments give each metal one factor only.
  CStr model;
  if (CSubsetFile* f = editor_.GetSample().GetSubsetFile()) model = f->GetAttribute(FATTR_SECOND_NAME);
  if (model == CStr(u"Zorp") || model == CStr(u"Jevk")) {
    CNexilxxStoParamDlg dlg(plat::GetMainWindow(), &editor_, map);
    if (!dlg.RunModal()) return 1;
  } else {
    StoParamEditor dlg(&editor_, map, false);
    // Unless every gas may adsorb, the lists offer the gases marked for
    // chemisorption only.
    if (!editor_.GetSample().GetSubsetOptions().IsOn(8197))
      dlg.UpdateBrowseCombos(11, CStr::FromUtf8(std::to_string(0)), true);
    if (!dlg.RunModal()) return 1;
  }
  working.ApplyStoichiometryMap(map);
  x->SetMetalTable(working);
  editor_.SetModified(true);
  return 1;
}

int CPeakEditorSubEditor::OnMetals(zEvent*) {
  // The loadings of an analysed sample: an assay that came after the
  // analysis is typed here, where the sample information's page shows the
  // table read-only.
  auto* container = dynamic_cast<CDocumentContainer*>(editor_.GetDocumentFrame());
  auto* info = dynamic_cast<NFlowChem::CSampleInfo*>(editor_.GetSample().GetSampleInfo());
  if (!container || !info) return 1;
  NFlowChem::OpenMetalTablePage(*container, &editor_, *info, false);
  return 1;
}

int CPeakEditorSubEditor::OnImportMassSpec(zEvent*) {
  CExperiment* e = editor_.GetBaseExperiment();
  // The new channels join the base experiment's group: the editor opens
  // again on the group with them.
  if (e && NFlowChem::ImportMassSpecDataIntoExperiment(editor_.GetSample(), *e)) {
    // The sample now holds more than it saved: Save writes the new records.
    editor_.SetModified(true);
    const int s = experimentCombo_ && experimentCombo_->Exists() ? experimentCombo_->GetCurSel() : 0;
    editor_.OnShowExperiment(static_cast<uint32_t>(std::max(0, s)), editor_.IsTimeAxis());
  }
  return 1;
}

bool CPeakEditorSubEditor::FindLink(const CExperiment* linked, CExperiment*& parent, uint16_t& position) const {
  CChemLibCollectedData* collected = editor_.GetCollectedData();
  if (!linked || !collected || linked->IsDetectorData()) return false;
  for (CExperiment* e : collected->GetExperimentList().Items()) {
    if (!e) continue;
    const auto links = collected->GetLinkedExperiments(e);
    if (!links) continue;
    for (size_t k = 0; k < links->GetCount(); ++k)
      if (links->GetAt(k) == linked) {
        parent = e;
        position = static_cast<uint16_t>(k);
        return true;
      }
  }
  return false;
}

void CPeakEditorSubEditor::EnableRemoveMassSpec() {
  if (!removeMassSpec_ || !data_) return;
  CExperiment* parent = nullptr;
  uint16_t position = 0;
  // Only a linked mass-spectrometer experiment can go, and never the last
  // experiment the editor shows.
  removeMassSpec_->Enable(data_->GetExperimentCount() > 1 &&
                          FindLink(data_->GetCurrentExperiment(), parent, position));
}

int CPeakEditorSubEditor::OnRemoveMassSpec(zEvent*) {
  if (!data_ || data_->GetExperimentCount() < 2) return 1;
  const size_t s = data_->GetCurrentIndex();
  CExperiment* parent = nullptr;
  uint16_t position = 0;
  if (!FindLink(data_->GetExperiment(s), parent, position)) return 1;
  CChemLibCollectedData* collected = editor_.GetCollectedData();
  // The editor shows the experiment before the removed one when the last
  // goes, else the one that takes its place.
  const uint32_t next = static_cast<uint32_t>(s + 1 == data_->GetExperimentCount() ? s - 1 : s);
  editor_.OnShowExperiment(next, editor_.IsTimeAxis(), [collected, parent, position] {
    collected->RemoveLinkedMassSpecExperiment(*parent, position);
    collected->BuildExperimentGroups();
  });
  return 1;
}

int CPeakEditorSubEditor::OnSampleMassChanged(zEvent*) {
  if (!massField_ || !massField_->Save()) return 1;
  if (CSampleInformationBase* info = editor_.GetSample().GetSampleInfo()) info->GetMass().SetSampleMass(mass_.GetValue());
  editor_.SetModified(true);
  editor_.Refresh();
  return 1;
}

namespace {

// Two calibrations turn a signal into the same quantities.
bool SameCalibration(const CNexilCalibrationData& a, const CNexilCalibrationData& b) {
  return a.GetName() == b.GetName() && a.GetPeakAreaFlag() == b.GetPeakAreaFlag() && a.GetDegree() == b.GetDegree() &&
         a.GetThroughOrigin() == b.GetThroughOrigin() && a.GetCoefficients() == b.GetCoefficients() &&
         a.IsInverted() == b.IsInverted() && a.GetInvertedScale() == b.GetInvertedScale();
}

}  // namespace

int CPeakEditorSubEditor::OnCalibrate(zEvent*) {
  CExperiment* x = data_ ? data_->GetCurrentExperiment() : nullptr;
  auto prep = editor_.GetPreparedData();
  if (!x || !prep || !prep->IsPlottable(data_->GetCurrentIndex())) return 1;
  const size_t i = data_->GetCurrentIndex();
  NFlowChem::CPreparedData& entry = data_->GetPreparedDataList()->GetAt(i);
  const CStr nameBefore = entry.GetCalibration().GetName();
  const bool invalidBefore = entry.UsesInvalidCalibration();
  const CNexilCalibrationData calibrationBefore = x->GetCalibration();
  const CStr serial = x->GetChannelName().IsEmpty() ? CStr(u"MASS") : x->GetChannelName();
  CNexilCalibrationDirectory* directory = CTCDCalDirMgr::GetDirectory(serial, true);
  CChemLibCollectedData* collected = editor_.GetCollectedData();
  CSelectCalDlg dlg(plat::GetMainWindow(), &editor_, directory, entry, CInjectionGrid::FromExperiment(*x), x, collected,
                    static_cast<unsigned>(i), editor_.GetSample().GetSubsetOptions(), model_);
  const bool accepted = dlg.RunModal();
  // A calibration from the peaks starts once what the dialog kept is in
  // the experiment.
  const auto calibrateFromPeaks = [&] {
    if (dlg.IsCalibrationFromPeaksRequested())
      NewCalibrationFromExperiment(x, static_cast<uint16_t>(dlg.GetCalibrationMode()));
    return 1;
  };
  if (!accepted && !dlg.IsSaveRequested()) return calibrateFromPeaks();
  // A calibration edited and saved under its name since the experiment took
  // it is another curve: the dialog listed the saved one, and that is what
  // the experiment uses from now on.
  const bool curveChanged = !SameCalibration(entry.GetCalibration(), calibrationBefore);
  if (dlg.IsCalibrationChanged() || curveChanged) {
    const bool none = entry.GetCalibration().GetName().IsEmpty();
    x->SetCalibration(none ? CNexilCalibrationData() : entry.GetCalibration());
    x->SetUseCalibration(none ? 0 : 1);
    entry.SetCalibration(x->GetCalibration());
    if (NPeakSource::UsesInvalidCalibration(*x)) prep->ReloadChannelSix(*x, i);
  }
  entry.SetUsesInvalidCalibration(NPeakSource::UsesInvalidCalibration(*x));
  entry.SetUsesValidCalibration(NPeakSource::UsesValidCalibration(*x));
  prep->RefreshSeries(*x, data_->GetViewState(), entry.GetCalibration().IsInverted());
  // The type and the name the dialog kept hold for the whole group.
  for (size_t k = 0; k < data_->GetExperimentCount(); ++k) {
    data_->GetPreparedDataList()->GetAt(k).SetExperimentType(entry.GetExperimentType());
    if (CExperiment* e = data_->GetExperiment(k)) e->SetExperimentType(entry.GetExperimentType());
  }
  x->SetDescription(entry.GetName());
  FillExperimentCombo(static_cast<int>(i));
  // The container's view chooser names the experiment's editor too.
  if (auto* container = dynamic_cast<CDocumentContainer*>(editor_.GetDocumentFrame())) container->RefreshChooser();
  // The injections: where the experiment has injections of kind 2 every
  // experiment of the group gives them the volume the dialog kept; each
  // injection the dialog listed is written back as kind 1 with its volume.
  const std::vector<uint32_t> kinds = x->GetInjectionValues3(false);
  if (std::find(kinds.begin(), kinds.end(), 2u) != kinds.end()) {
    const double volume = entry.GetInjectionVolume().GetValue();
    for (size_t k = 0; k < data_->GetExperimentCount(); ++k) {
      data_->GetPreparedDataList()->GetAt(k).SetInjectionVolume(volume);
      CExperiment* e = data_->GetExperiment(k);
      if (!e) continue;
      const std::vector<uint32_t> own = e->GetInjectionValues3(false);
      if (e->GetInjectionVolumes(false).size() != own.size()) continue;
      for (uint32_t j = 0; j < own.size(); ++j)
        if (own[j] == 2) e->SetInjectionVolume(volume, 2, j);
    }
  }
  for (const SInjectionEntry& injection : dlg.GetInjections())
    if (injection.position < kinds.size()) x->SetInjectionVolume(injection.volume, 1, injection.position);
  const bool nameChanged = entry.GetCalibration().GetName() != nameBefore;
  const bool otherSignal = (nameChanged || curveChanged) &&
                           (entry.UsesInvalidCalibration() || entry.UsesInvalidCalibration() != invalidBefore);
  // Peaks the user integrated, baselines moved by hand among them, are
  // not dropped for a change of conditions alone without asking: their
  // signal is the same, only their quantities change.
  bool clear = otherSignal || dlg.IsConditionsChanged();
  if (clear && !otherSignal && !editor_.GetCurrentPeakRecords().empty() &&
      !LogYesNo(CStr(static_cast<unsigned>(IDS_CLEAR_PEAKS_QUESTION)), plat::GetMainWindow()).IsYes()) {
    clear = false;
    if (entry.UsesValidCalibration())
      for (SPeakRecord& r : editor_.GetCurrentPeakRecords()) data_->UpdateQuantity(r);
  }
  if (clear) {
    // Peaks measured against another calibration or other conditions are
    // found again by the user.
    editor_.ClearPeaks(true);
    if (CPeaksGraph* g = editor_.GetGraphWindow()) g->Marks().ClearAndSetFlag(entry.UsesInvalidCalibration());
  } else if (entry.UsesValidCalibration()) {
    // Chosen again or chosen anew, the calibration converts every peak's
    // area once more; the limits the user set stay as they are.
    for (SPeakRecord& r : editor_.GetCurrentPeakRecords()) data_->UpdateQuantity(r);
  }
  data_->Commit(true);
  AfterGraphEdit();
  if (CPeakTableListCtrl* list = GetListControl()) list->Select(-1);
  editor_.SetModified(true);
  return calibrateFromPeaks();
}

int CPeakEditorSubEditor::OnFitSets(zEvent*) {
  if (auto* g = dynamic_cast<CPeakFitGraphWin*>(editor_.GetGraphWindow())) g->RefitSets();
  AfterGraphEdit();
  return 1;
}

int CPeakEditorSubEditor::OnDeleteSet(zEvent*) {
  if (CPeaksGraph* g = editor_.GetGraphWindow()) g->DeleteSelectedSet();
  AfterGraphEdit();
  return 1;
}

CPeakTableListCtrl* CPeakEditorSubEditor::GetListControl() const {
  if (data_ && data_->GetViewType() == CPeakEditorData::FittedPeaks && fitList_) return fitList_;
  return list_;
}

void CPeakEditorSubEditor::EnableDeleteButtons(bool on) {
  if (delete_) delete_->Enable(on);
  if (deleteSet_ && data_ && data_->GetViewType() == CPeakEditorData::FittedPeaks) deleteSet_->Enable(on);
}

bool CPeakEditorSubEditor::IsDeleteEnabled() const { return delete_ && delete_->IsEnabled(); }

bool CPeakEditorSubEditor::IsEditingAllowed() const {
  if (hideMarks_) return false;
  CExperiment* x = data_ ? data_->GetCurrentExperiment() : nullptr;
  return !(xAxis_ == 1 && !(x && x->UsesFitPeaks()));
}

void CPeakEditorSubEditor::EnableSnapButton(bool on) {
  if (snap_) snap_->Enable(on);
}

void CPeakEditorSubEditor::AfterGraphEdit() {
  EnableSnapButton(false);
  editor_.Refresh();
}

void CPeakEditorSubEditor::SetXAxis(int type) {
  if (!data_ || data_->GetViewType() != CPeakEditorData::IntegratedPeaks) return;
  xAxis_ = type;
  data_->SetXAxisType(static_cast<CPeakEditorData::EXAxisType>(type));
  if (xAxisCombo_ && xAxisCombo_->Exists()) xAxisCombo_->SetCurSel(type, true);
  OnXAxisSelected(nullptr);
}

void CPeakEditorSubEditor::SetHidePeakMarks(bool on) {
  if (!data_ || !data_->SetPeaksOff(on)) return;
  hideMarks_ = on;
  if (hideField_) hideField_->SetCheck(on ? 1 : 0);
}

void CPeakEditorSubEditor::DisableAllRemembering() {
  if (!savedEnabled_.empty()) return;
  for (CQdField* f : GetFields()) savedEnabled_.push_back(f->IsEnabled());
  DisableAll();
}

void CPeakEditorSubEditor::RestoreEnabled() {
  const auto& fields = GetFields();
  if (savedEnabled_.size() == fields.size())
    for (size_t i = 0; i < fields.size(); ++i) fields[i]->Enable(savedEnabled_[i]);
  savedEnabled_.clear();
}

bool CPeakEditorSubEditor::ApplySmoothing(bool enabled, uint16_t order, uint16_t width) {
  if (width % 2 == 0) ++width;
  width_ = width;
  order_ = order;
  smoothing_ = enabled;
  CQdField* orderField = FindField(IDC_SMOOTHING_ORDER);
  CQdField* widthField = FindField(IDC_SMOOTHING_WIDTH);
  if (widthField) widthField->Load();
  if (order >= width) {
    // The order must stay below the width: the field just changed carries
    // the error, nothing is stored.
    const bool widthChanged = data_ && order == data_->GetSmoothingOrder();
    CQdField* at = widthChanged ? widthField : orderField;
    if (at) at->SetError(false, kSmoothingFieldError);
    return false;
  }
  if (!data_ || !data_->GetCurrentExperiment()) return false;
  const bool orderAllowed =
      order >= CPeakEditorData::kSmoothingOrderMin && order <= CPeakEditorData::kSmoothingOrderMax;
  const bool widthAllowed =
      width >= CPeakEditorData::kSmoothingWidthMin && width <= CPeakEditorData::kSmoothingWidthMax;
  if (!orderAllowed || !widthAllowed) {
    // A value the filter does not take is not applied: the panel shows the
    // values in use again rather than one that never reached the signal.
    order_ = data_->GetSmoothingOrder();
    width_ = data_->GetSmoothingWidth();
    smoothing_ = data_->IsSmoothingEnabled();
    for (int id : {IDC_SMOOTHING, IDC_SMOOTHING_ORDER, IDC_SMOOTHING_WIDTH})
      if (CQdField* f = FindField(id)) f->Load();
    return false;
  }
  if (orderField) orderField->SetError(true);
  if (widthField) widthField->SetError(true);
  if (enabled == data_->IsSmoothingEnabled() && order == data_->GetSmoothingOrder() && width == data_->GetSmoothingWidth())
    return true;
  const bool flagChanged = enabled != data_->IsSmoothingEnabled();
  CPeaksGraph* g = editor_.GetGraphWindow();
  const double sign = editor_.GetSignalSign();
  if (g) g->Marks().ScaleLevels(sign, sign * editor_.GetSignalOffset());
  data_->SetSmoothingEnabled(enabled);
  if (!data_->SetSmoothingWidth(width)) width_ = data_->GetSmoothingWidth();
  if (!data_->SetSmoothingOrder(order)) order_ = data_->GetSmoothingOrder();
  CExperiment* x = data_->GetCurrentExperiment();
  x->SetSmoothing(enabled);
  x->SetSmoothingParameters(width_, order_);
  if (auto prep = editor_.GetPreparedData()) {
    const size_t i = data_->GetCurrentIndex();
    prep->RefreshSeries(*x, data_->GetViewState(), prep->GetCalibration(i).IsInverted());
    prep->RefreshTemperatures(*x, i);
  }
  if (g) {
    g->Marks().ScaleLevels(sign, -editor_.GetSignalOffset());
    g->InvalidateWindow(false);
  }
  data_->Commit(false);
  editor_.SetModified(true);
  AfterGraphEdit();
  if (flagChanged) ShowCurrentExperiment();
  return true;
}

int CPeakEditorSubEditor::OnExperimentSelected(zEvent*) {
  if (!experimentCombo_ || !data_) return 1;
  const int s = experimentCombo_->Exists() ? experimentCombo_->GetCurSel() : static_cast<int>(experiment_);
  if (s < 0) return 1;
  if (CChemLibCollectedData* c = editor_.GetCollectedData()) c->SetPeakEditorSelection(static_cast<uint32_t>(s));
  data_->SetCurrentExperiment(static_cast<uint32_t>(s));
  ShowCurrentExperiment();
  return 1;
}

int CPeakEditorSubEditor::OnXAxisSelected(zEvent*) {
  if (!data_) return 1;
  if (xAxisCombo_ && xAxisCombo_->Exists() && xAxisCombo_->GetCurSel() >= 0) xAxis_ = xAxisCombo_->GetCurSel();
  data_->SetXAxisType(static_cast<CPeakEditorData::EXAxisType>(xAxis_));
  ShowCurrentExperiment();
  return 1;
}

int CPeakEditorSubEditor::OnStartValueChanged(zEvent*) {
  CExperiment* x = data_ ? data_->GetCurrentExperiment() : nullptr;
  if (CQdField* f = FindField(IDC_START_VALUE)) f->Save();
  // Without an experiment to take it the box is cleared again: it must not
  // show a flag the data do not hold.
  if (!x) {
    ResetCheck(startValue_, IDC_START_VALUE);
    return 1;
  }
  CPeaksGraph* g = editor_.GetGraphWindow();
  const double before = editor_.GetSignalOffset();
  if (!data_->SetStartValueFlag(startValue_)) {
    ResetCheck(startValue_, IDC_START_VALUE);
    return 1;
  }
  x->SetInitialValueBaseline(startValue_);
  if (!PrepareSignalAgain(*x) && g) g->Marks().ScaleLevels(1.0, before - editor_.GetSignalOffset());
  RefillActiveList();
  data_->Commit(false);
  editor_.SetModified(true);
  AfterGraphEdit();
  return 1;
}

void CPeakEditorSubEditor::ResetCheck(bool& member, int id) {
  member = false;
  if (CQdField* f = FindField(id)) f->Load();
}

void CPeakEditorSubEditor::RefillActiveList() {
  if (CPeakTableListCtrl* list = GetListControl()) list->Fill(list->GetSelectedRow());
}

bool CPeakEditorSubEditor::PrepareSignalAgain(CExperiment& x) {
  auto prep = editor_.GetPreparedData();
  if (!prep) return false;
  const size_t i = data_->GetCurrentIndex();
  prep->RefreshSeries(x, data_->GetViewState(), prep->GetCalibration(i).IsInverted());
  // A calibration that is not marked calibrated converts the signal with
  // both flags: the copy the peaks are integrated and fitted on is made
  // again, or a mark edited now would be integrated over the old signal
  // while a search uses the new one.
  if (!NPeakSource::UsesInvalidCalibration(x)) return false;
  prep->ReloadChannelSix(x, i);
  // An inverted one takes the flags into the conversion itself: the
  // signal changes shape, and the peaks on the old one no longer hold.
  if (!prep->GetCalibration(i).IsInverted()) return false;
  editor_.ClearPeaks(true);
  return true;
}

int CPeakEditorSubEditor::OnInvertChanged(zEvent*) {
  CExperiment* x = data_ ? data_->GetCurrentExperiment() : nullptr;
  if (CQdField* f = FindField(IDC_INVERT)) f->Save();
  if (!x) {
    ResetCheck(inverted_, IDC_INVERT);
    return 1;
  }
  // Where the drawn signal is not mirrored by the sign (an uncalibrated
  // signal whose calibration is inverted takes the flag into its
  // conversion), the peaks go instead; elsewhere the marks are mirrored
  // with the signal.
  const double signBefore = editor_.GetSignalSign();
  if (!data_->SetSignalInverted(inverted_)) {
    ResetCheck(inverted_, IDC_INVERT);
    return 1;
  }
  x->SetInvertSignal(inverted_);
  const double signAfter = editor_.GetSignalSign();
  const bool cleared = PrepareSignalAgain(*x);
  if (CPeaksGraph* g = editor_.GetGraphWindow(); !cleared && g && signAfter != signBefore)
    g->Marks().ScaleLevels(signAfter / signBefore, 0.0);
  RefillActiveList();
  data_->Commit(false);
  editor_.SetModified(true);
  AfterGraphEdit();
  return 1;
}

int CPeakEditorSubEditor::OnSmoothingChanged(zEvent*) {
  // A field holding a refused value keeps it as typed, with its error; its
  // member keeps the value in use.
  for (int id : {IDC_SMOOTHING, IDC_SMOOTHING_ORDER, IDC_SMOOTHING_WIDTH})
    if (CQdField* f = FindField(id); f && f->Validate() == 0) f->Save();
  if (!editor_.GetGraphWindow()) return 1;
  ApplySmoothing(smoothing_, order_, width_);
  return 1;
}

int CPeakEditorSubEditor::OnHidePeakMarksChanged(zEvent*) {

  if (hideField_) hideField_->Save();
  if (!data_ || !data_->SetPeaksOff(hideMarks_)) return 1;
  if (CPeaksGraph* g = editor_.GetGraphWindow()) g->GetController().ResetState();
  AfterGraphEdit();
  WriteProfileInt(CIniSettings::SectionName(1), HideMarksKey(), hideMarks_ ? 1 : 0);
  return 1;
}

int CPeakEditorSubEditor::OnFindAllPeaks(zEvent*) {
  if (CPeaksGraph* g = editor_.GetGraphWindow()) g->FindAllPeaks();
  AfterGraphEdit();
  EnableDeleteButtons(false);
  return 1;
}

int CPeakEditorSubEditor::OnClearPeaks(zEvent*) {
  editor_.ClearPeaks(false);
  AfterGraphEdit();
  EnableDeleteButtons(false);
  return 1;
}

int CPeakEditorSubEditor::OnDeleteSelected(zEvent*) {
  if (CPeaksGraph* g = editor_.GetGraphWindow()) g->DeleteSelectedPeak();
  AfterGraphEdit();
  return 1;
}

int CPeakEditorSubEditor::OnSnapToSignal(zEvent*) {
  if (CPeaksGraph* g = editor_.GetGraphWindow()) g->GetController().SnapPressPointToSignal();
  editor_.Refresh();
  return 1;
}

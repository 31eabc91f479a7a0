// CPeakEditorSubEditor: the peak editor's control panel — the experiment of
// the group, the x axis (time or temperature), start value and inversion of
// the signal, its smoothing, hiding the peak marks, the peak list and the
// commands find, clear, delete, snap to the signal, the integration
// settings of the peak search, the stoichiometry of the metals and the
// temperature options; in the fitted view
// the model of new curves, the fitted list and the commands fit from the
// peaks, clear the sets, refit and delete a set. It creates the graph
// window of the experiment in view and hands it to the editor.
#pragma once
#include <cstdint>
#include <memory>
#include <set>

#include "chemi/dynamic/peakedit/PeakEditorPanel.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "documents/SampleMass.h"

class CExperiment;
class CPeakEditor;
class CPeakEditorData;
class CQdButtonField;
class CQdCheckField;
class CQdComboBoxField;
class CPeakListCtrlField;
class CPeakTableListCtrl;
class CEditPeaksListCtrl;
class CFitPeaksListCtrl;
class CQdRadioField;
struct zEvent;
template <class T>
class CQdNumericEditField;

class CPeakEditorSubEditor : public CPeakEditorPanel {
 public:
  // Asked before a change of conditions drops the integrated peaks.
  enum : unsigned { IDS_CLEAR_PEAKS_QUESTION = 22980, IDS_FIND_ON_TIME_AXIS = 22663 };
  enum : int {
    IDC_PEAK_LIST = 100,
    IDC_FIT_LIST = 101,
    IDC_VIEW_INTEGRATED = 102,
    IDC_VIEW_FITTED = 103,
    IDC_CURVE_MODEL = 114,
    IDC_FIT_FROM_PEAKS = 121,
    IDC_CLEAR_SETS = 122,
    IDC_FIT_SETS = 123,
    IDC_DELETE_SET = 132,
    IDC_EXPERIMENT = 104,
    IDC_START_VALUE = 105,
    IDC_INVERT = 106,
    IDC_SMOOTHING = 107,
    IDC_SMOOTHING_ORDER = 109,
    IDC_SMOOTHING_WIDTH = 111,
    IDC_FIND = 115,
    IDC_CLEAR = 116,
    IDC_INTEGRATION = 118,
    IDC_STOICHIOMETRY = 119,
    IDC_METALS = 136,
    IDC_TEMPERATURE_OPTIONS = 120,
    IDC_CALIBRATE = 117,
    IDC_XAXIS = 128,
    IDC_HIDE_MARKS = 129,
    IDC_SNAP = 130,
    IDC_DELETE = 131,
    IDC_IMPORT_MASS_SPEC = 137,
    IDC_REMOVE_MASS_SPEC = 138,
    IDC_SAMPLE_MASS = 4002,
    IDC_SAMPLE_MASS_LABEL = 4032,
    IDC_SAMPLE_MASS_UNIT = 4062
  };
  enum : int { kSmoothingFieldError = 5 };
  enum : unsigned { IDS_CURVE_MODEL_CUE = 21101 };

  // model: the instrument model of the sample's analysis conditions, which
  // the calibration dialog decides its gas handling by.
  CPeakEditorSubEditor(CPeakEditor& editor, std::shared_ptr<CPeakEditorData> data,
                       NFlowChem::EModel model = CChemLibTaskBase::kModelNone);
  ~CPeakEditorSubEditor() override;

  void InitPanel() override;
  void OnUnitsChanged() override;
  void ShowCurrentExperiment() override;
  CPeakTableListCtrl* GetListControl() const override;
  void EnableDeleteButtons(bool on) override;
  bool IsDeleteEnabled() const override;
  bool IsEditingAllowed() const override;
  void EnableSnapButton(bool on) override;
  void AfterGraphEdit() override;
  void SetXAxis(int type) override;
  void SetHidePeakMarks(bool on) override;
  void FillExperimentCombo(int selected);
  void DisableAllRemembering() override;
  void RestoreEnabled() override;

  // The smoothing entered: an even width is made odd; an order not below
  // the width is refused with an error on one field. True when stored.
  bool ApplySmoothing(bool enabled, uint16_t order, uint16_t width);
  uint16_t GetShownWidth() const { return width_; }
  int GetCurveModel() const override { return static_cast<int>(curveModel_); }
  // The curve-model combo shows type (0 to 5).
  void SetCurveModel(int type) override;

  int OnViewChanged(zEvent*);
  int OnCurveModelChanged(zEvent*);
  int OnFitFromPeaks(zEvent*);
  int OnIntegrationSettings(zEvent*);
  int OnTemperatureOptions(zEvent*);
  int OnStoichiometry(zEvent*);
  int OnMetals(zEvent*);
  int OnCalibrate(zEvent*);
  // Mass-spectrometer files linked to the current experiment.
  int OnImportMassSpec(zEvent*);
  int OnRemoveMassSpec(zEvent*);
  int OnSampleMassChanged(zEvent*);
  // The detector experiment a mass-spectrometer experiment of the group is
  // linked to and its place among that experiment's links; false for one
  // that is no linked experiment.
  bool FindLink(const CExperiment* linked, CExperiment*& parent, uint16_t& position) const;
  void EnableRemoveMassSpec();
  int OnFitSets(zEvent*);
  int OnDeleteSet(zEvent*);
  int OnExperimentSelected(zEvent*);
  int OnXAxisSelected(zEvent*);
  int OnStartValueChanged(zEvent*);
  int OnInvertChanged(zEvent*);
  int OnSmoothingChanged(zEvent*);
  int OnHidePeakMarksChanged(zEvent*);
  int OnFindAllPeaks(zEvent*);
  int OnClearPeaks(zEvent*);
  int OnDeleteSelected(zEvent*);
  int OnSnapToSignal(zEvent*);

 private:
  CQdButtonField* Button(int id, int (CPeakEditorSubEditor::*handler)(zEvent*));
  // A calibration edited and saved since the shown experiment was
  // calibrated with it: said once as the experiment is shown, and the saved
  // curve taken when the user says so (the peaks keep their limits).
  void OfferSavedCalibration();
  std::set<const CExperiment*> offered_;
  void Reload();
  void ShowControlSets(bool fit);
  // After a change of the invert or start-value flag: the shown signal and
  // the prepared one the peaks are integrated and fitted on. True when the
  // peaks were cleared (their signal changed in a way marks cannot follow).
  bool PrepareSignalAgain(CExperiment& x);
  // A flag box the data refused: cleared, member and box alike.
  void ResetCheck(bool& member, int id);
  // The list of the view shown, refilled on its selected row.
  void RefillActiveList();

  CPeakEditor& editor_;
  std::shared_ptr<CPeakEditorData> data_;
  NFlowChem::EModel model_ = CChemLibTaskBase::kModelNone;
  bool startValue_ = false, inverted_ = false, smoothing_ = false, hideMarks_ = false;
  uint16_t smoothingShown_ = 0;
  uint16_t order_ = 2, width_ = 11;
  uint32_t experiment_ = 0;
  int xAxis_ = 0;
  int viewType_ = 0;
  uint32_t curveModel_ = 0;
  std::vector<bool> savedEnabled_;
  CQdComboBoxField* experimentCombo_ = nullptr;
  CQdComboBoxField* xAxisCombo_ = nullptr;
  CQdCheckField* hideField_ = nullptr;
  CQdButtonField* find_ = nullptr;
  CQdButtonField* removeMassSpec_ = nullptr;
  DSampleMass mass_;
  CQdNumericEditField<double>* massField_ = nullptr;
  CQdButtonField* clear_ = nullptr;
  CQdButtonField* delete_ = nullptr;
  CQdButtonField* snap_ = nullptr;
  CQdRadioField* viewRadio_ = nullptr;
  CQdComboBoxField* modelCombo_ = nullptr;
  CQdButtonField* fitFromPeaks_ = nullptr;
  CQdButtonField* clearSets_ = nullptr;
  CQdButtonField* fitSets_ = nullptr;
  CQdButtonField* deleteSet_ = nullptr;
  CPeakListCtrlField* fitListField_ = nullptr;
  CFitPeaksListCtrl* fitList_ = nullptr;
  CPeakListCtrlField* listField_ = nullptr;
  CEditPeaksListCtrl* list_ = nullptr;
};

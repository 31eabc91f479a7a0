// CGasAdsAnalysisPrepEditor: the form of the evacuation options of the
// analysis conditions. Which settings it shows depends on the instrument
// model (the template and the model options): the rate-limited evacuation,
// the vacuum with its extendable range, the timed test, and on the models
// with a heating mantle the backfill gas, heating with its step grid and
// the elevator. Fields are disabled by the sample status; cancel restores
// the options and the backfill gas.
#pragma once
#include "forms/QdEditor.h"
#include "gasads/GasAdsAnalysisPrep.h"

class CDegasTableEditor;
class CLocalAdsorptiveCombo;
class CQdCheckField;
template <class T>
class CQdNumericEditField;
struct zEvent;

class CGasAdsAnalysisPrepEditor : public CQdEditor {
 public:
  enum : int {
    IDD_PREP = 5212,
    IDD_PREP_1029 = 5034,
    IDD_PREP_1041 = 5482,
    IDC_UNRESTRICTED = 11671,
    IDC_RATE = 11672,
    IDC_RATE_LABEL = 11673,
    IDC_RATE_UNIT = 11674,
    IDC_EVAC_TIME = 11601,
    IDC_EVAC_TIME_LABEL = 11602,
    IDC_EVAC_TIME_UNIT = 11610,
    IDC_FROM_PRESSURE = 11675,
    IDC_FROM_PRESSURE_LABEL = 11676,
    IDC_FROM_PRESSURE_UNIT = 11677,
    IDC_VACUUM = 11615,
    IDC_VACUUM_LABEL = 11616,
    IDC_VACUUM_UNIT = 11617,
    IDC_EXTEND = 11618,
    IDC_TIMED_TEST = 11611,
    IDC_DURATION = 11612,
    IDC_DURATION_LABEL = 11613,
    IDC_DURATION_UNIT = 11614,
    IDC_AUXILIARY = 11620,
    IDC_GAS_LABEL = 11707,
    IDC_GAS = 12507,
    IDC_HEAT = 12509,
    IDC_GRID = 102,
    IDC_APPEND = 2160,
    IDC_INSERT = 2162,
    IDC_CLEAR = 2163,
    IDC_DELETE = 2164,
    IDC_TARGET_LABEL = 203,
    IDC_TARGET = 204,
    IDC_TARGET_UNIT = 205,
    IDC_RAMP_LABEL = 200,
    IDC_RAMP = 201,
    IDC_RAMP_UNIT = 202,
    IDC_HOLD_LABEL = 227,
    IDC_HOLD = 228,
    IDC_HOLD_UNIT = 229,
    IDC_HEAT_NOTE = 12673,
    IDC_ELEVATOR_FIRST = 12511,
    IDC_ELEVATOR_LAST = 12513,
  };
  enum : unsigned { IDS_VACUUM_RANGE_ERROR = 1713 };

  // The template for the record's model options.
  static int TemplateFor(const CSubsetOptions& options);

  CGasAdsAnalysisPrepEditor(int templateId, CGasAdsAnalysisPrep* options, CContainer* frame, const CFileSpec& file);
  ~CGasAdsAnalysisPrepEditor() override;

  void RevertData() override;
  // A status notice greys or frees the fields its mask names, then the step
  // grid takes the state the heating and the status give it.
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;

  CQdField* GetVacuumField() const { return vacuum_; }
  CDegasTableEditor* GetStepGrid() const { return steps_; }
  int GetStatusMask() const { return mask_; }

 protected:
  void ApplyOwnEnableRules() override { ApplyHeatingState(); }

 private:
  bool Has(int id) const;
  void ApplyVacuumRange();
  void ApplyHeatingState();
  int OnExtendRange(zEvent*);
  int OnHeat(zEvent*);

  CGasAdsAnalysisPrep* options_;
  int templateId_;
  CDegasTableEditor* steps_ = nullptr;
  CLocalAdsorptiveCombo* gas_ = nullptr;
  CQdField* vacuum_ = nullptr;
  CQdField* heatFields_[3] = {nullptr, nullptr, nullptr};
  uint16_t mask_ = 7;
  // The sample status last applied (0 before any).
  SampleStatus status_ = 0;
};

// CGasAdsPressureOptEditor: how the analyzer approaches the target
// pressures — the low-pressure dose and the low-pressure dosing range (never
// both: checking one clears the other), the maximum volume increment, the
// target tolerances and the high-pressure delay (relative mode only).
#pragma once
#include "forms/QdEditor.h"
#include "gasads/PressureOptions.h"

class CQdCheckField;
struct zEvent;

class CGasAdsPressureOptEditor : public CQdEditor {
 public:
  enum : int {
    IDD_PRESSURE = 5186,
    IDD_PRESSURE_8208 = 5031,
    IDD_PRESSURE_1046 = 5520,
    IDC_LOW_DOSE_ON = 11621,
    IDC_LOW_DOSE = 11622,
    IDC_LOW_DOSE_UNIT = 11623,
    IDC_VOLUME_ON = 11624,
    IDC_VOLUME = 11625,
    IDC_VOLUME_UNIT = 11626,
    IDC_ABS_TOL = 11627,
    IDC_ABS_TOL_LABEL = 11630,
    IDC_ABS_TOL_UNIT = 11631,
    IDC_REL_TOL = 11632,
    IDC_REL_TOL_LABEL = 11633,
    IDC_REL_TOL_UNIT = 11634,
    IDC_DELAY = 11604,
    IDC_DELAY_PRESSURE_UNIT = 11605,
    IDC_DELAY_UNIT = 11606,
    IDC_DELAY_LABEL = 11648,
    IDC_RANGE_ON = 11635,
    IDC_RANGE_DOSE = 11636,
    IDC_RANGE_DOSE_UNIT = 11637,
    IDC_DECANTS = 11638,
    IDC_DECANTS_LABEL = 11639,
    IDC_RANGE_TEXT = 11640,
    IDC_RANGE_LOW = 11641,
    IDC_RANGE_LOW_LABEL = 11642,
    IDC_RANGE_LOW_UNIT = 11643,
    IDC_RANGE_HIGH = 11644,
    IDC_RANGE_HIGH_LABEL = 11645,
    IDC_RANGE_HIGH_UNIT = 11646,
    IDC_RANGE_DOSE_LABEL = 11647,
  };
  enum : unsigned { IDS_DELAY_PO_UPPER = 6208, IDS_DELAY_PO_LOWER = 6209 };

  CGasAdsPressureOptEditor(int templateId, CGasAdsPressureOpt* options, CContainer* frame, const CFileSpec& file,
                           bool absolute);
  ~CGasAdsPressureOptEditor() override;

  void ShowHighPressureDelay(bool absolute);
  int OnLowPressureDoseClicked(zEvent*);
  int OnLowPressureRangeClicked(zEvent*);

 private:
  bool Has(int id) const;
  CGasAdsPressureOpt* options_;
  int templateId_;
};

// The page of the low-pressure evacuation settings of an analysis-conditions
// record: the sample type that picks a preset set or the custom values, the
// rate, the medium crossover by pressure or by vacuum, the fast crossover,
// the target pressure and the time. Choosing a preset type shows and stores
// its values; a sample past its setup keeps every field locked.
#pragma once
#include <cstdint>

#include "forms/QdEditor.h"
#include "forms/SubEditor.h"

class CLPEvacuation;
class CQdRadioField;
class CDocumentContainer;
struct zEvent;

class CLPEvacSubEditor : public CSubEditor {
 public:
  enum : int {
    IDC_TYPE_FIRST = 2330, IDC_TYPE_CUSTOM = 2332, IDC_RATE = 1401, IDC_RATE_LABEL = 1400, IDC_RATE_UNIT = 1402,
    IDC_GAUGE_FIRST = 2333, IDC_GAUGE_VACUUM = 2334, IDC_GAUGE_LAST = 2335, IDC_GAUGE_TEXT = 2336,
    IDC_MEDIUM_PRESSURE = 2337, IDC_MEDIUM_PRESSURE_UNIT = 2338, IDC_MEDIUM_VACUUM = 2339,
    IDC_MEDIUM_VACUUM_UNIT = 2340, IDC_FAST = 1407, IDC_FAST_LABEL = 1406, IDC_FAST_UNIT = 1408,
    IDC_PRESSURE = 1410, IDC_PRESSURE_LABEL = 1409, IDC_PRESSURE_UNIT = 1411, IDC_TIME = 1413,
    IDC_TIME_LABEL = 1412, IDC_TIME_UNIT = 1414,
  };
  CLPEvacSubEditor(CQdEditorBase* parent, CLPEvacuation* evac);
  // The values of the chosen sample type into the members and the fields.
  void ApplyPresets();
  // The medium crossover of the chosen gauge is typed, and only for the
  // custom type.
  void EnableMediumCrossover();
  int OnSampleType(zEvent*);

 private:
  CLPEvacuation* evac_;
  CQdRadioField* gauge_ = nullptr;
};

class CLPEvacEditor : public CQdEditor {
 public:
  enum : int { IDD = 19013 };
  enum : unsigned { IDS_PAGE_TITLE = 19145 };
  static constexpr uint16_t kStatusMask = 54;
  CLPEvacEditor(CContainer* parent, CLPEvacuation* evac, const CFileSpec& file);
  CLPEvacSubEditor* GetSubEditor() const { return sub_; }

 protected:
  void ApplyOwnEnableRules() override {
    if (sub_) sub_->EnableMediumCrossover();
  }

 private:
  CLPEvacSubEditor* sub_ = nullptr;
};

// Shows the evacuation page of the container (opener's) or opens it; the
// page, or null when its template is missing.
CLPEvacEditor* OpenLPEvacEditor(CLPEvacuation& evac, CDocumentContainer& container, CQdEditor& opener,
                                const CFileSpec& file);

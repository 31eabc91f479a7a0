// The analysis conditions of a pycnometer sample, method or conditions file
// on a page of their own (CAnalCondEditor, every member), and the one-combo
// panel of the sample's main page that takes the conditions from a
// conditions file (CNoviceAnlCondSubEditor).
//
// Which fields are shown follows the instrument model and the analysis
// type; which are enabled follows the members' relevance rules, among them
// the rule that run precision needs at least five cycles, re-applied after
// every check, radio or cycle-count change. A conditions file that does not
// read leaves the record as it was.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "forms/QdEditor.h"
#include "forms/SubEditor.h"

class CFileSelectComboField;
class CFileSpec;
class CMemberRuleEntry;
class CQdCheckField;
class CQdComboBoxField;
template <class T>
class CQdNumericEditField;
struct zEvent;

namespace NPyc {

class CAnalysisCondZiri;

// The conditions of the chosen file copied into the record; false, with the
// file's error logged and the record untouched, when the file does not read.
bool LoadConditionsFrom(CAnalysisCondZiri& record, const CFileSpec& file);

class CAnalCondEditor : public CQdEditor {
 public:
  enum : int {
    IDD = 23001,
    IDC_FILE = 100,
    IDC_GAS = 104,
    IDC_GAS_LABEL = 103,
    IDC_VACUUM_PREP = 205,
    IDC_FILL_FIRST = 206,
    IDC_FILL_LAST = 208,
    IDC_PURGES = 106,
    IDC_PURGE_PRESSURE = 108,
    IDC_PRE_PURGES = 164,
    IDC_CYCLES = 111,
    IDC_CYCLE_PRESSURE = 113,
    IDC_END_BY_FIRST = 115,
    IDC_END_BY_LAST = 116,
    IDC_RATE = 117,
    IDC_INTERVAL = 120,
    IDC_RUN_PRECISION = 121,
    IDC_TOLERANCE = 123,
    IDC_P1_RECORD = 125,
    IDC_P1_CYCLES = 128,
    IDC_P1_POINTS = 131,
    IDC_P2_RECORD = 132,
    IDC_P2_CYCLES = 135,
    IDC_P2_POINTS = 138,
    IDC_INITIAL = 150,
    IDC_INCREMENT = 153,
    IDC_FINAL = 156,
    IDC_RESIN = 147,
    IDC_LOW = 159,
    IDC_FRACTURE = 162,
    IDC_TYPE_LABEL = 139,
    IDC_TYPE = 140,
  };
  enum : unsigned { IDS_TYPE_FIRST = 23196 };
  static constexpr int kOptionFoam = 7168;
  static constexpr int kOptionCup = 7169;
  static constexpr unsigned kMinCyclesForPrecision = 5;

  CAnalCondEditor(CContainer* frame, CAnalysisCondZiri& record);
  ~CAnalCondEditor() override;
  void UpdateFields() override;
  // Shows the groups of the analysis type and stores the chosen type.
  void UpdateTechniqueFields();

  CQdCheckField* GetRunPrecisionField() const { return precision_; }
  CQdNumericEditField<double>* GetToleranceField() const { return tolerance_; }
  CQdComboBoxField* GetTypeCombo() const { return type_; }

 private:
  int OnFileSelected(zEvent*);
  int OnCyclesChanged(zEvent*);
  int OnTypeChanged(zEvent*);
  void LinkMembers();
  // The status of the sample the page belongs to (0 when none answers).
  uint16_t CurrentStatus();
  // Clears a run precision that fewer than five cycles cannot use, unless
  // the record is that of an analysis made.
  void PutRunPrecisionRight(uint16_t status);

  CAnalysisCondZiri& record_;
  CQdCheckField* precision_ = nullptr;
  CQdNumericEditField<double>* tolerance_ = nullptr;
  CQdComboBoxField* type_ = nullptr;
  CFileSelectComboField* file_ = nullptr;
  CStr displayName_;
  std::vector<std::unique_ptr<CMemberRuleEntry>> rules_;
};

class CNoviceAnlCondSubEditor : public CSubEditor {
 public:
  enum : int { IDC_CONDITIONS = 1213 };
  static constexpr uint16_t kStatusMask = 3;
  CNoviceAnlCondSubEditor(CQdEditor* owner, CAnalysisCondZiri& record);
  CFileSelectComboField* GetCombo() const { return combo_; }

 private:
  CQdEditor* owner_;
  CAnalysisCondZiri& record_;
  CFileSelectComboField* combo_ = nullptr;
  CStr displayName_;
};

// The full page of the conditions in a document container; false when its
// template is missing.
bool CreateAnalCondPage(CContainer* parent, CAnalysisCondZiri& record);

}  // namespace NPyc

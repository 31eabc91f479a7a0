// CSummaryPassFailEditor: the dialog in which one pass/fail test of the
// summary report is edited: which result it tests (one radio button per
// result), the relative pressures of the two single-point pore volumes
// (each field enabled while its result is chosen), the upper and the lower
// test with their limits and messages. The limits take the format of the
// chosen result; choosing another result gives both limits that result's
// default in its units.
//
// The dialog edits copies: OK writes them into the test and enables it,
// Cancel leaves the test as it was.
#pragma once
#include <cstdint>

#include "core/Str.h"
#include "forms/QdFormDialog.h"
#include "gasads/reports/SummaryPassFail.h"

class CQdRadioField;
template <class T>
class CQdNumericEditField;

class CSummaryPassFailEditor : public CMessageFormDlg {
 public:
  enum : int {
    IDD_PASS_FAIL = 5310,
    IDC_ITEM_FIRST = 11501,
    IDC_ITEM_LAST = 11531,
    IDC_ITEM7_PRESSURE = 11570,
    IDC_ITEM7_PRESSURE_UNIT = 11571,
    IDC_ITEM8_PRESSURE = 11572,
    IDC_ITEM8_PRESSURE_UNIT = 11573,
    IDC_UPPER_TEST = 11556,
    IDC_LOWER_TEST = 11557,
    IDC_UPPER_LIMIT = 11558,
    IDC_LOWER_LIMIT = 11559,
    IDC_UPPER_MESSAGE = 11560,
    IDC_LOWER_MESSAGE = 11561,
    IDC_UPPER_UNIT = 11563,
    IDC_LOWER_UNIT = 11565,
    IDC_DIMENSION_FIRST = 11536,  // with 11537, 11550, 11551
  };
  enum : unsigned { IDS_DIAMETER = 6178, IDS_RADIUS = 6179, IDS_WIDTH = 6180 };
  static constexpr double kMinPressure = 1e-9;
  static constexpr double kMaxPressure = 0.9998;

  // index: the test's number among the summary's four (0-3).
  CSummaryPassFailEditor(plat::Window* parent, CSummaryPassFail& test, int index);
  ~CSummaryPassFailEditor() override;

  bool InitFields() override;
  // The chosen result changed: both limits take its format and default.
  void OnItemChanged();
  // Writes the edited copies into the test (OK).
  void Apply();
  int GetIndex() const { return index_; }
  bool WasApplied() const { return applied_; }

 private:
  CSummaryPassFail& test_;
  int index_;
  bool applied_ = false;
  short item_ = 0;
  uint16_t upperTest_ = 0;
  uint16_t lowerTest_ = 0;
  TFormattedNumeric<double> p7_;
  TFormattedNumeric<double> p8_;
  CPassFailLimit upper_;
  CPassFailLimit lower_;
  CStr upperMessage_;
  CStr lowerMessage_;
  CQdRadioField* items_ = nullptr;
  CQdNumericEditField<double>* upperField_ = nullptr;
  CQdNumericEditField<double>* lowerField_ = nullptr;
};

// Runs the editor on the test; true when it was closed with OK.
bool EditPassFailTest(plat::Window* parent, CSummaryPassFail& test, int index);

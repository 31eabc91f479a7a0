// CSummaryEditor: the options form of the summary report (it has no dialog
// and no interactive editor): which results of the other reports the
// summary lists, the relative pressures of the two single-point pore
// volumes (each enabled while its result is on), the pore-size unit labels
// beside the pore-size results, the sections of the other methods, the
// select-all and clear-all buttons, and the four pass/fail tests, each with
// its enable box (whose text describes the test) and its edit button.
//
// The Dubinin, MP and Horvath-Kawazoe results can be chosen only while the
// application offers them (application flag 1). Nothing is recalculated
// here: the summary is built when the reports are generated.
#pragma once
#include <functional>

#include "forms/QdEditor.h"

class CSummaryReportType;
class CSummaryPassFail;

enum : int {
  IDC_SUMMARY_ITEM_FIRST = 11501,  // items 0-30 at 11501 + item
  IDC_SUMMARY_ITEM7_PRESSURE = 11570, IDC_SUMMARY_ITEM7_UNIT = 11571, IDC_SUMMARY_ITEM8_PRESSURE = 11572,
  IDC_SUMMARY_ITEM8_UNIT = 11573, IDC_SUMMARY_SELECT_ALL = 11547, IDC_SUMMARY_CLEAR_ALL = 11548,
  IDC_SUMMARY_TEST_FIRST = 11566, IDC_SUMMARY_EDIT_TEST_FIRST = 11552, IDC_SUMMARY_DUAL_MODEL = 11556,
  IDC_SUMMARY_POROSITY = 11574,
};

class CSummaryEditor : public CQdEditor {
 public:
  enum : int { IDD = 5260 };
  enum : unsigned { IDS_DIAMETER = 6178, IDS_RADIUS = 6179, IDS_WIDTH = 6180 };
  static constexpr double kMinPressure = 1e-9;
  static constexpr double kMaxPressure = 0.9998;

  CSummaryEditor(CSummaryReportType& summary, CContainer* frame);

  int OnSelectAll(bool on);
  // Runs the test's dialog; the box text shows the test afterwards,
  // whatever the dialog ended with.
  int OnEditTest(int index);
  CSummaryReportType& GetReportType() const { return summary_; }

  // The dialog of a pass/fail test (tests answer it); true on OK.
  using TestEditor = std::function<bool(plat::Window* parent, CSummaryPassFail& test, int index)>;
  static void SetTestEditorForTests(TestEditor editor);

 private:
  void RefreshTestText(int index);
  CSummaryReportType& summary_;
};

// Registers the options form for the summary's list id.
void InstallSummaryEditors();

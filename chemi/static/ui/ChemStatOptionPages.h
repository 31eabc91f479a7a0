// The option pages of a static-chemisorption analysis-conditions record:
// CDosingEditor (tolerances, the maximum volume increment, the
// low-pressure dosing and the equilibration delays, each as the model
// records them), CEquilibrationEditor with its grid of up to ten target
// pressures and equilibration intervals (CChemStatEquilGrid), and the
// temperature, free-space and termination pages.
#pragma once
#include "documents/SampleBase.h"
#include "forms/QdEditor.h"
#include "forms/QdGridField.h"

class CSubsetOptions;
class CLocalAdsorptiveCombo;

class CAnalysisConditions;
namespace NChemStat {
class CDosingOptions;
class CEquilibrationOptions;
class CFreeSpaceOptions;
class CTemperatureOptions;
class CTerminationOptions;
}  // namespace NChemStat

class CDosingEditor : public CQdEditor {
 public:
  enum : int {
    IDD_DELAY = 13028, IDD_INCREMENT = 13029, IDD_PLAIN = 5520,
    IDC_ABS_TOLERANCE = 11627, IDC_REL_TOLERANCE = 11632, IDC_MAX_SWITCH = 140, IDC_MAX_INCREMENT = 141,
    IDC_LOW_SWITCH = 144, IDC_DOSE = 145, IDC_DOSE_DELAY = 148, IDC_DELAYS = 11640, IDC_FIRST_DELAY = 11641,
    IDC_SECOND_DELAY = 11644,
  };
  static int TemplateFor(const CAnalysisConditions& conditions);
  CDosingEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file);
  bool InitFields() override;

 private:
  NChemStat::CDosingOptions& dosing_;
};

// The equilibration rows: at least one, at most ten, the target pressures
// rising from row to row.
class CChemStatEquilGrid : public CQdGridSubEditor {
 public:
  CChemStatEquilGrid(CQdEditorBase* parent, int gridId, NChemStat::CEquilibrationOptions& options);

  void DefineColumns() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override { return CanInsertRow(row); }
  bool DeleteDataRow(int row) override { return CanDeleteRow(row); }
  void ClearRows() override;
  bool AppendDataRow() override;
  void FillGrid();
  // A row inserted before row r (at most ten rows), and row r deleted; the
  // last row is never deleted, it goes back to the default row.
  bool CanInsertRow(int row);
  bool CanDeleteRow(int row);

  // The table rules on their own: a new row before r, after the last, and
  // the default row.
  static bool InsertRow(NChemStat::CEquilibrationOptions& o, int r);
  static bool AppendRow(NChemStat::CEquilibrationOptions& o);
  static void ResetRows(NChemStat::CEquilibrationOptions& o);

 private:
  void FillRow(int row);
  NChemStat::CEquilibrationOptions& options_;
};

class CEquilibrationEditor : public CQdEditor {
 public:
  enum : int {
    IDD_TEMPLATE = 13030, IDC_GRID = 14520, IDC_APPEND = 2160, IDC_INSERT = 2162, IDC_CLEAR = 2163,
    IDC_DELETE = 2164,
  };
  enum : unsigned { IDS_PRESSURE = 13188, IDS_INTERVAL = 13192, IDS_CLEAR_QUESTION = 2568 };
  CEquilibrationEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file);
  bool InitFields() override;
  void RefreshSampleStatus(bool keepOthers) override;
  // A status change of the open sample (points imported into it) locks the
  // rows at once, as the other conditions pages lock their fields.
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;
  // The rows are locked for an analysed sample and entered data, and while
  // an analysis runs on the models that keep option 4109.
  static bool GridLocked(SampleStatus status, const CSubsetOptions& options);
  CChemStatEquilGrid* GetGridEditor() const { return grid_; }

 private:
  void ApplyGridStatus(SampleStatus status);

  CAnalysisConditions& conditions_;
  CChemStatEquilGrid* grid_ = nullptr;
  bool gridLocked_ = false;
};

// The analysis temperature: reached at a heating rate, or (models with
// option 4105) a second temperature; temperatures up to the conditions'
// highest task temperature.
class CTemperatureEditor : public CQdEditor {
 public:
  enum : int {
    IDD_TEMPLATE = 13018, IDC_RAMP = 14400, IDC_SECOND = 14401, IDC_FIRST_TEMPERATURE = 14403,
    IDC_HEATING_RATE = 14406, IDC_SECOND_TEXT = 14408, IDC_SECOND_TEMPERATURE = 14410,
  };
  CTemperatureEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file);
  bool InitFields() override;

 private:
  NChemStat::CTemperatureOptions& options_;
};

// The free space: entered values (with the evacuation after it, option
// 4112) or second entered values; the second value of each pair only on
// models with option 4113.
class CFreeSpaceEditor : public CQdEditor {
 public:
  enum : int {
    IDD_TEMPLATE = 13020, IDC_ENTERED = 101, IDC_SECOND_ENTERED = 102, IDC_VALUE_1 = 106, IDC_VALUE_2 = 114,
    IDC_TIME = 615, IDC_VALUE_3 = 103, IDC_VALUE_4 = 117,
  };
  CFreeSpaceEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file);
  bool InitFields() override;

 private:
  NChemStat::CFreeSpaceOptions& options_;
};

// The termination: the backfill after the analysis, its gas (models with
// option 4116) and the second termination option.
class CTerminationEditor : public CQdEditor {
 public:
  enum : int { IDD_TEMPLATE = 13019, IDC_BACKFILL = 14500, IDC_GAS_LABEL = 14501, IDC_GAS = 12661, IDC_SECOND = 14502 };
  CTerminationEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file);
  bool InitFields() override;
  // Cancel of the page: the settings as they were, and the gas list read
  // again from the folder (a gas file may have come or gone meanwhile).
  void RevertData() override;
  CLocalAdsorptiveCombo* GetGasCombo() const { return gas_; }

 private:
  // The gas combo enabled with the backfill switch, unless the status locks it.
  void FollowBackfill();
  CAnalysisConditions& conditions_;
  NChemStat::CTerminationOptions& options_;
  CLocalAdsorptiveCombo* gas_ = nullptr;
};

// A window opened beside a sample's window for one page (a report's options,
// the metal table) grows to show the page's form, within most of a screen;
// it opened at the size of an empty window, the form scrolling behind it.
void FitChemStatChildToPage(CContainer& window);

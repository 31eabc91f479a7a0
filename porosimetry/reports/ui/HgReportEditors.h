// The options pages of the pore-structure, fractal-dimension and
// Mayer-Stowe reports, opened from the sample's Report Options page: their
// page switches, windows and constants.
#pragma once
#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdComboField.h"
#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"
#include "porosimetry/PoroQuantities.h"
#include "reports/output/InteractiveModalDialog.h"

class CFractalDimension;
class CJaxtilReport;
class CMaterialCompressibility;
class CMayerStoweReport;
class CPoreStructureReport;
class CPorosimetryTable;
class CTabularListGrid;

class CFractalDimensionEditor : public CQdEditor {
 public:
  enum : int { IDD = 19082, IDC_THRESHOLD = 123, IDC_GRAPH1 = 110, IDC_TABLE1 = 111, IDC_LOW1 = 101, IDC_HIGH1 = 104,
               IDC_GRAPH2 = 121, IDC_TABLE2 = 122, IDC_LOW2 = 112, IDC_HIGH2 = 115 };
  CFractalDimensionEditor(CContainer* parent, CFractalDimension* report, const CFileSpec& file);
  const void* Edited() const { return report_; }

 private:
  CFractalDimension* report_;
};

class CMayerStoweReportEditor : public CQdEditor {
 public:
  enum : int { IDD = 19095, IDC_GRAPH = 107, IDC_TABLE = 108 };
  CMayerStoweReportEditor(CContainer* parent, CMayerStoweReport* report, const CFileSpec& file);
  const void* Edited() const { return report_; }

 private:
  CMayerStoweReport* report_;
};

class CPoreStructureReportEditor : public CQdEditor {
 public:
  enum : int { IDD = 19094, IDC_AREA_BET = 3170, IDC_AREA_GRAPH = 3171, IDC_GRAPH = 107, IDC_TABLE = 108,
               IDC_CONSTANT = 3008, IDC_EXPONENT = 3009 };
  CPoreStructureReportEditor(CContainer* parent, CPoreStructureReport* report, const CFileSpec& file);
  const void* Edited() const { return report_; }

 private:
  CPoreStructureReport* report_;
};

// The porosimetry table's columns and whether its rows are the measured
// points or the values of its tabular list.
class CPoreTableEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  enum : int { IDD = 19035, IDD_SUMMARY = 19055, IDC_MEASURED = 101, IDC_LIST = 102, IDC_EDIT_LIST = 103,
               IDC_COLUMN_FIRST = 104 };
  // templateId 19035 for the report (with the row source and the list's
  // own editor), 19055 for a summary table (with its list's grid).
  CPoreTableEditor(CContainer* parent, CPorosimetryTable* table, const CFileSpec& file, int templateId = IDD);
  const void* Edited() const { return table_; }
  CTabularListGrid* GetListGrid() const { return grid_; }
  // The name of the particle-percent column follows the "Cumulative" unit
  // choice: the column lists are filled again, each keeping its column.
  void OnUnitSelectionChange() override;

 private:
  void OpenListEditor();
  void FillColumnCombo(int column, bool select);
  CTabularListGrid* grid_ = nullptr;
  CQdComboBoxTypedField<uint16_t>* combos_[6] = {};
  CPorosimetryTable* table_;
  CFileSpec file_;
};

// The material compressibility report's options: its two pages and the
// fit window.
class CMtrlCmprEditor : public CQdEditor {
 public:
  enum : int { IDD = 19080, IDC_GRAPH = 107, IDC_TABLE = 108, IDC_FIT_LOW = 101, IDC_FIT_HIGH = 104 };
  CMtrlCmprEditor(CContainer* parent, CMaterialCompressibility* report, const CFileSpec& file);
  const void* Edited() const { return report_; }

 private:
  CMaterialCompressibility* report_;
};

// The pressure range a report limits its data by, on copies: OK stores
// both ends in the report and marks the editor that asked modified.
class CPressureRangeDlg : public CMessageFormDlg {
 public:
  enum : int { IDD = 19114, IDC_LOW = 3161, IDC_HIGH = 3162, IDC_LOW_UNIT = 3163, IDC_HIGH_UNIT = 3164 };
  enum : unsigned { IDS_TITLE = 3142 };
  CPressureRangeDlg(plat::Window* parent, CJaxtilReport& report);
  bool InitFields() override;

  DJaxtilPressure low, high;

 private:
  CJaxtilReport& report_;
};

// A report type's options as a modal dialog over its interactive editor:
// the fields of its options page, on the page's template. Cancel gives
// the report back as it was. Each report type has its own dialog below.
class CHgReportOptionsDlg : public CInteractiveModalDialog {
 public:
  CHgReportOptionsDlg(CQdEditor* view, CJaxtilReport& report, int templateId);

 protected:
  CJaxtilReport& report_;
};

class CFractalDimensionReportDlg : public CHgReportOptionsDlg {
 public:
  CFractalDimensionReportDlg(CQdEditor* view, CFractalDimension& report);
  bool InitFields() override;
};

class CMayerStoweReportDlg : public CHgReportOptionsDlg {
 public:
  CMayerStoweReportDlg(CQdEditor* view, CMayerStoweReport& report);
  bool InitFields() override;
};

class CPoreStructureReportDlg : public CHgReportOptionsDlg {
 public:
  CPoreStructureReportDlg(CQdEditor* view, CPoreStructureReport& report);
  bool InitFields() override;
};

class CMtrlCmprDlg : public CHgReportOptionsDlg {
 public:
  CMtrlCmprDlg(CQdEditor* view, CMaterialCompressibility& report);
  bool InitFields() override;
};

// Runs the options dialog of the report's type; false for a type without
// one, a template that cannot be made, or Cancel.
bool RunHgReportOptionsDlg(CJaxtilReport& report, CQdEditor* view);

// The button of a report's options page or dialog that opens its
// pressure-range dialog.
enum : int { IDC_HG_REPORT_PRESSURES = 3160 };

// Shows or opens the editor of a summary table in the container of opener.
bool OpenSummaryTableEditor(CPorosimetryTable& table, CQdEditor& opener);

// The three reports' options open from the Report Options page from then on.
void InstallHgReportEditors();

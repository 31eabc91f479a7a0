// The report pressures dialogs of the gas-adsorption methods: the report's
// pressure range, the measured points it leaves out (a grid over a copy of
// the sample's points with the check column of the edited report), and for
// the methods that pass an interpolation table (BET, Langmuir) that table
// with its use flag and the standard points it can be filled with.
// Cancel restores the range, the interpolation table and the use flag; the
// points copy is the caller's to write back on OK.
#pragma once
#include <cstdint>
#include <memory>

#include "core/PressureRange.h"
#include "core/Str.h"
#include "forms/QdFormDialog.h"
#include "gasads/PressureTable.h"
#include "gasads/ui/PTable.h"

class GAD;
class CQdCheckField;

namespace NReportPressures {

// The standard-point sets of the generate dialog (radio 11461 + choice).
enum EnumSurfaceArea : uint16_t { kNone = 0, kSinglePoint = 1, kThreePoints = 2, kFivePoints = 3, kLowFive = 4 };
std::vector<double> StandardPoints(uint16_t choice);

// Puts relative pressure x into the rising run of the table (which ends at
// row last): points within 1e-9 of one present are skipped. Answers the
// index inserted at, -1 when skipped.
int InsertPoint(CPressureTableBase& table, double x, int& last);
// Fills the table with a choice's points (the default row of an empty
// table, a single 1e-9, goes first).
void GenerateStandardPoints(CPressureTableBase& table, uint16_t choice);

}  // namespace NReportPressures

// The points grid: a collected-points table showing the edited report's
// check column only.
class CReportPressuresSubEdit : public NGasAds::CPTable {
 public:
  CReportPressuresSubEdit(CQdEditorBase* parent, CPressureTableBase* table, uint16_t reportId, bool highRange);
  // The collected-points columns, then the edited report's check column.
  void SetupColumns() override;
  void ShowReportColumn(uint16_t id, int width);
  // Every point in or out of the edited report; the other reports' bits
  // stay as they are.
  void SetExclusionForAll(bool excluded);
  // The Include All (11432) and Exclude All (11433) buttons.
  int OnIncludeAll();
  int OnExcludeAll();

 private:
  CPressureTableBase* points_;
  uint16_t reportId_;
};

// The interpolation grid of the BET and Langmuir reports: relative or
// absolute pressures, filled with standard points on request.
class CReportInterpTableSubEditor : public NGasAds::CPTable {
 public:
  CReportInterpTableSubEditor(CQdEditorBase* parent, int controlId, EKind kind, CPressureTable* table);
  // The generate button (11553): the choice dialog (5174) over owner, then
  // the chosen points; false when the user cancelled.
  bool GenerateTable(plat::Window* owner);
  // Puts relative pressure x into the table's rising run; the row index,
  // -1 when a point that close is there already.
  int InsertPoint(double x);

 private:
  CPressureTable* interp_;
};

class CReportPressuresDialog : public CMessageFormDlg {
 public:
  enum : int {
    IDD_PLAIN = 5175, IDD_WITH_TABLE = 5173, IDD_GENERATE = 5174,
    IDC_POINTS = 12920, IDC_LOWER = 12921, IDC_LOWER_UNIT = 12922, IDC_UPPER = 12923, IDC_UPPER_UNIT = 12924,
    IDC_INCLUDE_ALL = 11432, IDC_EXCLUDE_ALL = 11433, IDC_USE_TABLE = 11434, IDC_TABLE = 1479, IDC_GENERATE = 11553,
    IDC_INSERT = 2162, IDC_DELETE = 2164, IDC_CLEAR = 2163, IDC_APPEND = 2160, IDC_FIRST_CHOICE = 11461,
  };
  enum : unsigned { IDS_TITLE = 3142 };

  // points: the data set's points (a copy the caller writes back on OK), or
  // null: the dialog then edits the range only.
  CReportPressuresDialog(plat::Window* parent, int templateId, CPressureTableBase* points, uint16_t reportId,
                         const CStr& reportName, CPressureRange* range, bool highRange = false);
  bool InitFields() override;
  void OnCancel() override;

  CReportPressuresSubEdit* GetPointsGrid() const { return grid_; }
  const CStr& GetTitleText() const { return title_; }

 private:
  CPressureRange* range_;
  CPressureRange savedRange_;
  CReportPressuresSubEdit* grid_ = nullptr;
  CStr title_;
};

class CReportPressuresDialogBET : public CReportPressuresDialog {
 public:
  CReportPressuresDialogBET(plat::Window* parent, CPressureTableBase* points, uint16_t reportId, const CStr& reportName,
                            CPressureRange* range, CPressureTable* table, uint16_t* useTable, bool highRange = false);
  bool InitFields() override;
  void OnCancel() override;
  int OnUseTableClicked();
  // The generate button: the choice dialog (5174), then the points.
  void GenerateTable();

  CReportInterpTableSubEditor* GetTableGrid() const { return tableGrid_; }
  NGasAds::CPTable::EKind GetTableKind() const { return kind_; }

 private:
  CPressureTable* table_;
  std::unique_ptr<CPressureTable> savedTable_;
  uint16_t* useTable_;
  uint16_t savedUse_;
  NGasAds::CPTable::EKind kind_;
  CReportInterpTableSubEditor* tableGrid_ = nullptr;
};

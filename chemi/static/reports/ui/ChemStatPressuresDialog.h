// The report pressures dialog of the static-chemisorption reports: the
// report's first pressure range (and, for the reports that fit a line, its
// second), and a grid over the sample's first and repeat points side by side
// with the edited report's "left out" check column. A check set on a row
// leaves out both points of the pair. Cancel puts the ranges back; on OK the
// runner writes the edited report's bits back onto the collected rows the
// points came from, so that a dropped duplicate row cannot move them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "core/PressureRange.h"
#include "core/Str.h"
#include "forms/QdFormDialog.h"
#include "forms/QdGridField.h"

class CAD;
class CChemStatReportType;

// The points grid: columns 0-1 the first analysis's point (pressure,
// quantity), 2-3 the repeat analysis's, then one check column per report of
// the data set's list, only the edited report's shown.
class CChemStatCollDataGrid : public CQdGridSubEditor {
 public:
  enum : unsigned {
    IDS_FIRST_PRESSURE = 13080, IDS_FIRST_QUANTITY = 13081, IDS_REPEAT_PRESSURE = 13082,
    IDS_REPEAT_QUANTITY = 13083, IDS_LEFT_OUT = 13084, IDS_LEFT_OUT_STATUS = 13085,
  };
  static constexpr int kFirstCheckColumn = 4;

  CChemStatCollDataGrid(CQdEditorBase* parent, int gridId, CAD* data, uint16_t reportId);
  void DefineColumns() override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  // One row per pair of points (a single empty row without any).
  void Fill();
  // Every point of both analyses in or out of the edited report; nothing
  // when the report is not in the list.
  void SetExclusionForAll(bool excluded);
  // The data column of the edited report's check, -1 when it has none.
  int GetReportColumn() const;

 private:
  int ReportIndex() const;

  CAD* data_;
  uint16_t reportId_;
};

class CChemStatReportPressuresDialog : public CMessageFormDlg {
 public:
  enum : int {
    IDD_PRESSURES = 13076,
    IDC_POINTS = 12920, IDC_LOWER = 12921, IDC_LOWER_UNIT = 12922, IDC_UPPER = 12923, IDC_UPPER_UNIT = 12924,
    IDC_FIT_LOWER = 12925, IDC_FIT_LOWER_UNIT = 12926, IDC_FIT_UPPER = 12928, IDC_FIT_UPPER_UNIT = 12929,
    IDC_FIT_FIRST = 12925, IDC_FIT_LAST = 12931,
    IDC_INCLUDE_ALL = 11432, IDC_EXCLUDE_ALL = 11433,
  };
  enum : unsigned { IDS_TITLE = 3142 };

  // data: the sample's data set, whose bits the grid edits, or null: only
  // the ranges can then be edited. second may be null.
  CChemStatReportPressuresDialog(plat::Window* parent, int templateId, CAD* data, uint16_t reportId,
                                 const CStr& reportName, CPressureRange* first, CPressureRange* second);
  bool InitFields() override;

  CChemStatCollDataGrid* GetPointsGrid() const { return grid_; }
  const CStr& GetTitleText() const { return title_; }

 private:
  CChemStatCollDataGrid* grid_ = nullptr;
  bool hasSecond_;
  CStr title_;
};

// Runs the dialog for a report of a sample: the first range, the second
// when withSecondRange, the points of the sample's data set. Cancelled: the
// ranges as they were, nothing marked. Accepted: the report's bits written
// onto the sample's collected rows and markModified called. Nothing happens
// without a parent window. Answers whether the dialog was accepted.
bool RunChemStatPressuresDialog(CChemStatReportType& report, plat::Window* parent, bool withSecondRange,
                                const std::function<void()>& markModified);

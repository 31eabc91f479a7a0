// CGasAdsAnalysisEquilEditor: the form of the equilibration options of the
// analysis conditions — the analysis method, one interval or the table of
// intervals with the end pressure each holds up to, and the method value or
// the high-pressure delay. CEquilIntTableEditor edits the table in a grid;
// the end pressures must rise and may then fall, never rise again, and two
// neighbours may not be equal (NEquilTable holds those rules).
#pragma once
#include "forms/QdEditor.h"
#include "forms/QdGridField.h"
#include "gasads/EquilOptions.h"

class CQdRadioField;
template <class T>
class CQdNumericEditField;

namespace NEquilTable {
// Whether the end pressures form a valid sequence with the candidate in
// place of row (row -1: the table as it stands).
bool IsOrdered(const CGasAdsAnalysisEquil& r, int row = -1, double candidate = 0.0);
// At least one row: an empty table gets (5, 1.0).
void EnsureRow(CGasAdsAnalysisEquil& r);
// Each false when refused; the table then stays as it was.
bool InsertBefore(CGasAdsAnalysisEquil& r, int at);
bool Delete(CGasAdsAnalysisEquil& r, int at);
bool Append(CGasAdsAnalysisEquil& r);
void Clear(CGasAdsAnalysisEquil& r);
}  // namespace NEquilTable

class CEquilIntTableEditor : public CQdGridSubEditor {
 public:
  enum : unsigned {
    IDS_INTERVAL = 6210,
    IDS_REL_UNIT = 6211,
    IDS_INTERVAL_UNIT = 6212,
    IDS_ABS_UNIT = 6213,
    IDS_REL_HEADER = 6351,
    IDS_ABS_HEADER = 6352,
  };
  CEquilIntTableEditor(CQdEditorBase* parent, int gridId, CGasAdsAnalysisEquil* record, bool absolute);
  ~CEquilIntTableEditor() override;

  void SetAbsolute(bool absolute) { absolute_ = absolute; }
  void Refresh() override;
  void DefineColumns() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;
  void FillGrid();

 private:
  const CFmtNum& PressureFormat() const;
  bool ParsePressure(const CStr& text, double& stored) const;
  void FillRow(int row);

  CGasAdsAnalysisEquil* record_;
  bool absolute_;
};

class CGasAdsAnalysisEquilEditor : public CQdEditor {
 public:
  enum : int {
    IDC_INTERVAL = 11601,
    IDC_INTERVAL_LABEL = 11602,
    IDC_INTERVAL_UNIT = 11603,
    IDC_VALUE = 11604,
    IDC_VALUE_PRESSURE_UNIT = 11605,
    IDC_VALUE_UNIT = 11606,
    IDC_METHOD_FIRST = 11607,
    IDC_METHOD_LAST = 11610,
    IDC_GRID = 11700,
    IDC_APPEND = 2160,
    IDC_INSERT = 2162,
    IDC_CLEAR = 2163,
    IDC_DELETE = 2164,
  };
  enum : int { IDD_EQUIL_SINGLE = 5280, IDD_EQUIL_TABLE = 5214 };
  enum : unsigned { IDS_UNIT_MMHG = 6208, IDS_UNIT_OTHER = 6209 };

  CGasAdsAnalysisEquilEditor(int templateId, CGasAdsAnalysisEquil* record, CContainer* frame, const CFileSpec& file,
                             bool absolute);
  ~CGasAdsAnalysisEquilEditor() override;

  void SetAbsoluteMode(bool absolute);
  CEquilIntTableEditor* GetGridEditor() const { return grid_; }
  bool HasFields() const override { return hasFields_; }

 private:
  bool Has(int id) const;
  CGasAdsAnalysisEquil* record_;
  int templateId_;
  bool absolute_;
  bool hasFields_ = false;
  CEquilIntTableEditor* grid_ = nullptr;
};

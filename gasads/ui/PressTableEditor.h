// CGasAdsPressTableEditor: the form of a target-pressure table, edited in the
// grid CPTable. Kind 6 is the analysis conditions' own table: a target
// pressure per row (relative, or absolute in the user's pressure unit), and,
// on models that dose the first points, the dose increment of the row. A
// cell typed out of range is marked red and the row keeps its value; one row
// always stays.
#pragma once
#include "forms/QdEditor.h"
#include "forms/QdGridField.h"

class CGasAdsAnalysisCond;
class CPressureTable;

class CPTable : public CQdGridSubEditor {
 public:
  enum : unsigned {
    IDS_REL_HEADER = 6360,
    IDS_REL_UNIT = 6361,
    IDS_ABS_HEADER = 6362,
    IDS_ABS_UNIT = 6363,
    IDS_DOSE_HEADER = 6364,
    IDS_DOSE_UNIT = 6365,
  };
  static constexpr int kMaxRows = 1000;

  CPTable(CQdEditorBase* parent, int gridId, int kind, CPressureTable* table, int firstRow, bool readOnly);
  ~CPTable() override;

  // Columns of kind 6 add the dose increment when the flag is on.
  void SetDoseColumn(bool on) { doseColumn_ = on; }
  void SetMinimumRows(int n) { minimumRows_ = n < 1 ? 1 : n; }
  int GetMinimumRows() const { return minimumRows_; }
  int GetKind() const { return kind_; }
  bool IsAbsolute() const { return absolute_; }
  // Back to the header row, then the columns of the kind for the mode.
  void RebuildColumns(bool absolute);
  void FillGrid();

  void Refresh() override;
  void DefineColumns() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;

 private:
  const CFmtNum& PressureFormat() const;
  bool Parse(int col, const CStr& text, double& value) const;
  void FillRow(int row);

  int kind_;
  CPressureTable* table_;
  bool absolute_ = false;
  bool doseColumn_ = false;
  int minimumRows_ = 1;
};

// Row rules of the table, shared by the grid and its tests.
namespace NPressTable {
// The target of a new row before index at (at == count: appended): halfway
// between its neighbours, half the first before the first, and after the
// last a step as large as the last one made (capped at the mode's top).
bool InsertBefore(CPressureTable& t, int at, bool absolute);
// Refused while no more than the minimum would remain.
bool Delete(CPressureTable& t, int at, int minimum);
constexpr double kFirstRelative = 0.1;
constexpr double kFirstAbsolute = 76.0;  // mmHg
// An empty table gets one row of the first targets.
void EnsureRow(CPressureTable& t);
// Leaves that one row.
void Clear(CPressureTable& t);
}  // namespace NPressTable

class CGasAdsPressTableEditor : public CQdEditor {
 public:
  enum : int {
    IDD_PRESSURE_TABLE = 5182,
    IDC_GRID = 1479,
    IDC_APPEND = 2160,
    IDC_INSERT = 2162,
    IDC_CLEAR = 2163,
    IDC_DELETE = 2164,
  };

  // conditions: the analysis conditions the table belongs to, or null.
  // snapshot: the record whose saved image Cancel restores (null: the table).
  CGasAdsPressTableEditor(int templateId, CContainer* frame, CPressureTable* table, const CFileSpec& file,
                          CGasAdsAnalysisCond* conditions, CDataContainer* snapshot = nullptr);
  ~CGasAdsPressTableEditor() override;

  void ApplyPressureMode(bool absolute);
  virtual void SetTableReadOnly(bool readOnly);
  void UpdateFields() override;
  CPTable* GetGridEditor() const { return grid_; }

 protected:
  // A status that the hub answers, or -1 when nobody answered.
  int AskStatus();

  CPressureTable* table_;
  CPTable* grid_ = nullptr;
  CGasAdsAnalysisCond* conditions_;
};

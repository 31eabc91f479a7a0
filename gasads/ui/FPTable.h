// CFPTable: the grid that edits a fixed pore table, one pore-size column in
// the user's length unit with the radius/diameter choice, 2 to 1000 rows.
// Every change goes straight into the table; a typed size is checked against
// its neighbours (largest first, strictly decreasing) before it is stored,
// and a refused one is marked and changes nothing.
#pragma once
#include "forms/QdGridField.h"

class CFixedPoreTable;

class CFPTable : public CQdGridSubEditor {
 public:
  enum : int { kMinRows = 2, kMaxRows = 1000 };
  enum : unsigned { IDS_HEADING = 5414, IDS_UNIT_TEXT = 5410 };

  CFPTable(CQdEditorBase* parent, int gridId, CFixedPoreTable* table);
  ~CFPTable() override;

  void DefineColumns() override;
  void Refresh() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;
  // The heading names the radius or diameter choice: renamed before the
  // grid redisplays its cells in the new units.
  bool OnUnitsChangedHook() override;

  // Rebuilds the grid from the table (filling a short table up to two
  // entries first) and refreshes the heading.
  void Reload();
  // The pore size a typed text stands for (display units to stored value,
  // pulled into the format's range); the format's default when unreadable.
  static double CandidateFromText(const CStr& text);
  CFixedPoreTable* GetTable() const { return table_; }

 private:
  void UpdateHeading();
  void FillRows(int from);
  CFixedPoreTable* table_;
};

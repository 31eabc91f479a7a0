// CAlphaSTable: the grid of the alpha-s reference points (p/p0, alpha-s)
// of the alpha-s options, over the report's own points and the row rules
// of NAlphaSTable. A typed value is stored only when the rules accept it.
#pragma once
#include <vector>

#include "core/QdPoint.h"
#include "forms/QdGridField.h"

class CAlphaSBaseEditor;

// Control 100, one row at least.
class CAlphaSTable : public CQdGridSubEditor {
 public:
  enum : unsigned { IDS_PRESSURE = 7294, IDS_PRESSURE_STATUS = 7313, IDS_ALPHA = 7314, IDS_ALPHA_STATUS = 7315 };
  CAlphaSTable(CQdEditorBase* parent, CAlphaSBaseEditor& owner);

  void DefineColumns() override;
  void Refresh() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;
  // Rebuilds the rows from the reference points.
  void Reload();

 private:
  double ValueOfText(int col, const CStr& text) const;
  std::vector<CQdPoint>& Points();
  CAlphaSBaseEditor& owner_;
};


// CParticleSizeGrid and CCumulativeGrid: a size list and a cumulative list
// edited one value per row in a grid of one data column, 1 to 500 rows. The
// lists belong to the editor; every row command changes the list first (by
// the rules of particle/SizeGridRules.h) and then the grid, so that the grid
// always shows the list.
#pragma once

#include "forms/QdGridField.h"

class CParticleSizeList;
class CCumulativeList;

enum : int { IDC_PARTICLE_SIZE_GRID = 6005, IDC_CUMULATIVE_GRID = 6006 };

class CParticleSizeGrid : public CQdGridSubEditor {
 public:
  CParticleSizeGrid(CQdEditorBase* parent, CParticleSizeList* list, int gridId = IDC_PARTICLE_SIZE_GRID);

  void DefineColumns() override;
  void Refresh() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;

  // Creates the grid on the editor and binds up to four row buttons (0: none).
  static CParticleSizeGrid* Create(CQdEditorBase& editor, CParticleSizeList& list, int insertId = 0, int deleteId = 0,
                                   int clearId = 0, int appendId = 0);

 private:
  void Fill();
  CParticleSizeList* list_;
};

class CCumulativeGrid : public CQdGridSubEditor {
 public:
  CCumulativeGrid(CQdEditorBase* parent, CCumulativeList* list, int gridId = IDC_CUMULATIVE_GRID);

  void DefineColumns() override;
  void Refresh() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;

  static CCumulativeGrid* Create(CQdEditorBase& editor, CCumulativeList& list, int insertId = 0, int deleteId = 0,
                                 int clearId = 0, int appendId = 0);

 private:
  void Fill();
  CCumulativeList* list_;
};

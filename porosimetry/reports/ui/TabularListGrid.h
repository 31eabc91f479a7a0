// The grid of one tabular list (pressures, pore sizes or percents): one
// numeric column in the list's quantity, at most 2500 rows, new rows at the
// list's proposed values, a typed value refused when it shows like a
// neighbour. CTabularDataEditor picks the list in use and edits it.
#pragma once
#include <memory>

#include "forms/QdEditor.h"
#include "forms/QdGridField.h"

class CTabularDataSet;
class CTabularList;

class CTabularListGrid : public CQdGridSubEditor {
 public:
  enum : int { IDC_APPEND = 2160, IDC_INSERT = 2162, IDC_CLEAR = 2163, IDC_DELETE = 2164 };
  CTabularListGrid(CQdEditorBase* owner, int gridId, std::shared_ptr<CTabularList> list);

  void DefineColumns() override;
  void Refresh() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;
  void Fill();
  // Shows another list in the grid, its column rebuilt for its quantity.
  void SetList(std::shared_ptr<CTabularList> list);

 private:
  std::shared_ptr<CTabularList> list_;
};

// Creates the grid of the set's current list on control 110 of editor with
// its row buttons; null for a set without a list in use.
CTabularListGrid* CreateListGrid(CTabularDataSet& set, CQdEditor& editor);

class CTabularDataEditor : public CQdEditor {
 public:
  enum : int { IDD = 19036, IDC_KIND_FIRST = 101, IDC_KIND_LAST = 104, IDC_GRID = 110 };
  CTabularDataEditor(CContainer* parent, CTabularDataSet* set, const CFileSpec& file);
  const void* Edited() const { return set_; }
  CTabularListGrid* GetListGrid() const { return grid_; }

 private:
  int OnKind(zEvent*);
  CTabularDataSet* set_;
  int kind_ = 0;
  CTabularListGrid* grid_ = nullptr;
};

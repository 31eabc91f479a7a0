// The page of the mercury properties of an analysis-conditions record:
// contact angles, surface tension, density and compressibilities and, for
// models that may take the density from the table, the choice between the
// fixed density and the table of density by temperature in its grid.
#pragma once
#include <cstdint>

#include "forms/QdEditor.h"
#include "forms/QdGridField.h"

class CMercuryProperties;
class CMercuryDensityTable;
class CQdRadioField;

class CMercuryDensityGrid : public CQdGridSubEditor {
 public:
  enum : unsigned { IDS_COL_TEMPERATURE = 20007, IDS_COL_DENSITY = 20008, IDS_STATUS_TEMPERATURE = 20009,
                    IDS_STATUS_DENSITY = 20010 };
  enum : int { IDC_APPEND = 2160, IDC_INSERT = 2162, IDC_CLEAR = 2163, IDC_DELETE = 2164 };
  CMercuryDensityGrid(CQdEditorBase* owner, int gridId, CMercuryDensityTable* table);

  void DefineColumns() override;
  void Refresh() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;
  void FillGrid();

 private:
  CMercuryDensityTable* table_;
};

class CMercuryEditor : public CQdEditor {
 public:
  enum : int { IDD_WITH_TABLE = 19011, IDD_FIXED = 19019 };
  enum : int { IDC_ADVANCING = 101, IDC_RECEDING = 104, IDC_TENSION = 107, IDC_DENSITY = 110,
               IDC_FIXED = 2327, IDC_TABLE = 2328, IDC_GRID = 2329, IDC_LINEAR = 113, IDC_QUADRATIC = 116 };
  enum : unsigned { IDS_PAGE_TITLE = 19144 };
  static int GetTemplateId(bool tableOption) { return tableOption ? IDD_WITH_TABLE : IDD_FIXED; }

  CMercuryEditor(CContainer* parent, CMercuryProperties* mercury, const CFileSpec& file, int templateId);
  int OnDensityType(zEvent*);
  CMercuryDensityGrid* GetGrid() const { return grid_; }

 private:
  void ApplyDensityType();
  CMercuryProperties* mercury_;
  CMercuryDensityGrid* grid_ = nullptr;
  CQdRadioField* type_ = nullptr;
};

// The metal table editor: a grid of metals and a button that opens the
// stoichiometry dialog of the current metal. In database mode (the metal
// library of the material file, template 1376) metals are defined by name,
// atomic weight, cross-sectional area and density; in sample mode (a page of
// the sample information, template 1377) the user picks metals of the
// library by name and enters their loading and oxide composition. The grid
// keeps 1 to 20 metals.
#pragma once
#include "forms/QdEditor.h"
#include "forms/QdGridField.h"

class MetalTable;
class MetalSubset;
class CContainer;
struct zEvent;

class MetalGrid : public CQdGridSubEditor {
 public:
  enum EMode { kDatabase = 0, kSample = 1 };
  static constexpr int kMaxMetals = 20;
  static constexpr int kMinMetals = 1;
  enum : unsigned {
    IDS_HEAD_NAME = 3170,
    IDS_HEAD_WEIGHT = 3171,
    IDS_HEAD_AREA = 3172,
    IDS_HEAD_PERCENT = 3173,
    IDS_HEAD_DENSITY = 3174,
    IDS_UNIT_NAME = 3175,
    IDS_UNIT_WEIGHT = 3177,
    IDS_UNIT_AREA = 3178,
    IDS_UNIT_PERCENT = 3179,
    IDS_UNIT_DENSITY = 3180,
    IDS_NEW_METAL = 3181,
    IDS_HEAD_REDUCED = 3182,
    IDS_UNIT_REDUCED = 3183,
    IDS_HEAD_METAL_ATOMS = 3184,
    IDS_UNIT_METAL_ATOMS = 3185,
    IDS_HEAD_OXYGEN_ATOMS = 3186,
    IDS_UNIT_OXYGEN_ATOMS = 3187,
  };

  MetalGrid(CQdEditorBase* parent, int gridId, EMode mode, MetalTable* table);

  void DefineColumns() override;
  void Refresh() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  void OnComboCellHook(int row, int col) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;

  EMode GetMode() const { return mode_; }
  MetalTable* GetTable() const { return table_; }
  // Whether another row than `row` holds a metal of that name (letter case
  // ignored).
  bool IsNameTaken(int row, const CStr& name) const;

 private:
  void FillGrid();
  void FillRow(int row);
  void FillConstants(int row);
  std::vector<std::u16string> DatabaseNames() const;

  EMode mode_;
  MetalTable* table_;
};

class MetalTableEditor : public CQdEditor {
 public:
  enum : int {
    IDD_DATABASE = 1376,
    IDD_SAMPLE_PAGE = 1377,
    IDC_GRID = 1479,
    IDC_STOICHIOMETRY = 1480,
    IDC_APPEND = 2160,
    IDC_INSERT = 2162,
    IDC_CLEAR = 2163,
    IDC_DELETE = 2164,
  };
  enum : int { kOptionAllGases1 = 8196, kOptionAllGases2 = 8197 };

  // Sample mode, a page on the table of a sample information (not owned).
  MetalTableEditor(int templateId, CContainer* parent, MetalTable* table, const CFileSpec& file,
                   bool readOnly = false);
  // Database mode on the metal library's record.
  MetalTableEditor(CContainer* parent, MetalSubset* database);
  ~MetalTableEditor() override;

  static int GetTemplateId() { return IDD_SAMPLE_PAGE; }
  int OnStoichiometry(zEvent* event);

  MetalGrid* GetGridEditor() const { return grid_; }
  bool IsReadOnly() const { return readOnly_; }

 private:
  void Build(MetalGrid::EMode mode);

  MetalTable* table_;
  MetalGrid* grid_ = nullptr;
  bool readOnly_ = false;
};

// Opens the window of the metal library (one at a time): the open one
// brought to the top, else a new container with the database editor.
CContainer* OpenMetalDatabaseWindow();
// Installs the metal library's window for command 1185.
void InstallMetalTableEditors();

// The summary's peak-table options: the automatic search with its two
// percentages, or one peak in each of the user's ranges of pore sizes or of
// the second quantity, each list edited in its own grid (ranges from the
// largest bounds to the smallest).
#pragma once
#include <vector>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"
#include "forms/QdGridField.h"

class CHgPeakTable;
struct SHgPeakRange;
struct zEvent;

class CPeakGrid : public CQdGridSubEditor {
 public:
  CPeakGrid(CQdEditorBase* owner, int gridId, std::vector<SHgPeakRange>* list, int flag);
  void DefineColumns() override;
  void Refresh() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;
  void Fill();
  const CFmtNum& Format() const;

 private:
  std::vector<SHgPeakRange>* list_;
  int flag_;
};

class CPeakTableEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  enum : int { IDD = 19098, IDC_AUTOMATIC = 3040, IDC_RANGES = 3041, IDC_KIND_PORE = 3042, IDC_KIND_SECOND = 3043,
               IDC_MIN_PEAK = 3044, IDC_MIN_PEAK_UNIT = 3046, IDC_VALLEY = 3047, IDC_VALLEY_UNIT = 3049,
               IDC_SECOND_GRID = 3050, IDC_PORE_GRID = 3051 };
  CPeakTableEditor(CContainer* parent, CHgPeakTable* options, const CFileSpec& file);
  const void* Edited() const { return options_; }
  CPeakGrid* GetGrid(int flag) const { return flag == 0 ? pore_ : second_; }
  // The grid of the current x kind shown with the row buttons, the other
  // hidden; both enabled only in range mode.
  void ShowRangeGrid();
  // The pore-size choice's caption follows the "Poresize" unit choice.
  void OnUnitSelectionChange() override;

 private:
  void SetPoreKindCaption();
  int OnChoice(zEvent*);
  CHgPeakTable* options_;
  CPeakGrid* pore_ = nullptr;
  CPeakGrid* second_ = nullptr;
};

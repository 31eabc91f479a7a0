// CPreparationEditor: the page of the preparation before an analysis — the
// backfill gas, the evacuation that comes first and the task list with its
// rules (at most 20 tasks, an evacuation before every leak test and between
// two gases); CTaskSelector: the dialog that picks the kind of a new task.
#pragma once
#include <cstdint>

#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"

class CAnalysisConditions;
class CPreparationOptions;
class CQdListBoxField;
class CTaskList;

enum : unsigned {
  IDS_PREP_CHOOSE_TASK = 3314,
  IDS_PREP_CHOOSE_ROW = 3315,
  IDS_PREP_CLEAR_QUESTION = 13359,
  IDS_PREP_VIEW_CAPTION = 2165,
};

class CTaskSelector : public CQdFormDialog {
 public:
  enum : int { IDD_TEMPLATE = 13048, IDC_LIST = 14350 };
  CTaskSelector(plat::Window* parent, const CTaskList& prototypes);
  bool InitFields() override;
  bool CanAccept() override;
  // The prototype index chosen, -1 when none.
  int GetChosen() const { return chosen_; }

 private:
  const CTaskList& prototypes_;
  CQdListBoxField* list_ = nullptr;
  int chosen_ = -1;
};

class CPreparationEditor : public CQdEditor {
 public:
  enum : int {
    IDD_TEMPLATE = 13017,
    IDC_FIRST_SWITCH = 14337,
    IDC_BACKFILL = 14339,
    IDC_LIST = 14350,
    IDC_DESCRIPTION = 14351,
    IDC_LIST_SWITCH = 14352,
    IDC_EDIT = 2302,
    IDC_DELETE = 2304,
    IDC_INSERT = 2305,
    IDC_CLEAR = 2307,
  };
  enum : int { kOptFirstSwitch = 4104 };

  CPreparationEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file);

  bool InitFields() override;
  void UpdateFields() override;

  void InsertTask();
  void DeleteTask();
  void EditSelected();
  void ClearTasks();
  // Opens the task's dialog; true when it was accepted.
  bool EditTaskAt(uint16_t n);
  int GetSelectedRow() const;

 private:
  void RefreshList(int select);
  void ShowDescription();
  // The evacuation a change of gas needs at n and n + 1; the selection
  // follows inserted rows.
  void CompleteBetweenGases(uint16_t n);

  CAnalysisConditions& conditions_;
  CPreparationOptions& prep_;
  CQdListBoxField* list_ = nullptr;
  int selected_ = 0;
};

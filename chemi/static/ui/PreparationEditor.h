// CPreparationEditor: the page of the preparation before an analysis — the
// backfill gas, the evacuation that comes first and the task list with its
// rules (at most 20 tasks, an evacuation before every leak test and between
// two gases); CTaskSelector: the dialog that picks the kind of a new task.
#pragma once
#include <cstdint>

#include "core/UnitSelectionChangeNotify.h"
#include "documents/SampleBase.h"
#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"

class CAnalysisConditions;
class CPreparationOptions;
class CQdListBoxField;
class CLocalAdsorptiveCombo;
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
  CLocalAdsorptiveCombo* backfill_ = nullptr;
  int chosen_ = -1;
};

class CPreparationEditor : public CQdEditor, public CUnitSelectionChangeNotify {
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
    IDC_HEADING_FIRST = 14340,
    IDC_HEADING_LAST = 14345,
    IDC_TEMPERATURE_UNIT = 14346,
    IDC_RATE_UNIT = 14347,
    IDC_TIME_UNIT = 14348,
    IDC_PRESSURE_UNIT = 14349,
  };
  enum : unsigned { IDS_VIEW = 2165, IDS_MINUTES = 10279 };
  enum : int { kOptFirstSwitch = 4104, kOptBlends = 8196 };

  CPreparationEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file);

  bool InitFields() override;
  void UpdateFields() override;
  void RefreshSampleStatus(bool keepOthers) override;
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;
  void OnUnitSelectionChange() override;
  // Cancel of the page: the preparation as it was, and the gas list read
  // again from the folder.
  void RevertData() override;
  CLocalAdsorptiveCombo* GetBackfillCombo() const { return backfill_; }
  // An analysed sample's tasks are viewed, not edited: the edit button
  // becomes a view button, no evacuation is added by itself, the list
  // stays to be read; entered data lock the list.
  void ApplyPreparationStatus(SampleStatus status);
  bool InsertsEvacuations() const { return autoInsert_; }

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
  // The evacuation a change of gas needs at n and n + 1, each opened as it
  // is added; the number added.
  int CompleteBetweenGases(uint16_t n);
  // An evacuation the list needed, added by the page: it becomes the current
  // row and its dialog is opened, so that it is not left at its defaults
  // unseen. A cancelled dialog keeps it as added: the list needs it.
  void OpenAddedEvacuation(int at);

  CAnalysisConditions& conditions_;
  CPreparationOptions& prep_;
  // The column headings' unit texts in the units chosen now.
  void ShowUnitHeadings();
  // Whether the sample holds analysis data (status 1 or 4).
  bool TasksReadOnly() const;

  CQdListBoxField* list_ = nullptr;
  CLocalAdsorptiveCombo* backfill_ = nullptr;
  int selected_ = 0;
  bool autoInsert_ = true;
  std::u16string editCaption_;
  SampleStatus status_ = SAMPLE_STATUS_NEW;
};

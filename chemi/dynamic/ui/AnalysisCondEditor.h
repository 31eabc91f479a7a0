// The step-program editor of an analysis-conditions record: the numbered
// step list (a row outside its model's limits in red; Ctrl+Up and Ctrl+Down
// move a step), Insert with the step types that may stand at the selected
// row, Remove (with the stop marker, or a whole experiment), Edit, Reset,
// Import from another conditions file, the instrument model and the sample
// tube, and the check of the steps against the chosen model.
// CAvailableTaskDlg offers the step types for an insertion.
#pragma once
#include <memory>
#include <vector>

#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"
#include "forms/SubEditor.h"

class CChemLibAnalysisConditions;
class CCoordSubset;
class CChemLibTaskList;
class CFileSelectComboField;
class CFileSpec;
class CQdButtonField;
class CQdComboBoxField;
class CQdListBoxField;
class CQdRadioField;
class CQdStaticField;
class CSynopsisField;
struct zEvent;

class CAvailableTaskDlg : public CQdFormDialog {
 public:
  enum : int { IDD_TEMPLATE = 21036, IDC_LIST = 100 };
  CAvailableTaskDlg(plat::Window* parent, const CChemLibTaskList& list, int position);
  // The prototype position chosen (-1 until one is).
  int GetChosen() const { return chosen_; }
  bool CanAccept() override;
  bool InitFields() override;

 private:
  const CChemLibTaskList& list_;
  int position_;
  int chosen_ = -1;
  CQdListBoxField* field_ = nullptr;
};

class CChemLibAnalysisCondSubEditor : public CSubEditor {
 public:
  enum : int {
    IDC_LIST = 101,
    IDC_INSERT = 102,
    IDC_REMOVE = 103,
    IDC_EDIT = 104,
    IDC_RESET = 105,
    IDC_IMPORT = 106,
    IDC_DESCRIPTION = 107,
    IDC_CHANGEABLE = 108,
    IDC_TUBE_GROUP = 125,
    IDC_TUBE_FIRST = 126,
    IDC_TUBE_SECOND = 127,
    IDC_MODEL = 129,
    IDC_MODEL_LABEL = 130,
  };
  enum : unsigned {
    IDS_EDIT = 21077,
    IDS_VIEW = 21078,
    IDS_EDIT_OUTSIDE = 3314,
    IDS_INSERT_INVALID = 3315,
    IDS_RESET_QUESTION = 21024,
    IDS_TOO_MANY = 21025,
    IDS_REMOVE_EXPERIMENT = 21076,
    IDS_IMPORT_FOREIGN = 21044,  // %1% file, %2% the steps, one a line
    IDS_NO_FAMILY = 21040,
  };
  static constexpr int kMaxExperiments = 100;
  // The two sample-tube buttons; the record stores 2 for the first, 1 for
  // the second.
  enum ESampleTube : short { kFirstTube = 0, kSecondTube = 1 };

  // readOnly: the sample status the program opens with forbids changes (a
  // lock no later call lifts).
  CChemLibAnalysisCondSubEditor(CQdEditor& view, CChemLibAnalysisConditions& record, bool readOnly);

  void Refresh() override;
  void UpdateButtons();
  void RefreshList(int row);
  void InsertStep();
  void RemoveStep();
  bool RemoveExperiment(int position);
  void EditStep(int position);
  void ResetProgram();
  void ImportSteps();
  // Moves the step of the row for Ctrl+Up (38) or Ctrl+Down (40); the new
  // position, -1 when the move is refused.
  int MoveStepByKey(int key, int row);
  void MoveStep(int from, int to, int row);
  // After a change of model, and (without marking the editor modified)
  // after its data were loaded again.
  void ApplyModel(bool markModified = true);
  // Shows what does not suit the model in a window of its own, which stays
  // open beside the editor; true when every step suits it.
  bool CheckStepsForModel();
  // The window of the last check while it is open.
  CQdPostErrorDlg* GetModelCheckDialog() const;
  // Read-only greys the model choice, the sample-tube buttons and the
  // buttons that change steps.
  void SetReadOnly(bool readOnly);
  // Read-only for good: the sample was analysed (or is being), and no later
  // call lifts it.
  void LockForStatus();
  bool IsReadOnly() const { return readOnly_; }
  int GetSelectedRow() const;
  void SelectRow(int row);
  CSynopsisField* GetListField() const { return list_; }
  // Fills the model choice from the prototypes' models and shows it where
  // the family has a choice (again after the program took another family).
  void UpdateModelChoice();

 private:
  int OnInsert(zEvent*);
  int OnRemove(zEvent*);
  int OnEdit(zEvent*);
  int OnReset(zEvent*);
  int OnImport(zEvent*);
  int OnModel(zEvent*);
  int OnTube(zEvent*);
  bool MayChangeRow(int row) const;
  // The steps of an imported program (but its closing step) that this
  // program's family has no step of the same kind for, one a line; empty
  // when every step may be imported.
  CStr ForeignSteps(const CChemLibTaskList& theirs) const;
  CChemLibTaskList& List() const;

  CQdEditor& view_;
  CChemLibAnalysisConditions& record_;
  CQdComboBoxField* model_ = nullptr;
  CSynopsisField* list_ = nullptr;
  short tube_ = kFirstTube;
  CQdRadioField* tubeField_ = nullptr;
  CQdButtonField* insert_ = nullptr;
  CQdButtonField* remove_ = nullptr;
  CQdButtonField* edit_ = nullptr;
  CQdButtonField* reset_ = nullptr;
  CQdButtonField* import_ = nullptr;
  CQdStaticField* description_ = nullptr;
  bool readOnly_ = false;
  bool statusLocked_ = false;
  bool editing_ = false;
  std::unique_ptr<CModelessOwner> check_;
};

class CChemLibAnalysisCondEditor : public CQdEditor {
 public:
  enum : int { IDC_BASELINE = 110, IDC_FILE = 128, IDC_FILE_LABEL = 131 };
  CChemLibAnalysisCondEditor(int templateId, CChemLibAnalysisConditions& record, CContainer* frame);
  ~CChemLibAnalysisCondEditor() override;
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;
  CChemLibAnalysisCondSubEditor* GetSubEditor() const { return sub_; }
  CChemLibAnalysisConditions& GetRecord() const { return record_; }
  CFileSelectComboField* GetFileCombo() const { return file_; }
  // Takes the program of the conditions file chosen in the file combo.
  bool LoadConditionsFile(const CFileSpec& path);

 private:
  // Statuses 1 and 2 (being analysed, analysed) lock the program, its
  // model, tube and baseline options.
  void ApplyStatusLock(SampleStatus status);
  CChemLibAnalysisConditions& record_;
  CFileSelectComboField* file_ = nullptr;
  CStr chosenFile_;
  CChemLibAnalysisCondSubEditor* sub_ = nullptr;
};

namespace NFlowChem {
class CAnalysisConditions;

// The Baseline button (110) of the conditions form: it opens the record's
// baseline options, the way the peaks of its experiments are found; an
// accepted change marks the form modified.
class CAnalysisParamsSubEditor : public CSubEditor {
 public:
  enum : int { IDC_BASELINE = 110 };
  CAnalysisParamsSubEditor(CChemLibAnalysisCondEditor& parent, CAnalysisConditions& record);

 private:
  CAnalysisConditions& record_;
};
}  // namespace NFlowChem

// An instrument model a new conditions file may be made for: the text the
// choice shows, the instrument name the file is made under (it decides the
// step family and the document options) and the model word within the
// family (-1 where the family has no model choice).
struct SNewConditionsModel {
  CStr label;
  CStr instrument;
  int model = -1;
};
// Every model of the three step families, in the order the choice shows them.
const std::vector<SNewConditionsModel>& NewConditionsModels();

// The instrument-model choice of a new conditions file.
class CNewConditionsModelDlg : public CQdFormDialog {
 public:
  enum : int { IDD_TEMPLATE = 21035, IDC_LIST = 100 };
  explicit CNewConditionsModelDlg(plat::Window* parent);
  // The position in NewConditionsModels() chosen, -1 until one is.
  int GetChosen() const { return chosen_; }
  bool InitFields() override;
  bool CanAccept() override;

 private:
  int chosen_ = -1;
  CQdListBoxField* field_ = nullptr;
};

// A new conditions file for the instrument model the user chooses, named
// after the next free "AnlCond<n>.ANC" of the sample folder; null when the
// choice is cancelled.
std::unique_ptr<CCoordSubset> NewAnalysisConditionsDocument(plat::Window* parent);

// The page of a stand-alone conditions document, installed in the document
// window's page provider; and the dialogs of the step types.
void InstallAnalysisCondEditor();

// The report options of a pycnometer sample, method or report-options file
// on one page: the overlay samples, the report-options file to take all of
// them from, and the report check list with the edit button of the selected
// entry. The report-list dialog offers the check list alone, before a
// report run that asks first.
//
// Lines carry their entry's list index as item data: entries without a
// name get no line, so a line's position is not its entry's index.
#pragma once
#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"
#include "forms/QdListField.h"

class CFileSelectComboField;
class CQdButtonField;
struct zEvent;

namespace NPyc {

class CReportListZiri;
class CReportOptionsZiri;

class CPycReportCheckList : public CQdCheckListBoxField {
 public:
  CPycReportCheckList(int controlId, CReportListZiri& list);
  bool SetContainer(CQdEditorBase* container) override;
  void Load() override;
  // The list index of a line; -1 for none.
  int EntryIndexOfLine(int line);
  // The entry of the selected line, or -1.
  int SelectedEntry();
  // Tells the selection handlers of the line current after filling.
  void FireSelChangedForCurrent() { FireSelChanged(); }

 private:
  int OnChecked(zEvent*);
  CReportListZiri& list_;
};

class CReportOptsEditor : public CQdEditor {
 public:
  enum : int {
    IDD = 23002,
    IDC_OVERLAYS = 1217,
    IDC_FILE = 1171,
    IDC_EDIT = 1220,
    IDC_REPORTS = 1221,
    IDC_REPORTS_LABEL = 200,
    IDC_FOAM_NOTE = 201,
    IDC_OVERLAYS_LABEL = 202,
  };
  CReportOptsEditor(CContainer* frame, CReportOptionsZiri& record);
  void FocusFirstField() override;
  CPycReportCheckList* GetCheckList() const { return reports_; }
  // Opens the options editor of the selected entry, if it has one.
  void EditSelectedReport();

 private:
  void ApplyVisibility();
  void UpdateEditButton();
  int OnFileSelected(zEvent*);
  CReportOptionsZiri& record_;
  CFileSelectComboField* file_ = nullptr;
  CQdButtonField* edit_ = nullptr;
  CPycReportCheckList* reports_ = nullptr;
  CStr displayName_;
  CStr shownTitle_;
};

class CReportListDlg : public CQdFormDialog {
 public:
  enum : int { IDD = 23003, IDC_REPORTS = 1221 };
  CReportListDlg(plat::Window* parent, CReportListZiri& list);

 private:
  CPycReportCheckList* reports_ = nullptr;
};

// The report-list dialog of the family's report options, over the main window.
void InstallPycReportChooser();

}  // namespace NPyc

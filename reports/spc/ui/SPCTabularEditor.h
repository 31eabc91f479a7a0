// CSPCTabularEditor: the option page of the SPC tabular report (template
// 1141): the variables of the document to list (a tick per variable, filled
// once when the page opens) and the order of the rows.
#pragma once
#include "forms/QdEditor.h"

class CSPCTabularReport;
class CQdCheckListBoxField;
struct zEvent;

class CSPCTabularEditor : public CQdEditor {
 public:
  enum : int { IDD_TABULAR = 1141, IDC_VARIABLES = 1244, IDC_SORT_FIRST = 1332, IDC_SORT_LAST = 1333 };

  CSPCTabularEditor(CSPCTabularReport* report, CContainer* frame);
  ~CSPCTabularEditor() override;

  bool InitFields() override;
  int OnItemChecked(zEvent* e);
  CQdCheckListBoxField* GetVariableList() const { return list_; }

 private:
  void FillVariables();

  CSPCTabularReport* report_;
  CQdCheckListBoxField* list_ = nullptr;
  bool filled_ = false;
};
